/*
 * Checks which tool buttons are on in the three tool states: no window, canvas and zoom. The table
 * is first read as text against the described list; then the buttons of the bars and palettes are
 * compared with what the table says. For that a snapshot is taken before a state is entered, and
 * each button's expected state is worked out from its setting and its snapshot. The flags
 * CanvasToolsOn and ZoomToolsOn decide whether a procedure acts at all, so they have to be right
 * before one is run.
 */
#include "MainWindowFixture.h"
#include "canvas/DrawForm.h"
#include "model/CanvasBookkeeping.h"
#include "model/MemberKinds.h"
#include "canvas/DrawingWindowHost.h"
#include "shell/MenuHandlers.h"
#include "shell/ToolPalettes.h"
#include "zoomview/ZoomForm.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>

#include <map>
#include <vector>

namespace {

// ---- The table as the tool states are described ------------------------------------

QString Notation(ButtonSetting setting)
{
    // A setting with no case here reads "?", which no described line holds, so the table test
    // would fail on it.
    switch (setting) {
    case ButtonSetting::Kept: return "kept";
    case ButtonSetting::Enabled: return "E";
    case ButtonSetting::Disabled: return "D";
    case ButtonSetting::DisabledReleased: return "D+R";
    case ButtonSetting::EnabledWhenUndoable: return "E if undoable";
    case ButtonSetting::DisabledWhenUndoable: return "D if undoable";
    case ButtonSetting::AsActiveWindowCommand: return "as command";
    }
    return "?";
}

QString Notation(ToolBarKind bar)
{
    switch (bar) {
    case ToolBarKind::Node: return "node";
    case ToolBarKind::Edge: return "edge";
    case ToolBarKind::Arrow: return "arrow";
    case ToolBarKind::Menu: return "menu";
    }
    return "?";
}

TEST(ToolEnablingTable, ReadsAsTheToolStatesAreDescribed)
{
    // Each line is bar, button, then the settings for no window, canvas and zoom, and the command
    // names if there are any. So "edge Description D+R E D" means off and released without a
    // window, on over a canvas, and off but still pressed in the zoom. The order of the rows
    // counts as well.
    const QStringList described = {
        "node RecordSet D+R E D+R",
        "node Activity D+R E D+R",
        "node Comment D+R E D+R",
        "node Log D+R E D+R",
        "node Function D+R D+R E",
        "node Constant D+R D+R E",
        "node Attribute D+R D+R E",
        "node Parameter D+R D+R E",
        "edge Provider D+R E E",
        "edge Description D+R E D",
        "edge Regulator D+R D+R E",
        "edge PartOf D+R D+R E",
        "arrow None D+R E kept",
        "arrow Move D+R E kept",
        "arrow Resize D+R E kept",
        "arrow Crop D+R E kept",
        "menu New kept kept kept",
        "menu Load kept kept kept",
        "menu Save as command as command as command SaveScenarioM SaveChangesM",
        "menu Print as command as command as command PrintScenarioM PrintZoomM",
        "menu Undo D E if undoable D if undoable",
    };
    QStringList table;
    for (const ToolEnabling& row : ToolEnablingTable()) {
        QStringList line{Notation(row.bar), QLatin1String(row.key), Notation(row.none), Notation(row.canvas),
                         Notation(row.zoom)};
        for (const char* command : {row.canvasCommand, row.zoomCommand})
            if (command)
                line << QLatin1String(command);
        table << line.join(' ');
    }
    EXPECT_EQ(table, described);
}

// ---- The buttons, set by the table --------------------------------------------------

struct ButtonState {
    bool enabled;
    bool pressed;
    bool operator==(const ButtonState&) const = default;
};

// What entering a tool state makes of a button that was in that state;
// commandOn: the active window's own command of the button is on.
ButtonState Expected(ButtonSetting setting, ButtonState before, bool undoable, bool commandOn)
{
    switch (setting) {
    case ButtonSetting::Kept: return before;
    case ButtonSetting::Enabled: return {true, before.pressed};
    case ButtonSetting::Disabled: return {false, before.pressed};
    // The one setting that releases the button; the others pass the pressed state through.
    case ButtonSetting::DisabledReleased: return {false, false};
    // Only ever switches on: with nothing to undo, the button stays as it was. The next case
    // mirrors it and only ever switches off.
    case ButtonSetting::EnabledWhenUndoable: return {undoable || before.enabled, before.pressed};
    case ButtonSetting::DisabledWhenUndoable: return {!undoable && before.enabled, before.pressed};
    case ButtonSetting::AsActiveWindowCommand: return {commandOn, before.pressed};
    }
    return before;
}

class ToolEnablingTest : public MainWindowFixture {
protected:
    // The buttons a row sets: the main window's, and the palette's for the
    // node and edge tools.
    std::vector<QAction*> Buttons(const ToolEnabling& row) const
    {
        std::vector<const QWidget*> bars;
        switch (row.bar) {
        // Instance makes the palette if there is none, so listing these buttons can create one.
        case ToolBarKind::Node: bars = {&main->NodeBar(), &NodeForm::Instance().ToolBar()}; break;
        case ToolBarKind::Edge: bars = {&main->EdgeBar(), &EdgeForm::Instance().ToolBar()}; break;
        case ToolBarKind::Arrow: bars = {&main->ArrowBar()}; break;
        case ToolBarKind::Menu: bars = {&main->MenuBar()}; break;
        }
        std::vector<QAction*> buttons;
        for (const QWidget* bar : bars) {
            QAction* button = MDIForm1::BarButton(*bar, QLatin1String(row.key));
            // An ASSERT cannot be used in a function that returns a value, so a missing button is
            // recorded as a failure and left out of the list.
            EXPECT_NE(button, nullptr) << row.key;
            if (button)
                buttons.push_back(button);
        }
        return buttons;
    }

