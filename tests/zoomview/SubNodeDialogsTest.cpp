// The property dialogs of the zoom window's constant, attribute, parameter
// and function nodes.

#include "ZoomFixture.h"

#include "model/TypePositionRemap.h"
#include "platform/DialogDesign.h"
#include "platform/TwipsGeometry.h"
#include "repository/ReposConnection.h"
#include "repository/TypesLoadFunctions.h"
#include "shell/MenuHandlers.h"
#include "shell/TestGraph.h"
#include "zoomview/DataTypeProp.h"
#include "zoomview/FunctionProp.h"
#include "zoomview/ZoomMemberSets.h"

#include <QApplication>
#include <QPointer>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Works the property dialogs through their own widgets and checks what they show, refuse and write
// back. A test puts nodes on a zoom window, makes one of them the ActiveLabel, calls its Show
// function, types and clicks, and then compares the node, its record and the edges around it. The
// tests share the fixture's repository, the loaded type names, the queue of prompt answers and the
// one loaded dialog that each class offers through Loaded(). An answer must be queued before the
// click that raises its message. ProcessDeletes follows a close, so that deferred deletions are
// done before the next step.
const QString kNumeric = QStringLiteral("NUMERIC NAMES ARE NOT ALLOWED!\r\nPLEASE GIVE A VALID NAME");
// Compared whole with the text of the message, so the blank before the line break and the \r\n
// itself count.
const QString kSameName = QStringLiteral("THE FUNCTION'S NAME AND THE FUNCTION TYPE's NAME \r\nCAN NOT BE THE SAME!");

// The order of the rows matters to the callers: they compare it with the names list, in which a
// name's position is the type number that a record stores.
QStringList ItemsOf(const QComboBox& list)
{
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items << list.itemText(i);
    return items;
}

// Clears first because keyClicks types at the cursor and would otherwise add to the old name. With
// an empty text no key is sent, and the box is simply left empty. clear() emits textChanged but
// not textEdited, while a typed key emits both.
void TypeName(QLineEdit& box, const QString& text)
{
    box.clear();
    QTest::keyClicks(&box, text);
}

// The function types 0 "Upper" (input x, output y, both Integer) and
// 1 "Lower" (inputs s and t, output u, all Varchar), on the zoom fixture's
// catalog.
class SubNodeDialogs : public ZoomFixture {
protected:
    // Adds just the name "Lower" to FunctionTypes, since the base fixture's catalog is expected to
    // hold "Upper" already, but writes the parameters of both. The base SetUp therefore has to run
    // first.
    void SetUp() override
    {
        ZoomFixture::SetUp();
        ReposConnection c = repository->connect();
        c.exec(QStringLiteral("INSERT INTO FunctionTypes VALUES (?,?)"), {QStringLiteral("Lower"), QString()});
        const QString param = QStringLiteral(
            "INSERT INTO FunctionTypesParams (FunctionType_name, Param_name, Param_type, param_kind) VALUES (?,?,?,?)");
        for (const QStringList& row : {QStringList{"Upper", "x", "Integer", "INPUT"},
                                       QStringList{"Upper", "y", "Integer", "OUTPUT"},
                                       QStringList{"Lower", "s", "Varchar", "INPUT"},
                                       QStringList{"Lower", "t", "Varchar", "INPUT"},
                                       QStringList{"Lower", "u", "Varchar", "OUTPUT"}})
            c.exec(param, {row[0], row[1], row[2], row[3]});
        // Comes after the inserts so that the loaded names include "Lower". The tests rely on the
        // resulting positions, 0 for "Upper" and 1 for "Lower", both as type numbers and as rows
        // of the list.
        LoadFunctionTypeNames();
    }

    // Unloads whatever dialog a test left open, as ATypeTheNamesNoLongerHoldIsNoChoice does with
    // its AttributeProp, so that the next test starts with none loaded. This happens before the
    // base TearDown, while the windows the dialogs work on are still there.
    void TearDown() override
    {
        ConstantProp::Unload();
        AttributeProp::Unload();
        ParameterProp::Unload();
        FunctionProp::Unload();
        ProcessDeletes();
        ZoomFixture::TearDown();
    }

    // An empty zoom window, shown and active, to place nodes on by hand.
    ZoomForm& EmptyZoom()
    {
        ZoomForm& zoom = ZoomForm::Instance();
        zoom.ShowWindow();
        return zoom;
    }

    // A node made on the zoom, ready, and so the active node.
    static std::shared_ptr<LabelsD> NewNode(ZoomForm& zoom, const QString& caption, int nodeType)
    {
        // A node placed here starts ready, so a Ready() found false later can be put down to the
        // dialog. Nodes of one kind share a position, and no test here depends on where they
        // stand.
        auto node = zoom.Labels().Add(3000, nodeType == TMark::Constant ? 450 : 1050, 3000, 450, caption, nodeType);
        node->setReady(true);
        return node;
    }

    // A free function of the type given, keyed by its name, collapsed.
    static std::shared_ptr<LabelsD> FreeFunction(ZoomForm& zoom, const QString& name, int type)
    {
        // The parent keys are written after ApplyFunctionType because that call fills the two
        // parameter collections. They must agree with Function_Key: for "F" of type 0 the
        // parameters are x and y, and expanding the function then gives the node "F.IN.x".
        auto node = NewNode(zoom, name, TMark::Function_);
        auto& function = FunctionOf(*node);
        function.Function_Key = name;
        ApplyFunctionType(type, function);
        for (const auto& p : *function.Function_Inputs())
            p->ParentKeyName = name;
        for (const auto& p : *function.Function_Outputs())
            p->ParentKeyName = name;
        return node;
    }

    // The cast is to a reference, so a node whose record is of another kind throws std::bad_cast
    // and fails the test at once, with no null to check for.
    static FunctionProperties& FunctionOf(const LabelsD& node)
    {
        return dynamic_cast<FunctionProperties&>(*node.Properties());
    }
    // Serves constants as well as parameters: a constant's record is a ParameterProperties too,
    // and its name and type are in Parameter_Name and Parameter_Type.
    static ParameterProperties& ParameterOf(const LabelsD& node)
    {
        return dynamic_cast<ParameterProperties&>(*node.Properties());
    }
    static AttributeProperties& AttributeOf(const LabelsD& node)
    {
        return dynamic_cast<AttributeProperties&>(*node.Properties());
    }

    // The Show functions take just the window, so the node is passed by way of ActiveLabel. Dialog
    // can't be deduced and has to be named by the caller. A missing dialog throws because ASSERT
    // macros need a void function. The reference returned is good until the dialog closes and
    // ProcessDeletes destroys it, so tests open a new one afterwards.
    template <class Dialog>
    Dialog& Open(void (*show)(DrawingWindow&), ZoomForm& zoom, const LabelsD& node)
    {
        zoom.ActiveLabel = node.Index();
        show(zoom);
        Dialog* dialog = Dialog::Loaded();
        if (!dialog)
            throw std::runtime_error("the dialog did not open");
        return *dialog;
    }
    ConstantProp& OpenConstant(ZoomForm& zoom, const LabelsD& node)
    {
        return Open<ConstantProp>(ShowConstantProperties, zoom, node);
    }
    FunctionProp& OpenFunction(ZoomForm& zoom, const LabelsD& node)
    {
        return Open<FunctionProp>(ShowFunctionProperties, zoom, node);
    }

    // Presses OK with a refusal expected; answers its text, checking the box.
    QString Refusal(SubNodeProp& dialog)
    {
        // Queued before the click, since click() runs the dialog's whole OK handling, message
        // included, before it returns.
        prompts.answer(MsgResult::OK);
        dialog.OK().click();
        const PromptCall& call = prompts.last();
        EXPECT_EQ(call.title, ProgramTitle());
        EXPECT_EQ(call.icon, MsgIcon::Exclamation);
        EXPECT_EQ(call.buttons, MsgButtons::OK);
        EXPECT_TRUE(dialog.isVisible()) << "a refusal keeps the dialog open";
        return call.text;
    }

