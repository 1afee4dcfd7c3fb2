// The editor window: construction, states and zones, frame bookkeeping
// against the file's bytes, the closing question, and the keyboard.
#include "EditorFixture.h"

#include "platform/Errors.h"
#include "tactics/GameStates.h"

#include <QApplication>
#include <QCloseEvent>
#include <QScrollBar>

#include <cstdio>

#include <unistd.h>

namespace {

// View points, one inside each named zone of the twelve-zone layout; by the pitch view's borders
// at columns 84 and 168 and rows 91, 182 and 273, zones 1 to 4 run up the right column from the
// bottom, 5 to 8 up the middle and 9 to 12 up the left.
const QPoint Zone1{230, 320};
const QPoint Zone2{230, 220};
const QPoint Zone3{230, 130};
const QPoint Zone4{230, 40};
const QPoint Zone5{120, 320};
const QPoint Zone9{40, 320};

// Walks every top-level widget, so a window left behind by a constructor that threw is found even
// though the test holds no pointer to it.
bool AnyEditorShown()
{
    for (QWidget* W : QApplication::topLevelWidgets())
        if (qobject_cast<tfrmEditor*>(W) && W->isVisible())
            return true;
    return false;
}

} // namespace

TEST_F(EditorTest, UnusableFileRaisesAndShowsNoWindow)
{
    struct Row {
        const char* Name;
        size_t Size; // 0: no file
        std::string Message;
    };
    // One byte short of and one byte past TacticsFileSize, so only the exact size opens; a wrong
    // size names the full path, a missing file gets a fixed text.
    const Row Rows[] = {
        {"short.tac", TacticsFileSize - 1, (Dir / "short.tac") + " is not a valid Tactics File"},
        {"long.tac", TacticsFileSize + 1, (Dir / "long.tac") + " is not a valid Tactics File"},
        {"missing.tac", 0, "File not found"},
    };
    for (const Row& R : Rows) {
        const std::string Path = Dir / R.Name;
        // The fill byte only gives the file a size; its contents are never read as tactics before
        // the size check fails.
        const Bytes Data(R.Size, 0x5A);
        // Rows of size 0 write nothing, so missing.tac never exists when the constructor runs.
        if (R.Size)
            WriteBytes(Path, Data);
        try {
            // The constructor is expected to throw; reaching the next line means the file was
            // accepted.
            tfrmEditor E(nullptr, Path);
            ADD_FAILURE() << R.Name << " opened";
        } catch (const Exception& Error) {
            EXPECT_EQ(Error.what(), R.Message);
        }
        EXPECT_FALSE(AnyEditorShown());
        if (R.Size) {
            // A rejected file must come through with its bytes unchanged, the fill byte included.
            EXPECT_EQ(ReadBytes(Path), Data) << "the file is left as it was";
        }
    }
}

