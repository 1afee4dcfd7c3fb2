// Fill between anchor zones, and copying a state to others.
#include "platform/Errors.h"
#include "support/TestFiles.h"
#include "tactics/Fill.h"
#include "tactics/GameStates.h"
#include "tactics/ZoneGeometry.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <random>

namespace {

tPitchPoint P(int X, int Y) { return {static_cast<int16_t>(X), static_cast<int16_t>(Y)}; }

tTactics RandomSet(unsigned Seed)
{
    std::mt19937 Random(Seed);
    std::uniform_int_distribution<int> V(-32768, 32767);
    tTactics T;
    for (int Pl = 1; Pl <= PlayerCount; ++Pl)
        for (int F = 1; F <= FrameCount; ++F)
            T.At(Pl, F) = P(V(Random), V(Random));
    return T;
}

// A player's position as a linear function of the zone's centre.
struct TLinear {
    double X0, XX, XY; // X = X0 + XX * (cx - 456) + XY * (cy - 696)
    double Y0, YX, YY;
    double X(TPointF C) const { return X0 + XX * (C.X - 456) + XY * (C.Y - 696); }
    double Y(TPointF C) const { return Y0 + YX * (C.X - 456) + YY * (C.Y - 696); }
};

// Each player of State at the rounded value of a linear function of its
// zones' centres, all on the pitch. OnlyY: the functions depend on cy alone.
std::vector<TLinear> MakeLinear(tTactics& T, int State, unsigned Seed, bool OnlyY = false)
{
    std::mt19937 Random(Seed);
    std::uniform_real_distribution<double> Base(0, 1), Slope(-0.4, 0.4);
    std::vector<TLinear> L;
    const tZoneLayout Layout = GameStates[State].Layout;
    for (int Pl = 1; Pl <= PlayerCount; ++Pl) {
        TLinear F{300 + 300 * Base(Random), Slope(Random), Slope(Random), 400 + 600 * Base(Random), Slope(Random),
                  Slope(Random)};
        if (OnlyY)
            F.XX = F.YX = 0;
        L.push_back(F);
        for (int Z = 1; Z <= ZoneCountOf(Layout); ++Z) {
            const TPointF C = ZoneCentreInPitch(Layout, Z);
            T.At(Pl, FrameOf(State, Z)) = P(int(std::lround(F.X(C))), int(std::lround(F.Y(C))));
        }
    }
    return L;
}

void ExpectOthersUntouched(const tTactics& T, const tTactics& Start, int State)
{
    for (int S = 0; S < GameStateCount; ++S) {
        if (S == State)
            continue;
        for (int Z = 1; Z <= ZoneCountOf(GameStates[S].Layout); ++Z)
            for (int Pl = 1; Pl <= PlayerCount; ++Pl)
                ASSERT_EQ(T.At(Pl, FrameOf(S, Z)), Start.At(Pl, FrameOf(S, Z))) << S << " " << Z;
    }
}

} // namespace

