// The zones of a game state in pitch units. The editor's view of 254 x 366
// pixels, with the pitch drawn 8 pixels inside its edges, is what the zones
// were designed on; mapped back through that view they give each zone's
// rectangle on the pitch. Fill, play, the workbench and the tactics check
// all take their zones from here, so they agree on where a zone lies.
#pragma once

#include "tactics/GameStates.h"

// The designed view: its size in pixels and the margin round the pitch.
constexpr int DesignedViewWidth = 254;
constexpr int DesignedViewHeight = 366;
constexpr int DesignedViewMargin = 8;

struct TPointF {
    double X = 0;
    double Y = 0;
};

// Half-open like TRect: Left <= X < Right, Top <= Y < Bottom. The outer
// zones reach past the pitch into the margin (X from about -31 to 943).
struct TRectF {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
    TPointF Centre() const { return {(Left + Right) / 2, (Top + Bottom) / 2}; }
    bool Contains(double X, double Y) const { return Left <= X && X < Right && Top <= Y && Y < Bottom; }
};

// Zone 1..ZoneCountOf(Layout) of a layout, exact (no rounding). For twelve
// zones the column edges fall at X 291.2 and 613.1, the row edges at Y about
// 330, 692 and 1053. A zone out of range throws ERangeError.
TRectF ZoneRectInPitch(tZoneLayout Layout, int Zone);
TPointF ZoneCentreInPitch(tZoneLayout Layout, int Zone);

// The zone whose rectangle holds (X, Y); a point outside every zone belongs to
// the nearest one (its coordinates clamped into the zones' outer bounds).
int ZoneAtPitch(tZoneLayout Layout, double X, double Y);

// Whether two zones of a layout share an edge (not only a corner).
bool ZonesAreNeighbours(tZoneLayout Layout, int A, int B);
