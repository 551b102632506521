/*
 * Drives the program's windows by mouse, keys and menu actions through one continuous scenario,
 * for each test database it is instantiated with. The fixture prepares the data source file, the
 * source tables and the output directory; its helpers then turn steps such as placing a node or
 * drawing an edge into pointer events. Answers to message boxes are queued in prompts before the
 * action that raises them, and the last box is checked afterwards. StartAndLogIn must run first,
 * since it sets main, through which the helpers find the active canvas. Every later step builds on
 * the records left by the earlier ones, and the last compares the reloaded scenario with the saved
 * one.
 */
#include "LoginDialogsFixture.h"
#include "ScenarioWindowFixture.h"
#include "TestOdbc.h"
#include "TestRepository.h"

#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "editors/ActivityEditorWindow.h"
#include "editors/MemberListView.h"
#include "editors/MemberRows.h"
#include "editors/RecordSetProp.h"
#include "editors/TreeWidgetNodes.h"
#include "editors/frmDBLogin.h"
#include "ldl/LDLForm.h"
#include "ldl/LDLWizard.h"
#include "metrics/MetricsForm.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "platform/TwipsGeometry.h"
#include "repository/EmbeddedRepository.h"
#include "repository/ReposConnection.h"
#include "repositorywindows/ViewScenarios.h"
#include "canvas/DrawingWindowHost.h"
#include "shell/MainVerticalMenu.h"
#include "shell/VerticalMenu.h"
#include "zoomview/ZoomForm.h"

#include "TMark.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

// No position is given, so QTest clicks the centre of the widget, which must be visible and
// enabled for the click to count.
void Click(QWidget& widget) { QTest::mouseClick(&widget, Qt::LeftButton); }

// Turns a position in twips, the unit of the nodes' own sizes, into the pixels that QTest expects.
QPoint At(double x, double y) { return {TwipsGeometry::PixelX(x), TwipsGeometry::PixelY(y)}; }

QByteArray FirstLine(const QString& path)
{
    // A file that cannot be opened gives an empty array, so a missing export shows up as a failed
    // comparison at the caller. The line keeps its line ending, which is why a comparison of the
    // whole line trims it first.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readLine();
}

// Pictures of the journey for a person to look at.
QString JourneyShot(const QString& name)
{
    // The directory lies beside the one of the test binary, not inside the temporary output
    // directory, so the pictures outlast the run.
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/journey");
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}

// What a load gives back of a window's description. The repository keeps
// neither a function's NodeKind nor its parameters' ParentKeyName, which the
// load sets by rule, nor the records' Changed marks, which a save does not
// clear either. An activity input's relationship entries are not stored: the
// load mirrors them from their other ends, whose kinds they take.
QStringList Comparable(QStringList lines)
{
    // Captures the text around the kind and puts it back without it: "  function F kind=2
    // parent=A" becomes "  function F parent=A". The two leading spaces are part of the pattern,
    // so lines at another depth stay as they are.
    static const QRegularExpression functionKind(QStringLiteral("^(  function .*) kind=\\d+ (parent=.*)$"));
    // Takes the parent out of a function's input or output line, which is indented by four spaces:
    // "    input a parent=P of F" becomes "    input a of F".
    static const QRegularExpression parameterParent(QStringLiteral("^(    (input|output) .*) parent=\\S* of (.*)$"));
    static const QRegularExpression inputEntryKind(QStringLiteral("\\|\\d+\\|"));
    // Picks the lines of an activity input's entries, such as "Act.IN.x Provide...". The pattern
    // stops at "Provide", so it takes ProviderFor and ProvidedFrom alike. Just these lines lose
    // their kinds, "|4|" turning into "|"; the kinds in other members' entries are still compared.
    static const QRegularExpression inputEntries(QStringLiteral("^\\S+\\.IN\\.\\S+ Provide"));
    static const QRegularExpression changedMark(QStringLiteral(" changed=\\d"));
    for (QString& line : lines) {
        line.remove(changedMark);
        line.replace(functionKind, QStringLiteral("\\1 \\2"));
        line.replace(parameterParent, QStringLiteral("\\1 of \\3"));
        if (line.contains(inputEntries))
            line.replace(inputEntryKind, QStringLiteral("|"));
    }
    return lines;
}

