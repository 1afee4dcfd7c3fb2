// The pointer and the keys of the pitch, on the session alone: the rules
// every face delegates to, checked once here with the designed view and a
// view three times larger.
#include "SessionFixture.h"

#include <gtest/gtest.h>

#include "platform/Errors.h"
#include "session/EditSession.h"
#include "session/PitchKeys.h"
#include "session/PlayModel.h"
#include "session/PointerController.h"
#include "support/MemoryStore.h"
#include "tactics/Editing.h"
#include "tactics/ZoneGeometry.h"

#include <memory>
#include <string>
#include <vector>

namespace {

// The designed view: 254 x 366 with the pitch inset by 8, or that view drawn
// Scale times larger, and every player of frame 1 where the test puts him.
class PointerTest : public ::testing::Test {
protected:
    void Open(TPointerRules Rules, int Scale = 1)
    {
        Set = Distinct();
        for (int F = 1; F <= FrameCount; ++F)
            for (int P = 1; P <= PlayerCount; ++P)
                Set.At(P, F) = Pt(60 + 80 * P, 1300);
        Session.Open(std::make_shared<TMemoryStore>(Set));
        Session.ChooseState(0);
        View.Width = DesignedViewWidth * Scale;
        View.Height = DesignedViewHeight * Scale;
        View.PitchRect = {DesignedViewMargin * Scale, DesignedViewMargin * Scale,
                          (DesignedViewWidth - DesignedViewMargin) * Scale,
                          (DesignedViewHeight - DesignedViewMargin) * Scale};
        View.ZoneCount = BuildZoneRects(Session.Layout(), View.Width, View.Height, View.Zones);
        Pointer = std::make_unique<TPointerController>(Session, Rules);
        Pointer->SetMapping([this] { return View; });
    }
    // Where player P of the frame on show is drawn, view pixels.
    tPitchPoint Centre(int P) const
    {
        return MapPoint(Session.Working().At(P, Session.Frame()), PitchBounds, View.PitchRect);
    }
    tPitchPoint Shown(int P) const { return Session.Working().At(P, Session.Frame()); }

    tTactics Set;
    TEditSession Session;
    TViewMapping View;
    std::unique_ptr<TPointerController> Pointer;
};

const TPointerRules Classic{TDragRule::Absolute, false, false, false};
const TPointerRules Workbench{TDragRule::ByMovement, true, true, true};

TPointerPress Left() { return {}; }
TPointerPress With(bool TPointerPress::*Key)
{
    TPointerPress P;
    P.*Key = true;
    return P;
}
TPointerPress Button(TPointerButton B)
{
    TPointerPress P;
    P.Button = B;
    return P;
}

} // namespace

TEST_F(PointerTest, TheGrabReachesHalfAPixelBeyondTheDiscAndTheLowestNumberWins)
{
    Open(Classic);
    struct Row {
        int DX, DY;
        int Player; // grabbed; 0: the zone under the press is chosen
    } Rows[] = {{10, 0, 3}, {0, -10, 3}, {7, 7, 3}, {8, 7, 0}, {0, 11, 0}};
    for (const Row& R : Rows) {
        Session.ChooseState(0);
        const tPitchPoint C = Centre(3);
        Pointer->Press(Left(), C.X - R.DX, C.Y - R.DY);
        EXPECT_EQ(Pointer->DragPlayer(), R.Player ? R.Player : -1) << R.DX << "," << R.DY;
        if (R.Player) {
            EXPECT_EQ(Pointer->DragDX(), R.DX);
            EXPECT_EQ(Pointer->DragDY(), R.DY);
        }
        Pointer->Release(0, 0);
        EXPECT_EQ(Pointer->DragPlayer(), 0);
    }
    // Player 4 on top of player 3: 3 is grabbed.
    Session.BeginDrag(4);
    Session.DragTo(Shown(3));
    Session.EndDrag();
    const tPitchPoint C = Centre(3);
    EXPECT_EQ(Pointer->Press(Left(), C.X, C.Y), peGrabbed);
    EXPECT_EQ(Pointer->DragPlayer(), 3);
}

