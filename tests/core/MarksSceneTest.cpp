// The marks' description, without Qt: where the pins, grid, rings, band,
// trails and ball land in view pixels, and how they grow with the discs.
#include "scene/MarksScene.h"
#include "scene/PlayScene.h"

#include "tactics/Templates.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The editor's view (12 zones) and one four times its size.
TPitchFrame ViewOf(const tTactics& T, int Scale)
{
    TPitchFrame V = MakePitchFrame(T, 0, 5, PitchViewWidth * Scale, PitchViewHeight * Scale);
    V.Radius = DiscRadiusFor(V.PitchRect);
    return V;
}

} // namespace

TEST(MarksSceneTest, NothingAskedDrawsNothing)
{
    const tTactics T = MakeTemplate(0);
    const TMarksScene S = DescribeMarks(ViewOf(T, 1), {});
    EXPECT_TRUE(S.Under.empty());
    EXPECT_TRUE(S.Over.empty());
}

// A pin in the corner of each anchor zone, clear of its border, with a stem
// below its head; both grow with the discs.
TEST(MarksSceneTest, AnchorPinsSitInTheirZonesCornerAndGrowWithTheDiscs)
{
    const tTactics T = MakeTemplate(0);
    for (int Scale : {1, 4}) {
        const TPitchFrame V = ViewOf(T, Scale);
        TMarksRequest Q;
        Q.AnchorZones = 1u << 1 | 1u << 12;
        const TMarksScene S = DescribeMarks(V, Q);
        const TDiscSizes Z = DiscSizesFor(V.Radius);
        ASSERT_EQ(S.Under.size(), 4u) << Scale;
        EXPECT_TRUE(S.Over.empty());
        for (int I : {0, 1}) {
            const TRect& R = V.Zones[I == 0 ? 1 : 12];
            const TMarkShape& Stem = S.Under[2 * I];
            const TMarkShape& Head = S.Under[2 * I + 1];
            EXPECT_EQ(Stem.Kind, TMarkShape::Line);
            EXPECT_EQ(Head.Kind, TMarkShape::Circle);
            EXPECT_DOUBLE_EQ(Head.X1, R.Left + Z.PinInset + Z.PinRadius + 0.5);
            EXPECT_DOUBLE_EQ(Head.Y1, R.Top + Z.PinInset + Z.PinRadius + 0.5);
            EXPECT_EQ(Head.X2, Z.PinRadius);
            EXPECT_TRUE(Head.Filled);
            EXPECT_EQ(Head.FillRgb, AnchorPinRgb);
            EXPECT_EQ(Stem.Rgb, ZoneBorderRgb);
            EXPECT_DOUBLE_EQ(Stem.Y2 - Stem.Y1, Z.PinRadius + Z.PinStem);
            EXPECT_EQ(Stem.Width, Scale == 1 ? 1 : V.Radius / DiscRadius);
        }
        if (Scale == 4) {
            EXPECT_GT(Z.PinRadius, 3);
        }
    }
}

// The grid spans the pitch rectangle with a line every step, both ways; the
// axis is one dashed line down the middle.
TEST(MarksSceneTest, GridAndAxisSpanThePitch)
{
    const tTactics T = MakeTemplate(0);
    const TPitchFrame V = ViewOf(T, 1);
    TMarksRequest Q;
    Q.Grid = 100;
    Q.MirrorAxis = true;
    const TMarksScene S = DescribeMarks(V, Q);
    const int Columns = (PitchBounds.Right - PitchBounds.Left) / 100 + 1;
    const int Rows = (PitchBounds.Bottom - PitchBounds.Top) / 100 + 1;
    ASSERT_EQ(S.Under.size(), size_t(Columns + Rows + 1));
    const TMarkShape& First = S.Under.front();
    // Hard edges through the centres of the pixels the lines fall in.
    EXPECT_DOUBLE_EQ(First.X1, V.PitchRect.Left + 0.5);
    EXPECT_DOUBLE_EQ(First.Y1, V.PitchRect.Top + 0.5);
    EXPECT_DOUBLE_EQ(First.Y2, V.PitchRect.Bottom + 0.5);
    EXPECT_NEAR(First.Alpha, GridAlpha / 255.0, 1e-9);
    for (int I = 0; I < Columns + Rows; ++I) {
        const TMarkShape& L = S.Under[I];
        const double Exact = I < Columns ? BallInViewPixels(V.PitchRect, {100.0 * I, 0}).X
                                         : BallInViewPixels(V.PitchRect, {0, 100.0 * (I - Columns)}).Y;
        EXPECT_EQ(I < Columns ? L.X1 : L.Y1, std::floor(Exact) + 0.5) << I;
        EXPECT_FALSE(L.Smooth);
    }
    const TMarkShape& Axis = S.Under.back();
    EXPECT_GT(Axis.Dash, 0);
    EXPECT_NEAR(Axis.X1, (V.PitchRect.Left + V.PitchRect.Right) / 2.0, 1.0);
    EXPECT_EQ(Axis.X1, Axis.X2);
}

