/*
 * Drives the canvas menus through the main window's menu bar and through right presses on nodes
 * and edge boxes, then checks what the commands did to the canvas. A replaceable popup hook stands
 * between a press and the menu: it records which menu would show and its default item, and can
 * trigger one item by name. Message boxes and name questions are answered from a queue, so an
 * answer has to be queued before the command that asks. Much of the checking concerns which node
 * or edge a command acts on: the one pressed, the selected ones, or none after a press on the
 * empty surface or a removal. The last node tests keep the pressed node apart from the node the
 * pointer last passed over.
 */
#include "CanvasShots.h"
#include "ChildFrameInput.h"
#include "MouseFixture.h"
#include "WindowSystem.h"
#include "canvas/SelectedLinesCollection.h"
#include "model/NodeRecords.h"
#include "zoomview/ZoomForm.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

namespace {

// The item of that name anywhere in the menu or its submenus.
QAction* FindItem(const QMenu& menu, const QString& name)
{
    // Searches depth first: an item's own name is compared before its submenu is entered, and the
    // first match in menu order wins. Names are object names, not captions, so items that share a
    // caption such as "Delete" stay distinct.
    for (QAction* item : menu.actions()) {
        if (item->objectName() == name)
            return item;
        if (const QMenu* sub = item->menu())
            if (QAction* found = FindItem(*sub, name))
                return found;
    }
    return nullptr;
}

// The captions of a menu's entries in order, "-" for a separator.
QStringList Captions(const QMenu& menu)
{
    QStringList captions;
    // Separators have to be marked here, since their text would not tell them from an item without
    // a caption.
    for (const QAction* item : menu.actions())
        captions << (item->isSeparator() ? QStringLiteral("-") : item->text());
    return captions;
}

// The canvas menus, reached as a user reaches them: from the main window's
// menu bar and as popups on a right press. Popups go to a shower that
// records them and, when told, picks an item.
class CanvasMenus : public MouseTools {
protected:
    void SetUp() override
    {
        MouseTools::SetUp();
        // Starts with no drawing tool chosen, so the presses in these tests go to nodes and edges.
        Tool("None");
        // The hook applies to all canvases, so the one in place before is kept and put back in
        // TearDown. The new one captures this fixture and must not outlive it.
        previous = DrawingWindow::SetPopupShower([this](QMenu& menu, QPoint) {
            popped = &menu;
            // The default item is noted while the popup is being shown, because the menu loses it
            // again once a real popup has hidden.
            bold = menu.defaultAction();
            if (!pick.isEmpty()) {
                QAction* item = FindItem(menu, pick);
                // The assertion returns from the hook alone. The test goes on, with the item left
                // untriggered and the failure recorded.
                ASSERT_NE(item, nullptr) << pick.toStdString();
                item->trigger();
            }
        });
    }
    void TearDown() override
    {
        // Restored before the base class tears down its part, so no later popup can reach this
        // fixture.
        DrawingWindow::SetPopupShower(previous);
        MouseTools::TearDown();
    }

    // The main window's menu bar as it shows now: its menus by title.
    QMenu* BarMenu(const QString& title) const
    {
        // Titles are compared exactly, mnemonics included: a canvas's menu is "File", while the
        // main window's own is "&File". Entries without a menu are passed over.
        for (QAction* entry : main->menuBar()->actions())
            if (entry->text() == title && entry->menu())
                return entry->menu();
        return nullptr;
    }
    QStringList BarTitles() const
    {
        QStringList titles;
        // Hidden entries are left out, so the list is what a user sees, while BarMenu also finds a
        // menu whose entry is hidden.
        for (const QAction* entry : main->menuBar()->actions())
            if (entry->isVisible())
                titles << entry->text();
        return titles;
    }
    // Chooses an item from the menu bar, under the menu of that title.
    void Choose(const QString& title, const QString& item)
    {
        QMenu* menu = BarMenu(title);
        ASSERT_NE(menu, nullptr) << title.toStdString();
        QAction* action = FindItem(*menu, item);
        ASSERT_NE(action, nullptr) << item.toStdString();
        // Triggering the action runs its command without opening the menu, so aboutToShow is not
        // sent. A disabled action would do nothing here.
        action->trigger();
    }
    void RightPress(QWidget& widget, QPoint pos)
    {
        QTest::mouseClick(&widget, Qt::RightButton, {}, pos);
    }
    void RightPressBox(int element, const char* item = nullptr)
    {
        // The item must be named before the press, since the popup hook runs during it. It is
        // cleared afterwards, so that a later press merely records its menu. The element is a box
        // number such as edge->EndBox(), not the edge's number.
        pick = item ? QString::fromLatin1(item) : QString();
        QWidget& box = form->LineEnds()[element].widget();
        RightPress(box, box.rect().center());
        pick.clear();
    }

