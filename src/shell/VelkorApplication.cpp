#include "shell/VelkorApplication.h"

#include "model/ModelError.h"

#include <exception>

VelkorApplication::VelkorApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool VelkorApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const Failure& error) {
        ShowModelError(error);
    } catch (const std::exception& error) {
        ShowModelError(Failure(QString::fromUtf8(error.what())));
    }
    return false;
}
