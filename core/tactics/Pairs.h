// Partners: each player's counterpart on the other flank (the left back's is
// the right back), or the player himself for one who plays down the middle.
// The role-aware mirror gives a shirt the mirror image of his partner's
// position, and exchanges the possession states of partners.
//
// Players are indices 1..10 as in tTactics; the texts name them by their
// shirts 2..11, as the editor labels them.
#pragma once

#include "tactics/Common.h"

#include <array>
#include <string>

class TPairs {
public:
    // Everyone his own partner: the mirror that knows no roles.
    TPairs();

    int Partner(int Player) const { return FPartner[Player - 1]; }
    bool IsSelfPaired(int Player) const { return Partner(Player) == Player; }
    int SelfPairedCount() const;

    // Makes A and B partners (A == B: his own); their former partners are
    // left on their own. Players outside 1..10 raise ERangeError.
    void Pair(int A, int B);

    bool operator==(const TPairs& Other) const { return FPartner == Other.FPartner; }
    bool operator!=(const TPairs& Other) const { return !(*this == Other); }

private:
    std::array<int, PlayerCount> FPartner;
};

// The pairs a file suggests: each shirt's mean position over the twelve frames
// of "No Possession", and the pairing that makes the sum over shirts of the
// distance between the mirror image of a shirt's mean and his partner's mean
// smallest. Every mutual pairing of the ten is tried; of equal sums the one
// with fewer self-pairs wins, then the one whose partners, read from shirt 2
// upwards, are the lower.
TPairs InferPairs(const tTactics& Tactics);

// "2:3 4:5 6:6 7:7 8:9 10:11": each pair once, lower shirt first, in order of
// that shirt; a shirt alone as "6:6".
std::string PairsText(const TPairs& Pairs);

// Reads pairs as a user types them: "none" (everyone his own partner), or
// items "A:B" of shirts 2..11 separated by commas or spaces (PairsText's
// form reads back); shirts not named are their own partners. A shirt named
// twice, a shirt outside 2..11 or an item that is no pair raises ERangeError
// with a message that says which.
TPairs ParsePairs(const std::string& Text);
