#include "FakeDrawingWindowHost.h"
#include "TestRepository.h"
#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "platform/TwipsGeometry.h"

#include "TMark.h"

#include <QAction>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A canvas needs no main window: what it asks of the program goes to the host
// it is given, and the tool it draws with comes from there. It needs a
// repository all the same, whose data types it reads when it opens.
TEST(DrawingWindowHost, ACanvasOverAFakeHostDrawsWithTheHostsToolAndAsksItForItsCommands)
{
    const TestRepository repository(TestDatabase::SQLite);
    repository.create();
    repository.useAsRepository();
    FakeDrawingWindowHost host;
    DrawForm canvas;
    canvas.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&canvas));
    QWidget& surface = canvas.PicForm().widget();
    const QPoint at(TwipsGeometry::PixelX(3000), TwipsGeometry::PixelY(1000));

    QTest::mouseClick(&surface, Qt::LeftButton, {}, at);
    EXPECT_EQ(canvas.Labels().Count(), 0) << "no tool chosen: the press only selects";

    host.tool = DrawTool::Activity;
    QTest::mouseClick(&surface, Qt::LeftButton, {}, at);
    ASSERT_EQ(canvas.Labels().Count(), 1);
    const auto node = canvas.Labels().Item(QString::number(canvas.LabelsNo));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->NodeType(), TMark::Activity);
    EXPECT_EQ(host.asked, QStringList{QStringLiteral("ShowActivityProperties")}) << "a new activity opens its editor";
    EXPECT_EQ(host.askedFor, &canvas);

    const struct {
        const char* item;
        const char* asked;
    } commands[] = {
        {"NewScenarioM", "NewScenario"},          {"LoadScenarioM", "ChooseScenarioToLoad"},
        {"SaveScenarioM", "SaveActiveScenario"},  {"SaveScenarioAsM", "SaveScenarioAs"},
        {"PrintScenarioM", "PrintScenario"},      {"ExportTxtM", "ExportScenarioText"},
        {"CloseScenarioM", "CloseScenario"},      {"ActivityDeleteM", "DeleteSelectedNodes"},
    };
    for (const auto& c : commands) {
        SCOPED_TRACE(c.item);
        host.asked.clear();
        QAction* item = canvas.MenuItem(QLatin1String(c.item));
        ASSERT_NE(item, nullptr);
        item->trigger();
        EXPECT_EQ(host.asked, QStringList{QLatin1String(c.asked)});
    }
    canvas.close();
}

} // namespace
