#include "TacticsDiff.h"

#include "tactics/Pairs.h"
#include "tactics/Roles.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "GameStates.h"

namespace {

std::string PointText(tPitchPoint P)
{
    return std::to_string(P.X) + "," + std::to_string(P.Y);
}

} // namespace

std::vector<std::string> DiffTactics(const tTactics& Old, const tTactics& New)
{
    std::vector<std::string> Lines;
    for (int Frame = 1; Frame <= FrameCount; ++Frame) {
        int State, Zone;
        StateAndZoneOfFrame(Frame, State, Zone);
        for (int P = 1; P <= PlayerCount; ++P) {
            const tPitchPoint A = Old.At(P, Frame);
            const tPitchPoint B = New.At(P, Frame);
            if (A != B)
                Lines.push_back("frame " + std::to_string(Frame) + ", " + GameStates[State].Name + ", zone " +
                                std::to_string(Zone) + ", shirt " + std::to_string(P + 1) + ": " + PointText(A) +
                                " -> " + PointText(B));
        }
    }
    return Lines;
}

std::vector<int> DifferingFrames(const tTactics& Old, const tTactics& New)
{
    std::vector<int> Frames;
    for (int Frame = 1; Frame <= FrameCount; ++Frame)
        for (int P = 1; P <= PlayerCount; ++P)
            if (Old.At(P, Frame) != New.At(P, Frame)) {
                Frames.push_back(Frame);
                break;
            }
    return Frames;
}

TDiffCount CountDifferingFrames(const tTactics& Old, const tTactics& New, int StateIndex)
{
    // A frame differs when any player stands elsewhere, as DiffTactics lists it.
    const std::vector<int> Frames = DifferingFrames(Old, New);
    const tGameStateData& S = GameStates[StateIndex];
    const int Last = S.FirstFrame + ZoneCountOf(S.Layout) - 1;
    TDiffCount Count;
    Count.InFile = static_cast<int>(Frames.size());
    for (int F : Frames)
        Count.InState += F >= S.FirstFrame && F <= Last;
    return Count;
}

std::string CompareSummary(const std::string& Name, const tTactics& Mine, const tTactics& Other, int StateIndex)
{
    return CompareSummary(Name, Mine, Other, StateIndex, SameShirts());
}

TCounterparts SameShirts()
{
    TCounterparts C{};
    for (int P = 1; P <= PlayerCount; ++P)
        C[size_t(P - 1)] = P;
    return C;
}

