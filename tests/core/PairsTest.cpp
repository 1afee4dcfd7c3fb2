// Pairs: what a file suggests, and what a user types.
#include "platform/Errors.h"
#include "support/TestFiles.h"
#include "tactics/GameStates.h"
#include "tactics/Mirror.h"
#include "tactics/Pairs.h"
#include "tactics/TacticsDiff.h"
#include "tactics/Roles.h"
#include "tactics/Templates.h"

#include <algorithm>
#include <random>
#include <set>

namespace {

// Narrows to int16_t, so callers pass only values that fit.
tPitchPoint P(int X, int Y) { return {static_cast<int16_t>(X), static_cast<int16_t>(Y)}; }

// A file whose "No Possession" holds a team built for the pairs: each pair
// has a home of its own, each frame moves it a little, the partner stands at
// the mirror image give or take a few units and a self-paired shirt near the
// middle line. Every other frame is noise, which the inference must ignore.
tTactics BuiltFor(const TPairs& Pairs, unsigned Seed)
{
    std::mt19937 Random(Seed);
    // Any is the noise of unrelated frames, Move the drift of a pair's home from frame to frame,
    // and Slip how far a partner stands off the exact mirror image.
    std::uniform_int_distribution<int> Any(-2000, 2000), Move(-30, 30), Slip(-5, 5);
    tTactics T;
    for (int Pl = 1; Pl <= PlayerCount; ++Pl)
        for (int F = 1; F <= FrameCount; ++F)
            T.At(Pl, F) = P(Any(Random), Any(Random));
    int Home = 0;
    for (int A = 1; A <= PlayerCount; ++A) {
        const int B = Pairs.Partner(A);
        // Each pair is built once, from its lower player; a self-paired player is its own partner
        // and passes.
        if (B < A)
            continue;
        // Homes down the pitch, pairs out on a flank.
        const int HomeY = 120 + 130 * Home++;
        // Home was already incremented, so successive pairs take X 190, 230, 270, then 150, on one
        // flank; a self-paired shirt stands on the middle line at 456.
        const int HomeX = A == B ? 456 : 150 + 40 * (Home % 4);
        for (int Z = 1; Z <= 12; ++Z) {
            const int X = HomeX + Move(Random), Y = HomeY + Move(Random);
            // Only the twelve zones of state 0 are written, so the inference can find the pairs
            // only from No Possession.
            T.At(A, FrameOf(0, Z)) = P(A == B ? 456 + Slip(Random) : X, Y);
            if (A != B)
                T.At(B, FrameOf(0, Z)) = P(912 - X + Slip(Random), Y + Slip(Random));
        }
    }
    return T;
}

// Sets every frame of player Pl to Shirts[Pl - 1], so Shirts[0] stands for shirt 2.
tTactics AllFrames(const std::vector<tPitchPoint>& Shirts)
{
    tTactics T;
    for (int Pl = 1; Pl <= PlayerCount; ++Pl)
        for (int F = 1; F <= FrameCount; ++F)
            T.At(Pl, F) = Shirts[size_t(Pl - 1)];
    return T;
}

} // namespace

TEST(Pairs, InferredFromFilesBuiltForKnownPairs)
{
    // Known pairs from plain neighbours through crossed pairs, mixed self-pairs, all self-paired,
    // down to a single pair with the rest left alone.
    const char* const Rows[] = {
        "2:3 4:5 6:7 8:9 10:11",
        "2:3 4:5 6:6 7:8 9:9 10:11",
        "2:11 3:10 4:9 5:8 6:7",
        "2:7 3:3 4:11 5:5 6:9 8:10",
        "2:2 3:3 4:4 5:5 6:6 7:7 8:8 9:9 10:10 11:11",
        "2:3",
    };
    for (const char* Row : Rows)
        for (unsigned Seed = 1; Seed <= 4; ++Seed) {
            const TPairs Known = ParsePairs(Row);
            const tTactics T = BuiltFor(Known, Seed);
            // Comparing the text makes a failing case print readable pairs.
            EXPECT_EQ(PairsText(InferPairs(T)), PairsText(Known)) << Row << " seed " << Seed;
            // Seen from the other touchline the same roles are there.
            tTactics M = T;
            // Mirrors the set through the known pairs; the pairs inferred from the image must
            // match the ones put in.
            MirrorTactics(M, Known);
            EXPECT_EQ(PairsText(InferPairs(M)), PairsText(Known)) << Row << " mirrored, seed " << Seed;
        }
}

