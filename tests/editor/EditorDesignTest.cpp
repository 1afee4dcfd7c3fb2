// The design aids in the editor, driven with real keys and pointer events:
// F2 and F3 with pairs, symmetric editing (F7), anchors (F8) and fill
// (Shift+F8), each undone with Ctrl+Z; the view is the plain one until an aid
// is switched on.
#include "EditorFixture.h"

#include "render/DesignMarks.h"
#include "render/PitchPainter.h"
#include "tactics/Fill.h"
#include "tactics/Mirror.h"
#include "tactics/Pairs.h"

#include <QApplication>
#include <QPainter>

namespace {

// Players 1 and 2 (shirts 2 and 3) in plain sight in every frame, on the
// left and the right flank; the rest out of sight. Shirts 2 and 3 infer as
// partners.
tTactics FlankTactics()
{
    tTactics T = OffViewTactics();
    for (int F = 1; F <= FrameCount; ++F) {
        T.At(1, F) = Pt(200 + F, 1000);
        T.At(2, F) = Pt(712 - F, 1000);
    }
    return T;
}

class EditorDesignTest : public EditorTest {
protected:
    void Key(int K, Qt::KeyboardModifiers M = {})
    {
        QWidget* Target = QApplication::focusWidget() ? QApplication::focusWidget() : Editor.get();
        QTest::keyClick(Target, static_cast<Qt::Key>(K), M);
    }
    QPoint Screen(int Player) const
    {
        const tPitchPoint S = Editor->PitchToScreen(Working(Player));
        return {S.X, S.Y};
    }
    QImage Plain() const
    {
        QImage Image(PitchViewWidth, PitchViewHeight, QImage::Format_RGB32);
        QPainter P(&Image);
        PaintPitchView(P, MakePitchView(Editor->FWorking, Editor->FStateIndex, Editor->FZone, PitchViewWidth,
                                        PitchViewHeight));
        return Image;
    }
    QImage Shown() const { return Editor->FBuffer.copy(0, 0, PitchViewWidth, PitchViewHeight); }
    const tTactics& Committed() const { return Editor->FTactics; }
};

} // namespace

// F7: a drag also places the partner's mirror image in the mirrored zone,
// one step that Ctrl+Z undoes whole; Restore Frame has nothing to split.
TEST_F(EditorDesignTest, SymmetricEditingMirrorsADragAndUndoesAsOne)
{
    const tTactics T = FlankTactics();
    Open(T);
    ASSERT_EQ(Editor->Session().Pairs().Partner(1), 2);
    const QImage Before = Shown();
    EXPECT_EQ(Before, Plain());
    Key(Qt::Key_F7);
    EXPECT_TRUE(Editor->Session().Symmetric());
    EXPECT_NE(Shown(), Plain()) << "the mirror axis shows while symmetric editing is on";

    Drag(Screen(1), {Screen(1) + QPoint(-20, -30)});
    const tPitchPoint Moved = Working(1);
    EXPECT_NE(Moved, T.At(1, 1));
    EXPECT_EQ(Editor->FWorking.At(2, 9), MirrorPoint(Moved));
    EXPECT_EQ(Committed().At(2, 9), MirrorPoint(Moved));
    // Save Changes on, Restore Frame off: the step is committed whole.
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, false}));
    for (int F = 1; F <= FrameCount; ++F)
        for (int P = 1; P <= PlayerCount; ++P) {
            if (!((P == 1 && F == 1) || (P == 2 && F == 9))) {
                ASSERT_EQ(Editor->FWorking.At(P, F), T.At(P, F)) << P << " " << F;
            }
        }

    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Editor->FWorking, T);
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, false, false}));
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Editor->FWorking.At(2, 9), MirrorPoint(Moved));
    Click(Editor->btnSave);
    tTactics Want = T;
    Want.At(1, 1) = Moved;
    Want.At(2, 9) = MirrorPoint(Moved);
    EXPECT_EQ(ReadBytes(File), FileImage(Want));

    // Off again: a drag changes the frame on show alone, and the view is
    // the plain one.
    Key(Qt::Key_F7);
    EXPECT_EQ(Shown(), Plain());
    Drag(Screen(2), {Screen(2) + QPoint(10, 10)});
    EXPECT_EQ(Editor->FWorking.At(1, 9), T.At(1, 9));
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, true}));
}

