// The differences between two tactics sets, one line per frame and player.
#pragma once

#include "Common.h"

#include <array>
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

// Who plays whose part when two sets are compared: for each player 1..10 of
// ours (index 0..9), the other set's player 1..10 he is set against.
using TCounterparts = std::array<int, PlayerCount>;

// Each shirt against the same shirt.
TCounterparts SameShirts();

// Each player against the one who plays his part in the other set, read
// through the two sets' pairs (InferPairs) and the depth of their "No
// Possession" means (InferRoles): where every shirt has the same role in
// both, shirt meets shirt; otherwise the pairs of each set, deepest first,
// meet the other's pairs in that order, the left one meeting the left one
// (so a left back meets a left back whatever his shirt), and the players
// who pair with nobody meet the other's in the same way. Players left over
// where the numbers of pairs differ meet those whose means lie nearest
// (the smallest sum of distances). Shirt still meets shirt unless the pairs
// set the players nearer (by that sum) than their shirts do: roles read
// from two nearly equal sets can differ by a hair.
TCounterparts CounterpartsByPairs(const tTactics& Mine, const tTactics& Other);

// The frames in which some player stands elsewhere than his counterpart,
// counted as CountDifferingFrames counts them.
TDiffCount CountDifferingFrames(const tTactics& Mine, const tTactics& Other, int StateIndex,
                                const TCounterparts& Counterparts);
// CompareSummary with the players matched by Counterparts; "(matched by
// pairs)" follows where some shirt meets another shirt.
std::string CompareSummary(const std::string& Name, const tTactics& Mine, const tTactics& Other, int StateIndex,
                           const TCounterparts& Counterparts);
