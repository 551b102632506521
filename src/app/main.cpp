#include "platform/BusyCursor.h"
#include "platform/QtPrompts.h"
#include "platform/ScreenTwips.h"
#include "repository/EmbeddedRepository.h"
#include "shell/MDIForm1.h"
#include "shell/VelkorApplication.h"

int main(int argc, char* argv[])
{
    VelkorApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VelkorII"));
    QtPrompts qtPrompts;
    setPrompts(&qtPrompts);
    InstallBusyCursor();
    InitTwipsFromScreen();
    // A new user starts in a repository of their own, with nothing to set up.
    const EmbeddedRepositorySetup embedded = PrepareEmbeddedRepository();

    MDIForm1::Instance().StartUp(embedded.failure);
    const int code = app.exec();
    MDIForm1::Destroy();
    return code;
}