    DrawingWindow::PopupShower previous;
    QMenu* popped = nullptr;
    QAction* bold = nullptr;
    QString pick;
};

// ---- The menus ------------------------------------------------------------------------

TEST_F(CanvasMenus, TheMenuBarShowsTheActiveCanvasMenusAsStored)
{
    EXPECT_EQ(BarTitles(), (QStringList{"File", "Nodes", "Edges", "Zoom", "Types", "Window", "Help"}));
    // Compares the pointers: the bar shows the canvas's own menu object and not a copy, so the
    // same object serves the bar and the popup.
    EXPECT_EQ(BarMenu("File"), form->Menu("FileM"));
    const struct {
        const char* menu;
        QStringList captions;
    } menus[] = {
        {"FileM", {"New Scenario", "Load Scenario", "-", "Save Scenario", "Save Scenario As ...", "Print", "-",
                   "Export To Text", "-", "Close Sceanario"}},
        {"NodesM", {"RecordSet", "Activity", "Comment", "Log"}},
        {"RecordSetM", {"Mark As Not Ready", "Delete", "Properties"}},
        {"ActivityM", {"Activity Zoom", "Mark As Not Ready", "Delete", "Generate From LDL", "Properties"}},
        {"CommentM", {"Delete"}},
        {"LogM", {"Delete"}},
        {"EdgesM", {"Set Angle", "Delete"}},
        {"EdgeAngleM", {"None", "Straight", "Vertical Down", "Vertical Up"}},
        {"ZoomM", {"Zoom In", "Zoom Out"}},
        {"TypesM", {"Show Data Types", "Show Function Types", "Show Activity Types"}},
        {"HelpM", {"Help In Flowplan", "About Flowplan"}},
    };
    // NodesM holds the four submenus that serve as popups for their node kinds, and the rows after
    // it list their contents. Finding them by name shows that Menu also reaches submenus.
    for (const auto& m : menus) {
        const QMenu* menu = form->Menu(QLatin1String(m.menu));
        ASSERT_NE(menu, nullptr) << m.menu;
        EXPECT_EQ(Captions(*menu), m.captions) << m.menu;
        // No item has a shortcut set on its action, so keys such as Delete must be handled
        // elsewhere than in the menu.
        for (const QAction* item : menu->actions())
            EXPECT_TRUE(item->shortcut().isEmpty()) << m.menu;
    }
    // Pins the spelling the menu stores, so a change of the caption has to be made here as well.
    EXPECT_EQ(form->MenuItem("CloseScenarioM")->text(), "Close Sceanario");
    EXPECT_EQ(form->MenuItem("NoSuchM"), nullptr);

    const QString path = ShotPath("canvas-menu-bar.png");
    ASSERT_TRUE(main->grab().save(path)) << path.toStdString();
}

TEST_F(CanvasMenus, TheMenuBarFollowsTheActiveChildAndComesBackWithoutOne)
{
    // The new scenario's window becomes the active child, and the bar changes to its menus without
    // any further step.
    DrawForm& second = *LoadedDrawForm(NewScenario(QStringLiteral("Scenario2")));
    EXPECT_EQ(BarMenu("File"), second.Menu("FileM"));
    form->ShowWindow();
    EXPECT_EQ(BarMenu("File"), form->Menu("FileM"));

    // The Window menu lists the open children and activates the one chosen.
    QMenu* windows = form->Menu("WindowM");
    // The list of windows is filled when the menu is about to open. No menu is opened here, so the
    // signal is sent by hand; without it the list would not be up to date.
    emit windows->aboutToShow();
    EXPECT_EQ(Captions(*windows), (QStringList{"&1 Scenario1", "&2 Scenario2"}));
    EXPECT_TRUE(windows->actions().at(0)->isChecked());
    // Item 0 was the checked one, so choosing item 1 makes a real change of the active window. The
    // Edges menu is then looked up to show that the whole bar follows, not just File.
    windows->actions().at(1)->trigger();
    EXPECT_EQ(main->ActiveForm(), &second);
    EXPECT_EQ(BarMenu("Edges"), second.Menu("EdgesM"));

    // "Close Sceanario" asks, then the other canvas's menus show; with none
    // left, the main window's own.
    prompts.answer(MsgResult::OK);
    Choose("File", "CloseScenarioM");
    EXPECT_EQ(prompts.last().text, "ARE YOU SURE YOU WANT TO CLOSE Scenario2 ?");
    EXPECT_EQ(main->ActiveForm(), form);
    EXPECT_EQ(BarMenu("File"), form->Menu("FileM"));
    prompts.answer(MsgResult::OK);
    Choose("File", "CloseScenarioM");
    // Closed windows are removed by deferred deletion, so those deletions are carried out before
    // asking which child is active.
    ProcessDeletes();
    EXPECT_EQ(main->ActiveForm(), nullptr);
    EXPECT_EQ(BarTitles(), (QStringList{"&File", "&Types", "&Help"}));
    EXPECT_NE(BarMenu("&File"), nullptr);
}

TEST_F(CanvasMenus, NewScenarioFromTheCanvasAsksForTheName)
{
    // The name the input box will return, queued before the command that asks for it.
    prompts.answerInput(QStringLiteral("Nightly"));
    Choose("File", "NewScenarioM");
    EXPECT_EQ(prompts.last().text, "Give The Name Of The New Scenario:");
    ASSERT_NE(main->ActiveForm(), form);
    EXPECT_EQ(main->ActiveForm()->Caption(), "Nightly");
}

// ---- Popups ------------------------------------------------------------------------------

TEST_F(CanvasMenus, ARightPressPopsUpTheNodeKindsMenuWithItsDefaultInBold)
{
    Place(TMark::Recordset, "RS", 1500, 1500);
    Place(TMark::Activity, "ACT", 6000, 1500);
    Place(TMark::Log, "LOG", 1500, 4500);
    Place(TMark::Comment, "Note", 6000, 4500, 1500, 750);
    // Gives the press on an edge box something to hit. It runs from point 3 of the recordset to
    // point 1 of the activity.
    auto edge = Connect(*form, 1, 3, 2, 1);
    const struct {
        int node;
        double x;
        const char* menu;
        const char* bold;
    } cases[] = {
        {1, 100, "RecordSetM", "RecordSetPropertiesM"},
        {2, 100, "ActivityM", "ActivityPropertiesM"},
        {3, 100, "LogM", nullptr},
        {4, 1400, "CommentM", nullptr},
    };
    for (const auto& c : cases) {
        // Reset for each row, so a press that pops up nothing cannot pass on the menu recorded by
        // the row before.
        popped = nullptr;
        // The comment row presses at x = 1400 on a node 1500 wide, near its right border. The
        // other kinds answer at x = 100, where the comment, pressed again after the loop, shows
        // nothing.
        RightPress(NodeWidget(c.node), At(c.x, 100));
        EXPECT_EQ(popped, form->Menu(QLatin1String(c.menu))) << c.menu;
        EXPECT_EQ(bold, c.bold ? form->MenuItem(QLatin1String(c.bold)) : nullptr) << c.menu;
    }
    popped = nullptr;
    RightPress(NodeWidget(4), At(100, 100));
    EXPECT_EQ(popped, nullptr) << "a comment pops up only near its right border";
    RightPressBox(edge->EndBox());
    EXPECT_EQ(popped, form->Menu("EdgesM"));
    EXPECT_EQ(bold, nullptr);

    // Shown for real, the popup does not block; once it hides, the menu bar
    // shows the submenu without a bold item.
    DrawingWindow::SetPopupShower({});
    RightPress(NodeWidget(2), At(100, 100));
    QMenu* activity = form->Menu("ActivityM");
    ASSERT_TRUE(activity->isVisible());
    EXPECT_EQ(activity->defaultAction(), form->MenuItem("ActivityPropertiesM"));
    const QString path = ShotPath("canvas-activity-popup.png");
    ASSERT_TRUE(activity->grab().save(path)) << path.toStdString();
    activity->hide();
    // The bar uses the same menu object, so a default item left over from the popup would stay
    // bold there.
    EXPECT_EQ(activity->defaultAction(), nullptr);
}

// ---- Node commands -----------------------------------------------------------------------

TEST_F(CanvasMenus, ActivityZoomRefusesAnythingButATypedActivityAndIgnoresTheEmptySurface)
{
    Place(TMark::Recordset, "RS", 1500, 1500);
    auto activity = Place(TMark::Activity, "ACT", 6000, 1500);
    // Checks one refusal and then empties the record, so each call judges just the command before
    // it. There must be exactly one box.
    const auto expectRefusal = [this] {
        const std::vector<PromptCall> boxes = prompts.messages();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, "Please set the activity's type!!");
        EXPECT_EQ(boxes[0].title, ProgramTitle()) << "no title of its own";
        EXPECT_EQ(boxes[0].icon, MsgIcon::Information);
        EXPECT_EQ(boxes[0].buttons, MsgButtons::OK);
        prompts.clear();
    };

