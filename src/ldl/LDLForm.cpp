/*
 * Shows the LDL wizard as a modal window: the widgets are built from the wizard's list of control
 * states, user actions go to the wizard, and Refresh() copies its state back into the widgets.
 * LDLCreate() opens the single window on one activity and runs it, through exec() or the runner it
 * was given. Open() takes the opener out of use and the activity's relationships off their other
 * ends before the wizard starts; CloseDown(), reached through done(), puts both back.
 */
#include "ldl/LDLForm.h"

#include "canvas/DrawingWindow.h"
#include "ldl/LDLContext.h"
#include "ldl/LDLScenarioProgram.h"
#include "model/ActivityEditorState.h"
#include "model/CanvasBookkeeping.h"
#include "model/CatalogNames.h"
#include "model/ModelError.h"
#include "model/NodeRecords.h"
#include "platform/DesignFont.h"
#include "platform/OutputFiles.h"
#include "platform/Prompts.h"
#include "platform/TwipsGeometry.h"
#include "platform/WindowHelpers.h"
#include "sync/DrawingWindowSync.h"
#include "sync/Synchronization.h"
#include "sync/Unsynchronization.h"
#include "zoomview/ZoomForm.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QTextEdit>

using TwipsGeometry::PixelRect;
using TwipsGeometry::PixelX;
using TwipsGeometry::PixelY;
using W = WizardControl;
using K = WizardControlKind;

namespace {

// Held as a bare pointer and not owned, so the host has to live as long as a wizard can be opened
// or closed.
const LDLWizardHost* g_host = nullptr;
std::function<void(LDLForm&)> g_runner;

// The text box and up-down of the arity as one read-only spin box whose
// arrows step the wizard, which then sets the value shown: a value set from
// code adds no element.
class AritySpinBox final : public QSpinBox {
public:
    explicit AritySpinBox(QWidget* parent, std::function<void(int)> step) : QSpinBox(parent), m_step(std::move(step))
    {
        // setValue() clamps to this range: an arity above 100 would show as 100.
        setRange(0, 100);
        // Read-only stops typing. It would stop the arrows too, which stepEnabled() below brings
        // back.
        setReadOnly(true);
    }
    void stepBy(int steps) override { m_step(steps); }

protected:
    // QSpinBox offers no steps in a read-only box, so the range alone decides here: at 0 only up,
    // at 100 only down.
    StepEnabled stepEnabled() const override
    {
        if (!isEnabled())
            return StepNone;
        StepEnabled enabled = StepNone;
        if (value() < maximum())
            enabled |= StepUpEnabled;
        if (value() > minimum())
            enabled |= StepDownEnabled;
        return enabled;
    }

private:
    std::function<void(int)> m_step;
};

QFont Comic() { return DesignFont(QStringLiteral("Comic Sans MS"), 9.75, true); }

// The boxes and lists keep the program's own font, not the window's bold one.
QFont PlainFont(bool fixedPitch = false)
{
    QFont font = fixedPitch ? QFontDatabase::systemFont(QFontDatabase::FixedFont) : QApplication::font();
    font.setBold(false);
    return font;
}

} // namespace

void LDLForm::UseHost(const LDLWizardHost* host) { g_host = host; }

void LDLForm::UseModalRunner(std::function<void(LDLForm&)> runner) { g_runner = std::move(runner); }

void LDLForm::LDLScenario(DrawingWindowContract* canvas)
{
    if (!canvas) {
        ShowProgramFileFailure(QStringLiteral("The active window is no scenario canvas."));
        return;
    }
    // The callback comes back only when the wizard on that activity has closed or LDLCreate() has
    // refused it, so activities are asked about one at a time.
    WriteScenarioProgram(*canvas, OutputFolder(),
                         [](const std::shared_ptr<ActivityProperties>& activity) { LDLCreate(activity, false); });
}

void LDLForm::LDLCreate(const std::shared_ptr<ActivityProperties>& actProp, bool raisedFromActivityProperty)
{
    if (!actProp)
        return;
    // Without a type there is no template to start from; the opener stays enabled.
    if (actProp->Act_Type < 0 || actProp->Act_Type >= ActTypeLDLs.size()) {
        // Act_Type indexes the template list, so -1 or a value equal to its size has no entry. It
        // has to stop here, before Open() takes the entry with at().
        prompts().message(QStringLiteral("Please set the activity's type!!"), QString(), MsgIcon::Information,
                          MsgButtons::OK);
        return;
    }
    if (LDLForm* open = Loaded(); open && open->m_open)
        return; // modal: a second opening cannot be reached while one is open
    // A guarded pointer, since running the window can delete it: after the run it may be null and
    // is tested before use.
    QPointer<LDLForm> form = &Instance();
    form->Open(actProp, raisedFromActivityProperty);
    if (g_runner)
        g_runner(*form);
    else
        form->exec(); // deletes the window as it returns
    // A runner that left the window open still gets the closing down, also
    // when it left it hidden, where a close neither rejects the dialog nor
    // gives anything back; the window goes with it.
    if (form && form->m_open)
        form->done(QDialog::Rejected);
}