TEST_F(EditorTest, OpensOnTheFirstStateWithThreeButtonsDisabled)
{
    Open(OffViewTactics());
    EXPECT_EQ(Editor->windowTitle().toStdString(), "VORN! Tactics Editor - [attack.tac]");
    EXPECT_EQ(Editor->size(), QSize(473, 415));
    EXPECT_EQ(Editor->pbxRender->size(), QSize(254, 366));
    // The render view sits at (202, 33) inside the 473 by 415 window.
    EXPECT_EQ(Editor->pbxRender->mapTo(Editor.get(), QPoint(0, 0)), QPoint(202, 33));
    // The pitch is inset 8 pixels on each side of the 254 by 366 view: right 254 - 8 = 246, bottom
    // 366 - 8 = 358.
    EXPECT_EQ(Editor->FPitchRect, (TRect{8, 8, 246, 358}));
    // The buffer is one pixel wider and taller than the widget; the pitch view tests compare only
    // its top-left 254 by 366.
    EXPECT_EQ(Editor->FBuffer.size(), QSize(255, 367));

    ASSERT_EQ(Editor->lstState->count(), GameStateCount);
    for (int I = 0; I < GameStateCount; ++I)
        EXPECT_EQ(Editor->lstState->item(I)->text().toStdString(), GameStates[I].Name);
    // A scroll bar maximum of 0 means the list fits every state without scrolling.
    EXPECT_EQ(Editor->lstState->verticalScrollBar()->maximum(), 0) << "all states show without scrolling";
    EXPECT_EQ(Editor->lstState->currentRow(), 0);
    EXPECT_EQ(QApplication::focusWidget(), Editor->lstState);

    EXPECT_EQ(Editor->FStateIndex, 0);
    EXPECT_EQ(Editor->FZone, 1);
    EXPECT_EQ(Editor->FFrame, 1);
    EXPECT_EQ(Editor->FZoneCount, 12);
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(Editor->btnCopy->isEnabled());
    EXPECT_TRUE(Editor->btnExit->isEnabled());
    // The working and committed copies both start equal to the tactics written into the file.
    EXPECT_TRUE(Editor->FWorking == Original && Editor->FTactics == Original);

    // Tab runs list, Save, Restore, Exit, Copy, Paste (disabled buttons are
    // passed over while they are disabled, so the chain is read directly).
    const std::vector<QWidget*> Order = {Editor->lstState, Editor->btnSave, Editor->btnRestore,
                                         Editor->btnExit,  Editor->btnCopy, Editor->btnPaste};
    // Stops one short of the end, since Paste's successor is not checked here; focus-chain entries
    // with NoFocus, such as labels, are stepped over.
    for (size_t I = 0; I + 1 < Order.size(); ++I) {
        QWidget* Next = Order[I]->nextInFocusChain();
        while (Next->focusPolicy() == Qt::NoFocus)
            Next = Next->nextInFocusChain();
        EXPECT_EQ(Next, Order[I + 1]) << I;
    }
    // The buttons' accelerators.
    for (const auto& [Button, Key] : std::vector<std::pair<QPushButton*, QKeySequence>>{
             {Editor->btnCopy, QKeySequence("Alt+C")}, {Editor->btnPaste, QKeySequence("Alt+P")},
             {Editor->btnSave, QKeySequence("Alt+S")}, {Editor->btnRestore, QKeySequence("Alt+R")},
             {Editor->btnExit, QKeySequence("Alt+X")}})
        EXPECT_EQ(Button->shortcut(), Key) << Button->text().toStdString();
}

// Paste Frame moves no focus: clicked, it keeps the focus a clicked button
// takes; by its accelerator, the focus stays where it was. From it Tab goes
// on to the drawing area, last in the order, and then round to the list.
TEST_F(EditorTest, PasteFrameLeavesTheFocusAndTabEndsWithTheDrawingArea)
{
    Open(CentreTactics());
    Click(Editor->btnCopy);
    // Copy then Paste on the same frame still sets the frame flag, which puts focus on a clicked
    // Paste.
    Click(Editor->btnPaste);
    ASSERT_TRUE(Editor->FFrameModified);
    EXPECT_EQ(QApplication::focusWidget(), Editor->btnPaste);
    Editor->lstState->setFocus();
    // Paste reached through its accelerator must not pull the focus from the list.
    QTest::keyClick(Editor.get(), Qt::Key_P, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), Editor->lstState);
    Editor->btnPaste->setFocus();
    // From Paste, Tab goes to the drawing area and then wraps to the list.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Editor->pbxRender);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Editor->lstState);
}

TEST_F(EditorTest, StatesAndZonesChooseFramesWithTheZoneCarriedOver)
{
    Open(OffViewTactics());
    enum Kind { List, Key, Zone };
    struct Step {
        Kind How;
        int Row;      // List: the row clicked; Key: the key
        QPoint Point; // Zone: where the view is pressed
        int State, ZoneNo, Frame;
    };
    // In these rows states 0, 3, 4 and 5 give frame 12 × state + zone (state 3, zone 9 gives 45;
    // state 5, zone 1 gives 61). The zone carries over while the new state has that many zones,
    // else it falls to 1 (zone 9 into state 12 gives zone 1, frame 145). From state 13 on, frames
    // are not in state order: 147 and 148, then 150, 149, 152, 151. The column x = 127 already
    // belongs to zone 2 in state 13, and x = 84 to zone 8 in state 0.
    const Step Steps[] = {
        {Zone, 0, Zone9, 0, 9, 9},
        {List, 3, {}, 3, 9, 45},
        {List, 12, {}, 12, 1, 145},
        {Key, Qt::Key_Down, {}, 13, 1, 147},
        {Zone, 0, {200, 100}, 13, 2, 148},
        {Zone, 0, {126, 100}, 13, 1, 147},
        {Zone, 0, {127, 100}, 13, 2, 148},
        {List, 0, {}, 0, 2, 2},
        {Zone, 0, {84, 3}, 0, 8, 8},
        {Zone, 0, {83, 3}, 0, 12, 12},
        {Zone, 0, {253, 365}, 0, 1, 1},
        {Zone, 0, {4, 4}, 0, 12, 12},
        {List, 14, {}, 14, 1, 150},
        {Zone, 0, {4, 4}, 14, 1, 150},
        {Key, Qt::Key_Down, {}, 15, 1, 149},
        {Key, Qt::Key_Down, {}, 16, 1, 152},
        {Key, Qt::Key_Down, {}, 17, 1, 151},
        {List, 5, {}, 5, 1, 61},
        {Key, Qt::Key_Up, {}, 4, 1, 49},
    };
    for (const Step& S : Steps) {
        switch (S.How) {
        case List: ChooseState(S.Row); break;
        // For key steps Row holds the Qt key code, sent to the list as an arrow key.
        case Key: QTest::keyClick(Editor->lstState, static_cast<Qt::Key>(S.Row)); break;
        case Zone:
            Press(S.Point);
            Release(S.Point);
            break;
        }
        EXPECT_EQ(Editor->FStateIndex, S.State) << "step to frame " << S.Frame;
        EXPECT_EQ(Editor->lstState->currentRow(), S.State);
        EXPECT_EQ(Editor->FZone, S.ZoneNo) << "step to frame " << S.Frame;
        EXPECT_EQ(Editor->FFrame, S.Frame);
        // The zone count must always come from the layout of the state now chosen, not from the
        // one before.
        EXPECT_EQ(Editor->FZoneCount, ZoneCountOf(GameStates[S.State].Layout));
    }
}

