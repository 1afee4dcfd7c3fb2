// What the workbench's play mode plays: a ball the user moves, the game state
// (who has the ball) and the team gliding to the frame of the zone under the
// ball. The glide, the ball's zone and the jump rule are the core's (Glide.h,
// TacticsCheck.h); this adds the pointer's side of it: a ball put anywhere at
// any moment, possession changes, short trails, and a replay of the path the
// ball took. No Qt and no clock of its own: the view steps it, tests too.
#pragma once

#include "tactics/Glide.h"
#include "tactics/TacticsCheck.h"

#include <deque>
#include <vector>

// How long a trail point stays visible, in seconds.
constexpr double TrailSeconds = 0.4;
// A pause between two moves of the ball is replayed at most this long.
constexpr double ReplayMaxPause = 0.75;

struct TTrailPoint {
    TPointF At;
    double Time = 0;
    bool Jump = false; // on a move the check warns about
};

// One moment of the ball's path: where it was and who had it.
struct TBallMark {
    double Time = 0;
    TPointF Ball;
    int State = 0;
};

class TPlayModel {
public:
    // The set is read, not owned: it must outlive the model or be handed
    // again (SetTactics) before it changes.
    void Start(const tTactics& Tactics, int StateIndex, TPointF Ball, double Speed = DefaultGlideSpeed);
    // The set changed: players head for the new positions of the frame.
    void SetTactics(const tTactics& Tactics);
    // The check's findings: its jumps colour the trails.
    void SetFindings(const std::vector<TTacticsFinding>& Findings);
    void SetSpeed(double Speed) { FSpeed = Speed; }
    double Speed() const { return FSpeed; }

    // The user's moves. Each stops a replay and is recorded.
    void MoveBall(TPointF Ball);
    // Another game state with the ball at Ball (a player's feet, a set
    // piece's spot, or where it lies).
    void SetState(int StateIndex, TPointF Ball);

    // Moves the clock on by Seconds (>= 0).
    void Step(double Seconds);

    // Space: replays the recorded path from its start; pauses and resumes a
    // replay going on. False when there is nothing to replay.
    bool ToggleReplay();
    bool Replaying() const { return FReplaying; }
    bool ReplayPaused() const { return FReplaying && FPaused; }

    int State() const { return FState; }
    int Zone() const { return FZone; }
    int Frame() const { return FrameOf(FState, FZone); }
    TPointF Ball() const { return FBall; }
    TTeamPositions Players() const { return GlideAt(FGlide, FTime - FGlideStart); }
    // Positions of the frame the players head for.
    const TTeamPositions& Target() const { return FGlide.To; }
    bool Gliding() const { return FTime - FGlideStart < FGlide.Duration; }
    // Anything still changing on screen: a glide, a trail fading, a replay.
    bool Moving() const;
    double Time() const { return FTime; }
    // Player 1..10's trail, oldest point first.
    const std::deque<TTrailPoint>& Trail(int Player) const { return FTrails[Player - 1]; }
    // Whether player 1..10's move is a jump the check warns about.
    bool Jumping(int Player) const { return FJumping[Player - 1]; }
    const std::vector<TBallMark>& Path() const { return FPath; }

private:
    void Follow(int StateIndex, TPointF Ball);
    void Record();
    void ReplayTo(double Time);
    void KeepTrails();

    const tTactics* FTactics = nullptr;
    double FSpeed = DefaultGlideSpeed;
    std::vector<TTacticsFinding> FJumps;

    double FTime = 0;
    int FState = 0;
    int FZone = 1;
    TPointF FBall{};
    TGlide FGlide{};
    double FGlideStart = 0;
    bool FJumping[PlayerCount] = {};
    std::deque<TTrailPoint> FTrails[PlayerCount];

    std::vector<TBallMark> FPath;  // since play began, in the model's time
    std::vector<TBallMark> FReplayPath;
    bool FReplaying = false;
    bool FPaused = false;
    std::vector<double> FReplayAt; // when each mark is replayed, pauses shortened
    size_t FReplayNext = 0;
    double FReplayClock = 0;
};

// A set piece: a state of one zone or two, with the ball on its spot.
struct TSetPiece {
    const char* Name; // as the menus list it
    int State;
    int Zone;
    TPointF Spot;
};
// The set pieces play offers, in the order its menus list them.
extern const TSetPiece SetPieces[];
extern const int SetPieceCount;

// The speeds play offers, pitch units a second, slowest first (the default
// among them).
extern const double PlaySpeeds[5];

// The states of play by who has the ball: no one, the opposition, or player
// 1..10 ("Player N has Possession" for shirt N = player + 1).
constexpr int NoPossessionState = 0;
constexpr int OppositionPossessionState = 1;
constexpr int PossessionStateOf(int Player)
{
    return Player + 1;
}
