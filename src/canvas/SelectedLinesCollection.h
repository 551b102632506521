#pragma once

#include "canvas/WindowSelection.h"

class LinesD;

// The selected edges of a drawing window, by number; a selected edge shows
// raised boxes (its Selected).
class SelectedLinesCollection final : public WindowSelection<LinesD> {
public:
    using WindowSelection::WindowSelection;

protected:
    std::shared_ptr<LinesD> objectOf(DrawingWindow& window, const QString& key) const override;
    void showSelected(LinesD& edge, bool selected) const override;
};
