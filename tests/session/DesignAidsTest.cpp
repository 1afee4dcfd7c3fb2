// The design aids of the edit session, without a window: pairs and the
// mirror that knows them, symmetric editing, anchors and fill, copying a
// state, several players at once, exact placement and the grid. Each edit is
// checked against every position of the set, undone and redone.
#include "SessionFixture.h"
#include "platform/Errors.h"
#include "session/EditSession.h"
#include "support/TestFiles.h"
#include "tactics/Blend.h"
#include "tactics/Fill.h"
#include "tactics/Mirror.h"
#include "tactics/Pairs.h"
#include "tactics/Templates.h"
#include "tactics/ZoneGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// 4-3-3: shirts 2:3 4:5 7:8 10:11 paired, 6 and 9 on their own (players 5
// and 8).
const int Formation = 1;

class DesignAidsTest : public ::testing::Test {
protected:
    void Open(const tTactics& T)
    {
        Session.Open(MemoryStore(T));
        Session.ChooseState(0);
        Session.AddObserver([this](TSessionChanges C) { Heard |= C; });
        Heard = 0;
    }
    // Shows the state and zone and drags the player to P in one step.
    void Drag(int Player, tPitchPoint P)
    {
        Session.BeginDrag(Player);
        Session.DragTo(P);
        Session.EndDrag();
    }
    // The positions that differ between two sets, as (player, frame).
    static std::vector<std::pair<int, int>> Changed(const tTactics& A, const tTactics& B)
    {
        std::vector<std::pair<int, int>> Places;
        for (int F = 1; F <= FrameCount; ++F)
            for (int P = 1; P <= PlayerCount; ++P)
                if (A.At(P, F) != B.At(P, F))
                    Places.push_back({P, F});
        return Places;
    }
    // Undo gives Before back, redo After, both byte for byte.
    void ExpectUndoRedo(const tTactics& Before, const tTactics& After)
    {
        ASSERT_TRUE(Session.Undo());
        EXPECT_TRUE(Session.Working() == Before);
        ASSERT_TRUE(Session.Redo());
        EXPECT_TRUE(Session.Working() == After);
    }

    TEditSession Session;
    TSessionChanges Heard = 0;
};

using Places = std::vector<std::pair<int, int>>;

} // namespace

// The pairs are inferred when the set is opened and can be set for the
// session; F2 mirrors the frame through them in place.
TEST_F(DesignAidsTest, PairsAreInferredAndSettableAndTheFrameMirrorUsesThem)
{
    const tTactics T = MakeTemplate(Formation);
    Open(T);
    EXPECT_EQ(Session.Pairs(), TemplatePairs(Formation));
    EXPECT_EQ(Session.InferredPairs(), TemplatePairs(Formation));
    // The template is built symmetric: its frames are their own images.
    Session.ChooseZone(5);
    Session.MirrorFrame();
    EXPECT_TRUE(Session.Working() == T);
    EXPECT_FALSE(Session.History().CanUndo());

    // Without pairs, every shirt keeps his own mirror image.
    Session.SetPairs(TPairs());
    EXPECT_EQ(Heard & scPairs, scPairs);
    EXPECT_EQ(Session.InferredPairs(), TemplatePairs(Formation));
    Session.MirrorFrame();
    tTactics Plain = T;
    MirrorFrame(Plain, 5);
    EXPECT_TRUE(Session.Working() == Plain);
    EXPECT_FALSE(Session.Working() == T);
    ExpectUndoRedo(T, Plain);
    EXPECT_EQ(Session.History().Count(), 1u);

    // With pairs on a set that is not symmetric: each shirt the image of
    // his partner.
    Open(Distinct());
    const TPairs Pairs = ParsePairs("2:3,4:5");
    Session.SetPairs(Pairs);
    Session.MirrorFrame();
    for (int P = 1; P <= PlayerCount; ++P)
        EXPECT_EQ(Session.Working().At(P, 1), MirrorPoint(Distinct().At(Pairs.Partner(P), 1))) << P;
    EXPECT_EQ(Session.FrameModified(), true);
    // Opening the set again infers again.
    Open(T);
    EXPECT_EQ(Session.Pairs(), TemplatePairs(Formation));
}

