/*
 * Tests mirroring a tactics set across the pitch's long axis, which reflects each X to 912 - X and
 * keeps Y: single points, zone numbers per layout, one frame, one game state, the whole set, and
 * copying one frame to every zone of a state. Distinct fills each position with a random point
 * whose mirror image still fits in int16_t, and Mirrored gives the expected image. Most operations
 * are checked to undo themselves when applied twice and to leave frames outside their reach alone.
 * A position with no mirror image makes each of frame, state and set mirroring throw ERangeError
 * and leave the set as it was.
 */
#include "platform/Errors.h"
#include "support/TestFiles.h"
#include "tactics/GameStates.h"
#include "tactics/Mirror.h"

#include <cstdlib>
#include <functional>
#include <random>
#include <vector>

namespace {

// Narrows to int16_t, so callers pass only values within -32768 to 32767.
tPitchPoint P(int X, int Y) { return {static_cast<int16_t>(X), static_cast<int16_t>(Y)}; }

// Every position different, X kept where its mirror image fits.
tTactics Distinct(unsigned Seed)
{
    std::mt19937 Random(Seed);
    // The lowest X is the last whose image fits: 912 - (-31855) = 32767. Y may span the whole
    // range because mirroring never changes it.
    std::uniform_int_distribution<int> X(-31855, 32767), Y(-32768, 32767);
    tTactics T;
    for (int Pl = 1; Pl <= PlayerCount; ++Pl)
        for (int F = 1; F <= FrameCount; ++F)
            T.At(Pl, F) = P(X(Random), Y(Random));
    return T;
}

// Reflects X about 456, so 100 becomes 812 and 456 stays, while Y is kept.
tPitchPoint Mirrored(tPitchPoint Q) { return P(912 - Q.X, Q.Y); }

} // namespace

TEST(Mirror, PointsAcrossTheWholeRange)
{
    struct Row { int X; bool Fits; int Mirror; };
    // The edges of the range: 32767 maps to -31855 and back, while -31856 would map to 32768, one
    // past int16_t, so it and anything lower is refused.
    const Row Rows[] = {
        {0, true, 912},       {912, true, 0},           {456, true, 456},       {100, true, 812},
        {-100, true, 1012},   {32767, true, -31855},    {-31855, true, 32767},  {1000, true, -88},
        {-31856, false, 0},   {-32768, false, 0},
    };
    for (const Row& R : Rows) {
        EXPECT_EQ(CanMirrorX(R.X), R.Fits) << R.X;
        if (R.Fits) {
            // Y of -7 shows that Y passes through unchanged.
            EXPECT_EQ(MirrorPoint(P(R.X, -7)), P(R.Mirror, -7)) << R.X;
        } else {
            EXPECT_THROW(MirrorPoint(P(R.X, -7)), ERangeError) << R.X;
        }
    }
}

TEST(Mirror, ZonesOfEachLayout)
{
    // Index 0 is unused; zones 1-4 and 9-12 trade places and 5-8 keep theirs, as the outer columns
    // swap and the middle one stays.
    const int Twelve[MaxZones + 1] = {0, 9, 10, 11, 12, 5, 6, 7, 8, 1, 2, 3, 4};
    for (int Z = 1; Z <= 12; ++Z)
        EXPECT_EQ(MirrorZone(zlTwelve, Z), Twelve[Z]) << Z;
    EXPECT_EQ(MirrorZone(zlHalves, 1), 2);
    EXPECT_EQ(MirrorZone(zlHalves, 2), 1);
    EXPECT_EQ(MirrorZone(zlWhole, 1), 1);
    EXPECT_THROW(MirrorZone(zlTwelve, 13), ERangeError);
    EXPECT_THROW(MirrorZone(zlHalves, 3), ERangeError);
    EXPECT_THROW(MirrorZone(zlWhole, 0), ERangeError);

    // The mirrored zone lies in the same row, at the mirrored place in the view.
    TRect Zones[MaxZones + 1];
    for (tZoneLayout L : {zlTwelve, zlHalves, zlWhole}) {
        // Fills Zones[1..Count] for a 254 by 366 view and returns the layout's zone count.
        const int Count = BuildZoneRects(L, 254, 366, Zones);
        for (int Z = 1; Z <= Count; ++Z) {
            const TRect& A = Zones[Z];
            const TRect& B = Zones[MirrorZone(L, Z)];
            EXPECT_EQ(A.Top, B.Top);
            EXPECT_EQ(A.Bottom, B.Bottom);
            // The right column is two pixels wider than the others.
            EXPECT_LE(std::abs((A.Left + A.Right) + (B.Left + B.Right) - 2 * 254), 4) << L << " " << Z;
        }
    }
}

TEST(Mirror, FrameTwiceIsTheIdentityAndTouchesNoOtherFrame)
{
    // Every position differs, so a frame copied to the wrong place cannot pass unnoticed.
    const tTactics Start = Distinct(1);
    tTactics T = Start;
    MirrorFrame(T, 45);
    for (int Pl = 1; Pl <= PlayerCount; ++Pl)
        for (int F = 1; F <= FrameCount; ++F)
            EXPECT_EQ(T.At(Pl, F), F == 45 ? Mirrored(Start.At(Pl, F)) : Start.At(Pl, F));
    MirrorFrame(T, 45);
    EXPECT_EQ(T, Start);
    // 0 and 153 lie just outside the frames the operation accepts.
    EXPECT_THROW(MirrorFrame(T, 0), ERangeError);
    EXPECT_THROW(MirrorFrame(T, 153), ERangeError);
}

