/*
 * Edits function types on top of the shared catalog editor, adding a description, a list of inputs
 * and a list for the output. Showing an entry loads its record and fills each list together with a
 * MemberTypes collection of the same members. The add buttons open InOutProp, which writes to both
 * and reports back through MemberAdded and SetSaved. Saving goes the other way: a new record is
 * built from the controls and list items and handed to the repository. List and collection have to
 * change together, because duplicate names are looked up in the collection while saving reads the
 * list.
 */
#include "catalog/DBFunctionType.h"

#include "catalog/CatalogDesign_p.h"
#include "model/TypeCatalogRecords.h"
#include "platform/Prompts.h"
#include "repository/TypesLoadFunctions.h"
#include "repository/TypesSaveFunctions.h"

#include <QListWidget>

using CatalogDesign::AddLabel;
using DialogDesign::Place;

namespace {

const CatalogModeTable kModes{{
    {CatalogMode::Browse, QLatin1String("EXISTING FUNCTION TYPES"), true, 3420, true, 3420},
    {CatalogMode::New, QLatin1String("CREATE NEW FUNCTION TYPE"), false, 0, true, 3420},
    {CatalogMode::Edit, QLatin1String("EDIT FUNCTION TYPE"), true, 2300, true, 3420},
}};

const CatalogTexts kTexts{
    QLatin1String("PLEASE GIVE A NAME FOR THIS FUNCTION TYPE"),
    QLatin1String("PLEASE GIVE A DESCRIPTION FOR THIS FUNCTION TYPE"),
    false,
    QLatin1String("THIS FUNCTION TYPE HAS NOT BEEN SAVED."),
    QLatin1String("ARE YOU SURE YOU WANT TO DELETE FUNCTION TYPE :"),
    QLatin1String("DELETING DATATYPE"),
    QLatin1String("Please Close All Active Scenarios In Order To Be Able To Delete A Funtion Type!"),
};

constexpr double kListTop = 1620;
// Two lists fit side by side: the first runs from 45 to 2175, the second from 2295 to 4425, inside
// the window's width of 4470.
constexpr double kListWidth = 2130;
// Leaves room for the add and remove buttons: 1620 + 2985 ends at 4605, just above their top at
// 4635.
constexpr double kEditableListHeight = 2985;
// The design's 3515 runs under the button row at 5085; the list box there
// cut itself to whole rows, which ended above it.
constexpr double kBrowseListHeight = 3420;
// The buttons are 330 high and so end at 4965, clear of the common button row at 5085.
constexpr double kMemberButtonTop = 4635;

QPushButton* AddPictureButton(QWidget& window, const char* name, const char* picture, double left)
{
    auto* button = new QPushButton(&window);
    button->setObjectName(QLatin1String(name));
    button->setIcon(MemberButtonPicture(QLatin1String(picture)));
    Place(*button, left, kMemberButtonTop, 375, 330);
    return button;
}

QListWidget* AddList(QWidget& window, const char* name, double left)
{
    auto* list = new QListWidget(&window);
    list->setObjectName(QLatin1String(name));
    Place(*list, left, kListTop, kListWidth, kBrowseListHeight);
    return list;
}

// Anything but OK counts as a no, so dismissing the question does not save.
bool ask(const QString& question)
{
    return prompts().message(question, QString(), MsgIcon::Question, MsgButtons::OKCancel) == MsgResult::OK;
}

} // namespace

