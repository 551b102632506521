#pragma once

#include <functional>

// Work the user must wait for, the repository's above all: while at least
// one BusyScope lives the program shows that it is busy, in the way the UI
// installed (the hourglass). Without an indicator nothing shows.
class BusyScope {
public:
    BusyScope();
    ~BusyScope();
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;
};

// Called with true as the first scope begins and with false as the last one
// ends; an empty function shows nothing.
void SetBusyIndicator(std::function<void(bool busy)> indicator);
