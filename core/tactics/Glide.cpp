/*
 * Turns a tactic's frames into continuous motion. FramePositions and StorePositions convert
 * between a frame's 16-bit positions and doubles. MakeGlide and GlideAt move the whole team over
 * one shared duration with smoothstep easing. TBallPlay runs a ball along a zone path on a clock:
 * Advance steps through the phases Hold, Move and Settle. Whenever the ball's zone changes,
 * FollowBall redirects the glide from where the team stands, and FTime minus FGlideStart gives the
 * elapsed time that Players and TeamArrived read.
 */
#include "Glide.h"

#include "platform/Errors.h"

#include <algorithm>
#include <cmath>

namespace {

// Time left below this counts as none: a hold of 0.5 s stepped in 0.05 s
// ends on the tenth step, not a rounding error later.
constexpr double TimeEpsilon = 1e-9;

double Distance(TPointF A, TPointF B)
{
    return std::hypot(B.X - A.X, B.Y - A.Y);
}

} // namespace

TTeamPositions FramePositions(const tTactics& Tactics, int Frame)
{
    TTeamPositions P;
    for (int I = 0; I < PlayerCount; ++I) {
        // tTactics::At numbers players from 1 while the array is indexed from 0, hence I + 1.
        const tPitchPoint Q = Tactics.At(I + 1, Frame);
        P.At[I] = {static_cast<double>(Q.X), static_cast<double>(Q.Y)};
    }
    return P;
}

void StorePositions(const TTeamPositions& Positions, tTactics& Tactics, int Frame)
{
    for (int I = 0; I < PlayerCount; ++I) {
        const auto Round = [](double V) {
            // lround rounds halves away from zero (2.5 to 3, -2.5 to -3), and clamping to the
            // int16 range keeps far-off positions from wrapping in the cast.
            return static_cast<int16_t>(std::clamp(std::lround(V), -32768L, 32767L));
        };
        Tactics.At(I + 1, Frame) = {Round(Positions.At[I].X), Round(Positions.At[I].Y)};
    }
}

double GlideEase(double Progress)
{
    if (Progress <= 0)
        return 0;
    if (Progress >= 1)
        return 1;
    // Smoothstep 3p^2 - 2p^3: 0.25 gives 0.15625 and 0.5 gives exactly 0.5, and its slope is zero
    // at both ends.
    return Progress * Progress * (3 - 2 * Progress);
}

TGlide MakeGlide(const TTeamPositions& From, const TTeamPositions& To, double Speed)
{
    TGlide G{From, To, 0};
    double Longest = 0;
    for (int I = 0; I < PlayerCount; ++I)
        Longest = std::max(Longest, Distance(From.At[I], To.At[I]));
    // Example: a longest run of 200 pitch units at the default 400 a second gives 0.5 s, and every
    // shorter run is stretched over the same 0.5 s.
    G.Duration = Longest / Speed;
    return G;
}

TTeamPositions GlideAt(const TGlide& Glide, double Seconds)
{
    // This is checked before Seconds <= 0, so a zero-length glide returns To at time 0, and the
    // division below only runs with 0 < Seconds < Duration.
    if (Seconds >= Glide.Duration)
        return Glide.To;
    if (Seconds <= 0)
        return Glide.From;
    const double E = GlideEase(Seconds / Glide.Duration);
    TTeamPositions P;
    for (int I = 0; I < PlayerCount; ++I) {
        const TPointF A = Glide.From.At[I], B = Glide.To.At[I];
        P.At[I] = {A.X + (B.X - A.X) * E, A.Y + (B.Y - A.Y) * E};
    }
    return P;
}

TGlide RedirectGlide(const TGlide& Glide, double Seconds, const TTeamPositions& NewTo, double Speed)
{
    // Starting from the interpolated positions keeps the team continuous, and the new duration is
    // measured from there, so a redirect near the end of a glide is short.
    return MakeGlide(GlideAt(Glide, Seconds), NewTo, Speed);
}

int BallZone(tZoneLayout Layout, TPointF Ball)
{
    return ZoneAtPitch(Layout, Ball.X, Ball.Y);
}

