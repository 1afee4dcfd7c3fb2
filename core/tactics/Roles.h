// Each shirt's line and role, read from where the team stands out of
// possession: the mean of his twelve "No Possession" positions.
//
// The lines, by the means' depth (Y, larger is deeper): the defence is the
// deepest three, four or five players, whichever number leaves the widest gap
// up to the next player; the attack is the highest one, two or three,
// whichever leaves the widest gap down to the next; the midfield is the rest.
// Of equal gaps the smaller line is taken. A midfield whose widest gap is more
// than MidfieldSplitGap units deep stands in two lines: the deeper one holds
// (DM), the higher one attacks (AM).
//
// Within a line (or half of a midfield) the roles are given from left to right
// by the means' X (equal X by shirt), named by the line's size:
//   defence    1 CB; 2 LCB RCB; 3 LCB CB RCB; 4 LB LCB RCB RB;
//              5 or more LWB LCB CB .. RCB RWB
//   midfield   1 CM; 2 LCM RCM; 3 LCM CM RCM; 4 LM LCM RCM RM;
//              5 or more LWB LCM CM .. RCM RWB
//   holding    1 DM; 2 LDM RDM; 3 or more LDM DM .. RDM
//   attacking  1 AM; 2 LAM RAM; 3 or more LAM AM .. RAM
//   attack     1 ST; 2 LS RS; 3 LW ST RW
// A wing back belongs to the line he stands in: the midfield of a 3-5-2, the
// defence of a 5-3-2.
#pragma once

#include "tactics/Common.h"
#include "tactics/ZoneGeometry.h"

#include <array>
#include <string>
#include <vector>

enum class TLine { Defence, Midfield, Attack };
constexpr int LineCount = 3;

// "defence", "midfield", "attack".
const char* LineName(TLine Line);

// A midfield splits into a holding and an attacking line across a gap deeper
// than this, in pitch units.
constexpr double MidfieldSplitGap = 150;

struct TPlayerRole {
    TLine Line = TLine::Midfield;
    std::string Role; // "LB", "CM", "ST", ...
};

struct TRoles {
    std::array<TPlayerRole, PlayerCount> Of;      // by player 1..10 at index 0..9
    std::array<TPointF, PlayerCount> Mean;        // the "No Possession" means
    std::array<std::vector<int>, LineCount> Lines; // players of each line, in role order

    const TPlayerRole& Role(int Player) const { return Of[size_t(Player - 1)]; }
    const std::vector<int>& Players(TLine Line) const { return Lines[size_t(Line)]; }
    // Whether Player's role lies left of Other's in the same line.
    bool LeftOf(int Player, int Other) const;
};

TRoles InferRoles(const tTactics& Tactics);
