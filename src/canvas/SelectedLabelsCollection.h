#pragma once

#include "canvas/WindowSelection.h"

class LabelsD;

// The selected nodes of a drawing window, by index. A selected node's colour
// is combined with SelectedNodeColor by exclusive or, so the same change puts
// the look on and takes it off, and a node repainted by its Ready writer
// while selected keeps it.
class SelectedLabelsCollection final : public WindowSelection<LabelsD> {
public:
    using WindowSelection::WindowSelection;

protected:
    std::shared_ptr<LabelsD> objectOf(DrawingWindow& window, const QString& key) const override;
    void showSelected(LabelsD& node, bool selected) const override;
};
