/*
 * Turns a scale into the view's layout and that layout into the pointer's mapping. LayoutAt clamps
 * the scale, sizes the pitch inside an equal margin on every side, maps the state's zones with
 * ZoneRectsInView and picks the disc radius for that pitch. MappingOf then copies those pixels and
 * adds the pointer's origin. FitScale picks the scale at which a given area holds the view.
 */
#include "WorkbenchGeometry.h"

#include "scene/PitchScene.h"
#include "tactics/ZoneGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

int Pixel(double V)
{
    // Rounds to the nearest pixel, with halves going away from zero, so a value gives the same
    // pixel wherever it is converted.
    return static_cast<int>(std::lround(V));
}

} // namespace

double FitScale(int W, int H)
{
    const TPoint Pitch = GetPitchSize();
    // The smaller ratio keeps both sides inside the area once the margins are taken off; an area
    // no bigger than the two margins gives a scale of zero or less, which the clamp raises to
    // MinScale.
    const double S = std::min(double(W - 2 * PitchMargin) / Pitch.X, double(H - 2 * PitchMargin) / Pitch.Y);
    return std::clamp(S, MinScale, MaxScale);
}

TWorkbenchLayout LayoutAt(double Scale, tZoneLayout Layout)
{
    const TPoint Pitch = GetPitchSize();
    TWorkbenchLayout L;
    // Clamped here as well, so a scale from anywhere other than FitScale still gives a layout
    // within range.
    L.Scale = std::clamp(Scale, MinScale, MaxScale);
    L.PitchRect = {PitchMargin, PitchMargin, PitchMargin + Pixel(Pitch.X * L.Scale),
                   PitchMargin + Pixel(Pitch.Y * L.Scale)};
    L.Width = L.PitchRect.Right + PitchMargin;
    L.Height = L.PitchRect.Bottom + PitchMargin;
    // The zones are mapped with the layout's own width and height, so the outer zones run to its
    // edges.
    L.ZoneCount = ZoneRectsInView(Layout, L.PitchRect, L.Width, L.Height, L.Zones);
    L.Radius = DiscRadiusFor(L.PitchRect);
    return L;
}

int ZoneRectsInView(tZoneLayout Layout, const TRect& R, int W, int H, TRect (&Zones)[MaxZones + 1])
{
    const TPoint Pitch = GetPitchSize();
    // Each axis gets its own scale, since the pitch rectangle's pixel sides are rounded
    // separately.
    const double SX = double(R.Right - R.Left) / Pitch.X;
    const double SY = double(R.Bottom - R.Top) / Pitch.Y;
    const int Count = ZoneCountOf(Layout);
    // Zones are indexed from 1, and Zones[0] is left as it was.
    for (int Z = 1; Z <= Count; ++Z) {
        const TRectF P = ZoneRectInPitch(Layout, Z);
        // Outer zones reach past the pitch into the margin; here they reach
        // the view's edges, whatever its margin.
        Zones[Z] = {P.Left < PitchBounds.Left ? 0 : R.Left + Pixel(P.Left * SX),
                    P.Top < PitchBounds.Top ? 0 : R.Top + Pixel(P.Top * SY),
                    P.Right > PitchBounds.Right ? W : R.Left + Pixel(P.Right * SX),
                    P.Bottom > PitchBounds.Bottom ? H : R.Top + Pixel(P.Bottom * SY)};
    }
    return Count;
}

TViewMapping MappingOf(const TWorkbenchLayout& L, double OriginX, double OriginY)
{
    TViewMapping M;
    M.PitchRect = L.PitchRect;
    M.Width = L.Width;
    M.Height = L.Height;
    M.OriginX = OriginX;
    M.OriginY = OriginY;
    M.ZoneCount = L.ZoneCount;
    M.GrabReachSquared = DiscSizesFor(L.Radius).GrabReachSquared;
    // The whole array is copied, including entries beyond ZoneCount.
    std::copy(std::begin(L.Zones), std::end(L.Zones), std::begin(M.Zones));
    return M;
}
