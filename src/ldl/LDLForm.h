#pragma once

// The LDL wizard; so far only its scenario writer is declared.
class LDLForm final {
public:
    // Writes the LDL program of the main window's active canvas to its file,
    // assembling it in the main window's txtLDL, and tells the user the
    // file's name. The generator is not built yet: does nothing.
    static void LDLScenario() {}
};
