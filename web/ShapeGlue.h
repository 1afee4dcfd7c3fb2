// The figures of a frame as the page's Shape panel reads them, from a set
// in native order (ShapeGlue.cpp): the editor asks with its working set, so
// that a drag's figures need no trip of the bytes through the page.
#pragma once
#include "tactics/Common.h"

#include <emscripten/val.h>

emscripten::val ShapeFiguresOf(const tTactics& Native, int Frame, bool AllZones);