// The pairs are inferred when first asked for, from the set as it was
// opened: pairs set before that stand, and the inferred ones are still the
// opened set's, whatever was done to the set since.
TEST_F(DesignAidsTest, PairsFirstAskedForLaterAreStillTheOpenedSets)
{
    const tTactics T = MakeTemplate(Formation);
    Open(Distinct());
    Open(T);
    const TPairs Mine = ParsePairs("2:3");
    Session.SetPairs(Mine);
    EXPECT_EQ(Session.Pairs(), Mine);
    EXPECT_EQ(Session.InferredPairs(), TemplatePairs(Formation));

    Open(T);
    // The whole set blended all the way into another: the set as it is now
    // pairs differently.
    Session.BlendWith(Distinct(), 1.0);
    ASSERT_NE(InferPairs(Session.Working()), TemplatePairs(Formation));
    EXPECT_EQ(Session.InferredPairs(), TemplatePairs(Formation));
    EXPECT_EQ(Session.Pairs(), TemplatePairs(Formation));
}

// F3 on "Player N has Possession" writes the mirror image into the
// partner's state and shows it there, in the zone the frame on show went
// to; on a self-paired N and on every other state it works in place.
TEST_F(DesignAidsTest, TheStateMirrorWritesThePartnersState)
{
    struct Row {
        const char* Name;
        int State, Zone;
        int Written;   // the state written
        int ShownZone; // the zone on show afterwards
    };
    const Row Rows[] = {
        {"shirt 2 into shirt 3's state", 2, 1, 3, 9},
        {"shirt 3 into shirt 2's state", 3, 6, 2, 6},
        {"shirt 6 on his own: in place", 6, 1, 6, 1},
        {"No Possession in place", 0, 4, 0, 4},
        {"corners in place", 13, 2, 13, 2},
    };
    const TPairs Pairs = ParsePairs("2:3 4:5 7:8 10:11");
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        Open(Distinct());
        Session.SetPairs(Pairs);
        Session.ChooseState(R.State);
        Session.ChooseZone(R.Zone);
        tTactics Want = Distinct();
        EXPECT_EQ(MirrorState(Want, R.State, Pairs), R.Written);
        Session.MirrorState();
        EXPECT_TRUE(Session.Working() == Want);
        EXPECT_EQ(Session.StateIndex(), R.Written);
        EXPECT_EQ(Session.Zone(), R.ShownZone);
        EXPECT_EQ(Session.History().Count(), 1u);
        EXPECT_FALSE(Session.FrameModified());
        // Only the state written changed.
        for (auto [P, F] : Changed(Distinct(), Session.Working())) {
            int S = 0, Z = 0;
            StateAndZoneOfFrame(F, S, Z);
            ASSERT_EQ(S, R.Written) << F;
        }
        // Undone, the step shows where it wrote.
        Session.ChooseState(15);
        ExpectUndoRedo(Distinct(), Want);
        EXPECT_EQ(Session.StateIndex(), R.Written);
    }
    // A position without a 16-bit mirror image: refused, nothing changed.
    tTactics Far = Distinct();
    Far.At(4, 25) = Pt(-32000, 5);
    Open(Far);
    Session.SetPairs(Pairs);
    Session.ChooseState(2);
    EXPECT_THROW(Session.MirrorState(), ERangeError);
    EXPECT_TRUE(Session.Working() == Far);
    EXPECT_EQ(Session.StateIndex(), 2);
}

