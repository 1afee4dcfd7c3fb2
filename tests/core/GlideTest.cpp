#include "platform/Errors.h"
#include "support/TestFiles.h"
#include "tactics/Common.h"
#include "tactics/GameStates.h"
#include "tactics/Glide.h"
#include "tactics/ZoneGeometry.h"

#include <cmath>

namespace {

TTeamPositions Team(double X, double Y, double StepX = 50)
{
    TTeamPositions P;
    for (int I = 0; I < PlayerCount; ++I)
        P.At[I] = {X + I * StepX, Y};
    return P;
}

void ExpectSame(const TTeamPositions& A, const TTeamPositions& B, double Tolerance = 0)
{
    for (int I = 0; I < PlayerCount; ++I) {
        if (Tolerance == 0) {
            EXPECT_EQ(A.At[I].X, B.At[I].X) << "player " << I + 1;
            EXPECT_EQ(A.At[I].Y, B.At[I].Y) << "player " << I + 1;
        } else {
            EXPECT_NEAR(A.At[I].X, B.At[I].X, Tolerance) << "player " << I + 1;
            EXPECT_NEAR(A.At[I].Y, B.At[I].Y, Tolerance) << "player " << I + 1;
        }
    }
}

// A set whose frames of "No Possession" differ zone by zone: zone Z moves the
// whole team 30 * Z units up, player 10 also 20 * Z to the left.
tTactics ZoneShifted()
{
    tTactics T;
    FillDefaultTactics(T);
    for (int Z = 1; Z <= 12; ++Z)
        for (int P = 1; P <= PlayerCount; ++P) {
            tPitchPoint& Q = T.At(P, FrameOf(0, Z));
            Q.Y = static_cast<int16_t>(Q.Y - 30 * Z);
            if (P == 10)
                Q.X = static_cast<int16_t>(Q.X - 20 * Z);
        }
    return T;
}

} // namespace

TEST(Glide, EveryPlayerTakesTheTimeOfTheLongestDistanceEasedInAndOut)
{
    TTeamPositions From = Team(100, 1000), To = Team(100, 1000);
    To.At[2].Y -= 400; // the longest: one second at 400 units a second
    To.At[7].X += 100;
    const TGlide G = MakeGlide(From, To, 400);
    EXPECT_DOUBLE_EQ(G.Duration, 1.0);
    // Eased: a quarter of the time covers 5/32 of the way, half the time half.
    struct Row { double T, Fraction; };
    for (const Row R : {Row{0, 0}, Row{0.25, 0.15625}, Row{0.5, 0.5}, Row{0.75, 0.84375}, Row{1, 1}}) {
        const TTeamPositions P = GlideAt(G, R.T);
        EXPECT_NEAR(P.At[2].Y, 1000 - 400 * R.Fraction, 1e-9) << R.T;
        EXPECT_NEAR(P.At[7].X, 450 + 100 * R.Fraction, 1e-9) << R.T;
        EXPECT_EQ(P.At[0].X, 100) << "a player who stays stays";
    }
    // Slow at both ends.
    EXPECT_LT(GlideEase(0.01), 0.01);
    EXPECT_GT(GlideEase(0.99), 0.99);
    // Before the start and long after: exactly the ends.
    ExpectSame(GlideAt(G, -1), From);
    ExpectSame(GlideAt(G, 1.0), To);
    ExpectSame(GlideAt(G, 7.3), To);
    // Nobody moves: no time at all, and the target at once.
    EXPECT_EQ(MakeGlide(From, From, 400).Duration, 0);
    ExpectSame(GlideAt(MakeGlide(From, From, 400), 0), From);
    // Speed scales the time only.
    EXPECT_DOUBLE_EQ(MakeGlide(From, To, 200).Duration, 2.0);
}

TEST(Glide, ArrivalIsExactWhateverTheFractions)
{
    // Distances whose fractions never sum back exactly in floating point.
    TTeamPositions From = Team(0.1, 0.7, 91.3), To = Team(812.9, 1391.3, -77.7);
    const TGlide G = MakeGlide(From, To, 333);
    ExpectSame(GlideAt(G, G.Duration), To);
    tTactics T{};
    StorePositions(GlideAt(G, G.Duration), T, 7);
    EXPECT_EQ(T.At(1, 7), (tPitchPoint{813, 1391}));
    EXPECT_EQ(T.At(10, 7), (tPitchPoint{static_cast<int16_t>(std::lround(812.9 - 9 * 77.7)), 1391}));
}