    ClickNode(1);
    prompts.answer(MsgResult::OK);
    Choose("Nodes", "ActivityZoomM");
    expectRefusal();

    // An activity without a type is refused too.
    ClickNode(2);
    prompts.answer(MsgResult::OK);
    Choose("Nodes", "ActivityZoomM");
    expectRefusal();
    // Type 0 counts as a type that has been set: the same activity that was refused a moment ago
    // is now zoomed without a message.
    std::static_pointer_cast<ActivityProperties>(activity->Properties())->Act_Type = 0;
    Choose("Nodes", "ActivityZoomM");
    EXPECT_TRUE(prompts.calls().empty()) << "a typed activity is zoomed";
    ZoomForm* zoom = ZoomForm::Loaded();
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->ParForm(), form);
    // Answers the question that closing the zoom window raises. The record is then cleared so that
    // the last check counts only what the final command does.
    prompts.answer(MsgResult::No);
    ASSERT_TRUE(zoom->CloseWindow());
    prompts.clear();

    ClickNode(1);
    // A press on the empty surface sets CurrentNode to -1. The command then does nothing, without
    // the refusal that the recordset pressed just before would have caused.
    ClickSurface(4000, 6000);
    ASSERT_EQ(form->CurrentNode, -1);
    Choose("Nodes", "ActivityZoomM");
    EXPECT_TRUE(prompts.calls().empty());
}

