// The program's font, shared by the windows and the pictures the command-line
// tool paints (Qt Gui only).
#pragma once

#include <QFont>

// "MS Sans Serif" at 8 points (11 pixels) where it exists; else a face of
// about its width at that size, so the designed captions fit their fixed
// sizes; else the desktop's own face. Chosen once.
QFont ProgramFont();