// Symmetric editing: a drag also writes the partner's position in the
// mirrored zone's frame, in the same step, and nowhere else.
TEST_F(DesignAidsTest, SymmetricEditingWritesTheMirrorImageAsOneStep)
{
    struct Row {
        const char* Name;
        int State, Zone, Player;
        int ImageFrame, ImagePlayer; // 0: no mirrored write
    };
    const Row Rows[] = {
        {"left back, zone 1: right back, zone 9", 0, 1, 1, 9, 2},
        {"right back, zone 12: left back, zone 4", 0, 12, 2, 4, 1},
        {"pair in the middle column: the same frame", 0, 6, 3, 6, 4},
        {"shirt 6 alone, zone 1: himself in zone 9", 0, 1, 5, 9, 5},
        {"shirt 6 alone in the middle column: no write", 0, 7, 5, 0, 0},
        {"Player 2 has Possession: Player 3's state", 2, 2, 1, FrameOf(3, 10), 2},
        {"Player 6 has Possession alone: his own state", 6, 3, 6, FrameOf(6, 11), 7},
        {"corners: the other half", 13, 1, 9, 148, 10},
        {"kick-off: the same frame", 17, 1, 10, 151, 9},
        {"kick-off alone: no write", 17, 1, 8, 0, 0},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        Open(Distinct());
        Session.SetPairs(TemplatePairs(Formation));
        Session.ChooseState(R.State);
        Session.ChooseZone(R.Zone);
        Session.SetSymmetric(true); // the modes outlast an Open
        const int Frame = Session.Frame();
        Drag(R.Player, Pt(100, 800));
        tTactics Want = Distinct();
        Want.At(R.Player, Frame) = Pt(100, 800);
        if (R.ImageFrame)
            Want.At(R.ImagePlayer, R.ImageFrame) = Pt(812, 800);
        EXPECT_TRUE(Session.Working() == Want);
        EXPECT_EQ(Changed(Distinct(), Session.Working()).size(), R.ImageFrame ? 2u : 1u);
        EXPECT_EQ(Session.History().Count(), 1u);
        // A write beyond the frame on show is committed with it: Restore
        // Frame has nothing to split.
        const bool Several = R.ImageFrame && R.ImageFrame != Frame;
        EXPECT_EQ(Session.FrameModified(), !Several);
        EXPECT_EQ(Session.History().CanUndo(), true);
        if (Several) {
            EXPECT_TRUE(Session.Tactics() == Want);
            Session.RestoreFrame();
            EXPECT_TRUE(Session.Working() == Want);
        }
        ExpectUndoRedo(Distinct(), Want);
        EXPECT_EQ(Session.Frame(), Frame);
    }
}

// The other edits are symmetric too: keys, paste, exact placement, swap. The
// user's own writes stand where an image would fall on them.
TEST_F(DesignAidsTest, SymmetricEditingCoversEveryEdit)
{
    Open(Distinct());
    Session.SetPairs(TemplatePairs(Formation));
    Session.SetSymmetric(true);
    EXPECT_EQ(Heard & scModes, scModes);
    tTactics Want = Distinct();

    Session.Nudge(1, 5, -5); // zone 1: the image in zone 9
    Want.At(1, 1) = Pt(Distinct().At(1, 1).X + 5, Distinct().At(1, 1).Y - 5);
    Want.At(2, 9) = MirrorPoint(Want.At(1, 1));
    EXPECT_TRUE(Session.Working() == Want);

    Session.SetPosition(3, Pt(5000, 300)); // clamped, then mirrored
    Want.At(3, 1) = Pt(912, 300);
    Want.At(4, 9) = Pt(0, 300);
    EXPECT_TRUE(Session.Working() == Want);

    Session.SwapPositions(6, 7); // partners: each image lands in zone 9
    Want.At(6, 1) = Distinct().At(7, 1);
    Want.At(7, 1) = Distinct().At(6, 1);
    Want.At(7, 9) = MirrorPoint(Want.At(6, 1));
    Want.At(6, 9) = MirrorPoint(Want.At(7, 1));
    EXPECT_TRUE(Session.Working() == Want);

    // Pasting a whole frame into the middle column: every place is the
    // user's, so no image overwrites one.
    Session.CopyFrame();
    Session.ChooseZone(5);
    Session.PasteFrame();
    for (int P = 1; P <= PlayerCount; ++P)
        Want.At(P, 5) = Session.CopyBuffer()[P];
    EXPECT_TRUE(Session.Working() == Want);
    EXPECT_EQ(Session.History().Count(), 4u);

    // Every step undone gives back the file.
    while (Session.Undo()) {
    }
    EXPECT_TRUE(Session.Working() == Distinct());

    // A copy holding a position with no 16-bit mirror image (one the file
    // holds; the editing rules never store it): the paste is refused whole.
    tTactics Odd = Distinct();
    Odd.At(2, 5) = Pt(-32000, 0);
    Open(Odd);
    Session.SetPairs(TemplatePairs(Formation));
    Session.SetSymmetric(true);
    Session.ChooseZone(5);
    Session.CopyFrame();
    Session.ChooseZone(1);
    EXPECT_THROW(Session.PasteFrame(), ERangeError);
    EXPECT_TRUE(Session.Working() == Odd);

    // Off again: only the frame on show changes.
    Session.SetSymmetric(false);
    Session.Nudge(1, 5, 0);
    EXPECT_EQ(Changed(Odd, Session.Working()), (Places{{1, 1}}));
}