    // Works for either direction of a relationship, as an entry's Regulator_Key names the other
    // end. For a constant K regulating P, the parameter's RegulatedFrom gives "K" and the
    // constant's RegulatorFor gives "A1.PARAM.P".
    static QStringList Keys(const RelationshipList<RegulatorProperties>& list)
    {
        QStringList keys;
        for (const auto& entry : list)
            keys << entry->Regulator_Key;
        return keys;
    }
    // Puts key, node kind and parent key into one string, so a single comparison catches a wrong
    // parameter, a wrong order or a parent key left from an old name. An input s of the function G
    // reads "in s kind 6 of G"; inputs come before outputs.
    static QStringList ParameterKinds(FunctionProperties& function)
    {
        QStringList kinds;
        for (const auto& p : *function.Function_Inputs())
            kinds << QStringLiteral("in %1 kind %2 of %3").arg(p->Key).arg(p->NodeKind).arg(p->ParentKeyName);
        for (const auto& p : *function.Function_Outputs())
            kinds << QStringLiteral("out %1 kind %2 of %3").arg(p->Key).arg(p->NodeKind).arg(p->ParentKeyName);
        return kinds;
    }
};

// ---- The design ---------------------------------------------------------------------

TEST_F(SubNodeDialogs, EachDialogHasTheCaptionControlsAndTwipGeometryOfItsDesign)
{
    ZoomForm& zoom = EmptyZoom();
    using TwipsGeometry::PixelRect;
    // One row for each dialog, with sizes and rectangles in twips. A twip is 1/1440 inch, so at 96
    // dots per inch 15 of them make a pixel and a width of 4500 comes to 300 pixels. Both labels
    // of a row end 30 twips before the fields: in the constant's row 225 + 555 and 45 + 735 both
    // give 780, and the fields start at 810.
    struct Case {
        void (*show)(DrawingWindow&);
        int nodeType;
        const char* caption;
        double width, height;
        const char* typeLabel;
        QRect typeLabelRect;
        const char* typeList;
        QRect typeListRect;
        const char* nameLabel;
        QRect nameLabelRect;
        const char* nameBox;
        QRect nameBoxRect;
        QRect ok, cancel;
    };
    const Case cases[] = {
        {ShowConstantProperties, TMark::Constant, "CONSTANT's PROPERTIES", 4500, 1170, "lblType",
         PixelRect(225, 90, 555, 240), "ConstantTypes", PixelRect(810, 60, 3660, 315), "lblName",
         PixelRect(45, 450, 735, 285), "txtConstName", PixelRect(810, 435, 3660, 315),
         PixelRect(1208, 810, 1005, 330), PixelRect(2288, 810, 1005, 330)},
        {ShowAttributeProperties, TMark::Attribute_, "ATTRIBUTE's PROPERTIES", 4470, 1140, "Label1",
         PixelRect(180, 75, 555, 240), "DataTypes", PixelRect(765, 45, 3660, 315), "Label2",
         PixelRect(0, 450, 735, 285), "txtAttributeName", PixelRect(765, 420, 3660, 315),
         PixelRect(1170, 795, 1005, 330), PixelRect(2250, 795, 1005, 330)},
        {ShowParameterProperties, TMark::Parameter, "PARAMETER's PROPERTIES", 4515, 1155, "Label1",
         PixelRect(180, 75, 555, 240), "DataTypes", PixelRect(765, 45, 3705, 315), "Label2",
         PixelRect(0, 435, 735, 285), "txtParamName", PixelRect(765, 420, 3705, 315),
         PixelRect(1170, 795, 1005, 330), PixelRect(2250, 795, 1005, 330)},
        {ShowFunctionProperties, TMark::Function_, "FUNCTION's PROPERTIES", 4560, 1260, "Label1",
         PixelRect(135, 127, 600, 240), "FunctionTypes", PixelRect(765, 90, 3750, 315), "Label2",
         PixelRect(0, 510, 735, 285), "txtFunctionName", PixelRect(765, 495, 3750, 315),
         PixelRect(1260, 900, 1005, 330), PixelRect(2295, 900, 1005, 330)},
    };
    const QFont face = DialogDesign::CaptionFont();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        const auto node = NewNode(zoom, QStringLiteral("n%1").arg(c.nodeType), c.nodeType);
        zoom.ActiveLabel = node->Index();
        c.show(zoom);
        // The loop looks for the visible top-level window that has exactly this title, and so
        // checks the caption too. The active modal widget is just the starting value.
        QWidget* dialog = QApplication::activeModalWidget();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && w->windowTitle() == QLatin1String(c.caption))
                dialog = w;
        ASSERT_NE(dialog, nullptr);
        auto& prop = dynamic_cast<SubNodeProp&>(*dialog);
        EXPECT_EQ(dialog->size(), DialogDesign::ClientSize(c.width, c.height));
        EXPECT_EQ(dialog->minimumSize(), dialog->maximumSize()) << "fixed size";
        EXPECT_EQ(dialog->parentWidget(), nullptr) << "a disabled parent would disable it";
        // Compared for equality under the mask because the Qt window types share bits. Testing for
        // a common bit with Qt::Tool would also succeed for a plain window or an ordinary dialog.
        EXPECT_EQ(dialog->windowFlags() & Qt::WindowType_Mask, Qt::Tool);
        EXPECT_TRUE(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(dialog->windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
        // The dialog holds the user by disabling the main window, so closing it has to enable that
        // window again, as the end of the loop checks.
        EXPECT_FALSE(main->isEnabled());
        EXPECT_TRUE(dialog->isEnabled());

        // The rectangle of txtType is that of the type list, because the one stands in for the
        // other: TypeListShown() tells which of them is visible.
        const struct {
            const char* name;
            QWidget* control;
            QRect rect;
        } controls[] = {
            {c.typeLabel, &prop.TypeLabel(), c.typeLabelRect},
            {c.typeList, &prop.TypeList(), c.typeListRect},
            {"txtType", &prop.txtType(), c.typeListRect},
            {c.nameLabel, &prop.NameLabel(), c.nameLabelRect},
            {c.nameBox, &prop.NameBox(), c.nameBoxRect},
            {"OK", &prop.OK(), c.ok},
            {"Cancel", &prop.Cancel(), c.cancel},
        };
        for (const auto& control : controls) {
            EXPECT_EQ(control.control->objectName(), QLatin1String(control.name));
            EXPECT_EQ(control.control->geometry(), control.rect) << control.name;
        }
        EXPECT_EQ(prop.TypeLabel().text(), "TYPE:");
        EXPECT_EQ(prop.NameLabel().text(), "NAME:");
        EXPECT_EQ(prop.OK().text(), "OK");
        EXPECT_EQ(prop.Cancel().text(), "CANCEL");
        for (QLabel* label : {&prop.TypeLabel(), &prop.NameLabel()}) {
            EXPECT_TRUE(label->alignment() & Qt::AlignRight);
            EXPECT_TRUE(label->font().bold());
            EXPECT_EQ(label->font().family(), face.family());
            EXPECT_LE(label->font().pointSizeF(), 9.75);
        }
        EXPECT_TRUE(prop.OK().isDefault());
        EXPECT_FALSE(prop.TypeList().isEditable());
        EXPECT_FALSE(prop.txtType().isEnabled());
        // The picture's name takes the caption up to its first apostrophe, so "CONSTANT's
        // PROPERTIES" is saved as dialog-CONSTANT.png.
        dialog->grab().save(
            ShotPath(QStringLiteral("dialog-%1.png").arg(QString::fromLatin1(c.caption).section(u'\'', 0, 0))));
        prop.Cancel().click();
        ProcessDeletes();
        EXPECT_TRUE(main->isEnabled());
    }
}

TEST_F(SubNodeDialogs, WithoutAnActiveNodeOfItsKindNoDialogOpens)
{
    ZoomForm& zoom = EmptyZoom();
    const auto attribute = NewNode(zoom, "a", TMark::Attribute_);
    // With a single node placed, -1 and Index() + 1 belong to no node, while the last value is a
    // real node of the wrong kind for the three dialogs tried. The attribute dialog is kept out of
    // the loop, since on that last value it would rightly open.
    for (const int active : {-1, 0, attribute->Index() + 1, attribute->Index()}) {
        SCOPED_TRACE(active);
        zoom.ActiveLabel = active;
        ShowConstantProperties(zoom);
        ShowParameterProperties(zoom);
        ShowFunctionProperties(zoom);
        EXPECT_EQ(ConstantProp::Loaded(), nullptr);
        EXPECT_EQ(ParameterProp::Loaded(), nullptr);
        EXPECT_EQ(FunctionProp::Loaded(), nullptr);
        EXPECT_TRUE(main->isEnabled());
    }
    zoom.ActiveLabel = -1;
    ShowAttributeProperties(zoom);
    EXPECT_EQ(AttributeProp::Loaded(), nullptr);
}

