#pragma once

#include "shell/SingleWindow.h"

#include <QWidget>

// The metrics window: one, shown without blocking.
class MetricsForm final : public QWidget, public SingleWindow<MetricsForm> {
    Q_OBJECT
public:
    // Fills the window with the per-node metrics of the active canvas and
    // shows it. The metrics are not built yet: does nothing.
    void EntitiesView() {}

private:
    friend class SingleWindow<MetricsForm>;
    MetricsForm() = default;
};
