// What a tactic does, in figures: each figure against a computation of its
// own made another way (brute force over pairs, a grid), on random sets and
// on the formations.
#include "support/TestFiles.h"
#include "tactics/Blend.h"
#include "tactics/Fill.h"
#include "tactics/GameStates.h"
#include "tactics/MatchUp.h"
#include "tactics/Pairs.h"
#include "tactics/Roles.h"
#include "tactics/Shape.h"
#include "tactics/TacticsCheck.h"
#include "tactics/Templates.h"

#include "platform/Errors.h"

#include <algorithm>
#include <cmath>
#include <random>

namespace {

// Random sets: on the pitch, with players on one spot, on one line and in a
// crowd, and far off it.
tTactics RandomSet(unsigned Seed)
{
    std::mt19937 Rng(Seed);
    std::uniform_int_distribution<int> X(0, 912), Y(0, 1392), Kind(0, 9), Far(-3000, 3000);
    tTactics T;
    for (int F = 1; F <= FrameCount; ++F) {
        const int K = Kind(Rng);
        for (int P = 1; P <= PlayerCount; ++P) {
            tPitchPoint& Q = T.At(P, F);
            Q = {int16_t(X(Rng)), int16_t(Y(Rng))};
            if (K == 0 && P > 1)
                Q = T.At(1, F); // everyone on one spot
            else if (K == 1)
                Q = {int16_t(100 + 50 * P), int16_t(200 + 75 * P)}; // one line
            else if (K == 2 && P > 5)
                Q = T.At(P - 5, F); // pairs on one spot
            else if (K == 3)
                Q = {int16_t(Far(Rng)), int16_t(Far(Rng))};
        }
    }
    return T;
}

// The hull's area from its edges: a pair of distinct points is an edge
// (counter-clockwise with Y up) when no point lies to its right and the
// points on its line lie between its ends; the edges' cross products sum to
// twice the area (Green). On a line the edge and its reverse cancel.
double BruteHullArea(std::vector<TPointF> P)
{
    std::sort(P.begin(), P.end(), [](TPointF A, TPointF B) { return A.X < B.X || (A.X == B.X && A.Y < B.Y); });
    P.erase(std::unique(P.begin(), P.end(), [](TPointF A, TPointF B) { return A.X == B.X && A.Y == B.Y; }), P.end());
    double Twice = 0;
    for (const TPointF& A : P)
        for (const TPointF& B : P) {
            if (A.X == B.X && A.Y == B.Y)
                continue;
            bool Edge = true;
            for (const TPointF& C : P) {
                const double Side = (B.X - A.X) * (C.Y - A.Y) - (B.Y - A.Y) * (C.X - A.X);
                const double Along = (C.X - A.X) * (B.X - A.X) + (C.Y - A.Y) * (B.Y - A.Y);
                const double Length2 = (B.X - A.X) * (B.X - A.X) + (B.Y - A.Y) * (B.Y - A.Y);
                if (Side < 0 || (Side == 0 && (Along < 0 || Along > Length2)))
                    Edge = false;
            }
            if (Edge)
                Twice += A.X * B.Y - B.X * A.Y;
        }
    return std::abs(Twice) / 2;
}

double Nearest(const TPlayerPoints& P, double X, double Y)
{
    double D = 1e300;
    for (const TPointF& Q : P)
        D = std::min(D, std::hypot(Q.X - X, Q.Y - Y));
    return D;
}

int Player(const TRoles& R, const std::string& Role)
{
    for (int P = 1; P <= PlayerCount; ++P)
        if (R.Role(P).Role == Role)
            return P;
    return 0;
}

} // namespace

