#pragma once

class DrawForm;

// Writes the canvas's scenario in flow order to a text file named after its
// caption, in the program's folder, and tells the user the file was made.
// The text export is not built yet: does nothing.
void ExportScenarioText(DrawForm& form);
