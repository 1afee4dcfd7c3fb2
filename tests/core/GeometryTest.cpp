/*
 * Checks the mapping between pitch units and view pixels, the table that gives each game state's
 * zones their frames, and the zone grid in view pixels and in pitch units. Mapping runs through
 * MapPoint with the fixed View and PitchBounds, in either direction. Frames go from state and zone
 * through FrameOf, and back through StateAndZoneOfFrame. Zone rectangles built for a view size
 * must tile it and agree with the cell numbering, and ZoneRectInPitch and ZoneCentreInPitch must
 * match the designed view's rectangles mapped back to pitch units.
 */
#include "platform/Errors.h"
#include "support/TestFiles.h"
#include "tactics/Common.h"
#include "tactics/GameStates.h"
#include "tactics/ZoneGeometry.h"

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace {

// The pitch's 912 x 1392 units span 238 x 350 pixels here, so a pixel is about 3.83 units across
// and 3.98 down.
const TRect View{8, 8, 246, 358}; // the editor's pitch rectangle at 254 x 366

tPitchPoint P(int X, int Y) { return {static_cast<int16_t>(X), static_cast<int16_t>(Y)}; }

} // namespace

TEST(Geometry, PitchSize)
{
    EXPECT_EQ(GetPitchSize().X, 912);
    EXPECT_EQ(GetPitchSize().Y, 1392);
    EXPECT_EQ(HalfwayLineY, 696);
}

TEST(Geometry, MappingBothWays)
{
    struct Row { tPitchPoint In; bool ToScreen; tPitchPoint Out; };
    // The expected values drop fractions towards zero. For example, view 34,33 maps back to 26 *
    // 912 / 238 = 99.6 and 25 * 1392 / 350 = 99.4, giving 99,99. View 7,8 gives -3.83, which
    // becomes -3, not -4.
    const Row Rows[] = {
        {P(0, 0), true, P(8, 8)},
        {P(912, 1392), true, P(246, 358)},
        {P(456, 696), true, P(127, 183)},
        {P(101, 1376), true, P(34, 353)},
        {P(100, 100), true, P(34, 33)},
        {P(34, 33), false, P(99, 99)},
        {P(127, 183), false, P(456, 696)},
        {P(8, 8), false, P(0, 0)},
        {P(7, 8), false, P(-3, 0)},
        {P(0, 0), false, P(-30, -31)},
        {P(254, 366), false, P(942, 1423)},
        {P(7, 183), false, P(-3, 696)},
    };
    for (const Row& R : Rows) {
        const tPitchPoint Got = R.ToScreen ? MapPoint(R.In, PitchBounds, View) : MapPoint(R.In, View, PitchBounds);
        EXPECT_EQ(Got, R.Out) << R.In.X << "," << R.In.Y << " -> " << Got.X << "," << Got.Y;
    }
}

TEST(Geometry, RangeErrorOutsideSixteenBits)
{
    // View x 8559 maps back to 8551 * 912 / 238 = 32766.9, which still fits in 16 bits. 8560 gives
    // 32770.7, which does not.
    EXPECT_NO_THROW(MapPoint(P(8559, 0), View, PitchBounds));
    try {
        MapPoint(P(8560, 0), View, PitchBounds);
        FAIL();
    } catch (const ERangeError& E) {
        EXPECT_EQ(std::string(E.what()), "Range check error");
    }
    // View y -8232 gives -8240 * 1392 / 350 = -32771.6, below the 16-bit minimum.
    EXPECT_THROW(MapPoint(P(0, -8232), View, PitchBounds), ERangeError);
    // Any 16-bit pitch point maps into the view's range.
    EXPECT_NO_THROW(MapPoint(P(-32768, 32767), PitchBounds, View));
}

