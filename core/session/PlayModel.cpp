/*
 * Animates the team as a ball moves over the pitch. The ball's point picks a zone of the game
 * state, that zone's frame gives the players' targets, and RedirectGlide bends the running glide
 * towards those targets from where the players are. Step advances the clock, and KeepTrails leaves
 * fading trails, each point flagged when a jump finding names the shirt. Every ball move is
 * recorded as a mark, and a replay walks the marks again on its own clock. Only a pointer to the
 * set is kept, so the set must outlive the model.
 */
#include "session/PlayModel.h"

#include <algorithm>

void TPlayModel::Start(const tTactics& Tactics, int StateIndex, TPointF Ball, double Speed)
{
    FTactics = &Tactics;
    FSpeed = Speed;
    FTime = 0;
    FState = StateIndex;
    FBall = Ball;
    FZone = BallZone(GameStates[StateIndex].Layout, Ball);
    const TTeamPositions AtRest = FramePositions(Tactics, Frame());
    // Both ends of the glide hold the same positions, so nobody moves until the ball changes zone.
    FGlide = {AtRest, AtRest, 0};
    FGlideStart = 0;
    std::fill(std::begin(FJumping), std::end(FJumping), false);
    for (auto& T : FTrails)
        T.clear();
    FPath.clear();
    FReplaying = false;
    FPaused = false;
    // This first mark, at time 0, is where a replay begins.
    Record();
}

void TPlayModel::SetTactics(const tTactics& Tactics)
{
    FTactics = &Tactics;
    const TTeamPositions Now = FramePositions(Tactics, Frame());
    bool Same = true;
    for (int I = 0; I < PlayerCount && Same; ++I)
        Same = Now.At[I].X == FGlide.To.At[I].X && Now.At[I].Y == FGlide.To.At[I].Y;
    // A new set redirects the glide only when the targets of the frame on show changed, so a
    // running glide is not disturbed.
    if (Same)
        return;
    // Players turn from where FTime - FGlideStart seconds of the old glide has taken them, so an
    // edit made mid-glide causes no jump.
    FGlide = RedirectGlide(FGlide, FTime - FGlideStart, Now, FSpeed);
    FGlideStart = FTime;
}

void TPlayModel::SetFindings(const std::vector<TTacticsFinding>& Findings)
{
    FJumps.clear();
    for (const TTacticsFinding& F : Findings)
        if (F.Kind == TFindingKind::Jump)
            FJumps.push_back(F);
}

void TPlayModel::MoveBall(TPointF Ball)
{
    // A hand move ends any replay and records a mark.
    FReplaying = false;
    Follow(FState, Ball);
    Record();
}

void TPlayModel::SetState(int StateIndex, TPointF Ball)
{
    FReplaying = false;
    Follow(StateIndex, Ball);
    Record();
}

void TPlayModel::Follow(int StateIndex, TPointF Ball)
{
    const tZoneLayout Layout = GameStates[StateIndex].Layout;
    const int Zone = BallZone(Layout, Ball);
    FBall = Ball;
    // Within the same zone only the ball moves; the glide and the jump flags stay as they are.
    if (StateIndex == FState && Zone == FZone)
        return;
    // A move between neighbouring zones of one state is a jump for the
    // players the check names for that pair of zones.
    std::fill(std::begin(FJumping), std::end(FJumping), false);
    if (StateIndex == FState && ZonesAreNeighbours(Layout, FZone, Zone)) {
        // Findings name the lower zone first, so a move from zone 5 to 4 looks for Zone 4 and
        // OtherZone 5. Shirt 2 sets FJumping[0] and shirt 11 sets FJumping[9].
        const int A = std::min(FZone, Zone), B = std::max(FZone, Zone);
        for (const TTacticsFinding& F : FJumps)
            if (F.State == StateIndex && F.Zone == A && F.OtherZone == B && F.Shirt >= 2)
                FJumping[F.Shirt - 2] = true;
    }
    FGlide = RedirectGlide(FGlide, FTime - FGlideStart, FramePositions(*FTactics, FrameOf(StateIndex, Zone)), FSpeed);
    FGlideStart = FTime;
    FState = StateIndex;
    FZone = Zone;
}

void TPlayModel::Record()
{
    FPath.push_back({FTime, FBall, FState});
}

bool TPlayModel::Moving() const
{
    if (FReplaying && !FPaused)
        return true;
    // Trails count as motion until they age out, so a caller that steps while this holds lets them
    // fade.
    if (Gliding())
        return true;
    for (const auto& T : FTrails)
        if (!T.empty())
            return true;
    return false;
}

void TPlayModel::Step(double Seconds)
{
    // A paused replay freezes the whole clock, trails included; a negative step counts as zero.
    if (FReplaying && FPaused)
        return;
    FTime += std::max(0.0, Seconds);
    if (FReplaying) {
        FReplayClock += std::max(0.0, Seconds);
        ReplayTo(FReplayClock);
    }
    KeepTrails();
}

