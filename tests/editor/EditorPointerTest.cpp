// The pointer over the pitch view: grabbing, dragging with clamping, choosing
// and sweeping zones, with real mouse events.
#include "EditorFixture.h"

#include "tactics/GameStates.h"


// Each row first clicks zone 1, so that a press which grabs nobody shows up as the change to zone
// 6, the zone under the centre spot. The reach edge lies between a squared distance of 100, where
// (10, 0) grabs, and 113, where (8, 7) does not; any modifier or a button other than the left one
// also grabs nobody.
TEST_F(EditorTest, OnlyTheLeftButtonAloneGrabsAPlayerWithinReach)
{
    Open(CentreTactics());
    struct Row {
        QPoint Offset; // from the disc's centre
        Qt::MouseButton Button;
        Qt::KeyboardModifiers Keys;
        bool Grabs;
    };
    const Row Rows[] = {
        {{10, 0}, Qt::LeftButton, {}, true},
        {{0, -10}, Qt::LeftButton, {}, true},
        {{7, 7}, Qt::LeftButton, {}, true},   // 49 + 49 = 98
        {{-7, -7}, Qt::LeftButton, {}, true},
        {{8, 7}, Qt::LeftButton, {}, false},  // 64 + 49 = 113
        {{0, 11}, Qt::LeftButton, {}, false},
        {{0, 0}, Qt::LeftButton, Qt::ShiftModifier, false},
        {{0, 0}, Qt::LeftButton, Qt::ControlModifier, false},
        {{0, 0}, Qt::LeftButton, Qt::AltModifier, false},
        {{0, 0}, Qt::RightButton, {}, false},
        {{0, 0}, Qt::MiddleButton, {}, false},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(testing::Message() << R.Offset.x() << "," << R.Offset.y() << " button " << R.Button
                                        << " keys " << R.Keys);
        Press({230, 320});
        Release({230, 320});
        ASSERT_EQ(Editor->FZone, 1);
        const QPoint At = Centre + R.Offset;
        QTest::mousePress(Editor->pbxRender, R.Button, R.Keys, At);
        if (R.Grabs) {
            EXPECT_EQ(Editor->FDragPlayer, 1);
            // The drag offsets hold the pointer's offset from the disc's centre negated, so a
            // press at (137, 183) gives FDragDX -10 and FDragDY 0.
            EXPECT_EQ(Editor->FDragDX, -R.Offset.x());
            EXPECT_EQ(Editor->FDragDY, -R.Offset.y());
            EXPECT_EQ(Editor->FZone, 1);
        } else {
            EXPECT_EQ(Editor->FDragPlayer, -1);
            EXPECT_EQ(Editor->FZone, 6) << "the zone under the pointer is chosen";
        }
        QTest::mouseRelease(Editor->pbxRender, R.Button, R.Keys, At);
        // FDragPlayer is -1 while a press that grabbed nobody is held, and 0 once any button is
        // released.
        EXPECT_EQ(Editor->FDragPlayer, 0);
        EXPECT_FALSE(Editor->FModified) << "a press and release moves nobody";
        EXPECT_FALSE(Editor->btnRestore->isEnabled());
    }
}

TEST_F(EditorTest, WhereDiscsOverlapTheLowerNumberIsGrabbed)
{
    tTactics T = OffViewTactics();
    T.At(3, 1) = Pt(456, 696); // (127, 183)
    T.At(4, 1) = Pt(456, 696);
    T.At(5, 1) = Pt(470, 696); // (130, 183)
    Open(T);
    struct Row {
        QPoint At;
        int Player;
    };
    // Player 5 at (470, 696) shows at (130, 183). At x 134 both discs are within reach, 7 and 4
    // pixels off, and the lower number, 3, wins. At x 138 player 3 is 11 pixels off (121, out of
    // reach), so player 5 is grabbed.
    for (const Row& R : {Row{Centre, 3}, Row{{134, 183}, 3}, Row{{138, 183}, 5}}) {
        Press(R.At);
        EXPECT_EQ(Editor->FDragPlayer, R.Player) << R.At.x();
        Release(R.At);
    }
}

TEST_F(EditorTest, DraggingStoresTheMappedClampedPosition)
{
    struct Row {
        int State;
        tPitchPoint Start;
        QPoint PressAt;
        std::vector<QPoint> Moves;
        tPitchPoint Stored;
    };
    // The stored value is the mapped pointer position, clamped, and not the starting one. Pixel
    // (34, 33) maps to (99, 99), the ranges end at (0, 0) and (912, 1392), and kick-off frames
    // never go above Y 696. The goal-kick frame stops at Y 47.
    const Row Rows[] = {
        {0, Pt(456, 696), Centre, {{80, 80}, {34, 33}}, Pt(99, 99)},
        {0, Pt(100, 100), {34, 33}, {{50, 50}, {34, 33}}, Pt(99, 99)}, // back where it was: not (100, 100)
        {0, Pt(101, 1376), {34, 353}, {{50, 300}, {34, 353}}, Pt(99, 1372)},
        {0, Pt(456, 696), Centre + QPoint(5, 0), {{100, 100}}, Pt(333, 365)}, // keeps the grab offset
        {0, Pt(456, 696), Centre, {{60, 60}, {-50, -50}}, Pt(0, 0)},          // beyond the view's edges
        {0, Pt(456, 696), Centre, {{400, 500}}, Pt(912, 1392)},
        {0, Pt(456, 696), Centre, {{127, 400}}, Pt(456, 1392)},
        {0, Pt(456, 696), Centre, {{246, 358}}, Pt(912, 1392)},
        {17, Pt(456, 696), Centre, {{127, 20}}, Pt(456, 696)},   // Taking Kick-off, frame 151
        {16, Pt(456, 696), Centre, {{127, 20}}, Pt(456, 696)},   // Defending Kick-off, frame 152
        {17, Pt(456, 100), {127, 33}, {{127, 40}, {127, 33}}, Pt(456, 696)}, // stored above: jumps to the line
        {17, Pt(456, 900), {127, 234}, {{127, 600}}, Pt(456, 1392)},
        {14, Pt(456, 696), Centre, {{127, 20}}, Pt(456, 47)},    // Defending Goal Kick, frame 150
    };
    for (const Row& R : Rows) {
        // Each state opens on its first frame, so the row's start position is set in the frame the
        // drag will edit.
        const int Frame = GameStates[R.State].FirstFrame;
        SCOPED_TRACE(testing::Message() << "frame " << Frame << " from " << R.Start.X << "," << R.Start.Y);
        tTactics T = OffViewTactics();
        T.At(1, Frame) = R.Start;
        Open(T);
        if (R.State != 0)
            ChooseState(R.State);
        ASSERT_EQ(Editor->FFrame, Frame);
        Drag(R.PressAt, R.Moves);
        EXPECT_EQ(Working(1), R.Stored);
        // An uncommitted drag turns on Save Changes and Restore Frame, while Paste stays off.
        EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, true}));
        Click(Editor->btnSave);
        T.At(1, Frame) = R.Stored;
        EXPECT_EQ(ReadBytes(File), FileImage(T));
    }
}

