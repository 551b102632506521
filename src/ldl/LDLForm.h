#pragma once

#include "ldl/LDLWizard.h"
#include "platform/SingleWindow.h"

#include <QDialog>
#include <QPointer>

#include <array>
#include <functional>
#include <memory>

class ActivityProperties;
class DrawingWindow;
class DrawingWindowContract;
class DrawingWindowSync;
class QButtonGroup;
class QTextEdit;

// What the wizard reaches of the windows around it; the main window gives
// its own at start.
class LDLWizardHost {
public:
    virtual ~LDLWizardHost() = default;
    // The main window's active child: the canvas the activity lies on.
    virtual DrawingWindow* ActiveCanvas() const = 0;
    // The activity editor while it is open; null otherwise.
    virtual QWidget* ActivityEditor() const = 0;
    // Puts the text into the activity editor's LDL box.
    virtual void SetActivityEditorText(const QString& text) const = 0;
};

// The LDL wizard: a modal window on one activity that turns its type's LDL
// template into the activity's LDL text, bound to LDLWizard, which holds its
// data and the state of every control. Each user action calls the wizard and
// then shows its state, signals blocked. The controls bear their design
// names.
class LDLForm final : public QDialog, public SingleWindow<LDLForm> {
    Q_OBJECT
    friend class SingleWindow<LDLForm>;

public:
    // Null: no canvas, no editor.
    static void UseHost(const LDLWizardHost* host);
    // How the open window is run until it closes: exec() unless a test
    // gives its own, which works the window and closes it. Empty: exec().
    static void UseModalRunner(std::function<void(LDLForm&)> runner);

    // Writes the LDL program of the scenario canvas to its file in the output
    // folder's LDLS, opening the wizard on each activity without LDL text, and
    // tells the user the file's path. The caller gives the canvas of the slot
    // the active child's Tag names; null, when the Tag names none, is the
    // program file's failure.
    static void LDLScenario(DrawingWindowContract* canvas);

    // Opens the wizard, modal, on the activity record, and returns when it
    // has closed. The opener (the activity editor when
    // raisedFromActivityProperty, else the active canvas) is disabled and the
    // activity's relationships are taken off their other ends while it is
    // open; both come back however it closes. An activity without a type is
    // refused with a message.
    static void LDLCreate(const std::shared_ptr<ActivityProperties>& actProp, bool raisedFromActivityProperty = false);

    const LDLWizard& Wizard() const { return m_wizard; }
    QWidget& ControlWidget(WizardControl id) const { return *m_widgets[std::size_t(id)]; }
    QTextEdit& txtTemplate() const;

    // ---- What the user does (each then shows the wizard's state) --------------
    void Click(WizardControl control);
    void Choose(WizardControl list, int position);
    void SetText(WizardControl textBox, const QString& text);
    void UpDownArity_Step(int steps);

protected:
    void done(int result) override;

private:
    LDLForm();
    ~LDLForm() override;
    void build();
    void Open(const std::shared_ptr<ActivityProperties>& activity, bool raised);
    void Refresh();
    void ApplyMarks();
    void FocusAskedControl();
    void CloseDown();

    LDLWizard m_wizard;
    std::array<QWidget*, std::size_t(WizardControl::Count)> m_widgets{};
    QButtonGroup* m_kindGroup = nullptr;
    QButtonGroup* m_valueGroup = nullptr;
    QPointer<DrawingWindow> m_canvas;
    QPointer<QWidget> m_opener;
    // The wizard holds the canvas it was opened from (DrawingWindow::Hold).
    bool m_heldCanvas = false;
    std::unique_ptr<DrawingWindowSync> m_sync;
    bool m_open = false;
    bool m_refreshing = false;
    std::vector<WizardMark> m_shownMarks;
};