TEST(Shape, FrameFiguresAgreeWithComputationsOfTheirOwn)
{
    for (unsigned Seed = 1; Seed <= 4; ++Seed) {
        SCOPED_TRACE(Seed);
        const tTactics T = RandomSet(Seed);
        const TShapeReport R = AnalyseShape(T);
        ASSERT_EQ(R.Frames.size(), size_t(FrameCount));
        ASSERT_EQ(R.States.size(), size_t(GameStateCount));
        for (int F = 1; F <= FrameCount; ++F) {
            SCOPED_TRACE(F);
            const TFrameShape& S = R.Frames[size_t(F - 1)];
            EXPECT_EQ(S.Frame, F);
            EXPECT_EQ(FrameOf(S.State, S.Zone), F);
            std::vector<TPointF> P;
            double SumX = 0, SumY = 0;
            for (int Pl = 1; Pl <= PlayerCount; ++Pl) {
                P.push_back({double(T.At(Pl, F).X), double(T.At(Pl, F).Y)});
                SumX += T.At(Pl, F).X;
                SumY += T.At(Pl, F).Y;
            }
            auto ByX = [](TPointF A, TPointF B) { return A.X < B.X; };
            auto ByY = [](TPointF A, TPointF B) { return A.Y < B.Y; };
            EXPECT_EQ(S.Width, std::max_element(P.begin(), P.end(), ByX)->X - std::min_element(P.begin(), P.end(), ByX)->X);
            EXPECT_EQ(S.Length, std::max_element(P.begin(), P.end(), ByY)->Y - std::min_element(P.begin(), P.end(), ByY)->Y);
            EXPECT_NEAR(S.HullArea, BruteHullArea(P), 1e-6 * (1 + S.HullArea));
            EXPECT_NEAR(S.Centroid.X, SumX / 10, 1e-9);
            EXPECT_NEAR(S.Centroid.Y, SumY / 10, 1e-9);
            double Stretch = 0;
            for (const TPointF& Q : P)
                Stretch += std::sqrt((Q.X - SumX / 10) * (Q.X - SumX / 10) + (Q.Y - SumY / 10) * (Q.Y - SumY / 10));
            EXPECT_NEAR(S.Stretch, Stretch / 10, 1e-9);
            double LineY[3] = {};
            for (int L = 0; L < 3; ++L) {
                const std::vector<int>& Players = R.Roles.Lines[size_t(L)];
                ASSERT_FALSE(Players.empty());
                for (int Pl : Players)
                    LineY[L] += T.At(Pl, F).Y / double(Players.size());
            }
            EXPECT_NEAR(S.DefenceLine, 1392 - LineY[0], 1e-9);
            EXPECT_NEAR(S.LineGaps[0], LineY[0] - LineY[1], 1e-9);
            EXPECT_NEAR(S.LineGaps[1], LineY[1] - LineY[2], 1e-9);
        }
    }
}

TEST(Shape, BiggestHoleIsEmptyAndNoGridPointDoesBetter)
{
    const tTactics Sets[] = {RandomSet(7), MakeTemplate(0), MakeTemplate(4)};
    for (const tTactics& T : Sets)
        for (int F = 1; F <= FrameCount; F += 7) {
            SCOPED_TRACE(F);
            int State, Zone;
            StateAndZoneOfFrame(F, State, Zone);
            const TPlayerPoints P = FramePoints(T, F);
            const TFrameShape S = FrameShape(T, F, InferRoles(T));
            const TPointF Ball = State >= 14 ? TPointF{456, 696} : ZoneCentreInPitch(GameStates[State].Layout, Zone);
            // Inside the region, and no player inside the circle.
            EXPECT_GE(S.Hole.X, 170 - 1e-9);
            EXPECT_LE(S.Hole.X, 730 + 1e-9);
            EXPECT_GE(S.Hole.Y, Ball.Y - 1e-9);
            EXPECT_LE(S.Hole.Y, 1392 + 1e-9);
            EXPECT_NEAR(Nearest(P, S.Hole.X, S.Hole.Y), S.Hole.R, 1e-6);
            // A grid two units apart never finds a bigger one, and its best
            // lies within its own spacing of it.
            double Best = 0;
            for (double Y = Ball.Y; Y <= 1392; Y += 2)
                for (double X = 170; X <= 730; X += 2)
                    Best = std::max(Best, Nearest(P, X, Y));
            EXPECT_LE(Best, S.Hole.R + 1e-6);
            EXPECT_GE(Best, S.Hole.R - 1.5);
        }
}

