// The pitch picture's description, which the desktop's painter and the
// browser's canvas both draw: geometry at the designed view, without Qt.
#include "scene/PitchScene.h"

#include "platform/Errors.h"
#include "tactics/Editing.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

namespace {

// Every player in every frame at one point.
tTactics Filled(tPitchPoint P)
{
    tTactics T;
    for (int Pl = 1; Pl <= PlayerCount; ++Pl)
        for (int F = 1; F <= FrameCount; ++F)
            T.At(Pl, F) = P;
    return T;
}

using TLines = std::set<std::tuple<double, double, double, double>>;

// Gathers border segments into a set, which drops repeats, so its size shows whether any segment
// appears twice.
TLines LinesOf(const TPitchFieldScene& S)
{
    TLines L;
    for (const TSceneLine& B : S.Borders)
        L.insert({B.X1, B.Y1, B.X2, B.Y2});
    return L;
}

} // namespace

// Each inner boundary once, through pixel centres, never along the view's edges.
TEST(PitchScene, ZoneBordersAndHighlightPerLayout)
{
    // The middle of the 912 by 1392 pitch.
    const tTactics T = Filled({456, 696});
    struct TRow {
        int State, Zone;
        // Read as Left, Top, Right, Bottom; a Right of 0 means no highlight.
        TRect Highlight; // all zero: none
        std::set<double> Columns, Rows;
    };
    // Twelve zones give two column borders and three row borders, halves one column border, a
    // whole pitch none; every border lies at .5, through pixel centres.
    const TRow Rows[] = {
        {0, 1, {168, 273, 254, 366}, {84.5, 168.5}, {91.5, 182.5, 273.5}},
        {13, 2, {127, 0, 254, 366}, {127.5}, {}},
        {14, 1, {0, 0, 0, 0}, {}, {}},
    };
    for (const TRow& R : Rows) {
        SCOPED_TRACE(GameStates[R.State].Name);
        const TPitchFieldScene S =
            DescribePitchField(MakePitchFrame(T, R.State, R.Zone, PitchViewWidth, PitchViewHeight));
        // A row expects a highlight exactly when its rectangle has a non-zero Right.
        EXPECT_EQ(S.Highlight, R.Highlight.Right != 0);
        if (S.Highlight) {
            EXPECT_EQ(S.HighlightRect, R.Highlight);
        }
        std::set<double> Columns, RowsSeen;
        for (const TSceneLine& B : S.Borders) {
            // A segment is either vertical, counted as a column border away from the view's edges,
            // or horizontal, counted as a row border.
            if (B.X1 == B.X2) {
                Columns.insert(B.X1);
                EXPECT_GT(B.X1, 0);
                EXPECT_LT(B.X1, PitchViewWidth);
            } else {
                EXPECT_EQ(B.Y1, B.Y2);
                RowsSeen.insert(B.Y1);
            }
        }
        EXPECT_EQ(Columns, R.Columns);
        EXPECT_EQ(RowsSeen, R.Rows);
        // No segment twice.
        EXPECT_EQ(LinesOf(S).size(), S.Borders.size());
    }
}

TEST(PitchScene, MarkingsAndTheirScale)
{
    const std::vector<TMarking>& M = PitchMarkings();
    // Rectangles and the ellipse give X, Y, width and height in pitch units: the outline, a box
    // and a smaller box at each goal line, the halfway line at Y 696, and a 216-unit circle
    // centred on 456, 696.
    ASSERT_EQ(M.size(), 7u);
    const auto Is = [](const TMarking& A, TMarking::TKind K, double X1, double Y1, double X2, double Y2) {
        return A.Kind == K && A.X1 == X1 && A.Y1 == Y1 && A.X2 == X2 && A.Y2 == Y2;
    };
    EXPECT_TRUE(Is(M[0], TMarking::mkRect, 0, 0, 912, 1392));
    EXPECT_TRUE(Is(M[1], TMarking::mkRect, 170, 0, 560, 216));
    EXPECT_TRUE(Is(M[2], TMarking::mkRect, 170, 1176, 560, 216));
    EXPECT_TRUE(Is(M[3], TMarking::mkRect, 335, 0, 241, 76));
    EXPECT_TRUE(Is(M[4], TMarking::mkRect, 335, 1316, 241, 76));
    EXPECT_TRUE(Is(M[5], TMarking::mkLine, 0, 696, 912, 696));
    EXPECT_TRUE(Is(M[6], TMarking::mkEllipse, 348, 588, 216, 216));

    const tTactics T = Filled({0, 0});
    const TPitchFieldScene S = DescribePitchField(MakePitchFrame(T, 0, 1, PitchViewWidth, PitchViewHeight));
    // A margin of 8 pixels on each side and a pitch drawn 238 by 350 pixels.
    EXPECT_EQ(S.OffsetX, 8);
    EXPECT_EQ(S.OffsetY, 8);
    EXPECT_DOUBLE_EQ(S.ScaleX, 238.0 / 912);
    EXPECT_DOUBLE_EQ(S.ScaleY, 350.0 / 1392);
    EXPECT_EQ(S.Width, PitchViewWidth);
    EXPECT_EQ(S.Height, PitchViewHeight);
}

