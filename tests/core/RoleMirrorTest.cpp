// The mirror that knows the players' roles: partners exchange places, and the
// possession states of partners exchange their frames.
#include "platform/Errors.h"
#include "support/TestFiles.h"
#include "tactics/GameStates.h"
#include "tactics/Mirror.h"
#include "tactics/Pairs.h"

#include <algorithm>
#include <functional>
#include <random>

namespace {

tPitchPoint P(int X, int Y) { return {static_cast<int16_t>(X), static_cast<int16_t>(Y)}; }

// Every value in range, X kept where its mirror image fits.
tTactics RandomSet(unsigned Seed)
{
    std::mt19937 Random(Seed);
    std::uniform_int_distribution<int> X(-31855, 32767), Y(-32768, 32767);
    tTactics T;
    for (int Pl = 1; Pl <= PlayerCount; ++Pl)
        for (int F = 1; F <= FrameCount; ++F)
            T.At(Pl, F) = P(X(Random), Y(Random));
    return T;
}

// Any mutual pairing, drawn at random.
TPairs RandomPairs(unsigned Seed)
{
    std::mt19937 Random(Seed);
    std::vector<int> Order{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    std::shuffle(Order.begin(), Order.end(), Random);
    TPairs Pairs;
    const size_t Paired = 2 * (Random() % 6);
    for (size_t I = 0; I + 1 < Paired; I += 2)
        Pairs.Pair(Order[I], Order[I + 1]);
    return Pairs;
}

int MirroredZone(int Count, int Zone)
{
    if (Count == 12)
        return Zone <= 4 ? Zone + 8 : Zone >= 9 ? Zone - 8 : Zone;
    return Count == 2 ? 3 - Zone : Zone;
}

// Where the mirror image of (state, zone, player) belongs, as the roles say:
// the mirrored zone, the partner, and for "Player N has Possession" the
// state of N's partner.
void ImageOf(const TPairs& Pairs, int State, int Zone, int Player, int& ToState, int& ToZone, int& ToPlayer)
{
    const int Count = ZoneCountOf(GameStates[State].Layout);
    ToState = State >= 2 && State <= 11 ? Pairs.Partner(State - 1) + 1 : State;
    ToZone = MirroredZone(Count, Zone);
    ToPlayer = Pairs.Partner(Player);
}

// A set built symmetric: random positions, each place whose image comes
// later holding the mirror image of that one's, a place that is its own
// image on the middle line.
tTactics BuiltSymmetric(const TPairs& Pairs, unsigned Seed)
{
    tTactics T = RandomSet(Seed);
    for (int S = 0; S < GameStateCount; ++S)
        for (int Z = 1; Z <= ZoneCountOf(GameStates[S].Layout); ++Z)
            for (int Pl = 1; Pl <= PlayerCount; ++Pl) {
                int S2, Z2, P2;
                ImageOf(Pairs, S, Z, Pl, S2, Z2, P2);
                const int Own = FrameOf(S, Z) * 16 + Pl, Image = FrameOf(S2, Z2) * 16 + P2;
                if (Image == Own)
                    T.At(Pl, FrameOf(S, Z)).X = 456;
                else if (Image > Own)
                    T.At(P2, FrameOf(S2, Z2)) = P(912 - T.At(Pl, FrameOf(S, Z)).X, T.At(Pl, FrameOf(S, Z)).Y);
            }
    return T;
}

// Today's mirror, written out: each zone's frame the mirror image of the
// mirrored zone's, every shirt his own.
tTactics PlainMirror(const tTactics& T, int OnlyState = -1)
{
    tTactics R = T;
    for (int S = 0; S < GameStateCount; ++S) {
        if (OnlyState >= 0 && S != OnlyState)
            continue;
        const int Count = ZoneCountOf(GameStates[S].Layout);
        for (int Z = 1; Z <= Count; ++Z)
            for (int Pl = 1; Pl <= PlayerCount; ++Pl) {
                const tPitchPoint Q = T.At(Pl, FrameOf(S, MirroredZone(Count, Z)));
                R.At(Pl, FrameOf(S, Z)) = P(912 - Q.X, Q.Y);
            }
    }
    return R;
}

const char* const SomePairs[] = {
    "none", "2:3 4:5 6:7 8:9 10:11", "2:3 4:5 6:6 7:8 9:9 10:11", "2:11 3:10 4:9 5:8 6:7", "2:7 4:11 6:9 8:10",
};

} // namespace

TEST(RoleMirror, FileBuiltSymmetricIsItsOwnMirror)
{
    for (const char* Row : SomePairs)
        for (unsigned Seed = 1; Seed <= 3; ++Seed) {
            const TPairs Pairs = ParsePairs(Row);
            const tTactics T = BuiltSymmetric(Pairs, Seed);
            tTactics M = T;
            MirrorTactics(M, Pairs);
            EXPECT_EQ(M, T) << Row << " seed " << Seed;
            // Every state is: in place, or into its partner's state.
            for (int S = 0; S < GameStateCount; ++S) {
                tTactics One = T;
                MirrorState(One, S, Pairs);
                EXPECT_EQ(One, T) << Row << " state " << S;
            }
            // Without the roles it is not (shirts keep their own images).
            if (Pairs != TPairs()) {
                tTactics Plain = T;
                MirrorTactics(Plain);
                EXPECT_NE(Plain, T) << Row;
            }
        }
}

TEST(RoleMirror, TwiceIsTheIdentityForAnyPairs)
{
    for (unsigned Seed = 1; Seed <= 40; ++Seed) {
        const TPairs Pairs = Seed <= 5 ? ParsePairs(SomePairs[Seed - 1]) : RandomPairs(Seed);
        const tTactics Start = RandomSet(Seed);
        tTactics T = Start;
        MirrorTactics(T, Pairs);
        MirrorTactics(T, Pairs);
        EXPECT_EQ(T, Start) << PairsText(Pairs);
        const int Frame = 1 + int(Seed * 37 % FrameCount);
        MirrorFrame(T, Frame, Pairs);
        MirrorFrame(T, Frame, Pairs);
        EXPECT_EQ(T, Start) << PairsText(Pairs) << " frame " << Frame;
        // A state mirrored into its partner's and back from there is itself
        // again, and the partner's state keeps the image.
        const int State = int(Seed % GameStateCount);
        const int Into = MirrorState(T, State, Pairs);
        EXPECT_EQ(Into, MirroredState(State, Pairs));
        const tTactics Once = T;
        EXPECT_EQ(MirrorState(T, Into, Pairs), State);
        for (int Z = 1; Z <= ZoneCountOf(GameStates[State].Layout); ++Z)
            for (int Pl = 1; Pl <= PlayerCount; ++Pl) {
                ASSERT_EQ(T.At(Pl, FrameOf(State, Z)), Start.At(Pl, FrameOf(State, Z)));
                if (Into != State) {
                    ASSERT_EQ(T.At(Pl, FrameOf(Into, Z)), Once.At(Pl, FrameOf(Into, Z)));
                }
            }
    }
}

TEST(RoleMirror, NoPairsIsTodaysMirrorByteForByte)
{
    const TPairs None = ParsePairs("none");
    for (unsigned Seed = 1; Seed <= 5; ++Seed) {
        const tTactics Start = RandomSet(100 + Seed);
        tTactics Roles = Start, Plain = Start;
        MirrorTactics(Roles, None);
        MirrorTactics(Plain);
        EXPECT_EQ(Roles, PlainMirror(Start));
        EXPECT_EQ(Plain, PlainMirror(Start));
        for (int S = 0; S < GameStateCount; ++S) {
            tTactics One = Start;
            EXPECT_EQ(MirrorState(One, S, None), S);
            EXPECT_EQ(One, PlainMirror(Start, S)) << S;
        }
        for (int F = 1; F <= FrameCount; F += 7) {
            tTactics A = Start, B = Start;
            MirrorFrame(A, F, None);
            MirrorFrame(B, F);
            EXPECT_EQ(A, B) << F;
        }
    }
}

// The left back in "No Possession", zone 1, seen from the other touchline:
// his partner, the right back, in zone 9; and what shirt 3 does with the
// ball is what shirt 2 now does.
TEST(RoleMirror, PartnersTakeEachOthersPlacesAndPossessionStates)
{
    const TPairs Pairs = ParsePairs("2:3,6:6");
    tTactics T = RandomSet(3);
    T.At(1, FrameOf(0, 1)) = P(100, 1200); // shirt 2
    T.At(2, FrameOf(0, 1)) = P(800, 1180); // shirt 3
    T.At(5, FrameOf(0, 1)) = P(400, 900);  // shirt 6
    T.At(2, FrameOf(3, 4)) = P(700, 300);  // shirt 3 has the ball in zone 4
    T.At(1, FrameOf(3, 4)) = P(200, 350);
    T.At(1, 145) = P(10, 20); // defending a corner from the left
    T.At(2, 146) = P(30, 40);
    const tTactics Start = T;
    MirrorTactics(T, Pairs);
    struct Row {
        const char* What;
        int Player, Frame;
        tPitchPoint Expected;
    };
    const Row Rows[] = {
        {"shirt 3 where shirt 2 was, mirrored", 2, FrameOf(0, 9), P(812, 1200)},
        {"shirt 2 where shirt 3 was, mirrored", 1, FrameOf(0, 9), P(112, 1180)},
        {"shirt 6 his own partner", 5, FrameOf(0, 9), P(512, 900)},
        {"shirt 2 with the ball as shirt 3 was", 1, FrameOf(2, 12), P(212, 300)},
        {"shirt 3 there as shirt 2 was", 2, FrameOf(2, 12), P(712, 350)},
        {"corners swap halves and partners", 2, 146, P(902, 20)},
        {"corners, the other way", 1, 145, P(882, 40)},
    };
    for (const Row& R : Rows)
        EXPECT_EQ(T.At(R.Player, R.Frame), R.Expected) << R.What;
    // Shirt 4 has no partner: in his own state he keeps his own image.
    EXPECT_EQ(T.At(3, FrameOf(4, 9)), P(912 - Start.At(3, FrameOf(4, 1)).X, Start.At(3, FrameOf(4, 1)).Y));

    // F3's meaning on one state: the image goes into the partner's state.
    tTactics One = Start;
    EXPECT_EQ(MirrorState(One, 2, Pairs), 3);
    for (int Z = 1; Z <= 12; ++Z)
        for (int Pl = 1; Pl <= PlayerCount; ++Pl) {
            EXPECT_EQ(One.At(Pl, FrameOf(2, Z)), Start.At(Pl, FrameOf(2, Z)));
            EXPECT_EQ(One.At(Pl, FrameOf(3, Z)), T.At(Pl, FrameOf(3, Z)));
        }
    EXPECT_EQ(MirroredState(6, Pairs), 6);
    EXPECT_EQ(MirroredState(0, Pairs), 0);
    EXPECT_EQ(MirroredState(12, Pairs), 12);
    EXPECT_THROW(MirroredState(18, Pairs), ERangeError);
}

TEST(RoleMirror, WhereAnImageGoes)
{
    const TPairs Pairs = ParsePairs("2:3 4:5 6:6");
    struct Row {
        int Frame, Player;
        TFramePlayer Expected;
    };
    const Row Rows[] = {
        {1, 1, {9, 2}},                          // No Possession 1 -> 9, shirt 2 -> 3
        {6, 5, {6, 5}},                          // the middle column, self-paired: itself
        {6, 6, {6, 6}},                          // shirt 7 has no partner either
        {FrameOf(2, 1), 1, {FrameOf(3, 9), 2}},  // Player 2 has Possession -> Player 3's
        {FrameOf(5, 2), 7, {FrameOf(4, 10), 7}}, // Player 5's -> Player 4's, shirt 8 alone
        {FrameOf(6, 5), 5, {FrameOf(6, 5), 5}},  // Player 6's own state
        {145, 3, {146, 4}},                      // corners swap halves
        {151, 1, {151, 2}},                      // a kick-off is one zone
    };
    for (const Row& R : Rows)
        EXPECT_EQ(MirrorPlace(R.Frame, R.Player, Pairs), R.Expected) << R.Frame << " " << R.Player;
    EXPECT_THROW(MirrorPlace(0, 1, Pairs), ERangeError);
    EXPECT_THROW(MirrorPlace(1, 11, Pairs), ERangeError);
}

// A position without a mirror image, in a frame the mirror reads: refused,
// naming it, and nothing changes.
TEST(RoleMirror, RefusalChangesNothing)
{
    const TPairs Pairs = ParsePairs("2:3");
    tTactics Start = RandomSet(8);
    Start.At(2, FrameOf(3, 5)) = P(-32000, 0); // shirt 3 in Player 3's state
    struct Row {
        const char* Name;
        std::function<void(tTactics&)> Op;
    };
    const Row Rows[] = {
        {"frame", [&](tTactics& T) { MirrorFrame(T, 3, 5, Pairs); }},
        {"state into its partner's", [&](tTactics& T) { MirrorState(T, 3, Pairs); }},
        {"set", [&](tTactics& T) { MirrorTactics(T, Pairs); }},
    };
    for (const Row& R : Rows) {
        tTactics T = Start;
        try {
            R.Op(T);
            ADD_FAILURE() << R.Name;
        } catch (const ERangeError& E) {
            EXPECT_NE(std::string(E.what()).find("shirt 3 stands at X -32000"), std::string::npos) << E.what();
        }
        EXPECT_EQ(T, Start) << R.Name;
    }
    tTactics T = Start;
    EXPECT_EQ(MirrorState(T, 2, Pairs), 3); // Player 2's state reads no such position
    EXPECT_THROW(MirrorFrame(T, 0, 13, Pairs), ERangeError);
}