// Equal sums: fewer self-pairs first, then the lower shirts.
TEST(Pairs, TiesGoToFewerSelfPairsThenLowerShirts)
{
    // Ten shirts on the middle line, 120 units apart, each its own mirror image.
    std::vector<tPitchPoint> OnAxis;
    for (int I = 0; I < PlayerCount; ++I)
        OnAxis.push_back(P(456, 100 + 120 * I));
    struct Row {
        const char* Name;
        std::vector<tPitchPoint> Shirts; // 2..11
        const char* Pairs;
    };
    std::vector<Row> Rows;
    // With everyone on one spot every pairing fits equally, so the fewest self-pairs win and then
    // the lowest shirts: 2:3 4:5 and so on.
    Rows.push_back({"everyone on one spot of the middle line", std::vector<tPitchPoint>(10, P(456, 700)),
                    "2:3 4:5 6:7 8:9 10:11"});
    // Apart on the axis each shirt is nearest its own image, so all stay self-paired.
    Rows.push_back({"everyone on the middle line, apart", OnAxis, "2:2 3:3 4:4 5:5 6:6 7:7 8:8 9:9 10:10 11:11"});
    std::vector<tPitchPoint> TwoOnOneSpot = OnAxis;
    // Indices 4 and 5 are shirts 6 and 7; sharing a spot on the axis makes them each other's
    // image.
    TwoOnOneSpot[4] = TwoOnOneSpot[5] = P(456, 300);
    Rows.push_back({"6 and 7 on one spot of the middle line", TwoOnOneSpot,
                    "2:2 3:3 4:4 5:5 6:7 8:8 9:9 10:10 11:11"});
    std::vector<tPitchPoint> Crossed = OnAxis;
    // Indices 0 to 3 are shirts 2 to 5: 2 and 3 stand at X 100 and 4 and 5 at 812 = 912 - 100, so
    // 2:4 3:5 and 2:5 3:4 fit equally and the lower shirts decide for 2:4.
    Crossed[0] = Crossed[1] = P(100, 500);
    Crossed[2] = Crossed[3] = P(812, 500);
    Rows.push_back({"2 and 3 mirror 4 and 5 alike", Crossed, "2:4 3:5 6:6 7:7 8:8 9:9 10:10 11:11"});
    tTactics Default;
    FillDefaultTactics(Default);
    std::vector<tPitchPoint> Line;
    for (int Pl = 1; Pl <= PlayerCount; ++Pl)
        Line.push_back(Default.At(Pl, 1));
    // The default line-up's first frame yields the pairs 2:11 3:10 4:9 5:8 6:7.
    Rows.push_back({"the default line-up", Line, "2:11 3:10 4:9 5:8 6:7"});
    for (const Row& R : Rows)
        EXPECT_EQ(PairsText(InferPairs(AllFrames(R.Shirts))), PairsText(ParsePairs(R.Pairs))) << R.Name;
}

TEST(Pairs, TextReadsBackAndWrongTextSaysWhy)
{
    struct Good {
        const char* Typed;
        const char* Shown;
    };
    // Input may use commas or spaces, reversed pairs and stray whitespace; the text shown always
    // names every shirt in order, the lower of each pair first.
    const Good Goods[] = {
        {"none", "2:2 3:3 4:4 5:5 6:6 7:7 8:8 9:9 10:10 11:11"},
        {"2:3,4:5", "2:3 4:5 6:6 7:7 8:8 9:9 10:10 11:11"},
        {"5:4, 3:2", "2:3 4:5 6:6 7:7 8:8 9:9 10:10 11:11"},
        {"2:11 3:10 4:9 5:8 6:7", "2:11 3:10 4:9 5:8 6:7"},
        {"6:6", "2:2 3:3 4:4 5:5 6:6 7:7 8:8 9:9 10:10 11:11"},
        {" 10:11\t", "2:2 3:3 4:4 5:5 6:6 7:7 8:8 9:9 10:11"},
    };
    for (const Good& G : Goods) {
        const TPairs Pairs = ParsePairs(G.Typed);
        EXPECT_EQ(PairsText(Pairs), G.Shown) << G.Typed;
        // The text shown reads back to the same pairs.
        EXPECT_EQ(ParsePairs(PairsText(Pairs)), Pairs) << G.Typed;
        for (int Pl = 1; Pl <= PlayerCount; ++Pl)
            EXPECT_EQ(Pairs.Partner(Pairs.Partner(Pl)), Pl) << G.Typed;
    }
    // "none" reads as the default pairs, every shirt self-paired.
    EXPECT_EQ(ParsePairs("none"), TPairs());
    struct Bad {
        const char* Typed;
        const char* Message;
    };
    // Each refusal names its reason: nothing given, a malformed pair, a shirt outside 2 to 11, a
    // shirt in two pairs, or a comma with no pair on one side. "None" is not read as "none".
    const Bad Bads[] = {
        {"", "no pairs given: name pairs A:B of shirts 2 to 11, or none"},
        {" , ", "no pairs given: name pairs A:B of shirts 2 to 11, or none"},
        {"2-3", "'2-3' is not a pair of shirts A:B"},
        {"2:3:4", "'2:3:4' is not a pair of shirts A:B"},
        {"2:", "'2:' is not a pair of shirts A:B"},
        {"a:b", "'a:b' is not a pair of shirts A:B"},
        {"None", "'None' is not a pair of shirts A:B"},
        {"1:2", "shirt 1 in '1:2' is not one of 2 to 11"},
        {"2:12", "shirt 12 in '2:12' is not one of 2 to 11"},
        {"2:3,3:4", "shirt 3 is named in more than one pair"},
        {"6:6,6:6", "shirt 6 is named in more than one pair"},
        {"2:3,", "'2:3,' has a comma with no pair after it"},
        {"2:3, 4:5 ,\t", "'2:3, 4:5 ,\t' has a comma with no pair after it"},
        {"2:3,,4:5", "'2:3,,4:5' has a comma with no pair after it"},
        {"2:3, ,4:5", "'2:3, ,4:5' has a comma with no pair after it"},
        {",2:3", "',2:3' has a comma with no pair before it"},
    };
    for (const Bad& B : Bads) {
        try {
            ParsePairs(B.Typed);
            ADD_FAILURE() << B.Typed;
        } catch (const ERangeError& E) {
            EXPECT_EQ(std::string(E.what()), B.Message) << B.Typed;
        }
    }
}

