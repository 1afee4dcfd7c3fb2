/*
 * Gives each of the ten outfield players a line and a role from his mean position over state 0's
 * frames. Players are sorted deepest first. GroupSize picks how many form the defence and, on the
 * reversed order, how many form the attack; the rest are midfield, split into holding and
 * attacking halves across a gap wider than MidfieldSplitGap. Names turns a line's kind and size
 * into role names, which Assign hands out from left to right by mean X. The resulting TRoles also
 * keeps the means, which LeftOf compares.
 */
#include "Roles.h"

#include "tactics/GameStates.h"

#include <algorithm>
#include <numeric>

namespace {

// Where the widest gap falls when the first Min..Max of the sorted depths
// make the group: the group's size (the smallest of equal gaps).
int GroupSize(const std::vector<double>& Depths, int Min, int Max, bool Ascending)
{
    // Best starts at Min, so a list too short for the loop gives Min. Widest starts below any gap,
    // so the first K always counts, and the strict > keeps the smallest K of equal gaps. Example:
    // descending depths 1200, 1190, 1180, 1000, 990 with Min 3 give gaps 180 at K=3 and 10 at K=4,
    // so the result is 3.
    int Best = Min;
    double Widest = -1;
    for (int K = Min; K <= Max && K < int(Depths.size()); ++K) {
        const double Gap = Ascending ? Depths[size_t(K)] - Depths[size_t(K - 1)]
                                     : Depths[size_t(K - 1)] - Depths[size_t(K)];
        if (Gap > Widest) {
            Widest = Gap;
            Best = K;
        }
    }
    return Best;
}

enum class TKind { Defence, Midfield, Holding, Attacking, Attack };

std::vector<std::string> Names(TKind Kind, int N)
{
    // The central names of a line, and the wide ones round them.
    auto Central = [](const std::string& Middle, int Count) {
        // No players give no names, and one gives the bare middle name. Two or more put L and R on
        // the outer pair: for example, 3 gives LCB CB RCB.
        if (Count <= 1)
            return std::vector<std::string>(size_t(std::max(Count, 0)), Middle);
        std::vector<std::string> R{"L" + Middle};
        for (int I = 0; I < Count - 2; ++I)
            R.push_back(Middle);
        R.push_back("R" + Middle);
        return R;
    };
    auto Wide = [](const std::string& Side, std::vector<std::string> Inner) {
        Inner.insert(Inner.begin(), "L" + Side);
        Inner.push_back("R" + Side);
        return Inner;
    };
    switch (Kind) {
    case TKind::Defence:
        // Four defenders get full backs beside two centre backs. Five or more get wing backs
        // around N-2 centre backs: for example, 5 gives LWB LCB CB RCB RWB.
        return N == 4 ? Wide("B", Central("CB", 2)) : N >= 5 ? Wide("WB", Central("CB", N - 2)) : Central("CB", N);
    case TKind::Midfield:
        return N == 4 ? Wide("M", Central("CM", 2)) : N >= 5 ? Wide("WB", Central("CM", N - 2)) : Central("CM", N);
    case TKind::Holding:
        return Central("DM", N);
    case TKind::Attacking:
        return Central("AM", N);
    case TKind::Attack:
        return N == 2 ? std::vector<std::string>{"LS", "RS"} : N == 3 ? std::vector<std::string>{"LW", "ST", "RW"}
                                                                      : Central("ST", N);
    }
    return {};
}

} // namespace

const char* LineName(TLine Line)
{
    switch (Line) {
    case TLine::Defence: return "defence";
    case TLine::Midfield: return "midfield";
    case TLine::Attack: return "attack";
    }
    return "";
}

bool TRoles::LeftOf(int Player, int Other) const
{
    const TPlayerRole& A = Role(Player);
    const TPlayerRole& B = Role(Other);
    if (A.Line != B.Line)
        return false;
    // Left to right within each half of a split midfield: compare by the
    // means, which ordered them.
    const TPointF P = Mean[size_t(Player - 1)], Q = Mean[size_t(Other - 1)];
    // Equal X falls back on shirt order, so two different players of one line always compare one
    // way.
    return P.X < Q.X || (P.X == Q.X && Player < Other);
}

