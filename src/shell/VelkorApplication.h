#pragma once

#include <QApplication>

class Failure;

// The program's application: its event dispatch is the last boundary of
// every event handler. A failure of the model or the repository, or any
// standard exception, that escapes a handler goes to handlerRaised, and the
// program goes on with the next event.
class VelkorApplication : public QApplication {
public:
    VelkorApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

protected:
    // Shows the failure in the handlers' critical box.
    virtual void handlerRaised(const Failure& error);
};
