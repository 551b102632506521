#include "platform/QtPrompts.h"
#include "platform/ScreenTwips.h"
#include "shell/MDIForm1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VelkorII"));
    QtPrompts qtPrompts;
    setPrompts(&qtPrompts);
    InitTwipsFromScreen();

    MDIForm1::Instance().StartUp();
    const int code = app.exec();
    MDIForm1::Destroy();
    return code;
}
