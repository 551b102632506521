/*
 * Asks for one typed member and adds it to the editor that opened the dialog. Open closes a dialog
 * already in use, then SetFormParameters points the single instance at the caller's list,
 * collection and window and disables that window. OK_Click checks the entry, writes it to
 * collection and list, and notifies the caller. Every ending goes through closeEvent, which
 * enables the caller's window again.
 */
#include "catalog/InOutProp.h"

#include "catalog/CatalogDesign_p.h"
#include "model/CaseInsensitiveKey.h"
#include "model/CatalogNames.h"
#include "model/HelpingFunctions.h"
#include "platform/Prompts.h"
#include "platform/WindowHelpers.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

using DialogDesign::Place;

namespace {

void refuse(const QString& text) { prompts().message(text, QString(), MsgIcon::Exclamation, MsgButtons::OK); }

} // namespace

InOutProp::InOutProp()
{
    setWindowTitle(QStringLiteral("INPUT's PROPERTIES"));
    // A tool window stays out of the task bar.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(DialogDesign::ClientSize(4425, 1095));

    m_label1 = CatalogDesign::AddLabel(*this, "Label1", "TYPE:", 180, 37, 585);
    m_inOutTypes = new QComboBox(this);
    m_inOutTypes->setObjectName(QStringLiteral("InOutTypes"));
    Place(*m_inOutTypes, 765, 0, 3660, 315);
    m_label2 = CatalogDesign::AddLabel(*this, "Label2", "NAME:", 0, 412, 765);
    m_txtInOutName = new QLineEdit(this);
    m_txtInOutName->setObjectName(QStringLiteral("txtInOutName"));
    Place(*m_txtInOutName, 765, 382, 3660, 315);
    m_ok = CatalogDesign::AddButton(*this, "OK", "OK", 1170, 757);
    m_ok->setDefault(true);
    m_cancel = CatalogDesign::AddButton(*this, "Cancel", "CANCEL", 2250, 757);

    connect(m_ok, &QPushButton::clicked, this, &InOutProp::OK_Click);
    connect(m_cancel, &QPushButton::clicked, this, &InOutProp::Cancel_Click);
}

void InOutProp::Open(const QString& Tag, QListWidget& SList, MemberTypes& SColl, TypedMemberCaller& caller)
{
    // Closing first lets closeEvent enable the former caller's window while m_parF still points to
    // it; SetFormParameters then overwrites that pointer.
    if (InOutProp* open = Loaded())
        open->close();
    Instance().SetFormParameters(Tag, SList, SColl, caller);
}

void InOutProp::CallerLeaves(const TypedMemberCaller& caller)
{
    InOutProp* open = Loaded();
    // A dialog opened by another editor stays open.
    if (open && open->m_caller == &caller)
        open->close();
}

void InOutProp::SetFormParameters(const QString& Tag, QListWidget& SList, MemberTypes& SColl, TypedMemberCaller& ParF)
{
    SetTopMost(*this);
    const bool functions = Tag == QLatin1String("FUNCTION");
    m_catalog = functions ? TypeCatalog::FunctionTypes : TypeCatalog::DataTypes;
    m_inOutTypes->clear();
    m_inOutTypes->addItems((functions ? FunctionTypeNames : DataTypeNames).names());
    m_phrase = functions ? QStringLiteral("A FUNCTION OR A PARAMETER ") : QStringLiteral("AN OUTPUT ");
    // An empty catalog leaves nothing chosen, and OK_Click then refuses because the current text
    // is empty.
    m_inOutTypes->setCurrentIndex(m_inOutTypes->count() > 0 ? 0 : -1);
    setWindowTitle(Tag + QStringLiteral("'s PROPERTIES"));

    m_sList = &SList;
    m_sColl = &SColl;
    m_caller = &ParF;
    m_parF = &ParF.CallerWindow();
    // A caller that goes without closing first takes the dialog with it.
    connect(m_parF, &QObject::destroyed, this, &QWidget::close);

    ShowForInput(*this, m_inOutTypes);
    DisableFor(*m_parF, *this);
}

void InOutProp::OK_Click()
{
    if (m_inOutTypes->currentText().isEmpty()) {
        refuse(QStringLiteral("PLEASE SELECT A DATATYPE"));
        return;
    }
    const QString name = m_txtInOutName->text();
    if (IsBlankName(name)) {
        refuse(QStringLiteral("PLEASE GIVE THE ") + m_phrase + QStringLiteral("'s NAME!"));
        return;
    }
    if (ContainsDot(name)) {
        refuse(QStringLiteral("DOTS ARE NOT ALLLOWED IN NAMES"));
        return;
    }
    // Both are QPointers and turn null when their widget is destroyed. Leaving here keeps the
    // plain pointers m_sColl and m_caller from being used after their owner has gone.
    if (!m_parF || !m_sList) {
        close();
        return;
    }
    if (m_sColl->Contains(name)) {
        prompts().message(m_phrase + QStringLiteral("WITH THIS NAME ALLREADY EXISTS!"), QString(), MsgIcon::Critical,
                          MsgButtons::OK);
        return;
    }
    // The position in the combo box is also the position in the catalog, because the box was
    // filled from the catalog's names in order.
    const int type = m_inOutTypes->currentIndex();
    // Collection and list are updated before the caller is told, since MemberAdded counts the
    // list's items.
    m_sColl->Add(type, name);
    AddMemberItem(*m_sList, name, type, m_inOutTypes->currentText());
    m_caller->MemberAdded(*m_sList);
    m_caller->SetSaved(false);
    close();
}

void InOutProp::Cancel_Click() { close(); }

void InOutProp::RemapTypePositions(TypePositionRemap& remap)
{
    if (!isVisible() || remap.Catalog() != m_catalog)
        return;
    // The choice has to be mapped before the box is cleared, because clearing resets the current
    // index to -1.
    const int chosen = remap.Map(m_inOutTypes->currentIndex());
    m_inOutTypes->clear();
    m_inOutTypes->addItems(remap.Names().names());
    m_inOutTypes->setCurrentIndex(remap.Names().isLoaded(chosen) ? chosen : -1);
}

void InOutProp::closeEvent(QCloseEvent* event)
{
    event->accept();
    // Without a caller window left there is nothing to enable or bring forward.
    if (!m_parF)
        return;
    m_parF->setEnabled(true);
    m_parF->activateWindow();
    m_parF->setFocus();
}