TEST(Pairs, PairingBreaksFormerPairs)
{
    TPairs Pairs = ParsePairs("2:3,4:5");
    // Pair takes player indices, shirt minus one; pairing 3 with 4 frees 2 and 5 from their former
    // partners.
    Pairs.Pair(2, 3); // shirts 3 and 4
    EXPECT_EQ(PairsText(Pairs), "2:2 3:4 5:5 6:6 7:7 8:8 9:9 10:10 11:11");
    // Shirts 2, 5 and 6 to 11 are alone: eight self-paired.
    EXPECT_EQ(Pairs.SelfPairedCount(), 8);
    // Index 0 and 11 lie outside the player range, like shirts 1 and 12.
    EXPECT_THROW(Pairs.Pair(0, 1), ERangeError);
    EXPECT_THROW(Pairs.Pair(1, 11), ERangeError);
}

// The compared set's players meet those who play their parts: a set whose
// shirts were handed round meets the original through its pairs, each
// player the one now in his place; the same shirts meet where the roles
// agree; By Shirt remains the plain diff's count.
TEST(Counterparts, MatchedThroughPairsWhenTheShirtsChangedRoles)
{
    std::mt19937 Random(7);
    for (int Template = 0; Template < TemplateCount; ++Template) {
        const tTactics Mine = MakeTemplate(Template);
        // A set compared with itself meets each player with himself.
        EXPECT_EQ(CounterpartsByPairs(Mine, Mine), SameShirts()) << Templates[Template].Name;
        std::array<int, PlayerCount> Shirt{};
        for (int P = 1; P <= PlayerCount; ++P)
            Shirt[size_t(P - 1)] = P;
        // Fixed seed, so the shuffle is the same on every run.
        std::shuffle(Shirt.begin(), Shirt.end(), Random);
        tTactics Other;
        for (int F = 1; F <= FrameCount; ++F)
            for (int P = 1; P <= PlayerCount; ++P)
                Other.At(Shirt[size_t(P - 1)], F) = Mine.At(P, F);
        const TCounterparts C = CounterpartsByPairs(Mine, Other);
        for (int P = 1; P <= PlayerCount; ++P)
            EXPECT_EQ(C[size_t(P - 1)], Shirt[size_t(P - 1)]) << Templates[Template].Name << ", shirt " << P + 1;
        // Matched through these counterparts, no frame differs.
        EXPECT_EQ(CompareSummary("b.tac", Mine, Other, 0, C),
                  "Compared with b.tac: 0 frames of No Possession differ, 0 of the file (matched by pairs)");
        // Passing SameShirts gives the same summary as the call without counterparts.
        EXPECT_EQ(CompareSummary("b.tac", Mine, Other, 0, SameShirts()), CompareSummary("b.tac", Mine, Other, 0));
    }
}

TEST(Counterparts, ALeftBackMeetsALeftBackInAnotherFormation)
{
    // 4-4-2 against 4-3-3: the back fours meet side for side and every
    // player meets one, each once.
    const tTactics A = MakeTemplate(FindTemplate("4-4-2"));
    const tTactics B = MakeTemplate(FindTemplate("4-3-3"));
    const TRoles RA = InferRoles(A), RB = InferRoles(B);
    const TCounterparts C = CounterpartsByPairs(A, B);
    // A set removes repeats, so PlayerCount entries means each player of B is met exactly once.
    std::set<int> Met(C.begin(), C.end());
    EXPECT_EQ(Met.size(), size_t(PlayerCount));
    // Only the defenders are checked: their roles, left or right, must agree side for side.
    for (int P = 1; P <= PlayerCount; ++P)
        if (RA.Role(P).Line == TLine::Defence)
            EXPECT_EQ(RA.Role(P).Role, RB.Role(C[size_t(P - 1)]).Role) << "shirt " << P + 1;
}