DBFunctionType::DBFunctionType() : CatalogEditor(kModes, kTexts)
{
    setObjectName(QStringLiteral("DBFunctionType"));
    setWindowTitle(QStringLiteral("FUNCTION TYPES"));
    CatalogDesign::MakeFixedWindow(*this, 4470, 5460);

    AddLabel(*this, "lblName", "NAME:", 0, 60, 735);
    const CommonControls controls =
        CatalogDesign::AddNameAndButtons(*this, "FunctionTypes", "txtFunctionTypeName", 45, 5085, 3420);
    AddLabel(*this, "lblDescr", "DESCRIPTION:", 0, 360, 1455);
    m_descr = new CrLfTextBox(this);
    m_descr->setObjectName(QStringLiteral("txtFunctionTypeDescr"));
    m_descr->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_descr->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_descr->setPlainText(QStringLiteral("Describe this function type"));
    Place(*m_descr, 0, 630, 4425, 630);
    AddLabel(*this, "Label3", "INPUTS", 45, kListTop - 270, kListWidth);
    AddLabel(*this, "Label4", "OUTPUTS", 2295, kListTop - 270, kListWidth);
    m_inputList = AddList(*this, "InputList", 45);
    m_outputList = AddList(*this, "OutPutList", 2295);
    m_addInput = AddPictureButton(*this, "AddInput", "Plus", 690);
    m_remInput = AddPictureButton(*this, "RemInput", "Del", 1110);
    m_addOutput = AddPictureButton(*this, "AddOutPut", "Plus", 2940);
    m_remOutput = AddPictureButton(*this, "RemOutPut", "Del", 3360);
    SetCommonControls(controls);

    // Connected after the initial text is set, so filling the box during construction does not
    // reach SetSaved.
    connect(m_descr, &QPlainTextEdit::textChanged, this, [this] { SetSaved(false); });
    connect(m_addInput, &QPushButton::clicked, this, &DBFunctionType::AddInput_Click);
    connect(m_addOutput, &QPushButton::clicked, this, &DBFunctionType::AddOutPut_Click);
    connect(m_remInput, &QPushButton::clicked, this, &DBFunctionType::RemInput_Click);
    connect(m_remOutput, &QPushButton::clicked, this, &DBFunctionType::RemOutPut_Click);

    // The load: the data types the members are typed with.
    LoadDataTypes();
}

CatalogNames& DBFunctionType::Names() const { return FunctionTypeNames; }
void DBFunctionType::ReloadNames() { LoadFunctionTypeNames(); }

void DBFunctionType::SetMembersEditable(bool editable)
{
    // Both lists share one height, so they stay level in either state. The add and remove buttons
    // are only shown or hidden here; whether the add-output button is enabled is for the callers
    // to settle afterwards.
    const double height = editable ? kEditableListHeight : kBrowseListHeight;
    for (QListWidget* list : {m_inputList, m_outputList}) {
        Place(*list, list == m_inputList ? 45 : 2295, kListTop, kListWidth, height);
        list->setEnabled(editable);
    }
    for (QPushButton* button : {m_addInput, m_remInput, m_addOutput, m_remOutput})
        button->setVisible(editable);
    m_descr->setReadOnly(!editable);
}

void DBFunctionType::ClearMembers()
{
    // Lists and collections are emptied together. A name left behind in a collection would make
    // InOutProp refuse it as a duplicate although no list shows it.
    m_inputList->clear();
    m_outputList->clear();
    m_inputTypes.Clear();
    m_outputTypes.Clear();
}

void DBFunctionType::BrowseEntered()
{
    ClearMembers();
    SetMembersEditable(false);
}

void DBFunctionType::NewEntered()
{
    ClearMembers();
    // Starts from an empty record, so nothing of the entry shown before is carried into the new
    // one.
    m_record = std::make_shared<FunctionTypeProperties>();
    m_descr->SetText(QStringLiteral("Give A Description For This Function Type"));
    SetMembersEditable(true);
    // An earlier entry with an output may have left this button disabled, and SetMembersEditable
    // does not enable it again.
    m_addOutput->setEnabled(true);
}

void DBFunctionType::EditEntered()
{
    SetMembersEditable(true);
    // Reads the list, so the entry's members have to be in it by now. With one output listed the
    // button is disabled until that output is removed; with none it is enabled.
    m_addOutput->setEnabled(m_outputList->count() == 0);
}

bool DBFunctionType::ShowEntry(int index)
{
    // With no name at position 0 there is nothing to load: the controls are left alone and the
    // call still counts as a success.
    if (FunctionTypeNames.nameOrEmpty(0).isEmpty())
        return true;
    // Loaded into a local first. If the load fails, the method leaves before touching m_record,
    // the description or the lists, so they go on showing the previous entry.
    std::shared_ptr<FunctionTypeProperties> record;
    if (!LoadEntry([&] { record = LoadFunctionType(index); }))
        return false;
    m_record = record;
    m_descr->SetText(ShownDescription(record->FunctionType_Description));
    ClearMembers();
    // A stored member holds its type as a position in the data type catalog; the name shown beside
    // it is looked up there.
    for (const auto& input : *record->FunctionType_Inputs())
        ShowStoredMember(*m_inputList, m_inputTypes, input->Input_Name, input->Input_Type,
                         DataTypeNames.nameOrEmpty(input->Input_Type));
    for (const auto& output : *record->FunctionType_Outputs())
        ShowStoredMember(*m_outputList, m_outputTypes, output->Output_Name, output->Output_Type,
                         DataTypeNames.nameOrEmpty(output->Output_Type));
    return true;
}

