#pragma once

#include <memory>

class ActivityProperties;
class DrawingWindowContract;

// The LDL wizard; so far its entry points.
class LDLForm final {
public:
    // Writes the LDL program of the scenario canvas to its file in the output
    // folder's LDLS, opening the wizard on each activity without LDL text, and
    // tells the user the file's path. The caller gives the canvas of the slot
    // the active child's Tag names; null, when the Tag names none, is the
    // program file's failure.
    static void LDLScenario(DrawingWindowContract* canvas);

    // Opens the wizard, modal, on the activity record; its relationships are
    // taken off their other ends while it is open and mirrored again when it
    // closes. raisedFromActivityProperty: opened from the activity editor
    // rather than a canvas. The wizard is not built yet: it acts as one
    // cancelled at once.
    static void LDLCreate(const std::shared_ptr<ActivityProperties>& actProp, bool raisedFromActivityProperty = false)
    {
        (void)actProp;
        (void)raisedFromActivityProperty;
    }
};
