// What a tactic does, in figures: how the ten outfield players stand in each
// frame (spread, lines, the biggest hole behind the ball) and how each state
// moves with the ball (its shift, and how smoothly its zones follow one
// another). The command-line tool, the workbench and the page show what is
// computed here.
//
// Positions are pitch units: X from the left touchline, Y from the goal the
// team attacks (top) to its own goal line at 1392. The ball's place in a frame
// is the centre of its zone.
#pragma once

#include "tactics/Common.h"
#include "tactics/Roles.h"
#include "tactics/ZoneGeometry.h"

#include <array>
#include <vector>

using TPlayerPoints = std::array<TPointF, PlayerCount>;

// The ten positions of a frame 1..152.
TPlayerPoints FramePoints(const tTactics& Tactics, int Frame);

// The ball's place in a state's zone: the zone's centre (a one-zone state's
// is the pitch's centre).
TPointF BallPlace(int StateIndex, int Zone);

// The convex hull, counter-clockwise as seen with Y upwards, without points
// on its edges; fewer than three points when everyone stands on one line.
std::vector<TPointF> ConvexHull(std::vector<TPointF> Points);
// The area enclosed by a polygon (its vertices in order), always >= 0.
double PolygonArea(const std::vector<TPointF>& Polygon);

// A circle that holds no player.
struct THole {
    double X = 0;
    double Y = 0;
    double R = 0;
};

// The largest circle holding no point of Points (none strictly inside) whose
// centre lies in Region (edges included). Exact: the best centre is a
// corner of the region, a place on its edges as far from two points as from
// each other, or a point as far from three.
THole LargestEmptyCircle(const TPlayerPoints& Points, const TRectF& Region);

// The region the biggest hole of a frame is looked for in: goal-side of the
// ball (Y from the ball's to 1392) and between the penalty area's sides.
TRectF HoleRegion(TPointF Ball);

struct TFrameShape {
    int Frame = 0;
    int State = 0;
    int Zone = 0;
    double Width = 0;    // max X - min X
    double Length = 0;   // max Y - min Y
    double HullArea = 0; // the convex hull's area, 0 on a line
    TPointF Centroid;    // the mean position
    double Stretch = 0;  // the mean distance from the centroid
    double DefenceLine = 0; // 1392 - the defence's mean Y
    // Between the lines' mean Y: defence to midfield, midfield to attack
    // (positive when the lines stand in that order up the pitch).
    std::array<double, 2> LineGaps{};
    THole Hole; // the biggest hole (HoleRegion of the ball)
};

struct TStateShape {
    int State = 0;
    int Zones = 0;
    // Least-squares slopes of the centroid's X and Y against the ball's over
    // the twelve zones: 0 when the team ignores the ball, 1 when it moves as
    // far. Only for twelve zones (HasShift).
    bool HasShift = false;
    double ShiftX = 0;
    double ShiftY = 0;
    // Per zone 1..12 (index 0..11): the largest distance between a position
    // of the zone and what fill gives for it from the other eleven zones as
    // anchors; a zone that bends away from its neighbours stands out. Empty
    // for states of one or two zones.
    std::vector<double> Smoothness;
};

TFrameShape FrameShape(const tTactics& Tactics, int Frame, const TRoles& Roles);
TStateShape StateShape(const tTactics& Tactics, int StateIndex);

// Every frame in frame order and every state in the editor's order, with the
// roles the lines are taken from.
struct TShapeReport {
    TRoles Roles;
    std::vector<TFrameShape> Frames;
    std::vector<TStateShape> States;
};
TShapeReport AnalyseShape(const tTactics& Tactics);