QString DBFunctionType::Description() const { return m_descr->Text(); }

bool DBFunctionType::ConfirmSave()
{
    // Inputs are asked about first, and a refusal there skips the second question. With one input
    // and no output, only the output question appears; with neither, both must be answered OK.
    if (m_inputList->count() == 0 &&
        !ask(QStringLiteral("THERE ARE NO INPUTS SET.\r\nARE YOU SURE YOU WANT TO SAVE THIS FUNCTION TYPE?")))
        return false;
    return m_outputList->count() > 0 ||
           ask(QStringLiteral("THERE ARE NO OUTPUTS SET\r\n.ARE YOU SURE YOU WANT TO SAVE THIS FUNCTION TYPE?"));
}

std::shared_ptr<FunctionTypeProperties> DBFunctionType::RecordFromControls(const QString& name) const
{
    // Builds a fresh record on each save instead of changing the loaded one. Members come from the
    // list items, not from the MemberTypes collections, so the items must carry current type
    // positions; RemapMemberTypes keeps them so.
    auto record = std::make_shared<FunctionTypeProperties>();
    record->FunctionType_Name = name;
    record->FunctionType_Description = StoredDescription(m_descr->Text());
    AddListMembers(*record->FunctionType_Inputs(), *m_inputList);
    AddListMembers(*record->FunctionType_Outputs(), *m_outputList);
    return record;
}

int DBFunctionType::SaveNew(const QString& name)
{
    // The record is built before the name is appended, and the position AppendName returns must be
    // in the record before it goes to the repository.
    m_record = RecordFromControls(name);
    const int appendedAt = AppendName(name, true);
    m_record->FunctionType_NameIndex = appendedAt;
    SaveNewFunctionType(m_record);
    return appendedAt;
}

bool DBFunctionType::SaveEdit(const QString& name, int index)
{
    m_record = RecordFromControls(name);
    // An edit keeps its place in the catalog: the new record takes the index of the entry it
    // replaces.
    m_record->FunctionType_NameIndex = index;
    return UpdateFunctionType(m_record);
}

void DBFunctionType::DeleteEntry(int index) { DeleteFunctionType(index); }

void DBFunctionType::RemapMemberTypes(const TypePositionRemap& remap)
{
    // Inputs and outputs are typed with data types alone, so a reload of another catalog moves
    // nothing here.
    if (remap.Catalog() != TypeCatalog::DataTypes)
        return;
    RemapMemberItemTypes(*m_inputList, remap);
    RemapMemberItemTypes(*m_outputList, remap);
}

void DBFunctionType::AddInput_Click() { InOutProp::Open(QStringLiteral("INPUT"), *m_inputList, m_inputTypes, *this); }

void DBFunctionType::AddOutPut_Click()
{
    InOutProp::Open(QStringLiteral("OUTPUT"), *m_outputList, m_outputTypes, *this);
}

void DBFunctionType::RemInput_Click()
{
    // With nothing removed the saved state stays as it was, so a click without a selection does
    // not make the entry unsaved.
    if (RemoveSelectedMember(*m_inputList, m_inputTypes, {}))
        SetSaved(false);
}

void DBFunctionType::RemOutPut_Click()
{
    if (!RemoveSelectedMember(*m_outputList, m_outputTypes, {}))
        return;
    SetSaved(false);
    // With the output gone there is room for one again, which undoes what MemberAdded did.
    m_addOutput->setEnabled(true);
}

// InOutProp calls this after the item is in the list, so the count already includes the new
// member. Inputs pass through without effect, as their number is not limited.
void DBFunctionType::MemberAdded(QListWidget& list)
{
    // A function type has one output at most.
    if (&list == m_outputList && m_outputList->count() > 0)
        m_addOutput->setEnabled(false);
}