TEST_F(CanvasMenus, NodeCommandsActOnlyOnAPressedNodeOfTheirKind)
{
    auto recordset = Place(TMark::Recordset, "RS", 1500, 1500);
    auto activity = Place(TMark::Activity, "ACT", 6000, 1500);

    // From the popup: the pressed node.
    pick = QStringLiteral("RecordSetNotReadyM");
    RightPress(NodeWidget(1), At(100, 100));
    pick.clear();
    EXPECT_FALSE(recordset->Ready());
    // The not-ready colour 0xFF is combined by exclusive or with 0xFF8000 for the selection,
    // giving 0xFF80FF. The press that opened the popup had also selected the node.
    EXPECT_EQ(recordset->Color(), 0xFFu ^ 0xFF8000u) << "not ready, and selected";

    // From the menu bar: the activity's item does nothing for a recordset.
    recordset->setReady(true);
    // The recordset is still the pressed node, from the right press above. The command belongs to
    // activities, so neither node may change.
    Choose("Nodes", "ActivityNotReadyM");
    EXPECT_TRUE(activity->Ready());
    EXPECT_TRUE(recordset->Ready());
    ClickNode(2);
    Choose("Nodes", "ActivityNotReadyM");
    EXPECT_FALSE(activity->Ready());

    // After a press on the surface, or once the pressed node is gone, nothing.
    activity->setReady(true);
    ClickSurface(4000, 6000);
    Choose("Nodes", "ActivityNotReadyM");
    Choose("Nodes", "RecordSetNotReadyM");
    Choose("Nodes", "CreateFromLDLM");
    EXPECT_TRUE(activity->Ready());
    EXPECT_TRUE(recordset->Ready());
    ClickNode(1);
    // Deletes the pressed node by key while it is still remembered as pressed. The command must
    // cope with a number whose node no longer exists, without raising or showing a message.
    QTest::keyClick(&NodeWidget(1), Qt::Key_Delete);
    ASSERT_EQ(Node(*form, 1), nullptr);
    Choose("Nodes", "RecordSetNotReadyM");
    EXPECT_TRUE(prompts.calls().empty());
}

