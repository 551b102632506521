/*
 * Builds and runs the activity type editor on top of CatalogEditor. Construction makes the
 * controls, then loads the type names; after that the driver's hooks do the work: ShowEntry copies
 * a loaded record into the controls, SetControlsState locks or frees them by mode, and
 * RecordFromControls gathers them into a new record for SaveNew and SaveEdit. Parameters and used
 * functions share one collection of names, outputs have their own. Free functions compute the
 * layout in twips from the current size; the resize and paint handlers both call them, so the
 * drawn lines follow the controls.
 */
#include "catalog/DBActTypes.h"

#include "catalog/CatalogDesign_p.h"
#include "catalog/DBActTypesResizeFunctions.h"
#include "editors/SqlColoringBox.h"
#include "model/TypeCatalogRecords.h"
#include "platform/TwipsGeometry.h"
#include "repository/TypesLoadFunctions.h"
#include "repository/TypesSaveFunctions.h"

#include <QButtonGroup>
#include <QListWidget>
#include <QPainter>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTextEdit>

#include <functional>
#include <vector>

using CatalogDesign::AddLabel;
using DialogDesign::Place;

namespace {

// DownRightCont is 2085 wide, OK and CANCEL 1005: centred at 540; in Edit
// mode CANCEL at half the container plus 25.
const CatalogModeTable kModes{{
    {CatalogMode::Browse, QLatin1String("EXISTING ACTIVITY TYPES"), true, 540, false, 0},
    {CatalogMode::New, QLatin1String("CREATE NEW ACTIVITY TYPE"), false, 0, true, 540},
    {CatalogMode::Edit, QLatin1String("EDIT ACTIVITY TYPE"), true, 0, true, 1067.5},
}};

// The true puts the dot check before the description's, so "A.B" without a description is refused
// for its dot.
const CatalogTexts kTexts{
    QLatin1String("PLEASE GIVE A NAME FOR THIS ACTIVITY TYPE"),
    QLatin1String("PLEASE GIVE A DESCRIPTION FOR THIS ACTIVITY TYPE"),
    true,
    QLatin1String("THIS ACTIVITY TYPE HAS NOT BEEN SAVED."),
    QLatin1String("ARE YOU SURE YOU WANT TO DELETE ACTIVITY TYPE :"),
    QLatin1String("DELETING ACTIVITY TYPE"),
    QLatin1String("Please Close All Active Scenarios In Order To Be Able To Delete An Activity Type!"),
};

constexpr double kDesignWidth = 9015;
constexpr double kDesignHeight = 5640;

void PlaceTwips(QWidget& control, const QRectF& twips)
{
    control.setGeometry(TwipsGeometry::PixelRect(twips.x(), twips.y(), twips.width(), twips.height()));
}

// Lines drawn in twips: the plain stand-in of the design's lines.
struct TwipsLine {
    QLineF line;
    // Goes to the pen unconverted, so it is in pixels, while the line's ends are in twips.
    int width;
};

void DrawLines(QWidget& widget, const std::vector<TwipsLine>& lines)
{
    QPainter painter(&widget);
    for (const TwipsLine& l : lines) {
        painter.setPen(QPen(widget.palette().color(QPalette::Dark), l.width));
        painter.drawLine(TwipsGeometry::PixelPoint(l.line.x1(), l.line.y1()),
                         TwipsGeometry::PixelPoint(l.line.x2(), l.line.y2()));
    }
}

// A container that draws its lines, as the lists' column does.
class LinedPanel final : public QWidget {
public:
    // The lines are asked for at each paint rather than stored, so they follow the panel's current
    // size.
    LinedPanel(QWidget* parent, std::function<std::vector<TwipsLine>()> lines)
        : QWidget(parent), m_lines(std::move(lines))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override { DrawLines(*this, m_lines()); }

private:
    std::function<std::vector<TwipsLine>()> m_lines;
};

QSizeF TwipsSize(const QWidget& widget)
{
    return {TwipsGeometry::TwipsX(widget.width()), TwipsGeometry::TwipsY(widget.height())};
}

QPushButton* AddPictureButton(QWidget& parent, const char* name, const char* picture)
{
    auto* button = new QPushButton(&parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(MemberButtonPicture(QLatin1String(picture)));
    return button;
}

// An empty SQL or LDL text is stored as one blank.
QString TextOrBlank(const QString& text) { return text.isEmpty() ? QStringLiteral(" ") : text; }

} // namespace

// Two option buttons of one code, captioned and coded by their table. A
// code that sets neither clears both, lifting the pair's exclusivity until
// the user clicks one of them again.
class OptionPair {
public:
    // The table is kept by reference and must outlive the pair. The buttons belong to parent; the
    // group just links them.
    OptionPair(QWidget& parent, const char* name, const std::array<CodeCaption, 2>& codes, double left)
        : m_codes(codes)
    {
        // The second caption ("OVERWRITE") is the longer one.
        const double widths[] = {1200, 1560};
        for (int i = 0; i < 2; ++i) {
            auto* option = new QRadioButton(QString(codes[size_t(i)].Caption), &parent);
            option->setObjectName(QLatin1String(name) + QString::number(i));
            // With left 1710 the first button spans 1710 to 2910 and the second 2910 to 4470, the
            // width of the provider and consumer rows.
            Place(*option, left + i * widths[0], 0, widths[i], 285);
            DialogDesign::SetCaptionFont(*option, option->text(), 24);
            m_group.addButton(option, i);
            m_options[size_t(i)] = option;
        }
    }

