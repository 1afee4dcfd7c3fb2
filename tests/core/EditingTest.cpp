/*
 * These tests cover the editor's pitch geometry. Clicking finds which player's disc is under the
 * pointer in a frame, dragging and nudging keep points inside a frame's allowed area, and moving
 * between zones follows the screen's columns and rows. Pitch points run from 0 to 912 across and 0
 * to 1392 down. Frames 151 and 152 allow only the lower half, Y from 696. The helpers take points
 * and frames directly and share no state.
 */
#include "support/TestFiles.h"
#include "tactics/Editing.h"

namespace {

// The rectangle is 238 x 350 pixels for 912 x 1392 pitch units. The centre spot (456, 696)
// therefore shows at 8 + 119 = 127 and 8 + 175 = 183.
const TRect View{8, 8, 246, 358}; // the editor's pitch rectangle at 254 x 366

tPitchPoint P(int X, int Y) { return {static_cast<int16_t>(X), static_cast<int16_t>(Y)}; }

// Everyone far off the view but players 3 and 5, both on the centre spot,
// which shows at (127, 183).
tTactics TwoOnTheSpot()
{
    tTactics T;
    for (int Pl = 1; Pl <= PlayerCount; ++Pl)
        for (int F = 1; F <= FrameCount; ++F)
            T.At(Pl, F) = P(-6000 + Pl * 300, -6000);
    T.At(3, 1) = P(456, 696);
    T.At(5, 1) = P(456, 696);
    return T;
}

} // namespace

TEST(Editing, HitTestReachesHalfAPixelBeyondTheDiscAndTheLowestNumberWins)
{
    const tTactics T = TwoOnTheSpot();
    struct Row { int DX, DY; int Player; };
    // The reach is just over ten pixels. (7, 7) lies about 9.90 from the centre and hits, while
    // (8, 7) lies about 10.63 and misses. Players 3 and 5 overlap, and 3 is always the one found.
    const Row Rows[] = {
        {0, 0, 3},   {10, 0, 3},  {0, -10, 3}, {7, 7, 3},  {-7, -7, 3},
        {8, 7, 0},   {11, 0, 0},  {0, 11, 0},  {-8, 7, 0},
    };
    for (const Row& R : Rows) {
        const THit Hit = PlayerAt(T, 1, View, 127 + R.DX, 183 + R.DY);
        EXPECT_EQ(Hit.Player, R.Player) << R.DX << "," << R.DY;
        if (Hit.Player) {
            // The returned offset points from the click back to the disc's centre, so it is the
            // click offset negated.
            EXPECT_EQ(Hit.DX, -R.DX);
            EXPECT_EQ(Hit.DY, -R.DY);
        }
    }
    EXPECT_EQ(PlayerAt(T, 2, View, 127, 183).Player, 0) << "frame 2 has nobody there";
}

TEST(Editing, ClampKeepsPlayersOnThePitchAndBelowHalfwayAtKickOffs)
{
    struct Row { tPitchPoint In; int Frame; tPitchPoint Out; };
    // Frame 150 may use the top half; frames 151 and 152 move Y up to 696. Extreme int16 inputs
    // clamp to the corner rather than overflowing.
    const Row Rows[] = {
        {P(-5, -5), 1, P(0, 0)},          {P(1000, 2000), 1, P(912, 1392)}, {P(912, 1392), 1, P(912, 1392)},
        {P(456, 100), 150, P(456, 100)},  {P(456, 100), 151, P(456, 696)},  {P(456, 100), 152, P(456, 696)},
        {P(456, 696), 152, P(456, 696)},  {P(-32768, 32767), 151, P(0, 1392)},
    };
    for (const Row& R : Rows) {
        const tPitchPoint Got = ClampToPitch(R.In, R.Frame);
        EXPECT_EQ(Got, R.Out) << R.In.X << "," << R.In.Y << " frame " << R.Frame << ": " << Got.X << "," << Got.Y;
    }
    EXPECT_EQ(EditBounds(1), (TRect{0, 0, 912, 1392}));
    EXPECT_EQ(EditBounds(151), (TRect{0, 696, 912, 1392}));
}

