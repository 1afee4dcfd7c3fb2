/*
 * Mirrors a tactics set left to right and copies frames within a state. Each mutating call first
 * validates every frame it will read, then copies the whole set and reads only from that copy
 * while writing. Because of this, reading and writing the same frames, or exchanging partners'
 * possession states, never sees a half-written result. MirroredState, MirrorZone and the TPairs
 * partners decide where each position goes, and the overloads without TPairs pass the identity
 * pairing.
 */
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
        // The message names the shirt, which is the player index plus one.
        if (!CanMirrorX(X))
            throw ERangeError("Frame " + std::to_string(Frame) + " cannot be mirrored: shirt "
                              + std::to_string(P + 1) + " stands at X " + std::to_string(X)
                              + ", whose mirror image " + std::to_string(MirrorAxisSum - X)
                              + " lies beyond -32768 to 32767");
    }
}

// State S's mirror image written into Out, read from Before (a copy, since
// the state written may be the one read).
void MirrorStateFrom(const tTactics& Before, tTactics& Out, int StateIndex, const TPairs& Pairs)
{
    const tZoneLayout Layout = GameStates[StateIndex].Layout;
    const int Target = MirroredState(StateIndex, Pairs);
    for (int Z = 1; Z <= ZoneCountOf(Layout); ++Z) {
        const int To = FrameOf(Target, Z);
        // Zone Z of the target takes the frame of the source's mirrored zone, so a position on the
        // left of one zone appears on the right of its mirror zone.
        const int From = FrameOf(StateIndex, MirrorZone(Layout, Z));
        for (int P = 1; P <= PlayerCount; ++P) {
            // Reading the partner's position is what swaps left and right roles. The cast below
            // cannot lose bits, because the caller has checked every frame read here.
            const tPitchPoint Q = Before.At(Pairs.Partner(P), From);
            // Example: X 100 becomes 812, and Y is kept.
            Out.At(P, To) = {static_cast<int16_t>(MirrorAxisSum - Q.X), Q.Y};
        }
    }
}

void CheckStateMirrors(const tTactics& Tactics, int StateIndex)
{
    CheckState(StateIndex);
    // Only the source state's frames are checked, since only they are read.
    for (int Z = 1; Z <= ZoneCountOf(GameStates[StateIndex].Layout); ++Z)
        CheckFrameMirrors(Tactics, FrameOf(StateIndex, Z));
}

// "Player N has Possession" is state N: shirt N is player N - 1.
constexpr int FirstPossessionState = 2;
// With ten players this is 11, so states 2..11 are the possession states.
constexpr int LastPossessionState = FirstPossessionState + PlayerCount - 1;

} // namespace

bool CanMirrorX(int32_t X)
{
    // The subtraction is done in 32 bits, so the range test itself cannot overflow.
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
    // Column c of n becomes column n + 1 - c in the same row: with three columns, 1 and 3 swap and
    // 2 stays.
    return ZoneAtCell(Layout, ZoneColumnsOf(Layout) + 1 - ZoneColumn(Layout, Zone), ZoneRow(Layout, Zone));
}

void MirrorFrame(tTactics& Tactics, int Frame, const TPairs& Pairs)
{
    CheckFrameMirrors(Tactics, Frame);
    // The copy is needed because partners read each other's old positions: writing one shirt
    // before reading it as another's partner would mirror an already mirrored value.
    const tTactics Before = Tactics;
    for (int P = 1; P <= PlayerCount; ++P) {
        const tPitchPoint Q = Before.At(Pairs.Partner(P), Frame);
        Tactics.At(P, Frame) = {static_cast<int16_t>(MirrorAxisSum - Q.X), Q.Y};
    }
}

void MirrorFrame(tTactics& Tactics, int StateIndex, int Zone, const TPairs& Pairs)
{
    CheckState(StateIndex);
    if (Zone < 1 || Zone > ZoneCountOf(GameStates[StateIndex].Layout))
        throw ERangeError("Range check error");
    MirrorFrame(Tactics, FrameOf(StateIndex, Zone), Pairs);
}

int MirroredState(int StateIndex, const TPairs& Pairs)
{
    CheckState(StateIndex);
    if (StateIndex < FirstPossessionState || StateIndex > LastPossessionState)
        return StateIndex;
    // Example: state 3 is player 2. If player 2's partner is player 5, the result is state 6, the
    // possession state of shirt 6.
    const int Player = StateIndex - FirstPossessionState + 1;
    return Pairs.Partner(Player) - 1 + FirstPossessionState;
}

int MirrorState(tTactics& Tactics, int StateIndex, const TPairs& Pairs)
{
    CheckStateMirrors(Tactics, StateIndex);
    // The copy matters when the target is the source state itself, which MirroredState returns for
    // a non-possession state or a self-paired player's state.
    const tTactics Before = Tactics;
    MirrorStateFrom(Before, Tactics, StateIndex, Pairs);
    return MirroredState(StateIndex, Pairs);
}

void MirrorTactics(tTactics& Tactics, const TPairs& Pairs)
{
    // Checked whole first, so that a refusal leaves every state as it was.
    for (int F = 1; F <= FrameCount; ++F)
        CheckFrameMirrors(Tactics, F);
    const tTactics Before = Tactics;
    // Each state is read from Before and written into its mirrored state, so partners' possession
    // states exchange frames instead of overwriting each other.
    for (int S = 0; S < GameStateCount; ++S)
        MirrorStateFrom(Before, Tactics, S, Pairs);
}

TFramePlayer MirrorPlace(int Frame, int Player, const TPairs& Pairs)
{
    int State, Zone;
    // StateAndZoneOfFrame fails on a frame outside the set, and players run from 1 to 10.
    if (!StateAndZoneOfFrame(Frame, State, Zone) || Player < 1 || Player > PlayerCount)
        throw ERangeError("Range check error");
    const int Target = MirroredState(State, Pairs);
    // The mirrored zone is taken in the source state's layout.
    return {FrameOf(Target, MirrorZone(GameStates[State].Layout, Zone)), Pairs.Partner(Player)};
}

void MirrorFrame(tTactics& Tactics, int Frame)
{
    // TPairs() pairs each player with himself, so this is the plain mirror.
    MirrorFrame(Tactics, Frame, TPairs());
}

void MirrorState(tTactics& Tactics, int StateIndex)
{
    MirrorState(Tactics, StateIndex, TPairs());
}

void MirrorTactics(tTactics& Tactics)
{
    MirrorTactics(Tactics, TPairs());
}

void CopyFrameToState(tTactics& Tactics, int StateIndex, int Zone)
{
    CheckState(StateIndex);
    const int Count = ZoneCountOf(GameStates[StateIndex].Layout);
    if (Zone < 1 || Zone > Count)
        throw ERangeError("Range check error");
    const int From = FrameOf(StateIndex, Zone);
    // The source frame is copied onto itself as well, which leaves it unchanged.
    for (int Z = 1; Z <= Count; ++Z)
        for (int P = 1; P <= PlayerCount; ++P)
            Tactics.At(P, FrameOf(StateIndex, Z)) = Tactics.At(P, From);
}