// ---- The node pressed, whatever the pointer passed over last ---------------------------

// The node editor open now, and the name it shows: "recordset RS1",
// "activity ACT", or "none".
QString EditorOpen()
{
    if (const RecordSetProp* editor = RecordSetProp::Loaded())
        return QStringLiteral("recordset ") + editor->txtRecordSetName().text();
    if (const ActivityEditorWindow* editor = ActivityEditorWindow::Loaded())
        return QStringLiteral("activity ") + editor->txtName().text();
    return QStringLiteral("none");
}

// Does nothing for an editor that is not open, so it can be called after any case. Saved is set
// before close() so that the activity editor goes away as one already marked saved.
void CloseEditors()
{
    RecordSetProp::Unload();
    if (ActivityEditorWindow* editor = ActivityEditorWindow::Loaded()) {
        editor->Saved = true;
        editor->close();
    }
}

// On X no move comes before a press on a node that came under a resting
// pointer: a double click, the popup's "Properties" and the menu bar's edit
// the node pressed, whatever node the pointer passed over last, also one of
// another kind. The menu bar's is chosen after the pointer crossed another
// node on its way there.
TEST_F(CanvasMenus, PropertiesEditThePressedNodeWhateverThePointerPassedOverLast)
{
    Place(TMark::Recordset, "RS1", 1500, 1500);
    Place(TMark::Recordset, "RS2", 1500, 4500);
    Place(TMark::Activity, "ACT", 6000, 1500);
    // Goes from name to node number to node, so the table can use names and does not depend on the
    // order of placing.
    const auto node = [this](const char* name) { return Node(*form, form->NamesColl().Item(QLatin1String(name))); };
    const auto pointerOver = [this](const LabelsD& n) {
        PointerComesTo(NodeWidget(n.Index()), At(n.Width() / 2, n.Height() / 2));
    };
    enum class Way { DoubleClick, Popup, MenuBar };
    const struct {
        const char* hovered;
        const char* pressed;
        const char* editor;
    } rows[] = {
        {"RS2", "RS1", "recordset RS1"},
        {"ACT", "RS1", "recordset RS1"},
        {"RS1", "ACT", "activity ACT"},
    };
    for (const auto& row : rows) {
        // Three ways for each of three rows make nine cases on the same canvas. Each one has to
        // leave no editor and no pending choice behind for the next.
        for (const Way way : {Way::DoubleClick, Way::Popup, Way::MenuBar}) {
            const char* wayName = way == Way::DoubleClick ? "double click" : way == Way::Popup ? "popup" : "menu bar";
            SCOPED_TRACE(testing::Message() << row.pressed << " after " << row.hovered << ", " << wayName);
            const auto hovered = node(row.hovered);
            const auto pressed = node(row.pressed);
            const char* properties =
                pressed->NodeType() == TMark::Activity ? "ActivityPropertiesM" : "RecordSetPropertiesM";
            QWidget& widget = NodeWidget(pressed->Index());
            const QPoint middle = At(pressed->Width() / 2, pressed->Height() / 2);
            // The pointer is put on the other node first, and the assertion makes sure that the
            // canvas took note of it. Otherwise the case would prove nothing about a stale
            // pointer.
            pointerOver(*hovered);
            ASSERT_EQ(form->ActiveLabel, hovered->Index());
            switch (way) {
            case Way::DoubleClick:
                QTest::mouseClick(&widget, Qt::LeftButton, {}, middle);
                // The plain click alone must bring ActiveLabel to the pressed node, since no
                // pointer move is sent to it in this case.
                EXPECT_EQ(form->ActiveLabel, pressed->Index()) << "a press is the pointer on its node";
                QTest::mouseDClick(&widget, Qt::LeftButton, {}, middle);
                QTest::mouseRelease(&widget, Qt::LeftButton, {}, middle);
                break;
            case Way::Popup:
                pick = QLatin1String(properties);
                RightPress(widget, middle);
                pick.clear();
                break;
            case Way::MenuBar:
                QTest::mouseClick(&widget, Qt::LeftButton, {}, middle);
                // After the press the pointer crosses the other node, which makes ActiveLabel
                // wrong for the command. Properties has to go by the pressed node instead.
                pointerOver(*hovered);
                Choose("Nodes", QLatin1String(properties));
                break;
            }
            EXPECT_EQ(EditorOpen().toStdString(), row.editor);
            CloseEditors();
            // Deferred deletions are completed before the next case, so an editor already closed
            // cannot be reported as open.
            ProcessDeletes();
        }
    }
}

