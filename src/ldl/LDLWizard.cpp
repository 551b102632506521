/*
 * Leads the user through defining the variables of an LDL template, then turns the definitions
 * into text and a rebuilt activity, all on an in-memory model of the window's controls. A parse
 * builds the variable list; a move to another variable first stores the control states in the one
 * being left, then fills the controls from the one entered. Generation renders the stored
 * definitions, creation rebuilds the activity, and OK writes the text into it. Open comes first,
 * since it resets the state and groups the inputs that the value lists need. The definition panels
 * share controls, so showing one hides the others and puts back what they moved.
 */
#include "ldl/LDLWizard.h"

#include "ldl/LDLTemplateEngine.h"
#include "ldl/LDLTemplateParser.h"
#include "ldl/LDLVariables.h"
#include "model/MemberCollections.h"
#include "model/NodeRecords.h"
#include "platform/Prompts.h"
#include "sync/SyncWindow.h"

#include <initializer_list>
#include <utility>

using W = WizardControl;
using K = WizardControlKind;

namespace {

// One control as designed. W::Count is no control's id, so as a Parent it marks a control that
// stands on the window itself instead of in a frame.
struct DesignRow {
    W Id;
    K Kind;
    W Parent;
    const char* Name;
    const char* Caption;
    int Left, Top, Width, Height;
};

// The window's design: places in twips within the parent.
constexpr DesignRow Design[] = {
    {W::frameTemplate, K::Frame, W::Count, "frameTemplate", "LDL Template", 45, 0, 5340, 2010},
    {W::txtTemplate, K::RichText, W::frameTemplate, "txtTemplate", "", 45, 270, 5235, 1680},
    {W::cmdParseLDL, K::Button, W::Count, "cmdParseLDL", "Parse LDL", 45, 2025, 1320, 330},
    {W::frameVar, K::Frame, W::Count, "frameVar", "Variable", 45, 2430, 2445, 3120},
    {W::lblVariable, K::BorderLabel, W::frameVar, "lblVariable", "", 45, 360, 2310, 330},
    {W::lblArray, K::Label, W::frameVar, "lblArray", "Array Of", 45, 720, 1140, 285},
    {W::optParam, K::Option, W::frameVar, "optParam", "Parameter", 135, 720, 2175, 285},
    {W::optParamArray, K::Option, W::frameVar, "optParamArray", "Parameters", 135, 1035, 2175, 285},
    {W::optFunction, K::Option, W::frameVar, "optFunction", "Function", 135, 1080, 2175, 285},
    {W::optFunctionParamArray, K::Option, W::frameVar, "optFunctionParamArray", "Function Parameters", 135, 1395,
     2265, 285},
    {W::optFunctionParam, K::Option, W::frameVar, "optFunctionParam", "Function Parameter", 135, 1440, 2265, 285},
    {W::optFunctionOutput, K::Option, W::frameVar, "optFunctionOutput", "Function Output", 135, 1800, 2175, 285},
    {W::optOutputArray, K::Option, W::frameVar, "optOutputArray", "Outputs", 135, 1800, 2175, 285},
    {W::optOutput, K::Option, W::frameVar, "optOutput", "Output", 135, 2160, 2175, 285},
    {W::optRS, K::Option, W::frameVar, "optRS", "RecordSet", 135, 2520, 2175, 285},
    {W::frameArrity, K::Frame, W::Count, "frameArrity", "ArityOf", 2520, 2430, 2850, 645},
    {W::txtArity, K::Arity, W::frameArrity, "txtArity", "0", 180, 270, 660, 285},
    {W::UpDownArity, K::UpDown, W::frameArrity, "UpDownArity", "", 841, 270, 255, 285},
    {W::frameValue, K::Frame, W::Count, "frameValue", "Value", 2520, 3105, 2850, 2445},
    {W::listArrity, K::List, W::frameValue, "listArrity", "", 1125, 0, 1095, 315},
    {W::optValueInput, K::Option, W::frameValue, "optValueInput", "Input", 45, 315, 1140, 285},
    {W::listInputs, K::List, W::frameValue, "listInputs", "", 45, 585, 1365, 315},
    {W::listInputAttributes, K::List, W::frameValue, "listInputAttributes", "", 1440, 585, 1365, 315},
    {W::optValueRSField, K::Option, W::frameValue, "optValueRSField", "RecordSet's Attribute", 45, 1080, 2490, 330},
    {W::listRS, K::List, W::frameValue, "listRS", "", 45, 1350, 1365, 315},
    {W::listRSattributes, K::List, W::frameValue, "listRSattributes", "", 1440, 1350, 1365, 315},
    {W::optValueConstant, K::Option, W::frameValue, "optValueConstant", "Constant", 45, 1800, 1185, 330},
    {W::txtConst, K::Text, W::frameValue, "txtConst", "", 45, 2070, 1365, 315},
    {W::listDataTypes, K::List, W::frameValue, "listDataTypes", "", 1440, 2070, 1365, 315},
    {W::lblOutput, K::Label, W::frameValue, "lblOutput", "Select It's Regulator", 45, 315, 2040, 285},
    {W::listLDLvars, K::List, W::frameValue, "listLDLvars", "", 45, 585, 1365, 315},
    {W::listLDLSubVars, K::List, W::frameValue, "listLDLSubVars", "", 1440, 585, 690, 315},
    {W::lblDatatype, K::Label, W::frameValue, "lblDatatype", "Select Datatype", 75, 315, 2040, 285},
    {W::lblSelectRS, K::Label, W::frameValue, "lblSelectRS", "Select RecordSet", 45, 315, 2040, 285},
    {W::lblFunctionName, K::Label, W::frameValue, "lblFunctionName", "Name", 45, 315, 2040, 285},
    {W::txtFunctionName, K::Text, W::frameValue, "txtFunctionName", "", 45, 585, 2760, 315},
    {W::cmdPrev, K::Button, W::Count, "cmdPrev", "< Previous", 90, 5625, 1140, 330},
    {W::cmdNext, K::Button, W::Count, "cmdNext", "Next >", 1305, 5625, 1140, 330},
    {W::Line1, K::Line, W::Count, "Line1", "", 45, 6015, 5340, 0},
    {W::cmdGenerateLDL, K::Button, W::Count, "cmdGenerateLDL", "Genarate LDL", 45, 6120, 1635, 330},
    {W::cmdCreateAct, K::Button, W::Count, "cmdCreateAct", "Create Activity", 45, 6480, 1635, 330},
    {W::cmdOK, K::Button, W::Count, "cmdOK", "OK", 4230, 6120, 1140, 330},
    {W::cmdCancel, K::Button, W::Count, "cmdCancel", "Cancel", 4230, 6480, 1140, 330},
};
// The constructor sets up only controls that have a row, so a new id without one stops the build
// here. Only the counts are compared: each id still needs exactly one row.
static_assert(std::size(Design) == std::size_t(W::Count));

// The kinds offered for a variable without an element part; ShowVariableKinds shows either these
// or ArrayKinds. A new kind option has to join one of the two lists, or IsKindOption would put it
// in the group of the value options.
constexpr W ScalarKinds[] = {W::optParam, W::optFunction, W::optFunctionParam,
                             W::optFunctionOutput, W::optOutput, W::optRS};
constexpr W ArrayKinds[] = {W::optParamArray, W::optFunctionParamArray, W::optOutputArray};
constexpr W ValueOptions[] = {W::optValueInput, W::optValueRSField, W::optValueConstant};
// listRS and listDataTypes also serve the recordset panel and the data type panel, which therefore
// show their list again after hiding this set.
constexpr W ValueSourceControls[] = {W::optValueInput,    W::listInputs,       W::listInputAttributes,
                                     W::optValueRSField,  W::listRS,           W::listRSattributes,
                                     W::optValueConstant, W::txtConst,         W::listDataTypes};

// A constant or a function output stored without its data type would give
// the activity a member of no type, which no save can store.
QString NoDataTypeText(const QString& what)
{
    return QStringLiteral("You Have To Select A Datatype For ") + what + u'!';
}

// Splits the option buttons into two exclusive groups for SelectOption, so that a kind and a value
// source can be selected together, for example optParam with optValueConstant.
bool IsKindOption(W id)
{
    for (W kind : ScalarKinds)
        if (kind == id)
            return true;
    for (W kind : ArrayKinds)
        if (kind == id)
            return true;
    return false;
}

// A null canvas: the rebuild finds no node on it.
class NoCanvas final : public SyncWindow {
public:
    std::optional<SyncNode> NodeNamed(const QString&) override { return std::nullopt; }
    bool HasEdge(int) override { return false; }
    int DrawRelationshipEdge(int, int, int) override { return -1; }
    void RemoveEdge(int) override {}
};

} // namespace

