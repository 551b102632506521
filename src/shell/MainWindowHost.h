#pragma once

class DrawingWindowHost;

// What the drawing windows and the windows that work with them ask of the
// program, answered by the main window and the shell's commands. The main
// window puts it in place when it is made; it stays in place after, and
// each answer reaches the main window as it is then.
DrawingWindowHost& MainWindowHost();
