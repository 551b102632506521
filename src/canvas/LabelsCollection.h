#pragma once

#include "canvas/WindowCollection.h"

// The nodes of a drawing window, each under its index as text.
class LabelsCollection : public WindowCollection {
public:
    using WindowCollection::WindowCollection;
};
