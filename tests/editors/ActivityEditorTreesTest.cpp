/*
 * Drives the activity editor with simulated mouse and key events and checks its two source trees,
 * member lists, tabs and list menu against one another. The fixture builds a small graph in the
 * zoom window, makes Load2 the active label and opens the editor on it, so a test starts with In1
 * and In2 in list 0 and nothing in lists 1 and 2. Those lists are the inputs, outputs and
 * parameters and share their index with the tabs; tab 3 is the log. Tree keys beginning with "DB"
 * belong to the database tree and other keys to the graph tree, and the helpers turn a key into a
 * point in the right viewport. The last test reads pixels from a grab of the window, so its clicks
 * and resize must come before that grab.
 */
#include "shell/MDIForm1.h"
#include "EditorCatalog.h"
#include "EditorShots.h"
#include "MainWindowFixture.h"
#include "MenuPicture.h"
#include "RowKeys.h"
#include "ScreenContents.h"
#include "TestEnvironment.h"

#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "editors/ActivityEditorWindow.h"
#include "editors/MemberListView.h"
#include "model/ActivityEditorState.h"
#include "model/MemberKinds.h"
#include "model/NodeRecords.h"
#include "shell/MenuHandlers.h"
#include "zoomview/ZoomForm.h"

#include "TMark.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QHeaderView>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

namespace {

// A node's colour number once it is taken into list 1. It is maroon with red in the low byte, as
// in a Windows COLORREF; read as 0xRRGGBB, 128 would be navy.
constexpr quint32 Maroon = 128;

// The zoom window holding recordsets Customers (CustID, Name) and RS2 (no
// fields), activity Load1 (output Total), the edited activity Load2 (two
// inputs), constant Rate, function F1, a function a type brought, a comment
// and a log; the editor open on Load2.
class ActivityEditorTreesTest : public MainWindowFixture {
protected:
    // The order matters: the graph must be complete and ActiveLabel set before the editor is
    // opened, and the window can be fetched only after that. If the assertion at the end fails,
    // GoogleTest skips the test body but still runs TearDown.
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        TestEnvironment::ClearSettings();
        SeedEditorCatalog(*repository);
        zoom = &ZoomForm::Instance();
        zoom->ShowWindow();
        const auto customers = Record<RecordSetProperties>("Customers", TMark::Recordset);
        // A field's tree key joins its parts with dots, DB.Customers.CustID, while the row it
        // makes in a list is keyed Customers_CustID.
        for (const char* field : {"CustID", "Name"})
            customers->RecordSet_Outputs()->Add(field, 0, field)->ParentKeyName = "Customers";
        Record<RecordSetProperties>("RS2", TMark::Recordset);
        Record<ActivityProperties>("Load1", TMark::Activity)->Act_Outputs()->Add("Total", 0, 0, "Total")->ParentKeyName =
            "Load1";
        load2 = Record<ActivityProperties>("Load2", TMark::Activity);
        for (const char* input : {"In1", "In2"})
            load2->Act_Inputs()->Add(input, 0, SourceKindDefault, input)->ParentKeyName = "Load2";
        Record<ParameterProperties>("Rate", TMark::Constant);
        Record<FunctionProperties>("F1", TMark::Function_);
        // The source kind is what sets this function apart from F1: F1 gets a node in the graph
        // tree, this one must not.
        Record<FunctionProperties>("Load2.U", TMark::Function_)->Function_Source = SourceKindTypeFunction;
        Record<CommentProperties>("Comment1", TMark::Comment);
        Record<LogRecord>("LOG0", TMark::Log);
        zoom->ActiveLabel = zoom->NamesColl().Item("Load2");
        ShowActivityProperties(*MDIForm1::Instance().ActiveForm());
        window = ActivityEditorWindow::Loaded();
        ASSERT_NE(window, nullptr);
    }
    // Asks for the window afresh instead of using the member, which stays null when SetUp stops
    // early. Tests leave the editor with unsaved changes, so Saved is set before close().
    void TearDown() override
    {
        if (ActivityEditorWindow* open = ActivityEditorWindow::Loaded()) {
            open->Saved = true;
            open->close();
        }
        MainWindowFixture::TearDown();
        ClearCatalogNames();
    }