// Player 1 of frame 1 at the centre spot shows at (127, 183).
class FrameEditingTest : public EditorTest {
protected:
    void SetUp() override
    {
        // Starts from positions that put every player off the view, then sets player 1 of frame 1
        // to the stored point that draws on the centre spot.
        tTactics T = OffViewTactics();
        T.At(1, 1) = Pt(456, 696);
        Open(T);
    }
    // Player 1 of frame 1 dragged from the centre spot to view (34, 33),
    // which stores (99, 99).
    void DragPlayerOne() { Drag({127, 183}, {{34, 33}}); }
};

TEST_F(FrameEditingTest, ChangingStateCommitsAndSaveWritesTheFile)
{
    DragPlayerOne();
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, true}));
    tTactics Expected = Original;
    Expected.At(1, 1) = Pt(99, 99);

    ChooseState(0); // the same state again: nothing is committed
    EXPECT_TRUE(Editor->FTactics == Original);
    EXPECT_TRUE(Editor->FFrameModified);

    // Moving to another state commits the dragged frame: Restore goes off, Save stays on, and the
    // committed tactics now hold (99, 99).
    ChooseState(1);
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(Editor->FTactics == Expected);
    ChooseState(0);
    // Coming back shows the committed position, not the file's.
    EXPECT_EQ(Working(1), Pt(99, 99));
    EXPECT_EQ(ReadBytes(File), FileImage(Original)) << "nothing is written before Save";

    Click(Editor->btnSave);
    EXPECT_EQ(ReadBytes(File), FileImage(Expected));
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(Editor->isVisible());
}

TEST_F(FrameEditingTest, CopyPasteRestore)
{
    Click(Editor->btnCopy);
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, false, false}));
    Press(Zone2);
    Release(Zone2);
    ASSERT_EQ(Editor->FFrame, 2);
    // Pastes frame 1's positions, copied before any edit, into frame 2.
    Click(Editor->btnPaste);
    for (int P = 1; P <= PlayerCount; ++P)
        EXPECT_EQ(Working(P), Original.At(P, 1));
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, true, true}));

    // Answers are consumed in order: No for the first Restore, Yes for the second.
    MessageAnswers Answers({mrNo, mrYes});
    Click(Editor->btnRestore); // No: nothing changes
    EXPECT_EQ(Working(1), Original.At(1, 1));
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, true, true}));
    Click(Editor->btnRestore); // Yes
    // Restore reverts the working frame to the committed frame 2, undoing the paste.
    for (int P = 1; P <= PlayerCount; ++P)
        EXPECT_EQ(Working(P), Original.At(P, 2));
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, true, false})) << "Save stays enabled";
    ASSERT_EQ(Answers.Asked.size(), 2u);
    for (const TMessageRequest& R : Answers.Asked) {
        EXPECT_EQ(R.Text.toStdString(), "Do you really want to restore this Frame?");
        EXPECT_EQ(R.Caption.toStdString(), "Confirm");
        EXPECT_EQ(R.Type, mtConfirmation);
        EXPECT_EQ(R.Buttons, mbYesNo);
    }

    Click(Editor->btnSave);
    // Save stays enabled after the restore, but what it writes equals the original, byte for byte.
    EXPECT_EQ(ReadBytes(File), FileImage(Original));
}

