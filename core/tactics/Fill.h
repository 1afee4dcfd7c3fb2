// Fill: the zones of a state computed from a few zones the user has placed
// (the anchors), by linear interpolation over the zones' centres on the
// pitch. A team that shifts with the ball in a straight line needs only its
// four corner zones placed: any state whose positions are linear in the zone
// centres' coordinates comes back from zones 1, 4, 9 and 12 to within one
// unit of rounding.
//
// The anchors' centres are triangulated. A zone inside a triangle takes the
// barycentric blend of its three anchors; a zone outside every triangle takes
// the blend, extended past the edge, of the triangle on the nearest outer
// edge, so that a straight-line shift carries on beyond the anchors. Anchors
// that lie on one line count as the two farthest apart, blended along the line
// through them; one anchor is copied. Results are rounded to whole units and
// clamped to the pitch. Anchors keep their bytes.
#pragma once

#include "tactics/Common.h"
#include "tactics/GameStates.h"

#include <vector>

struct TFillWeight {
    int Zone;      // an anchor
    double Weight; // its share; the shares of a zone add up to 1
};

// The shares of the anchors in one zone of a layout. An anchor is itself
// (weight 1). Anchors are zones of the layout, given in any order, repeats
// ignored; none at all, or a zone outside the layout, raises ERangeError.
std::vector<TFillWeight> FillWeights(tZoneLayout Layout, const std::vector<int>& Anchors, int Zone);

// What fill writes for one player of a state from the shares of its anchors
// (FillWeights): their positions blended, rounded to whole units and
// clamped to the pitch.
tPitchPoint FilledPoint(const tTactics& Tactics, int StateIndex, int Player, const std::vector<TFillWeight>& Weights);

// The mesh fill works on: the edges between anchors (zones of a layout, as
// FillWeights takes them) that its triangles are made of. Anchors on one line
// give the edges along it; one anchor gives none.
struct TFillEdge {
    int A, B; // zones
};
std::vector<TFillEdge> FillMeshEdges(tZoneLayout Layout, const std::vector<int>& Anchors);

// Computes every zone of a state (0..17) that is not an anchor from the
// anchors' frames, for all ten players; other states are untouched.
void FillState(tTactics& Tactics, int StateIndex, const std::vector<int>& Anchors);

// Copies the frames of state From over those of each state in To, zone by zone.
// The states must have the same zones (ERangeError naming both otherwise,
// and nothing is copied).
void CopyState(tTactics& Tactics, int From, const std::vector<int>& To);
