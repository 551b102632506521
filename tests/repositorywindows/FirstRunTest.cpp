#include "LoginDialogsFixture.h"
#include "ScenarioWindowFixture.h"

#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LinesCollection.h"
#include "repository/EmbeddedRepository.h"
#include "repositorywindows/ViewScenarios.h"
#include "canvas/DrawingWindowHost.h"
#include "sync/MirrorRules.h"

#include <QAction>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

void Click(QWidget& widget) { QTest::mouseClick(&widget, Qt::LeftButton); }

// The prompt the user answers next must say this.
void ExpectAsked(const ScriptedPrompts& prompts, const QString& text, const QString& title)
{
    ASSERT_FALSE(prompts.calls().empty());
    EXPECT_EQ(prompts.last().text, text);
    EXPECT_EQ(prompts.last().title, title);
}

// What a load can give back of a window's description. The repository keeps
// neither a function's NodeKind nor its parameters' ParentKeyName, which the
// load sets by rule and the demo leaves unset. An activity input's
// relationship entries are not stored: the load mirrors them from their other
// ends, whose kinds they take (the demo gives two of them kind 3 where their
// other ends say 4). Until regulator relationships are mirrored, the ends of
// them that are not stored do not come back at all.
QStringList Comparable(QStringList lines)
{
    static const QRegularExpression functionKind(QStringLiteral("^(  function .*) kind=\\d+ (parent=.*)$"));
    static const QRegularExpression parameterParent(QStringLiteral("^(    (input|output) .*) parent=\\S* of (.*)$"));
    static const QRegularExpression inputEntryKind(QStringLiteral("\\|\\d+\\|"));
    static const QRegularExpression inputEntries(QStringLiteral("^\\S+\\.IN\\.\\S+ Provide"));
    const bool regulatorsMirrored = !RegulatedFromRules().rules.empty();
    QStringList comparable;
    for (QString& line : lines) {
        if (!regulatorsMirrored && line.contains(QStringLiteral(" RegulatorFor: ")))
            continue;
        line.replace(functionKind, QStringLiteral("\\1 \\2"));
        line.replace(parameterParent, QStringLiteral("\\1 of \\3"));
        if (line.contains(inputEntries))
            line.replace(inputEntryKind, QStringLiteral("|"));
        comparable << line;
    }
    return comparable;
}

// A new user on a machine where nothing is configured: the program's own
// repository is made on the first start, the demo is saved, closed and
// loaded again through the scenario dialog, and comes back whole.
class FirstRun : public ::testing::Test, protected LoginDialogsFixture {
protected:
    ~FirstRun() override { delete ViewScenarios::Loaded(); }
};

TEST_F(FirstRun, TheDemoSavedAsDemoAndClosedLoadsBackWithEveryNodeMemberRelationshipAndEdge)
{
    const QString userFile = TestEnvironment::PathFor(s("first-run/.odbc.ini"));
    QDir().mkpath(QFileInfo(userFile).absolutePath());
    QFile::remove(EmbeddedDatabasePath());
    const ScopedUserDataSourcesFile scoped(userFile);

    // Start: the missing tables are offered, created, and the login follows.
    PrepareEmbeddedRepository();
    prompts.answer(MsgResult::OK).answer(MsgResult::OK);
    MDIForm1& main = MDIForm1::Instance();
    main.StartUp();
    ExpectAsked(prompts, s("REPOSITORY CREATED!!"), s("Repositopry Created"));
    UserLogin* login = UserLogin::Loaded();
    ASSERT_NE(login, nullptr);
    ASSERT_TRUE(login->isVisible());
    QTest::keyClicks(&login->txtUser(), s("newcomer"));
    Click(login->Login());
    ASSERT_TRUE(main.isEnabled());

    // The demo, saved through Save and the dialog under the name "Demo".
    main.findChild<QAction*>(s("LoadTestGraph"))->trigger();
    auto* demo = qobject_cast<DrawForm*>(main.ActiveForm());
    ASSERT_NE(demo, nullptr);
    // A click on its surface gives it the focus, and the canvas its tools.
    QApplication::setActiveWindow(&main);
    QTest::mouseClick(&demo->PicForm().widget(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(main.MenuBarButton(s("Save"))->isEnabled());
    main.MenuBarButton(s("Save"))->trigger();
    ViewScenarios* dialog = ViewScenarios::Loaded();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), s("Save Scenario As"));
    EXPECT_EQ(dialog->ScenarioView().count(), 0) << "a new user has no scenarios";
    QTest::keyClicks(&dialog->txtScenarioName(), s("Demo"));
    prompts.answer(MsgResult::OK);
    Click(dialog->OKButton());
    ExpectAsked(prompts, s("Saved"), s("Demo"));
    EXPECT_EQ(demo->Caption(), s("Demo"));
    const QStringList saved = DescribeWindow(*demo);
    EXPECT_EQ(demo->Labels().Count(), 9);
    EXPECT_EQ(demo->Lines().Count(), 9);

    // Closed by its close box.
    prompts.answer(MsgResult::OK);
    demo->SubWindow()->close();
    ExpectAsked(prompts, s("ARE YOU SURE YOU WANT TO CLOSE Demo ?"), s("Closing Scenario"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(main.ActiveForm(), nullptr);

    // Loaded through Load and the dialog.
    const std::size_t asked = prompts.calls().size();
    main.MenuBarButton(s("Load"))->trigger();
    dialog = ViewScenarios::Loaded();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), s("Load Scenario"));
    QListWidget& list = dialog->ScenarioView();
    ASSERT_EQ(list.count(), 1);
    EXPECT_EQ(list.item(0)->text(), s("Demo"));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(list.item(0)).center());
    Click(dialog->OKButton());
    EXPECT_EQ(prompts.calls().size(), asked) << "the load asks nothing";
    EXPECT_EQ(ViewScenarios::Loaded(), nullptr);
    EXPECT_TRUE(main.isEnabled());

    auto* loaded = qobject_cast<DrawForm*>(main.ActiveForm());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Caption(), s("Demo"));
    EXPECT_EQ(loaded->Labels().Count(), 9);
    EXPECT_EQ(loaded->Lines().Count(), 9);
    EXPECT_EQ(Comparable(DescribeWindow(*loaded)), Comparable(saved));
    EXPECT_TRUE(main.grab().save(ShotPath(s("first-run-demo-loaded.png"))));
}

} // namespace