TEST_F(PointerTest, OnlyTheLeftButtonAloneGrabsTheOtherPressesChooseOrAreKeptForTheSelection)
{
    const TPointerPress Presses[] = {With(&TPointerPress::Shift), With(&TPointerPress::Ctrl),
                                     With(&TPointerPress::Alt),   With(&TPointerPress::Double),
                                     Button(TPointerButton::Right), Button(TPointerButton::Middle),
                                     With(&TPointerPress::OtherButtons)};
    for (bool Gestures : {false, true}) {
        Open(Gestures ? Workbench : Classic);
        for (const TPointerPress& P : Presses) {
            Session.ChooseState(0);
            const int Before = Session.Zone();
            // Player 1's disc lies in zone 1..4 (the bottom row); the zone
            // chosen by a press on it is his.
            const tPitchPoint C = Centre(1);
            const TPointerEvents Done = Pointer->Press(P, C.X, C.Y);
            Pointer->Move(C.X + 30, C.Y - 30);
            Pointer->Release(0, 0);
            EXPECT_EQ(Shown(1), Pt(140, 1300));
            EXPECT_FALSE(Done & peGrabbed);
            const bool Kept = Gestures && (P.Shift || P.Ctrl || P.Double);
            const int Under = View.ZoneAt(C.X, C.Y);
            EXPECT_EQ(Session.Zone(), Kept ? Before : Under) << Gestures;
        }
    }
}

TEST_F(PointerTest, AnAbsoluteDragKeepsTheOffsetMapsWithTruncationAndStaysOnThePitch)
{
    Open(Classic);
    // The stored point (100, 100) shows at (34, 33) and comes back as (99, 99).
    Session.BeginDrag(1);
    Session.DragTo(Pt(100, 100));
    Session.EndDrag();
    ASSERT_EQ(Centre(1), Pt(34, 33));
    Pointer->Press(Left(), 36, 34);
    Pointer->Move(36, 34);
    EXPECT_EQ(Shown(1), Pt(99, 99));
    struct Row {
        int X, Y;
        tPitchPoint Stored;
    } Rows[] = {{-500, -500, Pt(0, 0)}, {2000, 2000, Pt(912, 1392)}, {127, 183, Pt(448, 692)}};
    for (const Row& R : Rows) {
        Pointer->Move(R.X, R.Y);
        EXPECT_EQ(Shown(1), R.Stored) << R.X;
    }
    // Beyond 16 bits the move raises and ends the drag.
    EXPECT_THROW(Pointer->Move(40000, 0), ERangeError);
    EXPECT_EQ(Pointer->DragPlayer(), 0);
    EXPECT_EQ(Session.DragPlayer(), 0);
}

TEST_F(PointerTest, AtTheKickOffsTheLowerHalfIsAllThatADragReaches)
{
    for (TPointerRules Rules : {Classic, Workbench}) {
        Open(Rules);
        Session.ChooseState(GameStateCount - 2); // a kick-off: frame 151 or 152
        ASSERT_GT(Session.Frame(), 150);
        const tPitchPoint C = Centre(5);
        Pointer->Press(Left(), C.X, C.Y);
        Pointer->Move(C.X, C.Y - 300);
        Pointer->Release(0, 0);
        EXPECT_EQ(Shown(5).Y, HalfwayLineY);
    }
}

TEST_F(PointerTest, ADragByMovementComesBackExactlyAndFollowsThePointerAtThreeTimesTheSize)
{
    Open(Workbench, 3);
    const tPitchPoint C = Centre(2);
    Pointer->Press(Left(), C.X + 4.5, C.Y - 2.25);
    Pointer->Move(C.X + 64.5, C.Y - 92.25);
    // 60 and -90 view pixels at 3 x 238 / 912 and 3 x 350 / 1392 per unit.
    EXPECT_EQ(Shown(2), Pt(220 + 77, 1300 - 119));
    Pointer->Move(C.X + 4.5, C.Y - 2.25);
    EXPECT_EQ(Shown(2), Pt(220, 1300));
    // A scrolled view under the held pointer moves the player as a move does.
    View.OriginX -= 60;
    Pointer->Move(C.X + 4.5, C.Y - 2.25);
    EXPECT_EQ(Shown(2), Pt(220 + 77, 1300));
    EXPECT_EQ(Pointer->Release(0, 0), peReleased);
}

TEST_F(PointerTest, APressDuringADragEndsItWhereTheRulesSaySoTheClassicViewWaitsForTheRelease)
{
    for (TPointerRules Rules : {Classic, Workbench}) {
        Open(Rules);
        const tPitchPoint C = Centre(1);
        Pointer->Press(Left(), C.X, C.Y);
        Pointer->Move(C.X + 5, C.Y - 40);
        TPointerPress Second = Button(TPointerButton::Right);
        Second.OtherButtons = true;
        const TPointerEvents Done = Pointer->Press(Second, C.X + 5, C.Y - 40);
        EXPECT_EQ(Pointer->DragPlayer(), -1);
        EXPECT_EQ(Session.DragPlayer(), Rules.EndDragOnPress ? 0 : 1);
        EXPECT_EQ(bool(Done & peReleased), Rules.EndDragOnPress);
        Pointer->Release(0, 0);
        EXPECT_EQ(Session.DragPlayer(), 0);
        // Either way the drag is one step of the history.
        Session.Undo();
        EXPECT_EQ(Shown(1), Pt(140, 1300));
    }
}

