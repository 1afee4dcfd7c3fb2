/*
 * Editing rules as pure functions: a hit test that maps each position onto the view, per-frame
 * bounds that clamp drags and nudges, and zone adjacency on the grid.
 */
#include "Editing.h"

THit PlayerAt(const tTactics& Tactics, int Frame, const TRect& PitchRect, int X, int Y, int64_t ReachSquared)
{
    for (int P = 1; P <= PlayerCount; ++P) {
        const tPitchPoint S = MapPoint(Tactics.At(P, Frame), PitchBounds, PitchRect);
        const int64_t DX = int64_t(S.X) - X;
        const int64_t DY = int64_t(S.Y) - Y;
        // Squared distance in 64 bits with no root: a centre 3 left of and 10 above the press
        // gives 9 + 100 = 109 <= 110, a hit.
        if (DX * DX + DY * DY <= ReachSquared)
            return {P, static_cast<int>(DX), static_cast<int>(DY)};
    }
    return {};
}

TRect EditBounds(int Frame)
{
    // Frames 151 and 152 are the kick-offs: no player in the upper half.
    const int32_t Top = Frame > 150 ? HalfwayLineY : PitchBounds.Top;
    return {PitchBounds.Left, Top, PitchBounds.Right, PitchBounds.Bottom};
}

namespace {

int32_t Clamp(int32_t V, int32_t Low, int32_t High)
{
    return V < Low ? Low : V > High ? High : V;
}

} // namespace

tPitchPoint ClampToPitch(tPitchPoint P, int Frame)
{
    const TRect B = EditBounds(Frame);
    // Right and Bottom are reachable here, unlike in Contains: X 1000 becomes 912.
    return {static_cast<int16_t>(Clamp(P.X, B.Left, B.Right)), static_cast<int16_t>(Clamp(P.Y, B.Top, B.Bottom))};
}

tPitchPoint NudgePoint(tPitchPoint P, int Frame, int DX, int DY)
{
    const TRect B = EditBounds(Frame);
    // Summed in 32 bits and clamped before narrowing: nothing wraps.
    return {static_cast<int16_t>(Clamp(int32_t(P.X) + DX, B.Left, B.Right)),
            static_cast<int16_t>(Clamp(int32_t(P.Y) + DY, B.Top, B.Bottom))};
}

int NeighbourZone(tZoneLayout Layout, int Zone, int DColumn, int DRow)
{
    const int Next = ZoneAtCell(Layout, ZoneColumn(Layout, Zone) + DColumn, ZoneRow(Layout, Zone) + DRow);
    // ZoneAtCell gives 0 off the grid, so twelve-zone zone 1 moved one column right stays zone 1.
    return Next == 0 ? Zone : Next;
}
