#pragma once

#include "editors/ActivityEditorWindow.h"
#include "editors/RecordSetProp.h"
#include "editors/frmDBLogin.h"

#include <QCoreApplication>
#include <QEvent>

// Closes the node editors a test left open, and the source-database login,
// without the activity editor's question: the end of a test, before its
// main window goes.
inline void CloseNodeEditorsUnasked()
{
    if (ActivityEditorWindow* open = ActivityEditorWindow::Loaded()) {
        open->Saved = true;
        open->close();
    }
    RecordSetProp::Unload();
    frmDBLogin::Unload();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