// Frames 1 to 152 each belong to exactly one state and zone, and the two functions invert each
// other. Frame 0 and frame 153 fall outside the table and are refused.
TEST(GameStateTable, EveryFrameBelongsToExactlyOneStateAndZone)
{
    std::set<int> Frames;
    for (int S = 0; S < GameStateCount; ++S)
        for (int Z = 1; Z <= ZoneCountOf(GameStates[S].Layout); ++Z) {
            const int F = FrameOf(S, Z);
            EXPECT_TRUE(Frames.insert(F).second) << F;
            int S2, Z2;
            ASSERT_TRUE(StateAndZoneOfFrame(F, S2, Z2));
            EXPECT_EQ(S2, S);
            EXPECT_EQ(Z2, Z);
        }
    EXPECT_EQ(Frames.size(), size_t(FrameCount));
    EXPECT_EQ(*Frames.begin(), 1);
    EXPECT_EQ(*Frames.rbegin(), 152);
    int S, Z;
    EXPECT_FALSE(StateAndZoneOfFrame(0, S, Z));
    EXPECT_FALSE(StateAndZoneOfFrame(153, S, Z));
    // The expected 45 matches 3 * 12 + 9. From state 14 on, frames do not follow state order:
    // states 14 to 17 hold 150, 149, 152 and 151.
    EXPECT_EQ(FrameOf(3, 9), 45);
    EXPECT_EQ(FrameOf(13, 2), 148);
    EXPECT_EQ(FrameOf(14, 1), 150);
    EXPECT_EQ(FrameOf(15, 1), 149);
    EXPECT_EQ(FrameOf(16, 1), 152);
    EXPECT_EQ(FrameOf(17, 1), 151);
    EXPECT_STREQ(GameStates[16].Name, "Defending Kick-off");
    EXPECT_EQ(FindGameState("taking corners"), 13);
    EXPECT_EQ(FindGameState("nothing"), -1);
}

TEST(Zones, TwelveHalvesAndWholeAtTheDesignedSize)
{
    TRect Z[MaxZones + 1] = {};
    ASSERT_EQ(BuildZoneRects(zlTwelve, 254, 366, Z), 12);
    // Zone 1 is the bottom-right cell. Numbers climb up a column, then move one column left, so
    // the cuts fall at x 84 and 168 and at y 91, 182 and 273.
    const TRect Expected[13] = {{},
        {168, 273, 254, 366}, {168, 182, 254, 273}, {168, 91, 254, 182}, {168, 0, 254, 91},
        {84, 273, 168, 366},  {84, 182, 168, 273},  {84, 91, 168, 182},  {84, 0, 168, 91},
        {0, 273, 84, 366},    {0, 182, 84, 273},    {0, 91, 84, 182},    {0, 0, 84, 91}};
    for (int I = 1; I <= 12; ++I)
        EXPECT_EQ(Z[I], Expected[I]) << "zone " << I;
    // Rectangles are half-open: x 84 starts zone 8's column, and 83 still lies in zone 12. The
    // view's own right edge, x 254, lies in no zone, so ZoneAt gives 0.
    EXPECT_EQ(ZoneAt(Z, 12, 84, 0), 8);
    EXPECT_EQ(ZoneAt(Z, 12, 83, 0), 12);
    EXPECT_EQ(ZoneAt(Z, 12, 253, 365), 1);
    EXPECT_EQ(ZoneAt(Z, 12, 254, 365), 0);
    EXPECT_EQ(ZoneAt(Z, 12, -1, 0), 0);

    ASSERT_EQ(BuildZoneRects(zlHalves, 254, 366, Z), 2);
    EXPECT_EQ(Z[1], (TRect{0, 0, 127, 366}));
    EXPECT_EQ(Z[2], (TRect{127, 0, 254, 366}));
    EXPECT_EQ(ZoneAt(Z, 2, 126, 0), 1);
    EXPECT_EQ(ZoneAt(Z, 2, 127, 0), 2);

    ASSERT_EQ(BuildZoneRects(zlWhole, 254, 366, Z), 1);
    EXPECT_EQ(Z[1], (TRect{0, 0, 254, 366}));
}

TEST(Zones, TilesCoverEveryPixelOnce)
{
    for (tZoneLayout L : {zlTwelve, zlHalves, zlWhole}) {
        TRect Z[MaxZones + 1] = {};
        const int N = BuildZoneRects(L, 254, 366, Z);
        // Because Contains counts each edge for one side only, every pixel must be hit exactly
        // once, with no gaps and no double cover at the cuts.
        for (int Y = 0; Y < 366; ++Y)
            for (int X = 0; X < 254; ++X) {
                int Hits = 0;
                for (int I = 1; I <= N; ++I)
                    Hits += Z[I].Contains(X, Y);
                ASSERT_EQ(Hits, 1) << X << "," << Y;
            }
    }
}

