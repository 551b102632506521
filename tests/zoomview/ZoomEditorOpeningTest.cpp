#include "shell/MDIForm1.h"
#include "ZoomFixture.h"

#include "editors/ActivityEditorWindow.h"
#include "editors/RecordSetProp.h"
#include "model/ModelError.h"
#include "shell/MenuHandlers.h"

#include <QMdiSubWindow>

#include <ostream>

namespace {

const QString ZoomWent = QStringLiteral("There is no zoom window open.");

// What the program does around an editor whose collapse on the zoom window
// raises, as it does once that window has gone.
NodeEditorHost RaisingHost()
{
    const auto raise = [](int) { throw ModelError(ModelError::Kind::InvalidArgument, ZoomWent); };
    NodeEditorHost host;
    host.CollapseActivity = raise;
    host.CollapseRecordSet = raise;
    host.ExpandActivity = [](int, int) {};
    host.ExpandRecordSet = [](int) {};
    return host;
}

// One node editor as the zoom window opens it.
struct EditorCase {
    const char* node;
    const char* member; // one of its member nodes on the zoom
    void (*showFor)(DrawingWindow* parForm, const NodeEditorHost& host);
    void (*show)(DrawingWindow& window);
    QWidget* (*loaded)();
};

void PrintTo(const EditorCase& c, std::ostream* os) { *os << c.node; }

const EditorCase Editors[] = {
    {"A1", "A1.IN.X", &ActivityEditorWindow::ShowFor, &ShowActivityProperties,
     [] { return static_cast<QWidget*>(ActivityEditorWindow::Loaded()); }},
    {"RS1", "RS1.X", &RecordSetProp::ShowFor, &ShowRecordSetProperties,
     [] { return static_cast<QWidget*>(RecordSetProp::Loaded()); }},
};

// RS1 (attribute X) feeds A1 (input X), zoomed: both stand on the zoom with
// their member nodes.
class ZoomEditorOpening : public ZoomFixture, public ::testing::WithParamInterface<EditorCase> {
protected:
    void SetUp() override
    {
        ZoomFixture::SetUp();
        a1 = Activity("A1", 3000, 1000);
        rs1 = RecordSet("RS1", 100, 500);
        Attribute(*rs1, "X");
        Input(*a1, "X");
        Feed(*rs1, *a1);
        zoom = &Zoom(*a1);
    }
    void TearDown() override
    {
        // Neither editor holds a change by then, so neither asks.
        ActivityEditorWindow::Unload();
        RecordSetProp::Unload();
        ProcessDeletes();
        ZoomFixture::TearDown();
    }
    bool ZoomEnabled() const { return zoom->isEnabled() && zoom->SubWindow()->isEnabled(); }

    ZoomForm* zoom = nullptr;
    std::shared_ptr<LabelsD> a1, rs1;
};

// An opening that raises gives the window back: nothing stays open or
// disabled, the node keeps its name and its mark, the reason is shown, and
// the next opening starts afresh.
TEST_P(ZoomEditorOpening, AnOpeningThatRaisesLeavesEverythingAsItWas)
{
    const EditorCase& c = GetParam();
    const std::shared_ptr<LabelsD> node = ZoomNode(c.node);
    ASSERT_NE(node, nullptr);
    ASSERT_NE(ZoomNode(c.member), nullptr);
    const bool ready = node->Ready();
    zoom->ActiveLabel = node->Index();

    prompts.answer(MsgResult::OK);
    c.showFor(zoom, RaisingHost());

    ASSERT_EQ(prompts.calls().size(), 1u);
    EXPECT_EQ(prompts.last().text, ZoomWent);
    EXPECT_EQ(prompts.last().title, "VelkorII") << "the program's title";
    EXPECT_EQ(prompts.last().icon, MsgIcon::Critical);
    EXPECT_EQ(c.loaded(), nullptr);
    EXPECT_TRUE(main->isEnabled());
    EXPECT_TRUE(ZoomEnabled());
    EXPECT_EQ(node->Caption(), c.node);
    EXPECT_EQ(node->Ready(), ready);
    EXPECT_NE(ZoomNode(c.member), nullptr);
    ProcessDeletes();

    zoom->ActiveLabel = node->Index();
    c.show(*zoom);
    QWidget* editor = c.loaded();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(ZoomNode(c.member), nullptr) << "collapsed for the editor";
}

INSTANTIATE_TEST_SUITE_P(Editors, ZoomEditorOpening, ::testing::ValuesIn(Editors),
                         [](const ::testing::TestParamInfo<EditorCase>& info) {
                             return std::string(info.param.node);
                         });

} // namespace