TEST(Editing, NudgeClampsAsADragDoesWithoutWrapping)
{
    struct Row { tPitchPoint In; int Frame, DX, DY; tPitchPoint Out; };
    // A nudge adds its step and then clamps. Adding 1 to 32767 gives 912, not a wrapped negative
    // value, and in frame 152 an X nudge also pulls Y down to 696.
    const Row Rows[] = {
        {P(100, 100), 1, 1, 0, P(101, 100)},     {P(100, 100), 1, 0, -16, P(100, 84)},
        {P(0, 0), 1, -1, -1, P(0, 0)},           {P(905, 5), 1, 16, 0, P(912, 5)},
        {P(-32768, 5), 1, 1, 0, P(0, 5)},        {P(32767, 32767), 1, 1, 1, P(912, 1392)},
        {P(456, 700), 151, 0, -16, P(456, 696)}, {P(456, 100), 152, 1, 0, P(457, 696)},
        {P(456, 700), 150, 0, -16, P(456, 684)},
    };
    for (const Row& R : Rows) {
        const tPitchPoint Got = NudgePoint(R.In, R.Frame, R.DX, R.DY);
        EXPECT_EQ(Got, R.Out) << R.In.X << "," << R.In.Y << " by " << R.DX << "," << R.DY << ": " << Got.X << ","
                              << Got.Y;
    }
}

TEST(Editing, NeighbouringZonesFollowTheViewNotTheNumbers)
{
    struct Row { tZoneLayout Layout; int Zone, DColumn, DRow, Result; };
    // A step off the edge of the grid returns the same zone. Layouts with one row or one column
    // behave in the same way.
    const Row Rows[] = {
        // Twelve: 12 8 4 / 11 7 3 / 10 6 2 / 9 5 1 from the top.
        {zlTwelve, 1, -1, 0, 5},  {zlTwelve, 1, 0, -1, 2},  {zlTwelve, 1, 1, 0, 1},   {zlTwelve, 1, 0, 1, 1},
        {zlTwelve, 12, 1, 0, 8},  {zlTwelve, 12, 0, 1, 11}, {zlTwelve, 12, -1, 0, 12}, {zlTwelve, 12, 0, -1, 12},
        {zlTwelve, 6, -1, 0, 10}, {zlTwelve, 6, 1, 0, 2},   {zlTwelve, 6, 0, -1, 7},  {zlTwelve, 6, 0, 1, 5},
        {zlTwelve, 4, 0, -1, 4},  {zlTwelve, 9, 0, 1, 9},
        {zlHalves, 1, 1, 0, 2},   {zlHalves, 2, -1, 0, 1},  {zlHalves, 2, 1, 0, 2},   {zlHalves, 1, 0, -1, 1},
        {zlWhole, 1, 1, 0, 1},    {zlWhole, 1, 0, 1, 1},
    };
    for (const Row& R : Rows)
        EXPECT_EQ(NeighbourZone(R.Layout, R.Zone, R.DColumn, R.DRow), R.Result)
            << R.Layout << " " << R.Zone << " " << R.DColumn << "," << R.DRow;

    // Each neighbour shares an edge with its zone in the view.
    TRect Z[MaxZones + 1];
    // The zones are laid out for a 254 x 366 view. Each right or lower neighbour must share the
    // exact pixel edge with its zone.
    BuildZoneRects(zlTwelve, 254, 366, Z);
    for (int K = 1; K <= 12; ++K) {
        const int Right = NeighbourZone(zlTwelve, K, 1, 0), Down = NeighbourZone(zlTwelve, K, 0, 1);
        if (Right != K) {
            EXPECT_EQ(Z[K].Right, Z[Right].Left) << K;
        }
        if (Down != K) {
            EXPECT_EQ(Z[K].Bottom, Z[Down].Top) << K;
        }
    }
}