// A new user's day, through the windows only: the program's first start on
// its own repository, a scenario of two recordsets read from a source
// database and an activity between them, typed, zoomed into, given its LDL,
// measured, exported, saved and loaded back.
class Journey : public ::testing::TestWithParam<TestDatabase>, protected LoginDialogsFixture {
protected:
    // The data source file is put in force before MakeSourceDatabase adds a source. A fatal
    // failure here keeps the test body from running.
    void SetUp() override
    {
        // A file of its own per database: the driver manager caches what it
        // read of a file by its name and time, to the second.
        userFile = TestEnvironment::PathFor(
            s("journey-%1/.odbc.ini").arg(GetParam() == TestDatabase::SQLite ? s("sqlite") : s("postgresql")));
        QDir().mkpath(QFileInfo(userFile).absolutePath());
        QFile::remove(userFile);
        // StartAndLogIn expects the message that a repository was created, so a database left by
        // an earlier run, or by the run for the other parameter, has to go first.
        QFile::remove(EmbeddedDatabasePath());
        scopedSources.emplace(userFile);
        ASSERT_TRUE(output.isValid());
        // The text export and the LDL program are read back from this directory in step 6.
        ASSERT_TRUE(TestEnvironment::WriteFilesTo(output.path()));
        MakeSourceDatabase();
    }

    // The source database the recordsets are read from, a user data source.
    void MakeSourceDatabase()
    {
        const QString file = output.path() + s("/source.sqlite");
        // Named per database too: an open source is kept by its name.
        sourceName = GetParam() == TestDatabase::SQLite ? s("OrdersSource") : s("OrdersSourceToo");
        TestOdbc::AddDataSource({sourceName, s("SQLite3"), {{s("Database"), file}}});
        ReposConnection source(sourceName, QString(), QString());
        // The first column of both tables is INTEGER. Step 4 draws an edge from the value of
        // orders.id to archive.code, and the two ends need data types that fit each other.
        source.exec(s("CREATE TABLE orders (id INTEGER, item VARCHAR(40))"));
        source.exec(s("CREATE TABLE archive (code INTEGER, label VARCHAR(40))"));
    }
    ~Journey() override
    {
        // A test that stops early can leave these windows open. They are deleted here, while the
        // fixture's members and its base still exist; deleting a null pointer does nothing when a
        // window is already gone.
        delete ViewScenarios::Loaded();
        delete MetricsForm::Loaded();
        frmDBLogin::Unload();
    }

    void ExpectAsked(const QString& text, const QString& title)
    {
        // The assertion guards the call to last() below. A failure leaves this helper but not the
        // test that called it.
        ASSERT_FALSE(prompts.calls().empty());
        EXPECT_EQ(prompts.last().text, text);
        EXPECT_EQ(prompts.last().title, title);
    }