// Finds each place where the template writes the variable and answers its start and length, the
// element part included. For the name "p" and the text "@p[1] @pq", the first "@" gives the mark
// 0, 5. The second gives none, because the "q" after the "p" makes it a different name. An empty
// name gives no marks.
std::vector<WizardMark> HighlightVariable(const QString& text, const QString& name)
{
    std::vector<WizardMark> marks;
    const qsizetype length = text.size();
    qsizetype position = 0;
    while (position < length) {
        const qsizetype end = position + 1 + name.size();
        if (!name.isEmpty() && text[position] == u'@' && end <= length
            && QStringView(text).mid(position + 1, name.size()) == name
            && (end == length || !IsIdentifierChar(text[end]))) {
            qsizetype markEnd = end;
            if (end < length && text[end] == u'[') {
                // Without a closing bracket the mark covers just the "@" and the name.
                const qsizetype close = text.indexOf(u']', position);
                if (close >= 0)
                    markEnd = close + 1;
            }
            marks.push_back({int(position), int(markEnd - position)});
            // Going on behind the mark keeps marks from overlapping when an element part itself
            // holds an "@".
            position = markEnd;
        } else {
            ++position;
        }
    }
    return marks;
}

// Each row is placed by its Id, so the order of the design table need not follow the order of the
// ids.
LDLWizard::LDLWizard()
{
    for (const DesignRow& row : Design) {
        WizardControlState& control = C(row.Id);
        control.Id = row.Id;
        control.Kind = row.Kind;
        control.Parent = row.Parent;
        control.Name = QString::fromLatin1(row.Name);
        control.Caption = QString::fromLatin1(row.Caption);
        control.Left = row.Left;
        control.Top = row.Top;
        control.Width = row.Width;
        control.Height = row.Height;
    }
    // Here Chosen holds the arity itself, a number from 0 to 100, and not a list position as it
    // does for the lists.
    C(W::UpDownArity).Chosen = 0;
    // In the normal course these open one after another: generation when the variables are
    // defined, creation after a generation, OK after a creation. CompactLayout opens all three at
    // once.
    for (W id : {W::cmdGenerateLDL, W::cmdCreateAct, W::cmdOK})
        C(id).Enabled = false;
}

void LDLWizard::Open(std::shared_ptr<ActivityProperties> activity, const QString& templateText,
                     bool raisedFromActivityProperty, LDLWizardCanvas canvas, int nonClientHeight)
{
    *this = LDLWizard();
    // Everything kept from an earlier opening, the template text and the variables included, is
    // gone at this point; the members are set from the arguments only after that reset.
    m_raised = raisedFromActivityProperty;
    m_canvas = std::move(canvas);
    m_nonClientHeight = nonClientHeight;
    // DesignHeight leaves out the window's frame and title, so their height is added here;
    // CompactLayout subtracts the same amount again.
    m_windowHeight = DesignHeight + nonClientHeight;
    m_activity = std::move(activity);
    // Only spaces are outer spaces here.
    qsizetype first = 0, last = templateText.size();
    while (first < last && templateText[first] == u' ')
        ++first;
    while (last > first && templateText[last - 1] == u' ')
        --last;
    C(W::txtTemplate).Caption = templateText.mid(first, last - first);
    // The activity must not be null: its name, inputs and outputs are read right here, although
    // later methods do allow for a missing one.
    m_caption = m_activity->Act_Name;
    m_inputSources = GroupInputsBySource(*m_activity->Act_Inputs());
    // Context hands this copy to the text generation in place of the activity's own outputs.
    m_outputsCopy = CopyActivityOutputs(*m_activity->Act_Outputs());
    // The kinds come first because ShowValueSourcePanel reads the visibility of frameArrity, which
    // ShowVariableKinds sets.
    ShowVariableKinds(true);
    ShowValueSourcePanel(true);
    EnableVariableControls(false);
    EnableValueSources(false);
}