// The widgets are made from the controls as they stand before any activity is opened; Refresh()
// later gives them their place, text and state.
LDLForm::LDLForm()
{
    setObjectName(QStringLiteral("LDLForm"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);
    setFont(Comic());
    build();
}

LDLForm::~LDLForm() = default;

QTextEdit& LDLForm::txtTemplate() const { return static_cast<QTextEdit&>(ControlWidget(W::txtTemplate)); }

void LDLForm::build()
{
    m_kindGroup = new QButtonGroup(this);
    m_valueGroup = new QButtonGroup(this);
    for (const WizardControlState& control : m_wizard.Controls()) {
        // A child takes its parent's widget from m_widgets, so the wizard's list has to name a
        // frame before the controls in it. W::Count means that the form itself is the parent.
        QWidget* parent = control.Parent == W::Count ? static_cast<QWidget*>(this)
                                                     : m_widgets[std::size_t(control.Parent)];
        QWidget* widget = nullptr;
        const W id = control.Id;
        switch (control.Kind) {
        case K::Frame: widget = new QGroupBox(control.Caption, parent); break;
        case K::RichText: {
            auto* box = new QTextEdit(parent);
            box->setAcceptRichText(false);
            box->setFont(PlainFont(true));
            // textChanged also comes when the form itself writes or colours the text; m_refreshing
            // keeps that from reaching the wizard as an edit. After a real edit the remembered
            // marks no longer describe the box, so they are forgotten.
            connect(box, &QTextEdit::textChanged, this, [this, box] {
                if (!m_refreshing) {
                    m_wizard.SetTemplateBoxText(box->toPlainText());
                    m_shownMarks.clear();
                }
            });
            widget = box;
            break;
        }
        case K::Button: {
            auto* button = new QPushButton(control.Caption, parent);
            // Without this a focused button would become the default one and take Enter away from
            // cmdParseLDL, which is made the default below.
            button->setAutoDefault(false);
            connect(button, &QPushButton::clicked, this, [this, id] { Click(id); });
            widget = button;
            break;
        }
        case K::Label:
        case K::BorderLabel: {
            auto* label = new QLabel(control.Caption, parent);
            if (control.Kind == K::BorderLabel)
                label->setFrameStyle(QFrame::Box | QFrame::Plain);
            widget = label;
            break;
        }
        case K::Option: {
            auto* option = new QRadioButton(control.Caption, parent);
            // Options in frameVar exclude one another in one group and the other options in a
            // second, so picking in one leaves the choice in the other alone.
            const bool kind = control.Parent == W::frameVar;
            (kind ? m_kindGroup : m_valueGroup)->addButton(option);
            connect(option, &QRadioButton::clicked, this, [this, id] { Click(id); });
            widget = option;
            break;
        }
        case K::List: {
            auto* list = new QComboBox(parent);
            list->setEditable(false);
            list->setFont(PlainFont());
            // activated comes from the user's choice only, also when the same entry is picked
            // again, and not from setCurrentIndex().
            connect(list, &QComboBox::activated, this, [this, id](int index) { Choose(id, index); });
            widget = list;
            break;
        }
        case K::Text: {
            auto* text = new QLineEdit(parent);
            text->setFont(PlainFont());
            // textEdited, unlike textChanged, stays silent when the text is set from code.
            connect(text, &QLineEdit::textEdited, this, [this, id](const QString& t) { SetText(id, t); });
            widget = text;
            break;
        }
        case K::Arity: {
            auto* arity = new AritySpinBox(parent, [this](int steps) { UpDownArity_Step(steps); });
            arity->setFont(PlainFont());
            widget = arity;
            break;
        }
        case K::UpDown:
            // Drawn by the arity's spin box.
            widget = new QWidget(parent);
            // The hidden widget still fills its slot, so ControlWidget() has something to return
            // for this Id.
            widget->hide();
            break;
        case K::Line: {
            auto* line = new QFrame(parent);
            line->setFrameStyle(QFrame::HLine | QFrame::Plain);
            line->setLineWidth(2);
            widget = line;
            break;
        }
        }
        widget->setObjectName(control.Name);
        // A substituted font runs wider than the design's: captions shrink to fit.
        const int width = PixelX(control.Width);
        // An option's caption gets the width less the round indicator, its spacing and 2 pixels; a
        // button's gets the width less 8 pixels.
        if (control.Kind == K::Option)
            widget->setFont(FittingFont(Comic(), control.Caption,
                                        width - style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth)
                                            - style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing) - 2));
        else if (control.Kind == K::Button)
            widget->setFont(FittingFont(Comic(), control.Caption, width - 8));
        else if (control.Kind == K::Label)
            widget->setFont(FittingFont(Comic(), control.Caption, width));
        m_widgets[std::size_t(id)] = widget;
    }
    static_cast<QPushButton&>(ControlWidget(W::cmdParseLDL)).setDefault(true);
}