// Anchors are marks of the session; Fill computes the rest of the state from
// them as one step and keeps their bytes.
TEST_F(DesignAidsTest, FillFromAnchorsIsOneStepAndKeepsTheAnchors)
{
    Open(Distinct());
    EXPECT_THROW(Session.FillState(), Exception); // no anchors yet
    for (int Zone : {1, 4, 9, 12}) {
        Session.ChooseZone(Zone);
        Session.ToggleAnchor();
    }
    EXPECT_EQ(Heard & scAnchors, scAnchors);
    EXPECT_EQ(Session.Anchors(0), (std::vector<int>{1, 4, 9, 12}));
    EXPECT_FALSE(Session.IsAnchor(1, 1)) << "anchors belong to their state";
    Session.ToggleAnchor();
    Session.ToggleAnchor();
    EXPECT_TRUE(Session.IsAnchor(0, 12));

    // An uncommitted change of an anchor is filled from.
    Session.Nudge(1, 20, 0);
    tTactics Want = Session.Working();
    FillState(Want, 0, {1, 4, 9, 12});
    Session.FillState();
    EXPECT_TRUE(Session.Working() == Want);
    for (int Zone : {1, 4, 9, 12})
        for (int P = 1; P <= PlayerCount; ++P)
            EXPECT_EQ(Want.At(P, Zone), P == 1 && Zone == 12 ? Pt(Distinct().At(1, 12).X + 20, Distinct().At(1, 12).Y)
                                                             : Distinct().At(P, Zone));
    EXPECT_FALSE(Session.FrameModified());
    EXPECT_TRUE(Session.Modified());
    Session.Undo();
    EXPECT_EQ(Session.Working().At(1, 12).X, Distinct().At(1, 12).X + 20) << "the nudge is a step of its own";
    EXPECT_EQ(Session.Working().At(3, 6), Distinct().At(3, 6));
    Session.Redo();
    EXPECT_TRUE(Session.Working() == Want);

    // A state linear in the zone centres comes back from its corners.
    tTactics Linear = Distinct();
    for (int Z = 1; Z <= 12; ++Z) {
        const TPointF C = ZoneCentreInPitch(zlTwelve, Z);
        for (int P = 1; P <= PlayerCount; ++P)
            Linear.At(P, FrameOf(1, Z)) = Pt(int(std::lround(C.X / 3)) + 20 * P, int(std::lround(C.Y / 2)) + P);
    }
    tTactics Scrambled = Linear;
    for (int Z : {2, 3, 5, 6, 7, 8, 10, 11})
        for (int P = 1; P <= PlayerCount; ++P)
            Scrambled.At(P, FrameOf(1, Z)) = Pt(1, 1);
    Open(Scrambled);
    Session.ChooseState(1);
    for (int Zone : {1, 4, 9, 12})
        Session.SetAnchor(1, Zone, true);
    Session.FillState();
    for (int Z = 1; Z <= 12; ++Z)
        for (int P = 1; P <= PlayerCount; ++P) {
            const tPitchPoint A = Session.Working().At(P, FrameOf(1, Z)), B = Linear.At(P, FrameOf(1, Z));
            EXPECT_LE(std::abs(A.X - B.X), 1) << Z;
            EXPECT_LE(std::abs(A.Y - B.Y), 1) << Z;
        }

    // One zone: nothing to fill, said so.
    Session.ChooseState(17);
    try {
        Session.FillState();
        ADD_FAILURE() << "filled a state of one zone";
    } catch (const Exception& E) {
        EXPECT_EQ(std::string(E.what()), "Taking Kick-off has one zone: there is nothing to fill");
    }
    EXPECT_THROW(Session.SetAnchor(17, 2, true), ERangeError);
}

