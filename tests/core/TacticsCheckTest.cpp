#include "support/TestFiles.h"
#include "tactics/Common.h"
#include "tactics/GameStates.h"
#include "tactics/TacticsCheck.h"
#include "tactics/ZoneGeometry.h"

#include "tactics/Mirror.h"
#include "tactics/Templates.h"

#include <algorithm>
#include <functional>

namespace {

tPitchPoint P(int X, int Y) { return {static_cast<int16_t>(X), static_cast<int16_t>(Y)}; }

// A set that passes the check with nothing to say but that it is
// symmetric: in every frame the players 88 units apart across the pitch in
// their own half, shirts 2 and 11, 3 and 10, ... level with each other.
tTactics Clean()
{
    tTactics T;
    for (int F = 1; F <= FrameCount; ++F)
        for (int Q = 1; Q <= PlayerCount; ++Q)
            T.At(Q, F) = P(60 + 88 * (Q - 1), 900 + (std::min(Q, 11 - Q) % 3) * 100);
    return T;
}

std::vector<TTacticsFinding> Of(TFindingKind Kind, const std::vector<TTacticsFinding>& All)
{
    std::vector<TTacticsFinding> R;
    for (const TTacticsFinding& F : All)
        if (F.Kind == Kind)
            R.push_back(F);
    return R;
}

} // namespace

TEST(TacticsCheck, CleanSetNewFileAndTemplates)
{
    const std::vector<TTacticsFinding> Clean = CheckTactics(::Clean());
    ASSERT_EQ(Clean.size(), 1u);
    EXPECT_EQ(Clean[0].Kind, TFindingKind::Asymmetry);
    EXPECT_FALSE(Clean[0].IsWarning());
    EXPECT_EQ(Clean[0].Mean, 0);
    EXPECT_EQ(Clean[0].Shirt, 0);
    EXPECT_EQ(FindingText(Clean[0]), "asymmetry 0.0 units: the mean distance of a position from its counterpart in "
                                     "the mirror image with the pairs 2:11 3:10 4:9 5:8 6:7 (symmetric)");
    // A new file: every frame is the default line-up, and nothing is wrong;
    // its row stops at 909, three units short of the mirror image of 0.
    tTactics New;
    FillDefaultTactics(New);
    const std::vector<TTacticsFinding> All = CheckTactics(New);
    ASSERT_EQ(All.size(), size_t(FrameCount) + 1);
    for (int F = 1; F <= FrameCount; ++F) {
        EXPECT_EQ(All[F - 1].Kind, TFindingKind::DefaultLineUp);
        EXPECT_FALSE(All[F - 1].IsWarning());
        EXPECT_EQ(All[F - 1].Frame, F);
    }
    EXPECT_EQ(FindingText(All[44]), "frame 45 (Player 3 has Possession, zone 9): still the default line-up");
    EXPECT_EQ(FindingText(All[150]), "frame 151 (Taking Kick-off, zone 1): still the default line-up");
    EXPECT_EQ(FindingText(All.back()), "asymmetry 3.0 units: the mean distance of a position from its counterpart "
                                       "in the mirror image with the pairs 2:11 3:10 4:9 5:8 6:7; the largest 3 "
                                       "units, frame 1 (No Possession, zone 1), shirt 2");
    // The formation templates: no warning, and each its own mirror image with
    // the pairs it was built for.
    for (int I = 0; I < TemplateCount; ++I) {
        SCOPED_TRACE(Templates[I].Name);
        const std::vector<TTacticsFinding> Findings = CheckTactics(MakeTemplate(I));
        for (const TTacticsFinding& F : Findings)
            EXPECT_FALSE(F.IsWarning()) << FindingText(F);
        ASSERT_FALSE(Findings.empty());
        EXPECT_EQ(Findings.back().Kind, TFindingKind::Asymmetry);
        EXPECT_EQ(Findings.back().Mean, 0);
        EXPECT_EQ(Findings.back().Pairs, Templates[I].Pairs);
    }
}