// ---- ConstantProp ------------------------------------------------------------------------

TEST_F(SubNodeDialogs, AConstantOpensNotReadyWithItsTypeChosenAndItsCaptionToEdit)
{
    ZoomForm& zoom = EmptyZoom();
    const auto c1 = NewNode(zoom, "C1", TMark::Constant);
    // The type number is also the row in the list, so 1 must come up as the current index 1.
    ParameterOf(*c1).Parameter_Type = 1;
    ConstantProp& dialog = OpenConstant(zoom, *c1);

    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(main->isEnabled());
    // Nothing has been typed yet, so the mark comes from opening alone. Attributes and parameters
    // differ: they stay ready while open and are marked when closed with an empty name.
    EXPECT_FALSE(c1->Ready()) << "the dialog's own filling counts as an edit";
    EXPECT_TRUE(dialog.TypeListShown());
    EXPECT_FALSE(dialog.TypeList().isHidden());
    EXPECT_TRUE(dialog.txtType().isHidden());
    EXPECT_EQ(ItemsOf(dialog.TypeList()), DataTypeNames.names());
    EXPECT_EQ(dialog.TypeList().currentIndex(), 1);
    EXPECT_EQ(dialog.NameBox().text(), "C1");
    EXPECT_TRUE(dialog.NameBox().isEnabled());

    // Opening it again only brings it forward.
    ShowConstantProperties(zoom);
    EXPECT_EQ(ConstantProp::Loaded(), &dialog);

    dialog.Cancel().click();
    ProcessDeletes();
    EXPECT_EQ(ConstantProp::Loaded(), nullptr);
    EXPECT_TRUE(main->isEnabled());
    EXPECT_FALSE(c1->Ready()) << "a fresh constant stays not ready";
    EXPECT_EQ(ParameterOf(*c1).Parameter_Name, "C1");
}

// The cases fix the order of the checks: empty name, number, missing type, dot. "1E3" without a
// type is refused as a number, so that check precedes the type; "a.b" without a type is refused
// for the type, and for its dot once a type is chosen. "1.5" has both faults and is refused as a
// number.
TEST_F(SubNodeDialogs, AConstantsOKRefusesInItsOrderAndThenNamesAndTypesIt)
{
    ZoomForm& zoom = EmptyZoom();
    const auto c1 = NewNode(zoom, "C1", TMark::Constant);
    ConstantProp& dialog = OpenConstant(zoom, *c1);
    // More than plain digits counts as a number: an exponent as in "1E3", blanks around the digit
    // as in " 7 ", and the hexadecimal prefix of "&H10".
    const struct {
        const char* name;
        bool typeChosen;
        QString refusal;
    } cases[] = {
        {"", true, "PLEASE GIVE A VALID NAME"},
        {"", false, "PLEASE GIVE A VALID NAME"},
        {"1E3", false, kNumeric},
        {" 7 ", true, kNumeric},
        {"&H10", true, kNumeric},
        {"a.b", false, "PLEASE SELECT ONE OF THE SUPPORTED DATATYPES"},
        {"Rate", false, "PLEASE SELECT ONE OF THE SUPPORTED DATATYPES"},
        {"a.b", true, "DOTS ARE NOT ALLLOWED IN NAMES"},
        {"1.5", true, kNumeric},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An index of -1 clears the choice in a combo box. It is set anew for each case, as the
        // dialog stays open from one refusal to the next.
        dialog.TypeList().setCurrentIndex(c.typeChosen ? 0 : -1);
        TypeName(dialog.NameBox(), QString::fromLatin1(c.name));
        EXPECT_EQ(Refusal(dialog), c.refusal);
        EXPECT_EQ(c1->Caption(), "C1") << "nothing written";
        // Back in the name box, a name typed replaces the one refused.
        if (c.refusal == kNumeric) {
            // The refused text is left selected, so the user's next key replaces it.
            EXPECT_EQ(dialog.NameBox().selectedText().toStdString(), dialog.NameBox().text().toStdString());
        }
    }

    dialog.TypeList().setCurrentIndex(0);
    TypeName(dialog.NameBox(), "Rate");
    EXPECT_FALSE(c1->Ready());
    dialog.OK().click();
    ProcessDeletes();
    EXPECT_EQ(ConstantProp::Loaded(), nullptr);
    EXPECT_TRUE(main->isEnabled());
    // A constant without edges is known by its name alone, so the record's name and key and the
    // node's caption and key name all become "Rate". The tooltip is built as name(type), and type
    // 0 is Integer.
    const ParameterProperties& record = ParameterOf(*c1);
    EXPECT_EQ(record.Parameter_Name, "Rate");
    EXPECT_EQ(record.Key, "Rate");
    EXPECT_EQ(record.Parameter_Type, 0);
    EXPECT_EQ(record.LabelIndex, c1->Index());
    EXPECT_EQ(c1->Caption(), "Rate");
    EXPECT_EQ(c1->KeyName(), "Rate");
    EXPECT_EQ(c1->ToolTipText(), "Rate(Integer)");
    EXPECT_TRUE(c1->Ready());
}

// The keys go to the name box, where the user's cursor is, and not to a button. Escape drops the
// typed name but does not make the constant ready again, while Return applies the name and does.
TEST_F(SubNodeDialogs, EnterAnswersOKAndEscapeCancel)
{
    ZoomForm& zoom = EmptyZoom();
    const auto c1 = NewNode(zoom, "C1", TMark::Constant);
    ConstantProp& first = OpenConstant(zoom, *c1);
    TypeName(first.NameBox(), "Rate");
    QTest::keyClick(&first.NameBox(), Qt::Key_Escape);
    ProcessDeletes();
    EXPECT_EQ(ConstantProp::Loaded(), nullptr);
    EXPECT_EQ(c1->Caption(), "C1");
    EXPECT_FALSE(c1->Ready());

    ConstantProp& second = OpenConstant(zoom, *c1);
    TypeName(second.NameBox(), "Rate");
    QTest::keyClick(&second.NameBox(), Qt::Key_Return);
    ProcessDeletes();
    EXPECT_EQ(ConstantProp::Loaded(), nullptr);
    EXPECT_EQ(c1->Caption(), "Rate");
    EXPECT_TRUE(c1->Ready());
}

// The zoomed activity A1 with the parameter P regulated by the constant K.
TEST_F(SubNodeDialogs, AConstantThatRegulatesShowsItsTypeReadOnlyAndCanStillBeRenamed)
{
    auto a1 = Activity("A1");
    // The type 1 belongs to P; the entry for K names no type. The zoom's node for K still shows
    // Varchar, so it has taken the type from the parameter it regulates.
    Parameter(*a1, "P", 1)->RegulatedFrom()->Add("K", SourceKindConstant, "K");
    ZoomForm& zoom = Zoom(*a1);
    const auto k = ZoomNode("K");
    ASSERT_NE(k, nullptr);
    ASSERT_EQ(k->StartingLines().Count(), 1);
    // Set by hand so that the checks below can tell whether the dialog marks the node. With the
    // type list shown, opening would already have cleared it.
    k->setReady(true);

    ConstantProp& dialog = OpenConstant(zoom, *k);
    EXPECT_FALSE(dialog.TypeListShown());
    EXPECT_TRUE(dialog.TypeList().isHidden());
    EXPECT_FALSE(dialog.txtType().isHidden());
    EXPECT_EQ(dialog.txtType().text(), "Varchar");
    EXPECT_TRUE(dialog.NameBox().isEnabled());
    EXPECT_TRUE(k->Ready()) << "with the list hidden nothing marks it";
    dialog.grab().save(ShotPath("dialog-CONSTANT-read-only.png"));

    // The same steps on a node with its type list shown would leave it not ready, as the test of
    // the free attribute and parameter checks.
    TypeName(dialog.NameBox(), "");
    dialog.Cancel().click();
    ProcessDeletes();
    EXPECT_TRUE(k->Ready()) << "an empty name with the list hidden marks nothing";

    ConstantProp& again = OpenConstant(zoom, *k);
    TypeName(again.NameBox(), "K2");
    again.OK().click();
    ProcessDeletes();
    const ParameterProperties& record = ParameterOf(*k);
    EXPECT_EQ(record.Parameter_Name, "K2");
    EXPECT_EQ(record.Key, "K2");
    // Still Varchar: with the list hidden, OK takes the new name and leaves the type alone.
    EXPECT_EQ(record.Parameter_Type, 1);
    EXPECT_EQ(k->ToolTipText(), "K2(Varchar)");
    EXPECT_TRUE(k->Ready());
}

