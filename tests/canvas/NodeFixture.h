#pragma once

#include "MainWindowFixture.h"
#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "canvas/DrawingWindowHost.h"
#include "shell/MenuHandlers.h"

#include "TMark.h"

#include <memory>

// A shown scenario canvas on a fresh repository, to put nodes on.
class NodeFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        const int slot = NewScenario(QStringLiteral("Scenario1"));
        ASSERT_GE(slot, 0);
        form = LoadedDrawForm(slot);
    }

    std::shared_ptr<LabelsD> Node(DrawingWindow& w, int index) const { return w.Labels().Item(QString::number(index)); }
    static TMark& Control(DrawingWindow& w, int index) { return w.FormLabels()[index].widget(); }

    // A straight provider edge between two nodes of the window; it must be made.
    static std::shared_ptr<LinesD> Connect(DrawingWindow& w, int from, int fromPoint, int to, int toPoint)
    {
        std::shared_ptr<LinesD> edge = w.Lines().addFullLine(from, fromPoint, to, toPoint, EdgeTypeProvider,
                                                            AngleStraight);
        EXPECT_NE(edge, nullptr) << from << " -> " << to;
        return edge;
    }

    DrawForm* form = nullptr;
};