    // The first start on the embedded repository and the login as newcomer.
    void StartAndLogIn()
    {
        PrepareEmbeddedRepository();
        // Both answers are queued before StartUp, because the boxes come up inside that call and
        // are answered there. The same order holds for every queued answer below.
        prompts.answer(MsgResult::OK).answer(MsgResult::OK);
        main = &MDIForm1::Instance();
        main->StartUp();
        ExpectAsked(s("REPOSITORY CREATED!!"), s("Repositopry Created"));
        UserLogin* login = UserLogin::Loaded();
        ASSERT_NE(login, nullptr);
        // The embedded repository has been created by now in both runs. The PostgreSQL run then
        // changes to a server repository from the login window, so the login that follows is made
        // against that one.
        if (GetParam() == TestDatabase::PostgreSQL) {
            // A server repository instead, made by the connection dialog.
            server.emplace(TestDatabase::PostgreSQL);
            Click(login->ChangeRepos());
            ReposForm* form = ReposForm::Loaded();
            ASSERT_NE(form, nullptr);
            const int source = form->DSNNames().findText(server->dataSource());
            ASSERT_GE(source, 0);
            form->DSNNames().setCurrentIndex(source);
            form->txtUserName().setText(server->login());
            form->txtPassword().setText(server->password());
            prompts.answer(MsgResult::OK).answer(MsgResult::OK).answer(MsgResult::OK);
            Click(form->cmdOK());
            // Three answers were queued for the connection dialog; none left over means that it
            // showed at least three boxes. A dialog still loaded after OK did not finish, and the
            // last box's text then tells why.
            EXPECT_EQ(prompts.pending(), 0u);
            ASSERT_EQ(ReposForm::Loaded(), nullptr) << prompts.last().text.toStdString();
            EXPECT_EQ(login->txtRepos().text(), server->dataSource());
        }
        QTest::keyClicks(&login->txtUser(), s("newcomer"));
        Click(login->Login());
        ASSERT_TRUE(main->isEnabled());
        main->resize(1600, 1000);
        // The pointer events of the later steps need a window that is really on screen, so the
        // test waits until it is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    }

    // Needs a DrawForm as the active form: the cast gives null for anything else, and the result
    // is dereferenced. Do not call it between the closing of one canvas and the loading of the
    // next.
    DrawForm& Canvas() const { return *qobject_cast<DrawForm*>(main->ActiveForm()); }
    QWidget& Surface() const { return Canvas().PicForm().widget(); }
    QWidget& NodeWidget(const std::shared_ptr<LabelsD>& node) const
    {
        // A node's Index also finds its widget among the form's labels, so the record side and the
        // widget side must stay numbered alike.
        return Canvas().FormLabels()[node->Index()].widget();
    }

    // A node tool of the Node band, then a click on the surface.
    std::shared_ptr<LabelsD> PlaceWithTool(const char* tool, double x, double y)
    {
        MDIForm1::BarButton(main->NodeBar(), QLatin1String(tool))->trigger();
        QTest::mouseClick(&Surface(), Qt::LeftButton, {}, At(x, y));
        // Read after the click, LabelsNo is the number of the node just placed, and its text is
        // the key in Labels. Callers check the result for null.
        return Canvas().Labels().Item(QString::number(Canvas().LabelsNo));
    }

    // The recordset editor a new recordset opened: the source database
    // loaded through its login when the tree has none, the table checked by
    // a click on its picture, its sentence made, OK.
    void TakeTable(const QString& table)
    {
        RecordSetProp* editor = RecordSetProp::Loaded();
        ASSERT_NE(editor, nullptr) << "a new recordset opens its editor";
        if (editor->DBView().RootCount() == 0) {
            editor->butLoadDB().click();
            frmDBLogin* login = frmDBLogin::Loaded();
            ASSERT_NE(login, nullptr);
            ASSERT_TRUE(login->isVisible());
            login->DSNNames().setCurrentIndex(login->DSNNames().findText(sourceName));
            Click(login->cmdOK());
            ASSERT_FALSE(login->isVisible()) << prompts.last().text.toStdString();
        }
        editor->DBViewWidget().expandAll();
        // The layout of the expanded tree has to settle before the picture's rectangle is read, or
        // the click below could miss it.
        QApplication::processEvents();
        // The key of a table is the source's name in capitals, a dot and the table's name as
        // created: "OrdersSource" and "orders" give "ORDERSSOURCE.orders".
        TreeNode* node = editor->DBView().Find(sourceName.toUpper() + u'.' + table);
        ASSERT_NE(node, nullptr) << table.toStdString();
        const QRect picture = editor->DBViewNodes().PictureRect(node);
        QTest::mouseClick(editor->DBViewWidget().viewport(), Qt::LeftButton, {},
                          QPoint(picture.left() + TwipsGeometry::PixelX(100), picture.center().y()));
        Click(editor->SQLAuto());
        EXPECT_TRUE(editor->grab().save(JourneyShot(s("recordset-editor-") + table + s(".png"))));
        Click(editor->OKButton());
        // A window that closes by deleteLater is deleted from the event loop, which does not run
        // here. Sending the deferred deletions by hand lets Loaded() be checked right away; the
        // later closings do the same.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(RecordSetProp::Loaded(), nullptr);
    }

    // An edge drawn with the "Provider" tool from the right part of one node
    // to the left part of another, as the pointer draws it.
    void DrawProvider(const std::shared_ptr<LabelsD>& from, const std::shared_ptr<LabelsD>& to)
    {
        MDIForm1::BarButton(main->EdgeBar(), s("Provider"))->trigger();
        QWidget& start = NodeWidget(from);
        QWidget& end = NodeWidget(to);
        const QPoint pressed = At(from->Width() - 60, 60);
        QTest::mouseMove(&start, pressed);
        QTest::mousePress(&start, Qt::LeftButton, {}, pressed);
        // The widget that took the press also gets the moves and the release while the button is
        // down. The point over the end node is therefore expressed in the start node's
        // coordinates, by way of global ones.
        const QPoint over = start.mapFromGlobal(end.mapToGlobal(At(60, 60)));
        QTest::mouseMove(&start, over);
        QTest::mouseRelease(&start, Qt::LeftButton, {}, over);
        // With the button released, the pointer belongs to the widget under it, so the last move
        // goes to the end node in its own coordinates.
        QTest::mouseMove(&end, At(60, 60));
    }

    // A right press on the node pops its menu up; the item is chosen from it.
    void ChooseFromPopup(const std::shared_ptr<LabelsD>& node, const char* item)
    {
        QTest::mousePress(&NodeWidget(node), Qt::RightButton, {}, At(100, 100));
        QTest::mouseRelease(&NodeWidget(node), Qt::RightButton, {}, At(100, 100));
        QAction* action = Canvas().MenuItem(QLatin1String(item));
        ASSERT_NE(action, nullptr) << item;
        // The menu opened by the right press is hidden before the action runs, so that it does not
        // stay open over the window the action brings up.
        if (QMenu* popup = qobject_cast<QMenu*>(action->parent()))
            popup->hide();
        action->trigger();
    }

    // Save through the scenario dialog under the canvas's name, close the
    // canvas and load it again; answers the loaded window and, in saved,
    // what the canvas held once saved.
    DrawForm* SaveCloseAndLoad(const QString& name, QStringList& saved)
    {
        main->MenuBarButton(s("Save"))->trigger();
        ViewScenarios* dialog = ViewScenarios::Loaded();
        // The ASSERT macros need a function that returns void. This one returns a pointer, so it
        // records the failure and returns null, which the caller asserts on.
        if (!dialog) {
            ADD_FAILURE() << "Save opens no dialog";
            return nullptr;
        }
        EXPECT_EQ(dialog->windowTitle(), s("Save Scenario As"));
        QTest::keyClicks(&dialog->txtScenarioName(), name);
        prompts.answer(MsgResult::OK);
        Click(dialog->OKButton());
        ExpectAsked(s("Saved"), name);
        // Described after the save, so it reflects whatever saving changed, and before the close,
        // since Canvas() needs the window.
        saved = DescribeWindow(Canvas());

        prompts.answer(MsgResult::OK);
        Canvas().SubWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(main->ActiveForm(), nullptr);

        main->MenuBarButton(s("Load"))->trigger();
        dialog = ViewScenarios::Loaded();
        if (!dialog) {
            ADD_FAILURE() << "Load opens no dialog";
            return nullptr;
        }
        QListWidget& list = dialog->ScenarioView();
        // Exactly one entry must bear the name: none would mean that the save was not listed, and
        // several would leave open which one is loaded.
        const QList<QListWidgetItem*> found = list.findItems(name, Qt::MatchExactly);
        if (found.size() != 1) {
            ADD_FAILURE() << "the dialog lists " << list.count() << " scenarios";
            return nullptr;
        }
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, list.visualItemRect(found[0]).center());
        Click(dialog->OKButton());
        return qobject_cast<DrawForm*>(main->ActiveForm());
    }