// The zoomed activity A1 with the parameter P regulated by the constant K.
TEST_F(SubNodeDialogs, ARenamedConstantIsRecordedUnderItsNewNameWhereItRegulates)
{
    auto a1 = Activity("A1");
    Parameter(*a1, "P")->RegulatedFrom()->Add("K", SourceKindConstant, "K");
    ZoomForm& zoom = Zoom(*a1);
    const auto k = ZoomNode("K");
    ASSERT_NE(k, nullptr);
    const auto p = ZoomNode("A1.PARAM.P");
    ASSERT_EQ(Keys(*ParameterOf(*k).RegulatorFor()), QStringList({"A1.PARAM.P"}));

    ConstantProp& dialog = OpenConstant(zoom, *k);
    TypeName(dialog.NameBox(), "K2");
    dialog.OK().click();
    ProcessDeletes();

    // The parameter's entry is keyed by the constant's name, so renaming K has to rewrite this
    // other end as well. The constant's own entry holds the parameter's key, "A1.PARAM.P", and
    // stays as it was. An entry left under "K" would no longer match the node "K2" when the
    // parameters are expanded again.
    EXPECT_EQ(Keys(*ParameterOf(*p).RegulatedFrom()), QStringList({"K2"}));
    ASSERT_NE(ParameterOf(*p).RegulatedFrom()->Item("K2"), nullptr);
    EXPECT_EQ(ParameterOf(*p).RegulatedFrom()->Item("K2")->Regulator_name, "K2");
    EXPECT_EQ(Keys(*ParameterOf(*k).RegulatorFor()), QStringList({"A1.PARAM.P"}));
    EXPECT_EQ(EdgeCount(zoom, EdgeTypeRegulator), 1);

    // Shown again, the parameter finds its constant under the new name.
    zoom.CollapseActivityParameters(zoom.CentralActivityNo);
    zoom.ExpandActivityParameters(zoom.CentralActivityNo);
    EXPECT_EQ(ZoomNode("K"), nullptr) << "no second constant under the old name";
    EXPECT_EQ(EdgeCount(zoom, EdgeTypeRegulator), 1);
}

TEST_F(SubNodeDialogs, ANameAnotherNodeHoldsKeepsTheDialogOpen)
{
    ZoomForm& zoom = EmptyZoom();
    NewNode(zoom, "Taken", TMark::Constant);
    const auto c1 = NewNode(zoom, "C1", TMark::Constant);
    ConstantProp& dialog = OpenConstant(zoom, *c1);
    // The clash shows up when the name is given to the node, after the caption has been set. Until
    // another name is accepted the caption reads "Taken", the key name is "Error_myCode" and the
    // record still says "C1".
    TypeName(dialog.NameBox(), "Taken");
    prompts.answer(MsgResult::OK);
    dialog.OK().click();
    EXPECT_EQ(prompts.last().title, "DUPLICATE NAME!");
    EXPECT_EQ(ConstantProp::Loaded(), &dialog);
    EXPECT_EQ(c1->KeyName(), "Error_myCode");
    EXPECT_EQ(c1->Caption(), "Taken") << "the caption set stays";
    EXPECT_EQ(ParameterOf(*c1).Parameter_Name, "C1");

    // A second name must succeed from that in-between state and bring key name and record into
    // line. No answer is queued for this click, as no message is expected.
    TypeName(dialog.NameBox(), "Free");
    dialog.OK().click();
    ProcessDeletes();
    EXPECT_EQ(c1->KeyName(), "Free");
    EXPECT_EQ(ParameterOf(*c1).Key, "Free");
}

TEST_F(SubNodeDialogs, ATypeTheNamesNoLongerHoldIsNoChoice)
{
    ZoomForm& zoom = EmptyZoom();
    const auto c1 = NewNode(zoom, "C1", TMark::Constant);
    // No name has the position 99. The list then shows no choice, and OK refuses until the user
    // picks a type.
    ParameterOf(*c1).Parameter_Type = 99;
    ConstantProp& dialog = OpenConstant(zoom, *c1);
    EXPECT_EQ(dialog.TypeList().currentIndex(), -1);
    EXPECT_EQ(Refusal(dialog), "PLEASE SELECT ONE OF THE SUPPORTED DATATYPES");
    dialog.Cancel().click();
    ProcessDeletes();

    auto a1 = zoom.Labels().Add(300, 1050, 300, 450, "A1", TMark::Activity);
    const auto attribute = NewNode(zoom, "a", TMark::Attribute_);
    AttributeOf(*attribute).Attribute_Type = 99;
    // The edge ends on the attribute, which is what makes its type read-only. The unknown type
    // then shows as an empty txtType, as there is no list to show without a choice.
    zoom.Lines().addFullLine(a1->Index(), 1, attribute->Index(), 2, EdgeTypePartOf, AngleVerticalUp);
    AttributeProp& fixed = Open<AttributeProp>(ShowAttributeProperties, zoom, *attribute);
    EXPECT_FALSE(fixed.TypeListShown());
    EXPECT_EQ(fixed.txtType().text(), "");
}

// The data types read again while the dialog is open, after another program
// changed them: the list shows them, the type chosen where it stands now;
// one the catalog lost is no choice, but the node keeps it.
TEST_F(SubNodeDialogs, AReloadOfTheDataTypesKeepsTheTypeChosenAndTheNodesType)
{
    ZoomForm& zoom = EmptyZoom();
    const auto c1 = NewNode(zoom, "C1", TMark::Constant);
    ParameterOf(*c1).Parameter_Type = 1;
    ConstantProp& dialog = OpenConstant(zoom, *c1);
    // Compares by name because a reload may move the numbers: Varchar is at 1 when the dialog
    // opens and comes first in the list after the first reload. A fixed number would say nothing
    // about whether the type was kept.
    const auto nodesType = [&] { return DataTypeNames.nameOrEmpty(ParameterOf(*c1).Parameter_Type); };

    ReplaceCatalogNames(TypeCatalog::DataTypes, DataTypeNames, {"Varchar", "Integer", "[DEFINED BY SOURCE]", "Date"});
    EXPECT_EQ(ItemsOf(dialog.TypeList()), DataTypeNames.names());
    EXPECT_EQ(dialog.TypeList().currentText(), "Varchar");
    EXPECT_EQ(nodesType(), "Varchar");

    // This reload drops Varchar. The dialog's list loses its choice, but the number in the record
    // must still resolve to "Varchar", so that a cancelled dialog doesn't cost the node its type.
    ReplaceCatalogNames(TypeCatalog::DataTypes, DataTypeNames, {"Integer", "[DEFINED BY SOURCE]", "Date"});
    EXPECT_EQ(ItemsOf(dialog.TypeList()), DataTypeNames.names());
    EXPECT_EQ(dialog.TypeList().currentIndex(), -1);
    EXPECT_EQ(nodesType(), "Varchar");
    EXPECT_EQ(Refusal(dialog), "PLEASE SELECT ONE OF THE SUPPORTED DATATYPES");
    dialog.Cancel().click();
    ProcessDeletes();
    EXPECT_EQ(nodesType(), "Varchar") << "a cancelled dialog changes nothing";
}

// ---- AttributeProp and ParameterProp -----------------------------------------------------