TEST(Glide, RedirectStartsFromWhereEachPlayerIs)
{
    const TTeamPositions A = Team(100, 1200), B = Team(100, 800), C = Team(300, 1000);
    const TGlide First = MakeGlide(A, B, 400); // 400 units: one second
    const TGlide Second = RedirectGlide(First, 0.5, C, 400);
    // Half the time is half the way: everybody at Y 1000, the new glide's start.
    ExpectSame(Second.From, Team(100, 1000));
    EXPECT_DOUBLE_EQ(Second.Duration, 0.5); // 200 units across
    ExpectSame(GlideAt(Second, 0), GlideAt(First, 0.5));
    ExpectSame(GlideAt(Second, 0.25), Team(200, 1000), 1e-9);
    ExpectSame(GlideAt(Second, 0.5), C);
    // Redirected before it began: from the start; after it ended: from its end.
    ExpectSame(RedirectGlide(First, -1, C, 400).From, A);
    ExpectSame(RedirectGlide(First, 3, C, 400).From, B);
}

TEST(Glide, BallZoneOnEveryZoneEdge)
{
    // Zone k of twelve: column 3 - (k - 1) / 4 from the left, row 4 - (k - 1) % 4
    // from the top. The zone to the right of k is k - 4, the one below k - 1.
    for (int K = 1; K <= 12; ++K) {
        const TRectF R = ZoneRectInPitch(zlTwelve, K);
        const double MidX = (R.Left + R.Right) / 2, MidY = (R.Top + R.Bottom) / 2;
        const bool RightColumn = K <= 4, BottomRow = (K - 1) % 4 == 0;
        EXPECT_EQ(BallZone(zlTwelve, {R.Left, MidY}), K) << "left edge of " << K;
        EXPECT_EQ(BallZone(zlTwelve, {MidX, R.Top}), K) << "top edge of " << K;
        EXPECT_EQ(BallZone(zlTwelve, {R.Left, R.Top}), K) << "top left corner of " << K;
        EXPECT_EQ(BallZone(zlTwelve, {R.Right, MidY}), RightColumn ? K : K - 4) << "right edge of " << K;
        EXPECT_EQ(BallZone(zlTwelve, {MidX, R.Bottom}), BottomRow ? K : K - 1) << "bottom edge of " << K;
        EXPECT_EQ(BallZone(zlTwelve, {R.Right, R.Bottom}), RightColumn ? (BottomRow ? K : K - 1)
                                                                      : (BottomRow ? K - 4 : K - 5))
            << "bottom right corner of " << K;
        EXPECT_EQ(BallZone(zlTwelve, R.Centre()), K);
    }
    const TRectF Left = ZoneRectInPitch(zlHalves, 1), Right = ZoneRectInPitch(zlHalves, 2);
    EXPECT_EQ(BallZone(zlHalves, {Left.Left, 0}), 1);
    EXPECT_EQ(BallZone(zlHalves, {Left.Right, 0}), 2);
    EXPECT_EQ(BallZone(zlHalves, {std::nextafter(Left.Right, 0.0), 1392}), 1);
    EXPECT_EQ(BallZone(zlHalves, {Right.Right, 700}), 2);
    for (const TPointF P : {TPointF{-500, -500}, TPointF{456, 696}, TPointF{5000, 5000}})
        EXPECT_EQ(BallZone(zlWhole, P), 1);
    // Off the zones: the nearest one.
    EXPECT_EQ(BallZone(zlTwelve, {-1000, 2000}), 9);
    EXPECT_EQ(BallZone(zlTwelve, {2000, -1000}), 4);
}