TEST_F(FrameEditingTest, CopyTakesTheUncommittedDragAndPasteOntoItselfStillCounts)
{
    DragPlayerOne();
    // Copy takes the working, uncommitted positions of frame 1, so the pasted frame 3 carries the
    // drag.
    Click(Editor->btnCopy);
    Press(Zone3);
    Release(Zone3);
    Click(Editor->btnPaste);
    EXPECT_EQ(Working(1), Pt(99, 99));
    Click(Editor->btnSave);
    tTactics Expected = Original;
    Expected.At(1, 1) = Pt(99, 99);
    for (int P = 1; P <= PlayerCount; ++P)
        Expected.At(P, 3) = Expected.At(P, 1);
    EXPECT_EQ(ReadBytes(File), FileImage(Expected));

    // The copied frame pasted back onto itself: both flags, though nothing moved.
    Click(Editor->btnCopy);
    Click(Editor->btnPaste);
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, true, true}));
    // Pasting the copied frame onto itself changes no positions but still enables Save and
    // Restore.
    EXPECT_TRUE(Editor->FWorking == Editor->FTactics);
}

TEST_F(FrameEditingTest, RestoreAfterSaveReturnsToTheSavedPositions)
{
    DragPlayerOne();
    Click(Editor->btnSave);
    Drag({34, 33}, {{200, 300}});
    ASSERT_NE(Working(1), Pt(99, 99));
    MessageAnswers Answers({mrYes});
    // Restore returns to the positions committed by the last save, (99, 99), not to the file as
    // opened.
    Click(Editor->btnRestore);
    EXPECT_EQ(Working(1), Pt(99, 99));
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, false}));
}

TEST_F(FrameEditingTest, SaveFailureKeepsEverythingAndReportsIt)
{
    // The file's folder goes away under the editor (moved elsewhere): the
    // save cannot be written.
    const std::string Sub = Dir / "sub", Moved = Dir / "moved";
    // The file is opened through a subfolder so that moving the folder away makes the write fail.
    ASSERT_EQ(::mkdir(Sub.c_str(), 0700), 0);
    Open(Original, "sub/Attack.TAC");
    DragPlayerOne();
    ASSERT_EQ(::rename(Sub.c_str(), Moved.c_str()), 0);
    MessageAnswers Answers;
    Click(Editor->btnSave);
    ProcessEvents();
    // Exactly one box, the error report under the editor's caption; the editor's flags and Save
    // button stay as they were.
    ASSERT_EQ(Answers.Asked.size(), 1u);
    EXPECT_EQ(Answers.Asked[0].Caption.toStdString(), "VORN! Tactics Editor");
    EXPECT_TRUE(Editor->FModified);
    EXPECT_TRUE(Editor->btnSave->isEnabled());

    // The closing question's Yes meets the same failure: the window stays.
    Answers.Answers = {mrYes};
    Click(Editor->btnExit);
    ProcessEvents();
    // Three boxes in all: the first error, the closing question, and the error from the save its
    // Yes starts.
    EXPECT_EQ(Answers.Asked.size(), 3u);
    EXPECT_TRUE(Editor->isVisible());
    // The folder is moved back so the file can be read and shown to be the original.
    ASSERT_EQ(::rename(Moved.c_str(), Sub.c_str()), 0);
    EXPECT_EQ(ReadBytes(File), FileImage(Original));
}