// The zoomed activity A1 with the input IN1, whose node has its part-of edge.
TEST_F(SubNodeDialogs, AnAttributeWithAnEdgeIntoItKeepsItsTypeAndItsKey)
{
    auto a1 = Activity("A1");
    Input(*a1, "IN1", 1);
    ZoomForm& zoom = Zoom(*a1);
    const auto input = ZoomNode("A1.IN.IN1");
    ASSERT_NE(input, nullptr);
    input->setReady(true);

    AttributeProp& dialog = Open<AttributeProp>(ShowAttributeProperties, zoom, *input);
    EXPECT_FALSE(dialog.TypeListShown());
    EXPECT_EQ(dialog.txtType().text(), "Varchar");
    EXPECT_EQ(dialog.NameBox().text(), "IN1");
    // With an edge into the attribute, a new name changes the name, caption and tooltip but not
    // the key. Other records refer to the input as "A1.IN.IN1", and those references stay valid.
    // On a free attribute the key follows the name.
    TypeName(dialog.NameBox(), "Renamed");
    dialog.OK().click();
    ProcessDeletes();
    const AttributeProperties& record = AttributeOf(*input);
    EXPECT_EQ(record.Attribute_Name, "Renamed");
    EXPECT_EQ(input->Caption(), "Renamed");
    EXPECT_EQ(record.Key, "IN1");
    EXPECT_EQ(input->KeyName(), "A1.IN.IN1");
    EXPECT_EQ(record.Attribute_Type, 1);
    EXPECT_TRUE(record.Changed);
    EXPECT_EQ(input->ToolTipText(), "Renamed(Varchar)");
    EXPECT_TRUE(input->Ready());
}

// RS1 (the attributes X and Y, of the columns SRC.T.X and SRC.T.Y) feeds the
// zoomed A1's input RS1_X; A2, on the canvas only, takes X as well.
class RecordSetAttributeOnTheZoom : public SubNodeDialogs {
protected:
    // Builds the canvas first, then takes its description, then opens the zoom. Any later
    // difference from canvasBefore was therefore made by the zoom.
    void SetUp() override
    {
        SubNodeDialogs::SetUp();
        a1 = Activity("A1", 3000, 1000);
        rs1 = RecordSet("RS1", 100, 500);
        a2 = Activity("A2", 3000, 4000);
        // DB2Key maps an attribute's key to its column, with the column given first to Add:
        // Find("X") leads to "SRC.T.X". A rename must carry this entry along.
        for (const char* key : {"X", "Y"}) {
            Attribute(*rs1, key)->Attribute_Name = key;
            RecordSetOf(*rs1).DB2Key()->Add(QStringLiteral("SRC.T.") + key, key);
        }
        // Each relationship is recorded at both ends: the taker's input names "RS1.X" as its
        // provider, and X names the input, such as "A1.IN.RS1_X". A rename of X has to reach the
        // first kind of entry; the second keeps its key.
        for (const auto& taker : {a1, a2}) {
            const auto input = Input(*taker, "RS1_X");
            input->Tag = SourceKindRecordSet;
            input->ProvidedFrom()->Add("RS1", SourceKindRecordSet, "RS1.X");
            RecordSetOf(*rs1).RecordSet_Outputs()->Item("X")->ProviderFor()->Add(
                taker->KeyName(), SourceKindRecordSet, taker->KeyName() + ".IN.RS1_X");
        }
        // Only A1 is joined to RS1 by an edge on the canvas. A2 has its entries but no place on
        // the zoom, so its reference can be updated just by the applying step.
        Feed(*rs1, *a1);
        canvasBefore = CanvasRecords();
        zoom = &Zoom(*a1);
        x = ZoomNode("RS1.X");
        ASSERT_NE(x, nullptr);
    }

    // Joins the three records into one list, so one comparison covers every node that a rename
    // could touch on the canvas.
    QStringList CanvasRecords() const
    {
        return DescribeRecord(rs1->Properties().get()) + DescribeRecord(a1->Properties().get()) +
               DescribeRecord(a2->Properties().get());
    }
    // The dialog on X, the name typed, OK.
    void NameX(const QString& name)
    {
        // Leaves the outcome to the caller: after a refusal the dialog is still loaded and has to
        // be cancelled, after success it has closed and ProcessDeletes is due.
        AttributeProp& dialog = Open<AttributeProp>(ShowAttributeProperties, *zoom, *x);
        EXPECT_FALSE(dialog.TypeListShown()) << "its part-of edge fixes its type";
        // As pasted: characters that show nothing have no key.
        dialog.NameBox().setText(name);
        dialog.OK().click();
    }
    // Gives key and name together, in the order of the collection. "grand|grand" ahead of "Y|Y"
    // shows that both were renamed and that the attribute kept its place.
    static QStringList KeysOf(const RecordSet_Outputs& attributes)
    {
        QStringList keys;
        for (const auto& attribute : attributes)
            keys << attribute->Key + u'|' + attribute->Attribute_Name;
        return keys;
    }
    static QStringList SourcesOf(const LabelsD& activity)
    {
        QStringList keys;
        for (const auto& entry : *ActivityOf(activity).Act_Inputs()->Item("RS1_X")->ProvidedFrom())
            keys << entry->Provider_Key;
        return keys;
    }
    // The answer decides what becomes of the zoom's changes: Yes applies them to the canvas, No
    // drops them. It is queued first because CloseWindow asks while it runs. A failed ASSERT in
    // here ends this helper but not the test that called it.
    void CloseZoom(MsgResult answer)
    {
        prompts.answer(answer);
        ASSERT_TRUE(zoom->CloseWindow());
        ProcessDeletes();
    }

    // a1, rs1 and a2 are nodes of the canvas, while x is the zoom's node for the attribute X.
    // Reading the zoom's copies of the others takes ZoomNode.
    std::shared_ptr<LabelsD> a1, rs1, a2, x;
    ZoomForm* zoom = nullptr;
    QStringList canvasBefore;
};

// A name the rename refuses is refused with its box, before anything changes:
// another attribute's key, its own key in other letters, a node's name.
TEST_F(RecordSetAttributeOnTheZoom, ANameTheRecordSetEditorRefusesIsRefusedWithItsBox)
{
    const QStringList zoomBefore = DescribeRecord(ZoomNode("RS1")->Properties().get());
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"Y", "THERE IS ALLREADY ONE OTHER RECORDSET OUTPUT WITH THE SAME NAME!!"},
        {"x", "THERE IS ALLREADY ONE OTHER RECORDSET OUTPUT WITH THE SAME NAME!!"},
        {"Y\u200b", "THERE IS ALLREADY ONE OTHER RECORDSET OUTPUT WITH THE SAME NAME!!"},
        {"A1", "A NODE WITH THE SAME NAME ALLREADY EXISTS!!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the earlier calls so that the count of one below belongs to this case: a single
        // message, with no second refusal after it.
        prompts.clear();
        prompts.answer(MsgResult::OK);
        NameX(QString::fromUtf8(c.name));
        ASSERT_EQ(prompts.calls().size(), 1u);
        EXPECT_EQ(prompts.last().text, c.text);
        EXPECT_EQ(prompts.last().title, "DUPLICATE NAME");
        EXPECT_EQ(prompts.last().icon, MsgIcon::Critical);
        ASSERT_NE(AttributeProp::Loaded(), nullptr) << "the dialog stays open";
        AttributeProp::Loaded()->Cancel().click();
        ProcessDeletes();
        EXPECT_EQ(x->KeyName(), "RS1.X");
        EXPECT_EQ(x->Caption(), "X");
        EXPECT_EQ(DescribeRecord(ZoomNode("RS1")->Properties().get()), zoomBefore);
    }
}

