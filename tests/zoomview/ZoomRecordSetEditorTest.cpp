#include "shell/MDIForm1.h"
#include "ZoomFixture.h"

#include "editors/RecordSetProp.h"
#include "shell/MenuHandlers.h"
#include "zoomview/DataTypeProp.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <functional>

namespace {

// RS1 (attributes X and Y) feeds A1, zoomed: RS1 stands on the zoom with its
// attribute nodes. B2, apart, stands on the canvas only.
class ZoomRecordSetEditor : public ZoomFixture {
protected:
    void SetUp() override
    {
        ZoomFixture::SetUp();
        a1 = Activity("A1", 3000, 1000);
        rs1 = RecordSet("RS1", 100, 500);
        b2 = Activity("B2", 3000, 4000);
        for (const char* key : {"X", "Y"}) {
            Attribute(*rs1, key);
            Input(*a1, key);
        }
        Feed(*rs1, *a1);
        zoom = &Zoom(*a1);
    }
    void TearDown() override
    {
        RecordSetProp::Unload();
        AttributeProp::Unload();
        ProcessDeletes();
        ZoomFixture::TearDown();
    }

    ZoomForm* zoom = nullptr;
    std::shared_ptr<LabelsD> a1, rs1, b2;
};

TEST_F(ZoomRecordSetEditor, OpenedOnTheZoomItEditsWithoutEditAndShowsTheAttributesAgain)
{
    ASSERT_NE(ZoomNode("RS1.X"), nullptr);
    zoom->ActiveLabel = ZoomNode("RS1")->Index();
    ShowRecordSetProperties(*MDIForm1::Instance().ActiveForm());
    RecordSetProp* editor = RecordSetProp::Loaded();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(ZoomNode("RS1.X"), nullptr) << "the attribute nodes went back into the record";
    EXPECT_FALSE(editor->ListItemEditM().isVisible());
    EXPECT_EQ(editor->AttList(0).Count(), 2);
    editor->close();
    EXPECT_NE(ZoomNode("RS1.X"), nullptr);
    EXPECT_NE(ZoomNode("RS1.Y"), nullptr);
}

// A name another node of the canvas holds is refused on the zoom as on the
// canvas, before anything changes, and the zoom applies RS1 under its own name.
TEST_F(ZoomRecordSetEditor, ANameAnotherNodeOfTheCanvasHoldsIsRefused)
{
    ASSERT_EQ(ZoomNode("B2"), nullptr);
    const auto zoomed = ZoomNode("RS1");
    zoom->ActiveLabel = zoomed->Index();
    ShowRecordSetProperties(*zoom);
    RecordSetProp* editor = RecordSetProp::Loaded();
    ASSERT_NE(editor, nullptr);
    editor->txtRecordSetName().setText("B2");
    prompts.answer(MsgResult::OK);
    editor->OK_Click();
    ASSERT_EQ(prompts.calls().size(), 1u);
    EXPECT_EQ(prompts.last().text, "THIS NAME IS USED FOR ANOTHER NODE OF THE GRAPH.\r\nPLEASE GIVE ANOTHER NAME!");
    EXPECT_EQ(prompts.last().title, "DUPLICATE NAME!");
    EXPECT_EQ(prompts.last().icon, MsgIcon::Critical);
    EXPECT_EQ(RecordSetProp::Loaded(), editor);
    EXPECT_EQ(editor->txtRecordSetName().text(), "");
    EXPECT_EQ(zoomed->Caption(), "RS1");
    EXPECT_EQ(zoom->NamesColl().Item("RS1"), zoomed->Index());
    editor->close();
    ProcessDeletes();

    ASSERT_NO_THROW(zoom->ApplyZoomChanges(false));
    for (const auto& [node, name] : {std::pair{rs1, "RS1"}, std::pair{b2, "B2"}}) {
        EXPECT_EQ(node->KeyName(), name);
        EXPECT_EQ(canvas->NamesColl().Item(name), node->Index()) << name;
    }
    EXPECT_EQ(RecordSetOf(*rs1).RecordSet_Name, "RS1");
}

// The window system asks the main window to close, as its close button does.
void WindowSystemClose(QWidget& window)
{
    QCloseEvent request;
    QCoreApplication::sendEvent(window.windowHandle(), &request);
}

// A window that disables the main window while it works on a zoom node, and
// the box it holds typed work in.
struct HoldingWindow {
    const char* name;
    const char* node;
    void (*show)(DrawingWindow& window);
    std::function<QLineEdit*()> nameBox;
};

// Beneath such a window the main window refuses the window system's close
// request, as it would beneath a modal dialog: nothing is asked, nothing
// closes, and the typed name stays.
TEST_F(ZoomRecordSetEditor, BeneathAnEditorOrADialogTheMainWindowRefusesTheWindowSystemsClose)
{
    const HoldingWindow windows[] = {
        {"RecordSetProp", "RS1", ShowRecordSetProperties,
         [] { return RecordSetProp::Loaded() ? &RecordSetProp::Loaded()->txtRecordSetName() : nullptr; }},
        {"AttributeProp", "A1.IN.X", ShowAttributeProperties,
         [] { return AttributeProp::Loaded() ? &AttributeProp::Loaded()->NameBox() : nullptr; }},
    };
    for (const HoldingWindow& c : windows) {
        SCOPED_TRACE(c.name);
        zoom->ActiveLabel = ZoomNode(QLatin1String(c.node))->Index();
        c.show(*zoom);
        QPointer<QLineEdit> box = c.nameBox();
        ASSERT_NE(box, nullptr);
        box->selectAll();
        QTest::keyClicks(box, QStringLiteral("Orders"));
        ASSERT_FALSE(main->isEnabled());

        WindowSystemClose(*main);
        ProcessDeletes();

        EXPECT_TRUE(prompts.calls().empty());
        EXPECT_TRUE(main->isVisible());
        EXPECT_EQ(ZoomForm::Loaded(), zoom);
        ASSERT_FALSE(box.isNull());
        EXPECT_EQ(box->text(), "Orders");
        box->window()->close();
        ProcessDeletes();
        ASSERT_TRUE(main->isEnabled());
    }

    // With nothing over it, the same request is the exit, which asks the zoom first.
    prompts.answer(MsgResult::Cancel);
    WindowSystemClose(*main);
    ASSERT_EQ(prompts.calls().size(), 1u);
    EXPECT_EQ(prompts.last().text, "DO YOU WANT TO APPLY THE CHANGES TO SCENARIO Scenario1 ?");
    EXPECT_TRUE(main->isVisible());
}

} // namespace
