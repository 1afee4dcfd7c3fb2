// What the shape overlays of the pitch show, in pitch units, without Qt: the
// players' convex hull, the three lines at their mean depth, the biggest hole
// behind the ball with the region it was looked for in, and the mesh fill
// works on with each zone's smoothness. The workbench paints it over its
// pitch; the page can draw the same description on its canvas.
#pragma once

#include "tactics/Common.h"
#include "tactics/Roles.h"
#include "tactics/Shape.h"
#include "tactics/ZoneGeometry.h"

#include <vector>

// Which overlays to describe (bits).
enum TShapeLayer : unsigned {
    slHull = 1u << 0,
    slLines = 1u << 1,
    slHole = 1u << 2,
    slMesh = 1u << 3,
};

struct TShapeSegment {
    TPointF A, B;
};

// A line of the team: across from its leftmost to its rightmost player at
// the line's mean depth.
struct TShapeLineMark {
    TLine Line = TLine::Defence;
    TShapeSegment Span;
};

// A zone's place in the mesh and how far it bends from the other zones.
struct TZoneMark {
    int Zone = 0;
    TPointF Centre;
    bool Anchor = false;     // a corner of the mesh the state's anchors make
    bool HasSmoothness = false;
    double Smoothness = 0;
};

struct TShapeScene {
    unsigned Layers = 0;
    std::vector<TPointF> Hull; // in order round it; fewer than 3: on one line
    std::vector<TShapeLineMark> Lines;
    THole Hole;
    TRectF HoleRegion;
    std::vector<TShapeSegment> Mesh; // the mesh's edges
    std::vector<TZoneMark> Zones;    // every zone of the state, with the mesh
};

// The overlays of the frame on show (StateIndex, Zone) of Tactics. Anchors
// are the state's anchor zones: the mesh runs between them, or between all
// the zones' centres when there are none. Roles give the lines.
TShapeScene ShapeSceneOf(const tTactics& Tactics, int StateIndex, int Zone, const TRoles& Roles,
                         const std::vector<int>& Anchors, unsigned Layers);
