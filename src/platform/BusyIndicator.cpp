#include "platform/BusyIndicator.h"

namespace {

std::function<void(bool)> indicator;
int depth = 0;
// The indicator told of the scopes that live: a new indicator is told nothing
// of scopes begun before it.
bool shown = false;

} // namespace

BusyScope::BusyScope()
{
    if (depth++ == 0 && indicator) {
        indicator(true);
        shown = true;
    }
}

BusyScope::~BusyScope()
{
    if (--depth == 0 && shown) {
        shown = false;
        if (indicator)
            indicator(false);
    }
}

void SetBusyIndicator(std::function<void(bool busy)> newIndicator)
{
    if (shown && indicator)
        indicator(false);
    shown = false;
    indicator = std::move(newIndicator);
}
