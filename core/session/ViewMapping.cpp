/*
 * Converts between the pointer's coordinates, the view's pixels and pitch units. A pointer point
 * first loses the view's origin (ViewOf), then is scaled by PitchRect against the pitch size;
 * PointerOf goes the other way. DraggedPoint and DrawablePoint keep their results inside the
 * 16-bit range a tPitchPoint holds.
 */
#include "ViewMapping.h"

#include "tactics/Editing.h"

#include <algorithm>
#include <cmath>

namespace {

// Beyond this many pitch units off the pitch nothing shows at any scale from
// MinScale up: a margin of 8 pixels is at most 8 / MinScale = 160 units wide.
constexpr int DrawableReach = 2000;

} // namespace

double TViewMapping::ScaleX() const
{
    // Pixels of PitchRect per pitch unit; e.g. a rect 400 pixels wide over a pitch 800 units wide
    // gives 0.5.
    return double(PitchRect.Right - PitchRect.Left) / GetPitchSize().X;
}

double TViewMapping::ScaleY() const
{
    return double(PitchRect.Bottom - PitchRect.Top) / GetPitchSize().Y;
}

TPointF TViewMapping::PitchOf(double X, double Y) const
{
    const TPointF V = ViewOf(X, Y);
    TPointF P;
    ViewToPitch(PitchRect, V.X, V.Y, P.X, P.Y);
    return P;
}

TPointF TViewMapping::PointerOf(tPitchPoint P) const
{
    // The pitch point is scaled into the rect, then shifted by the rect's corner and the view's
    // origin.
    return {OriginX + PitchRect.Left + P.X * ScaleX(), OriginY + PitchRect.Top + P.Y * ScaleY()};
}

bool TViewMapping::Inside(double X, double Y) const
{
    const TPointF V = ViewOf(X, Y);
    // Half-open bounds: a point exactly at Width or Height lies off the view.
    return V.X >= 0 && V.Y >= 0 && V.X < Width && V.Y < Height;
}

int TViewMapping::ZoneAt(double X, double Y) const
{
    if (ZoneCount < 1)
        return 0;
    const TPointF V = ViewOf(X, Y);
    // Points beyond a billion pixels, and NaN, which fails both comparisons, are in no zone, so
    // floor and the cast to int32 stay in range.
    const double Limit = 1e9;
    if (!(std::fabs(V.X) < Limit && std::fabs(V.Y) < Limit))
        return 0;
    return ::ZoneAt(Zones, ZoneCount, static_cast<int32_t>(std::floor(V.X)), static_cast<int32_t>(std::floor(V.Y)));
}

void ViewToPitch(const TRect& R, double X, double Y, double& PX, double& PY)
{
    const TPoint Pitch = GetPitchSize();
    // Linear, unclamped and unrounded: a point left of or above R gives negative pitch units.
    PX = (X - R.Left) * Pitch.X / (R.Right - R.Left);
    PY = (Y - R.Top) * Pitch.Y / (R.Bottom - R.Top);
}

tPitchPoint DraggedPoint(tPitchPoint Start, double DX, double DY, const TRect& R, int Frame)
{
    const TPoint Pitch = GetPitchSize();
    // Far beyond the pitch either way the clamp decides; the sums stay small.
    const double UX = std::clamp(DX * Pitch.X / (R.Right - R.Left), -65536.0, 65536.0);
    const double UY = std::clamp(DY * Pitch.Y / (R.Bottom - R.Top), -65536.0, 65536.0);
    // Clamped to int16 so the casts are exact before ClampToPitch.
    const long X = std::clamp<long>(Start.X + std::lround(UX), INT16_MIN, INT16_MAX);
    const long Y = std::clamp<long>(Start.Y + std::lround(UY), INT16_MIN, INT16_MAX);
    return ClampToPitch({static_cast<int16_t>(X), static_cast<int16_t>(Y)}, Frame);
}

tPitchPoint DrawablePoint(tPitchPoint P)
{
    const auto Keep = [](int V, int Low, int High) {
        // Each axis is held within DrawableReach of the pitch bounds and a point already within is
        // unchanged; e.g. with Right = 1000, X = 30000 becomes 3000.
        return static_cast<int16_t>(std::clamp(V, Low - DrawableReach, High + DrawableReach));
    };
    return {Keep(P.X, PitchBounds.Left, PitchBounds.Right), Keep(P.Y, PitchBounds.Top, PitchBounds.Bottom)};
}
