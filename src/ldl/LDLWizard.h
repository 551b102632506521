#pragma once

#include "ldl/LDLActivityRebuild.h"
#include "ldl/LDLContext.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class ActivityProperties;
class LDLVariableCollection;
class LDLsourceColl;
class SyncWindow;
struct LDLVariable;

// The controls of the LDL wizard, by their design names. The order is the
// order of the design table below; a control's parent is a frame or the window.
enum class WizardControl : int {
    frameTemplate,
    txtTemplate,
    cmdParseLDL,
    frameVar,
    lblVariable,
    lblArray,
    optParam,
    optParamArray,
    optFunction,
    optFunctionParamArray,
    optFunctionParam,
    optFunctionOutput,
    optOutputArray,
    optOutput,
    optRS,
    frameArrity,
    txtArity,
    UpDownArity,
    frameValue,
    listArrity,
    optValueInput,
    listInputs,
    listInputAttributes,
    optValueRSField,
    listRS,
    listRSattributes,
    optValueConstant,
    txtConst,
    listDataTypes,
    lblOutput,
    listLDLvars,
    listLDLSubVars,
    lblDatatype,
    lblSelectRS,
    lblFunctionName,
    txtFunctionName,
    cmdPrev,
    cmdNext,
    Line1,
    cmdGenerateLDL,
    cmdCreateAct,
    cmdOK,
    cmdCancel,
    Count
};

// What a control is, for the window that shows it.
enum class WizardControlKind { Frame, RichText, Button, Label, BorderLabel, Option, List, Text, Arity, UpDown, Line };

// The state of one control: its place in twips within its parent, whether it
// is shown and enabled, its caption (a text box's text), and for an option
// whether it is selected, for a list its entries and the chosen position
// (-1 none; the up-down keeps its value there).
struct WizardControlState {
    WizardControl Id;
    WizardControlKind Kind;
    WizardControl Parent; // Count: the window
    QString Name;
    QString Caption;
    int Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true;
    bool Enabled = true;
    bool Selected = false;
    QStringList Entries;
    int Chosen = -1;
};

// A span of the template box to mark, 0-based.
struct WizardMark {
    int Start = 0;
    int Length = 0;
    bool operator==(const WizardMark&) const = default;
};

// The spans where "@" name stands as a whole variable name (letter case
// counting), each with its element part up to the first "]" after the "@"
// when a "[" follows the name.
std::vector<WizardMark> HighlightVariable(const QString& text, const QString& name);

// What the wizard reads of the canvas it is opened on, and what the rebuild
// of the activity needs.
struct LDLWizardCanvas {
    // The recordset nodes' captions in node order.
    QStringList RecordSetCaptions;
    LDLContext::RecordSetLookup RecordSetNamed;
    QStringList DataTypeNames;
    // The canvas of the rebuild; null reads as a canvas without nodes.
    SyncWindow* Canvas = nullptr;
    RemovedMemberSink Removed;
    // What a "Create Activity" left without its provider (as
    // CreateActivityFromVariables answers it), for the user to be told once
    // the rebuild reaches the canvas.
    std::function<void(const std::vector<ProviderProperties>& unfed)> Unfed;
};

// The LDL wizard's data: its working fields, the template box and the state
// of every control, with the buttons' handlers, the definition panels'
// procedures and the list and option clicks as methods. A window shows the
// state after each call; nothing here needs a widget.
class LDLWizard {
public:
    // The template box of the compact layout is this high, with the design
    // sizes, as the window's outer height.
    static constexpr int DesignWidth = 5415;
    static constexpr int DesignHeight = 6855;

    LDLWizard();

    // The opening's steps 4 to 8: the activity, its template (outer spaces
    // off), the caption, the input sources and output copy, every variable and
    // value control disabled. nonClientHeight: the window frame's height in
    // twips, which the compact layout subtracts from the window's height.
    void Open(std::shared_ptr<ActivityProperties> activity, const QString& templateText,
              bool raisedFromActivityProperty, LDLWizardCanvas canvas, int nonClientHeight = 0);
    // The closing's step 3: the fields released.
    void Close();