    // Adds a label and hands back its record as Kind. Kind has to match the type number: a wrong
    // pair makes the cast return null, and callers dereference the result at once. The third
    // argument grows with the labels already there, 300 for the first, 900 for the second, so no
    // two labels get the same one.
    template <typename Kind>
    std::shared_ptr<Kind> Record(const QString& name, int type)
    {
        const auto node = zoom->Labels().Add(300, 1050, 300 + 600 * zoom->Labels().Count(), 450, name, type, name);
        return std::dynamic_pointer_cast<Kind>(node->Properties());
    }

    // Throws on an unknown key, so a mistyped key fails the test with its name in the message. To
    // check that a node is absent, call Find on the tree's nodes and compare with null.
    TreeNode& Node(const QString& key) const
    {
        TreeNode* node = key.startsWith("DB") ? window->DBNodes().Find(key) : window->ActNodes().Find(key);
        if (!node)
            throw std::runtime_error(("no tree node " + key).toStdString());
        return *node;
    }
    TreeWidgetNodes& NodesOf(const QString& key) const
    {
        return key.startsWith("DB") ? window->DBNodes() : window->ActNodes();
    }
    QWidget* Viewport(const QString& key) const { return NodesOf(key).tree()->viewport(); }
    // Where the node's picture is, its parents expanded as the user would.
    QRect Picture(const QString& key) const
    {
        // The expansion stays in force after the call, so asking for a position can change what
        // the tree shows.
        for (TreeNode* parent = Node(key).Parent(); parent; parent = parent->Parent())
            parent->SetExpanded(true);
        return NodesOf(key).PictureRect(&Node(key));
    }
    QPoint CheckBox(const QString& key) const
    {
        // Four pixels in from the picture's left edge is inside the check box, whose interior
        // CheckBoxShown reads from offset 3 to 10.
        const QRect picture = Picture(key);
        return {picture.left() + 4, picture.center().y()};
    }
    QPoint Text(const QString& key) const
    {
        // Twelve pixels past the picture's right edge, so the press lands on the text and does not
        // count as a check box press.
        const QRect picture = Picture(key);
        return {picture.right() + 12, picture.center().y()};
    }
    void ClickCheckBox(const QString& key) { QTest::mouseClick(Viewport(key), Qt::LeftButton, {}, CheckBox(key)); }
    // Drags the node by its text onto the list on show, over the row given
    // (none: empty space); straight down first, so the graph tree shows no
    // tab of its own ahead of the drop.
    void DragOntoList(const QString& key, const MemberRow* over = nullptr)
    {
        QWidget* source = Viewport(key);
        QTest::mousePress(source, Qt::LeftButton, {}, Text(key));
        // Two pixels more than Qt's drag threshold, so the movement counts as a drag and not as a
        // click.
        QTest::mouseMove(source, Text(key) + QPoint(0, QApplication::startDragDistance() + 2));
        // The list is looked up only after the drag has begun, so the drop goes to whichever list
        // is selected by then.
        MemberListView& list = window->AttListView(window->SelectedList);
        // Five pixels above the bottom edge is empty space only while the rows do not fill the
        // list.
        QPoint target(20, list.viewport()->height() - 5);
        // Positions in MemberRows count from one and model rows from zero: Item(1) has position 1
        // and is model row 0.
        if (over)
            target = list.visualRect(list.Model().index(list.Rows().PositionOf(over) - 1, 0)).center();
        QTest::mouseMove(list.viewport(), target);
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, target);
    }
    MemberRows& Rows(int list) const { return window->AttList(list); }

    // Neither pointer owns its window: zoom is the singleton and window is whatever Loaded()
    // returned in SetUp.
    ZoomForm* zoom = nullptr;
    ActivityEditorWindow* window = nullptr;
    std::shared_ptr<ActivityProperties> load2;
};