TEST(PitchScene, PlayersMappedWithTheirRimAndAids)
{
    tTactics T = Filled({456, 696});
    T.At(1, 1) = {0, 0};
    TPitchFrame F = MakePitchFrame(T, 0, 1, PitchViewWidth, PitchViewHeight);
    TPitchPlayersScene S = DescribePitchPlayers(F);
    // Pitch point 0, 0 lands on the margin; 456, 696 maps to 8 + 456 * 238 / 912 = 127 and 8 + 696
    // * 350 / 1392 = 183.
    EXPECT_EQ(S.Centres[0], (tPitchPoint{8, 8}));
    EXPECT_EQ(S.Centres[1], (tPitchPoint{127, 183}));
    // State 0 draws dotted rims, state 14 plain ones.
    EXPECT_EQ(S.Rim, TDiscRim::Dotted);
    EXPECT_FALSE(S.Ghosts);
    EXPECT_EQ(S.MarkedPlayer, 0);

    // The ghost layer comes from the same set's frame 1 and is mapped like the players.
    F.Ghost = &T;
    F.GhostFrame = 1;
    F.MarkedPlayer = 10;
    S = DescribePitchPlayers(F);
    EXPECT_TRUE(S.Ghosts);
    EXPECT_EQ(S.GhostCentres[0], (tPitchPoint{8, 8}));
    EXPECT_EQ(S.MarkedPlayer, 10);

    EXPECT_EQ(DescribePitchPlayers(MakePitchFrame(T, 14, 1, PitchViewWidth, PitchViewHeight)).Rim, TDiscRim::Plain);
    // The argument is a player index; the text is its shirt, one higher.
    EXPECT_STREQ(ShirtNumberText(1), "2");
    EXPECT_STREQ(ShirtNumberText(10), "11");
}

// A description out of range is refused before anything is drawn.
TEST(PitchScene, RefusesFramesOutOfRange)
{
    const tTactics T = Filled({456, 696});
    // State 18, and a second zone of state 14, are refused when the frame is made.
    EXPECT_THROW(MakePitchFrame(T, 18, 1, PitchViewWidth, PitchViewHeight), ERangeError);
    EXPECT_THROW(MakePitchFrame(T, 14, 2, PitchViewWidth, PitchViewHeight), ERangeError);
    const TPitchFrame Good = MakePitchFrame(T, 0, 1, PitchViewWidth, PitchViewHeight);
    // Corrupts one field of an accepted frame; both describers must then refuse it.
    const auto Bad = [&](auto Change) {
        TPitchFrame F = Good;
        Change(F);
        EXPECT_THROW(DescribePitchField(F), ERangeError);
        EXPECT_THROW(DescribePitchPlayers(F), ERangeError);
    };
    Bad([](TPitchFrame& F) { F.Frame = 153; });
    Bad([](TPitchFrame& F) { F.Zone = 13; });
    Bad([](TPitchFrame& F) { F.Tactics = nullptr; });
    // A ghost with frame 0 is refused.
    Bad([&](TPitchFrame& F) { F.Ghost = &T; F.GhostFrame = 0; });
    // 0 means no marked player and 10 is the last index, so 11 is refused.
    Bad([](TPitchFrame& F) { F.MarkedPlayer = 11; });
    EXPECT_THROW(ShirtNumberText(0), ERangeError);
}

// The discs grow with the pitch, and everything round them with the discs:
// at the editor's pitch and below exactly the editor's sizes (its numbers
// legible), on a pitch K times as large K times as large.
TEST(PitchScene, DiscsAndTheirMarksGrowWithThePitch)
{
    // The editor's own pitch rectangle; its height is the baseline for the scaling below.
    const TRect Editor = PitchRectOf(PitchViewWidth, PitchViewHeight);
    const int H = Editor.Bottom - Editor.Top;
    const struct {
        int PitchHeight;
        int Radius;
    } Cases[] = {{H, DiscRadius}, {H / 2, DiscRadius}, {1, DiscRadius}, {2 * H, 2 * DiscRadius},
                 {5 * H / 2, 25}, {8 * H, 8 * DiscRadius}};
    for (const auto& C : Cases)
        EXPECT_EQ(DiscRadiusFor({PitchMargin, PitchMargin, PitchMargin + 100, PitchMargin + C.PitchHeight}), C.Radius)
            << C.PitchHeight;

    const TDiscSizes Base = DiscSizesFor(DiscRadius);
    EXPECT_EQ(Base.Radius, DiscRadius);
    EXPECT_EQ(Base.LabelPixels, ShirtNumberPixelSize);
    EXPECT_EQ(Base.MarkWidth, MarkRingWidth);
    EXPECT_EQ(Base.BallRadius, BallRadius);
    EXPECT_EQ(Base.GrabReachSquared, GrabReachSquared);
    const TDiscSizes Twice = DiscSizesFor(2 * DiscRadius);
    // Pointers to members pick each length; doubling the radius doubles every one of them.
    for (auto Size : {&TDiscSizes::Radius, &TDiscSizes::LabelPixels, &TDiscSizes::MarkGap, &TDiscSizes::MarkWidth,
                      &TDiscSizes::SelectionGap, &TDiscSizes::SelectionWidth, &TDiscSizes::CompareWidth,
                      &TDiscSizes::PinRadius, &TDiscSizes::PinStem, &TDiscSizes::PinInset, &TDiscSizes::BallRadius,
                      &TDiscSizes::TrailWidth, &TDiscSizes::Reach})
        EXPECT_EQ(Twice.*Size, 2 * (Base.*Size));
    // A squared reach grows with the square: four times.
    EXPECT_EQ(Twice.GrabReachSquared, 4 * GrabReachSquared);

    // The players' layer carries its frame's sizes.
    const tTactics T = Filled({456, 696});
    TPitchFrame F = MakePitchFrame(T, 0, 1, PitchViewWidth, PitchViewHeight);
    EXPECT_EQ(DescribePitchPlayers(F).Sizes.Radius, DiscRadius);
    // A frame may carry its own radius, which the players' layer takes as given; 0 is refused.
    F.Radius = 23;
    EXPECT_EQ(DescribePitchPlayers(F).Sizes.Radius, 23);
    F.Radius = 0;
    EXPECT_THROW(DescribePitchPlayers(F), ERangeError);
}
