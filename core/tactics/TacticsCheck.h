// The check of a tactics set: positions the game would play badly (warnings)
// and facts worth knowing (notes). Each finding names its state, zone, frame
// and shirt; the command-line tool prints them, the workbench lists them.
#pragma once

#include "tactics/Common.h"

#include <string>
#include <vector>

enum class TFindingKind {
    // Warnings.
    OffPitch,    // a position outside PitchBounds (ends included)
    KickOffHalf, // at a kick-off, a player on the pitch in the opponents' half
    TooClose,    // two players of one frame closer than MinPlayerGap
    Jump,        // a player's move between neighbouring zones of a state longer than the limit
    // Notes.
    DefaultLineUp, // a frame still holding the default line-up
    SwappedSides,  // two partners of one line on each other's side in a frame
    Asymmetry,     // how far the set is from its mirror image with the pairs it suggests
};

// Two players nearer than this, in pitch units, stand on each other's feet.
constexpr double MinPlayerGap = 24;
// Neighbouring zone centres lie 322 to 366 units apart: following the ball
// by one zone stays well below this.
constexpr int DefaultMaxJump = 500;

struct TTacticsFinding {
    TFindingKind Kind = TFindingKind::OffPitch;
    int State = 0;  // index in GameStates
    int Zone = 0;
    int Frame = 0;
    int Shirt = 0;  // 2..11; 0 for a finding on the whole frame
    // TooClose: the other player's shirt; SwappedSides: the partner standing
    // left of the player whose role is on the left. Jump: the neighbouring zone and its
    // frame the player jumps to.
    int OtherShirt = 0;
    int OtherZone = 0;
    int OtherFrame = 0;
    double Distance = 0;   // TooClose and Jump, in pitch units
    tPitchPoint Position{}; // OffPitch and KickOffHalf
    // Asymmetry: the mean distance between each position and its counterpart
    // in the mirror image (0 for a symmetric set), the largest one (its frame
    // and shirt above) and the pairs the mirror took, as PairsText writes them.
    double Mean = 0;
    double Largest = 0;
    std::string Pairs;
    // SwappedSides: the two roles ("LB", "RB") and the line ("defence").
    std::string Role;
    std::string OtherRole;
    std::string Line;

    bool IsWarning() const
    {
        return Kind != TFindingKind::DefaultLineUp && Kind != TFindingKind::SwappedSides &&
               Kind != TFindingKind::Asymmetry;
    }
};

// Every finding: the warnings first (off the pitch and kick-offs in frame and
// shirt order, then players too close, then jumps largest first), then the
// notes: the default line-ups in frame order, then partners of one line who
// swap sides (by the roles and pairs the set suggests: the left back right of
// the right back) in frame order, last the asymmetry (left out
// only when a position has no mirror image in 16 bits, which is far off the
// pitch and warned about). MaxJump in pitch units.
std::vector<TTacticsFinding> CheckTactics(const tTactics& Tactics, int MaxJump = DefaultMaxJump);

// "off-pitch", "kick-off-half", "too-close", "jump", "default-line-up",
// "swapped-sides", "asymmetry".
const char* FindingKindName(TFindingKind Kind);

// The finding in one line, without its "warning: " or "note: ":
//   frame 45 (Player 3 has Possession, zone 9), shirt 4: off the pitch at (-20, 700)
std::string FindingText(const TTacticsFinding& Finding, int MaxJump = DefaultMaxJump);