// The new name becomes the attribute's key in its place, with its column,
// as the recordset editor renames it; the entries that name it follow, on
// the zoom at once and on the canvas, also where no zoom node shows them,
// when the zoom is applied.
TEST_F(RecordSetAttributeOnTheZoom, ANewNameBecomesItsKeyAndTheTakersFollowWhenApplied)
{
    // Counted before the rename, because the edge is drawn again and must neither be lost nor
    // doubled.
    const int providerEdges = EdgeCount(*zoom, EdgeTypeProvider);
    NameX("grand");
    ProcessDeletes();
    EXPECT_EQ(AttributeProp::Loaded(), nullptr);

    auto& copy = RecordSetOf(*ZoomNode("RS1"));
    EXPECT_EQ(KeysOf(*copy.RecordSet_Outputs()), QStringList({"grand|grand", "Y|Y"}));
    const auto grand = copy.RecordSet_Outputs()->Item("grand");
    // Compares the pointers: the node must show the very object that the collection holds. With a
    // separate copy, later edits through the node would miss the recordset.
    EXPECT_EQ(x->Properties(), grand) << "the node shows the collection's record";
    EXPECT_EQ(grand->LabelIndex, x->Index());
    EXPECT_TRUE(grand->Changed);
    EXPECT_EQ(x->KeyName(), "RS1.grand");
    EXPECT_EQ(x->Caption(), "grand");
    EXPECT_EQ(x->ToolTipText(), "grand(Integer)");
    ASSERT_NE(copy.DB2Key()->Find("grand"), nullptr);
    EXPECT_EQ(*copy.DB2Key()->Find("grand"), "SRC.T.X");
    EXPECT_EQ(copy.DB2Key()->Find("X"), nullptr);
    EXPECT_EQ(SourcesOf(*ZoomNode("A1")), QStringList({"RS1.grand"}));
    // The relationship's edge, drawn again between the same nodes.
    EXPECT_EQ(EdgeCount(*zoom, EdgeTypeProvider), providerEdges);
    // Finds the edge by the line index in the attribute's own entry, so the entry must have been
    // given the index of the redrawn line. Its key is still "A1.IN.RS1_X", since the taker's input
    // was not renamed.
    const auto edge = zoom->Lines().Item(QString::number(grand->ProviderFor()->Item("A1.IN.RS1_X")->LineIndex));
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->FromLabel(), x->Index());
    EXPECT_EQ(edge->ToLabel(), ZoomNode("A1.IN.RS1_X")->Index());
    EXPECT_EQ(CanvasRecords(), canvasBefore) << "the canvas waits for the zoom to be applied";

    CloseZoom(MsgResult::Yes);
    auto& applied = RecordSetOf(*rs1);
    EXPECT_EQ(KeysOf(*applied.RecordSet_Outputs()), QStringList({"grand|grand", "Y|Y"}));
    ASSERT_NE(applied.DB2Key()->Find("grand"), nullptr);
    EXPECT_EQ(*applied.DB2Key()->Find("grand"), "SRC.T.X");
    EXPECT_EQ(SourcesOf(*a1), QStringList({"RS1.grand"}));
    EXPECT_EQ(SourcesOf(*a2), QStringList({"RS1.grand"})) << "a taker the zoom did not show";
}

TEST_F(RecordSetAttributeOnTheZoom, AZoomNotAppliedLeavesTheAttributeAsItWas)
{
    NameX("grand");
    ProcessDeletes();
    // Makes sure that the rename really took effect on the zoom. Without this the unchanged canvas
    // below would prove nothing.
    ASSERT_EQ(x->KeyName(), "RS1.grand");
    CloseZoom(MsgResult::No);
    EXPECT_EQ(CanvasRecords(), canvasBefore);
}

TEST_F(SubNodeDialogs, AFreeAttributeOrParameterTakesTypeKeyAndNameAndIsMarkedNotReadyOnlyByClosing)
{
    ZoomForm& zoom = EmptyZoom();
    const struct {
        void (*show)(DrawingWindow&);
        int nodeType;
    } cases[] = {{ShowAttributeProperties, TMark::Attribute_}, {ShowParameterProperties, TMark::Parameter}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nodeType);
        const auto node = NewNode(zoom, QStringLiteral("m%1").arg(c.nodeType), c.nodeType);
        auto& member = dynamic_cast<MemberRecord&>(*node->Properties());
        zoom.ActiveLabel = node->Index();
        c.show(zoom);
        // One branch is cast to the base class because the conditional operator needs a common
        // type for the two unrelated dialog classes.
        SubNodeProp* dialog = c.nodeType == TMark::Attribute_ ? static_cast<SubNodeProp*>(AttributeProp::Loaded())
                                                              : ParameterProp::Loaded();
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->TypeListShown());
        // Unlike a constant, an attribute or parameter is not marked by the filling of the dialog,
        // nor by the typing below. The mark is set when the dialog closes with an empty name.
        EXPECT_TRUE(node->Ready()) << "opening marks nothing";
        dialog->TypeList().setCurrentIndex(1);
        TypeName(dialog->NameBox(), "col");
        EXPECT_TRUE(node->Ready());
        dialog->OK().click();
        ProcessDeletes();
        EXPECT_EQ(MemberType(member), 1);
        EXPECT_EQ(MemberName(member), "col");
        EXPECT_EQ(member.Key, "col");
        EXPECT_EQ(member.LabelIndex, node->Index());
        EXPECT_TRUE(member.Changed);
        EXPECT_EQ(node->ToolTipText(), "col(Varchar)");
        EXPECT_TRUE(node->Ready());

        c.show(zoom);
        dialog = c.nodeType == TMark::Attribute_ ? static_cast<SubNodeProp*>(AttributeProp::Loaded())
                                                 : ParameterProp::Loaded();
        ASSERT_NE(dialog, nullptr);
        // Cancelling doesn't write the empty name, so the key stays "col", but the close still
        // marks the node not ready.
        TypeName(dialog->NameBox(), "");
        dialog->Cancel().click();
        ProcessDeletes();
        EXPECT_FALSE(node->Ready()) << "closed with an empty name";
        EXPECT_EQ(member.Key, "col");
    }
}

// ---- FunctionProp ------------------------------------------------------------------------------

TEST_F(SubNodeDialogs, AFreeFunctionIsCollapsedAndOffersTheFunctionTypesReadAfresh)
{
    ZoomForm& zoom = EmptyZoom();
    const auto f = FreeFunction(zoom, "F", 0);
    zoom.ExpandFunction(f->Index());
    // Shows that the input's node was there, so that its absence once the dialog is open can be
    // put down to the dialog's collapse.
    ASSERT_NE(ZoomNode("F.IN.x"), nullptr);
    // Added after SetUp has loaded the names. "Trim" can appear in the list only if opening the
    // dialog reads the catalog again.
    repository->connect().exec(QStringLiteral("INSERT INTO FunctionTypes VALUES (?,?)"),
                               {QStringLiteral("Trim"), QString()});

    FunctionProp& dialog = OpenFunction(zoom, *f);
    EXPECT_FALSE(f->Expanded());
    EXPECT_EQ(ZoomNode("F.IN.x"), nullptr);
    EXPECT_EQ(ItemsOf(dialog.TypeList()), QStringList({"Upper", "Lower", "Trim"}));
    EXPECT_EQ(dialog.TypeList().currentIndex(), 0);
    EXPECT_EQ(dialog.NameBox().text(), "F");
    EXPECT_TRUE(dialog.NameBox().isEnabled());
    EXPECT_TRUE(dialog.txtType().isHidden());
    dialog.Cancel().click();
    ProcessDeletes();
    EXPECT_FALSE(f->Expanded()) << "collapsed though cancelled";
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(f->Ready()) << "a function's readiness is never touched";
}

// The order differs from a constant's: type, empty name, dot, number, and last the name of the
// chosen type. So "1.5" is refused here for its dot, where a constant refuses it as a number.
// "Upper" fails the last check because row 0 is the type of that name.
TEST_F(SubNodeDialogs, AFunctionsOKRefusesInItsOrder)
{
    ZoomForm& zoom = EmptyZoom();
    const auto f = FreeFunction(zoom, "F", 0);
    FunctionProp& dialog = OpenFunction(zoom, *f);
    const struct {
        const char* name;
        bool typeChosen;
        QString refusal;
    } cases[] = {
        {"", false, "PLEASE SELECT ONE OF THE SUPPORTED FUNCTION TYPES"},
        {"", true, "PLEASE GIVE A NAME FOR THIS FUNCTION "},
        {"1.5", true, "DOTS ARE NOT ALLLOWED IN NAMES"},
        {"12", true, kNumeric},
        {"Upper", true, kSameName},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialog.TypeList().setCurrentIndex(c.typeChosen ? 0 : -1);
        TypeName(dialog.NameBox(), QString::fromLatin1(c.name));
        EXPECT_EQ(Refusal(dialog), c.refusal);
        EXPECT_EQ(f->Caption(), "F");
        if (c.refusal == kNumeric) {
            EXPECT_EQ(dialog.NameBox().selectedText().toStdString(), dialog.NameBox().text().toStdString());
        }
    }
}

