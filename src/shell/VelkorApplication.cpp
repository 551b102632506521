#include "shell/VelkorApplication.h"

#include "model/ModelError.h"
#include "platform/KeyRouter.h"

#include <exception>

// Keys typed ahead wait for the window they are meant for from the first key
// on.
VelkorApplication::VelkorApplication(int& argc, char** argv) : QApplication(argc, argv) { StartKeyRouting(); }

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