// A state linear in the zone centres comes back from its anchors to within a
// unit: from the four corners, and from any anchors not all on one line
// (beyond them the blend carries on); with the line's direction only, from
// anchors on one line.
TEST(Fill, RebuildsLinearStatesFromAnchorsAndKeepsThem)
{
    struct Row {
        const char* Name;
        std::vector<int> Anchors;
        bool OnlyY;
    };
    const Row Rows[] = {
        {"the four corners", {1, 4, 9, 12}, false},
        {"three corners", {1, 9, 12}, false},
        {"a corner and its neighbours", {1, 2, 5}, false},
        {"the middle column and a corner", {5, 8, 12}, false},
        {"five zones", {1, 4, 9, 12, 6}, false},
        {"all but one", {1, 2, 3, 4, 5, 6, 8, 9, 10, 11, 12}, false},
        {"two in a column", {1, 4}, true},
        {"two neighbours, upwards beyond them", {1, 2}, true},
        {"a whole column, as its ends", {5, 6, 7, 8}, true},
    };
    for (const Row& R : Rows)
        for (int State : {0, 1, 7, 11}) {
            SCOPED_TRACE(std::string(R.Name) + ", state " + std::to_string(State));
            tTactics T = RandomSet(State + 1);
            MakeLinear(T, State, unsigned(State) * 7 + 1, R.OnlyY);
            // Everything but the anchors is thrown away, the anchors kept.
            tTactics Start = T;
            for (int Z = 1; Z <= 12; ++Z)
                if (std::find(R.Anchors.begin(), R.Anchors.end(), Z) == R.Anchors.end())
                    for (int Pl = 1; Pl <= PlayerCount; ++Pl)
                        Start.At(Pl, FrameOf(State, Z)) = P(-20000, 20000);
            const tTactics Linear = T;
            T = Start;
            FillState(T, State, R.Anchors);
            for (int Z = 1; Z <= 12; ++Z) {
                // The anchors and the expected positions hold rounded values:
                // between the anchors that makes a unit at most, beyond them
                // the blend magnifies the anchors' rounding.
                double Shares = 0;
                for (const TFillWeight& W : FillWeights(zlTwelve, R.Anchors, Z))
                    Shares += std::abs(W.Weight);
                const int Within = int(std::floor(0.5 * Shares + 1 + 1e-9));
                if (R.Anchors == std::vector<int>{1, 4, 9, 12}) {
                    EXPECT_EQ(Within, 1) << "zone " << Z;
                }
                for (int Pl = 1; Pl <= PlayerCount; ++Pl) {
                    const tPitchPoint Got = T.At(Pl, FrameOf(State, Z)), Want = Linear.At(Pl, FrameOf(State, Z));
                    EXPECT_LE(std::abs(Got.X - Want.X), Within) << "zone " << Z << " player " << Pl;
                    EXPECT_LE(std::abs(Got.Y - Want.Y), Within) << "zone " << Z << " player " << Pl;
                }
            }
            for (int Z : R.Anchors)
                for (int Pl = 1; Pl <= PlayerCount; ++Pl)
                    EXPECT_EQ(T.At(Pl, FrameOf(State, Z)), Start.At(Pl, FrameOf(State, Z)));
            ExpectOthersUntouched(T, Start, State);
        }
}

TEST(Fill, WeightsOfEachCase)
{
    // An anchor is itself; every zone's shares add up to one; inside the
    // anchors' hull nothing is negative.
    const std::vector<int> Corners{1, 4, 9, 12};
    for (int Z = 1; Z <= 12; ++Z) {
        const std::vector<TFillWeight> W = FillWeights(zlTwelve, Corners, Z);
        double Sum = 0;
        for (const TFillWeight& F : W) {
            Sum += F.Weight;
            EXPECT_GE(F.Weight, -1e-9) << Z;
        }
        EXPECT_NEAR(Sum, 1, 1e-9) << Z;
        if (Z == 1 || Z == 4 || Z == 9 || Z == 12) {
            ASSERT_EQ(W.size(), 1u);
            EXPECT_EQ(W[0].Zone, Z);
        }
    }
    // Anchors on one line count as the two farthest apart: the right column,
    // and a diagonal that the designed view bends a little.
    struct Row {
        std::vector<int> Anchors, AsTwo;
    };
    const Row Lines[] = {{{1, 2, 3, 4}, {1, 4}}, {{9, 6, 3}, {9, 3}}, {{4, 7, 10}, {10, 4}}, {{12, 7}, {7, 12}}};
    for (const Row& R : Lines)
        for (int Z = 1; Z <= 12; ++Z) {
            if (std::find(R.Anchors.begin(), R.Anchors.end(), Z) != R.Anchors.end())
                continue;
            const std::vector<TFillWeight> A = FillWeights(zlTwelve, R.Anchors, Z);
            const std::vector<TFillWeight> B = FillWeights(zlTwelve, R.AsTwo, Z);
            ASSERT_EQ(A.size(), 2u) << Z;
            ASSERT_EQ(B.size(), 2u) << Z;
            for (size_t I = 0; I < 2; ++I) {
                EXPECT_EQ(A[I].Zone, B[I].Zone) << Z;
                EXPECT_NEAR(A[I].Weight, B[I].Weight, 1e-9) << Z;
            }
        }
    // One anchor: a copy of it; repeats count once.
    for (int Z = 1; Z <= 12; ++Z) {
        const std::vector<TFillWeight> W = FillWeights(zlTwelve, {7, 7}, Z);
        ASSERT_EQ(W.size(), 1u);
        EXPECT_EQ(W[0].Zone, 7);
        EXPECT_EQ(W[0].Weight, 1);
    }
}