TEST(TacticsCheck, AsymmetryIsTheMeanDistanceFromTheMirrorImage)
{
    // One position moved 100 units: it and its counterpart (the partner's
    // position in the mirrored zone) each lie 100 from their mirror images.
    tTactics T = Clean();
    T.At(3, 50) = P(T.At(3, 50).X, T.At(3, 50).Y - 100); // shirt 4, "Player 4 has Possession", zone 2
    const std::vector<TTacticsFinding> All = CheckTactics(T);
    ASSERT_EQ(All.size(), 1u);
    const TTacticsFinding& F = All[0];
    EXPECT_DOUBLE_EQ(F.Mean, 200.0 / (FrameCount * PlayerCount));
    EXPECT_DOUBLE_EQ(F.Largest, 100);
    EXPECT_EQ(F.Pairs, "2:11 3:10 4:9 5:8 6:7");
    // The counterpart: shirt 9 in the state of shirt 9's possession, zone 2
    // again (the right column mirrors onto the left: zone 10), first in
    // frame order.
    const TFramePlayer Image = MirrorPlace(50, 3, InferPairs(T));
    EXPECT_EQ(F.Frame, std::min(50, Image.Frame));
    EXPECT_EQ(F.Shirt, (Image.Frame < 50 ? Image.Player : 3) + 1);
    // A set mirrored is as lopsided as before.
    tTactics M = T;
    MirrorTactics(M, InferPairs(T));
    EXPECT_DOUBLE_EQ(CheckTactics(M).back().Mean, F.Mean);
}

TEST(TacticsCheck, EachWarningOnAPlantedFault)
{
    struct TCase {
        const char* Name;
        std::function<void(tTactics&)> Plant;
        TFindingKind Kind;
        std::vector<std::string> Expected; // the findings of that kind, as printed
    };
    const TCase Cases[] = {
        {"off the pitch, the edges themselves allowed",
         [](tTactics& T) {
             T.At(4, 45) = P(-1, 700);
             T.At(5, 45) = P(912, 1392);
             T.At(6, 45) = P(0, 0);
             T.At(1, 146) = P(300, 1393);
             T.At(2, 3) = P(913, 800);
         },
         TFindingKind::OffPitch,
         {"frame 3 (No Possession, zone 3), shirt 3: off the pitch at (913, 800)",
          "frame 45 (Player 3 has Possession, zone 9), shirt 5: off the pitch at (-1, 700)",
          "frame 146 (Defending Corners, zone 2), shirt 2: off the pitch at (300, 1393)"}},
        {"the opponents' half at a kick-off, the halfway line allowed",
         [](tTactics& T) {
             T.At(3, 151) = P(300, 695);
             T.At(3, 152) = P(300, 696);
             T.At(9, 152) = P(500, 10);
             T.At(7, 152) = P(500, -1); // off the pitch says it
             T.At(8, 40) = P(500, 10);  // no kick-off
         },
         TFindingKind::KickOffHalf,
         {"frame 151 (Taking Kick-off, zone 1), shirt 4: in the opponents' half at (300, 695) at a kick-off",
          "frame 152 (Defending Kick-off, zone 1), shirt 10: in the opponents' half at (500, 10) at a kick-off"}},
        {"two players closer than 24 units",
         [](tTactics& T) {
             T.At(1, 7) = P(100, 1000);
             T.At(2, 7) = P(100, 1023);
             T.At(9, 7) = P(100, 976); // 24 from shirt 2: not under
             T.At(5, 100) = T.At(6, 100) = P(400, 900);
         },
         TFindingKind::TooClose,
         {"frame 7 (No Possession, zone 7), shirts 2 and 3: 23 units apart (under 24)",
          "frame 100 (Player 8 has Possession, zone 4), shirts 6 and 7: 0 units apart (under 24)"}},
        {"jumps between neighbouring zones, largest first",
         [](tTactics& T) {
             // Zones 1 and 2 of "No Possession" lie one above the other.
             T.At(6, 2) = P(T.At(6, 1).X, T.At(6, 1).Y - 500); // exactly 500: allowed
             T.At(7, 2) = P(T.At(7, 1).X, T.At(7, 1).Y - 501);
             // Corners: the two halves are neighbours.
             T.At(2, 148) = P(T.At(2, 147).X + 700, T.At(2, 147).Y + 1);
         },
         TFindingKind::Jump,
         {"Taking Corners, zone 1 (frame 147) to zone 2 (frame 148), shirt 3: jumps 700 units between "
          "neighbouring zones (over 500)",
          "No Possession, zone 1 (frame 1) to zone 2 (frame 2), shirt 8: jumps 501 units between neighbouring "
          "zones (over 500)",
          "No Possession, zone 2 (frame 2) to zone 3 (frame 3), shirt 8: jumps 501 units between neighbouring "
          "zones (over 500)",
          "No Possession, zone 2 (frame 2) to zone 6 (frame 6), shirt 8: jumps 501 units between neighbouring "
          "zones (over 500)"}},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        tTactics T = Clean();
        C.Plant(T);
        std::vector<std::string> Got;
        for (const TTacticsFinding& F : Of(C.Kind, CheckTactics(T))) {
            EXPECT_TRUE(F.IsWarning());
            Got.push_back(FindingText(F));
        }
        EXPECT_EQ(Got, C.Expected);
    }
}