    // at() raises std::out_of_range for an index other than 0 or 1.
    QRadioButton& option(int index) const { return *m_options.at(size_t(index)); }
    QButtonGroup& group() { return m_group; }

    // The code's option set; another code clears both, or, when keep is
    // set, leaves them as they are.
    void Show(int code, bool keep)
    {
        for (int i = 0; i < 2; ++i)
            if (m_codes[size_t(i)].Code == code) {
                // Set before the check, so that checking this button clears the other one.
                m_group.setExclusive(true);
                m_options[size_t(i)]->setChecked(true);
                return;
            }
        if (keep)
            return;
        // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity has to go
        // first.
        m_group.setExclusive(false);
        for (QRadioButton* option : m_options)
            option->setChecked(false);
    }

    // The code of the set option; none when neither is.
    int Code(int none) const
    {
        for (int i = 0; i < 2; ++i)
            if (m_options[size_t(i)]->isChecked())
                return m_codes[size_t(i)].Code;
        return none;
    }

    void setEnabled(bool enabled)
    {
        for (QRadioButton* option : m_options)
            option->setEnabled(enabled);
    }

private:
    const std::array<CodeCaption, 2>& m_codes;
    QButtonGroup m_group;
    std::array<QRadioButton*, 2> m_options{};
};

DBActTypes::DBActTypes() : CatalogEditor(kModes, kTexts)
{
    setObjectName(QStringLiteral("DBActTypes"));
    setWindowTitle(QStringLiteral("ACTIVITY TYPES"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinMaxButtonsHint);
    setSizeGripEnabled(false);

    // The controls are built before the window is sized or shown, because ResizeActTypes uses them
    // without a test for null.
    buildTopRows();
    buildLeftCont();
    buildRightCont();
    buildButtonRows();
    KeepMinimumSize();
    resize(DialogDesign::ClientSize(kDesignWidth, kDesignHeight));

    // The load: the names the window shows and types its members with.
    LoadActivityTypeNames();
    LoadDataTypes();
    LoadFunctionTypeNames();
    InitSQLKeywords();
}

// Defined here, where OptionPair is a complete type, because the unique_ptr members must be able
// to delete it.
DBActTypes::~DBActTypes() = default;

void DBActTypes::buildTopRows()
{
    AddLabel(*this, "lblName", "NAME:", 0, 15, 735, 285);
    // One loop builds the three rows. A row names its caption table and, as a pointer to member,
    // the pair it fills; the tops lie 315 twips apart, at 315, 630 and 945.
    const struct {
        const char* picture;
        const char* label;
        const char* caption;
        const char* options;
        const std::array<CodeCaption, 2>& codes;
        double top;
        double width;
        double height;
        std::unique_ptr<OptionPair> DBActTypes::*pair;
    } rows[] = {
        {"Picture1", "lblRS", "Input Schemata:", "RsNoOption", SchemaNoCaptions, 315, 4425, 330,
         &DBActTypes::m_schemaNo},
        {"Picture2", "Label4", "Data Provider:", "ProvSemOption", ProviderSemanticsCaptions, 630, 4470, 285,
         &DBActTypes::m_providerSemantics},
        {"Picture3", "Label5", "Data Consumer:", "ConsSemOption", ConsumerSemanticsCaptions, 945, 4470, 285,
         &DBActTypes::m_consumerSemantics},
    };
    for (const auto& row : rows) {
        auto* picture = new QWidget(this);
        picture->setObjectName(QLatin1String(row.picture));
        Place(*picture, 0, row.top, row.width, row.height);
        AddLabel(*picture, row.label, row.caption, 0, 15, 1680, 255);
        this->*row.pair = std::make_unique<OptionPair>(*picture, row.options, row.codes, 1710);
        // pair is captured by value: rows is gone when the click comes, while the pointer to
        // member stays valid.
        connect(&(this->*row.pair)->group(), &QButtonGroup::buttonClicked, this, [this, pair = row.pair] {
            // Only a click changes the type; what showing one sets does not.
            (this->*pair)->group().setExclusive(true);
            SetSaved(false);
        });
    }
    AddLabel(*this, "lblDescr", "DESCRIPTION:", 0, 1305, 1455);
}

void DBActTypes::buildLeftCont()
{
    m_leftCont = new QWidget(this);
    m_leftCont->setObjectName(QStringLiteral("LeftCont"));
    m_descr = new CrLfTextBox(m_leftCont);
    m_descr->setObjectName(QStringLiteral("txtActTypeDescr"));
    m_descr->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_descr->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Set before the signals are connected below, so it does not count as a change.
    m_descr->SetText(QStringLiteral("Describe this Activity type\r\n"));
    m_lblSQL = AddLabel(*m_leftCont, "lblSQL", "SQL SENTENCE:", 0, 630, 1905);
    // Hidden from the start, like the box below it. The box is still filled by ShowEntry and read
    // by RecordFromControls, so a stored SQL text is carried through an edit.
    m_lblSQL->hide();
    m_sql = new QTextEdit(m_leftCont);
    m_sql->setObjectName(QStringLiteral("txtSQL"));
    m_sql->hide();
    SqlColoringBox* coloring = AttachSqlColoring(m_sql, this);
    m_lblLDL = AddLabel(*m_leftCont, "lblLDL", "LDL SENTENCE:", 0, 2160, 1905);
    m_ldl = new CrLfTextBox(m_leftCont);
    m_ldl->setObjectName(QStringLiteral("txtLDL"));

    const auto unsaved = [this] { SetSaved(false); };
    connect(m_descr, &QPlainTextEdit::textChanged, this, unsaved);
    connect(m_ldl, &QPlainTextEdit::textChanged, this, unsaved);
    // QTextEdit's textChanged is also sent when only formatting changes, so the SQL box is watched
    // through its coloring object instead.
    connect(coloring, &SqlColoringBox::textChanged, this, unsaved);
}

void DBActTypes::buildRightCont()
{
    // The function runs at paint time, when m_rightCont has been assigned. It recomputes the
    // layout with m_controlsState, so the lines move with the lists when the mode changes.
    m_rightCont = new LinedPanel(this, [this] {
        const RightContLayout layout = ::ResizeRightCont(TwipsSize(*m_rightCont), m_controlsState);
        return std::vector<TwipsLine>{{layout.Line1, 1}, {layout.Line2, 1}};
    });
    m_rightCont->setObjectName(QStringLiteral("RightCont"));
    m_lblParam = AddLabel(*m_rightCont, "lblParam", "PARAMETERS", 90, 0, 2175);
    m_lblOut = AddLabel(*m_rightCont, "lblOut", "ADDITIONAL OUTPUTS", 90, 1755, 2670);
    m_lblFun = AddLabel(*m_rightCont, "lblFun", "USED FUNCTIONS", 90, 3510, 2445, 285);
    const auto list = [this](const char* name) {
        auto* l = new QListWidget(m_rightCont);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    m_paramList = list("ParamList");
    m_outputList = list("OutPutList");
    m_functionList = list("FunctionList");
    m_addParam = AddPictureButton(*m_rightCont, "AddParam", "Plus");
    m_remParam = AddPictureButton(*m_rightCont, "RemParam", "Del");
    m_addOutput = AddPictureButton(*m_rightCont, "AddOutPut", "Plus");
    m_remOutput = AddPictureButton(*m_rightCont, "RemOutPut", "Del");
    m_addFunction = AddPictureButton(*m_rightCont, "AddFunction", "Plus");
    m_remFunction = AddPictureButton(*m_rightCont, "RemFunction", "Del");
    connect(m_addParam, &QPushButton::clicked, this, &DBActTypes::AddParam_Click);
    connect(m_addOutput, &QPushButton::clicked, this, &DBActTypes::AddOutPut_Click);
    connect(m_addFunction, &QPushButton::clicked, this, &DBActTypes::AddFunction_Click);
    connect(m_remParam, &QPushButton::clicked, this, &DBActTypes::RemParam_Click);
    connect(m_remOutput, &QPushButton::clicked, this, &DBActTypes::RemOutPut_Click);
    connect(m_remFunction, &QPushButton::clicked, this, &DBActTypes::RemFunction_Click);
}

void DBActTypes::buildButtonRows()
{
    auto* names = new QComboBox(this);
    names->setObjectName(QStringLiteral("ActTypes"));
    auto* nameBox = new QLineEdit(this);
    nameBox->setObjectName(QStringLiteral("txtActTypeName"));
    m_downLeftCont = new QWidget(this);
    m_downLeftCont->setObjectName(QStringLiteral("DownLeftCont"));
    m_downLeftCont->resize(DialogDesign::ClientSize(3165, 330));
    m_downRightCont = new QWidget(this);
    m_downRightCont->setObjectName(QStringLiteral("DownRightCont"));
    m_downRightCont->resize(DialogDesign::ClientSize(2085, 330));
    using CatalogDesign::AddButton;
    QPushButton* butNew = AddButton(*m_downLeftCont, "But_NEW", "NEW", 0, 0);
    QPushButton* butEdit = AddButton(*m_downLeftCont, "But_EDIT", "EDIT", 1080, 0);
    // On the same spot as EDIT: applyRow shows EDIT in Browse mode and SAVE in the other two, so
    // one of them is seen at a time.
    QPushButton* butSave = AddButton(*m_downLeftCont, "But_SAVE", "SAVE", 1080, 0);
    QPushButton* butDelete = AddButton(*m_downLeftCont, "But_DELETE", "DELETE", 2160, 0);
    QPushButton* butOK = AddButton(*m_downRightCont, "But_OK", "OK", 0, 0);
    QPushButton* butCancel = AddButton(*m_downRightCont, "But_Cancel", "CANCEL", 1080, 0);
    // m_downLeftCont serves as the delete area because it is DELETE's parent: presses on it arrive
    // in the coordinates pressOnDisabledDelete compares.
    SetCommonControls({names, nameBox, butNew, butEdit, butDelete, butOK, butSave, butCancel, m_downLeftCont});
}

QRadioButton& DBActTypes::RsNoOption(int index) const { return m_schemaNo->option(index); }
QRadioButton& DBActTypes::ProvSemOption(int index) const { return m_providerSemantics->option(index); }
QRadioButton& DBActTypes::ConsSemOption(int index) const { return m_consumerSemantics->option(index); }

// ---- Layout -----------------------------------------------------------------------

void DBActTypes::KeepMinimumSize()
{
    // The minimum is for the whole window, while setMinimumSize takes the client part, so the
    // frame is taken off. Before the first show the frame is not known yet, which is why showEvent
    // calls this again.
    const QSize frame = frameGeometry().size() - geometry().size();
    setMinimumSize(DialogDesign::ClientSize(ActTypesMinimumWidth, ActTypesMinimumHeight) - frame);
}

void DBActTypes::ResizeActTypes()
{
    // The size of a minimised window is no basis for a layout.
    if (isMinimized())
        return;
    const QSizeF inner = TwipsSize(*this);
    // The :: calls the free function; without it the member of the same name would be found.
    const ActTypesLayout layout = ::ResizeActTypes(inner.width(), inner.height());
    // The containers are placed first, since the layouts of their contents start from the sizes
    // they get here.
    PlaceTwips(*m_downLeftCont, layout.DownLeftCont);
    PlaceTwips(*m_downRightCont, layout.DownRightCont);
    PlaceTwips(*m_leftCont, layout.LeftCont);
    PlaceTwips(*m_rightCont, layout.RightCont);
    // Combo and name box get one rectangle; applyRow shows one or the other.
    PlaceTwips(ActTypes(), layout.txtActTypeName);
    PlaceTwips(txtActTypeName(), layout.txtActTypeName);

    const LeftContLayout left = ResizeLeftCont(TwipsSize(*m_leftCont));
    PlaceTwips(*m_descr, left.txtActTypeDescr);
    PlaceTwips(*m_lblSQL, left.lblSQL);
    PlaceTwips(*m_sql, left.txtSQL);
    PlaceTwips(*m_lblLDL, left.lblLDL);
    PlaceTwips(*m_ldl, left.txtLDL);
    ResizeRightCont();
    // The window draws its dividing lines itself in paintEvent, so they must be redrawn at their
    // new places.
    update();
}

void DBActTypes::ResizeRightCont()
{
    const RightContLayout layout = ::ResizeRightCont(TwipsSize(*m_rightCont), m_controlsState);
    const struct {
        const MemberListLayout& place;
        QLabel* label;
        QListWidget* list;
        QPushButton* add;
        QPushButton* rem;
    } columns[] = {
        {layout.parameters, m_lblParam, m_paramList, m_addParam, m_remParam},
        {layout.outputs, m_lblOut, m_outputList, m_addOutput, m_remOutput},
        {layout.functions, m_lblFun, m_functionList, m_addFunction, m_remFunction},
    };
    for (const auto& c : columns) {
        PlaceTwips(*c.label, c.place.label);
        PlaceTwips(*c.list, c.place.list);
        PlaceTwips(*c.add, c.place.add);
        PlaceTwips(*c.rem, c.place.rem);
    }
    // The panel's lines can move with the state while its size stays the same, so the repaint is
    // asked for.
    m_rightCont->update();
}

void DBActTypes::resizeEvent(QResizeEvent* event)
{
    CatalogEditor::resizeEvent(event);
    ResizeActTypes();
}

void DBActTypes::showEvent(QShowEvent* event)
{
    CatalogEditor::showEvent(event);
    KeepMinimumSize();
    ResizeActTypes();
}

void DBActTypes::paintEvent(QPaintEvent* event)
{
    CatalogEditor::paintEvent(event);
    const QSizeF inner = TwipsSize(*this);
    const ActTypesLayout layout = ::ResizeActTypes(inner.width(), inner.height());
    // LineMid inverted the background; a plain line stands in for it.
    DrawLines(*this, {{layout.Line5, 1}, {layout.LineMid, 2}, {layout.LineDown, 2}});
}

// ---- Modes ------------------------------------------------------------------------

CatalogNames& DBActTypes::Names() const { return ActTypeNames; }
void DBActTypes::ReloadNames() { LoadActivityTypeNames(); }

void DBActTypes::SetControlsState(bool State)
{
    // Stored first, because ResizeRightCont at the end reads it.
    m_controlsState = State;
    for (OptionPair* pair : {m_schemaNo.get(), m_providerSemantics.get(), m_consumerSemantics.get()})
        pair->setEnabled(State);
    // Enabled all the same, so the texts can be scrolled and selected.
    m_descr->setReadOnly(!State);
    m_sql->setReadOnly(!State);
    m_ldl->setReadOnly(!State);
    for (QListWidget* list : {m_paramList, m_outputList, m_functionList})
        list->setEnabled(State);
    for (QPushButton* button : {m_addParam, m_remParam, m_addOutput, m_remOutput, m_addFunction, m_remFunction})
        button->setVisible(State);
    ResizeRightCont();
}

// Empties the lists and both name collections together; a name left behind without its item would
// still count as held.
void DBActTypes::ClearMembers()
{
    m_paramFunctionTypes.Clear();
    m_outputTypes.Clear();
    m_paramList->clear();
    m_outputList->clear();
    m_functionList->clear();
}

// Runs before the driver reloads the names and chooses an entry, so an empty catalog is left with
// empty member lists.
void DBActTypes::BrowseEntered()
{
    ClearMembers();
    SetControlsState(false);
}

void DBActTypes::NewEntered()
{
    m_record = std::make_shared<ActivityTypeProperties>();
    ClearMembers();
    m_descr->SetText(QStringLiteral("Give A Description For This Activity Type"));
    m_sql->clear();
    m_ldl->clear();
    SetControlsState(true);
}

// The chosen entry is on the window already, so nothing is loaded; the controls just become
// editable.
void DBActTypes::EditEntered()
{
    ColorAllSQL(m_sql);
    SetControlsState(true);
}

bool DBActTypes::ShowEntry(int index)
{
    // An empty catalog has nothing to load, and true keeps the driver from going back to another
    // entry.
    if (ActTypeNames.nameOrEmpty(0).isEmpty())
        return true;
    // The record goes into a local first. When loading fails, m_record and the controls still hold
    // the former entry, as the driver's way back expects.
    std::shared_ptr<ActivityTypeProperties> record;
    if (!LoadEntry([&] { record = LoadActivityType(index); }))
        return false;
    m_record = record;
    m_descr->SetText(ShownDescription(record->ActType_Description));
    // A copy is converted, because replace changes a QString in place and the record is to keep
    // its CR LF breaks.
    m_sql->setPlainText(QString(record->ActType_SQL).replace(QLatin1String("\r\n"), QLatin1String("\n")));
    m_ldl->SetText(record->ActType_LDL);
    ColorAllSQL(m_sql);
    // With keep set, a schema code found in neither option leaves the pair as it was; for the two
    // below, an unknown code clears both.
    m_schemaNo->Show(record->ActType_SchemaNo, true);
    m_consumerSemantics->Show(record->ActType_ConsumerSemantics, false);
    m_providerSemantics->Show(record->ActType_ProviderSemantics, false);
    ShowMembers(*record);
    return true;
}

void DBActTypes::ShowMembers(ActivityTypeProperties& type)
{
    ClearMembers();
    // A parameter Amount of a type named NUMBER is captioned Amount(NUMBER); where nameOrEmpty
    // answers empty, the caption is Amount().
    for (const auto& parameter : *type.ActType_Parameters())
        ShowStoredMember(*m_paramList, m_paramFunctionTypes, parameter->Parameter_Name, parameter->Parameter_Type,
                         DataTypeNames.nameOrEmpty(parameter->Parameter_Type));
    // Outputs have a collection of their own, so an output may bear the name of a parameter.
    for (const auto& output : *type.ActType_OutPuts())
        ShowStoredMember(*m_outputList, m_outputTypes, output->Output_Name, output->Output_Type,
                         DataTypeNames.nameOrEmpty(output->Output_Type));
    // The functions join the parameters' names.
    for (const auto& function : *type.ActType_Functions())
        ShowStoredMember(*m_functionList, m_paramFunctionTypes, function->Function_Name, function->Function_Type,
                         FunctionTypeNames.nameOrEmpty(function->Function_Type));
}

QString DBActTypes::Description() const { return m_descr->Text(); }

// Builds a new record rather than changing m_record; the caller adds ActType_NameIndex, which is
// not set here.
std::shared_ptr<ActivityTypeProperties> DBActTypes::RecordFromControls(const QString& name) const
{
    auto record = std::make_shared<ActivityTypeProperties>();
    record->ActType_Name = name;
    record->ActType_Description = StoredDescription(m_descr->Text());
    record->ActType_SQL = TextOrBlank(m_sql->toPlainText().replace(u'\n', QLatin1String("\r\n")));
    record->ActType_LDL = TextOrBlank(m_ldl->Text());
    // With neither option set the schema number falls back to SchemaNoMany, the two semantics
    // below to their None codes.
    record->ActType_SchemaNo = m_schemaNo->Code(SchemaNoMany);
    record->ActType_ProviderSemantics = m_providerSemantics->Code(ProviderSemanticsNone);
    record->ActType_ConsumerSemantics = m_consumerSemantics->Code(ConsumerSemanticsNone);
    // Names and types come from the list items in their shown order, not from the MemberTypes
    // collections.
    AddListMembers(*record->ActType_Parameters(), *m_paramList);
    AddListMembers(*record->ActType_OutPuts(), *m_outputList);
    AddListMembers(*record->ActType_Functions(), *m_functionList);
    return record;
}

int DBActTypes::SaveNew(const QString& name)
{
    m_record = RecordFromControls(name);
    // The name is appended before the save, so that position and name agree: with four names
    // listed the new entry gets index 4, both in ActType_NameIndex and in ActTypeNames.
    const int appendedAt = AppendName(name, true);
    m_record->ActType_NameIndex = appendedAt;
    SaveNewActivityType(m_record);
    return appendedAt;
}

// index may be the kept position of an entry that a reload no longer found. The answer says
// whether the update took place, and the driver makes it m_saved.
bool DBActTypes::SaveEdit(const QString& name, int index)
{
    m_record = RecordFromControls(name);
    m_record->ActType_NameIndex = index;
    return UpdateActivityType(m_record);
}

void DBActTypes::DeleteEntry(int index) { DeleteActivityType(index); }

void DBActTypes::RemapMemberTypes(const TypePositionRemap& remap)
{
    // Parameters and outputs are typed by position in the data type names, functions in the
    // function type names, so one reload touches one group.
    if (remap.Catalog() == TypeCatalog::DataTypes) {
        RemapMemberItemTypes(*m_paramList, remap);
        RemapMemberItemTypes(*m_outputList, remap);
    } else if (remap.Catalog() == TypeCatalog::FunctionTypes) {
        RemapMemberItemTypes(*m_functionList, remap);
    }
}

void DBActTypes::txtSQL_KeyDown(int KeyCode, int Shift) { ColorKeyAtCursor(KeyCode, Shift, m_sql); }

// ---- Members ------------------------------------------------------------------------

void DBActTypes::AddParam_Click()
{
    // The collection shared with the functions is handed over, so a name is held once across both
    // lists.
    InOutProp::Open(QStringLiteral("PARAMETER"), *m_paramList, m_paramFunctionTypes, *this);
}

void DBActTypes::AddOutPut_Click()
{
    InOutProp::Open(QStringLiteral("OUTPUT"), *m_outputList, m_outputTypes, *this);
}

void DBActTypes::AddFunction_Click()
{
    InOutProp::Open(QStringLiteral("FUNCTION"), *m_functionList, m_paramFunctionTypes, *this);
}

void DBActTypes::RemParam_Click()
{
    // The function list is passed as sharing, so a name it still shows stays in
    // m_paramFunctionTypes.
    if (RemoveSelectedMember(*m_paramList, m_paramFunctionTypes, {m_functionList}))
        SetSaved(false);
}

void DBActTypes::RemOutPut_Click()
{
    if (RemoveSelectedMember(*m_outputList, m_outputTypes, {}))
        SetSaved(false);
}

void DBActTypes::RemFunction_Click()
{
    // The mirror of RemParam_Click: a name that a parameter still shows stays.
    if (RemoveSelectedMember(*m_functionList, m_paramFunctionTypes, {m_paramList}))
        SetSaved(false);
}