void LDLWizard::Close()
{
    // Lets go of the activity and resets what would carry over: with the template text cleared,
    // the next parse takes its template from the box, and with the flag cleared, cmdOK_Click asks
    // its question again.
    m_inputSources.reset();
    m_activity.reset();
    m_templateText.clear();
    m_activityCreated = false;
}

int LDLWizard::VariableCount() const { return m_variables ? m_variables->Count() : 0; }

LDLContext LDLWizard::Context() const
{
    // The engine sees only what has been stored in the variables, not what the controls show, so
    // cmdGenerateLDL_Click stores the variable on view before it calls this.
    LDLContext context;
    context.ActName = m_activity ? m_activity->Act_Name : QString();
    context.InputSources = m_inputSources;
    context.OutputsCopy = m_outputsCopy;
    context.TemplateVariables = m_variables;
    context.RecordSetNamed = m_canvas.RecordSetNamed;
    return context;
}

// ---- What the user does ------------------------------------------------------------

void LDLWizard::SetTemplateBoxText(const QString& text)
{
    C(W::txtTemplate).Caption = text;
    // Marks are positions in the text they were made for and mean nothing in another.
    m_marks.clear();
}

void LDLWizard::SetText(WizardControl textBox, const QString& text) { C(textBox).Caption = text; }

void LDLWizard::SelectOption(WizardControl option)
{
    // Only options of the same group are cleared. A kind has to be selected before its value
    // source: OptionClick of a parameter kind runs EnableValueSources, which clears the value
    // options again.
    const bool kind = IsKindOption(option);
    for (WizardControlState& control : m_controls)
        if (control.Kind == K::Option && IsKindOption(control.Id) == kind)
            control.Selected = false;
    C(option).Selected = true;
    OptionClick(option);
}

void LDLWizard::Choose(WizardControl list, int position)
{
    WizardControlState& control = C(list);
    // A position outside the entries becomes -1, no choice. The click handler runs in either case,
    // so lists that depend on this one can follow. A stored -1 therefore restores as no choice.
    control.Chosen = position >= 0 && position < control.Entries.size() ? position : -1;
    ListClick(list);
}

// An empty text chooses none, though a list may hold an empty entry.
void LDLWizard::ChooseText(WizardControl list, const QString& text)
{
    // A text that is no longer among the entries also ends as no choice, because indexOf answers
    // -1.
    Choose(list, text.isEmpty() ? -1 : int(Control(list).Entries.indexOf(text)));
}

void LDLWizard::OptionClick(WizardControl option)
{
    // A kind option changes the panel inside frameValue, while a value option only unlocks its own
    // row and locks the other two.
    switch (option) {
    case W::optParam:
    case W::optFunctionParam:
        ShowValueSourcePanel(true);
        EnableValueSources(true);
        break;
    case W::optParamArray:
    case W::optFunctionParamArray:
        ShowValueSourcePanel(true);
        EnableValueSources(true);
        // Elements carry their own value sources, so an array kind also unlocks the controls that
        // add, remove and pick elements.
        EnableArity(true);
        break;
    case W::optFunction: ShowFunctionPanel(true); break;
    case W::optRS: ShowRecordSetPanel(true); break;
    case W::optFunctionOutput: ShowDataTypePanel(true); break;
    case W::optOutput: ShowOutputPanel(true); break;
    case W::optOutputArray:
        ShowOutputPanel(true);
        EnableArity(true);
        break;
    case W::optValueInput: EnableInputRow(true); break;
    case W::optValueRSField: EnableRecordSetRow(true); break;
    case W::optValueConstant: EnableConstantRow(true); break;
    default: break;
    }
}

void LDLWizard::ListClick(WizardControl list)
{
    const WizardControlState& control = Control(list);
    switch (list) {
    case W::listInputs: {
        // A row being cleared while disabled refills nothing.
        if (!control.Enabled)
            return;
        WizardControlState& attributes = C(W::listInputAttributes);
        attributes.Entries.clear();
        attributes.Chosen = -1;
        // List positions count from 0 and sources from 1, so the first entry, "a_in1", is source
        // 1.
        const auto source = m_inputSources && control.Chosen >= 0 ? m_inputSources->Source(control.Chosen + 1)
                                                                   : nullptr;
        if (source) {
            // The number repeats the input's place within its source: a second input named total
            // is listed as "2(total)".
            int number = 0;
            for (const auto& input : *source)
                attributes.Entries << QStringLiteral("%1(%2)").arg(++number).arg(input->Attribute_Name);
        }
        return;
    }
    case W::listRS: {
        if (!control.Enabled)
            return;
        WizardControlState& attributes = C(W::listRSattributes);
        attributes.Entries.clear();
        attributes.Chosen = -1;
        // The recordset is looked up by its caption on each click. Without the callback, or when
        // it answers null, the attribute list stays empty.
        const auto recordSet = control.Chosen >= 0 && m_canvas.RecordSetNamed
                                   ? m_canvas.RecordSetNamed(control.Entries.at(control.Chosen))
                                   : nullptr;
        if (recordSet)
            for (const auto& attribute : *recordSet->RecordSet_Outputs())
                attributes.Entries << attribute->Attribute_Name;
        return;
    }
    case W::listLDLvars: {
        if (control.Chosen < 0)
            return;
        WizardControlState& elements = C(W::listLDLSubVars);
        elements.Entries.clear();
        elements.Chosen = -1;
        const auto variable = m_variables ? m_variables->Item(QStringView(control.Entries.at(control.Chosen)))
                                          : nullptr;
        // The element list appears only for an array variable. For a scalar it stays empty with
        // nothing chosen, so StoreVariable records -1 as the element, which stands for the whole
        // variable.
        elements.Visible = variable && variable->IsArray();
        if (elements.Visible)
            for (int number = 1; number <= variable->SubVariables->Count(); ++number)
                elements.Entries << QStringLiteral("[%1]").arg(number);
        return;
    }
    case W::listArrity:
        // The element shown stays shown until it can be stored.
        if (RefusedUntyped(false)) {
            // Puts the choice back directly, since Choose would run this handler again. Element 3
            // sits at position 2.
            C(W::listArrity).Chosen = m_shownElementNo - 1;
            return;
        }
        listArrity_Click();
        return;
    default: return;
    }
}

