// Our tactic against theirs: their team turned half round onto our pitch, in
// the frame that meets ours, and how much of the pitch each side's players
// are nearer to (their Voronoi cells).
//
// Their tactic is turned half round: X -> 912 - X, Y -> 1392 - Y. The frames
// that meet: "No Possession" meets "No Possession"; our "Player N has
// Possession" meets their "Opposition has Possession"; our "Opposition has
// Possession" meets their "Player M has Possession"; a set piece we take
// meets theirs defended and the other way round (corners, goal kicks,
// kick-offs). Their zone is the one that holds our zone's centre turned half
// round.
#pragma once

#include "tactics/Common.h"
#include "tactics/Shape.h"
#include "tactics/ZoneGeometry.h"

#include <vector>

// A point turned half round the pitch's centre.
TPointF TurnedHalfRound(TPointF P);

// The state of theirs that meets our state (for our "Opposition has
// Possession" that of TheirBall, a shirt 2..11).
int MeetingState(int OurState, int TheirBall);

// Their zone that holds our zone's centre turned half round.
int MeetingZone(int OurState, int OurZone, int TheirState);

// The shirt (2..11) of theirs nearest the ball in their "No Possession" frame
// of the zone that meets ours: who has the ball when we defend. Equal
// distances go to the lower shirt.
int NearestToBall(const tTactics& Theirs, int OurState, int OurZone);

struct TShares {
    double Ours = 0;
    double Theirs = 0;
};

enum class TSide { Ours, Theirs, Both };

// The part of the pitch nearer to one place than to any other: one player's
// cell, or that of several standing on one spot (Both when both sides do).
struct TCell {
    std::vector<TPointF> Polygon; // convex, inside the pitch
    TSide Side = TSide::Ours;
};

struct TMatchUp {
    int OurState = 0, OurZone = 0, OurFrame = 0;
    int TheirState = 0, TheirZone = 0, TheirFrame = 0;
    int TheirBall = 0; // the shirt on the ball in their frame, 0 when none
    TPlayerPoints Ours{};
    TPlayerPoints Theirs{}; // turned half round
    // Fractions of the pitch, and of each half (ours: Y from 696 to 1392),
    // nearer to each side; a place as near to both counts half to each.
    TShares Whole, OurHalf, TheirHalf;
    std::vector<TCell> Cells;
};

// Sites of each side (pitch units), their cells over the pitch and the
// shares; the core of MatchUp, usable on any positions.
void VoronoiShares(TMatchUp& M);

// TheirBall 2..11 for our "Opposition has Possession", or 0 for the nearest
// to the ball; ignored in the other states. ERangeError for a state, zone or
// shirt out of range.
TMatchUp MatchUp(const tTactics& Ours, const tTactics& Theirs, int OurState, int OurZone, int TheirBall = 0);
