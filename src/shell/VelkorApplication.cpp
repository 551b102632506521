#include "shell/VelkorApplication.h"

#include "model/ModelError.h"

#include <exception>

VelkorApplication::VelkorApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool VelkorApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const Failure& error) {
        handlerRaised(error);
    } catch (const std::exception& error) {
        handlerRaised(Failure(QString::fromUtf8(error.what())));
    }
    return false;
}

void VelkorApplication::handlerRaised(const Failure& error) { ShowModelError(error); }
