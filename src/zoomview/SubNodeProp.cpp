#include "zoomview/SubNodeProp.h"

#include "canvas/DrawingWindow.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "model/CatalogNames.h"
#include "model/ModelError.h"
#include "platform/DialogDesign.h"
#include "platform/Prompts.h"
#include "platform/WindowHelpers.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

void Place(QWidget& control, const DesignRect& r) { DialogDesign::Place(control, r.left, r.top, r.width, r.height); }

QLabel* AddLabel(QWidget& dialog, const char* name, const char* caption, const DesignRect& r)
{
    QLabel* label = DialogDesign::AddLabel(dialog, name, caption, r.left, r.top, r.width, r.height);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    return label;
}

template <typename Control>
Control* AddControl(QWidget& dialog, const char* name, const DesignRect& r)
{
    auto* control = new Control(&dialog);
    control->setObjectName(QLatin1String(name));
    Place(*control, r);
    return control;
}

} // namespace

SubNodeProp::SubNodeProp(const SubNodeDesign& design)
{
    setWindowTitle(QLatin1String(design.caption));
    // A tool window stays out of the task bar.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(DialogDesign::ClientSize(design.clientWidth, design.clientHeight));

    m_typeLabel = AddLabel(*this, design.typeLabelName, "TYPE:", design.typeLabel);
    m_typeList = AddControl<QComboBox>(*this, design.typeListName, design.typeList);
    m_txtType = AddControl<QLineEdit>(*this, "txtType", design.typeList);
    m_txtType->setEnabled(false);
    m_txtType->hide();
    m_nameLabel = AddLabel(*this, design.nameLabelName, "NAME:", design.nameLabel);
    m_nameBox = AddControl<QLineEdit>(*this, design.nameBoxName, design.nameBox);
    const DesignRect& ok = design.ok;
    m_ok = DialogDesign::AddButton(*this, "OK", "OK", ok.left, ok.top, ok.width, ok.height);
    m_ok->setDefault(true);
    const DesignRect& cancel = design.cancel;
    m_cancel = DialogDesign::AddButton(*this, "Cancel", "CANCEL", cancel.left, cancel.top, cancel.width, cancel.height);

    connect(m_ok, &QPushButton::clicked, this, [this] { CatchModelErrors([this] { OK_Click(); }); });
    connect(m_cancel, &QPushButton::clicked, this, &SubNodeProp::Cancel_Click);
}

void SubNodeProp::Form_Load(DrawingWindow& window, std::shared_ptr<LabelsD> node, QWidget& mainWindow)
{
    SetTopMost(*this);
    KeepAbove(*this, mainWindow);
    m_mainWindow = &mainWindow;
    DisableFor(mainWindow, *this);
    m_window = &window;
    // Held as the editors hold theirs, so that its commands are off through
    // the window's own state, not only behind the disabled main window. The
    // hold comes second: on a main window still enabled it would leave the
    // focus on the main window itself, which disabling it hands to the next
    // control in the chain, another child's.
    window.Hold(*this);
    // A window that closes takes the dialog with it while it is still whole;
    // one destroyed without closing (the program's end) is only forgotten.
    connect(&window, &DrawingWindow::Unloaded, this, &QWidget::close);
    connect(&window, &QObject::destroyed, this, [this] {
        m_window = nullptr;
        close();
    });
    m_node = std::move(node);

    m_typeListShown = TypeMayChange(*m_node);
    TypeDecided();
    const int type = RecordType();
    if (m_typeListShown) {
        m_typeList->clear();
        m_typeList->addItems(TypeNames().names());
        // A type the names no longer hold is no choice at all.
        m_typeList->setCurrentIndex(type >= 0 && type < m_typeList->count() ? type : -1);
    } else {
        m_txtType->setText(TypeNames().nameOrEmpty(type));
    }
    m_typeList->setVisible(m_typeListShown);
    m_txtType->setVisible(!m_typeListShown);
    m_nameBox->setText(NameShown());

    ShowForInput(*this);
}

void SubNodeProp::RemapTypePositions(TypePositionRemap& remap)
{
    if (!m_node || !m_typeListShown || &remap.Names() != &TypeNames())
        return;
    const int chosen = remap.Map(m_typeList->currentIndex());
    // A refill is no choice of the user's.
    const QSignalBlocker quiet(m_typeList);
    m_typeList->clear();
    m_typeList->addItems(TypeNames().names());
    m_typeList->setCurrentIndex(remap.Names().isLoaded(chosen) ? chosen : -1);
}

void SubNodeProp::Cancel_Click() { close(); }

DrawingWindow* SubNodeProp::Window() const { return m_window; }

void SubNodeProp::Refuse(const QString& text)
{
    prompts().message(text, QString(), MsgIcon::Exclamation, MsgButtons::OK);
}

void SubNodeProp::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (m_mainWindow)
        m_mainWindow->setEnabled(true);
    // The closing rules need the node's window; a window that went, or is
    // going, took its nodes.
    if (m_node && m_window && !m_window->IsUnloaded())
        CatchModelErrors([this] { Form_Unload(); });
    if (m_window)
        m_window->Release(*this);
    m_node.reset();
    m_window = nullptr;
}

std::shared_ptr<LabelsD> ActiveNode(const DrawingWindow& window)
{
    return window.Labels().Item(QString::number(window.ActiveLabel));
}

bool WindowHeld(const DrawingWindow& window) { return window.IsHeld(); }