TEST_F(PointerTest, APressOffThePlayersSweepsAcrossZonesUntilTheRelease)
{
    Open(Classic);
    auto Middle = [&](int Zone) {
        const TRect& Z = View.Zones[Zone];
        return std::pair<int, int>{(Z.Left + Z.Right) / 2, (Z.Top + Z.Bottom) / 2};
    };
    std::vector<int> Chosen;
    const int Path[] = {12, 8, 5, 1};
    auto [X0, Y0] = Middle(Path[0]);
    if (Pointer->Press(Left(), X0, Y0) & peZone)
        Chosen.push_back(Session.Zone());
    for (int Z : {8, 5, 1}) {
        auto [X, Y] = Middle(Z);
        if (Pointer->Move(X, Y) & peZone)
            Chosen.push_back(Session.Zone());
    }
    // Out of the view the last zone stays.
    EXPECT_EQ(Pointer->Move(-50, -50), 0u);
    EXPECT_EQ(Chosen, (std::vector<int>(std::begin(Path), std::end(Path))));
    Pointer->Release(0, 0);
    auto [X, Y] = Middle(12);
    EXPECT_EQ(Pointer->Move(X, Y), 0u);
    EXPECT_EQ(Session.Zone(), 1);
}

TEST_F(PointerTest, ABandCtrlClickAndADoubleClickWorkTheSelection)
{
    Open(Workbench);
    // A band round players 2 to 4, drawn from an empty spot above them.
    const tPitchPoint A = Centre(2);
    const tPitchPoint B = Centre(4);
    TPointerPress Band = With(&TPointerPress::Shift);
    EXPECT_EQ(Pointer->Press(Band, A.X - 5, A.Y - 40), peBand);
    EXPECT_TRUE(Pointer->Banding());
    EXPECT_EQ(Pointer->Move(B.X + 5, B.Y + 5), peBand);
    EXPECT_TRUE(Session.Selection().empty());
    EXPECT_EQ(Pointer->Release(B.X + 5, B.Y + 5), peBand | peSelection);
    EXPECT_EQ(Session.Selection(), (std::vector<int>{2, 3, 4}));
    // Ctrl+click takes one out and puts him back; on no one it does nothing.
    const tPitchPoint C = Centre(3);
    Pointer->Press(With(&TPointerPress::Ctrl), C.X, C.Y);
    EXPECT_EQ(Session.Selection(), (std::vector<int>{2, 4}));
    Pointer->Press(With(&TPointerPress::Ctrl), C.X, C.Y);
    EXPECT_EQ(Session.Selection(), (std::vector<int>{2, 3, 4}));
    EXPECT_EQ(Pointer->Press(With(&TPointerPress::Ctrl), C.X, C.Y - 60), 0u);
    // Shift on a player draws no band.
    EXPECT_EQ(Pointer->Press(Band, C.X, C.Y), 0u);
    EXPECT_FALSE(Pointer->Banding());
    // A double click on a player asks where he goes.
    EXPECT_EQ(Pointer->Press(With(&TPointerPress::Double), C.X, C.Y), pePlace);
    EXPECT_EQ(Pointer->PlacePlayer(), 3);
    // A question mid-band drops it without selecting.
    Pointer->Press(Band, A.X - 5, A.Y - 40);
    Pointer->Move(A.X + 5, A.Y + 5);
    EXPECT_EQ(Pointer->Cancel(), peBand);
    EXPECT_EQ(Session.Selection(), (std::vector<int>{2, 3, 4}));
}

TEST_F(PointerTest, ACancelEndsTheDragAsAReleaseDoes)
{
    Open(Workbench);
    const tPitchPoint C = Centre(6);
    Pointer->Press(Left(), C.X, C.Y);
    Pointer->Move(C.X, C.Y - 20);
    const tPitchPoint Moved = Shown(6);
    EXPECT_EQ(Pointer->Cancel(), peReleased);
    EXPECT_EQ(Pointer->DragPlayer(), 0);
    Pointer->Move(C.X, C.Y - 60);
    EXPECT_EQ(Shown(6), Moved);
    EXPECT_TRUE(Session.FrameModified());
}

