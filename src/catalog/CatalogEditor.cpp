/*
 * Drives an editor window through its three modes: a CatalogModeRow sets the title and buttons,
 * and virtual hooks supply the catalog's own content. Choosing a name in the combo runs
 * selectionChanged, which has ShowEntry fill the window; SAVE runs the checks, then SaveNew or
 * SaveEdit by mode. Positions in the combo are positions in Names(), so a refill must keep both in
 * step. Edits lower m_saved, and entering a mode raises it last, after the fills that would lower
 * it. SetCommonControls must run before a mode is entered.
 */
#include "catalog/CatalogEditor.h"

#include "model/CaseInsensitiveKey.h"
#include "model/CatalogNames.h"
#include "model/HelpingFunctions.h"
#include "model/ModelError.h"
#include "platform/Prompts.h"
#include "platform/TwipsGeometry.h"
#include "platform/WaitCursor.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

std::function<bool()>& ScenarioWindowsQuery()
{
    static std::function<bool()> query;
    return query;
}

void refuse(const QString& text) { prompts().message(text, QString(), MsgIcon::Exclamation, MsgButtons::OK); }

void MoveToLeft(QPushButton& button, double left) { button.move(TwipsGeometry::PixelX(left), button.y()); }

} // namespace

void CatalogEditor::SetScenarioWindowsQuery(std::function<bool()> query) { ScenarioWindowsQuery() = std::move(query); }

bool CatalogEditor::ScenarioWindowsOpen()
{
    const std::function<bool()>& query = ScenarioWindowsQuery();
    return query && query();
}

// Both tables are kept by reference, not copied, so they must outlive the editor; DBActTypes
// passes constants of its file.
CatalogEditor::CatalogEditor(const CatalogModeTable& modes, const CatalogTexts& texts)
    : m_modes(modes), m_texts(texts)
{
}

void CatalogEditor::SetCommonControls(const CommonControls& controls)
{
    m_nameCombo = controls.nameCombo;
    m_nameBox = controls.nameBox;
    m_new = controls.butNew;
    m_edit = controls.butEdit;
    m_delete = controls.butDelete;
    m_ok = controls.butOK;
    m_save = controls.butSave;
    m_cancel = controls.butCancel;
    m_deleteArea = controls.deleteArea;

    m_ok->setDefault(true);
    // The signal comes from code as well as from the user, which is why the refills below block
    // it.
    connect(m_nameCombo, &QComboBox::currentIndexChanged, this, &CatalogEditor::selectionChanged);
    connect(m_nameBox, &QLineEdit::textChanged, this, [this] { m_saved = false; });
    const auto click = [this](QPushButton* button, void (CatalogEditor::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] { CatchModelErrors([&] { (this->*handler)(); }); });
    };
    click(m_new, &CatalogEditor::But_NEW_Click);
    click(m_edit, &CatalogEditor::But_EDIT_Click);
    click(m_delete, &CatalogEditor::But_DELETE_Click);
    click(m_save, &CatalogEditor::But_SAVE_Click);
    click(m_ok, &CatalogEditor::But_OK_Click);
    click(m_cancel, &CatalogEditor::But_Cancel_Click);
    // The window gets presses on itself in mousePressEvent; a filter on it as well would show the
    // notice twice.
    if (m_deleteArea != this)
        m_deleteArea->installEventFilter(this);
    // A disabled button takes a press itself: it never reaches the area.
    m_delete->installEventFilter(this);
}

// ---- Modes ------------------------------------------------------------------------

void CatalogEditor::applyRow(const CatalogModeRow& row)
{
    m_mode = row.mode;
    // A kept position belongs to one edit, so a mode change drops it; otherwise a later SAVE would
    // address the wrong entry.
    m_editedKept = -1;
    setWindowTitle(row.caption);
    const bool browsing = row.mode == CatalogMode::Browse;
    m_nameCombo->setVisible(browsing);
    m_nameBox->setVisible(!browsing);
    m_new->setVisible(browsing);
    m_edit->setVisible(browsing);
    m_delete->setVisible(browsing);
    m_save->setVisible(!browsing);
    if (row.okShown)
        MoveToLeft(*m_ok, row.okLeft);
    m_ok->setVisible(row.okShown);
    if (row.cancelShown)
        MoveToLeft(*m_cancel, row.cancelLeft);
    m_cancel->setVisible(row.cancelShown);
    // Where the two lie on one spot they do the same; OK is the one seen.
    m_ok->raise();
}

