// Playing a tactic: the team glides from one frame's positions to the next
// as the ball moves between zones.
//
// All players of one move take the same time, that of the longest distance
// at the playing speed, eased in and out: the team moves as one and keeps
// its shape. A new target reached mid-move starts a new glide from where
// each player is. The ball's zone is the zone under its centre, as the zone
// geometry says; a move ends exactly on the target positions.
//
// Pure functions and a small clock-driven player: the workbench's play mode
// and the animated pictures of the command-line tool step the same code.
#pragma once

#include "tactics/Common.h"
#include "tactics/GameStates.h"
#include "tactics/ZoneGeometry.h"

#include <vector>

// Pitch units a second: about a fast run.
constexpr double DefaultGlideSpeed = 400;

// Where the ten players stand, players 1..10 at indices 0..9.
struct TTeamPositions {
    TPointF At[PlayerCount];
};

// The positions of one frame (1..152) of a set.
TTeamPositions FramePositions(const tTactics& Tactics, int Frame);

// The positions rounded to whole pitch units, as a frame of a set holds them.
void StorePositions(const TTeamPositions& Positions, tTactics& Tactics, int Frame);

// Eased progress for a linear progress 0..1: slow at both ends, symmetric,
// 0 at 0 and exactly 1 at 1.
double GlideEase(double Progress);

struct TGlide {
    TTeamPositions From{};
    TTeamPositions To{};
    double Duration = 0; // seconds; 0 when nobody moves
};

// A glide from From to To at Speed pitch units a second (> 0): the longest
// distance decides the time of all.
TGlide MakeGlide(const TTeamPositions& From, const TTeamPositions& To, double Speed);

// The positions Seconds after the glide began: From before or at 0, To
// exactly from Duration on.
TTeamPositions GlideAt(const TGlide& Glide, double Seconds);

// A new glide towards NewTo from where the players are Seconds into Glide.
TGlide RedirectGlide(const TGlide& Glide, double Seconds, const TTeamPositions& NewTo, double Speed);

// The zone under the ball's centre in a layout.
int BallZone(tZoneLayout Layout, TPointF Ball);

// A ball played along a path of zones of one state: it rests on the first
// zone's centre, is held there, then runs from zone centre to zone centre at
// the playing speed. Whenever the zone under the ball changes, the team
// glides (from where it is) to that zone's frame; the ball waits on each
// centre until the team has arrived, then is held again. The play finishes
// after the last zone's hold.
class TBallPlay {
public:
    // Path: zones of the state, at least one (ERangeError for a zone outside
    // the state's zones). Speed > 0 in pitch units a second, HoldSeconds >= 0.
    TBallPlay(const tTactics& Tactics, int StateIndex, const std::vector<int>& Path, double Speed,
              double HoldSeconds);

    // Moves the play on by Seconds (>= 0).
    void Advance(double Seconds);

    double Time() const { return FTime; }
    TPointF Ball() const { return FBall; }
    // The zone under the ball, whose frame the team is heading for.
    int Zone() const { return FZone; }
    TTeamPositions Players() const;
    // Whether every player stands on his position of the ball's zone.
    bool TeamArrived() const;
    bool Finished() const { return FPhase == TPhase::Finished; }

private:
    enum class TPhase { Hold, Move, Settle, Finished };

    void FollowBall();

    const tTactics* FTactics;
    int FState;
    tZoneLayout FLayout;
    std::vector<int> FPath;
    double FSpeed;
    double FHold;

    TPhase FPhase = TPhase::Hold;
    size_t FLeg = 0;          // index in FPath of the zone the ball is on or heading for
    double FHoldLeft = 0;
    double FTime = 0;
    TPointF FBall{};
    int FZone = 1;
    TGlide FGlide{};
    double FGlideStart = 0;
};
