// The rules of editing a frame, as pure functions: which player a press
// grabs, where a moved player may stand, and which zone lies next to another.
// The editor's pointer and keys apply them; the tests check them without a
// window.
#pragma once

#include "tactics/Common.h"
#include "tactics/GameStates.h"

// Reach of the hit test: a press grabs a player when the rounded distance
// from its disc's centre is at most the disc's radius of 10 pixels, that is
// dx² + dy² <= 110 (√110 ≈ 10.49, √111 ≈ 10.54).
constexpr int64_t GrabReachSquared = 110;

struct THit {
    int Player = 0; // 1..10, or 0 when no disc is within reach
    int DX = 0;     // the player's centre in view pixels minus the press
    int DY = 0;
};

// The first player, in number order, whose centre (the frame's position
// mapped from PitchBounds onto PitchRect) lies within reach of (X, Y). Where
// discs overlap the lowest number wins. A view with larger discs passes its
// own reach, grown with them.
THit PlayerAt(const tTactics& Tactics, int Frame, const TRect& PitchRect, int X, int Y,
              int64_t ReachSquared = GrabReachSquared);

// The area a player of a frame may be moved to, ends included: the whole
// pitch, X 0..912 and Y 0..1392; at the kick-offs (frames 151 and 152) only
// the lower half, Y from the halfway line 696.
TRect EditBounds(int Frame);

// P kept within EditBounds(Frame), each axis on its own.
tPitchPoint ClampToPitch(tPitchPoint P, int Frame);

// P moved by (DX, DY) pitch units and then clamped as a drag is. A position
// off the pitch (as a file may hold) lands on its edge.
tPitchPoint NudgePoint(tPitchPoint P, int Frame, int DX, int DY);

// The zone next to Zone in the view, DColumn columns to the right and DRow
// rows down (each -1, 0 or 1); Zone itself when there is none that way.
// Twelve zones lie in 3 columns by 4 rows, halves side by side.
int NeighbourZone(tZoneLayout Layout, int Zone, int DColumn, int DRow);