void LDLWizard::UpDownArity_Up()
{
    // The counter, the element collection and listArrity have to keep the same length, because a
    // list position plus one is used as the element number. Going from 2 to 3 adds an element
    // named "3" and an entry "3"; at 100 the click does nothing.
    WizardControlState& upDown = C(W::UpDownArity);
    if (upDown.Chosen >= 100)
        return;
    ++upDown.Chosen;
    C(W::txtArity).Caption = QString::number(upDown.Chosen);
    const QString name = QString::number(upDown.Chosen);
    if (m_current && m_current->IsArray())
        m_current->SubVariables->Add(name);
    C(W::listArrity).Entries << name;
}

void LDLWizard::UpDownArity_Down()
{
    WizardControlState& upDown = C(W::UpDownArity);
    if (upDown.Chosen <= 0)
        return;
    --upDown.Chosen;
    C(W::txtArity).Caption = QString::number(upDown.Chosen);
    // Removes the last element together with the definition stored in it; raising the arity again
    // adds an undefined one.
    if (m_current && m_current->IsArray() && m_current->SubVariables->Count() > 0)
        m_current->SubVariables->Remove(m_current->SubVariables->Count());
    WizardControlState& elements = C(W::listArrity);
    if (!elements.Entries.isEmpty()) {
        elements.Entries.removeLast();
        // If the chosen entry was the one removed, no element is chosen any more. m_shownElementNo
        // may still point past the end, which is why listArrity_Click and UntypedElement compare
        // it with the count.
        if (elements.Chosen >= elements.Entries.size())
            elements.Chosen = -1;
    }
}

// ---- The buttons -------------------------------------------------------------------

void LDLWizard::cmdParseLDL_Click()
{
    m_variables = std::make_shared<LDLVariableCollection>();
    m_current.reset();
    m_shownElementNo = 0;
    // The first parse keeps the box text as the template. Later ones put that template back, since
    // the box may hold generated text by then, in which the variables have been replaced.
    if (!m_templateText.isEmpty())
        SetTemplateBoxText(m_templateText);
    else
        m_templateText = TemplateBoxText();
    ParseTemplate(*m_variables, TemplateBoxText());
    EnableVariableControls(true);
    const int count = VariableCount();
    if (count > 0) {
        // New variables start undefined: nothing generated from the last
        // parse's definitions stands.
        C(W::cmdCreateAct).Enabled = false;
        // With several variables, generation waits until cmdNext_Click reaches the last one and
        // finds those before it defined.
        if (count > 1)
            C(W::cmdGenerateLDL).Enabled = false;
        // The lists must be filled before ShowVariable, which can only restore choices from
        // entries that are there.
        FillValueLists();
        m_current = m_variables->Item(1);
        ShowVariable();
        C(W::cmdPrev).Enabled = false;
        // A single variable leaves nowhere to step to, so generation opens at once;
        // cmdGenerateLDL_Click stores that variable itself.
        if (count == 1) {
            C(W::cmdNext).Enabled = false;
            C(W::cmdGenerateLDL).Enabled = true;
        }
    } else {
        // No variables means nothing to define, so only the template and the closing buttons
        // remain.
        CompactLayout();
    }
}

void LDLWizard::CompactLayout()
{
    for (W id : {W::frameVar, W::frameArrity, W::frameValue, W::cmdPrev, W::cmdNext})
        C(id).Visible = false;
    // With buttons 330 high and a template frame of 2010, the window becomes 990 + 2010 + 500 =
    // 3500 high. If 400 of that is frame and title, 3100 remain inside, cmdOK goes to 3100 - 660 -
    // 50 = 2390 and cmdCancel to 2390 + 330 + 25 = 2745.
    const int buttonHeight = Control(W::cmdPrev).Height;
    m_windowHeight = 3 * buttonHeight + Control(W::frameTemplate).Height + 500;
    const int innerHeight = m_windowHeight - m_nonClientHeight;
    C(W::cmdOK).Top = innerHeight - 2 * buttonHeight - 50;
    C(W::cmdCancel).Top = Control(W::cmdOK).Top + Control(W::cmdOK).Height + 25;
    C(W::cmdGenerateLDL).Top = Control(W::cmdOK).Top;
    C(W::cmdCreateAct).Top = Control(W::cmdCancel).Top;
    for (W id : {W::cmdOK, W::cmdGenerateLDL, W::cmdCreateAct})
        C(id).Enabled = true;
    m_compact = true;
}

void LDLWizard::cmdNext_Click()
{
    // The variable itself is stored only when there is a next one, so on the last variable just
    // the element on view is checked for a missing data type.
    if (!m_current || RefusedUntyped(m_current->Index < VariableCount()))
        return;
    // Called here for its storing half: it writes the element on view into m_current, so it has to
    // run before m_current moves on.
    if (Control(W::frameArrity).Visible)
        listArrity_Click();
    const int count = VariableCount();
    if (m_current->Index < count) {
        StoreVariable();
        m_current = m_variables->Item(m_current->Index + 1);
    }
    // On the last variable, generation opens only if those before it are defined: with three
    // variables, positions 1 and 2 are tested. The last one is left out because
    // cmdGenerateLDL_Click stores it.
    if (m_current->Index == count) {
        C(W::cmdNext).Enabled = false;
        C(W::cmdGenerateLDL).Enabled = true;
        for (int position = 1; position < count; ++position)
            if (!m_variables->Item(position)->Defined) {
                C(W::cmdGenerateLDL).Enabled = false;
                break;
            }
    }
    // The Previous button was turned off on variable 1, so arriving at variable 2 turns it on
    // again.
    if (m_current->Index == 2)
        C(W::cmdPrev).Enabled = true;
    ShowVariable();
}

void LDLWizard::cmdPrev_Click()
{
    // On the first variable nothing but the element on view gets stored, so only that is checked
    // there.
    if (!m_current || RefusedUntyped(m_current->Index > 1))
        return;
    if (Control(W::frameArrity).Visible)
        listArrity_Click();
    if (m_current->Index > 1) {
        StoreVariable();
        m_current = m_variables->Item(m_current->Index - 1);
    }
    if (m_current->Index == 1)
        C(W::cmdPrev).Enabled = false;
    // Undoes the disabling done on the last variable: with five variables, stepping back to Index
    // 4 turns the Next button on.
    if (m_current->Index == VariableCount() - 1)
        C(W::cmdNext).Enabled = true;
    ShowVariable();
}

