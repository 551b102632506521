// Every New opens its canvas where the user sees it whole. Also run on a real
// X server (see CMakeLists.txt).

#include "MainWindowFixture.h"

#include "canvas/DrawForm.h"
#include "model/CanvasBookkeeping.h"
#include "shell/MenuHandlers.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QTest>

namespace {

class NewCanvasPlacement : public MainWindowFixture {};

// Every New opens its canvas whole inside the workspace, title bar and close
// box in sight, stepping down and right from the one before and starting
// again at the top left when the next step would leave the workspace.
TEST_F(NewCanvasPlacement, EachNewCanvasOpensWhollyInsideTheWorkspace)
{
    main->resize(1200, 900);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main));
    const QRect workspace(QPoint(0, 0), main->MdiArea().viewport()->size());
    QList<QPoint> places;
    for (int slot = 0; slot < ScenarioSlotCount; ++slot) {
        SCOPED_TRACE(slot);
        ASSERT_EQ(NewScenario(QStringLiteral("Scenario%1").arg(slot + 1)), slot);
        QMdiSubWindow* sub = LoadedDrawForm(slot)->SubWindow();
        ASSERT_TRUE(sub->isVisible());
        EXPECT_TRUE(workspace.contains(sub->geometry())) << "frame at " << sub->x() << "," << sub->y() << " size "
                                                         << sub->width() << "x" << sub->height();
        EXPECT_EQ(main->ActiveForm(), LoadedDrawForm(slot));
        if (!places.isEmpty()) {
            const QPoint step = sub->pos() - places.last();
            EXPECT_TRUE(sub->pos() == QPoint(0, 0) || (step.x() > 0 && step.x() == step.y()))
                << "from " << places.last().x() << "," << places.last().y() << " to " << sub->x() << "," << sub->y();
        }
        places << sub->pos();
    }
    EXPECT_GE(places.count(QPoint(0, 0)), 2) << "eleven steps wrap to the top left in this workspace";
    EXPECT_FALSE(main->MdiArea().horizontalScrollBar()->isVisible());
    EXPECT_FALSE(main->MdiArea().verticalScrollBar()->isVisible());
}

} // namespace