TRoles InferRoles(const tTactics& Tactics)
{
    TRoles R;
    // The means come from state 0's frames, one per zone of its layout.
    const int Zones = ZoneCountOf(GameStates[0].Layout);
    for (int P = 1; P <= PlayerCount; ++P) {
        double X = 0, Y = 0;
        for (int Z = 1; Z <= Zones; ++Z) {
            X += Tactics.At(P, FrameOf(0, Z)).X;
            Y += Tactics.At(P, FrameOf(0, Z)).Y;
        }
        R.Mean[size_t(P - 1)] = {X / Zones, Y / Zones};
    }
    auto Y = [&](int P) { return R.Mean[size_t(P - 1)].Y; };
    auto X = [&](int P) { return R.Mean[size_t(P - 1)].X; };
    auto LeftToRight = [&](std::vector<int>& Players) {
        std::stable_sort(Players.begin(), Players.end(), [&](int A, int B) { return X(A) < X(B); });
    };

    // Deepest first (equal depths by shirt).
    std::vector<int> ByDepth(PlayerCount);
    std::iota(ByDepth.begin(), ByDepth.end(), 1);
    // Larger Y is deeper, so this sorts deepest first. Because stable_sort starts from shirts in
    // order, players of equal depth stay in shirt order.
    std::stable_sort(ByDepth.begin(), ByDepth.end(), [&](int A, int B) { return Y(A) > Y(B); });
    std::vector<double> Depths;
    for (int P : ByDepth)
        Depths.push_back(Y(P));
    // The defence is the deepest 3..5, cut where the drop to the next player is widest. Heights
    // runs highest first, so the attack's 1..3 is found the same way with rising gaps. At most 5 +
    // 3 are taken, so the midfield keeps at least two.
    const int Defenders = GroupSize(Depths, 3, 5, false);
    std::vector<double> Heights(Depths.rbegin(), Depths.rend());
    const int Attackers = GroupSize(Heights, 1, 3, true);

    const std::vector<int> Defence(ByDepth.begin(), ByDepth.begin() + Defenders);
    const std::vector<int> Midfield(ByDepth.begin() + Defenders, ByDepth.end() - Attackers);
    const std::vector<int> Attack(ByDepth.end() - Attackers, ByDepth.end());

    // Players is taken by value, so sorting it left to right leaves the depth-ordered groups
    // intact. Lines receives players in role order, and a split midfield appends its holding half
    // before its attacking half.
    auto Assign = [&](std::vector<int> Players, TLine Line, TKind Kind) {
        LeftToRight(Players);
        const std::vector<std::string> Roles = Names(Kind, int(Players.size()));
        for (size_t I = 0; I < Players.size(); ++I) {
            R.Of[size_t(Players[I] - 1)] = {Line, Roles[I]};
            R.Lines[size_t(Line)].push_back(Players[I]);
        }
    };
    Assign(Defence, TLine::Defence, TKind::Defence);

    // The midfield's widest gap, deepest first as they are sorted.
    size_t Split = 0;
    double Widest = 0;
    // Midfield is deepest first, so every gap is >= 0, and Split is the index of the first player
    // above the first widest gap. Example: Y 900, 880, 700 give gaps 20 and 180, so Split is 2.
    // Since 180 > 150, the two deeper players become LDM RDM and the third AM.
    for (size_t I = 1; I < Midfield.size(); ++I) {
        const double Gap = Y(Midfield[I - 1]) - Y(Midfield[I]);
        if (Gap > Widest) {
            Widest = Gap;
            Split = I;
        }
    }
    if (Widest > MidfieldSplitGap) {
        Assign({Midfield.begin(), Midfield.begin() + long(Split)}, TLine::Midfield, TKind::Holding);
        Assign({Midfield.begin() + long(Split), Midfield.end()}, TLine::Midfield, TKind::Attacking);
    } else {
        Assign(Midfield, TLine::Midfield, TKind::Midfield);
    }
    Assign(Attack, TLine::Attack, TKind::Attack);
    return R;
}