// Selection rings and the compared set's rings sit on the players' places,
// unrounded, within a pixel of the discs' centres; a line joins a player to
// his counterpart only where they differ.
TEST(MarksSceneTest, RingsSitOnTheDrawnCentres)
{
    const tTactics T = MakeTemplate(0);
    tTactics Other = T;
    const TPitchFrame V = ViewOf(T, 2);
    Other.At(3, V.Frame) = {100, 200};
    const TPitchPlayersScene Players = DescribePitchPlayers(V);
    TMarksRequest Q;
    Q.Selection = {2, 7};
    Q.Compared = &Other;
    Q.Banding = true;
    Q.BandFrom = {50, 60};
    Q.BandTo = {20, 90};
    const TMarksScene S = DescribeMarks(V, Q);
    ASSERT_EQ(S.Over.size(), 3u);
    for (int I : {0, 1}) {
        const tPitchPoint C = Players.Centres[Q.Selection[I] - 1];
        const tPitchPoint At = T.At(Q.Selection[I], V.Frame);
        const TPointF Place = BallInViewPixels(V.PitchRect, {double(At.X), double(At.Y)});
        EXPECT_EQ(S.Over[I].X1, Place.X);
        EXPECT_EQ(S.Over[I].Y1, Place.Y);
        EXPECT_NEAR(S.Over[I].X1, C.X, 1);
        EXPECT_NEAR(S.Over[I].Y1, C.Y, 1);
        EXPECT_EQ(S.Over[I].X2, Players.Sizes.Radius + Players.Sizes.SelectionGap);
        EXPECT_EQ(S.Over[I].Rgb, SelectionRingRgb);
    }
    const TMarkShape& Band = S.Over[2];
    EXPECT_EQ(Band.Kind, TMarkShape::Rect);
    EXPECT_EQ(std::vector<double>({Band.X1, Band.Y1, Band.X2, Band.Y2}), std::vector<double>({20, 60, 50, 90}));
    // Ten rings with their numbers and one line, for the one player who moved.
    ASSERT_EQ(S.Under.size(), 21u);
    int Lines = 0;
    for (const TMarkShape& M : S.Under) {
        EXPECT_EQ(M.Rgb, CompareRgb);
        Lines += M.Kind == TMarkShape::Line;
    }
    EXPECT_EQ(Lines, 1);
    const TMarkShape& Ring = S.Under[5];
    EXPECT_EQ(Ring.Kind, TMarkShape::Circle);
    const tPitchPoint Moved = MapPoint({100, 200}, PitchBounds, V.PitchRect);
    EXPECT_NEAR(Ring.X1, Moved.X, 1);
    EXPECT_NEAR(Ring.Y1, Moved.Y, 1);
}

// The compared set's rings carry the other set's shirt numbers, each the
// counterpart's, centred in his ring in the discs' face, growing with them.
TEST(MarksSceneTest, CompareRingsCarryTheirShirtNumbers)
{
    const tTactics T = MakeTemplate(0);
    tTactics Other = MakeTemplate(1);
    const int Counterparts[PlayerCount] = {2, 1, 3, 4, 5, 6, 7, 8, 10, 9};
    for (int Scale : {1, 4}) {
        const TPitchFrame V = ViewOf(T, Scale);
        const TDiscSizes Z = DiscSizesFor(V.Radius);
        for (const int* Pairs : {static_cast<const int*>(nullptr), Counterparts}) {
            TMarksRequest Q;
            Q.Compared = &Other;
            Q.Counterparts = Pairs;
            const TMarksScene S = DescribeMarks(V, Q);
            std::vector<const TMarkShape*> Rings, Numbers;
            for (const TMarkShape& M : S.Under)
                if (M.Kind == TMarkShape::Text)
                    Numbers.push_back(&M);
                else if (M.Kind == TMarkShape::Circle)
                    Rings.push_back(&M);
            ASSERT_EQ(Numbers.size(), size_t(PlayerCount));
            ASSERT_EQ(Rings.size(), size_t(PlayerCount));
            for (int P = 1; P <= PlayerCount; ++P) {
                const TMarkShape& N = *Numbers[P - 1];
                const int Theirs = Pairs ? Pairs[P - 1] : P;
                EXPECT_EQ(N.Kind, TMarkShape::Text);
                EXPECT_EQ(N.Label, ShirtNumberText(Theirs)) << P;
                EXPECT_EQ(N.X1, Rings[P - 1]->X1);
                EXPECT_EQ(N.Y1, Rings[P - 1]->Y1);
                const tPitchPoint At = Other.At(Theirs, V.Frame);
                EXPECT_EQ(N.X1, BallInViewPixels(V.PitchRect, {double(At.X), double(At.Y)}).X);
                EXPECT_EQ(N.X2, Z.Radius);
                EXPECT_EQ(N.Width, Z.LabelPixels);
                EXPECT_EQ(N.Rgb, CompareRgb);
            }
        }
        if (Scale == 4) {
            EXPECT_GT(Z.LabelPixels, ShirtNumberPixelSize);
        }
    }
}

// Play: the trails under the players, fading, the ball over them where the
// model has it.
TEST(MarksSceneTest, PlayHasItsTrailsUnderAndTheBallOver)
{
    const tTactics T = MakeTemplate(0);
    const TPitchFrame V = ViewOf(T, 1);
    TPlayModel Play;
    Play.Start(T, 0, {400, 700});
    Play.MoveBall({100, 100});
    for (int I = 0; I < 4; ++I)
        Play.Step(0.05);
    TMarksRequest Q;
    Q.Play = &Play;
    const TMarksScene S = DescribeMarks(V, Q);
    ASSERT_EQ(S.Over.size(), 1u);
    const TPointF B = BallInViewPixels(V.PitchRect, Play.Ball());
    EXPECT_EQ(S.Over[0].X1, B.X);
    EXPECT_EQ(S.Over[0].Y1, B.Y);
    EXPECT_EQ(S.Over[0].X2, BallRadius);
    EXPECT_EQ(S.Over[0].FillRgb, BallRgb);
    ASSERT_FALSE(S.Under.empty());
    for (const TMarkShape& L : S.Under) {
        EXPECT_TRUE(L.Rgb == TrailRgb || L.Rgb == JumpTrailRgb);
        EXPECT_GT(L.Alpha, 0);
        EXPECT_LE(L.Alpha, 0.8);
        EXPECT_TRUE(L.RoundCap);
    }
}
