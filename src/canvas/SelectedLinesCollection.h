#pragma once

#include "canvas/WindowCollection.h"

// The selected edges of a drawing window.
class SelectedLinesCollection : public WindowCollection {
public:
    using WindowCollection::WindowCollection;
};
