/*
 * Runs the dialogs that give a constant, attribute or parameter node its name and data type. One
 * class serves all three, with a SubNodeDesign for the layout and a DataTypeRules for the
 * behaviour. OK_Click checks the input, sets the node's caption and, once that is accepted, writes
 * type, name and key to the member record. When a constant gets a new key, its relationships are
 * taken off their other ends under the old name first and mirrored again under the new one
 * afterwards.
 */
#include "zoomview/DataTypeProp.h"

#include "canvas/DrawingWindow.h"
#include "canvas/LabelsD.h"
#include "model/CaseInsensitiveKey.h"
#include "model/CatalogNames.h"
#include "model/HelpingFunctions.h"
#include "model/MemberCollections.h"
#include "model/MemberRecords.h"
#include "model/ModelError.h"
#include "platform/WindowHelpers.h"
#include "sync/DrawingWindowSync.h"
#include "sync/Synchronization.h"
#include "sync/Unsynchronization.h"
#include "zoomview/ZoomForm.h"
#include "zoomview/ZoomMemberSets.h"

#include "TMark.h"

#include <QComboBox>
#include <QLineEdit>

#include <optional>

namespace {

// The design, in twips.
const SubNodeDesign ConstantDesign{"CONSTANT's PROPERTIES",
                                   4500, 1170,
                                   "lblType", {225, 90, 555, 240},
                                   "ConstantTypes", {810, 60, 3660, 315},
                                   "lblName", {45, 450, 735, 285},
                                   "txtConstName", {810, 435, 3660, 315},
                                   {1208, 810, 1005, 330},
                                   {2288, 810, 1005, 330}};
// A twip is 1/1440 inch, so at 96 dpi 15 of them make a pixel: 4470 and 1140 come to 298 and 76
// pixels.
const SubNodeDesign AttributeDesign{"ATTRIBUTE's PROPERTIES",
                                    4470, 1140,
                                    "Label1", {180, 75, 555, 240},
                                    "DataTypes", {765, 45, 3660, 315},
                                    "Label2", {0, 450, 735, 285},
                                    "txtAttributeName", {765, 420, 3660, 315},
                                    {1170, 795, 1005, 330},
                                    {2250, 795, 1005, 330}};
const SubNodeDesign ParameterDesign{"PARAMETER's PROPERTIES",
                                    4515, 1155,
                                    "Label1", {180, 75, 555, 240},
                                    "DataTypes", {765, 45, 3705, 315},
                                    "Label2", {0, 435, 735, 285},
                                    "txtParamName", {765, 420, 3705, 315},
                                    {1170, 795, 1005, 330},
                                    {2250, 795, 1005, 330}};

// Constants have all five flags set and the other two kinds have none, so each flag tested below
// in effect asks whether this is a constant.
const DataTypeRules ConstantRules{TMark::Constant, true, true, true, true, true};
const DataTypeRules AttributeRules{TMark::Attribute_, false, false, false, false, false};
const DataTypeRules ParameterRules{TMark::Parameter, false, false, false, false, false};

} // namespace

DataTypeProp::DataTypeProp(const SubNodeDesign& design, const DataTypeRules& rules)
    : SubNodeProp(design), m_rules(rules)
{
    // Without this flag no signal is connected, and typing leaves the node's ready state alone.
    if (!m_rules.notReadyOnEdit)
        return;
    // The dialog's own filling counts as an edit.
    connect(&NameBox(), &QLineEdit::textChanged, this, &DataTypeProp::Edited);
    connect(&TypeList(), &QComboBox::currentIndexChanged, this, &DataTypeProp::Edited);
}

bool DataTypeProp::EditsNode(const LabelsD& node, const DataTypeRules& rules)
{
    if (node.NodeType() != rules.nodeType)
        return false;
    // The record is checked as well as the node type. Constants and parameters both use
    // ParameterProperties, so only the node type tells those two apart.
    NodeRecord* record = node.Properties().get();
    return rules.nodeType == TMark::Attribute_ ? RecordAs<AttributeProperties>(record) != nullptr
                                               : RecordAs<ParameterProperties>(record) != nullptr;
}

// Throws when no node is attached or its record is not a member's, so callers use the result
// without a test.
MemberRecord& DataTypeProp::Member() const
{
    auto* member = Node() ? dynamic_cast<MemberRecord*>(Node()->Properties().get()) : nullptr;
    if (!member)
        throw ModelError(ModelError::Kind::MissingItem, QStringLiteral("The node has no member record."));
    return *member;
}

bool DataTypeProp::TypeMayChange(const LabelsD& node) const
{
    // A constant's type is fixed once an edge starts at it, an attribute's or parameter's once an
    // edge ends at it. A parameter with outgoing edges only may still change type.
    return (m_rules.fixedByStartingEdges ? node.StartingLines() : node.EndingLines()).Count() == 0;
}

const CatalogNames& DataTypeProp::TypeNames() const { return DataTypeNames; }

int DataTypeProp::RecordType() const { return MemberType(Member()); }

QString DataTypeProp::NameShown() const { return Node()->Caption(); }