void LDLForm::Open(const std::shared_ptr<ActivityProperties>& activity, bool raised)
{
    // m_canvas and m_opener are guarded pointers: a window destroyed while the wizard is open
    // reads as null when CloseDown() comes to it.
    m_canvas = g_host ? g_host->ActiveCanvas() : nullptr;
    // Opened from the canvas, the wizard holds it as the editors do; opened
    // from the editor, the editor holds the canvas already.
    m_opener = raised ? (g_host ? g_host->ActivityEditor() : nullptr) : static_cast<QWidget*>(m_canvas.data());
    // Remembered so that CloseDown() releases the canvas only if it was held here.
    m_heldCanvas = !raised && m_canvas;
    if (m_heldCanvas)
        m_canvas->Hold(*this);
    else if (m_opener && raised)
        DisableFor(*m_opener, *this);
    // KeepAbove() is the fallback when OpenAboveAll() returns false, and it needs an opener to
    // stand above.
    if (!isVisible() && !OpenAboveAll(*this, m_opener) && m_opener)
        KeepAbove(*this, *m_opener);
    if (m_canvas) {
        // This object has to outlast the wizard's work: canvas.Canvas and the Unfed handler below
        // hold bare pointers to it. CloseDown() therefore resets it after m_wizard.Close().
        m_sync = std::make_unique<DrawingWindowSync>(*m_canvas, ZoomForm::Loaded());
        UnSynchronizeActivity(*m_sync, *activity, false, raised);
    }
    m_open = true;

    // Without a canvas only the data type names are filled in; the other members keep their
    // defaults.
    LDLWizardCanvas canvas;
    canvas.DataTypeNames = DataTypeNames.names();
    if (m_canvas) {
        DrawingWindow& window = *m_canvas;
        canvas.RecordSetCaptions = RecordSetCaptions(window);
        canvas.RecordSetNamed = RecordSetsOf(window);
        canvas.Canvas = m_sync.get();
        // From the canvas the record itself changes: its removed members are
        // deleted at the next save. The editor's working copy waits for APPLY.
        if (raised) {
            canvas.Removed = [](int id, int kind) { SetActProp().Pending.AddDeletion(id, kind); };
            canvas.Unfed = [](const std::vector<ProviderProperties>& unfed) { SetActProp().Pending.AddUnfed(unfed); };
        } else {
            // The guarded pointer is captured by value, so a removal reported after the canvas is
            // gone does nothing.
            canvas.Removed = [canvas = m_canvas](int id, int kind) {
                if (canvas)
                    canvas->DeletedNodes().Add(id, kind);
            };
            // Cancel keeps what "Create Activity" did: the user is told at once.
            canvas.Unfed = [sync = m_sync.get(),
                            name = activity->Act_Name](const std::vector<ProviderProperties>& unfed) {
                // The name was copied into the handler at opening, so renaming the activity
                // meanwhile does not change it here.
                TellUnfedMembers(name, unfed, *sync);
            };
        }
    }
    // The height of the title bar and borders in twips, which can be measured only once the window
    // is shown; 0 until then.
    const int nonClient = isVisible() ? int(TwipsGeometry::TwipsY(frameGeometry().height() - height())) : 0;
    // The at() relies on the range check in LDLCreate(). The local canvas is moved from here and
    // must not be used afterwards.
    m_wizard.Open(activity, ActTypeLDLs.at(activity->Act_Type), raised, std::move(canvas), nonClient);
    Refresh();
    // Comes after Refresh(), which sets the size that rect() gives. On an available area of 1920
    // by 1040 at the origin, a window of 600 by 400 goes to 959 - 299 = 660 and 519 - 199 = 320.
    if (const QScreen* shown = screen())
        move(shown->availableGeometry().center() - rect().center());
}