// Two canvases on one place, the pointer resting over a node of the first:
// Ctrl+F6 brings the second, whose recordset B1 now lies under the pointer,
// and a double click there edits B1, not the node the pointer last crossed
// on that canvas.
TEST_F(CanvasMenus, ADoubleClickOnACanvasBroughtUnderAStillPointerEditsTheNodeUnderIt)
{
    Place(TMark::Recordset, "A1", 1500, 1500);
    DrawForm& second = *LoadedDrawForm(NewScenario(QStringLiteral("Scenario2")));
    // Both windows get one place and size, so the same canvas position falls on the same screen
    // position in each.
    for (DrawForm* canvas : {form, &second})
        canvas->SubWindow()->setGeometry(0, 0, 900, 560);
    // B1 has the position of A1, so it comes to lie under the pointer when its canvas is brought
    // up. B2 lies lower and is the node this canvas will have seen the pointer on last.
    const auto b1 = second.Labels().Add(1500, 1050, 1500, 450, "B1", TMark::Recordset);
    const auto b2 = second.Labels().Add(1500, 1050, 4500, 450, "B2", TMark::Recordset);
    // The middle of a node of 1050 x 450, the size given to B1 and B2.
    const QPoint middle = At(525, 225);
    const auto ctrlF6 = [this] {
        ChildFrameInput::ActivateForPress(*main);
        // The key goes to the widget with the focus, as a real one would, and to the main window
        // when nothing has it. Events are processed so that the change of window is complete on
        // return.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : main, Qt::Key_F6, Qt::ControlModifier);
        QCoreApplication::processEvents();
    };

    // Leaves B2 as the last node the pointer crossed on the second canvas. The first canvas then
    // comes up and gets the pointer over A1.
    PointerComesTo(Control(second, b2->Index()), middle);
    ctrlF6();
    ASSERT_EQ(main->ActiveForm(), form);
    PointerComesTo(NodeWidget(1), middle);
    ctrlF6();
    ASSERT_EQ(main->ActiveForm(), &second);

    // No pointer move is sent to B1, which is the point of the test: an editor for B2 would mean
    // that the canvas used the node noted earlier.
    QWidget& underPointer = Control(second, b1->Index());
    QTest::mouseClick(&underPointer, Qt::LeftButton, {}, middle);
    QTest::mouseDClick(&underPointer, Qt::LeftButton, {}, middle);
    QTest::mouseRelease(&underPointer, Qt::LeftButton, {}, middle);
    EXPECT_EQ(EditorOpen().toStdString(), "recordset B1");
    const RecordSetProp* editor = RecordSetProp::Loaded();
    // The null check keeps a missing editor an ordinary failure and not a crash.
    EXPECT_EQ(editor ? editor->ParForm() : nullptr, &second);
    CloseEditors();
}

TEST_F(CanvasMenus, DeleteUnderAKindDeletesTheSelectedNodesOfThatKindOnly)
{
    Place(TMark::Comment, "C1", 1500, 1500, 1500, 750);
    Place(TMark::Comment, "C2", 1500, 4500, 1500, 750);
    Place(TMark::Recordset, "RS", 6000, 1500);
    Place(TMark::Log, "LOG", 6000, 4500);
    // All four nodes are selected and none was pressed, so the kind named by the command is what
    // limits the deletion to the two comments.
    for (const int node : {1, 2, 3, 4})
        form->SelectedLabels().Add(node);
    Choose("Nodes", "CommentDeleteM");
    EXPECT_EQ(Node(*form, 1), nullptr);
    EXPECT_EQ(Node(*form, 2), nullptr);
    EXPECT_NE(Node(*form, 3), nullptr);
    EXPECT_NE(Node(*form, 4), nullptr);
    // The recordset and the log survive, but they are no longer selected afterwards.
    EXPECT_EQ(form->SelectedLabels().Count(), 0) << "the selection is cleared all the same";
}

// ---- Edge commands --------------------------------------------------------------------------