void DataTypeProp::Edited()
{
    // Signals can arrive before a node is attached, so that is tested first. While the type list
    // is hidden, an edit does not clear the ready state.
    if (Node() && TypeListShown())
        Node()->setReady(false);
}

// Each refusal returns with the dialog still open, before the caption is set.
void DataTypeProp::OK_Click()
{
    const QString name = NameBox().text();
    if (IsBlankName(name)) {
        Refuse(QStringLiteral("PLEASE GIVE A VALID NAME"));
        GiveKeyboardBack(NameBox());
        return;
    }
    if (IsNumericName(name)) {
        Refuse(QStringLiteral("NUMERIC NAMES ARE NOT ALLOWED!\r\nPLEASE GIVE A VALID NAME"));
        GiveKeyboardBack(NameBox());
        return;
    }
    // A combo box with nothing selected reports index -1.
    if (TypeListShown() && TypeList().currentIndex() < 0) {
        Refuse(QStringLiteral("PLEASE SELECT ONE OF THE SUPPORTED DATATYPES"));
        return;
    }
    if (ContainsDot(name)) {
        Refuse(QStringLiteral("DOTS ARE NOT ALLLOWED IN NAMES"));
        return;
    }
    LabelsD& node = *Node();
    DrawingWindow* window = Window();
    // The cast gives null for a window of another kind or for none, which skips both checks that
    // only the zoom window can make.
    auto* zoom = qobject_cast<ZoomForm*>(window);
    if (zoom && zoom->OutputNameTaken(node, name)) {
        ShowOutputNameTaken();
        GiveKeyboardBack(NameBox());
        return;
    }
    // A recordset attribute is stored under its key alone, which a load gives
    // it as its name: a new name gives it a new key, as its editor does.
    if (zoom && zoom->RecordSetOfAttribute(node) && Member().Key != name &&
        !zoom->RenameRecordSetAttribute(node, name)) {
        GiveKeyboardBack(NameBox());
        return;
    }
    MemberRecord& member = Member();
    // Under its old name, while its node still bears it.
    auto* constant = m_rules.namedByKeyElsewhere ? RecordAs<ParameterProperties>(&member) : nullptr;
    // NameFree is asked beforehand because the relationships must come off before setCaption,
    // which can refuse a name. An unchanged key needs none of this.
    const bool rekeyed = constant && window && member.Key != name && node.NameFree(name);
    std::optional<DrawingWindowSync> sync;
    if (rekeyed) {
        sync.emplace(*window, ZoomForm::Loaded());
        // With a key going from C1 to C2, this removes the entries for C1 at the other ends. The
        // constant's own lists are kept (clearLists false), since the synchronization below finds
        // those ends through them.
        UnSynchronizeParameter(*sync, *constant, false, false);
    }
    node.setCaption(name);
    // The refusal is read from the node after the attempt, ahead of the writes to the record
    // below.
    if (node.NameRefused()) {
        GiveKeyboardBack(NameBox());
        return;
    }

    if (TypeListShown()) {
        // The row number is stored as the type, so the order of the list must match the type
        // numbers.
        SetMemberType(member, TypeList().currentIndex());
        // An attribute's or parameter's key follows its name here only while the type list is
        // shown; otherwise just the name is written. A constant's key is set further down in
        // either case.
        if (!m_rules.keyAlwaysNamed)
            member.Key = name;
    }
    SetMemberName(member, name);
    if (m_rules.keyAlwaysNamed)
        member.Key = name;
    member.LabelIndex = node.Index();
    if (rekeyed) {
        // A constant's record names its own node, as a new one's does.
        constant->ParentKeyName = name;
        // This has to come after the name, key and ParentKeyName are set, because the new entries
        // at the other ends describe the record as it stands now.
        SynchronizeParameter(*sync, *constant, false);
    }
    // For a constant this undoes the setReady(false) that Edited made during typing; the other
    // kinds only mark their record as changed.
    if (m_rules.readyOnOK)
        node.setReady(true);
    else
        member.Changed = true;
    node.setToolTipText(TypedName(name, MemberType(member)));
    close();
}

void DataTypeProp::Form_Unload()
{
    // Unlike Edited, this holds for all three kinds: a node left with a blank name or no chosen
    // type is not ready.
    if (TypeListShown() && (IsBlankName(NameBox().text()) || TypeList().currentIndex() < 0))
        Node()->setReady(false);
}

// The constructor and Edits of a dialog must name the same rules, so that the node type accepted
// is the one its flags are meant for.
ConstantProp::ConstantProp() : DataTypeProp(ConstantDesign, ConstantRules) {}
bool ConstantProp::Edits(const LabelsD& node) { return EditsNode(node, ConstantRules); }

AttributeProp::AttributeProp() : DataTypeProp(AttributeDesign, AttributeRules) {}
bool AttributeProp::Edits(const LabelsD& node) { return EditsNode(node, AttributeRules); }

ParameterProp::ParameterProp() : DataTypeProp(ParameterDesign, ParameterRules) {}
bool ParameterProp::Edits(const LabelsD& node) { return EditsNode(node, ParameterRules); }
