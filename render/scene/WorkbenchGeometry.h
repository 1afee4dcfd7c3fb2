// The pitch drawn at any size: how large the view is drawn for a scale,
// where the zones lie in it, and the view mapping the pointer reads from it.
// Pure functions of their inputs, tested without a window.
#pragma once

#include "scene/PitchScene.h"
#include "session/ViewMapping.h"
#include "tactics/Common.h"
#include "tactics/GameStates.h"

// View pixels per pitch unit at which the whole view (pitch plus margin)
// fits a W x H area, keeping the pitch's proportions; from MinScale to
// MaxScale (session/ViewMapping.h).
double FitScale(int W, int H);

// The view drawn at one scale: its size, the pitch inside its margin and the
// zones of a state, all in view pixels (the painter's TPitchView units).
struct TWorkbenchLayout {
    double Scale = 1;
    int Width = 0;
    int Height = 0;
    TRect PitchRect{};
    int ZoneCount = 1;
    TRect Zones[MaxZones + 1] = {};
    int Radius = DiscRadius; // the discs' radius, grown with the pitch (DiscRadiusFor)
};

TWorkbenchLayout LayoutAt(double Scale, tZoneLayout Layout);

// The zones of a layout in a W x H view whose pitch lies on PitchRect: the
// zones' pitch rectangles mapped onto it, the outer edges pushed to the
// view's edges so that the zones tile the whole view as in the editor.
int ZoneRectsInView(tZoneLayout Layout, const TRect& PitchRect, int W, int H, TRect (&Zones)[MaxZones + 1]);

// The pointer's mapping of a layout drawn with its top left corner at
// (OriginX, OriginY) of the pointer's coordinates.
TViewMapping MappingOf(const TWorkbenchLayout& Layout, double OriginX, double OriginY);
