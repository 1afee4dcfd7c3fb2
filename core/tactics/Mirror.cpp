#include "Mirror.h"

#include "platform/Errors.h"

#include <string>

namespace {

void CheckState(int StateIndex)
{
    if (StateIndex < 0 || StateIndex >= GameStateCount)
        throw ERangeError("Range check error");
}

void CheckFrame(int Frame)
{
    if (Frame < 1 || Frame > FrameCount)
        throw ERangeError("Range check error");
}

// Refuses the frame before anything is changed.
void CheckFrameMirrors(const tTactics& Tactics, int Frame)
{
    CheckFrame(Frame);
    for (int P = 1; P <= PlayerCount; ++P) {
        const int32_t X = Tactics.At(P, Frame).X;
        if (!CanMirrorX(X))
            throw ERangeError("Frame " + std::to_string(Frame) + " cannot be mirrored: shirt "
                              + std::to_string(P + 1) + " stands at X " + std::to_string(X)
                              + ", whose mirror image " + std::to_string(MirrorAxisSum - X)
                              + " lies beyond -32768 to 32767");
    }
}

void MirrorFrameUnchecked(tTactics& Tactics, int Frame)
{
    for (int P = 1; P <= PlayerCount; ++P) {
        tPitchPoint& Point = Tactics.At(P, Frame);
        Point.X = static_cast<int16_t>(MirrorAxisSum - Point.X);
    }
}

} // namespace

bool CanMirrorX(int32_t X)
{
    const int32_t M = MirrorAxisSum - X;
    return M >= INT16_MIN && M <= INT16_MAX;
}

tPitchPoint MirrorPoint(tPitchPoint P)
{
    if (!CanMirrorX(P.X))
        throw ERangeError("Range check error");
    return {static_cast<int16_t>(MirrorAxisSum - P.X), P.Y};
}

int MirrorZone(tZoneLayout Layout, int Zone)
{
    const int Count = ZoneCountOf(Layout);
    if (Zone < 1 || Zone > Count)
        throw ERangeError("Range check error");
    return ZoneAtCell(Layout, ZoneColumnsOf(Layout) + 1 - ZoneColumn(Layout, Zone), ZoneRow(Layout, Zone));
}

void MirrorFrame(tTactics& Tactics, int Frame)
{
    CheckFrameMirrors(Tactics, Frame);
    MirrorFrameUnchecked(Tactics, Frame);
}

void MirrorState(tTactics& Tactics, int StateIndex)
{
    CheckState(StateIndex);
    const tZoneLayout Layout = GameStates[StateIndex].Layout;
    const int Count = ZoneCountOf(Layout);
    for (int Z = 1; Z <= Count; ++Z)
        CheckFrameMirrors(Tactics, FrameOf(StateIndex, Z));
    const tTactics Before = Tactics;
    for (int Z = 1; Z <= Count; ++Z) {
        const int To = FrameOf(StateIndex, Z);
        const int From = FrameOf(StateIndex, MirrorZone(Layout, Z));
        for (int P = 1; P <= PlayerCount; ++P)
            Tactics.At(P, To) = Before.At(P, From);
        MirrorFrameUnchecked(Tactics, To);
    }
}

void MirrorTactics(tTactics& Tactics)
{
    // Checked whole first, so that a refusal leaves every state as it was.
    for (int F = 1; F <= FrameCount; ++F)
        CheckFrameMirrors(Tactics, F);
    for (int S = 0; S < GameStateCount; ++S)
        MirrorState(Tactics, S);
}

void CopyFrameToState(tTactics& Tactics, int StateIndex, int Zone)
{
    CheckState(StateIndex);
    const int Count = ZoneCountOf(GameStates[StateIndex].Layout);
    if (Zone < 1 || Zone > Count)
        throw ERangeError("Range check error");
    const int From = FrameOf(StateIndex, Zone);
    for (int Z = 1; Z <= Count; ++Z)
        for (int P = 1; P <= PlayerCount; ++P)
            Tactics.At(P, FrameOf(StateIndex, Z)) = Tactics.At(P, From);
}