    QString userFile;
    QString sourceName;
    // Optional because it is made in SetUp, once the old file is removed. Declared after userFile,
    // it is destroyed before it.
    std::optional<ScopedUserDataSourcesFile> scopedSources;
    // Filled in StartAndLogIn for PostgreSQL and empty in the SQLite run.
    std::optional<TestRepository> server;
    QTemporaryDir output;
    // Refers to the program's main window instance; the fixture does not delete it.
    MDIForm1* main = nullptr;
};

TEST_P(Journey, ANewUsersScenarioIsDrawnTypedZoomedGeneratedMeasuredSavedAndLoadedBack)
{
    StartAndLogIn();
    // A fatal failure inside a helper ends just the helper. The test has to ask for it and stop,
    // or the next step would work on windows that are not there.
    if (HasFatalFailure())
        return;

    // 1. A new scenario, its name asked.
    prompts.answerInput(s("Orders"));
    main->MenuBarButton(s("New"))->trigger();
    ExpectAsked(s("Give The Name Of The New Scenario:"), s("Scenario Name"));
    ASSERT_NE(main->ActiveForm(), nullptr);
    EXPECT_EQ(Canvas().Caption(), s("Orders"));
    Canvas().SubWindow()->resize(1000, 640);

    // The three nodes stand from left to right at 1500, 5000 and 9000 twips, so that each provider
    // edge can run from the right part of one node to the left part of the next.
    const auto orders = PlaceWithTool("RecordSet", 1500, 1500);
    ASSERT_NE(orders, nullptr);
    TakeTable(s("orders"));
    if (HasFatalFailure())
        return;
    auto& ordersRecord = dynamic_cast<RecordSetProperties&>(*orders->Properties());
    QStringList attributes;
    for (const auto& attribute : *ordersRecord.RecordSet_Outputs())
        attributes << attribute->Attribute_Name;
    EXPECT_EQ(attributes, (QStringList{s("id"), s("item")}));
    EXPECT_EQ(ordersRecord.RecordSet_SQL, s(" SELECT orders.id AS id, orders.item AS item\r\n FROM orders;"));

    const auto archive = PlaceWithTool("RecordSet", 9000, 1500);
    ASSERT_NE(archive, nullptr);
    TakeTable(s("archive"));
    if (HasFatalFailure())
        return;

    // 2. An activity: its editor opens.
    const auto activity = PlaceWithTool("Activity", 5000, 1500);
    ASSERT_NE(activity, nullptr);
    ActivityEditorWindow* editor = ActivityEditorWindow::Loaded();
    ASSERT_NE(editor, nullptr);
    editor->txtName().selectAll();
    QTest::keyClicks(&editor->txtName(), s("Sum_Orders"));
    const int transformation = editor->ActTypes().findText(s("Transformation"));
    ASSERT_GE(transformation, 0) << "the starter catalog's activity type";
    editor->ActTypes().setCurrentIndex(transformation);
    // Setting the index in code does not emit activated, which Qt sends for a user's choice, so it
    // is emitted by hand for the editor to take the type.
    emit editor->ActTypes().activated(transformation);
    // Both attributes of the first recordset checked in the recordsets tree:
    // inputs, with their pass-through outputs.
    for (const char* attribute : {"id", "item"}) {
        // The tree names the recordset by its node, not its table: "DB.RecordSet1.id" is the id
        // column of the first recordset placed.
        TreeNode* field = editor->DBNodes().Find(s("DB.RecordSet1.") + QLatin1String(attribute));
        ASSERT_NE(field, nullptr) << attribute;
        // A row inside a collapsed parent has no place on screen, so every parent is opened before
        // the picture's rectangle is asked for.
        for (TreeNode* parent = field->Parent(); parent; parent = parent->Parent())
            parent->SetExpanded(true);
        const QRect picture = editor->DBNodes().PictureRect(field);
        QTest::mouseClick(editor->DBView().viewport(), Qt::LeftButton, {},
                          QPoint(picture.left() + 4, picture.center().y()));
    }
    ASSERT_EQ(editor->AttList(0).Count(), 2);
    // The activity type may bring outputs of its own, so the count is checked as at least the two
    // passed through.
    const int outputsOfType = editor->AttList(1).Count();
    EXPECT_GE(outputsOfType, 2) << "the inputs' pass-through outputs";
    // "Send To Parameters" from the first input's menu.
    MemberListView& inputs = editor->AttListView(0);
    const QPoint onFirst = inputs.visualRect(inputs.Model().index(0, 0)).center();
    QTest::mouseClick(inputs.viewport(), Qt::RightButton, {}, onFirst);
    QAction* sendParameters = editor->ListMenuItem(s("ItemSendParamM"));
    ASSERT_TRUE(sendParameters->isEnabled());
    editor->AttListM().hide();
    const int parameters = editor->AttList(2).Count();
    sendParameters->trigger();
    EXPECT_EQ(editor->AttList(2).Count(), parameters + 1);
    EXPECT_TRUE(editor->grab().save(JourneyShot(s("activity-editor.png"))));
    prompts.answer(MsgResult::OK);
    Click(editor->ApplyButton());
    ExpectAsked(s("Properties Saved"), ProgramTitle());
    editor->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(ActivityEditorWindow::Loaded(), nullptr);
    EXPECT_EQ(activity->KeyName(), s("Sum_Orders"));

    // 3. The canvas edges, with the "Provider" tool.
    DrawProvider(orders, activity);
    DrawProvider(activity, archive);
    ASSERT_EQ(Canvas().Lines().Count(), 2);
    EXPECT_TRUE(main->grab().save(JourneyShot(s("canvas.png"))));

    // 4. The zoom on the activity: an output passed through from the
    // first recordset's INTEGER column provides the second recordset's.
    ChooseFromPopup(activity, "ActivityZoomM");
    ZoomForm* zoom = ZoomForm::Loaded();
    ASSERT_NE(zoom, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(zoom));
    zoom->SubWindow()->showMaximized();
    QStringList zoomNodes;
    for (const std::shared_ptr<LabelsD>& node : zoom->Labels())
        zoomNodes << node->KeyName();
    const auto zoomNode = [&](const QString& name) {
        const int index = zoom->NamesColl().Item(name);
        return index == -1 ? nullptr : zoom->Labels().Item(QString::number(index));
    };
    // The names follow the keys of the zoom rules: owner, ".OUT." and key for an activity's
    // output, owner, dot and key for a recordset's attribute. The passed-through output's key
    // joins recordset and column, giving "RecordSet1_id".
    const auto passedOutput = zoomNode(s("Sum_Orders.OUT.RecordSet1_id"));
    const auto code = zoomNode(s("RecordSet2.code"));
    ASSERT_TRUE(passedOutput && code) << zoomNodes.join(u' ').toStdString();
    // Scrolled right, a page at a time, until the second recordset's
    // column shows: a node off the visible part gets no pointer moves.
    const auto shown = [&](const std::shared_ptr<LabelsD>& node) {
        QWidget& widget = zoom->FormLabels()[node->Index()].widget();
        const QRect onZoom(widget.mapTo(zoom, QPoint(0, 0)), widget.size());
        return zoom->rect().contains(onZoom);
    };
    // Twenty pages at most, so a node that cannot be brought into view fails the assertion below
    // instead of looping forever.
    for (int page = 0; page < 20 && !shown(code); ++page)
        zoom->ScrollBarHor().widget().triggerAction(QAbstractSlider::SliderPageStepAdd);
    ASSERT_TRUE(shown(code) && shown(passedOutput))
        << zoom->FormLabels()[code->Index()].widget().mapTo(zoom, QPoint(0, 0)).x() << " "
        << zoom->FormLabels()[passedOutput->Index()].widget().mapTo(zoom, QPoint(0, 0)).x() << " " << zoom->width()
        << " " << zoom->ScrollBarHor()->value() << "/" << zoom->ScrollBarHor()->maximum();
    // The zoom may open with edges already in it, so the new one is counted against this number.
    const int zoomEdges = zoom->Lines().Count();
    {
        MDIForm1::BarButton(main->EdgeBar(), s("Provider"))->trigger();
        QWidget& start = zoom->FormLabels()[passedOutput->Index()].widget();
        QWidget& end = zoom->FormLabels()[code->Index()].widget();
        const QPoint middle = At(passedOutput->Width() / 2, passedOutput->Height() / 2);
        QTest::mouseMove(&start, middle);
        QTest::mousePress(&start, Qt::LeftButton, {}, middle);
        const QPoint target = At(code->Width() / 2, code->Height() / 2);
        const QPoint over = start.mapFromGlobal(end.mapToGlobal(target));
        QTest::mouseMove(&start, over);
        QTest::mouseRelease(&start, Qt::LeftButton, {}, over);
        QTest::mouseMove(&end, target + QPoint(4, 0));
    }
    // Both checks are needed. A rejected or duplicate edge is removed, which the count shows; an
    // edge the rules leave unrecorded stays, and just the missing ProvidedFrom entry gives it
    // away.
    EXPECT_EQ(zoom->Lines().Count(), zoomEdges + 1);
    EXPECT_EQ(zoom->EdgeState(), DrawingWindow::EdgeDrawingState::Idle);
    EXPECT_EQ(dynamic_cast<AttributeProperties&>(*code->Properties()).ProvidedFrom()->Count(), 1);
    EXPECT_TRUE(zoom->grab().save(JourneyShot(s("zoom.png"))));
    prompts.answer(MsgResult::Yes);
    zoom->MenuItem(s("CloseZoomingM"))->trigger();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ZoomForm::Loaded(), nullptr);
    {
        // With the zoom closed, the canvas's own records must hold the relationship at both ends:
        // ProviderFor at the output and ProvidedFrom at the column. Within its activity the output
        // is found by its bare key, without the ".OUT." part.
        auto& record = dynamic_cast<ActivityProperties&>(*activity->Properties());
        const auto passed = record.Act_Outputs()->Item(s("RecordSet1_id"));
        ASSERT_NE(passed, nullptr);
        EXPECT_EQ(passed->ProviderFor()->Count(), 1);
        auto& archiveRecord = dynamic_cast<RecordSetProperties&>(*archive->Properties());
        const auto provided = archiveRecord.RecordSet_Outputs()->Item(s("code"));
        ASSERT_NE(provided, nullptr);
        EXPECT_EQ(provided->ProvidedFrom()->Count(), 1);
    }

    // 5. The activity's LDL from its type's template, through the wizard.
    QString generated;
    // The runner is called with the wizard when the menu item opens it, so it must be installed
    // beforehand. It holds references to locals of this test and is therefore taken out again
    // right after use.
    LDLForm::UseModalRunner([&](LDLForm& wizard) {
        using W = WizardControl;
        wizard.Click(W::cmdParseLDL);
        // The type's two outputs come first, then the function and its constant.
        for (int output = 0; output < 2; ++output) {
            wizard.Click(W::optOutput);
            wizard.Click(W::cmdNext);
        }
        wizard.Click(W::optFunction);
        wizard.SetText(W::txtFunctionName, s("Sum"));
        wizard.Click(W::cmdNext);
        wizard.Click(W::optParam);
        wizard.Click(W::optValueConstant);
        wizard.SetText(W::txtConst, s("10"));
        auto& types = static_cast<QComboBox&>(wizard.ControlWidget(W::listDataTypes));
        wizard.Choose(W::listDataTypes, types.findText(s("INTEGER")));
        wizard.Click(W::cmdGenerateLDL);
        // Kept before the activity is created, so that the record's Act_LDL and the exported
        // program can later be compared with what the wizard showed.
        generated = wizard.txtTemplate().toPlainText();
        EXPECT_TRUE(wizard.grab().save(JourneyShot(s("ldl-wizard.png"))));
        wizard.Click(W::cmdCreateAct);
        wizard.Click(W::cmdOK);
    });
    prompts.answer(MsgResult::OK);
    ChooseFromPopup(activity, "CreateFromLDLM");
    LDLForm::UseModalRunner({});
    ExpectAsked(s("Activity Created"), ProgramTitle());
    {
        auto& record = dynamic_cast<ActivityProperties&>(*activity->Properties());
        EXPECT_FALSE(generated.isEmpty());
        EXPECT_EQ(record.Act_LDL, generated);
        QStringList functions;
        for (const auto& function : *record.Act_Functions())
            functions << function->Function_Name;
        EXPECT_TRUE(functions.contains(s("Sum"))) << functions.join(u' ').toStdString();
        EXPECT_NE(record.Act_Parameters()->Item(s("c")), nullptr);
        // The type's outputs, made again from the template's.
        for (const char* output : {"Output11", "Output12"}) {
            const auto made = record.Act_Outputs()->Item(s(output));
            ASSERT_NE(made, nullptr) << output;
            EXPECT_EQ(made->Tag, SourceKindRemovable) << output;
        }
        EXPECT_TRUE(record.Changed);
    }

    // 6. Metrics, the text export and the LDL program.
    Click(*main->VerticalMenu().groupButton(MainMenuGroup::Metrics));
    Click(*main->VerticalMenu().itemButton(MainMenuGroup::Metrics, 2));
    MetricsForm* metrics = MetricsForm::Loaded();
    ASSERT_NE(metrics, nullptr);
    auto* entities = metrics->findChild<QComboBox*>(s("Entities"));
    auto* inputRows = metrics->findChild<QTreeWidget*>(s("InpMetrView"));
    auto* outputRows = metrics->findChild<QTreeWidget*>(s("OutMetrView"));
    ASSERT_TRUE(entities && inputRows && outputRows);
    // As with the activity types, activated is emitted by hand. The assertion inside leaves the
    // lambda and not the test.
    const auto choose = [&](const QString& text) {
        const int index = entities->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        entities->setCurrentIndex(index);
        emit entities->activated(index);
    };
    choose(s("Sum_Orders"));
    {
        auto& record = dynamic_cast<ActivityProperties&>(*activity->Properties());
        EXPECT_EQ(inputRows->topLevelItemCount(), record.Act_Inputs()->Count());
        EXPECT_EQ(outputRows->topLevelItemCount(), record.Act_Outputs()->Count());
    }
    EXPECT_TRUE(metrics->grab().save(JourneyShot(s("metrics-activity.png"))));
    Click(*metrics->findChild<QPushButton*>(s("Switch")));
    prompts.answer(MsgResult::OK);
    choose(s("Orders"));
    ExpectAsked(s("This Action Will Delete All Non Consistent Provider Relationships!\r\n"
                  "Are you Sure You Want to Continue?"),
                s("Checking Consistency"));
    // Three rows stand for two recordsets and one activity.
    EXPECT_EQ(inputRows->topLevelItemCount(), 3) << "one row per node";
    EXPECT_EQ(Canvas().Lines().Count(), 2) << "the consistency check keeps both edges";
    EXPECT_TRUE(metrics->grab().save(JourneyShot(s("metrics-scenario.png"))));
    metrics->close();

    prompts.answer(MsgResult::OK);
    Canvas().MenuItem(s("ExportTxtM"))->trigger();
    const QString text = output.path() + s("/Orders.txt");
    ExpectAsked(text + s(" Created"), ProgramTitle());
    EXPECT_TRUE(FirstLine(text).startsWith("3;")) << "three nodes";
    prompts.answer(MsgResult::OK);
    Click(*main->VerticalMenu().itemButton(MainMenuGroup::Metrics, 3));
    const QString program = output.path() + s("/LDLS/Orders.ldl");
    ASSERT_FALSE(prompts.calls().empty());
    EXPECT_TRUE(prompts.last().text.contains(program)) << prompts.last().text.toStdString();
    // The program's first line is compared with the first line of the wizard's text. Both sides
    // are trimmed, since readLine keeps the line ending and a carriage return may remain after
    // splitting at the line feed.
    EXPECT_EQ(QString::fromUtf8(FirstLine(program)).trimmed(), generated.section(u'\n', 0, 0).trimmed());

    // 7. Saved, closed and loaded through the scenario dialog.
    QStringList saved;
    DrawForm* loaded = SaveCloseAndLoad(s("Orders"), saved);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Caption(), s("Orders"));
    // Both descriptions go through Comparable, so what a load is not expected to give back is left
    // out on each side and any other difference fails the test.
    EXPECT_EQ(Comparable(DescribeWindow(*loaded)), Comparable(saved));
}

INSTANTIATE_REPOSITORY_TEST(Journey);

} // namespace
