#pragma once

#include "MainWindowFixture.h"
#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "shell/MainFunctions.h"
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

    // An edge filed as the edge collection files a complete one: its two
    // segments and three boxes loaded, its ends on the grab points, its
    // number on the lists of both nodes.
    static std::shared_ptr<LinesD> Connect(DrawingWindow& w, int from, int fromPoint, int to, int toPoint)
    {
        const int n = ++w.LinesNo;
        w.FormLines().Load(2 * n - 1);
        w.FormLines().Load(2 * n);
        for (int box = 3 * n - 2; box <= 3 * n; ++box)
            w.LineEnds().Load(box);
        auto edge = std::make_shared<LinesD>();
        edge->ParForm = &w;
        edge->setIndex(n);
        edge->setFromLabel(from);
        edge->setToLabel(to);
        edge->setFromGrabbingPoint(fromPoint);
        edge->setToGrabbingPoint(toPoint);
        const std::shared_ptr<LabelsD> start = w.Labels().Item(QString::number(from));
        const std::shared_ptr<LabelsD> end = w.Labels().Item(QString::number(to));
        const Point p1 = start->GrabPoint(fromPoint);
        const Point p2 = end->GrabPoint(toPoint);
        edge->setX1(p1.x);
        edge->setY1(p1.y);
        edge->setX2(p2.x);
        edge->setY2(p2.y);
        w.Lines().Append(edge);
        start->StartingLines().Add(n, QString::number(n));
        end->EndingLines().Add(n, QString::number(n));
        return edge;
    }

    DrawForm* form = nullptr;
};
