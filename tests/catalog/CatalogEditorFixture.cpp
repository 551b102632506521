/*
 * Opens the catalog editors over a newly created repository, drives them as a user would and
 * closes them after each test. The Open functions run the shell's commands and then fetch the
 * window those commands loaded. Prompts go through the scripted object: a test queues an answer,
 * acts, and ExpectBox checks what was shown and clears it for the next step. Rows reads the tables
 * back through a connection of its own, so a test can compare what is stored with what an editor
 * shows.
 */
#include "CatalogEditorFixture.h"

#include "MainWindowFixture.h"

#include "catalog/CatalogWindows.h"
#include "platform/TwipsGeometry.h"
#include "shell/MenuHandlers.h"

#include <QCoreApplication>
#include <QDir>
#include <QTest>

void CatalogEditorTest::SetUp()
{
    CatalogRepositoryTest::SetUp();
    // A fatal failure in the base SetUp returns from that function only, so it is checked here
    // before the repository is used.
    if (HasFatalFailure())
        return;
    repository().createAsShipped();
}

void CatalogEditorTest::TearDown()
{
    // Editors first, then the main window, then the deletions still pending, all before the base
    // class tears down the repository they work on.
    CloseCatalogEditors();
    if (MDIForm1::Loaded())
        MDIForm1::Destroy();
    ProcessDeletes();
    CatalogRepositoryTest::TearDown();
}

DBDataTypes& CatalogEditorTest::OpenDataTypes()
{
    OpenDataTypesWindow();
    DBDataTypes* editor = DBDataTypes::Loaded();
    // ASSERT_ macros need a function returning void, so a missing window is reported by throwing.
    if (!editor)
        throw std::runtime_error("no data type editor");
    return *editor;
}

DBFunctionType& CatalogEditorTest::OpenFunctionTypes()
{
    OpenFunctionTypesWindow();
    DBFunctionType* editor = DBFunctionType::Loaded();
    if (!editor)
        throw std::runtime_error("no function type editor");
    return *editor;
}

DBActTypes& CatalogEditorTest::OpenActivityTypes()
{
    OpenActivityTypesWindow();
    DBActTypes* editor = DBActTypes::Loaded();
    if (!editor)
        throw std::runtime_error("no activity type editor");
    return *editor;
}

void CatalogEditorTest::OpenCanvas()
{
    ShowMainWindow();
    ASSERT_EQ(NewScenario(QStringLiteral("Scenario1")), 0);
}

void CatalogEditorTest::ExpectBox(const QString& text, MsgIcon icon, MsgButtons buttons, const QString& title)
{
    const std::vector<PromptCall> boxes = scripted.messages();
    // Fatal, because front() below must not be called on an empty vector.
    ASSERT_EQ(boxes.size(), 1u) << (boxes.empty() ? std::string("no box") : boxes.back().text.toStdString());
    EXPECT_EQ(boxes.front().text, text);
    EXPECT_EQ(boxes.front().icon, icon) << ToString(boxes.front().icon);
    EXPECT_EQ(boxes.front().buttons, buttons) << ToString(boxes.front().buttons);
    EXPECT_EQ(boxes.front().title, title.isEmpty() ? ProgramTitle() : title);
    scripted.clear();
}

QStringList CatalogEditorTest::Rows(const char* table, const char* columns)
{
    ReposConnection c = connect();
    // Columns are split at bare commas and not trimmed: "a,b" works, while "a, b" would look up a
    // column called " b".
    const QStringList names = QString::fromLatin1(columns).split(u',');
    QStringList rows;
    for (const ReposRow& row : c.query(QStringLiteral("SELECT %1 FROM %2").arg(QLatin1String(columns),
                                                                                QLatin1String(table)))) {
        QStringList values;
        for (const QString& column : names)
            values << row.text(column);
        rows << values.join(u'|');
    }
    return rows;
}

void TypeInto(QLineEdit& box, const QString& text)
{
    box.clear();
    QTest::keyClicks(&box, text);
}

void AddMember(QPushButton& add, int type, const QString& name)
{
    // click() returns with the dialog still open, which is what lets the next lines fill it in.
    add.click();
    InOutProp* dialog = InOutProp::Loaded();
    ASSERT_NE(dialog, nullptr);
    dialog->InOutTypes().setCurrentIndex(type);
    TypeInto(dialog->txtInOutName(), name);
    dialog->OK().click();
}

QStringList Items(const QComboBox& combo)
{
    QStringList items;
    for (int i = 0; i < combo.count(); ++i)
        items << combo.itemText(i);
    return items;
}

QStringList Items(const QListWidget& list)
{
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items << list.item(i)->text();
    return items;
}

int PixelLeft(double twips) { return TwipsGeometry::PixelX(twips); }

// Delivers pending deleteLater() calls at once, without waiting for an event loop to run.
void ProcessDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

QString ShotPath(const QString& name)
{
    const QString dir = QCoreApplication::applicationDirPath() + QStringLiteral("/../screenshots/catalog");
    QDir().mkpath(dir);
    return QDir(dir).filePath(name);
}