TEST(Shape, ShiftFollowsTheBallAndIsZeroForAStillTeam)
{
    // Every zone alike: the team ignores the ball.
    tTactics T = MakeTemplate(0);
    for (int Z = 2; Z <= 12; ++Z)
        for (int P = 1; P <= PlayerCount; ++P)
            T.At(P, FrameOf(1, Z)) = T.At(P, FrameOf(1, 1));
    TStateShape S = StateShape(T, 1);
    ASSERT_TRUE(S.HasShift);
    EXPECT_EQ(S.ShiftX, 0);
    EXPECT_EQ(S.ShiftY, 0);
    ASSERT_EQ(S.Smoothness.size(), 12u);
    for (double D : S.Smoothness)
        EXPECT_EQ(D, 0);

    // Each player follows the ball by set shares: the slopes are those shares
    // (within the rounding to whole units).
    const double Shares[][2] = {{0.3, 0.5}, {1, 1}, {0, 0.25}};
    for (const auto& Share : Shares) {
        for (int Z = 1; Z <= 12; ++Z) {
            const TPointF Ball = ZoneCentreInPitch(zlTwelve, Z);
            for (int P = 1; P <= PlayerCount; ++P)
                T.At(P, FrameOf(0, Z)) = {int16_t(std::lround(200 + 40 * P + Share[0] * (Ball.X - 456))),
                                          int16_t(std::lround(300 + 60 * P + Share[1] * (Ball.Y - 696)))};
        }
        S = StateShape(T, 0);
        EXPECT_NEAR(S.ShiftX, Share[0], 0.01);
        EXPECT_NEAR(S.ShiftY, Share[1], 0.01);
    }
    // One or two zones: no shift, no smoothness.
    for (int State = 12; State < GameStateCount; ++State) {
        S = StateShape(T, State);
        EXPECT_FALSE(S.HasShift);
        EXPECT_TRUE(S.Smoothness.empty());
        EXPECT_EQ(S.Zones, ZoneCountOf(GameStates[State].Layout));
    }
}

TEST(Shape, SmoothnessFindsABendPlantedInOneZone)
{
    // Each zone against fill run with the other eleven as anchors.
    const tTactics Random = RandomSet(5);
    for (int State : {0, 4, 11}) {
        const TStateShape S = StateShape(Random, State);
        for (int Z = 1; Z <= 12; ++Z) {
            std::vector<int> Others;
            for (int A = 1; A <= 12; ++A)
                if (A != Z)
                    Others.push_back(A);
            tTactics Filled = Random;
            FillState(Filled, State, Others);
            double Largest = 0;
            for (int P = 1; P <= PlayerCount; ++P)
                Largest = std::max(Largest, std::hypot(Random.At(P, FrameOf(State, Z)).X - Filled.At(P, FrameOf(State, Z)).X,
                                                       Random.At(P, FrameOf(State, Z)).Y - Filled.At(P, FrameOf(State, Z)).Y));
            EXPECT_NEAR(S.Smoothness[size_t(Z - 1)], Largest, 1e-9) << State << " " << Z;
        }
    }

    for (int I = 0; I < TemplateCount; ++I)
        for (int Zone : {1, 6, 11}) {
            SCOPED_TRACE(std::string(Templates[I].Name) + " zone " + std::to_string(Zone));
            tTactics T = MakeTemplate(I);
            // A formation built by fill is smooth: only rounding is left.
            const TStateShape Smooth = StateShape(T, 0);
            for (double D : Smooth.Smoothness)
                EXPECT_LT(D, 3);
            T.At(3, FrameOf(0, Zone)).X += 80;
            T.At(3, FrameOf(0, Zone)).Y -= 60;
            const TStateShape Bent = StateShape(T, 0);
            // The bent zone stands out by the bend's size (100 units), the
            // largest figure of the state (a corner filled past its
            // neighbours carries the bend over, as large, within rounding).
            const double Worst = *std::max_element(Bent.Smoothness.begin(), Bent.Smoothness.end());
            EXPECT_NEAR(Bent.Smoothness[size_t(Zone - 1)], 100, 2);
            EXPECT_LE(Worst, Bent.Smoothness[size_t(Zone - 1)] + 2);
            int Calm = 0;
            for (double D : Bent.Smoothness)
                Calm += D < 3 ? 1 : 0;
            EXPECT_GE(Calm, 7);
            // The other states did not move.
            EXPECT_EQ(StateShape(T, 1).Smoothness, StateShape(MakeTemplate(I), 1).Smoothness);
        }
}