void CatalogEditor::EnterBrowse(int Index)
{
    InOutProp::CallerLeaves(*this);
    applyRow(m_modes[0]);
    BrowseEntered();
    ReloadNames();
    {
        const QSignalBlocker quiet(m_nameCombo);
        m_nameCombo->clear();
        m_shownIndex = -1;
    }
    const CatalogNames& names = Names();
    if (!names.nameOrEmpty(0).isEmpty()) {
        {
            const QSignalBlocker quiet(m_nameCombo);
            m_nameCombo->addItems(names.names());
            // Filling an empty combo selects its first item. Going back to -1 makes the choice of
            // Index below a real change, so that even index 0 sends the signal and gets shown.
            m_nameCombo->setCurrentIndex(-1);
        }
        m_edit->setEnabled(true);
        m_delete->setEnabled(!ScenarioWindowsOpen());
        // An Index outside the list, such as 3 with three names, leaves nothing selected and no
        // entry shown.
        if (Index >= 0 && Index < m_nameCombo->count())
            m_nameCombo->setCurrentIndex(Index);
    } else {
        m_edit->setEnabled(false);
        m_delete->setEnabled(false);
    }
    m_saved = true;
}

void CatalogEditor::EnterNew()
{
    applyRow(m_modes[1]);
    m_nameBox->clear();
    NewEntered();
    m_nameBox->setFocus();
    m_saved = true;
}

// The driver fills in just the name: the rest of the entry is what ShowEntry put on the window
// when the combo chose it.
void CatalogEditor::EnterEdit(int Index)
{
    applyRow(m_modes[2]);
    m_nameBox->setText(m_nameCombo->itemText(Index));
    EditEntered();
    m_nameBox->setFocus();
    m_saved = true;
}

int CatalogEditor::AppendName(const QString& name, bool toNames)
{
    // Taken before the append, the count is the new position: with three names listed the new one
    // gets 3, and Names() grows to four.
    const int appendedAt = m_nameCombo->count();
    {
        // In an empty combo the added item would be selected, and ShowEntry would read an entry
        // that is not stored yet.
        const QSignalBlocker quiet(m_nameCombo);
        m_nameCombo->addItem(name);
    }
    if (toNames) {
        Names().resize(appendedAt + 1);
        Names().set(appendedAt, name);
    }
    return appendedAt;
}

bool CatalogEditor::LoadEntry(const std::function<void()>& load)
{
    // Kept outside the inner block, so the hourglass is gone before the message box waits for the
    // user.
    QString failure;
    {
        const WaitCursor hourglass;
        try {
            load();
            return true;
        } catch (const Failure& e) {
            failure = e.failureText();
        }
    }
    prompts().message(failure, QString(), MsgIcon::Critical, MsgButtons::OK);
    return false;
}

void CatalogEditor::selectionChanged(int index)
{
    if (index < 0)
        return;
    bool shown = false;
    CatchModelErrors([&] { shown = ShowEntry(index); });
    if (shown) {
        m_shownIndex = index;
        return;
    }
    // Goes back to the entry still shown: with 2 shown and 5 unreadable, the combo selects 2
    // again. Unblocked, that would load entry 2 once more.
    const QSignalBlocker quiet(m_nameCombo);
    m_nameCombo->setCurrentIndex(m_shownIndex);
}

void CatalogEditor::RemapTypePositions(TypePositionRemap& remap)
{
    // An editor still building its controls reads the names itself.
    if (!m_nameCombo)
        return;
    RemapMemberTypes(remap);
    const CatalogNames& names = Names();
    if (&remap.Names() != &names)
        return;
    // Read before the combo is cleared. An entry already lost is followed by its kept position,
    // because the combo selects nothing for it.
    const int current = remap.Map(m_editedKept >= 0 ? m_editedKept : m_nameCombo->currentIndex());
    m_editedKept = m_mode == CatalogMode::Edit && names.isKept(current) ? current : -1;
    m_shownIndex = remap.Map(m_shownIndex);
    if (!names.isLoaded(m_shownIndex))
        m_shownIndex = -1;
    // The combo's positions are the names' positions: it lists what was
    // loaded, as browsing fills it. A refill shows no entry anew.
    const QSignalBlocker quiet(m_nameCombo);
    m_nameCombo->clear();
    const bool listed = !names.nameOrEmpty(0).isEmpty();
    if (listed)
        m_nameCombo->addItems(names.names());
    m_nameCombo->setCurrentIndex(names.isLoaded(current) ? current : -1);
    if (m_mode == CatalogMode::Browse) {
        m_edit->setEnabled(listed);
        m_delete->setEnabled(listed && !ScenarioWindowsOpen());
    }
}

// ---- Buttons ------------------------------------------------------------------------

void CatalogEditor::But_NEW_Click() { EnterNew(); }

void CatalogEditor::But_EDIT_Click()
{
    const int index = m_nameCombo->currentIndex();
    if (index >= 0)
        EnterEdit(index);
}

void CatalogEditor::But_DELETE_Click()
{
    const int index = m_nameCombo->currentIndex();
    if (index < 0)
        return;
    // A scenario window opened since browsing began holds its types by their
    // place in the names, which a deletion would shift.
    if (ScenarioWindowsOpen()) {
        showDeleteNotice();
        return;
    }
    const QString question = m_texts.deleteQuestion + Names().nameOrEmpty(index) + u'?';
    if (prompts().message(question, m_texts.deleteTitle, MsgIcon::Exclamation, MsgButtons::YesNo) != MsgResult::Yes)
        return;
    DeleteEntry(index);
    // The positions after the deleted one have moved, so browsing starts over from reloaded names.
    // An error raised by DeleteEntry skips this, and the mode stays as it is.
    EnterBrowse(0);
}