// F8 marks anchors (pins show only while the state has some), Shift+F8
// fills the state from them as one step.
TEST_F(EditorDesignTest, AnchorsAndFillUndoneWithOneKey)
{
    const tTactics T = FlankTactics();
    Open(T);
    MessageAnswers Errors;
    Key(Qt::Key_F8, Qt::ShiftModifier);
    ProcessEvents();
    ASSERT_EQ(Errors.Asked.size(), 1u) << "no anchors: said so";
    EXPECT_NE(Errors.Asked[0].Text.toStdString().find("No zone of No Possession is an anchor"), std::string::npos);
    EXPECT_EQ(Editor->FWorking, T);

    for (QPoint Zone : {QPoint(230, 330), QPoint(20, 330), QPoint(230, 20), QPoint(20, 20)}) {
        Press(Zone);
        Release(Zone);
        Key(Qt::Key_F8);
    }
    EXPECT_EQ(Editor->Session().Anchors(0), (std::vector<int>{1, 4, 9, 12}));
    EXPECT_NE(Shown(), Plain());
    TDesignMarks Marks;
    Marks.AnchorZones = AnchorBits({1, 4, 9, 12});
    {
        TPitchView View = MakePitchView(Editor->FWorking, 0, Editor->FZone, PitchViewWidth, PitchViewHeight);
        QImage Want(PitchViewWidth, PitchViewHeight, QImage::Format_RGB32);
        QPainter P(&Want);
        PaintPitchField(P, View);
        PaintDesignMarks(P, View, Marks);
        PaintPitchPlayers(P, View);
        P.end();
        EXPECT_EQ(Shown(), Want);
    }
    // Another state has none of them: the plain view.
    ChooseState(1);
    EXPECT_EQ(Shown(), Plain());
    ChooseState(0);

    // Zone 12 is on show; an uncommitted drag there is filled from.
    Drag(Screen(1), {Screen(1) + QPoint(15, 0)});
    tTactics Want = Editor->FWorking;
    FillState(Want, 0, {1, 4, 9, 12});
    Key(Qt::Key_F8, Qt::ShiftModifier);
    EXPECT_EQ(Editor->FWorking, Want);
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, false}));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NE(Editor->FWorking, Want);
    EXPECT_EQ(Editor->FWorking.At(1, 5), T.At(1, 5));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Editor->FWorking, T);

    // F8 again on zone 12 unmarks it.
    Key(Qt::Key_F8);
    EXPECT_EQ(Editor->Session().Anchors(0), (std::vector<int>{1, 4, 9}));
}

// F2 and F3 use the pairs; F3 on "Player N has Possession" writes and shows
// the partner's state, and the list follows.
TEST_F(EditorDesignTest, MirrorKeysUseThePairs)
{
    const tTactics T = FlankTactics();
    Open(T);
    const TPairs Pairs = Editor->Session().Pairs();
    ASSERT_EQ(PairsText(Pairs).substr(0, 3), "2:3");
    Key(Qt::Key_F2);
    tTactics Want = T;
    MirrorFrame(Want, 1, Pairs);
    EXPECT_EQ(Editor->FWorking, Want);
    Key(Qt::Key_Z, Qt::ControlModifier);

    ChooseState(2); // Player 2 has Possession
    Press({230, 330});
    Release({230, 330}); // zone 1
    Key(Qt::Key_F3);
    Want = T;
    EXPECT_EQ(MirrorState(Want, 2, Pairs), 3);
    EXPECT_EQ(Editor->FWorking, Want);
    EXPECT_EQ(Editor->FStateIndex, 3);
    EXPECT_EQ(Editor->lstState->currentRow(), 3);
    EXPECT_EQ(Editor->FZone, 9);
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, false}));
    ChooseState(0);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Editor->FWorking, T);
    EXPECT_EQ(Editor->FStateIndex, 3) << "the undo shows where the step wrote";
}

TEST_F(EditorDesignTest, TheKeysListTellsTheDesignKeys)
{
    Open(FlankTactics());
    MessageAnswers Answers;
    Key(Qt::Key_F1);
    ASSERT_EQ(Answers.Asked.size(), 1u);
    const std::string Text = Answers.Asked[0].Text.toStdString();
    for (const char* K : {">F7<", ">F8<", ">Shift+F8<", "Symmetric editing", "anchor", "Fill the game state"})
        EXPECT_NE(Text.find(K), std::string::npos) << K;
}