namespace {

// A pair of partners (left one first, by their means) or a player alone,
// with its depth (the mean Y of its players) and its width (how far apart
// the partners stand; a player alone, his X).
struct TUnit {
    std::vector<int> Players;
    double Depth = 0;
    double Width = 0;
};

std::vector<TUnit> UnitsOf(const TPairs& Pairs, const TRoles& Roles, bool Paired)
{
    std::vector<TUnit> Units;
    for (int P = 1; P <= PlayerCount; ++P) {
        const int Q = Pairs.Partner(P);
        if ((Q == P) == Paired || Q < P)
            continue;
        TUnit U;
        U.Players = {P};
        if (Q != P)
            U.Players.insert(Roles.Mean[size_t(Q - 1)].X < Roles.Mean[size_t(P - 1)].X ? U.Players.begin()
                                                                                     : U.Players.end(),
                             Q);
        for (int M : U.Players)
            U.Depth += Roles.Mean[size_t(M - 1)].Y / U.Players.size();
        U.Width = Roles.Mean[size_t(U.Players.back() - 1)].X - (U.Players.size() > 1 ? Roles.Mean[size_t(U.Players[0] - 1)].X : 0);
        Units.push_back(U);
    }
    // Deepest first; of equal depth the wider (full backs before centre
    // backs), then the lower shirt.
    std::stable_sort(Units.begin(), Units.end(), [](const TUnit& A, const TUnit& B) {
        return A.Depth != B.Depth ? A.Depth > B.Depth : A.Width > B.Width;
    });
    return Units;
}

TCounterparts MatchThroughPairs(const tTactics& Mine, const tTactics& Other, const TRoles& RM, const TRoles& RO)
{
    const TPairs PM = InferPairs(Mine), PO = InferPairs(Other);
    TCounterparts C{};
    bool Taken[PlayerCount] = {};
    for (bool Paired : {true, false}) {
        const std::vector<TUnit> A = UnitsOf(PM, RM, Paired), B = UnitsOf(PO, RO, Paired);
        for (size_t I = 0; I < std::min(A.size(), B.size()); ++I)
            for (size_t K = 0; K < A[I].Players.size(); ++K) {
                C[size_t(A[I].Players[K] - 1)] = B[I].Players[K];
                Taken[B[I].Players[K] - 1] = true;
            }
    }
    // The rest by their means, the smallest sum of distances: every way of
    // matching the few left is tried over the subsets of the other's.
    std::vector<int> Left, Free;
    for (int P = 1; P <= PlayerCount; ++P) {
        if (C[size_t(P - 1)] == 0)
            Left.push_back(P);
        if (!Taken[P - 1])
            Free.push_back(P);
    }
    const size_t N = Left.size();
    if (N == 0)
        return C;
    const double Inf = std::numeric_limits<double>::infinity();
    // Best[Mask]: the least cost of matching the first popcount(Mask) of
    // Left with the players of Free in Mask.
    std::vector<double> Best(size_t(1) << N, Inf);
    std::vector<int> Choice(size_t(1) << N, -1);
    Best[0] = 0;
    for (size_t Mask = 0; Mask < Best.size(); ++Mask) {
        if (Best[Mask] == Inf)
            continue;
        size_t Count = 0;
        for (size_t Bit = 0; Bit < N; ++Bit)
            Count += Mask >> Bit & 1u;
        if (Count == N)
            continue;
        const TPointF A = RM.Mean[size_t(Left[Count] - 1)];
        for (size_t J = 0; J < N; ++J) {
            if (Mask >> J & 1u)
                continue;
            const TPointF B = RO.Mean[size_t(Free[J] - 1)];
            const double Cost = Best[Mask] + std::hypot(A.X - B.X, A.Y - B.Y);
            if (Cost < Best[Mask | size_t(1) << J]) {
                Best[Mask | size_t(1) << J] = Cost;
                Choice[Mask | size_t(1) << J] = static_cast<int>(J);
            }
        }
    }
    for (size_t Mask = Best.size() - 1, Count = N; Count > 0; --Count) {
        const int J = Choice[Mask];
        C[size_t(Left[Count - 1] - 1)] = Free[size_t(J)];
        Mask &= ~(size_t(1) << J);
    }
    return C;
}

} // namespace

TCounterparts CounterpartsByPairs(const tTactics& Mine, const tTactics& Other)
{
    const TRoles RM = InferRoles(Mine), RO = InferRoles(Other);
    bool SameRoles = true;
    for (int P = 1; P <= PlayerCount; ++P)
        SameRoles = SameRoles && RM.Role(P).Role == RO.Role(P).Role;
    if (SameRoles)
        return SameShirts();
    // Roles read from nearly equal sets can differ by a hair; the pairs
    // decide only where they set the players nearer their counterparts.
    const TCounterparts ByPairs = MatchThroughPairs(Mine, Other, RM, RO);
    const auto Apart = [&](const TCounterparts& C) {
        double Sum = 0;
        for (int P = 1; P <= PlayerCount; ++P) {
            const TPointF A = RM.Mean[size_t(P - 1)], B = RO.Mean[size_t(C[size_t(P - 1)] - 1)];
            Sum += std::hypot(A.X - B.X, A.Y - B.Y);
        }
        return Sum;
    };
    return Apart(ByPairs) < Apart(SameShirts()) ? ByPairs : SameShirts();
}

TDiffCount CountDifferingFrames(const tTactics& Mine, const tTactics& Other, int StateIndex,
                                const TCounterparts& Counterparts)
{
    // Other with each of its players moved into the place of the one he
    // meets: then frame by frame as for the same shirts.
    tTactics Matched = Other;
    for (int F = 1; F <= FrameCount; ++F)
        for (int P = 1; P <= PlayerCount; ++P)
            Matched.At(P, F) = Other.At(Counterparts[size_t(P - 1)], F);
    return CountDifferingFrames(Matched, Mine, StateIndex);
}

std::string CompareSummary(const std::string& Name, const tTactics& Mine, const tTactics& Other, int StateIndex,
                           const TCounterparts& Counterparts)
{
    const TDiffCount Count = CountDifferingFrames(Mine, Other, StateIndex, Counterparts);
    return "Compared with " + Name + ": " + std::to_string(Count.InState)
        + (Count.InState == 1 ? " frame" : " frames") + " of " + GameStates[StateIndex].Name + " differ, "
        + std::to_string(Count.InFile) + " of the file" + (Counterparts == SameShirts() ? "" : " (matched by pairs)");
}