// The one grid of zones: each zone has its own cell, the cell gives the zone
// back, and the rectangles of any view size stand in those cells.
TEST(Zones, GridCellsAndRectanglesAgree)
{
    // TopDown lists the zones read left to right and then top to bottom, one row after another.
    struct Row { tZoneLayout Layout; int Columns, Rows; std::vector<int> TopDown; };
    const Row Rows[] = {
        {zlTwelve, 3, 4, {12, 8, 4, 11, 7, 3, 10, 6, 2, 9, 5, 1}},
        {zlHalves, 2, 1, {1, 2}},
        {zlWhole, 1, 1, {1}},
    };
    for (const Row& G : Rows) {
        ASSERT_EQ(ZoneColumnsOf(G.Layout), G.Columns);
        ASSERT_EQ(ZoneRowsOf(G.Layout), G.Rows);
        ASSERT_EQ(ZoneCountOf(G.Layout), G.Columns * G.Rows);
        std::vector<int> Read;
        for (int R = 1; R <= G.Rows; ++R)
            for (int C = 1; C <= G.Columns; ++C) {
                const int Zone = ZoneAtCell(G.Layout, C, R);
                Read.push_back(Zone);
                EXPECT_EQ(ZoneColumn(G.Layout, Zone), C) << G.Layout << " zone " << Zone;
                EXPECT_EQ(ZoneRow(G.Layout, Zone), R) << G.Layout << " zone " << Zone;
            }
        EXPECT_EQ(Read, G.TopDown) << G.Layout;
        // A cell one step outside the grid on any side gives zone 0.
        for (const auto& Outside : {std::pair{0, 1}, std::pair{1, 0}, std::pair{G.Columns + 1, 1},
                                    std::pair{1, G.Rows + 1}})
            EXPECT_EQ(ZoneAtCell(G.Layout, Outside.first, Outside.second), 0) << G.Layout;
        // Left to right and top to bottom in the view, whatever its size.
        for (const auto& Size : {std::pair{254, 366}, std::pair{1001, 77}}) {
            TRect Z[MaxZones + 1] = {};
            BuildZoneRects(G.Layout, Size.first, Size.second, Z);
            for (int K = 1; K <= ZoneCountOf(G.Layout); ++K) {
                const int Right = ZoneAtCell(G.Layout, ZoneColumn(G.Layout, K) + 1, ZoneRow(G.Layout, K));
                const int Below = ZoneAtCell(G.Layout, ZoneColumn(G.Layout, K), ZoneRow(G.Layout, K) + 1);
                EXPECT_EQ(Right == 0 ? Size.first : Z[Right].Left, Z[K].Right) << G.Layout << " zone " << K;
                EXPECT_EQ(Below == 0 ? Size.second : Z[Below].Top, Z[K].Bottom) << G.Layout << " zone " << K;
            }
        }
    }
}

// Zones in pitch units are the designed view's zones mapped back exactly:
// the edges and centres every zone-based aid relies on.
TEST(ZoneGeometry, TwelveZonesEdgesAndCentres)
{
    struct Row {
        int Zone;
        double CentreX, CentreY;
    };
    // Each centre is the midpoint of the designed view's cell after mapping back without rounding.
    const Row Rows[] = {
        {1, 777.88, 1238.88},  {4, 777.88, 149.14}, {5, 452.17, 1238.88},
        {8, 452.17, 149.14},   {9, 130.28, 1238.88}, {12, 130.28, 149.14},
        {2, 777.88, 872.98},   {7, 452.17, 511.07},
    };
    for (const Row& R : Rows) {
        const TPointF C = ZoneCentreInPitch(zlTwelve, R.Zone);
        EXPECT_NEAR(C.X, R.CentreX, 0.01) << "zone " << R.Zone;
        EXPECT_NEAR(C.Y, R.CentreY, 0.01) << "zone " << R.Zone;
    }
    // Zone 9's right edge is view x 84, so (84 - 8) * 912 / 238 = 291.23. Zone 1's top is (273 -
    // 8) * 1392 / 350 = 1053.94.
    EXPECT_NEAR(ZoneRectInPitch(zlTwelve, 9).Right, 291.23, 0.01);
    EXPECT_NEAR(ZoneRectInPitch(zlTwelve, 5).Right, 613.11, 0.01);
    EXPECT_NEAR(ZoneRectInPitch(zlTwelve, 1).Top, 1053.94, 0.01);
    EXPECT_NEAR(ZoneRectInPitch(zlTwelve, 2).Top, 692.02, 0.01);
    EXPECT_NEAR(ZoneRectInPitch(zlTwelve, 3).Top, 330.10, 0.01);
    EXPECT_NEAR(ZoneCentreInPitch(zlHalves, 1).X, 212.67, 0.01); // -30.66 .. 456
    EXPECT_NEAR(ZoneCentreInPitch(zlWhole, 1).X, 456, 0.01);
    EXPECT_NEAR(ZoneCentreInPitch(zlWhole, 1).Y, 696, 0.01);
    // Zone 13 in the twelve-zone layout and zone 0 in the halves layout are out of range and
    // throw.
    EXPECT_THROW(ZoneRectInPitch(zlTwelve, 13), ERangeError);
    EXPECT_THROW(ZoneRectInPitch(zlHalves, 0), ERangeError);
}