void LDLWizard::cmdGenerateLDL_Click()
{
    if (VariableCount() > 0 && m_current) {
        // The check comes before either store, so a refusal leaves the element and the variable as
        // they were. The stores are needed because no Next click follows the last variable.
        if (RefusedUntyped(true))
            return;
        if (Control(W::frameArrity).Visible)
            listArrity_Click();
        StoreVariable();
    }
    // Starts from the kept template and not from the box, so a second click works on the "@"
    // occurrences again instead of on its own earlier output.
    SetTemplateBoxText(GenerateLDLText(Context(), m_templateText));
    C(W::cmdCreateAct).Enabled = true;
}

void LDLWizard::cmdCreateAct_Click()
{
    // Spares the user the question in cmdOK_Click.
    m_activityCreated = true;
    if (m_activity) {
        // LDLRebuild is given objects, not pointers, so these empty ones serve where a collection
        // or the canvas is absent. They are locals that stay alive until the rebuild has returned.
        NoCanvas noCanvas;
        const LDLVariableCollection noVariables;
        const LDLsourceColl noSources;
        const std::vector<ProviderProperties> unfed = CreateActivityFromVariables(
            LDLRebuild{*m_activity, m_variables ? *m_variables : noVariables,
                       m_inputSources ? *m_inputSources : noSources, m_canvas.Canvas ? *m_canvas.Canvas : noCanvas,
                       m_canvas.Removed, m_raised});
        m_activity->Changed = true;
        if (m_canvas.Unfed)
            m_canvas.Unfed(unfed);
    }
    prompts().message(QStringLiteral("Activity Created"), QString(), MsgIcon::Information, MsgButtons::OK);
    C(W::cmdOK).Enabled = true;
}

bool LDLWizard::cmdOK_Click()
{
    // Any answer but OK leaves with false before the activity is touched.
    if (!m_activityCreated
        && prompts().message(QStringLiteral("The Activity's Generation Has Not Been Completed.\r\n"
                                            "Are You Sure You Want To Close This Window?"),
                             QString(), MsgIcon::Exclamation, MsgButtons::OKCancel)
               != MsgResult::OK)
        return false;
    if (m_activity) {
        // A save writes only changed activities: text accepted without a
        // rebuild would be lost otherwise.
        if (m_activity->Act_LDL != TemplateBoxText())
            m_activity->Changed = true;
        // After a generation the box holds the generated text, and that is what is stored here,
        // not the template. The comparison above has to come first, or it would find no
        // difference.
        m_activity->Act_LDL = TemplateBoxText();
    }
    return true;
}

// ---- The definition panels ---------------------------------------------------------

void LDLWizard::ShowVariableKinds(bool scalar)
{
    for (W id : ScalarKinds)
        C(id).Visible = scalar;
    for (W id : ArrayKinds)
        C(id).Visible = !scalar;
    C(W::lblArray).Visible = !scalar;
    // No kind stays selected. Unless one is picked or restored afterwards, StoreVariable marks the
    // variable undefined.
    for (W id : ScalarKinds)
        C(id).Selected = false;
    for (W id : ArrayKinds)
        C(id).Selected = false;
    C(W::frameArrity).Visible = !scalar;
    // Hidden for now; ShowValueSourcePanel shows it again when frameArrity is visible, so it has
    // to be called after this method.
    C(W::listArrity).Visible = false;
    FillValueLists();
    WizardControlState& value = C(W::frameValue);
    const WizardControlState& variable = Control(W::frameVar);
    if (scalar) {
        value.Caption = QStringLiteral("Value");
        value.Top = variable.Top;
        value.Height = variable.Height;
    } else {
        const WizardControlState& arity = Control(W::frameArrity);
        value.Caption = QStringLiteral("Value Of  ");
        // The value frame gives up the height of the arity frame: its top moves from 2430 to 2430
        // + 645 = 3075 and its height falls from 3120 to 2475, so the bottom stays at 5550 beside
        // the variable frame.
        value.Top = arity.Top + arity.Height;
        value.Height = variable.Height - arity.Height;
        C(W::listArrity).Entries.clear();
        C(W::listArrity).Chosen = -1;
        C(W::UpDownArity).Chosen = 0;
        C(W::txtArity).Caption = QStringLiteral("0");
    }
}

void LDLWizard::ShowArityOf(const LDLVariable& variable)
{
    // Brings the counter, its text and the list in line with the stored elements. No element is
    // chosen, so nothing is stored or shown until the user picks one.
    const int count = variable.SubVariables ? variable.SubVariables->Count() : 0;
    C(W::UpDownArity).Chosen = count;
    C(W::txtArity).Caption = QString::number(count);
    WizardControlState& elements = C(W::listArrity);
    elements.Entries.clear();
    elements.Chosen = -1;
    for (int number = 1; number <= count; ++number)
        elements.Entries << QString::number(number);
}