TEST_F(CanvasMenus, SetAngleNonePutsTheMiddleBoxOfAStraightEdgeHalfwayBetweenItsEnds)
{
    Place(TMark::Recordset, "RS", 1500, 1500);
    Place(TMark::Activity, "ACT", 6000, 3000);
    auto edge = Connect(*form, 1, 3, 2, 1);
    ASSERT_EQ(edge->Angle(), AngleStraight);

    // The popup is opened on the end box here and on the start box below, so the angle is shown to
    // apply to the edge whichever of its boxes was pressed.
    RightPressBox(edge->EndBox(), "EdgeAngleNoneM");
    EXPECT_EQ(edge->Angle(), AngleNone);
    const Point middle((edge->X1() + edge->X2()) / 2, (edge->Y1() + edge->Y2()) / 2);
    EXPECT_EQ(Point(edge->Xm(), edge->Ym()), middle);
    // The reference is used again after each change of angle below, where the same box control is
    // hidden and not replaced.
    const EdgeBoxControl& box = form->LineEnds()[edge->MidBox()];
    EXPECT_TRUE(box.Visible());
    EXPECT_EQ(Point(box.Left() + box.Width() / 2, box.Top() + box.Height() / 2), middle);
    form->grab().save(ShotPath("canvas-angle-none.png"));

    const struct {
        const char* item;
        int angle;
        Point middle;
    } routes[] = {
        {"EdgeAngleVerticalDownM", AngleVerticalDown, {edge->X1(), edge->Y2()}},
        {"EdgeAngleVerticalUpM", AngleVerticalUp, {edge->X2(), edge->Y1()}},
        {"EdgeAngleStraightM", AngleStraight, {edge->X1(), edge->Y1()}},
    };
    // The routes are applied one after another to the same edge, so each elbow is worked out from
    // the ends and not from the middle left by the one before.
    for (const auto& r : routes) {
        RightPressBox(edge->StartBox(), r.item);
        EXPECT_EQ(edge->Angle(), r.angle) << r.item;
        EXPECT_EQ(Point(edge->Xm(), edge->Ym()), r.middle) << r.item;
        EXPECT_FALSE(box.Visible()) << r.item;
    }
}

TEST_F(CanvasMenus, EdgeCommandsWaitForAnEdgePressAndDeleteTheSelectedEdges)
{
    Place(TMark::Recordset, "RS", 1500, 1500);
    Place(TMark::Activity, "A", 6000, 1500);
    Place(TMark::Activity, "B", 6000, 4500);
    auto first = Connect(*form, 1, 3, 2, 1);
    auto second = Connect(*form, 1, 4, 3, 1);
    auto third = Connect(*form, 2, 4, 3, 2);

    // No edge pressed yet: nothing.
    form->SelectedLines().Add(first->Index());
    Choose("Edges", "EdgeDeleteM");
    Choose("Edges", "EdgeAngleNoneM");
    EXPECT_EQ(form->Lines().Count(), 3);
    EXPECT_EQ(first->Angle(), AngleStraight);

    // Pressed first and second, then Ctrl toggled first off: the pressed
    // edge stays, the selected one goes.
    QWidget& firstEnd = form->LineEnds()[first->EndBox()].widget();
    QWidget& secondEnd = form->LineEnds()[second->EndBox()].widget();
    QTest::mouseClick(&firstEnd, Qt::LeftButton, {}, firstEnd.rect().center());
    QTest::mouseClick(&secondEnd, Qt::LeftButton, Qt::ControlModifier, secondEnd.rect().center());
    // The second Ctrl press on the first edge takes it out of the selection but still makes it the
    // current edge. That separates the two: Delete goes by the selection and so removes just the
    // second edge.
    QTest::mouseClick(&firstEnd, Qt::LeftButton, Qt::ControlModifier, firstEnd.rect().center());
    ASSERT_EQ(form->CurrentEdge, first->Index());
    Choose("Edges", "EdgeDeleteM");
    EXPECT_NE(form->Lines().Item(QString::number(first->Index())), nullptr);
    EXPECT_EQ(form->Lines().Item(QString::number(second->Index())), nullptr);
    EXPECT_NE(form->Lines().Item(QString::number(third->Index())), nullptr);

    // A pressed edge that is gone takes no angle.
    form->CurrentEdge = second->Index();
    Choose("Edges", "EdgeAngleNoneM");
    EXPECT_TRUE(prompts.calls().empty());
}

} // namespace
