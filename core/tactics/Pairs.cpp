#include "Pairs.h"

#include "platform/Errors.h"
#include "tactics/GameStates.h"

#include <algorithm>
#include <cmath>
#include <vector>

TPairs::TPairs()
{
    for (int P = 1; P <= PlayerCount; ++P)
        FPartner[P - 1] = P;
}

int TPairs::SelfPairedCount() const
{
    int N = 0;
    for (int P = 1; P <= PlayerCount; ++P)
        N += IsSelfPaired(P);
    return N;
}

void TPairs::Pair(int A, int B)
{
    if (A < 1 || A > PlayerCount || B < 1 || B > PlayerCount)
        throw ERangeError("Range check error");
    for (int P : {A, B}) {
        const int Old = Partner(P);
        FPartner[Old - 1] = Old;
    }
    FPartner[A - 1] = B;
    FPartner[B - 1] = A;
}

namespace {

// The search over all pairings: 9,496 of them for ten players, each costed
// from a table of pair costs.
class TPairingSearch {
public:
    explicit TPairingSearch(const tTactics& Tactics)
    {
        // Sums over the twelve frames stand for the means: the same pairing
        // is best, and the sums are exact integers.
        double SumX[PlayerCount + 1] = {}, SumY[PlayerCount + 1] = {};
        const int Zones = ZoneCountOf(GameStates[0].Layout);
        for (int P = 1; P <= PlayerCount; ++P)
            for (int Z = 1; Z <= Zones; ++Z) {
                SumX[P] += Tactics.At(P, FrameOf(0, Z)).X;
                SumY[P] += Tactics.At(P, FrameOf(0, Z)).Y;
            }
        const double Axis = double(Zones) * (PitchBounds.Left + PitchBounds.Right);
        // The mirror image of A's mean against B's mean; the same distance
        // as B's image against A's, so a pair costs it twice.
        for (int A = 1; A <= PlayerCount; ++A)
            for (int B = 1; B <= PlayerCount; ++B) {
                const double D = std::hypot(Axis - SumX[A] - SumX[B], SumY[A] - SumY[B]);
                FCost[A][B] = A == B ? D : 2 * D;
            }
    }

    TPairs Best()
    {
        Search(1, 0);
        return FBest;
    }

private:
    double FCost[PlayerCount + 1][PlayerCount + 1];
    TPairs FCurrent;
    TPairs FBest;
    double FBestCost = -1;

    // Players below Lowest are placed. Pairings are met in increasing order of
    // their partners read from player 1 up (at each step the lowest free
    // player takes himself first, then ever higher partners), so the first of
    // equal sums is the one with the lower shirts.
    void Search(int Lowest, double Cost)
    {
        while (Lowest <= PlayerCount && FPlaced[Lowest])
            ++Lowest;
        if (Lowest > PlayerCount) {
            Consider(Cost);
            return;
        }
        FPlaced[Lowest] = true;
        for (int B = Lowest; B <= PlayerCount; ++B) {
            if (B != Lowest && FPlaced[B])
                continue;
            FPlaced[B] = true;
            FCurrent.Pair(Lowest, B);
            Search(Lowest + 1, Cost + FCost[Lowest][B]);
            FCurrent.Pair(B, B);
            FCurrent.Pair(Lowest, Lowest);
            if (B != Lowest)
                FPlaced[B] = false;
        }
        FPlaced[Lowest] = false;
    }

    void Consider(double Cost)
    {
        // Sums of the same distances added in another order may differ in
        // their last bits: such sums are equal.
        const double Tolerance = 1e-9 * (1 + FBestCost);
        if (FBestCost < 0 || Cost < FBestCost - Tolerance ||
            (Cost <= FBestCost + Tolerance && FCurrent.SelfPairedCount() < FBest.SelfPairedCount())) {
            FBest = FCurrent;
            FBestCost = Cost;
        }
    }

    bool FPlaced[PlayerCount + 1] = {};
};

constexpr int FirstShirt = 2;
constexpr int LastShirt = PlayerCount + 1;

int ParseShirt(const std::string& Item, const std::string& Text)
{
    if (Text.empty() || Text.size() > 2 || Text.find_first_not_of("0123456789") != std::string::npos)
        throw ERangeError("'" + Item + "' is not a pair of shirts A:B");
    const int Shirt = std::stoi(Text);
    if (Shirt < FirstShirt || Shirt > LastShirt)
        throw ERangeError("shirt " + Text + " in '" + Item + "' is not one of 2 to 11");
    return Shirt;
}

} // namespace

TPairs InferPairs(const tTactics& Tactics)
{
    return TPairingSearch(Tactics).Best();
}

std::string PairsText(const TPairs& Pairs)
{
    std::string S;
    for (int P = 1; P <= PlayerCount; ++P) {
        const int Q = Pairs.Partner(P);
        if (Q < P)
            continue;
        if (!S.empty())
            S += ' ';
        S += std::to_string(P + 1) + ":" + std::to_string(Q + 1);
    }
    return S;
}

TPairs ParsePairs(const std::string& Text)
{
    TPairs Pairs;
    if (Text == "none")
        return Pairs;
    bool Named[PlayerCount + 1] = {};
    bool Any = false;
    size_t At = 0;
    while (true) {
        const size_t Start = Text.find_first_not_of(", \t", At);
        // Pairs are parted by blanks, a comma or both: a comma with no pair
        // on one side of it is a pair left out.
        const std::string Gap = Text.substr(At, Start == std::string::npos ? std::string::npos : Start - At);
        const auto Commas = std::count(Gap.begin(), Gap.end(), ',');
        const bool Empty = !Any && Start == std::string::npos; // refused below
        if (!Empty && (Commas > 1 || (Commas == 1 && (!Any || Start == std::string::npos))))
            throw ERangeError("'" + Text + "' has a comma with no pair " + (Any ? "after" : "before") + " it");
        if (Start == std::string::npos)
            break;
        const size_t End = Text.find_first_of(", \t", Start);
        const std::string Item = Text.substr(Start, End == std::string::npos ? std::string::npos : End - Start);
        At = End == std::string::npos ? Text.size() : End;
        const size_t Colon = Item.find(':');
        if (Colon == std::string::npos)
            throw ERangeError("'" + Item + "' is not a pair of shirts A:B");
        const int A = ParseShirt(Item, Item.substr(0, Colon)) - 1;
        const int B = ParseShirt(Item, Item.substr(Colon + 1)) - 1;
        for (int P : {A, B})
            if (Named[P])
                throw ERangeError("shirt " + std::to_string(P + 1) + " is named in more than one pair");
        Named[A] = Named[B] = true;
        Pairs.Pair(A, B);
        Any = true;
    }
    if (!Any)
        throw ERangeError("no pairs given: name pairs A:B of shirts 2 to 11, or none");
    return Pairs;
}