TEST(Roles, EveryFormationAsNamed)
{
    const char* const Expected[TemplateCount][3] = {
        {"LB LCB RCB RB", "LM LCM RCM RM", "LS RS"},
        {"LB LCB RCB RB", "LCM CM RCM", "LW ST RW"},
        {"LCB CB RCB", "LWB LCM CM RCM RWB", "LS RS"},
        {"LWB LCB CB RCB RWB", "LCM CM RCM", "LS RS"},
        {"LB LCB RCB RB", "LDM RDM LAM AM RAM", "ST"},
    };
    for (int I = 0; I < TemplateCount; ++I) {
        SCOPED_TRACE(Templates[I].Name);
        const tTactics T = MakeTemplate(I);
        const TRoles R = InferRoles(T);
        for (int L = 0; L < LineCount; ++L) {
            std::string Got;
            for (int P : R.Lines[size_t(L)]) {
                Got += (Got.empty() ? "" : " ") + R.Role(P).Role;
                EXPECT_EQ(int(R.Role(P).Line), L);
            }
            EXPECT_EQ(Got, Expected[I][L]);
        }
        // Left to right by the mean position, and partners on either side.
        const TPairs Pairs = TemplatePairs(I);
        for (int P = 1; P <= PlayerCount; ++P) {
            const int Q = Pairs.Partner(P);
            if (Q == P)
                continue;
            EXPECT_EQ(R.Role(P).Line, R.Role(Q).Line);
            EXPECT_NE(R.LeftOf(P, Q), R.LeftOf(Q, P));
        }
        // Shirt 2 is the left back (or wing back) of every formation.
        EXPECT_EQ(R.Role(1).Role[0], 'L');
    }
    // The roles a check note names: the left back swapped with his partner
    // in one frame gives one note, naming both.
    tTactics T = MakeTemplate(0);
    const TRoles R = InferRoles(T);
    const int LB = Player(R, "LB"), RB = Player(R, "RB");
    std::swap(T.At(LB, 30).X, T.At(RB, 30).X);
    std::vector<TTacticsFinding> Notes;
    for (const TTacticsFinding& F : CheckTactics(T))
        if (F.Kind == TFindingKind::SwappedSides)
            Notes.push_back(F);
    ASSERT_EQ(Notes.size(), 1u);
    EXPECT_FALSE(Notes[0].IsWarning());
    EXPECT_EQ(Notes[0].Frame, 30);
    EXPECT_EQ(Notes[0].Shirt, LB + 1);
    EXPECT_EQ(Notes[0].OtherShirt, RB + 1);
    EXPECT_EQ(FindingText(Notes[0]), "frame 30 (Player 2 has Possession, zone 6), shirt 2 (LB) stands right of his "
                                     "partner, shirt 3 (RB), in the defence");
    EXPECT_STREQ(FindingKindName(TFindingKind::SwappedSides), "swapped-sides");
    for (int I = 0; I < TemplateCount; ++I)
        for (const TTacticsFinding& F : CheckTactics(MakeTemplate(I)))
            EXPECT_NE(F.Kind, TFindingKind::SwappedSides) << Templates[I].Name << ": " << FindingText(F);
}