TEST(TacticsCheck, JumpsOnlyBetweenNeighboursAndUpToTheLimit)
{
    tTactics T = Clean();
    // Zone 6 of "No Possession" far from everything: its four neighbours
    // (2, 5, 7, 10) report it, the diagonal zones (1, 3, 9, 11) do not.
    T.At(4, 6) = P(T.At(4, 6).X, 100);
    std::vector<int> Others;
    for (const TTacticsFinding& F : Of(TFindingKind::Jump, CheckTactics(T))) {
        EXPECT_TRUE(ZonesAreNeighbours(zlTwelve, F.Zone, F.OtherZone));
        EXPECT_EQ(F.Shirt, 5);
        Others.push_back(F.Zone == 6 ? F.OtherZone : F.Zone);
    }
    std::sort(Others.begin(), Others.end());
    EXPECT_EQ(Others, (std::vector<int>{2, 5, 7, 10}));
    // The limit is the caller's: a jump of about 800 passes at 1000.
    EXPECT_TRUE(Of(TFindingKind::Jump, CheckTactics(T, 1000)).empty());
    EXPECT_TRUE(Of(TFindingKind::Jump, CheckTactics(Clean(), 0)).empty()) << "standing still is no jump";
}

TEST(TacticsCheck, WarningsBeforeNotesAndEveryFindingNamesItsFrame)
{
    tTactics T = Clean();
    tTactics Default;
    FillDefaultTactics(Default);
    for (int Q = 1; Q <= PlayerCount; ++Q)
        T.At(Q, 12) = Default.At(Q, 12);
    T.At(1, 40) = P(-5, -5);
    const std::vector<TTacticsFinding> All = CheckTactics(T);
    ASSERT_GE(All.size(), 3u);
    EXPECT_TRUE(All.front().IsWarning());
    EXPECT_EQ(All.back().Kind, TFindingKind::Asymmetry);
    const TTacticsFinding& Note = All[All.size() - 2];
    EXPECT_EQ(Note.Kind, TFindingKind::DefaultLineUp);
    EXPECT_EQ(Note.Frame, 12);
    EXPECT_EQ(Note.Shirt, 0);
    bool Notes = false;
    for (const TTacticsFinding& F : All) {
        Notes = Notes || !F.IsWarning();
        EXPECT_FALSE(Notes && F.IsWarning()) << FindingText(F);
        int State, Zone;
        ASSERT_TRUE(StateAndZoneOfFrame(F.Frame, State, Zone));
        EXPECT_EQ(F.State, State);
        EXPECT_EQ(F.Zone, Zone);
    }
    EXPECT_STREQ(FindingKindName(TFindingKind::KickOffHalf), "kick-off-half");
}
