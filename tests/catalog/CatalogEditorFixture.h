#pragma once

#include "CatalogRepository.h"

#include "catalog/DBDataTypes.h"
#include "catalog/DBFunctionType.h"
#include "catalog/InOutProp.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QString>
#include <QStringList>

// A repository created as shipped, made the program's repository; the
// catalog editors open through the shell's commands. Every window the test
// opens, the main window included, goes at the end.
//   data types      0 [DEFINED BY SOURCE], 1 BOOLEAN, 2 CHAR, 3 DATE,
//                   4 DECIMAL, 5 FLOAT, 6 INTEGER, 7 VARCHAR
//   function types  0 Transform, 1 Combine, 2 [EMPTY]
class CatalogEditorTest : public CatalogRepositoryTest {
protected:
    void SetUp() override;
    void TearDown() override;

    DBDataTypes& OpenDataTypes();
    DBFunctionType& OpenFunctionTypes();
    // The main window with a canvas open in it.
    void OpenCanvas();

    // Exactly one box was shown since the last clear, this one; clears.
    void ExpectBox(const QString& text, MsgIcon icon, MsgButtons buttons = MsgButtons::OK,
                   const QString& title = QString());

    // The rows of one catalog table as "value|value", in stored order.
    QStringList Rows(const char* table, const char* columns);
};

// Types text into an empty box as a user would.
void TypeInto(QLineEdit& box, const QString& text);
QStringList Items(const QComboBox& combo);
QStringList Items(const QListWidget& list);
// A button's left edge in twips, as the design's positions are written.
int PixelLeft(double twips);
// Windows closed go once the event loop gets to them.
void ProcessDeletes();
// Where the pictures for a person to look at go.
QString ShotPath(const QString& name);
