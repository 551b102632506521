#pragma once

#include <memory>

class ActivityProperties;

// The LDL wizard; so far only its entry points are declared.
class LDLForm final {
public:
    // Writes the LDL program of the main window's active canvas to its file,
    // assembling it in the main window's txtLDL, and tells the user the
    // file's name. The generator is not built yet: does nothing.
    static void LDLScenario() {}

    // Opens the wizard, modal, on the activity record; its relationships are
    // taken off their other ends while it is open and mirrored again when it
    // closes. raisedFromActivityProperty: opened from the activity editor
    // rather than a canvas. The wizard is not built yet: does nothing.
    static void LDLCreate(const std::shared_ptr<ActivityProperties>& actProp, bool raisedFromActivityProperty = false)
    {
        (void)actProp;
        (void)raisedFromActivityProperty;
    }
};