// Each tree has one root, already expanded. The graph tree leaves out the edited activity itself,
// the function its type brought and the comment.
TEST_F(ActivityEditorTreesTest, TheTreesShowTheWindowsSources)
{
    EXPECT_EQ(window->DBView().topLevelItemCount(), 1);
    EXPECT_EQ(window->ActView().topLevelItemCount(), 1);
    EXPECT_TRUE(window->DBView().topLevelItem(0)->isExpanded());
    EXPECT_TRUE(window->ActView().topLevelItem(0)->isExpanded());
    EXPECT_EQ(window->ActNodes().Find("GRAPH.Load2"), nullptr);
    EXPECT_EQ(window->ActNodes().Find("GRAPH.Load2.U"), nullptr);
    EXPECT_EQ(window->ActNodes().Find("GRAPH.Comment1"), nullptr);
    EXPECT_NE(window->ActNodes().Find("GRAPH.Load1.Total"), nullptr);
    EXPECT_NE(window->ActNodes().Find("GRAPH.F1"), nullptr);
    // The tag tells a record set with fields from one without. It is not a field count: Customers
    // has two fields and tag 2, RS2 has none and tag 3.
    EXPECT_EQ(Node("DB.Customers").Tag(), 2);
    EXPECT_EQ(Node("DB.RS2").Tag(), 3);
    EXPECT_FALSE(TreeWidgetNodes::ItemOf(&Node("DB.Customers.CustID"))->icon(0).isNull());
}

TEST_F(ActivityEditorTreesTest, OnlyACheckBoxPressCounts)
{
    QTest::mouseClick(Viewport("DB.Customers.CustID"), Qt::LeftButton, {}, Text("DB.Customers.CustID"));
    EXPECT_FALSE(Node("DB.Customers.CustID").Checked());
    // Neither the root nor a record set without fields has anything to give, so these two clicks
    // must leave In1 and In2 alone in the list and the editor still saved.
    ClickCheckBox("DB");
    ClickCheckBox("DB.RS2");
    EXPECT_FALSE(Node("DB.RS2").Checked());
    EXPECT_EQ(Rows(0).Count(), 2);
    EXPECT_TRUE(window->Saved);

    ClickCheckBox("DB.Customers.CustID");
    EXPECT_TRUE(Node("DB.Customers.CustID").Checked());
    EXPECT_NE(Rows(0).Find("Customers_CustID"), nullptr);
    EXPECT_FALSE(window->Saved);
}

// The first field taken ties its record set to a list. CustID is taken with tab 1 on show, which
// turns Customers maroon; Name, ticked with tab 0 on show, must then follow it to list 1 and bring
// that tab forward.
TEST_F(ActivityEditorTreesTest, AFieldGoesToTheListItsRecordSetFeeds)
{
    window->TabStrip1().setCurrentIndex(1);
    ClickCheckBox("DB.Customers.CustID");
    ASSERT_EQ(Node("DB.Customers").ForeColor(), Maroon);
    window->TabStrip1().setCurrentIndex(0);
    ClickCheckBox("DB.Customers.Name");
    EXPECT_EQ(window->TabStrip1().currentIndex(), 1) << "OUTPUTS";
    EXPECT_NE(Rows(1).Find("Customers_Name"), nullptr);
    EXPECT_EQ(Rows(0).Find("Customers_Name"), nullptr);
}

TEST_F(ActivityEditorTreesTest, ADropGoesOnlyWhereItsNodeBelongs)
{
    // Saved is set to true before each of the first two drops, so finding it false afterwards is
    // the drop's doing. Even a refused drop clears it.
    window->TabStrip1().setCurrentIndex(1);
    window->Saved = true;
    DragOntoList("GRAPH.Load1.Total");
    EXPECT_EQ(Rows(1).Count(), 0);
    EXPECT_FALSE(window->Saved);
    EXPECT_FALSE(window->DragLabel().isVisible());

    window->TabStrip1().setCurrentIndex(0);
    window->Saved = true;
    DragOntoList("GRAPH.Rate");
    EXPECT_EQ(RowKeys(Rows(0)), QStringList({"In1", "In2"}));
    EXPECT_FALSE(window->Saved);

    // The mend: nothing of the graph but functions and constants among the parameters.
    window->TabStrip1().setCurrentIndex(2);
    DragOntoList("GRAPH.Load1.Total");
    EXPECT_EQ(Rows(2).Count(), 0);
    EXPECT_FALSE(Node("GRAPH.Load1.Total").Checked());
    EXPECT_EQ(Node("GRAPH.Load1.Total").Image(), "Activity-Out-UnChecked");

    // The same constant that the inputs refused is accepted here, so the refusal depends on the
    // list and not on the node.
    DragOntoList("GRAPH.Rate");
    EXPECT_NE(Rows(2).Find("Rate"), nullptr);
}

