// The workbench's pitch at any size: how large the view is drawn for a
// scale, where the zones lie in it, and where a dragged player goes. Pure
// functions of their inputs, tested without a window.
#pragma once

#include "tactics/Common.h"
#include "tactics/GameStates.h"

// View pixels per pitch unit at which the whole view (pitch plus margin)
// fits a W x H area, keeping the pitch's proportions; never below MinScale.
double FitScale(int W, int H);

// The scales the view may be drawn at. Above MaxScale the view's pixels
// would leave the 16-bit range the mapping works in.
constexpr double MinScale = 0.05;
constexpr double MaxScale = 8.0;

// The view drawn at one scale: its size, the pitch inside its margin and the
// zones of a state, all in view pixels (the painter's TPitchView units).
struct TWorkbenchLayout {
    double Scale = 1;
    int Width = 0;
    int Height = 0;
    TRect PitchRect{};
    int ZoneCount = 1;
    TRect Zones[MaxZones + 1] = {};
};

TWorkbenchLayout LayoutAt(double Scale, tZoneLayout Layout);

// The zones of a layout in a W x H view whose pitch lies on PitchRect: the
// zones' pitch rectangles mapped onto it, the outer edges pushed to the
// view's edges so that the zones tile the whole view as in the editor.
int ZoneRectsInView(tZoneLayout Layout, const TRect& PitchRect, int W, int H, TRect (&Zones)[MaxZones + 1]);

// A view point (fractional pixels) in pitch units, unrounded.
void ViewToPitch(const TRect& PitchRect, double X, double Y, double& PX, double& PY);

// Where a dragged player goes: the position it had when it was grabbed plus
// the pointer's movement since the press converted to pitch units at the
// view's scale (rounded to the nearest unit), then kept on the pitch as a
// drag keeps it. No movement gives the start back exactly (clamped).
tPitchPoint DraggedPoint(tPitchPoint Start, double DX, double DY, const TRect& PitchRect, int Frame);

// The frame's position as the view can draw it: positions far off the pitch,
// which cannot show at any scale up to MaxScale, are brought in to a place
// that is still out of sight, so that mapping them never leaves 16 bits.
tPitchPoint DrawablePoint(tPitchPoint P);
