// The differences between two tactics sets, one line per frame and player.
#pragma once

#include "Common.h"

#include <string>
#include <vector>

// "frame 12, No Possession, zone 12, shirt 7: 100,200 -> 120,200", in frame
// order and, within a frame, in shirt order. Empty when the sets are equal.
std::vector<std::string> DiffTactics(const tTactics& Old, const tTactics& New);

// The frames (ascending) in which some player stands elsewhere: exactly the
// frames DiffTactics has lines for.
std::vector<int> DifferingFrames(const tTactics& Old, const tTactics& New);

// How many frames differ, in one game state and in the whole set.
struct TDiffCount {
    int InState = 0;
    int InFile = 0;
};
TDiffCount CountDifferingFrames(const tTactics& Old, const tTactics& New, int StateIndex);
// "Compared with NAME: N frames of STATE differ, M of the file", as the
// workbench's status bar says it.
std::string CompareSummary(const std::string& Name, const tTactics& Mine, const tTactics& Other, int StateIndex);
