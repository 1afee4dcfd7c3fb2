#include "WorkbenchGeometry.h"

#include "tactics/Editing.h"
#include "tactics/ZoneGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int Margin = 8; // the painter's margin round the pitch, in view pixels

// Beyond this many pitch units off the pitch nothing shows at any scale from
// MinScale up: the margin is at most 8 / MinScale = 160 units wide.
constexpr int DrawableReach = 2000;

int Pixel(double V)
{
    return static_cast<int>(std::lround(V));
}

} // namespace

double FitScale(int W, int H)
{
    const TPoint Pitch = GetPitchSize();
    const double S = std::min(double(W - 2 * Margin) / Pitch.X, double(H - 2 * Margin) / Pitch.Y);
    return std::clamp(S, MinScale, MaxScale);
}

TWorkbenchLayout LayoutAt(double Scale, tZoneLayout Layout)
{
    const TPoint Pitch = GetPitchSize();
    TWorkbenchLayout L;
    L.Scale = std::clamp(Scale, MinScale, MaxScale);
    L.PitchRect = {Margin, Margin, Margin + Pixel(Pitch.X * L.Scale), Margin + Pixel(Pitch.Y * L.Scale)};
    L.Width = L.PitchRect.Right + Margin;
    L.Height = L.PitchRect.Bottom + Margin;
    L.ZoneCount = ZoneRectsInView(Layout, L.PitchRect, L.Width, L.Height, L.Zones);
    return L;
}

int ZoneRectsInView(tZoneLayout Layout, const TRect& R, int W, int H, TRect (&Zones)[MaxZones + 1])
{
    const TPoint Pitch = GetPitchSize();
    const double SX = double(R.Right - R.Left) / Pitch.X;
    const double SY = double(R.Bottom - R.Top) / Pitch.Y;
    const int Count = ZoneCountOf(Layout);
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

void ViewToPitch(const TRect& R, double X, double Y, double& PX, double& PY)
{
    const TPoint Pitch = GetPitchSize();
    PX = (X - R.Left) * Pitch.X / (R.Right - R.Left);
    PY = (Y - R.Top) * Pitch.Y / (R.Bottom - R.Top);
}

tPitchPoint DraggedPoint(tPitchPoint Start, double DX, double DY, const TRect& R, int Frame)
{
    const TPoint Pitch = GetPitchSize();
    // Far beyond the pitch either way the clamp decides; the sums stay small.
    const double UX = std::clamp(DX * Pitch.X / (R.Right - R.Left), -65536.0, 65536.0);
    const double UY = std::clamp(DY * Pitch.Y / (R.Bottom - R.Top), -65536.0, 65536.0);
    const long X = std::clamp<long>(Start.X + std::lround(UX), INT16_MIN, INT16_MAX);
    const long Y = std::clamp<long>(Start.Y + std::lround(UY), INT16_MIN, INT16_MAX);
    return ClampToPitch({static_cast<int16_t>(X), static_cast<int16_t>(Y)}, Frame);
}

tPitchPoint DrawablePoint(tPitchPoint P)
{
    const auto Keep = [](int V, int Low, int High) {
        return static_cast<int16_t>(std::clamp(V, Low - DrawableReach, High + DrawableReach));
    };
    return {Keep(P.X, PitchBounds.Left, PitchBounds.Right), Keep(P.Y, PitchBounds.Top, PitchBounds.Bottom)};
}