TEST(Fill, TwoZoneAndOneZoneStatesAndTheEdgeOfThePitch)
{
    // Corners: one anchor is copied to the other half.
    tTactics T = RandomSet(4);
    for (int Pl = 1; Pl <= PlayerCount; ++Pl)
        T.At(Pl, 148) = P(90 * Pl, 130 * Pl);
    const tTactics Start = T;
    FillState(T, 13, {2});
    for (int Pl = 1; Pl <= PlayerCount; ++Pl) {
        EXPECT_EQ(T.At(Pl, 147), Start.At(Pl, 148));
        EXPECT_EQ(T.At(Pl, 148), Start.At(Pl, 148));
    }
    ExpectOthersUntouched(T, Start, 13);
    // Both halves anchors, or a one-zone state: nothing to fill.
    T = Start;
    FillState(T, 12, {1, 2});
    FillState(T, 16, {1});
    EXPECT_EQ(T, Start);

    // Beyond two anchors the line carries on, and stops at the pitch's edge.
    T = Start;
    for (int Pl = 1; Pl <= PlayerCount; ++Pl) {
        T.At(Pl, FrameOf(0, 1)) = P(600, 1300);
        T.At(Pl, FrameOf(0, 2)) = P(900, 800);
    }
    FillState(T, 0, {1, 2});
    const double Y1 = ZoneCentreInPitch(zlTwelve, 1).Y, Y2 = ZoneCentreInPitch(zlTwelve, 2).Y;
    const double Y3 = ZoneCentreInPitch(zlTwelve, 3).Y;
    EXPECT_EQ(T.At(3, FrameOf(0, 3)), P(912, int(std::lround(1300 - 500 * (Y3 - Y1) / (Y2 - Y1)))));
    EXPECT_EQ(T.At(3, FrameOf(0, 4)), P(912, 0));
    // An anchor off the pitch keeps its bytes; what is filled from it is
    // on the pitch.
    T = Start;
    for (int Pl = 1; Pl <= PlayerCount; ++Pl)
        T.At(Pl, FrameOf(1, 6)) = P(-30000, 30000);
    FillState(T, 1, {6});
    for (int Z = 1; Z <= 12; ++Z)
        EXPECT_EQ(T.At(4, FrameOf(1, Z)), Z == 6 ? P(-30000, 30000) : P(0, 1392)) << Z;
}

TEST(Fill, WrongAnchorsChangeNothing)
{
    const tTactics Start = RandomSet(5);
    struct Row {
        int State;
        std::vector<int> Anchors;
        const char* Message;
    };
    const Row Rows[] = {
        {0, {}, "Fill needs at least one anchor zone"},
        {0, {1, 13}, "Zone 13 is not a zone of No Possession (1 to 12)"},
        {12, {3}, "Zone 3 is not a zone of Defending Corners (1 to 2)"},
        {15, {0}, "Zone 0 is not a zone of Taking Goal Kick (1 to 1)"},
        {18, {1}, "Range check error"},
    };
    for (const Row& R : Rows) {
        tTactics T = Start;
        try {
            FillState(T, R.State, R.Anchors);
            ADD_FAILURE() << R.Message;
        } catch (const ERangeError& E) {
            EXPECT_EQ(std::string(E.what()), R.Message);
        }
        EXPECT_EQ(T, Start);
    }
}

TEST(CopyState, ToStatesWithTheSameZones)
{
    const tTactics Start = RandomSet(6);
    tTactics T = Start;
    std::vector<int> Possession(10);
    std::iota(Possession.begin(), Possession.end(), 2);
    CopyState(T, 0, Possession);
    for (int S = 0; S < GameStateCount; ++S)
        for (int Z = 1; Z <= ZoneCountOf(GameStates[S].Layout); ++Z)
            for (int Pl = 1; Pl <= PlayerCount; ++Pl)
                ASSERT_EQ(T.At(Pl, FrameOf(S, Z)), Start.At(Pl, FrameOf(S >= 2 && S <= 11 ? 0 : S, Z))) << S;
    T = Start;
    CopyState(T, 13, {12, 13});
    EXPECT_EQ(T.At(3, 145), Start.At(3, 147));
    EXPECT_EQ(T.At(3, 146), Start.At(3, 148));
    CopyState(T, 15, {14, 16, 17});
    EXPECT_EQ(T.At(9, 152), Start.At(9, 149));

    // A state with other zones refuses the whole copy.
    T = Start;
    try {
        CopyState(T, 0, {1, 12});
        ADD_FAILURE();
    } catch (const ERangeError& E) {
        EXPECT_EQ(std::string(E.what()),
                  "No Possession cannot be copied to Defending Corners: it has 12 zones, Defending Corners 2");
    }
    EXPECT_EQ(T, Start);
    EXPECT_THROW(CopyState(T, 0, {18}), ERangeError);
    EXPECT_THROW(CopyState(T, -1, {0}), ERangeError);
    EXPECT_EQ(T, Start);
}