void LDLWizard::ShowVariable()
{
    if (!m_current)
        return;
    const LDLVariable& variable = *m_current;
    // The element panel starts afresh for every variable shown.
    m_shownElementNo = 0;
    C(W::lblVariable).Caption = variable.VariableName;
    m_marks = HighlightVariable(TemplateBoxText(), variable.VariableName);
    // ShowVariableKinds resets the kinds, lists and arity, so the definition can only be restored
    // after it.
    ShowVariableKinds(!variable.IsArray());
    ShowValueSourcePanel(true);
    EnableValueSources(false);
    EnableArity(false);
    // An undefined variable stops here with no kind selected and the value sources and arity
    // locked; picking a kind unlocks what that kind needs.
    if (!variable.Defined)
        return;
    switch (variable.VariableType) {
    case VariableKindParameter:
    case VariableKindFunctionParameter:
        SelectOption(variable.VariableType == VariableKindParameter ? W::optParam : W::optFunctionParam);
        ShowElementValue(variable);
        break;
    case VariableKindParameterArray:
    case VariableKindFunctionParameterArray:
        SelectOption(variable.VariableType == VariableKindParameterArray ? W::optParamArray
                                                                          : W::optFunctionParamArray);
        // Comes after SelectOption and restores only the number of elements. Their value sources
        // are shown one at a time by listArrity_Click.
        ShowArityOf(variable);
        break;
    case VariableKindRecordSet:
        ShowRecordSetPanel(true);
        SelectOption(W::optRS);
        // The choice comes last, once the panel has enabled listRS, because ListClick ignores that
        // list while it is disabled.
        ChooseText(W::listRS, variable.RegulatorName);
        break;
    case VariableKindFunction:
        ShowFunctionPanel(true);
        SelectOption(W::optFunction);
        C(W::txtFunctionName).Caption = variable.RegulatorName;
        break;
    case VariableKindFunctionOutput:
        ShowDataTypePanel(true);
        SelectOption(W::optFunctionOutput);
        Choose(W::listDataTypes, variable.RegulatedFrom);
        break;
    case VariableKindOutput:
        ShowOutputPanel(true);
        SelectOption(W::optOutput);
        // The variable is chosen before the element: its click fills listLDLSubVars, and against
        // an empty list any element position would turn into -1.
        ChooseText(W::listLDLvars, variable.RegulatorName);
        Choose(W::listLDLSubVars, variable.RegulatedFrom);
        break;
    case VariableKindOutputArray:
        SelectOption(W::optOutputArray);
        ShowArityOf(variable);
        break;
    default: break;
    }
    EnableArity(true);
}

// The value source of a scalar parameter, or of an element.
void LDLWizard::ShowElementValue(const LDLVariable& element)
{
    switch (element.RegulatorType) {
    case ValueSourceInput:
        SelectOption(W::optValueInput);
        // Source first, then input, because the first click fills the second list. RegulatorName
        // "1" with RegulatedFrom 0 restores "a_in2" and its first input. The option is selected
        // before both, since a disabled listInputs refills nothing.
        Choose(W::listInputs, element.RegulatorName.toInt());
        Choose(W::listInputAttributes, element.RegulatedFrom);
        break;
    case ValueSourceRecordSetField:
        SelectOption(W::optValueRSField);
        ChooseText(W::listRS, element.RegulatorName);
        Choose(W::listRSattributes, element.RegulatedFrom);
        break;
    case ValueSourceConstant:
        SelectOption(W::optValueConstant);
        C(W::txtConst).Caption = element.RegulatorName;
        Choose(W::listDataTypes, element.RegulatedFrom);
        break;
    default: break;
    }
}

// The element the element panel would store as a constant without its data
// type, as the user sees it; empty when none.
QString LDLWizard::UntypedElement() const
{
    // Mirrors the conditions under which listArrity_Click stores an element, so that a data type
    // is asked for only when a store would follow. The two have to change together.
    const int count = m_current && m_current->SubVariables ? m_current->SubVariables->Count() : 0;
    if (!Control(W::frameArrity).Visible || Control(W::listArrity).Chosen < 0 || m_shownElementNo < 1
        || m_shownElementNo > count)
        return QString();
    // An output element with a chosen variable is stored as a reference to it and needs no data
    // type.
    if (IsSelected(W::optOutputArray) && Control(W::listLDLvars).Chosen >= 0)
        return QString();
    if (!IsSelected(W::optValueConstant) || Control(W::listDataTypes).Chosen >= 0)
        return QString();
    return QStringLiteral("Element %1 Of Variable %2").arg(QString::number(m_shownElementNo), m_current->VariableName);
}

// The variable StoreVariable would store as a constant or a function output
// without its data type; empty when none.
QString LDLWizard::UntypedVariable() const
{
    // Constants and function outputs take their data type from the same list, so one choice there
    // settles both cases.
    if (!m_current || Control(W::listDataTypes).Chosen >= 0)
        return QString();
    // Array kinds are left out because their constants belong to the elements, which
    // UntypedElement checks.
    const bool constant =
        (IsSelected(W::optParam) || IsSelected(W::optFunctionParam)) && IsSelected(W::optValueConstant);
    if (!constant && !IsSelected(W::optFunctionOutput))
        return QString();
    return QStringLiteral("Variable ") + m_current->VariableName;
}

// Asks for the data type of what a store would leave without one, and
// answers whether it did: nothing is stored then.
bool LDLWizard::RefusedUntyped(bool storesVariable)
{
    // The element is asked about first. The variable is looked at only when the caller is going to
    // store it.
    QString untyped = UntypedElement();
    if (untyped.isEmpty() && storesVariable)
        untyped = UntypedVariable();
    if (untyped.isEmpty())
        return false;
    prompts().message(NoDataTypeText(untyped), QString(), MsgIcon::Exclamation, MsgButtons::OK);
    m_asked = W::listDataTypes;
    return true;
}

// Hands out the control that the last refusal pointed to, once; after that it answers W::Count,
// which names no control, until the next refusal.
WizardControl LDLWizard::TakeAskedControl() { return std::exchange(m_asked, W::Count); }

void LDLWizard::StoreValueSource(LDLVariable& variable)
{
    // Writes what ShowElementValue reads back. An input source is kept as its list position in
    // text: "a_in2" with its third input is stored as "1" and 2. Nothing chosen gives -1, and with
    // no option selected the fields keep their values.
    if (IsSelected(W::optValueInput)) {
        variable.RegulatorType = ValueSourceInput;
        variable.RegulatorName = QString::number(Control(W::listInputs).Chosen);
        variable.RegulatedFrom = Control(W::listInputAttributes).Chosen;
    } else if (IsSelected(W::optValueRSField)) {
        const WizardControlState& recordSets = Control(W::listRS);
        variable.RegulatorType = ValueSourceRecordSetField;
        variable.RegulatorName = recordSets.Chosen >= 0 ? recordSets.Entries.at(recordSets.Chosen) : QString();
        variable.RegulatedFrom = Control(W::listRSattributes).Chosen;
    } else if (IsSelected(W::optValueConstant)) {
        variable.RegulatorType = ValueSourceConstant;
        variable.RegulatorName = Control(W::txtConst).Caption;
        variable.RegulatedFrom = Control(W::listDataTypes).Chosen;
    }
}

namespace {
QString ChosenText(const WizardControlState& list)
{
    // Empty for no choice, which ChooseText turns back into no choice, so storing and restoring
    // agree.
    return list.Chosen >= 0 && list.Chosen < list.Entries.size() ? list.Entries.at(list.Chosen) : QString();
}
} // namespace

