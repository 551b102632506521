/*
 * One dialog serves saving under a name, loading and deleting; the mode given to showInMode()
 * decides its captions, its layout and what OK does. The constructor disables the main window and
 * reads the user's scenarios into the list, each entry carrying its id and stored name. A click
 * copies an entry's name into the name box, and OK works from that box: Save takes the text as the
 * new name, while Load and Delete look it up in the list to get the id. The main window has to be
 * enabled again on the way out, by stepAside() before the work and by closeEvent() at the end.
 */
#include "repositorywindows/ViewScenarios.h"

#include "canvas/DrawForm.h"
#include "canvas/DrawFormScenario.h"
#include "canvas/DrawingWindowHost.h"
#include "model/CaseInsensitiveKey.h"
#include "model/ModelError.h"
#include "platform/DialogDesign.h"
#include "platform/WindowHelpers.h"
#include "repository/ScenarioList.h"
#include "repository/ScenarioLoadSave.h"
#include "repositorywindows/ScenarioWindows.h"
#include "zoomview/ZoomForm.h"

#include <QAction>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSignalBlocker>

using DialogDesign::kButtonMargin;
using DialogDesign::Place;

namespace {

// The design, in twips.
constexpr double kListTop = 315;
constexpr double kListWidth = 4515;
constexpr double kNameLabelTop = 2565;
constexpr double kNameBoxTop = 2835;
constexpr double kNameBoxHeight = 330;

struct ModeDesign {
    ViewScenarios::Mode mode;
    const char* okCaption;
    const char* title;
    // The name box shows; otherwise the list reaches down over it.
    bool nameBox;
};
// A new mode needs a row here. Without one DesignOf() gives it the SAVE captions and the name box,
// while OKButton_Click() treats what is neither Save nor Delete as a load.
constexpr ModeDesign kModes[] = {
    {ViewScenarios::Mode::Save, "SAVE", "Save Scenario As", true},
    {ViewScenarios::Mode::Load, "LOAD", "Load Scenario", false},
    {ViewScenarios::Mode::Delete, "DELETE", "Delete Scenario", false},
};

const ModeDesign& DesignOf(ViewScenarios::Mode mode)
{
    for (const ModeDesign& design : kModes)
        if (design.mode == mode)
            return design;
    return kModes[0];
}

// The entry's picture "ScenarioDB": a database drum with a drawing on it.
QIcon ScenarioDBIcon()
{
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor body(0x2f, 0x6f, 0xb0);
    const QColor top(0x8c, 0xc0, 0xeb);
    p.setPen(QPen(body.darker(140), 1));
    QPainterPath drum;
    drum.moveTo(3.5, 6);
    drum.lineTo(3.5, 18);
    // Qt's angles run counter-clockwise from three o'clock: starting at 180 and sweeping 180 leads
    // from (3.5, 18) through the bottom at y 21 to (20.5, 18), so the arc meets both straight
    // sides.
    drum.arcTo(QRectF(3.5, 15, 17, 6), 180, 180);
    drum.lineTo(20.5, 6);
    drum.closeSubpath();
    p.setBrush(body);
    p.drawPath(drum);
    p.setBrush(top);
    // The lid is centred on y 6 and covers the straight line that closes the drum's outline there,
    // so it has to be painted after the body.
    p.drawEllipse(QRectF(3.5, 3, 17, 6));
    // Two nodes and the edge between them.
    p.setPen(QPen(Qt::white, 1.2));
    p.drawLine(QPointF(8, 15), QPointF(16, 12));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(8, 15), 1.8, 1.8);
    p.drawEllipse(QPointF(16, 12), 1.8, 1.8);
    return QIcon(picture);
}

int ScenarioIdOf(const QListWidgetItem& entry) { return entry.data(ViewScenarios::ScenarioIdRole).toInt(); }

// The name the repository holds for the entry, to go back to when a rename
// is refused.
constexpr int kStoredNameRole = Qt::UserRole + 1;

} // namespace

void ViewScenarios::ShowSaveASDialog() { Instance().showInMode(Mode::Save); }
void ViewScenarios::ShowLoadDialog() { Instance().showInMode(Mode::Load); }
void ViewScenarios::ShowDeleteDialog() { Instance().showInMode(Mode::Delete); }

