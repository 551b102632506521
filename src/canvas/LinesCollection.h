#pragma once

#include "canvas/WindowCollection.h"

// The edges of a drawing window, each under its number as text.
class LinesCollection : public WindowCollection {
public:
    using WindowCollection::WindowCollection;
};
