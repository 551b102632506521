#pragma once

#include "canvas/WindowCollection.h"

// The selected nodes of a drawing window.
class SelectedLabelsCollection : public WindowCollection {
public:
    using WindowCollection::WindowCollection;
};