// Live fill: dragging a player in an anchor zone fills the state on every
// move, and the whole drag is one step.
TEST_F(DesignAidsTest, LiveFillRefillsWhileAnAnchorIsDragged)
{
    Open(Distinct());
    Session.SetAnchor(0, 1, true);
    Session.SetAnchor(0, 9, true);
    Session.SetLiveFill(true);
    EXPECT_EQ(Heard & scModes, scModes);
    Session.BeginDrag(4);
    for (tPitchPoint P : {Pt(300, 1300), Pt(350, 1250)}) {
        Session.DragTo(P);
        tTactics Want = Distinct();
        Want.At(4, 1) = P;
        FillState(Want, 0, {1, 9});
        EXPECT_TRUE(Session.Working() == Want);
        EXPECT_TRUE(Session.Tactics() == Want) << "committed as it goes";
    }
    Session.EndDrag();
    EXPECT_EQ(Session.History().Count(), 1u);
    Session.Undo();
    EXPECT_TRUE(Session.Working() == Distinct());

    // A zone that is no anchor fills nothing.
    Session.ChooseZone(5);
    Drag(4, Pt(300, 300));
    EXPECT_EQ(Changed(Distinct(), Session.Working()), (Places{{4, 5}}));
}

TEST_F(DesignAidsTest, CopyStateToStatesWithTheSameZones)
{
    EXPECT_EQ(TEditSession::StatesLike(12), (std::vector<int>{13}));
    EXPECT_EQ(TEditSession::StatesLike(14), (std::vector<int>{15, 16, 17}));
    EXPECT_EQ(TEditSession::StatesLike(0).size(), 11u);
    Open(Distinct());
    Session.Nudge(2, 0, 7); // uncommitted: copied along
    tTactics Want = Session.Working();
    CopyState(Want, 0, {2, 5, 11});
    Session.CopyStateTo({2, 5, 11});
    EXPECT_TRUE(Session.Working() == Want);
    EXPECT_EQ(Session.History().Count(), 2u);
    EXPECT_THROW(Session.CopyStateTo({13}), ERangeError);
    EXPECT_TRUE(Session.Working() == Want);
    Session.Undo();
    EXPECT_EQ(Session.Working().At(1, FrameOf(5, 3)), Distinct().At(1, FrameOf(5, 3)));
}