TBallPlay::TBallPlay(const tTactics& Tactics, int StateIndex, const std::vector<int>& Path, double Speed,
                     double HoldSeconds)
    : FTactics(&Tactics), FState(StateIndex), FPath(Path), FSpeed(Speed), FHold(HoldSeconds)
{
    // Written as !(Speed > 0) and !(HoldSeconds >= 0) so that NaN is refused as well.
    if (StateIndex < 0 || StateIndex >= GameStateCount || Path.empty() || !(Speed > 0) || !(HoldSeconds >= 0))
        throw ERangeError("Range check error");
    FLayout = GameStates[StateIndex].Layout;
    for (int Z : Path)
        if (Z < 1 || Z > ZoneCountOf(FLayout))
            throw ERangeError("Range check error");
    // The play starts in Hold with the ball on the first zone's centre and a zero-length glide, so
    // the team already stands on that zone's frame.
    FZone = Path[0];
    FBall = ZoneCentreInPitch(FLayout, FZone);
    const TTeamPositions Start = FramePositions(Tactics, FrameOf(StateIndex, FZone));
    FGlide = {Start, Start, 0};
    FHoldLeft = FHold;
}

void TBallPlay::FollowBall()
{
    // A redirect happens only when the zone under the ball changes, so a run inside one zone
    // leaves the current glide alone.
    const int Z = BallZone(FLayout, FBall);
    if (Z == FZone)
        return;
    // The elapsed time is taken before FGlideStart is reset to now.
    FGlide = RedirectGlide(FGlide, FTime - FGlideStart, FramePositions(*FTactics, FrameOf(FState, Z)), FSpeed);
    FGlideStart = FTime;
    FZone = Z;
}

TTeamPositions TBallPlay::Players() const
{
    // Held and finished plays stand exactly on their frame, whatever the
    // rounding of the clock.
    if (FPhase == TPhase::Hold || FPhase == TPhase::Finished)
        return FGlide.To;
    return GlideAt(FGlide, FTime - FGlideStart);
}

bool TBallPlay::TeamArrived() const
{
    return FPhase == TPhase::Hold || FPhase == TPhase::Finished || FTime - FGlideStart >= FGlide.Duration;
}

void TBallPlay::Advance(double Seconds)
{
    // Each pass of the loop spends part of Left on one phase and falls through to the next, so one
    // large step can cross several holds, moves and settles.
    double Left = std::max(0.0, Seconds);
    while (FPhase != TPhase::Finished) {
        if (FPhase == TPhase::Hold) {
            if (Left < FHoldLeft - TimeEpsilon) {
                FHoldLeft -= Left;
                FTime += Left;
                return;
            }
            FTime += FHoldLeft;
            Left = std::max(0.0, Left - FHoldLeft);
            // After the last zone's hold the play finishes, with FTime advanced by the whole
            // remaining hold.
            if (FLeg + 1 == FPath.size()) {
                FPhase = TPhase::Finished;
                return;
            }
            ++FLeg;
            FPhase = TPhase::Move;
        } else if (FPhase == TPhase::Move) {
            const TPointF Target = ZoneCentreInPitch(FLayout, FPath[FLeg]);
            // The partial branch runs only when Need > TimeEpsilon, because Left >= 0, so F never
            // divides by zero. Example: 120 units at 400 a second need 0.3 s, and a 0.1 s step
            // moves the ball a third of the way.
            const double Need = Distance(FBall, Target) / FSpeed;
            if (Left < Need - TimeEpsilon) {
                const double F = Left / Need;
                FBall = {FBall.X + (Target.X - FBall.X) * F, FBall.Y + (Target.Y - FBall.Y) * F};
                FTime += Left;
                FollowBall();
                return;
            }
            // Snapping onto the centre avoids accumulated drift, and FollowBall then reads the
            // zone of the centre itself.
            FBall = Target;
            FTime += Need;
            Left = std::max(0.0, Left - Need);
            FollowBall();
            FPhase = TPhase::Settle;
        } else {
            // Settle waits for the glide begun at the last zone change to end. Need is zero or
            // negative when the team arrived during the move, and then no time is spent.
            const double Need = FGlideStart + FGlide.Duration - FTime;
            if (Left < Need - TimeEpsilon) {
                FTime += Left;
                return;
            }
            if (Need > 0) {
                FTime += Need;
                Left = std::max(0.0, Left - Need);
            }
            FPhase = TPhase::Hold;
            // Every hold restarts from the full FHold.
            FHoldLeft = FHold;
        }
    }
}