TEST_F(EditorTest, TheSecondPressOfADoubleClickChoosesTheZone)
{
    Open(CentreTactics());
    // Only the second press of the double click chooses zone 6, which is frame 6 in state 0; no
    // drag remains and nothing is modified.
    QTest::mouseDClick(Editor->pbxRender, Qt::LeftButton, {}, Centre);
    EXPECT_EQ(Editor->FZone, 6);
    EXPECT_EQ(Editor->FFrame, 6);
    EXPECT_EQ(Editor->FDragPlayer, 0);
    EXPECT_FALSE(Editor->FModified);
}

TEST_F(EditorTest, ASecondButtonDuringADragChoosesTheZoneAndEndsIt)
{
    Open(CentreTactics());
    Press(Centre);
    ASSERT_EQ(Editor->FDragPlayer, 1);
    // A second button ends the drag as if the press had missed every player, and it chooses the
    // zone under the pointer.
    Press(Centre, Qt::RightButton);
    EXPECT_EQ(Editor->FDragPlayer, -1);
    EXPECT_EQ(Editor->FZone, 6);
    Release(Centre, Qt::RightButton);
    EXPECT_EQ(Editor->FDragPlayer, 0);
    // The left button is still held, yet the moves neither drag nor sweep.
    Move({40, 40});
    EXPECT_EQ(Editor->FZone, 6) << "the left button still down, but nothing goes on";
    EXPECT_EQ(Working(1), Pt(456, 696));
    Release({40, 40});
}

TEST_F(EditorTest, APressOffThePlayersSweepsZonesUntilTheRelease)
{
    Open(CentreTactics());
    // This leaves frame 1 edited in FWorking but not in FTactics, so the sweep below has a change
    // to commit.
    Drag(Centre, {{34, 33}}); // frame 1 changed, not yet committed
    Press({230, 320});
    EXPECT_EQ(Editor->FZone, 1);
    struct Step {
        QPoint At;
        int Frame;
    };
    // Points outside the view keep the last zone until the pointer comes back in.
    const Step Steps[] = {
        {{230, 220}, 2},
        {{230, 130}, 3},
        {{400, 130}, 3},  // out of the view: the zone stays
        {{-30, 500}, 3},
        {{230, 40}, 4},   // back in, the button still down
        {{120, 320}, 5},
    };
    for (const Step& S : Steps) {
        Move(S.At);
        EXPECT_EQ(Editor->FFrame, S.Frame) << S.At.x() << "," << S.At.y();
    }
    EXPECT_EQ(Editor->FTactics.At(1, 1), Pt(99, 99)) << "leaving frame 1 committed the drag";
    // Once frame 1 is committed, Restore Frame has nothing to drop and turns off, while Save
    // Changes stays on.
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, false}));
    Release({120, 320});
    Move({40, 40});
    EXPECT_EQ(Editor->FFrame, 5) << "after the release moves choose nothing";
}

TEST_F(EditorTest, OnePressChangesNothingInAOneZoneState)
{
    Open(CentreTactics());
    // State 15 has a single zone, frame 149, so pressing and sweeping cannot change the frame, and
    // no edit is made.
    ChooseState(15);
    Drag({20, 20}, {{230, 320}, {40, 40}});
    EXPECT_EQ(Editor->FFrame, 149);
    EXPECT_FALSE(Editor->FModified);
}

TEST_F(EditorTest, ADragFarBeyondTheMappingEndsWithTheRangeError)
{
    Open(CentreTactics());
    MessageAnswers Answers;
    Press(Centre);
    Move({60, 60});
    const tPitchPoint Before = Working(1);
    // X 9000 lies beyond what the mapping can store. It raises the range error, ends the drag, and
    // keeps the last position that fit.
    Move({9000, 183});
    // Pending events are processed so the error box is counted before the checks.
    ProcessEvents();
    ASSERT_EQ(Answers.Asked.size(), 1u);
    EXPECT_EQ(Answers.Asked[0].Text.toStdString(), "Range check error.");
    EXPECT_EQ(Answers.Asked[0].Caption.toStdString(), "VORN! Tactics Editor");
    EXPECT_EQ(Editor->FDragPlayer, 0);
    EXPECT_EQ(Working(1), Before);
    Move({100, 100});
    EXPECT_EQ(Working(1), Before) << "the drag is over";
    Release({100, 100});
    EXPECT_TRUE(Editor->isVisible());
}