// Several players at once: dragging one of the selection moves them all by
// as much, each clamped on his own, in one step; the arrows too.
TEST_F(DesignAidsTest, TheSelectionMovesTogether)
{
    tTactics T = Distinct();
    T.At(1, 151) = Pt(100, 700);
    T.At(2, 151) = Pt(200, 1000);
    T.At(3, 151) = Pt(300, 1390);
    Open(T);
    Session.ChooseState(17); // Taking Kick-off: Y from 696
    Session.ToggleSelected(1);
    Session.ToggleSelected(3);
    Session.ToggleSelected(2);
    Session.ToggleSelected(3);
    EXPECT_EQ(Session.Selection(), (std::vector<int>{1, 2}));
    EXPECT_EQ(Heard & scSelection, scSelection);
    Session.ToggleSelected(3);

    // Grabbing player 2 and moving him 50 up: player 1 stops at 696.
    Session.BeginDrag(2);
    EXPECT_EQ(Session.DragGroup(), (std::vector<int>{1, 2, 3}));
    Session.DragTo(Pt(210, 950));
    Session.DragTo(Pt(220, 990)); // from the starts, not the last move
    Session.EndDrag();
    tTactics Want = T;
    Want.At(1, 151) = Pt(120, 696);
    Want.At(2, 151) = Pt(220, 990);
    Want.At(3, 151) = Pt(320, 1380);
    EXPECT_TRUE(Session.Working() == Want);
    EXPECT_EQ(Session.History().Count(), 1u);
    ExpectUndoRedo(T, Want);

    // A player outside the selection is dragged alone.
    Session.BeginDrag(5);
    EXPECT_EQ(Session.DragGroup(), (std::vector<int>{5}));
    Session.EndDrag();

    // The arrows: every selected player, clamped, one step.
    Session.MoveSelection(0, 20);
    Want.At(1, 151) = Pt(120, 716);
    Want.At(2, 151) = Pt(220, 1010);
    Want.At(3, 151) = Pt(320, 1392);
    EXPECT_TRUE(Session.Working() == Want);
    EXPECT_EQ(Session.History().Count(), 2u);

    // Swap: one step, each taking the other's place exactly.
    Session.SwapPositions(1, 3);
    EXPECT_EQ(Session.Working().At(1, 151), Pt(320, 1392));
    EXPECT_EQ(Session.Working().At(3, 151), Pt(120, 716));
    EXPECT_EQ(Session.History().Count(), 3u);
    Session.Undo();
    EXPECT_TRUE(Session.Working() == Want);

    EXPECT_THROW(Session.SetSelection({0}), ERangeError);
    Session.SetSelection({});
    Session.MoveSelection(5, 5);
    EXPECT_EQ(Session.History().Count(), 3u);
}

// Exact placement keeps the clamp and the kick-off rule.
TEST_F(DesignAidsTest, ExactPlacementIsClampedAndOneStep)
{
    struct Row { int State; tPitchPoint Asked, Stored; };
    const Row Rows[] = {
        {0, Pt(123, 456), Pt(123, 456)},  {0, Pt(-4, 1500), Pt(0, 1392)},
        {17, Pt(456, 100), Pt(456, 696)}, {16, Pt(913, 697), Pt(912, 697)},
        {14, Pt(456, 100), Pt(456, 100)},
    };
    Open(Distinct());
    for (const Row& R : Rows) {
        Session.ChooseState(R.State);
        const tTactics Before = Session.Working();
        Session.SetPosition(7, R.Asked);
        EXPECT_EQ(Session.Working().At(7, Session.Frame()), R.Stored) << R.State;
        EXPECT_EQ(Changed(Before, Session.Working()).size(), 1u);
        const tTactics After = Session.Working();
        ExpectUndoRedo(Before, After);
    }
}

// The grid puts a dragged player on its nearest point; off, drags land
// where they are aimed.
TEST_F(DesignAidsTest, TheGridSnapsDrags)
{
    struct Row { int Units; tPitchPoint In, Out; };
    const Row Snaps[] = {
        {16, Pt(7, 8), Pt(0, 16)},      {16, Pt(-8, -9), Pt(0, -16)}, {32, Pt(47, 48), Pt(32, 64)},
        {64, Pt(900, 1390), Pt(896, 1408)}, {64, Pt(32767, -32768), Pt(32704, -32768)}, {0, Pt(5, 5), Pt(5, 5)},
    };
    for (const Row& R : Snaps)
        EXPECT_EQ(TEditSession::SnapToGrid(R.In, R.Units), R.Out) << R.Units << " " << R.In.X;

    Open(Distinct());
    EXPECT_THROW(Session.SetGrid(20), ERangeError);
    Session.SetGrid(32);
    EXPECT_EQ(Heard & scModes, scModes);
    EXPECT_EQ(Session.Grid(), 32);
    Drag(2, Pt(100, 1395)); // 96, 1408, then kept on the pitch
    EXPECT_EQ(Session.Working().At(2, 1), Pt(96, 1392));
    Session.SetGrid(0);
    Drag(2, Pt(101, 203));
    EXPECT_EQ(Session.Working().At(2, 1), Pt(101, 203));
}