    std::map<QAction*, ButtonState> Snapshot() const
    {
        // The keys are the button objects themselves, so a snapshot is good only as long as no
        // palette is unloaded.
        std::map<QAction*, ButtonState> states;
        for (const ToolEnabling& row : ToolEnablingTable())
            for (QAction* button : Buttons(row))
                states[button] = {button->isEnabled(), button->isChecked()};
        return states;
    }

    // Every button, after entering the state from the snapshot.
    void ExpectEntered(ToolState state, const std::map<QAction*, ButtonState>& before, bool undoable,
                       bool commandOn = true) const
    {
        for (const ToolEnabling& row : ToolEnablingTable())
            for (QAction* button : Buttons(row)) {
                // row.In gives the row's setting for the state, and at() throws for a button that
                // was not there at the snapshot.
                const ButtonState expected = Expected(row.In(state), before.at(button), undoable, commandOn);
                EXPECT_EQ(button->isEnabled(), expected.enabled)
                    << row.key << " on " << button->parent()->objectName().toStdString();
                EXPECT_EQ(button->isChecked(), expected.pressed)
                    << row.key << " on " << button->parent()->objectName().toStdString();
            }
        EXPECT_EQ(CanvasToolsOn, state == ToolState::Canvas);
        EXPECT_EQ(ZoomToolsOn, state == ToolState::Zoom);
    }
};

const struct {
    ToolState state;
    void (*run)();
    bool canvasOnBefore; // what entitles the procedure to run
} kProcedures[] = {
    {ToolState::None, DisableAllTools, true},
    {ToolState::Canvas, EnableDrawTools, false},
    {ToolState::Zoom, EnableZoomTools, false},
};

TEST_F(ToolEnablingTest, EachProcedureSetsEveryButtonAsItsColumnSaysFromAnyState)
{
    // Two canvases, one with a node to undo; the procedures read the active one.
    ASSERT_EQ(NewScenario("Plain"), 0);
    ASSERT_EQ(NewScenario("Undoable"), 1);
    LoadedDrawForm(1)->DeletedNodes().Add(4, DeletedKindActivity);

    for (const bool undoable : {false, true}) {
        LoadedDrawForm(undoable ? 1 : 0)->ShowWindow();
        ASSERT_EQ(main->ActiveForm(), LoadedDrawForm(undoable ? 1 : 0));
        // Two undo cases, three procedures, 21 rows and four starting states make 504 runs, and
        // each run checks the buttons of all rows, not just those it has set.
        for (const auto& procedure : kProcedures)
            for (const ToolEnabling& row : ToolEnablingTable())
                for (const ButtonState before : {ButtonState{false, false}, ButtonState{false, true},
                                                 ButtonState{true, false}, ButtonState{true, true}}) {
                    SCOPED_TRACE(testing::Message() << row.key << " into state " << int(procedure.state)
                                                    << (undoable ? ", undoable" : "") << " from enabled "
                                                    << before.enabled << " pressed " << before.pressed);
                    for (QAction* button : Buttons(row)) {
                        button->setEnabled(before.enabled);
                        button->setChecked(before.pressed);
                    }
                    // Has to be set again for each run, since a run leaves the flags in its own
                    // state: after EnableDrawTools, CanvasToolsOn is true and a second call would
                    // change nothing.
                    CanvasToolsOn = procedure.canvasOnBefore;
                    ZoomToolsOn = false;
                    // Read back from the buttons after setting them, so the expectation starts
                    // from what they really hold.
                    const auto states = Snapshot();
                    procedure.run();
                    ExpectEntered(procedure.state, states, undoable);
                }
    }
}

TEST_F(ToolEnablingTest, AProcedureThatIsNotEntitledChangesNoButton)
{
    const struct {
        bool canvasOn, zoomOn;
        void (*run)();
    } stays[] = {
        {false, false, DisableAllTools}, // none
        {false, true, DisableAllTools},  // zoom
        {true, false, EnableDrawTools},  // canvas
        {false, true, EnableZoomTools},  // zoom
    };
    // Puts some buttons at odds with their columns, so that a procedure that did act would show:
    // entering the canvas state would release Function, and the zoom state would enable Regulator.
    MDIForm1::BarButton(main->NodeBar(), "Function")->setChecked(true);
    MDIForm1::BarButton(main->EdgeBar(), "Regulator")->setEnabled(false);
    main->MenuBarButton("Save")->setEnabled(true);
    for (const auto& s : stays) {
        CanvasToolsOn = s.canvasOn;
        ZoomToolsOn = s.zoomOn;
        const auto before = Snapshot();
        s.run();
        EXPECT_EQ(Snapshot(), before);
        EXPECT_EQ(CanvasToolsOn, s.canvasOn);
        EXPECT_EQ(ZoomToolsOn, s.zoomOn);
    }
}

// The windows' own focus events drive the states: a focused canvas, the zoom
// window, and no window once the last canvas has closed.
TEST_F(ToolEnablingTest, AFocusedCanvasTheZoomWindowAndNoWindowSetTheButtonsButtonByButton)
{
    auto before = Snapshot();
    ASSERT_EQ(NewScenario("Canvas"), 0);
    DrawForm* canvas = LoadedDrawForm(0);
    {
        SCOPED_TRACE("a focused canvas");
        ExpectEntered(ToolState::Canvas, before, false);
        EXPECT_FALSE(main->MenuBarButton("Undo")->isEnabled());
    }
    main->EdgeBar().show();
    MDIForm1::BarButton(main->EdgeBar(), "Description")->trigger();
    canvas->DeletedNodes().Add(12, DeletedKindActivity);
    EXPECT_FALSE(main->MenuBarButton("Undo")->isEnabled()) << "a deletion alone enables nothing";

    before = Snapshot();
    ZoomForm& zoom = ZoomForm::Instance();
    zoom.SetParForm(canvas);
    // The zoom keeps its own deletions until they are applied.
    zoom.DeletedNodes().Add(13, NodeKindActivityInput);
    zoom.ShowWindow();
    {
        SCOPED_TRACE("the zoom window");
        // Undo is already off in the snapshot, and the zoom column never switches it on.
        // Description is plain D there, so it stays pressed.
        ExpectEntered(ToolState::Zoom, before, true);
        EXPECT_TRUE(MDIForm1::BarButton(main->EdgeBar(), "Description")->isChecked());
        EXPECT_FALSE(MDIForm1::BarButton(main->EdgeBar(), "Description")->isEnabled());
        EXPECT_EQ(main->DrawMode, "Description");
    }

    before = Snapshot();
    // Entering the canvas state again takes in the deletion noted on the canvas earlier, so Undo
    // comes on only now.
    canvas->ShowWindow();
    {
        SCOPED_TRACE("back on the canvas");
        ExpectEntered(ToolState::Canvas, before, true);
        EXPECT_TRUE(main->MenuBarButton("Undo")->isEnabled());
    }

    // Another canvas changes nothing, Undo included.
    before = Snapshot();
    // The canvas state is already on, so showing a second canvas does not set the buttons again,
    // and Undo stays on although the deletion belongs to the first.
    ASSERT_EQ(NewScenario("Other"), 1);
    EXPECT_EQ(Snapshot(), before);

    zoom.ShowWindow();
    EXPECT_FALSE(main->MenuBarButton("Undo")->isEnabled());
    ASSERT_TRUE(zoom.CloseWindow());
    // The buttons for no window are set only out of the canvas state, so that state is entered
    // again before the canvases close.
    canvas->ShowWindow();
    ASSERT_TRUE(CanvasToolsOn);
    before = Snapshot();
    // Each close asks its own question and needs its own answer.
    for (int slot : {1, 0}) {
        prompts.answer(MsgResult::OK);
        ASSERT_TRUE(LoadedDrawForm(slot)->CloseWindow());
    }
    {
        SCOPED_TRACE("no window");
        // With no window Save and Print have no command to follow and go off, hence the false. The
        // true for undoable makes no difference, as Undo is plain D in this column.
        ExpectEntered(ToolState::None, before, true, false);
        EXPECT_EQ(main->DrawMode, "Description") << "the tool is not reset";
    }
}

TEST_F(ToolEnablingTest, ClosingTheLastCanvasInTheZoomStateChangesNothing)
{
    ASSERT_EQ(NewScenario("Zoomed"), 0);
    // A zoom window of no canvas: one opened from the canvas would close first.
    ZoomForm::Instance().ShowWindow();
    // The test rests on this flag: DisableAllTools does nothing while the zoom state is on.
    ASSERT_TRUE(ZoomToolsOn);
    const auto before = Snapshot();
    prompts.answer(MsgResult::OK);
    ASSERT_TRUE(LoadedDrawForm(0)->CloseWindow());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_TRUE(ZoomToolsOn);
}

TEST_F(ToolEnablingTest, APaletteNeverShownGetsTheButtonsAndOneCreatedAgainStartsAsDesigned)
{
    ASSERT_EQ(NodeForm::Loaded(), nullptr);
    // Entering the state creates the palette in order to set its buttons, but does not show it.
    EnableDrawTools();
    ASSERT_NE(NodeForm::Loaded(), nullptr);
    EXPECT_FALSE(NodeForm::Loaded()->isVisible());
    EXPECT_FALSE(MDIForm1::BarButton(NodeForm::Loaded()->ToolBar(), "Function")->isEnabled());

    NodeForm::Unload();
    ProcessDeletes();
    // The canvas state is still on and had this button off in the old palette; the new one has not
    // been through a change of state yet.
    EXPECT_TRUE(MDIForm1::BarButton(NodeForm::Instance().ToolBar(), "Function")->isEnabled())
        << "as designed until the state next changes";
    EnableZoomTools();
    EXPECT_TRUE(MDIForm1::BarButton(NodeForm::Instance().ToolBar(), "Function")->isEnabled());
    // Function was on already, so Log going off is what proves that the new palette was reached.
    EXPECT_FALSE(MDIForm1::BarButton(NodeForm::Instance().ToolBar(), "Log")->isEnabled());
}

} // namespace
