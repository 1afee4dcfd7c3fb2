/*
 * Converts the zones of a game state from pixel rectangles on the fixed designed view into exact
 * pitch rectangles, and answers which zone holds a point and whether two zones touch. Each call
 * rebuilds the rectangles through BuildZoneRects on the designed view size, so the result never
 * depends on a real window. The point lookup and the neighbour test are both built on
 * ZoneRectInPitch.
 */
#include "ZoneGeometry.h"

#include "platform/Errors.h"

#include <algorithm>
#include <cmath>

namespace {

// A view pixel coordinate in pitch units, exactly: the inverse of the view's
// mapping, without the truncation the integer mapping applies.
double ToPitch(double V, int Size, double PitchSize)
{
    // V at the margin maps to 0, and V at Size minus the margin maps to PitchSize; pixels outside
    // the drawn pitch give values below 0 or above PitchSize.
    return (V - DesignedViewMargin) * PitchSize / (Size - 2 * DesignedViewMargin);
}

} // namespace

TRectF ZoneRectInPitch(tZoneLayout Layout, int Zone)
{
    // Slots are indexed by zone number 1..Count, hence MaxZones + 1 entries.
    TRect Zones[MaxZones + 1];
    const int Count = BuildZoneRects(Layout, DesignedViewWidth, DesignedViewHeight, Zones);
    if (Zone < 1 || Zone > Count)
        throw ERangeError("Range check error");
    const TRect& R = Zones[Zone];
    return {ToPitch(R.Left, DesignedViewWidth, PitchBounds.Right),
            ToPitch(R.Top, DesignedViewHeight, PitchBounds.Bottom),
            ToPitch(R.Right, DesignedViewWidth, PitchBounds.Right),
            ToPitch(R.Bottom, DesignedViewHeight, PitchBounds.Bottom)};
}

TPointF ZoneCentreInPitch(tZoneLayout Layout, int Zone)
{
    return ZoneRectInPitch(Layout, Zone).Centre();
}

int ZoneAtPitch(tZoneLayout Layout, double X, double Y)
{
    const int Count = ZoneCountOf(Layout);
    // The whole designed view in pitch units, margins included, so the outer zones' overhang
    // counts as inside.
    const TRectF Outer{ToPitch(0, DesignedViewWidth, PitchBounds.Right), ToPitch(0, DesignedViewHeight, PitchBounds.Bottom),
                       ToPitch(DesignedViewWidth, DesignedViewWidth, PitchBounds.Right),
                       ToPitch(DesignedViewHeight, DesignedViewHeight, PitchBounds.Bottom)};
    // Clamped just inside the half-open outer edges.
    X = std::clamp(X, Outer.Left, std::nextafter(Outer.Right, Outer.Left));
    // nextafter gives the largest double below the excluded edge, so a point at or past Right or
    // Bottom lands in the last column or row.
    Y = std::clamp(Y, Outer.Top, std::nextafter(Outer.Bottom, Outer.Top));
    for (int Z = 1; Z <= Count; ++Z)
        if (ZoneRectInPitch(Layout, Z).Contains(X, Y))
            return Z;
    // Zone 1 is returned when no rectangle contains the point.
    return 1;
}

bool ZonesAreNeighbours(tZoneLayout Layout, int A, int B)
{
    const TRectF P = ZoneRectInPitch(Layout, A);
    const TRectF Q = ZoneRectInPitch(Layout, B);
    // Exact comparison works because both edges come from the same integer pixel edge through the
    // same ToPitch. The strict overlap tests reject zones that only meet at a corner.
    const bool SideBySide = (P.Right == Q.Left || Q.Right == P.Left) && P.Top < Q.Bottom && Q.Top < P.Bottom;
    const bool Stacked = (P.Bottom == Q.Top || Q.Bottom == P.Top) && P.Left < Q.Right && Q.Left < P.Right;
    return A != B && (SideBySide || Stacked);
}
