#pragma once

#include "EditorCatalog.h"
#include "QuietPrompts.h"
#include "TestEnvironment.h"

#include "model/MemberKinds.h"
#include "repository/TypesLoadFunctions.h"
#include "shell/MDIForm1.h"

#include <QCoreApplication>
#include <QEvent>

// What every editor case stands on, made once by the first: a private home,
// boxes answered at once, the catalog of the editor tests in a SQLite
// repository (with the data type "INTEGER" besides), and the main window.
inline EditorCatalog& PrepareEditorBench()
{
    static EditorCatalog* catalog = [] {
        TestEnvironment::Install();
        static QuietPrompts quiet;
        setPrompts(&quiet);
        InitKeySeparators();
        static EditorCatalog made;
        made.repository.connect().exec(QStringLiteral("INSERT INTO DATATYPES VALUES ('INTEGER')"));
        LoadDataTypes();
        MDIForm1::Instance().show();
        return &made;
    }();
    return *catalog;
}

inline void ProcessDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