TEST_F(PointerTest, TheKeysOfThePitchAsOneTable)
{
    Open(Workbench);
    struct Row {
        int Key;
        unsigned Mods;
        TKeyTarget Target;
        bool Used;
        int Chosen;              // the chosen player after the key
        tPitchPoint Player3;     // player 3's place after the key
        int Zone;                // the zone after the key
    };
    const Row Rows[] = {
        {'4', 0, TKeyTarget::ChosenPlayer, true, 3, Pt(300, 1300), 1},
        {pkRight, 0, TKeyTarget::ChosenPlayer, true, 3, Pt(301, 1300), 1},
        {pkUp, pmShift, TKeyTarget::ChosenPlayer, true, 3, Pt(301, 1300 - CoarseStep), 1},
        {pkLeft, pmAlt, TKeyTarget::ChosenPlayer, false, 3, Pt(301, 1284), 1},
        {pkSpace, 0, TKeyTarget::ChosenPlayer, true, 4, Pt(301, 1284), 1},
        {pkSpace, pmShift, TKeyTarget::ChosenPlayer, true, 3, Pt(301, 1284), 1},
        {'0', 0, TKeyTarget::ChosenPlayer, true, 9, Pt(301, 1284), 1},
        {'1', 0, TKeyTarget::ChosenPlayer, true, 10, Pt(301, 1284), 1},
        {pkSpace, 0, TKeyTarget::ChosenPlayer, true, 1, Pt(301, 1284), 1},
        {pkEscape, 0, TKeyTarget::ChosenPlayer, true, 0, Pt(301, 1284), 1},
        {pkEscape, 0, TKeyTarget::ChosenPlayer, false, 0, Pt(301, 1284), 1},
        {pkDown, 0, TKeyTarget::ChosenPlayer, false, 0, Pt(301, 1284), 1},
        {pkSpace, pmShift, TKeyTarget::ChosenPlayer, true, 10, Pt(301, 1284), 1},
        {pkUp, pmCtrl, TKeyTarget::ChosenPlayer, true, 10, Pt(301, 1284), 5},
    };
    for (const Row& R : Rows) {
        EXPECT_EQ(RunPitchKey(Session, R.Target, R.Key, R.Mods), R.Used) << R.Key;
        EXPECT_EQ(Session.ChosenPlayer(), R.Chosen) << R.Key;
        Session.ShowFrame(FrameOf(0, 1));
        EXPECT_EQ(Shown(3), R.Player3) << R.Key;
        Session.ShowFrame(FrameOf(0, R.Zone));
    }
    // The selecting tool: arrows move the selection, Esc empties it.
    Session.ChooseState(0);
    Session.SetSelection({1, 2});
    EXPECT_TRUE(RunPitchKey(Session, TKeyTarget::Selection, pkLeft, pmShift));
    EXPECT_EQ(Shown(1), Pt(140 - CoarseStep, 1300));
    EXPECT_EQ(Shown(2), Pt(220 - CoarseStep, 1300));
    EXPECT_TRUE(RunPitchKey(Session, TKeyTarget::Selection, pkEscape, 0));
    EXPECT_TRUE(Session.Selection().empty());
    EXPECT_FALSE(RunPitchKey(Session, TKeyTarget::Selection, pkLeft, 0));
    // Every key once in the table.
    for (const TPitchKey& K : PitchKeys())
        EXPECT_EQ(FindPitchKey(K.Key, K.Mods), &K);
}

TEST_F(PointerTest, TheBallIsTakenDraggedWithinTheViewAndGivenAway)
{
    Open(Workbench, 3);
    TBallPointer Ball;
    const TPointF At{300, 400};
    const tTactics& T = Session.Working();
    // Near the ball it is taken; moves drag it, kept on the view.
    EXPECT_EQ(Ball.Press(TPointerButton::Left, 305, 402, At, 5, View, T, 1), TBallAction::None);
    EXPECT_TRUE(Ball.Held());
    ASSERT_EQ(Ball.Move(-400, 402, true, View), TBallAction::Moved);
    EXPECT_NEAR(Ball.Ball().X, View.PitchOf(0, 0).X, 1e-9);
    // A release lost to another window lets go too.
    EXPECT_EQ(Ball.Move(300, 400, false, View), TBallAction::None);
    EXPECT_FALSE(Ball.Held());
    const TPointF P = View.PointerOf(T.At(7, 1));
    EXPECT_EQ(Ball.Press(TPointerButton::Left, P.X + 3, P.Y, At, 5, View, T, 1), TBallAction::ToPlayer);
    EXPECT_EQ(Ball.Player(), 7);
    EXPECT_EQ(Ball.Press(TPointerButton::Right, P.X, P.Y, At, 5, View, T, 1), TBallAction::ToOpposition);
    EXPECT_EQ(Ball.Press(TPointerButton::Left, 20, 20, At, 5, View, T, 1), TBallAction::Free);
}
