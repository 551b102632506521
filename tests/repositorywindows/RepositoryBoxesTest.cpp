// The real message boxes of the login and repository dialogs open above the
// dialog they answer, also when a box closed just before and the window
// system has made no window active since. These also run on a real X server
// under a window manager (see CMakeLists.txt), where the stacking it keeps is
// read back.

#include "LoginDialogsFixture.h"
#include "RealBoxes.h"
#include "TestRepository.h"
#include "WindowSystem.h"

#include "platform/QtPrompts.h"
#include "repositorywindows/LoginGate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

#include <string>
#include <vector>

namespace {

QString s(const char* text) { return QString::fromUtf8(text); }

class RepositoryBoxes : public ::testing::Test, protected LoginDialogsFixture {};

// The user's way to a new repository from the login dialog: the connection
// dialog tests an empty database, creates the repository, tests again; back
// in the login dialog the login is refused without a name. Each box belongs
// to the dialog in use, and under a window manager stacks above it and
// every other window of the program, a click on either dialog included.
TEST_F(RepositoryBoxes, EachBoxOpensAboveTheDialogItAnswers)
{
    TestRepository empty(TestDatabase::SQLite);
    MDIForm1& main = MDIForm1::Instance();
    main.resize(900, 700);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));

    QtPrompts real;
    setPrompts(&real);
    const auto scripted = qScopeGuard([this] { setPrompts(&prompts); });

    ShowUserLogin();
    UserLogin& login = *UserLogin::Loaded();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&login));
    UserActivates(login);
    UserPress(login.ChangeRepos());
    ReposForm* form = ReposForm::Loaded();
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    UserActivates(*form);

    // The user also clicks both dialogs while each box is open.
    BoxAnswerer answerer({}, {&login, form});
    form->DSNNames().setCurrentIndex(form->DSNNames().findText(s("(None)")));
    UserPress(form->TestConn());
    const int at = form->DSNNames().findText(empty.dataSource());
    ASSERT_GE(at, 0) << "the empty database is listed";
    form->DSNNames().setCurrentIndex(at);
    form->txtUserName().setText(empty.login());
    form->txtPassword().setText(empty.password());
    UserPress(form->TestConn());
    UserPress(form->cmdOK());
    ASSERT_EQ(ReposForm::Loaded(), nullptr);
    UserActivates(login);
    login.txtUser().clear();
    UserPress(login.Login());

    const struct {
        const char* title;
        const char* owner;
    } expected[] = {
        {"Unable To Establish Connection!", "ReposForm"},
        {"TABLES MISSING", "ReposForm"},
        {"Repositopry Created", "ReposForm"},
        {"Testing Connection", "ReposForm"},
        {"Unable To Login", "UserLogin"},
    };
    const std::vector<BoxSeen>& seen = answerer.seen();
    ASSERT_EQ(seen.size(), std::size(expected));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].title.toStdString(), expected[i].title);
        EXPECT_EQ(seen[i].owner.toStdString(), expected[i].owner) << expected[i].title;
        EXPECT_EQ(seen[i].beneath.join(u' ').toStdString(), "") << expected[i].title << " is kept beneath these";
        EXPECT_EQ(seen[i].onTopBeneath.join(u' ').toStdString(), "") << "while " << expected[i].title << " is open";
    }
    login.txtUser().setText(s("u"));
    UserPress(login.Login());
    EXPECT_EQ(UserLogin::Loaded(), nullptr);
}

} // namespace