// accept(), reject() and the close box of a shown window all end here. Closing down comes first,
// before QDialog hides the window and emits finished().
void LDLForm::done(int result)
{
    CloseDown();
    QDialog::done(result);
}

// Every way of closing: the opener back, the activity's relationships
// mirrored again, the fields released.
void LDLForm::CloseDown()
{
    if (!m_open)
        return;
    // Cleared before anything else, so that a further done() neither releases the opener nor
    // mirrors the relationships a second time.
    m_open = false;
    // Read now, while the wizard still holds them; its Close() comes last.
    const auto activity = m_wizard.WizardActivity();
    const bool raised = m_wizard.RaisedFromActivityProperty();
    // Each way of taking the opener has its own way back: Release() answers Hold(),
    // setEnabled(true) answers DisableFor().
    if (m_heldCanvas && m_canvas)
        m_canvas->Release(*this);
    else if (m_opener && raised)
        m_opener->setEnabled(true);
    m_heldCanvas = false;
    if (m_canvas && m_sync && activity)
        CatchModelErrors([&] { SynchronizeActivity(*m_sync, *activity, raised); });
    m_wizard.Close();
    m_sync.reset();
}

// ---- What the user does ----------------------------------------------------------

void LDLForm::Click(WizardControl control)
{
    CatchModelErrors([&] {
        switch (control) {
        case W::cmdParseLDL: m_wizard.cmdParseLDL_Click(); break;
        case W::cmdNext: m_wizard.cmdNext_Click(); break;
        case W::cmdPrev: m_wizard.cmdPrev_Click(); break;
        case W::cmdGenerateLDL: m_wizard.cmdGenerateLDL_Click(); break;
        case W::cmdCreateAct: m_wizard.cmdCreateAct_Click(); break;
        case W::cmdOK:
            if (m_wizard.cmdOK_Click()) {
                // Taken before accept(), since CloseDown() closes the wizard that holds the text.
                const QString text = m_wizard.TemplateBoxText();
                if (m_wizard.RaisedFromActivityProperty() && g_host)
                    g_host->SetActivityEditorText(text);
                accept();
                return;
            }
            break;
        case W::cmdCancel: reject(); return;
        default:
            // Click() is public and may be given any control: one that is neither listed above nor
            // an option changes nothing.
            if (m_wizard.Control(control).Kind == K::Option)
                m_wizard.SelectOption(control);
            break;
        }
    });
    // The returns after accept() and reject() leave only the lambda, so control still arrives
    // here. m_open is false by then, and a closed wizard is not shown again.
    if (m_open) {
        Refresh();
        FocusAskedControl();
    }
}

void LDLForm::Choose(WizardControl list, int position)
{
    // The position counts from 0, as in the combo box. Refresh() then selects what the wizard
    // holds as chosen, which need not be this entry.
    m_wizard.Choose(list, position);
    Refresh();
    FocusAskedControl();
}

// What a refusal asks for takes the keyboard once the box is gone.
void LDLForm::FocusAskedControl()
{
    // W::Count stands for no control, and the focus then stays where it is.
    if (const W asked = m_wizard.TakeAskedControl(); asked != W::Count)
        ControlWidget(asked).setFocus(Qt::OtherFocusReason);
}

void LDLForm::SetText(WizardControl textBox, const QString& text)
{
    m_wizard.SetText(textBox, text);
    Refresh();
}

void LDLForm::UpDownArity_Step(int steps)
{
    // Steps are worked off one at a time: 3 calls Up three times, -2 calls Down twice, and 0 only
    // refreshes.
    for (; steps > 0; --steps)
        m_wizard.UpDownArity_Up();
    for (; steps < 0; ++steps)
        m_wizard.UpDownArity_Down();
    Refresh();
}

// ---- Showing the wizard's state ----------------------------------------------------