TEST_F(SubNodeDialogs, AnotherTypeRebuildsAFreeFunctionsParametersAndTheSameTypeChangesNothing)
{
    ZoomForm& zoom = EmptyZoom();
    const auto f = FreeFunction(zoom, "F", 0);
    zoom.ExpandFunction(f->Index());

    FunctionProp& dialog = OpenFunction(zoom, *f);
    dialog.TypeList().setCurrentIndex(1);
    TypeName(dialog.NameBox(), "G");
    dialog.OK().click();
    ProcessDeletes();
    EXPECT_EQ(FunctionProp::Loaded(), nullptr);
    FunctionProperties& typed = FunctionOf(*f);
    EXPECT_EQ(typed.Function_Type, 1);
    EXPECT_EQ(typed.Function_Name, "G");
    EXPECT_EQ(typed.Function_Key, "G");
    EXPECT_EQ(f->KeyName(), "G");
    EXPECT_EQ(f->ToolTipText(), "G(Lower)");
    // The parameters are those of "Lower", and their parent is the new key "G", not "F". Name and
    // type were changed in one OK, so the rebuilt parameters must carry the name given with them.
    EXPECT_EQ(ParameterKinds(typed), QStringList({"in s kind 6 of G", "in t kind 6 of G", "out u kind 5 of G"}));
    EXPECT_FALSE(f->Expanded()) << "the function stays collapsed";
    EXPECT_EQ(ZoomNode("G.IN.s"), nullptr);

    // Kept as pointers: if OK with the same type rebuilt the parameters, the input s would be a
    // new object with equal contents, which a comparison of keys would not notice.
    const auto record = f->Properties();
    const auto input = typed.Function_Inputs()->Item("s");
    FunctionProp& same = OpenFunction(zoom, *f);
    EXPECT_EQ(same.TypeList().currentIndex(), 1);
    same.OK().click();
    ProcessDeletes();
    EXPECT_EQ(f->Properties(), record);
    EXPECT_EQ(FunctionOf(*f).Function_Inputs()->Item("s"), input);
}

// The name box shows the function's key, "A1.F1", as a collapse names it:
// a name with a dot, which OK would refuse if it were the user's to give.
TEST_F(SubNodeDialogs, AFunctionOfAnActivityShowsItsTypeAndNameReadOnlyAndOKClosesChangingNothing)
{
    auto a1 = Activity("A1");
    TypeFunction(*a1, "F1", 1, 1);
    ZoomForm& zoom = Zoom(*a1);
    const auto f1 = ZoomNode("A1.F1");
    ASSERT_NE(f1, nullptr);
    ASSERT_TRUE(f1->Expanded());

    // Its key as its name, and then the name of its type.
    for (const char* name : {"A1.F1", "Upper"}) {
        SCOPED_TRACE(name);
        // Written straight into the record, as the dialog would not accept it. On a free function
        // "A1.F1" would be refused for its dot and "Upper" for being the name of the type, so OK
        // must skip the name checks when the name is read-only.
        FunctionOf(*f1).Function_Name = QString::fromLatin1(name);
        const QStringList before = DescribeRecord(f1->Properties().get());

        FunctionProp& dialog = OpenFunction(zoom, *f1);
        EXPECT_TRUE(f1->Expanded()) << "not collapsed";
        EXPECT_FALSE(dialog.TypeListShown());
        EXPECT_EQ(dialog.txtType().text(), "Upper");
        EXPECT_FALSE(dialog.NameBox().isEnabled());
        EXPECT_EQ(dialog.NameBox().text(), QString::fromLatin1(name));
        dialog.OK().click();
        ProcessDeletes();
        // The streamed text is evaluated only when the check fails, so last() is never called on
        // an empty list.
        EXPECT_TRUE(prompts.calls().empty()) << prompts.last().text.toStdString();
        EXPECT_EQ(FunctionProp::Loaded(), nullptr) << "OK closes";
        EXPECT_TRUE(main->isEnabled());
        EXPECT_EQ(DescribeRecord(f1->Properties().get()), before);
        EXPECT_EQ(f1->Caption(), "A1.F1");
        EXPECT_EQ(f1->KeyName(), "A1.F1");
        EXPECT_EQ(zoom.NamesColl().Item("A1.F1"), f1->Index());
    }
}

// The record's type number already equals the first row, though no type was applied and no
// parameters exist. OK must therefore not rely on a changed number alone: here it has to build x
// and y, while on a function that has its parameters the same type changes nothing.
TEST_F(SubNodeDialogs, AFreshFunctionOfTheFirstTypeGetsThatTypesParameters)
{
    ZoomForm& zoom = EmptyZoom();
    const auto f = NewNode(zoom, "F", TMark::Function_);
    FunctionProp& dialog = OpenFunction(zoom, *f);
    EXPECT_EQ(dialog.TypeList().currentIndex(), 0);
    dialog.OK().click();
    ProcessDeletes();
    EXPECT_EQ(ParameterKinds(FunctionOf(*f)), QStringList({"in x kind 6 of F", "out y kind 5 of F"}));
    EXPECT_EQ(f->ToolTipText(), "F(Upper)");
}

// Each dialog on a node of the zoom window.
struct DialogOnZoom {
    // The caption is the one given to the node, not the dialog's title.
    const char* caption;
    int nodeType;
    void (*show)(DrawingWindow& window);
    // Returns the common base QWidget so that four unrelated classes fit one table. A lambda
    // without captures turns into this pointer only if its return type matches exactly, hence the
    // casts in the table.
    QWidget* (*loaded)();
};

const DialogOnZoom DialogsOnZoom[] = {
    {"Constant1", TMark::Constant, ShowConstantProperties, [] { return static_cast<QWidget*>(ConstantProp::Loaded()); }},
    {"Attribute1", TMark::Attribute_, ShowAttributeProperties,
     [] { return static_cast<QWidget*>(AttributeProp::Loaded()); }},
    {"Parameter1", TMark::Parameter, ShowParameterProperties,
     [] { return static_cast<QWidget*>(ParameterProp::Loaded()); }},
    {"Function1", TMark::Function_, ShowFunctionProperties, [] { return static_cast<QWidget*>(FunctionProp::Loaded()); }},
};

// The zoom goes while a dialog is open on one of its nodes: the dialog
// closes as the zoom unloads, before the zoom is destroyed, and gives the
// main window back; nothing of it reaches the window that goes.
TEST_F(SubNodeDialogs, ADialogClosesWithItsZoomBeforeTheZoomIsDestroyed)
{
    for (const DialogOnZoom& c : DialogsOnZoom) {
        SCOPED_TRACE(c.caption);
        // A QPointer becomes null when its object is destroyed, which separates two moments:
        // Loaded() is null as soon as CloseWindow returns, and the objects themselves are gone
        // once ProcessDeletes has run.
        QPointer<ZoomForm> zoom = &EmptyZoom();
        const auto node = NewNode(*zoom, QLatin1String(c.caption), c.nodeType);
        zoom->ActiveLabel = node->Index();
        c.show(*zoom);
        QPointer<QWidget> dialog = c.loaded();
        ASSERT_NE(dialog, nullptr);
        ASSERT_FALSE(main->isEnabled());

        EXPECT_TRUE(zoom->CloseWindow());
        EXPECT_EQ(c.loaded(), nullptr) << "closed as its window unloads";
        EXPECT_TRUE(main->isEnabled());
        ProcessDeletes();
        EXPECT_TRUE(zoom.isNull());
        EXPECT_TRUE(dialog.isNull());
        EXPECT_TRUE(prompts.calls().empty());
    }
}

// The constant K regulates the input x of the free function F (kind 14).
class RegulatedFunction : public SubNodeDialogs {
protected:
    // Enters the relationship by hand at both ends before the function is expanded, because the
    // expansion draws the edge from those entries. F has to exist first, as its type brings the
    // input x. The edge count proves that the two entries match.
    void SetUp() override
    {
        SubNodeDialogs::SetUp();
        zoom = &EmptyZoom();
        k = NewNode(*zoom, "K", TMark::Constant);
        f = FreeFunction(*zoom, "F", 0);
        ParameterOf(*k).RegulatorFor()->Add("F", SourceKindConstantToFunction, "F.IN.x");
        FunctionOf(*f).Function_Inputs()->Item("x")->RegulatedFrom()->Add("K", SourceKindConstantToFunction, "K");
        zoom->ExpandFunction(f->Index());
        ASSERT_EQ(EdgeCount(*zoom, EdgeTypeRegulator), 1);
    }