TEST(Blend, ExactAtTheEndsAndRoundedBetween)
{
    const tTactics A = RandomSet(11), B = MakeTemplate(2);
    tTactics T = A;
    BlendTactics(T, B, 0);
    EXPECT_EQ(T, A);
    T = A;
    BlendTactics(T, B, 1);
    EXPECT_EQ(T, B);
    // A quarter of the way, in whole numbers: (3A + B) / 4, halves away from
    // zero.
    auto Quarter = [](int X, int Y) {
        const int Four = 3 * X + Y;
        const int Whole = Four / 4, Rest = Four % 4; // truncated towards zero
        return Rest >= 2 ? Whole + 1 : Rest <= -2 ? Whole - 1 : Whole;
    };
    T = A;
    BlendTactics(T, B, 0.25);
    for (int P = 1; P <= PlayerCount; ++P)
        for (int F = 1; F <= FrameCount; ++F) {
            EXPECT_EQ(T.At(P, F).X, Quarter(A.At(P, F).X, B.At(P, F).X)) << P << " " << F;
            EXPECT_EQ(T.At(P, F).Y, Quarter(A.At(P, F).Y, B.At(P, F).Y)) << P << " " << F;
        }
    // Halves away from zero, either way.
    tTactics C{}, D{};
    C.At(1, 1) = {0, 0};
    D.At(1, 1) = {1, -1};
    C.At(2, 1) = {-3, 3};
    D.At(2, 1) = {-4, 4};
    BlendTactics(C, D, 0.5);
    EXPECT_EQ(C.At(1, 1), (tPitchPoint{1, -1}));
    EXPECT_EQ(C.At(2, 1), (tPitchPoint{-4, 4}));
    // One state only; a factor outside 0..1 changes nothing.
    T = A;
    BlendState(T, B, 1, 13);
    for (int F = 1; F <= FrameCount; ++F) {
        int State, Zone;
        StateAndZoneOfFrame(F, State, Zone);
        for (int P = 1; P <= PlayerCount; ++P)
            EXPECT_EQ(T.At(P, F), (State == 13 ? B : A).At(P, F));
    }
    T = A;
    EXPECT_THROW(BlendTactics(T, B, 1.01), ERangeError);
    EXPECT_THROW(BlendTactics(T, B, -0.01), ERangeError);
    EXPECT_THROW(BlendTactics(T, B, std::nan("")), ERangeError);
    EXPECT_EQ(T, A);
}

TEST(MatchUp, FramesThatMeet)
{
    const tTactics Ours = MakeTemplate(0), Theirs = MakeTemplate(1);
    struct TCase {
        int State, Zone, TheirBall;
        int TheirState, TheirZone;
    };
    const TCase Cases[] = {
        {0, 1, 0, 0, 12},   // zone 1 (bottom right) turned round is top left
        {0, 6, 0, 0, 7},
        {5, 3, 0, 1, 10},   // Player 5 has Possession meets Opposition has Possession
        {1, 4, 7, 7, 9},    // Opposition has Possession meets Player 7 has Possession
        {13, 1, 0, 12, 2},  // Taking Corners, left, meets Defending Corners, right
        {12, 2, 0, 13, 1},
        {15, 1, 0, 14, 1},
        {14, 1, 0, 15, 1},
        {17, 1, 0, 16, 1},
        {16, 1, 0, 17, 1},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(std::to_string(C.State) + "/" + std::to_string(C.Zone));
        const TMatchUp M = MatchUp(Ours, Theirs, C.State, C.Zone, C.TheirBall);
        EXPECT_EQ(M.TheirState, C.TheirState);
        EXPECT_EQ(M.TheirZone, C.TheirZone);
        EXPECT_EQ(M.TheirFrame, FrameOf(C.TheirState, C.TheirZone));
        for (int P = 1; P <= PlayerCount; ++P) {
            EXPECT_EQ(M.Theirs[size_t(P - 1)].X, 912 - Theirs.At(P, M.TheirFrame).X);
            EXPECT_EQ(M.Theirs[size_t(P - 1)].Y, 1392 - Theirs.At(P, M.TheirFrame).Y);
            EXPECT_EQ(M.Ours[size_t(P - 1)].X, Ours.At(P, M.OurFrame).X);
        }
    }
    // Who has the ball when we defend, by default: theirs nearest to it in
    // their "No Possession" frame of that zone.
    for (int Zone = 1; Zone <= 12; ++Zone) {
        const TMatchUp M = MatchUp(Ours, Theirs, 1, Zone);
        const TPointF Ball = ZoneCentreInPitch(zlTwelve, Zone);
        const int Frame = FrameOf(0, M.TheirZone);
        int Best = 0;
        for (int P = 1; P <= PlayerCount; ++P) {
            auto D = [&](int Q) {
                return std::hypot(912 - Theirs.At(Q, Frame).X - Ball.X, 1392 - Theirs.At(Q, Frame).Y - Ball.Y);
            };
            if (Best == 0 || D(P) < D(Best))
                Best = P;
        }
        EXPECT_EQ(M.TheirBall, Best + 1) << Zone;
        EXPECT_EQ(M.TheirState, Best + 1);
    }
    EXPECT_THROW(MatchUp(Ours, Theirs, 1, 1, 12), ERangeError);
    EXPECT_THROW(MatchUp(Ours, Theirs, 0, 13), ERangeError);
}