// Moving sideways, unlike the straight-down start in DragOntoList, makes the graph tree bring
// forward the tab the node belongs to. The test starts on tab 1 so that the change to 2, for a
// constant, can be seen. Releasing over the tree itself must hide the label and add no row.
TEST_F(ActivityEditorTreesTest, DraggedRightInTheGraphTreeANodeShowsItsTab)
{
    window->TabStrip1().setCurrentIndex(1);
    QWidget* source = Viewport("GRAPH.Rate");
    QTest::mousePress(source, Qt::LeftButton, {}, Text("GRAPH.Rate"));
    QTest::mouseMove(source, Text("GRAPH.Rate") + QPoint(30, 0));
    EXPECT_TRUE(window->DragLabel().isVisible());
    EXPECT_EQ(window->TabStrip1().currentIndex(), 2) << "PARAMETERS";
    QTest::mouseRelease(source, Qt::LeftButton, {}, Text("GRAPH.Rate") + QPoint(30, 0));
    EXPECT_FALSE(window->DragLabel().isVisible());
    EXPECT_EQ(Rows(2).Count(), 0) << "dropped on no list";
}

TEST_F(ActivityEditorTreesTest, TheDragLabelShowsANameThatLooksLikeMarkupAsWritten)
{
    Node("GRAPH.Rate").SetText("<i>Rate</i>");
    QWidget* source = Viewport("GRAPH.Rate");
    QTest::mousePress(source, Qt::LeftButton, {}, Text("GRAPH.Rate"));
    QTest::mouseMove(source, Text("GRAPH.Rate") + QPoint(30, 0));
    QLabel& label = window->DragLabel();
    ASSERT_TRUE(label.isVisible());
    EXPECT_EQ(label.text(), "<i>Rate</i>");
    // text() returns the raw string in either case, so this width check is the one that proves the
    // point: taken as rich text, the label would need room for the four letters of Rate only.
    EXPECT_GE(label.sizeHint().width(), label.fontMetrics().horizontalAdvance(label.text()))
        << "the tags are shown, not taken as markup";
    QTest::mouseRelease(source, Qt::LeftButton, {}, Text("GRAPH.Rate") + QPoint(30, 0));
}

TEST_F(ActivityEditorTreesTest, ADropOnARowInsertsAfterIt)
{
    // Item(1) is In1, so the new row takes position 2 and In2 moves to 3.
    DragOntoList("DB.Customers.CustID", Rows(0).Item(1));
    EXPECT_EQ(RowKeys(Rows(0)), QStringList({"In1", "Customers_CustID", "In2"}));
    EXPECT_TRUE(Node("DB.Customers.CustID").Checked());
}

// A refused name must make setData return false, show its message and leave the row's text alone,
// so each case starts again from In1.
TEST_F(ActivityEditorTreesTest, AnInPlaceEditRefusesEmptyNumericAndDottedNames)
{
    MemberListModel& model = window->AttListView(0).Model();
    const QModelIndex first = model.index(0, 0);
    struct Case {
        const char* text;
        const char* message;
        MsgIcon icon;
    };
    for (const Case& c : {Case{"", "Please,Give A Non Empty Name!", MsgIcon::Critical},
                          Case{"12", "NUMERIC NAMES ARE NOT ALLOWED!\r\nPLEASE GIVE A VALID NAME", MsgIcon::Exclamation},
                          Case{"a.b", "DOTS ARE NOT ALLLOWED IN NAMES", MsgIcon::Exclamation}}) {
        // The answer has to be queued first, because the prompt is raised inside setData.
        prompts.answer(MsgResult::OK);
        EXPECT_FALSE(model.setData(first, QString::fromLatin1(c.text), Qt::EditRole));
        EXPECT_EQ(prompts.last().text, c.message);
        EXPECT_EQ(prompts.last().icon, c.icon);
        EXPECT_EQ(Rows(0).Item(1)->Text(), "In1");
    }
    window->Saved = true;
    EXPECT_TRUE(model.setData(first, QStringLiteral("Amount"), Qt::EditRole));
    EXPECT_EQ(Rows(0).Item(1)->Text(), "Amount");
    // An accepted name reaches the working copy of the activity as well as the row. The member is
    // still found under its key In1: renaming changes the name and not the key.
    EXPECT_EQ(SetActProp().tempProp->Act_Inputs()->Item("In1")->Attribute_Name, "Amount");
    EXPECT_FALSE(window->Saved);
}