void LDLWizard::StoreVariable()
{
    if (!m_current)
        return;
    LDLVariable& variable = *m_current;
    // Set in advance and taken back in the last branch when no kind is selected. cmdNext_Click
    // relies on that to keep generation closed while a variable was passed over.
    variable.Defined = true;
    if (IsSelected(W::optParam) || IsSelected(W::optFunctionParam)) {
        variable.VariableType = IsSelected(W::optParam) ? VariableKindParameter : VariableKindFunctionParameter;
        StoreValueSource(variable);
    } else if (IsSelected(W::optFunctionParamArray)) {
        // An array kind stores nothing but the kind: the value sources sit in the elements, where
        // listArrity_Click has put them before the callers come here.
        variable.VariableType = VariableKindFunctionParameterArray;
    } else if (IsSelected(W::optParamArray)) {
        variable.VariableType = VariableKindParameterArray;
    } else if (IsSelected(W::optOutputArray)) {
        variable.VariableType = VariableKindOutputArray;
    } else if (IsSelected(W::optFunction)) {
        variable.VariableType = VariableKindFunction;
        variable.RegulatorName = Control(W::txtFunctionName).Caption;
    } else if (IsSelected(W::optRS)) {
        variable.VariableType = VariableKindRecordSet;
        variable.RegulatorName = ChosenText(Control(W::listRS));
    } else if (IsSelected(W::optFunctionOutput)) {
        variable.VariableType = VariableKindFunctionOutput;
        variable.RegulatedFrom = Control(W::listDataTypes).Chosen;
    } else if (IsSelected(W::optOutput)) {
        variable.VariableType = VariableKindOutput;
        variable.RegulatorName = ChosenText(Control(W::listLDLvars));
        variable.RegulatedFrom = Control(W::listLDLSubVars).Chosen;
    } else {
        variable.Defined = false;
    }
}

void LDLWizard::FillValueLists()
{
    // Choices are set directly and not through Choose, so no click handler runs while the lists
    // are being rebuilt.
    WizardControlState& inputs = C(W::listInputs);
    inputs.Entries.clear();
    inputs.Chosen = -1;
    const int sources = m_inputSources ? m_inputSources->Count() : 0;
    // The entries carry the source numbers that the "A_IN" placeholders of a template use, counted
    // from 1.
    for (int number = 1; number <= sources; ++number)
        inputs.Entries << QStringLiteral("a_in%1").arg(number);
    C(W::listDataTypes).Entries = m_canvas.DataTypeNames;
    C(W::listDataTypes).Chosen = -1;
    C(W::listRS).Entries = m_canvas.RecordSetCaptions;
    C(W::listRS).Chosen = -1;
    // These two depend on a choice in listInputs or listRS, which has just been cleared, so they
    // start empty.
    for (W id : {W::listInputAttributes, W::listRSattributes}) {
        C(id).Entries.clear();
        C(id).Chosen = -1;
    }
    C(W::txtConst).Caption.clear();
    C(W::txtFunctionName).Caption.clear();
}

void LDLWizard::FillRegulatorVariables()
{
    WizardControlState& variables = C(W::listLDLvars);
    variables.Entries.clear();
    variables.Chosen = -1;
    // Only variables stored with one of these three kinds are offered. One that has never been
    // defined has kind 0 and is missing, so a parameter has to be defined before an output can
    // refer to it.
    if (m_variables)
        for (const auto& variable : *m_variables)
            if (variable->VariableType == VariableKindParameter || variable->VariableType == VariableKindParameterArray
                || variable->VariableType == VariableKindFunctionOutput)
                variables.Entries << variable->VariableName;
    C(W::listLDLSubVars).Entries.clear();
    C(W::listLDLSubVars).Chosen = -1;
}

// cmdParseLDL_Click has to call this before it turns single buttons off and before ShowVariable:
// it enables Previous and Next together and clears the variable's caption.
void LDLWizard::EnableVariableControls(bool enable)
{
    for (W id : {W::frameVar, W::frameValue, W::lblVariable, W::cmdPrev, W::cmdNext})
        C(id).Enabled = enable;
    for (W id : ScalarKinds)
        C(id).Enabled = enable;
    C(W::lblVariable).Caption.clear();
}

void LDLWizard::EnableValueSources(bool enable)
{
    for (W id : ValueOptions)
        C(id).Enabled = enable;
    // Enabling the input row empties and locks the other two, and disabling it then does the same
    // to the input row. All three end up locked and empty, whatever enable says; picking a value
    // option unlocks one.
    EnableInputRow(true);
    EnableInputRow(false);
    for (W id : ValueOptions)
        C(id).Selected = false;
}

// The numbers 0 to 2 are row positions in the Rows table of EnableValueRow.
void LDLWizard::EnableInputRow(bool enable) { EnableValueRow(0, enable); }
void LDLWizard::EnableRecordSetRow(bool enable) { EnableValueRow(1, enable); }
void LDLWizard::EnableConstantRow(bool enable) { EnableValueRow(2, enable); }

// A row of the value source panel enabled disables the other two; disabled,
// it loses its choices and its text.
void LDLWizard::EnableValueRow(int row, bool enable)
{
    static constexpr W Rows[3][2] = {{W::listInputs, W::listInputAttributes},
                                     {W::listRS, W::listRSattributes},
                                     {W::txtConst, W::listDataTypes}};
    static constexpr int OtherRows[3][2] = {{1, 2}, {0, 2}, {1, 0}};
    for (W id : Rows[row])
        C(id).Enabled = enable;
    if (enable) {
        // Goes one level deep only: the other rows are disabled, and disabling never calls for a
        // further row.
        for (int other : OtherRows[row])
            EnableValueRow(other, false);
        return;
    }
    for (W id : Rows[row]) {
        if (Control(id).Kind == K::Text)
            C(id).Caption.clear();
        else
            Lose(id);
    }
}

void LDLWizard::EnableArity(bool enable)
{
    for (W id : {W::UpDownArity, W::txtArity, W::listArrity})
        C(id).Enabled = enable;
}

