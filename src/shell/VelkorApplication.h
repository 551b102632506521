#pragma once

#include <QApplication>

// The program's application: its event dispatch is the last boundary of
// every event handler. A failure of the model or the repository, or any
// standard exception, that escapes a handler is shown in the handlers'
// critical box, and the program goes on with the next event.
class VelkorApplication final : public QApplication {
public:
    VelkorApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