// One state of each layout: each zone's frame becomes the mirror image of the
// frame of the zone in the mirrored column; other states keep theirs.
TEST(Mirror, StateSwapsColumnsHalvesAndMirrorsAWholeZone)
{
    // Each pair is (To, From): after mirroring, zone To holds the image of what zone From held
    // before.
    struct Row { const char* Name; int State; std::vector<std::pair<int, int>> ZoneFromZone; };
    const Row Rows[] = {
        {"twelve", 3, {{1, 9}, {2, 10}, {3, 11}, {4, 12}, {5, 5}, {6, 6}, {7, 7}, {8, 8},
                       {9, 1}, {10, 2}, {11, 3}, {12, 4}}},
        {"halves", 13, {{1, 2}, {2, 1}}},
        {"whole", 16, {{1, 1}}},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        const tTactics Start = Distinct(7);
        tTactics T = Start;
        MirrorState(T, R.State);
        // Keeps the table honest: it must name every zone of the state's layout.
        ASSERT_EQ(int(R.ZoneFromZone.size()), ZoneCountOf(GameStates[R.State].Layout));
        for (auto [To, From] : R.ZoneFromZone)
            for (int Pl = 1; Pl <= PlayerCount; ++Pl)
                EXPECT_EQ(T.At(Pl, FrameOf(R.State, To)), Mirrored(Start.At(Pl, FrameOf(R.State, From))))
                    << "zone " << To << " player " << Pl;
        // Other states must keep their frames untouched.
        for (int S = 0; S < GameStateCount; ++S) {
            if (S == R.State)
                continue;
            for (int Z = 1; Z <= ZoneCountOf(GameStates[S].Layout); ++Z)
                for (int Pl = 1; Pl <= PlayerCount; ++Pl)
                    ASSERT_EQ(T.At(Pl, FrameOf(S, Z)), Start.At(Pl, FrameOf(S, Z)));
        }
        MirrorState(T, R.State);
        EXPECT_EQ(T, Start);
    }
    tTactics T = Distinct(3);
    EXPECT_THROW(MirrorState(T, -1), ERangeError);
    EXPECT_THROW(MirrorState(T, 18), ERangeError);
}

TEST(Mirror, WholeSetTwiceIsTheIdentity)
{
    const tTactics Start = Distinct(11);
    tTactics T = Start;
    MirrorTactics(T);
    EXPECT_NE(T, Start);
    // Frame 1 takes the image of frame 9 and frame 145 that of frame 146, as zones swap across the
    // mirrored columns.
    EXPECT_EQ(T.At(1, 1), Mirrored(Start.At(1, 9)));
    EXPECT_EQ(T.At(1, 145), Mirrored(Start.At(1, 146)));
    MirrorTactics(T);
    EXPECT_EQ(T, Start);
}

// A position whose mirror image does not fit is refused with its frame,
// shirt and X named, and nothing of the set changes.
TEST(Mirror, PositionWithoutAMirrorImageRefusesTheWholeOperation)
{
    tTactics Start = Distinct(5);
    // Player index 4 wears shirt 5; -32000 mirrors to 912 + 32000 = 32912, beyond int16_t, and it
    // sits in the frame the message names as 7.
    Start.At(4, FrameOf(0, 7)) = P(-32000, 10);
    struct Row { const char* Name; std::function<void(tTactics&)> Op; };
    const Row Rows[] = {
        {"frame", [](tTactics& T) { MirrorFrame(T, 7); }},
        {"state", [](tTactics& T) { MirrorState(T, 0); }},
        {"set", [](tTactics& T) { MirrorTactics(T); }},
    };
    for (const Row& R : Rows) {
        // A fresh copy per operation, so any partial change would show in the comparison with
        // Start.
        tTactics T = Start;
        try {
            R.Op(T);
            // Reached only when the operation did not throw.
            ADD_FAILURE() << R.Name;
        } catch (const ERangeError& E) {
            EXPECT_EQ(std::string(E.what()),
                      "Frame 7 cannot be mirrored: shirt 5 stands at X -32000, whose mirror image 32912 lies "
                      "beyond -32768 to 32767")
                << R.Name;
        }
        EXPECT_EQ(T, Start) << R.Name;
    }
    tTactics T = Start;
    // State 1 does not include the bad frame, so only the frames an operation touches are checked
    // for images.
    EXPECT_NO_THROW(MirrorState(T, 1)); // another state mirrors
}

TEST(Mirror, CopyFrameToEveryZoneOfItsState)
{
    struct Row { int State; int Zone; };
    // Rows cover a zone in each of several states and layouts.
    for (const Row& R : {Row{0, 7}, Row{5, 12}, Row{12, 2}, Row{15, 1}}) {
        const tTactics Start = Distinct(9);
        tTactics T = Start;
        CopyFrameToState(T, R.State, R.Zone);
        const int Source = FrameOf(R.State, R.Zone);
        for (int S = 0; S < GameStateCount; ++S)
            for (int Z = 1; Z <= ZoneCountOf(GameStates[S].Layout); ++Z)
                for (int Pl = 1; Pl <= PlayerCount; ++Pl)
                    ASSERT_EQ(T.At(Pl, FrameOf(S, Z)), Start.At(Pl, S == R.State ? Source : FrameOf(S, Z)))
                        << R.State << " " << Z;
    }
    tTactics T = Distinct(2);
    // Zone 13 is past the twelve-zone layout, state 14 has no second zone, and 18 is not a state.
    EXPECT_THROW(CopyFrameToState(T, 0, 13), ERangeError);
    EXPECT_THROW(CopyFrameToState(T, 14, 2), ERangeError);
    EXPECT_THROW(CopyFrameToState(T, 18, 1), ERangeError);
}