void LDLWizard::ShowValueSourcePanel(bool show)
{
    // The element controls follow frameArrity whether this panel opens or closes, because an
    // output array needs them beside the output panel as well.
    const bool arity = Control(W::frameArrity).Visible;
    for (W id : {W::txtArity, W::UpDownArity, W::listArrity})
        C(id).Visible = arity;
    for (W id : ValueSourceControls)
        C(id).Visible = show;
    if (show) {
        // Closing the recordset and data type panels moves their lists back into their rows
        // without hiding them, so it can follow the loop that has just shown them.
        ShowFunctionPanel(false);
        ShowRecordSetPanel(false);
        ShowOutputPanel(false);
        ShowDataTypePanel(false);
    }
}

void LDLWizard::ShowOutputPanel(bool show)
{
    if (show) {
        C(W::lblOutput).Visible = true;
        // listLDLSubVars is not shown along with it; ListClick does that once an array variable is
        // chosen.
        C(W::listLDLvars).Visible = true;
        ShowValueSourcePanel(false);
        ShowRecordSetPanel(false);
        ShowFunctionPanel(false);
        ShowDataTypePanel(false);
        // Filled anew at each opening, so kinds stored since the last time are taken into account.
        FillRegulatorVariables();
    } else {
        for (W id : {W::lblOutput, W::listLDLvars, W::listLDLSubVars})
            C(id).Visible = false;
    }
}

void LDLWizard::ShowDataTypePanel(bool show)
{
    WizardControlState& dataTypes = C(W::listDataTypes);
    if (show) {
        C(W::lblDatatype).Visible = true;
        const WizardControlState& inputs = Control(W::listInputs);
        // Borrows the list of the constant row: it moves to the place of listInputs, 585 from the
        // top and 45 from the left, and doubles its width to 2730.
        dataTypes.Top = inputs.Top;
        dataTypes.Left = inputs.Left;
        dataTypes.Width = 2 * inputs.Width;
        ShowValueSourcePanel(false);
        ShowRecordSetPanel(false);
        ShowFunctionPanel(false);
        ShowOutputPanel(false);
        // Has to follow ShowValueSourcePanel, which hides this list with its row. The list may
        // also be locked from an earlier row change, so it is enabled here.
        dataTypes.Enabled = true;
        dataTypes.Visible = true;
    } else {
        C(W::lblDatatype).Visible = false;
        // Back to its place in the constant row, taken from neighbours that do not move: top 2070,
        // left 1440, width 1365.
        dataTypes.Top = Control(W::txtConst).Top;
        dataTypes.Left = Control(W::listRSattributes).Left;
        dataTypes.Width = Control(W::listRSattributes).Width;
    }
}

void LDLWizard::ShowFunctionPanel(bool show)
{
    C(W::lblFunctionName).Visible = show;
    C(W::txtFunctionName).Visible = show;
    // Only opening reaches the other panels; closing one never opens another, so these calls
    // between the panels come to an end.
    if (show) {
        ShowValueSourcePanel(false);
        ShowRecordSetPanel(false);
        ShowOutputPanel(false);
        ShowDataTypePanel(false);
    }
}

void LDLWizard::ShowRecordSetPanel(bool show)
{
    WizardControlState& recordSets = C(W::listRS);
    if (show) {
        C(W::lblSelectRS).Visible = true;
        ShowFunctionPanel(false);
        ShowValueSourcePanel(false);
        ShowOutputPanel(false);
        ShowDataTypePanel(false);
        // Moved only after the value source panel has been hidden, which hides listRS too. The
        // left edge already matches that of listInputs.
        recordSets.Top = Control(W::listInputs).Top;
        recordSets.Width = 2 * Control(W::listInputs).Width;
        recordSets.Visible = true;
        recordSets.Enabled = true;
    } else {
        C(W::lblSelectRS).Visible = false;
        recordSets.Top = Control(W::listRSattributes).Top;
        recordSets.Width = Control(W::listInputs).Width;
    }
}

void LDLWizard::listArrity_Click()
{
    const WizardControlState& elements = Control(W::listArrity);
    // Leaving here also skips the store below, so with no entry chosen the element last shown is
    // not written.
    if (elements.Chosen < 0 || !m_current)
        return;
    LDLVariable& variable = *m_current;
    const int count = variable.SubVariables ? variable.SubVariables->Count() : 0;
    // First half: the controls still describe the element shown so far, so they are stored there
    // before the second half refills them for the chosen one. Called by a button with the choice
    // unchanged, this stores the element and shows it again.
    if (m_shownElementNo >= 1 && m_shownElementNo <= count) {
        LDLVariable& element = *variable.SubVariables->Item(m_shownElementNo);
        element.Defined = true;
        const WizardControlState& regulators = Control(W::listLDLvars);
        if (IsSelected(W::optOutputArray) && regulators.Chosen >= 0) {
            element.RegulatorType = ValueSourceVariable;
            element.RegulatorName = ChosenText(regulators);
            element.RegulatedFrom = Control(W::listLDLSubVars).Chosen;
        } else {
            StoreValueSource(element);
        }
    }
    const int chosen = elements.Chosen;
    // Empties all three value rows, so nothing of the element just stored shows through in the
    // next one.
    EnableInputRow(true);
    EnableInputRow(false);
    C(W::listLDLvars).Chosen = -1;
    C(W::listLDLSubVars).Chosen = -1;
    for (W id : ValueOptions)
        C(id).Selected = false;
    const auto shown = variable.SubVariables ? variable.SubVariables->Item(chosen + 1) : nullptr;
    if (shown && shown->Defined) {
        if (shown->RegulatorType == ValueSourceVariable) {
            // Called directly because the kind is already selected. It reopens the output panel
            // and fills listLDLvars, where the next line looks for the name.
            OptionClick(W::optOutputArray);
            ChooseText(W::listLDLvars, shown->RegulatorName);
            // The click on listLDLvars has just decided this: the element list is visible only if
            // the chosen variable is an array.
            if (Control(W::listLDLSubVars).Visible)
                Choose(W::listLDLSubVars, shown->RegulatedFrom);
        } else {
            ShowElementValue(*shown);
        }
    } else if (variable.VariableType == VariableKindOutputArray) {
        // The choices were cleared without a click, so an element list shown for the previous
        // element has to be hidden here.
        C(W::listLDLSubVars).Visible = false;
    }
    // Set last, since the store above needs the number of the element being left.
    m_shownElementNo = chosen + 1;
}
