/*
 * Checks the about window as the user meets it: opened from the menu action or by ShowAboutForm(),
 * closed by its button, its labels clicked. Both ways of opening must end in the one form that
 * AboutForm::Loaded() gives, and the tests read its labels by object name. Links clicked there
 * show up as calls recorded in the fixture's prompts. The functions that turn addresses into links
 * are also tested alone, without a window.
 */
#include "MainWindowFixture.h"
#include "ShellShots.h"
#include "shell/AboutForm.h"
#include "shell/BuildSettings.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

namespace {

QString L(const char* text) { return QString::fromUtf8(text); }

// Walks Qt's top-level widgets instead of asking Loaded(), so a second form left open beside the
// loaded one would be counted too. A form that is hidden or was never shown carries the hidden
// attribute and adds 0.
int AboutWindows()
{
    int windows = 0;
    for (QWidget* window : QApplication::topLevelWidgets())
        windows += qobject_cast<AboutForm*>(window) != nullptr && !window->testAttribute(Qt::WA_WState_Hidden);
    return windows;
}

class AboutBox : public MainWindowFixture {
protected:
    void TearDown() override
    {
        // The form has no parent, so Qt does not delete it with the main window; it has to go
        // here, before the fixture is torn down.
        AboutForm::Unload();
        MainWindowFixture::TearDown();
    }
    // Call it only while the form is loaded, with the object name of one of its QLabels: both
    // pointers are dereferenced.
    QLabel& Label(const char* name) const { return *AboutForm::Loaded()->findChild<QLabel*>(L(name)); }
};

TEST_F(AboutBox, OneWindowHoweverOftenItIsAskedForShowingTheProgramsNameAndCredits)
{
    QAction* about = main->findChild<QAction*>(L("HelpAboutM"));
    ASSERT_NE(about, nullptr);
    about->trigger();
    AboutForm* form = AboutForm::Loaded();
    ASSERT_NE(form, nullptr);
    ShowAboutForm();
    about->trigger();
    ShowAboutForm();
    // The same pointer shows the form was reused; the count shows no other stands beside it.
    EXPECT_EQ(AboutForm::Loaded(), form);
    EXPECT_EQ(AboutWindows(), 1);

    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->parentWidget(), nullptr);
    EXPECT_TRUE(form->windowFlags().testFlag(Qt::Tool)) << "a tool window, out of the task bar";
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(form->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // At 96 dpi a pixel is 15 twips: 4725 / 15 = 315 and 5175 / 15 = 345.
    EXPECT_EQ(form->size(), QSize(315, 345)) << "4725 x 5175 twips";
    EXPECT_TRUE(main->isEnabled()) << "it disables no window";

    EXPECT_EQ(form->windowTitle(), "About VELKOR II");
    EXPECT_EQ(Label("MainLabel").text(), "VELKOR II");
    EXPECT_EQ(Label("ProjectName").text(), "VELKOR II");
    EXPECT_EQ(Label("Label3").text(), "Version:1.0");
    EXPECT_EQ(Label("Label2").text(), "Graphical Representation of ETL Scenarios");
    EXPECT_EQ(Label("Credit").text(), BuildSettings::Institution);
    EXPECT_EQ(Label("Project").text(), BuildSettings::ProjectCredit);
    EXPECT_EQ(Label("MyName").text(), BuildSettings::AuthorName);
    EXPECT_EQ(Label("MyEmail").text(), BuildSettings::MailAddress);
    for (const char* picture : {"Picture1", "Image1", "Image2"})
        EXPECT_FALSE(Label(picture).pixmap().isNull()) << picture;
    form->grab().save(ShotPath(L("AboutForm.png")));

    QTest::mouseClick(form->findChild<QPushButton*>(L("Command1")), Qt::LeftButton);
    // Loaded() must be null right after the click, before the pending deletes run; form is not
    // used from here on.
    EXPECT_EQ(AboutForm::Loaded(), nullptr);
    ProcessDeletes();
    EXPECT_EQ(AboutWindows(), 0);
    ShowAboutForm();
    EXPECT_EQ(AboutWindows(), 1) << "closed, it comes back afresh";
}

TEST_F(AboutBox, LinksOpenTheWebPageAndANewMailThroughTheDesktop)
{
    ShowAboutForm();
    QTest::mouseClick(&Label("ProjectName"), Qt::LeftButton);
    QTest::mouseClick(&Label("MyEmail"), Qt::LeftButton);
    // Stops the test unless both clicks were recorded, as the checks below index calls 0 and 1, in
    // click order.
    ASSERT_EQ(prompts.calls().size(), 2u);
    EXPECT_EQ(prompts.calls()[0].kind, PromptCall::Url);
    EXPECT_EQ(prompts.calls()[0].text, BuildSettings::WebPage);
    EXPECT_EQ(prompts.calls()[1].kind, PromptCall::Url);
    EXPECT_EQ(prompts.calls()[1].text, L("mailto:") + BuildSettings::MailAddress + L("?subject=VELKOR%20II"));
    EXPECT_EQ(Label("ProjectName").cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(Label("MyEmail").cursor().shape(), Qt::PointingHandCursor);
}

TEST(AboutLinks, OnlyWebPagesAndPlainMailAddressesAreOpened)
{
    // Address and expected link; an empty link means the address is refused.
    const std::pair<const char*, const char*> pages[] = {
        {"https://example.org/velkorii", "https://example.org/velkorii"},
        {"http://example.org", "http://example.org"},
        {"https://example.org/a b", ""},
        {"file:///etc/passwd", ""},
        {"javascript:alert(1)", ""},
        {"ftp://example.org", ""},
        {"https://", ""},
        {"example.org", ""},
        {"", ""},
    };
    for (const auto& [address, link] : pages)
        EXPECT_EQ(WebPageLink(L(address)), L(link)) << address;

    // In the subject a space becomes %20 and "&" becomes %26, since a bare "&" would start another
    // mail field. Addresses that bring "?", "&" or an encoded line break of their own are refused
    // for the same reason.
    const std::pair<const char*, const char*> mails[] = {
        {"velkorii@example.org", "mailto:velkorii@example.org?subject=VELKOR%20II%20%26%20co"},
        {"a@b.org?cc=c@d.org", ""},
        {"a@b.org&body=x", ""},
        {"a b@c.org", ""},
        {"nobody", ""},
        {"a@b@c.org", ""},
        {"@b.org", ""},
        {"a@b.org%0Abcc:x@y.org", ""},
        {"", ""},
    };
    for (const auto& [address, link] : mails)
        EXPECT_EQ(MailLink(L(address), L("VELKOR II & co")), L(link)) << address;
}

} // namespace