TEST(Glide, BallPlayHoldsMovesAndTheTeamFollowsTheBallsZone)
{
    const tTactics T = ZoneShifted();
    // Zone 1 to zone 5: the ball runs left along the bottom row.
    TBallPlay Play(T, 0, {1, 5}, 400, 0.5);
    const TPointF C1 = ZoneCentreInPitch(zlTwelve, 1), C5 = ZoneCentreInPitch(zlTwelve, 5);
    EXPECT_EQ(Play.Ball().X, C1.X);
    ExpectSame(Play.Players(), FramePositions(T, 1));
    Play.Advance(0.45); // held
    EXPECT_EQ(Play.Ball().X, C1.X);
    EXPECT_EQ(Play.Zone(), 1);
    ExpectSame(Play.Players(), FramePositions(T, 1));
    Play.Advance(0.1); // 0.05 s on the way: 20 units
    EXPECT_NEAR(Play.Ball().X, C1.X - 20, 1e-9);
    EXPECT_EQ(Play.Zone(), 1);
    ExpectSame(Play.Players(), FramePositions(T, 1));
    // Past the column edge the team heads for zone 5's frame.
    const double ToEdge = (C1.X - ZoneRectInPitch(zlTwelve, 1).Left) / 400;
    Play.Advance(ToEdge);
    EXPECT_EQ(Play.Zone(), 5);
    Play.Advance(0.1);
    const TTeamPositions On = Play.Players();
    const TTeamPositions A = FramePositions(T, 1), B = FramePositions(T, 5);
    for (int I = 0; I < PlayerCount; ++I) {
        EXPECT_LT(On.At[I].Y, A.At[I].Y) << "on the way";
        EXPECT_GT(On.At[I].Y, B.At[I].Y) << "on the way";
    }
    EXPECT_FALSE(Play.TeamArrived());
    // The ball reaches zone 5's centre and is held until the team has arrived
    // and for the hold after it.
    Play.Advance(0.5);
    EXPECT_EQ(Play.Ball().X, C5.X);
    ExpectSame(Play.Players(), B);
    EXPECT_TRUE(Play.TeamArrived());
    EXPECT_FALSE(Play.Finished());
    Play.Advance(0.5);
    EXPECT_TRUE(Play.Finished());
    ExpectSame(Play.Players(), B);
}

TEST(Glide, BallPlayRedirectsInTheZonesOnTheWayAndArrivesExactly)
{
    const tTactics T = ZoneShifted();
    // Zone 1 to zone 9 crosses zone 5: the team turns towards frame 5, then
    // towards frame 9 from wherever it is.
    TBallPlay Play(T, 0, {1, 9}, 400, 0);
    bool SawFive = false;
    int Steps = 0;
    while (!Play.Finished() && Steps++ < 1000) {
        Play.Advance(0.02);
        SawFive = SawFive || Play.Zone() == 5;
    }
    EXPECT_TRUE(SawFive);
    EXPECT_TRUE(Play.Finished());
    EXPECT_EQ(Play.Zone(), 9);
    ExpectSame(Play.Players(), FramePositions(T, 9));
    // Stepped in one go or in many: the same end.
    TBallPlay Once(T, 0, {1, 9}, 400, 0);
    Once.Advance(100);
    EXPECT_TRUE(Once.Finished());
    ExpectSame(Once.Players(), FramePositions(T, 9));
    // A hold of 0.5 s stepped at 20 frames a second ends on the tenth step.
    TBallPlay Held(T, 0, {4}, 400, 0.5);
    for (int I = 0; I < 9; ++I)
        Held.Advance(0.05);
    EXPECT_FALSE(Held.Finished());
    Held.Advance(0.05);
    EXPECT_TRUE(Held.Finished());
}

TEST(Glide, BallPlayRefusesZonesOutsideTheState)
{
    const tTactics T = ZoneShifted();
    EXPECT_THROW(TBallPlay(T, 0, {1, 13}, 400, 0.5), ERangeError);
    EXPECT_THROW(TBallPlay(T, 12, {3}, 400, 0.5), ERangeError);
    EXPECT_THROW(TBallPlay(T, 14, {}, 400, 0.5), ERangeError);
    EXPECT_THROW(TBallPlay(T, 0, {1}, 0, 0.5), ERangeError);
    EXPECT_NO_THROW(TBallPlay(T, 12, {1, 2, 1}, 400, 0.5));
}
