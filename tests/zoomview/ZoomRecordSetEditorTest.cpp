#include "shell/MDIForm1.h"
#include "ZoomFixture.h"

#include "editors/RecordSetProp.h"
#include "shell/MenuHandlers.h"

#include <QAction>

namespace {

// RS1 (attributes X and Y) feeds A1, zoomed: RS1 stands on the zoom with its
// attribute nodes.
class ZoomRecordSetEditor : public ZoomFixture {
protected:
    void SetUp() override
    {
        ZoomFixture::SetUp();
        a1 = Activity("A1", 3000, 1000);
        rs1 = RecordSet("RS1", 100, 500);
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
        ProcessDeletes();
        ZoomFixture::TearDown();
    }

    ZoomForm* zoom = nullptr;
    std::shared_ptr<LabelsD> a1, rs1;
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

} // namespace