TEST_F(FrameEditingTest, ClosingAsksOnlyWithUnsavedChanges)
{
    enum Via { ExitButton, EscKey, CloseBox };
    struct Row {
        Via How;
        bool Edit;
        int Answer;
        bool Closes, Written;
    };
    const Row Rows[] = {
        {ExitButton, false, 0, true, false},  {EscKey, false, 0, true, false},
        {CloseBox, false, 0, true, false},    {ExitButton, true, mrYes, true, true},
        {ExitButton, true, mrNo, true, false}, {ExitButton, true, mrCancel, false, false},
        {EscKey, true, mrCancel, false, false}, {EscKey, true, mrYes, true, true},
        {CloseBox, true, mrCancel, false, false}, {CloseBox, true, mrNo, true, false},
    };
    tTactics Edited = Original;
    Edited.At(1, 1) = Pt(99, 99);
    for (const Row& R : Rows) {
        SCOPED_TRACE(testing::Message() << "via " << R.How << " edit " << R.Edit << " answer " << R.Answer);
        // Each row restores the file and builds a fresh editor, replacing the last, so no row sees
        // another's edits or answers.
        WriteBytes(File, FileImage(Original));
        Editor = std::make_unique<tfrmEditor>(nullptr, File);
        Editor->show();
        Editor->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Editor.get()));
        Click(Editor->btnCopy); // a copy alone is no change
        if (R.Edit)
            DragPlayerOne();
        const std::vector<bool> ButtonsBefore = Buttons();
        MessageAnswers Answers({R.Answer});
        switch (R.How) {
        case ExitButton: Click(Editor->btnExit); break;
        case EscKey: QTest::keyClick(Editor->lstState, Qt::Key_Escape); break;
        case CloseBox: {
            QCloseEvent Event;
            // A close event sent to the window handle stands for the window's close box.
            QApplication::sendEvent(Editor->windowHandle(), &Event);
            break;
        }
        }
        // The question comes only with unsaved changes; a copy alone asks nothing.
        EXPECT_EQ(Answers.Asked.size(), R.Edit ? 1u : 0u);
        if (R.Edit) {
            EXPECT_EQ(Answers.Asked[0].Text.toStdString(), "Do you want to save changes before closing?");
            EXPECT_EQ(Answers.Asked[0].Buttons, mbYesNoCancel);
            EXPECT_EQ(Answers.Asked[0].Type, mtConfirmation);
        }
        // Cancel keeps the window open; No closes without writing; Yes writes and closes.
        EXPECT_EQ(!Editor->isVisible(), R.Closes);
        EXPECT_EQ(ReadBytes(File), FileImage(R.Written ? Edited : Original));
        if (!R.Closes) {
            EXPECT_EQ(Buttons(), ButtonsBefore);
            EXPECT_EQ(Working(1), Pt(99, 99));
            // A cancelled close keeps the drag both in the working frame and in its flags.
            EXPECT_TRUE(Editor->FModified && Editor->FFrameModified);
        }
    }
}

TEST_F(FrameEditingTest, EnterSavesOnlyWhenEnabledAndNoOtherButtonHasTheFocus)
{
    // Nothing to save: Enter does nothing.
    QTest::keyClick(Editor->lstState, Qt::Key_Return);
    // With Save disabled, Enter on the list neither saves nor reaches Exit.
    EXPECT_TRUE(Editor->isVisible());
    EXPECT_FALSE(Editor->FHasCopy);

    DragPlayerOne();
    // Another button with the focus takes Enter itself.
    Editor->btnCopy->setFocus();
    ASSERT_TRUE(Editor->btnCopy->hasFocus());
    // Enter on the focused Copy button copies instead of saving.
    QTest::keyClick(Editor->btnCopy, Qt::Key_Return);
    EXPECT_TRUE(Editor->FHasCopy);
    EXPECT_EQ(ReadBytes(File), FileImage(Original));

    Editor->lstState->setFocus();
    // With the focus on the list and Save enabled, Enter saves and Save then disables itself.
    QTest::keyClick(Editor->lstState, Qt::Key_Return);
    tTactics Expected = Original;
    Expected.At(1, 1) = Pt(99, 99);
    EXPECT_EQ(ReadBytes(File), FileImage(Expected));
    EXPECT_FALSE(Editor->btnSave->isEnabled());
    EXPECT_TRUE(Editor->isVisible());

    // Save Changes and Restore Frame clicked with the pointer disable
    // themselves: Enter afterwards must not reach Exit or any other button.
    MessageAnswers Answers({mrYes});
    Drag({34, 33}, {{60, 60}}); // player 1 again, from where it now stands
    Click(Editor->btnSave);
    // Save disabled itself after the click, and the focus ended on the list.
    ASSERT_EQ(QApplication::focusWidget(), Editor->lstState);
    // Enter with nothing to save must do nothing, not press Exit.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    Drag({60, 60}, {{80, 80}});
    ASSERT_TRUE(Editor->btnRestore->isEnabled());
    Click(Editor->btnRestore);
    ASSERT_EQ(QApplication::focusWidget(), Editor->lstState);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(Editor->isVisible());
    // Only Restore's question was asked, so neither Enter reached a button that asks.
    EXPECT_EQ(Answers.Texts(), std::vector<std::string>{"Do you really want to restore this Frame?"});
    EXPECT_EQ(QApplication::focusWidget(), Editor->lstState);
}