    ZoomForm* zoom = nullptr;
    std::shared_ptr<LabelsD> k;
    std::shared_ptr<LabelsD> f;
};

// The constant refers to the input as "F.IN.x", a key that contains the function's own. Renaming F
// to G must therefore rewrite the constant's entry too, or the expansion could not match it with
// "G.IN.x". The function is expanded again here because the dialog had collapsed it.
TEST_F(RegulatedFunction, ARenamedFunctionsParametersAreRecordedOnTheirOtherEndsUnderTheNewKey)
{
    FunctionProp& dialog = OpenFunction(*zoom, *f);
    TypeName(dialog.NameBox(), "G");
    dialog.OK().click();
    ProcessDeletes();
    zoom->ExpandFunction(f->Index());

    EXPECT_EQ(Keys(*ParameterOf(*k).RegulatorFor()), QStringList({"G.IN.x"}));
    const auto x = ZoomNode("G.IN.x");
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(Keys(*ParameterOf(*x).RegulatedFrom()), QStringList({"K"}));
    EXPECT_EQ(EdgeCount(*zoom, EdgeTypeRegulator), 1);
}

// The name stays "F" and the type becomes "Lower", which has no input x. The constant's entry for
// "F.IN.x" has to go with the discarded parameter; the second expansion shows that no edge comes
// back from a leftover entry.
TEST_F(RegulatedFunction, ATypeChangeTakesTheDiscardedParametersOffTheirOtherEnds)
{
    FunctionProp& dialog = OpenFunction(*zoom, *f);
    dialog.TypeList().setCurrentIndex(1);
    dialog.OK().click();
    ProcessDeletes();

    EXPECT_EQ(Keys(*ParameterOf(*k).RegulatorFor()), QStringList());
    EXPECT_EQ(EdgeCount(*zoom, EdgeTypeRegulator), 0);
    zoom->ExpandFunction(f->Index());
    EXPECT_EQ(EdgeCount(*zoom, EdgeTypeRegulator), 0);
}

// The demo scenario on the shipped catalog, its Activity2 zoomed: the
// functions its type brought ("Activity2.Fun21" of Transform and
// "Activity2.Fun22" of Combine) and its own "MyFun".
class DemoActivityFunctions : public MainWindowFixture {
protected:
    // The shipped catalog has to be in place before the graph is built on it. The number 10
    // identifies one drawing throughout: the graph is built in it, its form is looked up by it and
    // the zoom is opened from it.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        repository->createAsShipped();
        BuildTestGraph(10);
        DrawForm* demo = LoadedDrawForm(10);
        ASSERT_NE(demo, nullptr);
        ZoomActivity(10, demo->NamesColl().Item("Activity2"));
        zoom = ZoomForm::Loaded();
        ASSERT_NE(zoom, nullptr);
    }
    // Closes the dialog before its zoom, then the zoom with the answer No, so nothing is applied.
    // Asking Loaded() first covers a SetUp that failed before the zoom opened, when the zoom
    // pointer is still null.
    void TearDown() override
    {
        FunctionProp::Unload();
        if (ZoomForm::Loaded()) {
            prompts.answer(MsgResult::No);
            zoom->CloseWindow();
        }
        MainWindowFixture::TearDown();
    }

    std::vector<std::shared_ptr<LabelsD>> FunctionNodes() const
    {
        std::vector<std::shared_ptr<LabelsD>> functions;
        for (const auto& node : zoom->Labels())
            if (node->NodeType() == TMark::Function_)
                functions.push_back(node);
        return functions;
    }
    // Throws for a dialog that did not open, because a function that returns a reference can't use
    // ASSERT. FunctionProp::Loaded() is read after each call, so every use gets the dialog now
    // open.
    FunctionProp& Open(const LabelsD& node)
    {
        zoom->ActiveLabel = node.Index();
        ShowFunctionProperties(*zoom);
        FunctionProp* dialog = FunctionProp::Loaded();
        if (!dialog)
            throw std::runtime_error("the dialog did not open");
        return *dialog;
    }

    ZoomForm* zoom = nullptr;
};

TEST_F(DemoActivityFunctions, OKOnEachFunctionOfTheActivityClosesTheDialogAndChangesNothing)
{
    const auto functions = FunctionNodes();
    QStringList keys;
    for (const auto& node : functions)
        keys << node->KeyName();
    // Sorted because the nodes come in the order of the zoom's labels, which this test does not
    // mean to fix.
    keys.sort();
    ASSERT_EQ(keys, QStringList({"Activity2.Fun21", "Activity2.Fun22", "MyFun"}));

    for (const auto& node : functions) {
        SCOPED_TRACE(node->KeyName().toStdString());
        const QStringList before = DescribeRecord(node->Properties().get());
        const QString caption = node->Caption();

        FunctionProp& dialog = Open(*node);
        EXPECT_FALSE(dialog.TypeListShown());
        EXPECT_FALSE(dialog.NameBox().isEnabled());
        // For the functions that came with the type this is a name with a dot, such as
        // "Activity2.Fun21". OK has to close without a message although a free function could not
        // be given such a name.
        EXPECT_EQ(dialog.NameBox().text(), node->KeyName());
        dialog.OK().click();
        ProcessDeletes();
        EXPECT_TRUE(prompts.calls().empty()) << prompts.last().text.toStdString();
        EXPECT_EQ(FunctionProp::Loaded(), nullptr) << "OK closes";
        EXPECT_TRUE(main->isEnabled());
        EXPECT_EQ(DescribeRecord(node->Properties().get()), before);
        EXPECT_EQ(node->Caption(), caption);
    }
}

// Taken off the activity, a function is free: its name and type are the
// user's to give, and OK applies them.
TEST_F(DemoActivityFunctions, AFunctionTakenOffTheActivityTakesTheNameAndTypeGivenOnOK)
{
    // NamesColl leads from a key to the node's index, and Labels is looked up by that index
    // written as text.
    const auto fun21 = zoom->Labels().Item(QString::number(zoom->NamesColl().Item("Activity2.Fun21")));
    const auto activity = zoom->Labels().Item(QString::number(zoom->NamesColl().Item("Activity2")));
    ASSERT_NE(fun21, nullptr);
    ASSERT_NE(activity, nullptr);
    // Must happen before the dialog opens, since the type list and the name box are offered only
    // for a function that belongs to no activity.
    zoom->DetachFunctionFromActivity(*fun21, activity.get());

    FunctionProp& dialog = Open(*fun21);
    ASSERT_TRUE(dialog.TypeListShown());
    EXPECT_TRUE(dialog.NameBox().isEnabled());
    EXPECT_EQ(dialog.TypeList().currentText(), "Transform");
    // Looks the row up by name, so the test doesn't depend on the order of the types in the
    // shipped catalog.
    dialog.TypeList().setCurrentIndex(FunctionTypeNames.indexOf("Combine"));
    TypeName(dialog.NameBox(), "Merge");
    dialog.OK().click();
    ProcessDeletes();
    EXPECT_TRUE(prompts.calls().empty()) << prompts.last().text.toStdString();
    EXPECT_EQ(FunctionProp::Loaded(), nullptr) << "OK closes";

    auto& function = dynamic_cast<FunctionProperties&>(*fun21->Properties());
    EXPECT_EQ(FunctionTypeNames.nameOrEmpty(function.Function_Type), "Combine");
    EXPECT_EQ(function.Function_Name, "Merge");
    EXPECT_EQ(fun21->KeyName(), "Merge");
    EXPECT_EQ(fun21->ToolTipText(), "Merge(Combine)");
    QStringList parameters;
    for (const auto& p : *function.Function_Inputs())
        parameters << "in " + p->Key;
    for (const auto& p : *function.Function_Outputs())
        parameters << "out " + p->Key;
    // These are the parameters of "Combine", which have replaced those that the function had as a
    // "Transform".
    EXPECT_EQ(parameters, QStringList({"in Input21", "in Input22", "out Output21", "out Output22"}));
}

} // namespace