void TPlayModel::KeepTrails()
{
    const TTeamPositions Now = Players();
    const bool Moves = Gliding();
    for (int I = 0; I < PlayerCount; ++I) {
        std::deque<TTrailPoint>& T = FTrails[I];
        // The last point of a glide too, so that the trail reaches the player.
        const bool Moved = T.empty() || T.back().At.X != Now.At[I].X || T.back().At.Y != Now.At[I].Y;
        // A point is added only when the player moved, and only while a glide runs or the trail
        // already has points.
        if ((Moves || !T.empty()) && Moved)
            T.push_back({Now.At[I], FTime, FJumping[I]});
        while (!T.empty() && FTime - T.front().Time > TrailSeconds)
            T.pop_front();
    }
}

bool TPlayModel::ToggleReplay()
{
    if (FReplaying) {
        FPaused = !FPaused;
        return true;
    }
    // A single mark has nothing to replay.
    if (FPath.size() < 2)
        return false;
    // From its start, the team at rest there; long pauses are shortened.
    FReplayPath = FPath;
    FReplayAt.assign(FReplayPath.size(), 0);
    // Each recorded gap is capped at ReplayMaxPause. With a cap of 3, marks at 0, 1 and 31 seconds
    // replay at 0, 1 and 4.
    for (size_t I = 1; I < FReplayPath.size(); ++I)
        FReplayAt[I] = FReplayAt[I - 1] + std::min(FReplayPath[I].Time - FReplayPath[I - 1].Time, ReplayMaxPause);
    const TBallMark& First = FReplayPath.front();
    FState = First.State;
    FBall = First.Ball;
    FZone = BallZone(GameStates[FState].Layout, FBall);
    const TTeamPositions AtRest = FramePositions(*FTactics, Frame());
    FGlide = {AtRest, AtRest, 0};
    FGlideStart = FTime;
    std::fill(std::begin(FJumping), std::end(FJumping), false);
    for (auto& T : FTrails)
        T.clear();
    FReplaying = true;
    FPaused = false;
    // The first mark is applied above, so the replay waits for the second.
    FReplayNext = 1;
    FReplayClock = 0;
    return true;
}

void TPlayModel::ReplayTo(double Clock)
{
    const size_t N = FReplayPath.size();
    // Every mark that is due is applied in turn, so a long step skips none.
    while (FReplayNext < N && FReplayAt[FReplayNext] <= Clock) {
        Follow(FReplayPath[FReplayNext].State, FReplayPath[FReplayNext].Ball);
        ++FReplayNext;
    }
    // Past the last mark the replay ends, and the team stays in that mark's zone.
    if (FReplayNext >= N) {
        FReplaying = false;
        return;
    }
    // Between two marks of one state the ball runs straight on.
    const TBallMark& A = FReplayPath[FReplayNext - 1];
    const TBallMark& B = FReplayPath[FReplayNext];
    const double Span = FReplayAt[FReplayNext] - FReplayAt[FReplayNext - 1];
    // Between states the ball waits at A until B is due. For example, with A (0, 0) at 2 s and B
    // (100, 0) at 4 s, a clock of 3 gives F 0.5 and a ball at (50, 0).
    if (A.State == B.State && Span > 0) {
        const double F = (Clock - FReplayAt[FReplayNext - 1]) / Span;
        Follow(A.State, {A.Ball.X + (B.Ball.X - A.Ball.X) * F, A.Ball.Y + (B.Ball.Y - A.Ball.Y) * F});
    }
}

namespace {

// The goal kick is taken from the front of the goal area, a third of the
// penalty area's depth out from the goal line.
constexpr double GoalKickDepth = 72;
constexpr double Mid = (PitchBounds.Left + PitchBounds.Right) / 2.0;
constexpr double Top = PitchBounds.Top;
constexpr double Bottom = PitchBounds.Bottom;
constexpr double Left = PitchBounds.Left;
constexpr double Right = PitchBounds.Right;

} // namespace

// The team attacks upwards: its own goal is at the bottom, where its kick-off
// half is.
const TSetPiece SetPieces[] = {
    {"Taking Corner, left", 13, 1, {Left, Top}},
    {"Taking Corner, right", 13, 2, {Right, Top}},
    {"Defending Corner, left", 12, 1, {Left, Bottom}},
    {"Defending Corner, right", 12, 2, {Right, Bottom}},
    {"Taking Goal Kick", 15, 1, {Mid, Bottom - GoalKickDepth}},
    {"Defending Goal Kick", 14, 1, {Mid, Top + GoalKickDepth}},
    {"Taking Kick-off", 17, 1, {Mid, double(HalfwayLineY)}},
    {"Defending Kick-off", 16, 1, {Mid, double(HalfwayLineY)}},
};
// Counted from the array itself, so adding a row needs no other change.
const int SetPieceCount = sizeof SetPieces / sizeof SetPieces[0];

// The middle of the five speeds is the default glide speed.
const double PlaySpeeds[5] = {200, 300, DefaultGlideSpeed, 600, 800};
