/*
 * Gives canvas tests an open scenario and short ways to put nodes on it and read back what a
 * window holds. SetUp fills form before a test body runs; the helpers are static and take their
 * window, node or collection as an argument, so they serve other drawing windows too.
 */
#pragma once

#include "MainWindowFixture.h"
#include "canvas/DrawForm.h"
#include "canvas/LabelsCollection.h"
#include "canvas/LabelsD.h"
#include "canvas/LinesCollection.h"
#include "canvas/LinesD.h"
#include "model/CanvasBookkeeping.h"
#include "canvas/DrawingWindowHost.h"
#include "shell/MenuHandlers.h"

#include "TMark.h"

#include <memory>
#include <utility>
#include <vector>

// The main window with the canvas "Scenario1" open in slot 0, to put nodes on.
class CanvasFixture : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        // A failure here leaves SetUp with form still null, and GoogleTest then skips the test
        // body.
        ASSERT_EQ(NewScenario(QStringLiteral("Scenario1")), 0);
        form = LoadedDrawForm(0);
    }

    static std::shared_ptr<LabelsD> AddNode(DrawingWindow& w, const QString& name, int type, double left = 100,
                                            double top = 100)
    {
        // Left and width come first, then top and height: the defaults give a node at 100, 100
        // that is 1050 wide and 450 high.
        return w.Labels().Add(left, 1050, top, 450, name, type, name);
    }

    // The window's record of a node, as its node type makes it.
    template <typename Record>
    static std::shared_ptr<Record> RecordOf(const LabelsD& node)
    {
        // Null when the node's record is of another type than the one asked for.
        return std::dynamic_pointer_cast<Record>(node.Properties());
    }

    static std::vector<std::pair<int, int>> Entries(const DeletedNodesCollection& deleted)
    {
        std::vector<std::pair<int, int>> entries;
        for (const auto& entry : deleted)
            entries.emplace_back(entry->NodeID, entry->NodeKind);
        return entries;
    }

    static bool HasNode(const DrawingWindow& w, const LabelsD& node)
    {
        // The key is the node's index in decimal, not its name.
        return w.Labels().Item(QString::number(node.Index())) != nullptr;
    }

    DrawForm* form = nullptr;
};
