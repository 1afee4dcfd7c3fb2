// How a view of any size shows the pitch, for the pointer: where the pitch
// lies in the view's pixels at the view's scale (its zoom included), where
// the view lies in the coordinates the pointer arrives in (scrolled or
// centred in a larger area), and the zones of the state on show. The faces
// fill one from what they draw; the pointer's rules read nothing else.
#pragma once

#include "tactics/Common.h"
#include "tactics/Editing.h"
#include "tactics/GameStates.h"
#include "tactics/ZoneGeometry.h"

// The smallest scale a view is drawn at, in view pixels per pitch unit; the
// largest keeps the view's pixels inside the 16-bit range the mapping uses.
constexpr double MinScale = 0.05;
constexpr double MaxScale = 8.0;

struct TViewMapping {
    TRect PitchRect{};        // where PitchBounds is drawn, view pixels
    int Width = 0;            // the view's size, view pixels
    int Height = 0;
    double OriginX = 0;       // view pixel (0, 0) in the pointer's coordinates
    double OriginY = 0;
    int ZoneCount = 0;        // 0: no zones to choose
    TRect Zones[MaxZones + 1] = {};
    int64_t GrabReachSquared = ::GrabReachSquared; // a press this close (squared, view pixels) takes a player

    // A pointer point in view pixels, fractional.
    TPointF ViewOf(double X, double Y) const { return {X - OriginX, Y - OriginY}; }
    // A pointer point in pitch units, unrounded.
    TPointF PitchOf(double X, double Y) const;
    // Where a pitch point shows, in the pointer's coordinates (fractional).
    TPointF PointerOf(tPitchPoint P) const;
    // View pixels per pitch unit, across and down.
    double ScaleX() const;
    double ScaleY() const;
    // Whether a pointer point lies on the drawn view.
    bool Inside(double X, double Y) const;
    // The zone (1..ZoneCount) under a pointer point; 0 outside every zone.
    int ZoneAt(double X, double Y) const;
};

// A view point (fractional pixels) in pitch units, unrounded.
void ViewToPitch(const TRect& PitchRect, double X, double Y, double& PX, double& PY);

// Where a player dragged by the pointer's movement goes: the position it had
// when it was grabbed plus the pointer's movement since the press converted
// to pitch units at the view's scale (rounded to the nearest unit), then kept
// on the pitch as a drag keeps it. No movement gives the start back exactly
// (clamped).
tPitchPoint DraggedPoint(tPitchPoint Start, double DX, double DY, const TRect& PitchRect, int Frame);

// The frame's position as a view can draw it: positions far off the pitch,
// which cannot show at any scale from MinScale up, are brought in to a place
// that is still out of sight, so that mapping them never leaves 16 bits.
tPitchPoint DrawablePoint(tPitchPoint P);
