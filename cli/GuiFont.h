// The windows' program font without Qt Widgets, so that the tool's pictures
// use the same shirt-number font as the editor's view.
#pragma once

#include <QFont>

// "MS Sans Serif" at 11 pixels, or the system's general font at that size
// where it does not exist: the choice platform/Ui.h's ProgramFont makes.
QFont ToolProgramFont();