// Views hear once per operation what it changed: the aids' own bits, and the
// positions, flags and history of their edits.
TEST_F(DesignAidsTest, ObserversHearOfEveryAid)
{
    Open(Distinct());
    std::vector<TSessionChanges> Calls;
    Session.AddObserver([&](TSessionChanges C) { Calls.push_back(C); });
    struct Row {
        const char* Name;
        void (*Operation)(TEditSession&);
        TSessionChanges Changes; // 0: nobody is told
    };
    const Row Rows[] = {
        {"pairs", [](TEditSession& S) { S.SetPairs(ParsePairs("2:3")); }, scPairs},
        {"the same pairs", [](TEditSession& S) { S.SetPairs(ParsePairs("2:3")); }, 0},
        {"symmetric on", [](TEditSession& S) { S.SetSymmetric(true); }, scModes},
        {"grid", [](TEditSession& S) { S.SetGrid(16); }, scModes},
        {"grid again", [](TEditSession& S) { S.SetGrid(16); }, 0},
        {"anchor", [](TEditSession& S) { S.ToggleAnchor(); }, scAnchors},
        {"selection", [](TEditSession& S) { S.SetSelection({3, 1}); }, scSelection},
        {"arrows, images in zone 9", [](TEditSession& S) { S.MoveSelection(1, 1); },
         scPositions | scFlags | scHistory},
        {"fill", [](TEditSession& S) { S.FillState(); }, scPositions | scHistory},
        {"fill again", [](TEditSession& S) { S.FillState(); }, 0},
        {"live fill on", [](TEditSession& S) { S.SetLiveFill(true); }, scModes},
        {"symmetric off", [](TEditSession& S) { S.SetSymmetric(false); }, scModes},
        {"exact placement, filled live", [](TEditSession& S) { S.SetPosition(5, Pt(1, 1)); },
         scPositions | scHistory},
        {"swap, filled live", [](TEditSession& S) { S.SwapPositions(1, 2); }, scPositions | scHistory},
        {"copy state", [](TEditSession& S) { S.CopyStateTo({1}); }, scPositions | scHistory},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        Calls.clear();
        R.Operation(Session);
        if (R.Changes == 0) {
            EXPECT_TRUE(Calls.empty());
        } else {
            ASSERT_EQ(Calls.size(), 1u);
            EXPECT_EQ(Calls[0], R.Changes);
        }
    }
}

// A blend with another set: the whole set or one state, one step; a factor
// outside 0..1 changes nothing.
TEST_F(DesignAidsTest, BlendWithIsOneStepAndKeepsToItsScope)
{
    const tTactics A = MakeTemplate(Formation);
    const tTactics B = MakeTemplate(0);
    Open(A);
    Session.ChooseState(2);
    EXPECT_THROW(Session.BlendWith(B, 1.5), ERangeError);
    EXPECT_FALSE(Session.History().CanUndo());
    Session.BlendWith(B, 1, 4);
    for (int F = 1; F <= FrameCount; ++F) {
        const bool In = F >= GameStates[4].FirstFrame && F < GameStates[4].FirstFrame + 12;
        for (int P = 1; P <= PlayerCount; ++P)
            ASSERT_EQ(Session.Working().At(P, F), (In ? B : A).At(P, F)) << F;
    }
    EXPECT_TRUE(Session.Modified());
    Session.BlendWith(B, 0.5);
    tTactics Half = A;
    BlendState(Half, B, 1, 4);
    BlendTactics(Half, B, 0.5);
    EXPECT_EQ(Session.Working(), Half);
    ASSERT_TRUE(Session.Undo());
    ASSERT_TRUE(Session.Undo());
    EXPECT_EQ(Session.Working(), A);
    EXPECT_FALSE(Session.Modified());
}
