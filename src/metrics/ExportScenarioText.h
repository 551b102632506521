#pragma once

class DrawForm;

// Writes the canvas's scenario in flow order to "<output folder>/<caption>.txt"
// (the caption made a safe file name), in the system code page with CR LF
// line ends, and tells the user the file was made; a caption that can be no
// file name, or a file that cannot be written, is reported instead and
// nothing is said to be made. No folder is created.
void ExportScenarioText(DrawForm& form);
