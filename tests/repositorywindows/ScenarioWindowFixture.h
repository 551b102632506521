#pragma once

#include "ScenarioStorageFixture.h"

#include <QString>
#include <QStringList>
#include <Qt>

class DrawForm;
class MDIForm1;
class ViewScenarios;

// Everything a canvas window holds of its scenario, one line a fact: what
// Describe tells of its nodes and edges, each node's name in the window, and
// every relationship list of every member, both ends, each list's entries
// in sorted order.
QStringList DescribeWindow(DrawForm& form);

// The box of a Save refused because the window's stored scenario was changed
// or deleted since the window read it or last saved it: its text, asked from
// the canvas or from a zoom on it.
QString ChangedScenarioText(const QString& caption, bool fromZoom = false);

// The rich scenario (see RichScenario) with provider relationships of the
// kinds synchronization mirrors, recorded on their stored end only: RS1's
// attributes provide A1's inputs, A1's output OUT1 is provided from its input
// AU_ID and provides RS2's attribute OUT1. Its regulator entries are stored
// ends as well.
std::unique_ptr<MemoryScenarioCanvas> MirroredScenario(const QString& caption);

// Puts the scenario's nodes, with its records, and its edges on the window,
// then writes every relationship on its other end as well, as the user's
// edits leave a canvas.
void ShowOnWindow(DrawForm& form, const MemoryScenarioCanvas& scenario);

// The scenario storage with a shown main window, no canvas open, and the
// scenario dialog within reach; every prompt must be scripted.
class ScenarioWindowTest : public ScenarioStorageTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new canvas of that name showing the rich scenario.
    DrawForm& RichWindow(const QString& caption);

    // Saves the rich scenario under the name for the user, without a window,
    // and forgets the prompts so far; answers its id.
    int StoreFor(const QString& user, const QString& name);

    // Loads the listed scenario through the dialog; answers the new window.
    DrawForm* LoadThroughDialog(const QString& name);
    // Every id the window's records hold, its ScenarioID first.
    static std::vector<int> WindowIds(DrawForm& form);

    // The dialog as the command left it open.
    ViewScenarios& OpenedDialog();
    // A click on the entry of that name; it must be listed.
    void ClickEntry(const QString& name);
    void DoubleClickEntry(const QString& name);
    // A right press on the entry, which shows the pop-up.
    void RightPressEntry(const QString& name);
    // Renames the entry in place through its pop-up's Rename: the text typed,
    // then the key that ends the edit (Return keeps it, Escape gives it up).
    void RenameEntry(const QString& entry, const QString& typed, Qt::Key end = Qt::Key_Return);
    QStringList ListedNames();
    void ClickOk();
    // Types the name into the name box.
    void TypeName(const QString& name);
    static bool DialogOpen();

    // Windows closed go once the event loop gets to them.
    static void ProcessDeletes();

    MDIForm1* main = nullptr;
};