    // ---- Fields --------------------------------------------------------------
    const std::shared_ptr<ActivityProperties>& WizardActivity() const { return m_activity; }
    const std::shared_ptr<LDLsourceColl>& InputSources() const { return m_inputSources; }
    const std::shared_ptr<Act_Outputs>& OutputsCopy() const { return m_outputsCopy; }
    const std::shared_ptr<LDLVariableCollection>& TemplateVariables() const { return m_variables; }
    const std::shared_ptr<LDLVariable>& CurrentVariable() const { return m_current; }
    int ShownElementNo() const { return m_shownElementNo; }
    const QString& TemplateText() const { return m_templateText; }
    bool ActivityCreated() const { return m_activityCreated; }
    bool RaisedFromActivityProperty() const { return m_raised; }

    // ---- Controls --------------------------------------------------------------
    const WizardControlState& Control(WizardControl id) const { return m_controls[std::size_t(id)]; }
    const std::array<WizardControlState, std::size_t(WizardControl::Count)>& Controls() const { return m_controls; }
    QString Caption() const { return m_caption; }
    // The window's outer height in twips (the inner height is less the frame).
    int WindowHeight() const { return m_windowHeight; }
    int InnerHeight() const { return m_windowHeight - m_nonClientHeight; }
    bool Compact() const { return m_compact; }
    // The template box's text and the spans marked in it.
    const QString& TemplateBoxText() const { return m_controls[std::size_t(WizardControl::txtTemplate)].Caption; }
    const std::vector<WizardMark>& Marks() const { return m_marks; }
    int Arity() const { return Control(WizardControl::UpDownArity).Chosen; }
    // The control a refusal asked the user to fill, once; Count when none.
    WizardControl TakeAskedControl();

    // ---- What the user does --------------------------------------------------
    void SetTemplateBoxText(const QString& text);
    void SetText(WizardControl textBox, const QString& text);
    // An option chosen: selected, the others of its group unselected, then its Click.
    void SelectOption(WizardControl option);
    // A list entry chosen (-1 or past the end: none), then the list's Click.
    void Choose(WizardControl list, int position);
    // The arity's arrows.
    void UpDownArity_Up();
    void UpDownArity_Down();

    void cmdParseLDL_Click();
    void cmdNext_Click();
    void cmdPrev_Click();
    void cmdGenerateLDL_Click();
    void cmdCreateAct_Click();
    // Answers whether the window closes; Act_LDL written when it does.
    bool cmdOK_Click();

    // ---- The definition panels -----------------------------------------------
    void ShowVariableKinds(bool scalar);
    void ShowVariable();
    void StoreVariable();
    void FillValueLists();
    void FillRegulatorVariables();
    void EnableVariableControls(bool enable);
    void EnableValueSources(bool enable);
    void EnableInputRow(bool enable);
    void EnableRecordSetRow(bool enable);
    void EnableConstantRow(bool enable);
    void EnableArity(bool enable);
    void ShowValueSourcePanel(bool show);
    void ShowOutputPanel(bool show);
    void ShowDataTypePanel(bool show);
    void ShowFunctionPanel(bool show);
    void ShowRecordSetPanel(bool show);
    void listArrity_Click();

private:
    WizardControlState& C(WizardControl id) { return m_controls[std::size_t(id)]; }
    bool IsSelected(WizardControl id) const { return Control(id).Selected; }
    void OptionClick(WizardControl option);
    void ListClick(WizardControl list);
    void ChooseText(WizardControl list, const QString& text);
    void ShowElementValue(const LDLVariable& element);
    void StoreValueSource(LDLVariable& variable);
    void ShowArityOf(const LDLVariable& variable);
    QString UntypedElement() const;
    QString UntypedVariable() const;
    bool RefusedUntyped(bool storesVariable);
    void Lose(WizardControl list) { Choose(list, -1); }
    void EnableValueRow(int row, bool enable);
    void CompactLayout();
    int VariableCount() const;
    LDLContext Context() const;

    std::array<WizardControlState, std::size_t(WizardControl::Count)> m_controls;
    QString m_caption;
    int m_windowHeight = DesignHeight;
    int m_nonClientHeight = 0;
    bool m_compact = false;
    std::vector<WizardMark> m_marks;
    WizardControl m_asked = WizardControl::Count;

    std::shared_ptr<ActivityProperties> m_activity;
    std::shared_ptr<LDLsourceColl> m_inputSources;
    std::shared_ptr<Act_Outputs> m_outputsCopy;
    std::shared_ptr<LDLVariableCollection> m_variables;
    std::shared_ptr<LDLVariable> m_current;
    int m_shownElementNo = 0;
    QString m_templateText;
    bool m_activityCreated = false;
    bool m_raised = false;
    LDLWizardCanvas m_canvas;
};
