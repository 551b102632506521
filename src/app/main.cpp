#include "model/OptionsData.h"
#include "platform/QtPrompts.h"
#include "platform/ScreenTwips.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VelkorII"));
    QtPrompts qtPrompts;
    setPrompts(&qtPrompts);
    InitTwipsFromScreen();
    LoadOptions();

    QMainWindow main;
    main.setWindowTitle(ProgramTitle());
    main.show();
    return app.exec();
}