TEST_F(ActivityEditorTreesTest, TheListMenuOffersSendingForAnInputOnly)
{
    MemberListView& inputs = window->AttListView(0);
    QAction* sendOutputs = window->ListMenuItem("ItemSendOutputM");
    QAction* sendParameters = window->ListMenuItem("ItemSendParamM");
    // The point lies below the rows, so the menu opens with no row to act on and both sending
    // items must be disabled.
    window->AttList_RightButtonDown(0, QPoint(20, inputs.viewport()->height() - 5), QPoint(200, 200));
    EXPECT_FALSE(sendOutputs->isEnabled());
    EXPECT_FALSE(sendParameters->isEnabled());
    EXPECT_FALSE(window->ListMenuItem("RefreshHeadersM")->isEnabled());
    window->AttListM().hide();

    // On a row, the right click must also select it, since the menu items act on the selected row.
    const QPoint onFirst = inputs.visualRect(inputs.Model().index(0, 0)).center();
    QTest::mouseClick(inputs.viewport(), Qt::RightButton, {}, onFirst);
    EXPECT_TRUE(sendOutputs->isEnabled());
    EXPECT_TRUE(sendParameters->isEnabled());
    EXPECT_EQ(Rows(0).Selected(), Rows(0).Item(1));
    window->AttListM().hide();
    // In1 now stands in list 1 under the same key, which gives the check below a row in the
    // outputs to open the menu on.
    sendOutputs->trigger();
    EXPECT_NE(Rows(1).Find("In1"), nullptr);

    window->TabStrip1().setCurrentIndex(1);
    MemberListView& outputs = window->AttListView(1);
    window->AttList_RightButtonDown(1, outputs.visualRect(outputs.Model().index(0, 0)).center(), QPoint(200, 200));
    EXPECT_FALSE(sendOutputs->isEnabled());
    window->AttListM().hide();
}