void LDLForm::Refresh()
{
    // Needed besides the signal blockers, which each last for one turn of the loop: ApplyMarks()
    // runs after them, and colouring text makes the box signal a change.
    m_refreshing = true;
    setWindowTitle(m_wizard.Caption());
    setFixedSize(PixelX(LDLWizard::DesignWidth), PixelY(m_wizard.InnerHeight()));
    // An exclusive group refuses to uncheck its checked button, so a state with no option selected
    // could not be shown. Exclusivity is lifted while the loop sets the buttons and restored after
    // it.
    for (auto* group : {m_kindGroup, m_valueGroup})
        group->setExclusive(false);
    for (const WizardControlState& control : m_wizard.Controls()) {
        QWidget* widget = m_widgets[std::size_t(control.Id)];
        const QSignalBlocker blocker(widget);
        QRect rect = PixelRect(control.Left, control.Top, control.Width, control.Height);
        switch (control.Kind) {
        case K::Frame: static_cast<QGroupBox*>(widget)->setTitle(control.Caption); break;
        case K::Button:
        case K::Option:
            static_cast<QAbstractButton*>(widget)->setText(control.Caption);
            // Only the options take this; the push buttons are not checkable and ignore it.
            static_cast<QAbstractButton*>(widget)->setChecked(control.Selected);
            break;
        case K::Label:
        case K::BorderLabel: static_cast<QLabel*>(widget)->setText(control.Caption); break;
        case K::List: {
            auto* list = static_cast<QComboBox*>(widget);
            QStringList shown;
            for (int i = 0; i < list->count(); ++i)
                shown << list->itemText(i);
            if (shown != control.Entries) {
                list->clear();
                list->addItems(control.Entries);
            }
            // Set even when the entries were kept, since the choice can change alone; -1 shows no
            // entry.
            list->setCurrentIndex(control.Chosen);
            break;
        }
        case K::Text:
            // setText() moves the cursor to the end. As each keystroke ends in Refresh(), writing
            // an equal text would lose the user's place.
            if (static_cast<QLineEdit*>(widget)->text() != control.Caption)
                static_cast<QLineEdit*>(widget)->setText(control.Caption);
            break;
        case K::RichText:
            // setPlainText() resets the cursor and clears the undo history, so it is kept for a
            // real difference. The marks were set on the old text and have to be applied again.
            if (static_cast<QTextEdit*>(widget)->toPlainText() != control.Caption) {
                static_cast<QTextEdit*>(widget)->setPlainText(control.Caption);
                m_shownMarks.clear();
            }
            break;
        case K::Arity: {
            auto* arity = static_cast<QSpinBox*>(widget);
            arity->setValue(m_wizard.Arity());
            // One box for the text box and its up-down.
            const WizardControlState& upDown = m_wizard.Control(W::UpDownArity);
            // The width runs from the text box's left edge to the up-down's right edge: with Left
            // 1200 and an up-down at 1800 that is 255 wide, 1800 + 255 - 1200 = 855 twips.
            rect = PixelRect(control.Left, control.Top, upDown.Left + upDown.Width - control.Left, control.Height);
            break;
        }
        // Goes straight to the next control, past the setVisible() below that could show the
        // placeholder.
        case K::UpDown: continue;
        // Two pixels, matching the line width set in build(), whatever height the control state
        // gives.
        case K::Line: rect.setHeight(2); break;
        }
        widget->setGeometry(rect);
        widget->setEnabled(control.Enabled);
        widget->setVisible(control.Visible);
    }
    for (auto* group : {m_kindGroup, m_valueGroup})
        group->setExclusive(true);
    ApplyMarks();
    m_refreshing = false;
}

void LDLForm::ApplyMarks()
{
    // m_shownMarks holds the marks last coloured, so a Refresh() that brings no new ones leaves
    // the document alone.
    if (m_wizard.Marks() == m_shownMarks)
        return;
    QTextEdit& box = txtTemplate();
    // A separate cursor on the document, so the user's own cursor and selection in the box stay as
    // they are.
    QTextCursor cursor(box.document());
    cursor.select(QTextCursor::Document);
    QTextCharFormat plain;
    plain.setForeground(Qt::black);
    plain.setFontWeight(QFont::Normal);
    // The whole text turns plain first, so that marks from an earlier turn do not stay beside the
    // new ones.
    cursor.mergeCharFormat(plain);
    QTextCharFormat marked;
    marked.setForeground(QColor(255, 0, 0));
    marked.setFontWeight(QFont::Bold);
    for (const WizardMark& mark : m_wizard.Marks()) {
        // Start counts from 0: a mark with Start 4 and Length 3 selects from position 4 to 7,
        // which is characters 4, 5 and 6.
        cursor.setPosition(mark.Start);
        cursor.setPosition(mark.Start + mark.Length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(marked);
    }
    m_shownMarks = m_wizard.Marks();
}
