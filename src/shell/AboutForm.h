#pragma once

#include "platform/SingleWindow.h"

#include <QString>
#include <QWidget>

// The about box: the program's name, version and purpose, pictures, the
// credits, and two links, to the project's web page and for a mail to the
// author. One window, shown without blocking and without an owner, as a
// tool window kept out of the task bar. Its controls bear their design
// names ("MainLabel", "ProjectName", "Project", "MyName", "MyEmail",
// "Command1" ...). The texts are settings of the build (BuildSettings.h).
class AboutForm final : public QWidget, public SingleWindow<AboutForm> {
    Q_OBJECT
    friend class SingleWindow<AboutForm>;

public:
    // The link labels' clicks: the project's web page, a new mail to the
    // author with the program's name as its subject. What the desktop makes
    // of them is not reported.
    void ProjectName_Click();
    void MyEmail_Click();

private:
    AboutForm();
    void Form_Load();
};

// The Help menus' "About": shows the about box, the one already open if any.
void ShowAboutForm();

// The address as a link the about box may open: an http or https URL,
// else empty.
QString WebPageLink(const QString& address);
// A mailto link to a plain mail address (no blanks, no "?", "&" or "#",
// one "@"), with the subject; empty for anything else.
QString MailLink(const QString& address, const QString& subject);