TEST_F(ActivityEditorTreesTest, TheTabsShowAListOrTheLogAndCtrlTabGoesRound)
{
    window->TabStrip1().setCurrentIndex(2);
    EXPECT_EQ(window->SelectedList, 2);
    EXPECT_TRUE(window->AttListView(2).isVisible());
    EXPECT_FALSE(window->AttListView(0).isVisible());
    EXPECT_FALSE(window->txtRejected().isVisible());

    // Tab 3 has no list behind it, so SelectedList must keep the last real list, 2, while the log
    // is on show.
    window->TabStrip1().setCurrentIndex(3);
    EXPECT_EQ(window->TabStrip1().tabText(3), "REJECTED");
    EXPECT_TRUE(window->txtRejected().isVisible());
    EXPECT_FALSE(window->AttListView(2).isVisible());
    EXPECT_EQ(window->SelectedList, 2) << "the log is no list";

    // From tab 3, Ctrl+Tab must wrap round to tab 0 and select list 0 again.
    QTest::keyClick(&window->TabStrip1(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(window->TabStrip1().currentIndex(), 0);
    EXPECT_EQ(window->TabStrip1().tabText(0), "INPUTS");
    EXPECT_EQ(window->SelectedList, 0);
    EXPECT_TRUE(window->AttListView(0).isVisible());
    EXPECT_FALSE(window->txtRejected().isVisible());
}

// With the names b, a and c, the keys sorted by name are In2, In1, C going up and C, In1, In2
// going down. Either direction may come first, but the second click must give the exact reverse.
// The starting order In1, In2, C is neither, so a header click that sorts nothing fails.
TEST_F(ActivityEditorTreesTest, TwoHeaderClicksSortOneWayThenTheOther)
{
    Rows(0).Item(1)->SetText("b");
    Rows(0).Item(2)->SetText("a");
    Rows(0).Append("C", "c");
    MemberListView& inputs = window->AttListView(0);
    // The headers are clicked in the details view, so it has to be switched on first.
    window->ListMenuItem("ShowDetailsM")->trigger();
    EXPECT_TRUE(inputs.ReportView());
    const int nameHeader = inputs.header()->sectionViewportPosition(0) + 5;
    QTest::mouseClick(inputs.header()->viewport(), Qt::LeftButton, {}, QPoint(nameHeader, 5));
    const QStringList first = RowKeys(Rows(0));
    QTest::mouseClick(inputs.header()->viewport(), Qt::LeftButton, {}, QPoint(nameHeader, 5));
    QStringList second = RowKeys(Rows(0));
    std::reverse(second.begin(), second.end());
    EXPECT_EQ(first, second);
    EXPECT_TRUE(first == QStringList({"C", "In1", "In2"}) || first == QStringList({"In2", "In1", "C"})) << first.join(",").toStdString();
}

// Choosing type 0 puts the type's own output, Load2.Out1, into list 1. Giving it back must be
// refused with a message, while In1, which the type did not bring, can still be deleted.
TEST_F(ActivityEditorTreesTest, TheTypesMembersCannotBeGivenBack)
{
    window->ActTypes().setCurrentIndex(0);
    window->ActTypes_Click(0);
    window->TabStrip1().setCurrentIndex(1);
    Rows(1).SetSelected(Rows(1).Find("Load2.Out1"));
    prompts.answer(MsgResult::OK);
    // click() does not move the focus as a real mouse press can, so the focus is set by hand.
    window->MoveButton("Move2Tree").setFocus();
    static_cast<QAbstractButton&>(window->MoveButton("Move2Tree")).click();
    EXPECT_EQ(prompts.last().text, "Activity Type's Members Cannot Be Deleted");
    EXPECT_EQ(prompts.last().icon, MsgIcon::Information);
    EXPECT_NE(Rows(1).Find("Load2.Out1"), nullptr);

    window->TabStrip1().setCurrentIndex(0);
    Rows(0).SetSelected(Rows(0).Item(1));
    QTest::keyClick(&window->AttListView(0), Qt::Key_Delete);
    EXPECT_EQ(RowKeys(Rows(0)), QStringList({"In2"}));
}

// The check box a node's picture shows, by the darkest grey inside its
// frame: the tick is black, the half filling grey.
std::string CheckBoxShown(const QImage& picture, const QRect& nodePicture)
{
    // The 8 by 8 pixels from offset 3 leave out the box's frame, whose dark lines would otherwise
    // read as a tick.
    const QRect inside(nodePicture.left() + 3, nodePicture.top() + 3, 8, 8);
    int darkest = 255;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            darkest = std::min(darkest, qGray(picture.pixel(x, y)));
    // One dark pixel is enough to decide: a black tick gives 0 and reads "ticked", a mid grey of
    // 128 reads "half", and white at 255 reads "empty".
    return darkest < 64 ? "ticked" : darkest < 192 ? "half" : "empty";
}

// A picture's part with nothing drawn on its background: each line of it
// one colour, as a plain or a shaded (selected) background paints it.
bool NothingOn(const QImage& picture, const QRect& part)
{
    // Each pixel is compared with the first one of its own line, so shading from top to bottom
    // counts as background but any change along a line does not. An empty part returns true.
    for (int y = part.top(); y <= part.bottom(); ++y)
        for (int x = part.left(); x <= part.right(); ++x)
            if (picture.pixel(x, y) != picture.pixel(part.left(), y))
                return false;
    return true;
}

// Pictures kept for a person to look at, and what they must hold: each node
// taken shows its tick and the colour of the list it went to where its row
// is, the list on show its members' columns, and the list menu, opened by a
// right click on a parameter, the items a parameter allows.
TEST_F(ActivityEditorTreesTest, ThePicturesShowTheTakenNodesInTheirListsColoursTheColumnsAndTheListMenu)
{
    load2->Act_Name = "Load2";
    // Taken with the inputs on show, CustID goes to list 0; Rate and F1 go to list 2. Load1.Total
    // is ticked while the parameters are on show and must switch back to the inputs, so the grab
    // below shows list 0.
    ClickCheckBox("DB.Customers.CustID");
    window->TabStrip1().setCurrentIndex(2);
    ClickCheckBox("GRAPH.Rate");
    ClickCheckBox("GRAPH.F1");
    ClickCheckBox("GRAPH.Load1.Total");
    EXPECT_EQ(window->TabStrip1().currentIndex(), 0) << "an activity's output goes to the inputs";
    // No tree row highlighted, so every node shows its colour.
    window->DBView().setCurrentItem(nullptr);
    window->ActView().setCurrentItem(nullptr);
    window->ListMenuItem("ShowDetailsM")->trigger();
    // columnsDrawn skips cells with too little of them in view, so the window is widened before
    // the grab, and the pending events are handled so that the picture shows the new layout.
    window->resize(window->width() + 200, window->height());
    QApplication::processEvents();
    const QImage trees = window->grab().toImage();
    trees.save(EditorShotPath("activity-editor-trees.png"));

    // Moves a widget's rectangle into window coordinates, which are the grab's pixel coordinates
    // as long as the device pixel ratio is 1.
    const auto inWindow = [this](const QWidget& widget, const QRect& part) {
        return part.translated(widget.mapTo(window, QPoint(0, 0)));
    };
    const QColor navy(0, 0, 128), green(0, 128, 0), plain(Qt::black);
    // A parent's box sums up its children: Customers is half ticked with one of its two fields
    // taken, Load1 fully ticked with its only output taken. Navy marks the inputs, green the
    // parameters, and black a node not taken.
    const struct {
        const char* key;
        const char* box;
        QColor text;
    } nodes[] = {
        {"DB.Customers", "half", navy},      {"DB.Customers.CustID", "ticked", navy},
        {"DB.Customers.Name", "empty", plain}, {"DB.RS2", "empty", plain},
        {"GRAPH.Load1", "ticked", navy},     {"GRAPH.Load1.Total", "ticked", navy},
        {"GRAPH.Rate", "ticked", green},     {"GRAPH.F1", "ticked", green},
    };
    for (const auto& n : nodes) {
        SCOPED_TRACE(n.key);
        const QWidget& viewport = *Viewport(n.key);
        // Picture() may expand parents, but the image is already taken. The rectangles still match
        // it because the clicks above had opened Customers and Load1 before the grab.
        const QRect picture = inWindow(viewport, Picture(n.key));
        ASSERT_FALSE(picture.isEmpty());
        EXPECT_EQ(CheckBoxShown(trees, picture), n.box);
        const int width = viewport.fontMetrics().horizontalAdvance(Node(n.key).Text());
        // A margin is allowed round the text, then cut to the viewport so that pixels from a
        // neighbouring widget cannot count.
        const QRect text = QRect(picture.right() + 1, picture.top() - 2, width + 8, picture.height() + 4) &
                           inWindow(viewport, viewport.rect());
        bool coloured = false;
        // One pixel of exactly the expected colour is enough, since smoothed letter edges blend
        // with the background.
        for (int y = text.top(); y <= text.bottom() && !coloured; ++y)
            for (int x = text.left(); x <= text.right() && !coloured; ++x)
                coloured = trees.pixelColor(x, y) == n.text;
        EXPECT_TRUE(coloured) << "its text drawn in " << n.text.name().toStdString();
    }

    // The columns a list shows, row by row: a cell's text where something is
    // drawn in it, "?" where something is drawn though it has no text.
    const auto columnsDrawn = [&](const QImage& picture, int list) {
        const MemberListView& view = window->AttListView(list);
        const QRect shown = view.viewport()->rect();
        std::vector<std::string> rows;
        for (int row = 0; row < view.Model().rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < view.Model().columnCount(); ++column) {
                const QModelIndex index = view.Model().index(row, column);
                // Trimmed by a pixel on each side so that lines on the cell's border do not count
                // as content, then cut to the part in view.
                const QRect cell = view.visualRect(index).adjusted(1, 1, -1, -1) & shown;
                if (cell.width() < 8)
                    continue;
                const QString text = index.data().toString();
                const bool drawn = !NothingOn(picture, inWindow(*view.viewport(), cell));
                // Blank cells are kept as empty strings, so "In1|Integer|||" stands for five
                // columns with the last three blank.
                cells << (!drawn ? QString() : text.isEmpty() ? "?" : text);
            }
            rows.push_back(cells.join(u'|').toStdString());
        }
        return rows;
    };
    MemberListView& inputs = window->AttListView(0);
    EXPECT_TRUE(inputs.ReportView());
    ASSERT_TRUE(inputs.header()->isVisible());
    EXPECT_FALSE(Blank(trees, inWindow(*inputs.header(), inputs.header()->rect())));
    // Taken members follow In1 and In2 in the order they were ticked. The inputs that were there
    // from the start name no source, so those columns must be blank.
    EXPECT_EQ(columnsDrawn(trees, 0), (std::vector<std::string>{"In1|Integer|||", "In2|Integer|||",
                                                                "CustID|Integer|Customers|RecordSet|",
                                                                "Total|Integer|Load1|Activity Output|"}));

    // Right-clicked, a parameter is the row the menu acts on.
    window->TabStrip1().setCurrentIndex(2);
    MemberListView& parameters = window->AttListView(2);
    const QPoint onFirst = parameters.visualRect(parameters.Model().index(0, 0)).center();
    QTest::mouseClick(parameters.viewport(), Qt::RightButton, {}, onFirst);
    QApplication::processEvents();
    QMenu& menu = window->AttListM();
    ASSERT_TRUE(menu.isVisible());
    // The menu is a popup window of its own and is not part of this grab, so it is grabbed
    // separately below.
    const QImage shown = window->grab().toImage();
    shown.save(EditorShotPath("activity-editor-parameters.png"));
    menu.grab().save(EditorShotPath("activity-editor-list-menu.png"));

    EXPECT_EQ(columnsDrawn(shown, 2), (std::vector<std::string>{"Rate|Integer|Rate|Constant|", "F1|FT|F1|Function|"}));
    // A row's background halfway down, right of its type; the selection's
    // shading runs through the highlight there.
    const auto rowColour = [&](int row) {
        const QRect cell = inWindow(*parameters.viewport(), parameters.visualRect(parameters.Model().index(row, 1)));
        return shown.pixelColor(cell.right() - 2, cell.center().y() + 1);
    };
    // Adds up the differences of the three channels and allows less than 12 in all, because the
    // selection's shading shifts the highlight slightly: differences of 4, 3 and 3 make 10 and
    // pass, 4, 4 and 4 do not.
    const auto near = [](const QColor& a, const QColor& b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 12;
    };
    EXPECT_EQ(Rows(2).Selected(), Rows(2).Item(1));
    EXPECT_TRUE(near(rowColour(0), parameters.palette().color(QPalette::Active, QPalette::Highlight)))
        << "Rate shows selected: " << rowColour(0).name().toStdString();
    EXPECT_EQ(rowColour(1), parameters.palette().color(QPalette::Base)) << "F1 does not";
    EXPECT_EQ(menu.pos(), parameters.viewport()->mapToGlobal(onFirst)) << "where the right click was";
    // A parameter can be sent nowhere, so both sending items are greyed, where an input has them
    // enabled. Show Details is ticked from the switch made earlier in the test.
    EXPECT_EQ(MenuAsDrawn(menu), (std::vector<std::string>{"Send To Parameters greyed", "Send To Outputs greyed",
                                                            "Show Details ticked", "Cut Full Names",
                                                            "Restore Full Names", "Refresh Headers"}));
    // The popup is put away before TearDown closes the editor window.
    menu.hide();
}

} // namespace
