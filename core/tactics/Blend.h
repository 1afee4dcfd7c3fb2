// A blend of two tactics: shirt by shirt and frame by frame, A + T (B - A),
// each value rounded to the nearest whole unit (halves away from zero). T = 0
// gives A, T = 1 gives B, exactly.
#pragma once

#include "tactics/Common.h"

// Whether T lies within 0..1 (a blend goes no further than either tactic).
bool IsBlendFactor(double T);

// Every frame of Into becomes the blend of itself (A) and B; ERangeError for
// a T outside 0..1, and nothing changes.
void BlendTactics(tTactics& Into, const tTactics& B, double T);

// The same for the frames of one state (0..17) only.
void BlendState(tTactics& Into, const tTactics& B, double T, int StateIndex);