TEST(ZoneGeometry, ZoneAtPitchOnEdgesAndOffThePitch)
{
    // Edges are half-open: a point on an inner edge belongs to the zone right
    // of it or below it.
    const double ColumnEdge = ZoneRectInPitch(zlTwelve, 9).Right;
    const double RowEdge = ZoneRectInPitch(zlTwelve, 1).Top;
    // A point exactly on the column cut belongs to the right-hand zone 5. The nearest double below
    // the cut still belongs to zone 9.
    EXPECT_EQ(ZoneAtPitch(zlTwelve, ColumnEdge, 1200), 5);
    EXPECT_EQ(ZoneAtPitch(zlTwelve, std::nextafter(ColumnEdge, 0.0), 1200), 9);
    EXPECT_EQ(ZoneAtPitch(zlTwelve, 800, RowEdge), 1);
    EXPECT_EQ(ZoneAtPitch(zlTwelve, 800, std::nextafter(RowEdge, 0.0)), 2);
    // Points off the pitch clamp to the nearest zone: far up and left gives zone 12, far down and
    // right gives zone 1.
    EXPECT_EQ(ZoneAtPitch(zlTwelve, -5000, -5000), 12);
    EXPECT_EQ(ZoneAtPitch(zlTwelve, 5000, 5000), 1);
    EXPECT_EQ(ZoneAtPitch(zlHalves, 455, 0), 1);
    EXPECT_EQ(ZoneAtPitch(zlHalves, 457, 0), 2);
    EXPECT_EQ(ZoneAtPitch(zlWhole, 1e9, -1e9), 1);
    // Every centre must lie inside its own zone, which depends on the half-open edges.
    for (int Z = 1; Z <= 12; ++Z) {
        const TPointF C = ZoneCentreInPitch(zlTwelve, Z);
        EXPECT_EQ(ZoneAtPitch(zlTwelve, C.X, C.Y), Z);
    }
}

TEST(ZoneGeometry, NeighboursShareAnEdge)
{
    EXPECT_TRUE(ZonesAreNeighbours(zlTwelve, 1, 2));
    EXPECT_TRUE(ZonesAreNeighbours(zlTwelve, 1, 5));
    EXPECT_FALSE(ZonesAreNeighbours(zlTwelve, 1, 6)); // a corner only
    EXPECT_FALSE(ZonesAreNeighbours(zlTwelve, 4, 5)); // top of one column, bottom of the next
    EXPECT_FALSE(ZonesAreNeighbours(zlTwelve, 3, 3));
    EXPECT_TRUE(ZonesAreNeighbours(zlHalves, 1, 2));
    int Pairs = 0;
    // Counting each unordered pair once, with B above A, so the total equals the number of shared
    // edges.
    for (int A = 1; A <= 12; ++A)
        for (int B = A + 1; B <= 12; ++B)
            Pairs += ZonesAreNeighbours(zlTwelve, A, B);
    EXPECT_EQ(Pairs, 17); // 3 columns x 3 vertical + 4 rows x 2 horizontal
}