// Shows one refusal at most, for the first check that fails. For a name "A.B" with an empty
// description, dotCheckedFirst decides whether the dot or the description is named.
bool CatalogEditor::checksPass(const QString& name)
{
    if (IsBlankName(name)) {
        refuse(m_texts.noName);
        return false;
    }
    const bool describes = !m_texts.noDescription.isEmpty();
    const auto described = [&] {
        if (!describes || !Description().isEmpty())
            return true;
        refuse(m_texts.noDescription);
        return false;
    };
    if (!m_texts.dotCheckedFirst && !described())
        return false;
    if (ContainsDot(name)) {
        refuse(QStringLiteral("DOTS ARE NOT ALLLOWED IN NAMES"));
        return false;
    }
    return !m_texts.dotCheckedFirst || described();
}

void CatalogEditor::But_SAVE_Click()
{
    if (m_saved)
        return;
    const QString name = m_nameBox->text();
    if (!checksPass(name) || !ConfirmSave())
        return;
    if (m_mode == CatalogMode::New) {
        const int appendedAt = SaveNew(name);
        // Reached only if SaveNew did not raise; after an error the window stays in New mode,
        // unsaved, with its text.
        m_saved = true;
        EnterBrowse(appendedAt);
    } else if (m_mode == CatalogMode::Edit) {
        // Editing goes on after the save. A kept position goes first, so SAVE still names the
        // entry that a reload lost and not whatever the combo selects.
        m_saved = SaveEdit(name, m_editedKept >= 0 ? m_editedKept : m_nameCombo->currentIndex());
    }
}

void CatalogEditor::But_OK_Click()
{
    if (m_mode != CatalogMode::Edit) {
        close();
        return;
    }
    if (!m_saved) {
        const QString question =
            m_texts.notSaved + QStringLiteral("\r\nARE YOU SURE YOU WANT TO EXIT WITHOUT SAVING?");
        if (prompts().message(question, QStringLiteral("Closing Scenario"), MsgIcon::Exclamation,
                              MsgButtons::OKCancel) != MsgResult::OK)
            return;
    }
    // The combo still selects the entry edited.
    EnterBrowse(m_nameCombo->currentIndex());
}

// Unlike OK, CANCEL leaves New or Edit mode without asking, whatever m_saved says, and shows the
// first entry.
void CatalogEditor::But_Cancel_Click()
{
    if (m_mode == CatalogMode::Browse)
        close();
    else
        EnterBrowse(0);
}

// ---- Window events ----------------------------------------------------------------

void CatalogEditor::closeEvent(QCloseEvent* event)
{
    InOutProp::CallerLeaves(*this);
    event->accept();
}

// Esc in a QDialog calls this. The base version is not called, so with CANCEL hidden the key does
// nothing.
void CatalogEditor::reject()
{
    // Esc reaches CANCEL only while it is shown.
    if (m_cancel->isVisible())
        CatchModelErrors([&] { But_Cancel_Click(); });
}

void CatalogEditor::showDeleteNotice()
{
    prompts().message(m_texts.deleteNotice, QString(), MsgIcon::Information, MsgButtons::OK);
}

// Takes pos in the coordinates of DELETE's parent. The first pixels at the left and top do not
// count: a button at 10, 67 wide, takes x from 11 to 76.
bool CatalogEditor::pressOnDisabledDelete(QPoint pos) const
{
    if (m_delete->isEnabled())
        return false;
    const QRect area = m_delete->geometry();
    return pos.x() > area.left() && pos.x() < area.left() + area.width() && pos.y() > area.top() &&
           pos.y() < area.top() + area.height();
}

// A press on the window itself where DELETE stands: the button is hidden
// (New and Edit mode) or the press came to the window.
void CatalogEditor::mousePressEvent(QMouseEvent* event)
{
    if (m_deleteArea == this && pressOnDisabledDelete(event->position().toPoint()))
        showDeleteNotice();
    QDialog::mousePressEvent(event);
}

bool CatalogEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress && (watched == m_deleteArea || watched == m_delete)) {
        QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (watched == m_delete)
            pos = m_delete->mapToParent(pos);
        if (pressOnDisabledDelete(pos))
            showDeleteNotice();
    }
    return QDialog::eventFilter(watched, event);
}

QString StoredDescription(const QString& shown) { return u' ' + shown; }

// Removes one blank at most: two leading blanks become one, and a text stored without a blank
// comes back whole.
QString ShownDescription(const QString& stored)
{
    return stored.startsWith(u' ') ? stored.mid(1) : stored;
}