// Builds the controls for all modes. The title, the OK caption and the list's height given here
// are provisional; showInMode() sets them for the mode.
ViewScenarios::ViewScenarios()
{
    setWindowTitle(QStringLiteral("Dialog Caption"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(DialogDesign::ClientSize(4530, 3645));

    m_lblScenarios = new QLabel(QStringLiteral("AVAILABLE SCENARIOS"), this);
    m_lblScenarios->setObjectName(QStringLiteral("lblScenarios"));
    Place(*m_lblScenarios, 0, 0, 2490, 285);
    DialogDesign::SetCaptionFont(*m_lblScenarios, m_lblScenarios->text(), 0);
    m_lblScenarioName = new QLabel(QStringLiteral("SCENARIO NAME:"), this);
    m_lblScenarioName->setObjectName(QStringLiteral("lblScenarioName"));
    Place(*m_lblScenarioName, 0, kNameLabelTop, 1725, 240);
    DialogDesign::SetCaptionFont(*m_lblScenarioName, m_lblScenarioName->text(), 0, 9);
    m_txtScenarioName = new QLineEdit(this);
    m_txtScenarioName->setObjectName(QStringLiteral("txtScenarioName"));
    Place(*m_txtScenarioName, 0, kNameBoxTop, kListWidth, kNameBoxHeight);

    // Made after the name label, so that the list covers it where it reaches
    // down.
    m_scenarioView = new QListWidget(this);
    m_scenarioView->setObjectName(QStringLiteral("ScenarioView"));
    m_scenarioView->setIconSize(QSize(24, 24));
    m_scenarioView->setSelectionMode(QAbstractItemView::SingleSelection);
    // Editing starts only through editItem() in the Rename command. With Qt's default triggers a
    // double click, which means OK here, would open the editor as well.
    m_scenarioView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A scroll area's mouse events arrive at its viewport, not at the list widget itself, so the
    // filter that catches right presses has to sit there.
    m_scenarioView->viewport()->installEventFilter(this);
    Place(*m_scenarioView, 0, kListTop, kListWidth, 2265);

    const auto button = [&](const char* name, const char* caption, double left) {
        return DialogDesign::AddButton(*this, name, caption, left, 3240, 1215, 375);
    };
    m_okButton = button("OKButton", "OK", 750);
    m_okButton->setDefault(true);
    m_cancelButton = button("CancelButton", "Cancel", 2565);
    setTabOrder(m_cancelButton, m_scenarioView);
    setTabOrder(m_scenarioView, m_txtScenarioName);
    setTabOrder(m_txtScenarioName, m_okButton);

    m_scenarioViewM = new QMenu(QStringLiteral("Scenarios"), this);
    m_scenarioViewM->setObjectName(QStringLiteral("ScenarioViewM"));
    m_renameM = m_scenarioViewM->addAction(QStringLiteral("Rename"));
    m_renameM->setObjectName(QStringLiteral("ScenarioViewRenameM"));
    m_deleteM = m_scenarioViewM->addAction(QStringLiteral("Delete"));
    m_deleteM->setObjectName(QStringLiteral("ScenarioViewDeleteM"));

    // Makes a slot that runs the handler inside CatchModelErrors(), since an exception must not
    // escape from a slot into Qt's event loop. The signal's own arguments are dropped, so the
    // handlers ask the list for its current item instead.
    const auto handle = [this](void (ViewScenarios::*handler)()) {
        return [this, handler] { CatchModelErrors([&] { (this->*handler)(); }); };
    };
    connect(m_scenarioView, &QListWidget::itemClicked, this, handle(&ViewScenarios::ScenarioView_Click));
    connect(m_scenarioView, &QListWidget::itemDoubleClicked, this, handle(&ViewScenarios::ScenarioView_DblClick));
    connect(m_scenarioView, &QListWidget::itemChanged, this,
            [this](QListWidgetItem* entry) { CatchModelErrors([&] { renamed(entry); }); });
    connect(m_renameM, &QAction::triggered, this, handle(&ViewScenarios::ScenarioViewRenameM_Click));
    connect(m_deleteM, &QAction::triggered, this, handle(&ViewScenarios::ScenarioViewDeleteM_Click));
    connect(m_okButton, &QPushButton::clicked, this, handle(&ViewScenarios::OKButton_Click));
    connect(m_cancelButton, &QPushButton::clicked, this, handle(&ViewScenarios::CancelButton_Click));

    // The load: on top, the main window disabled beneath it, the list read.
    SetTopMost(*this);
    if (DrawingWindowHost* host = DrawingWindowHost::Installed())
        host->DisableMainWindowFor(*this);
    // The itemChanged connection is already in place at this point, which is why fillList() has to
    // silence the list while it adds entries.
    fillList();
}

void ViewScenarios::showInMode(Mode mode)
{
    const ModeDesign& design = DesignOf(mode);
    m_mode = mode;
    m_okButton->setText(QLatin1String(design.okCaption));
    DialogDesign::SetCaptionFont(*m_okButton, m_okButton->text(), kButtonMargin);
    setWindowTitle(QLatin1String(design.title));
    // In Save mode the list ends where the name label starts, 2565 - 315 = 2250 twips high. In the
    // other modes it ends at the bottom of the name box, 2835 + 330 - 315 = 2850.
    const double listBottom = design.nameBox ? kNameLabelTop : kNameBoxTop + kNameBoxHeight;
    Place(*m_scenarioView, 0, kListTop, kListWidth, listBottom - kListTop);
    ShowForInput(*this, m_cancelButton);
    // Hidden or not, the name box stays in use: a click on an entry fills it and OKButton_Click()
    // reads it in every mode.
    m_txtScenarioName->setVisible(design.nameBox);
}

void ViewScenarios::fillList()
{
    // Setting data or flags on an entry that is already in the list emits itemChanged, which
    // renamed() would take for a finished edit and send to the repository. Only the widget's
    // signals are blocked, not its model's, so the view still updates.
    const QSignalBlocker quiet(m_scenarioView);
    m_scenarioView->clear();
    const QIcon icon = ScenarioDBIcon();
    // A read that gives no value shows the same empty list as a user without scenarios.
    for (const StoredScenario& scenario : CurrentUserScenarios().value_or(std::vector<StoredScenario>())) {
        auto* entry = new QListWidgetItem(icon, scenario.Name, m_scenarioView);
        entry->setData(ScenarioIdRole, scenario.ScenarioID);
        entry->setData(kStoredNameRole, scenario.Name);
        entry->setFlags(entry->flags() | Qt::ItemIsEditable);
    }
}

// ---- The list -------------------------------------------------------------------

void ViewScenarios::ScenarioView_Click()
{
    // An entry can be current without being selected, as after a right press on empty space, which
    // clears the selection but not the current item. Hence both checks, here and in the menu
    // commands.
    if (QListWidgetItem* entry = m_scenarioView->currentItem(); entry && entry->isSelected())
        m_txtScenarioName->setText(entry->text());
}

void ViewScenarios::ScenarioView_DblClick()
{
    ScenarioView_Click();
    OKButton_Click();
}

void ViewScenarios::ScenarioView_RightPress(QPoint pos)
{
    QListWidgetItem* entry = m_scenarioView->itemAt(pos);
    if (!entry) {
        m_scenarioView->clearSelection();
        return;
    }
    // popup() returns at once, and the chosen command later finds its entry through currentItem(),
    // so the entry has to be made current first.
    m_scenarioView->setCurrentItem(entry);
    m_scenarioViewM->popup(m_scenarioView->viewport()->mapToGlobal(pos));
}

bool ViewScenarios::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scenarioView->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::RightButton) {
            CatchModelErrors([&] { ScenarioView_RightPress(press->position().toPoint()); });
            // Swallows the press, so that the list's own mouse handling does not change the
            // selection again after ScenarioView_RightPress().
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ViewScenarios::ScenarioViewRenameM_Click()
{
    if (QListWidgetItem* entry = m_scenarioView->currentItem(); entry && entry->isSelected())
        m_scenarioView->editItem(entry);
}

// Runs when an in-place edit has ended. The entry already shows the new text by then, so the old
// name is left only under kStoredNameRole. A blank name is turned down before the repository is
// asked.
void ViewScenarios::renamed(QListWidgetItem* entry)
{
    if (!entry)
        return;
    // Without this the setText() and setData() calls below would emit itemChanged and enter this
    // method again.
    const QSignalBlocker quiet(m_scenarioView);
    // An empty name is no name to give: the edit goes back as if given up.
    if (!IsBlankName(entry->text()) && RenameScenario(ScenarioIdOf(*entry), entry->text())) {
        // The entry takes the form ScenarioName() gives the typed text, and that form becomes the
        // name a later refused rename goes back to.
        entry->setText(ScenarioName(entry->text()));
        entry->setData(kStoredNameRole, entry->text());
        return;
    }
    entry->setText(entry->data(kStoredNameRole).toString());
}

void ViewScenarios::ScenarioViewDeleteM_Click()
{
    if (QListWidgetItem* entry = m_scenarioView->currentItem(); entry && entry->isSelected())
        deleteEntry(*entry);
}

void ViewScenarios::deleteEntry(QListWidgetItem& entry)
{
    m_scenarioView->setCurrentItem(&entry);
    const int scenarioId = ScenarioIdOf(entry);
    // A window open on the scenario keeps its ids: its next Save is refused
    // as after another's change, and Save As keeps its work.
    if (!AskAndDeleteScenario(scenarioId, entry.text()))
        return;
    // Destroying the item also takes it out of the list. The reference is dead from here on, so a
    // caller must not use its entry after this method.
    delete &entry;
}

// ---- The buttons ---------------------------------------------------------------

QListWidgetItem* ViewScenarios::entryNamed(const QString& name) const
{
    // Compares whole names, case included: "Sales" finds neither "sales" nor "Sales 2". When
    // several entries carry the name, the first in list order is taken.
    const QList<QListWidgetItem*> found = m_scenarioView->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return found.isEmpty() ? nullptr : found.front();
}

void ViewScenarios::OKButton_Click()
{
    const QString name = m_txtScenarioName->text();
    if (m_mode == Mode::Save) {
        if (IsBlankName(name))
            return;
        stepAside();
        saveActiveScenarioAs(name);
        close();
        return;
    }
    // The box is hidden in these modes, so its text comes from a click on an entry. A text that
    // matches no entry leaves the dialog open.
    QListWidgetItem* entry = entryNamed(name);
    if (!entry)
        return;
    stepAside();
    if (m_mode == Mode::Delete) {
        // The dialog closes afterwards whether or not the scenario was deleted, unlike with the
        // pop-up's Delete, which leaves it open.
        deleteEntry(*entry);
        close();
        return;
    }
    // The entry belongs to the dialog, so its id is read and the load finished before close().
    // After that only the local slot is used, and -1 means there is no window to show.
    const int slot = LoadScenario(ScenarioIdOf(*entry));
    close();
    // The main window, disabled until now, could not make it the active one.
    if (DrawForm* loaded = slot >= 0 ? LoadedDrawForm(slot) : nullptr)
        loaded->ShowWindow();
}

void ViewScenarios::stepAside()
{
    // Enabled first: the keyboard, as the dialog leaves the screen, and a box
    // of what the choice does go to the window activated last that takes
    // input, the main window where the user goes on, not a window used before
    // it (a catalog window).
    if (DrawingWindowHost* host = DrawingWindowHost::Installed())
        host->EnableMainWindow();
    hide();
}

void ViewScenarios::saveActiveScenarioAs(const QString& name)
{
    // The active window may be a canvas or a zoom window working on one. If no canvas comes of it
    // nothing is saved, and the dialog closes all the same.
    DrawForm* target = ScenarioCanvasOf(DrawingWindowHost::Get().ActiveForm());
    if (!target)
        return;
    DrawFormScenario scenario(*target);
    // The order matters: the old caption is kept before SetCaption() overwrites it, and the new
    // one has to be in place before SaveCanvasScenario(), which stores a new scenario under the
    // canvas's caption.
    SavedScenarioCaption = scenario.Caption();
    scenario.SetCaption(name);
    SaveCanvasScenario(*target, true);
}

void ViewScenarios::CancelButton_Click() { close(); }

// QDialog's own reject() hides the dialog without a close event, which would leave the main window
// disabled. Going through close() reaches closeEvent().
void ViewScenarios::reject() { CancelButton_Click(); }

void ViewScenarios::closeEvent(QCloseEvent* event)
{
    // The event is not passed on to QDialog, whose closeEvent() calls reject(), which leads back
    // to close() here. Qt delivers a close event to a hidden window too, so this also runs after
    // stepAside() and enables the main window a second time.
    event->accept();
    if (DrawingWindowHost* host = DrawingWindowHost::Installed())
        host->EnableMainWindow();
}