TEST(MatchUp, SharesAgreeWithAFineGrid)
{
    struct TCase {
        tTactics Ours, Theirs;
        int State, Zone;
    };
    tTactics Crowd = MakeTemplate(3);
    // Two of ours on one spot, and one of theirs on a spot of ours.
    Crowd.At(2, FrameOf(0, 5)) = Crowd.At(1, FrameOf(0, 5));
    const TCase Cases[] = {
        {MakeTemplate(0), MakeTemplate(1), 0, 5},
        {MakeTemplate(4), MakeTemplate(2), 7, 2},
        {RandomSet(3), RandomSet(4), 1, 9},
        {Crowd, Crowd, 0, 5},
    };
    for (const TCase& C : Cases) {
        const TMatchUp M = MatchUp(C.Ours, C.Theirs, C.State, C.Zone);
        EXPECT_NEAR(M.Whole.Ours + M.Whole.Theirs, 1, 1e-9);
        EXPECT_NEAR(M.OurHalf.Ours + M.OurHalf.Theirs, 1, 1e-9);
        EXPECT_NEAR(M.TheirHalf.Ours + M.TheirHalf.Theirs, 1, 1e-9);
        // Sample points at the centres of cells two units square.
        double Ours = 0, OursLow = 0, Count = 0, CountLow = 0;
        for (double Y = 1; Y < 1392; Y += 2)
            for (double X = 1; X < 912; X += 2) {
                const double A = Nearest(M.Ours, X, Y), B = Nearest(M.Theirs, X, Y);
                const double Share = A < B ? 1 : A > B ? 0 : 0.5;
                Ours += Share;
                Count += 1;
                if (Y > 696) {
                    OursLow += Share;
                    CountLow += 1;
                }
            }
        EXPECT_NEAR(M.Whole.Ours, Ours / Count, 0.01);
        EXPECT_NEAR(M.OurHalf.Ours, OursLow / CountLow, 0.01);
        EXPECT_NEAR(M.TheirHalf.Ours, (Ours - OursLow) / (Count - CountLow), 0.01);
    }
    // Their team on our spots exactly: everything is shared.
    TMatchUp Same;
    for (int P = 0; P < PlayerCount; ++P)
        Same.Ours[size_t(P)] = Same.Theirs[size_t(P)] = {100.0 + 70 * P, 200.0 + 100 * P};
    VoronoiShares(Same);
    EXPECT_NEAR(Same.Whole.Ours, 0.5, 1e-9);
    EXPECT_NEAR(Same.OurHalf.Theirs, 0.5, 1e-9);
}
