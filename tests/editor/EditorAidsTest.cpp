// What the editor offers beyond its designed window, driven with real keys
// and pointer events: a drag that ends before a question, undo and redo,
// keyboard editing, mirror, ghost, readout, the view at other densities.
#include "EditorFixture.h"

#include "render/PitchPainter.h"
#include "tactics/GameStates.h"
#include "tactics/Mirror.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QHelpEvent>
#include <QRegularExpression>
#include <QShortcut>
#include <QPainter>
#include <QToolTip>

#include <random>


class EditorAidsTest : public EditorTest {
protected:
    // A key pressed where the keyboard focus is.
    void Key(int K, Qt::KeyboardModifiers M = {})
    {
        QWidget* Target = QApplication::focusWidget() ? QApplication::focusWidget() : Editor.get();
        QTest::keyClick(Target, static_cast<Qt::Key>(K), M);
    }
    // Tab until the pitch view has the focus.
    void FocusView()
    {
        for (int I = 0; I < 10 && !Editor->pbxRender->hasFocus(); ++I)
            Key(Qt::Key_Tab);
        ASSERT_TRUE(Editor->pbxRender->hasFocus());
    }
    QPoint Screen(int Player) const
    {
        const tPitchPoint S = Editor->PitchToScreen(Working(Player));
        return {S.X, S.Y};
    }
    QImage Expected(const TPitchView& View) const
    {
        QImage Image(PitchViewWidth, PitchViewHeight, QImage::Format_RGB32);
        QPainter P(&Image);
        PaintPitchView(P, View);
        return Image;
    }
    QImage Plain() const
    {
        return Expected(MakePitchView(Editor->FWorking, Editor->FStateIndex, Editor->FZone, PitchViewWidth,
                                      PitchViewHeight));
    }
    QImage Shown() const { return Editor->FBuffer.copy(0, 0, PitchViewWidth, PitchViewHeight); }
};

// A question that opens during a drag or a sweep takes the release: the
// drag or sweep ends before it, and moves afterwards store nothing.
TEST_F(EditorAidsTest, AQuestionDuringADragOrSweepEndsIt)
{
    struct Row { const char* Name; int Key; Qt::KeyboardModifiers Mods; int Answer; bool Sweep; };
    const Row Rows[] = {
        {"Esc, Cancel", Qt::Key_Escape, {}, mrCancel, false},
        {"Alt+X, Cancel", Qt::Key_X, Qt::AltModifier, mrCancel, false},
        {"Alt+R, No", Qt::Key_R, Qt::AltModifier, mrNo, false},
        {"Esc during a sweep", Qt::Key_Escape, {}, mrCancel, true},
        {"Alt+X during a sweep", Qt::Key_X, Qt::AltModifier, mrCancel, true},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        Open(CentreTactics());
        MessageAnswers Answers({R.Answer});
        if (R.Sweep) {
            Drag(Centre, {{140, 200}}); // a change, so that Exit asks
            Press({200, 330});          // zone 1, off every player
            ASSERT_EQ(Editor->FDragPlayer, -1);
        } else {
            Press(Centre);
            Move({140, 200});
            ASSERT_EQ(Editor->FDragPlayer, 1);
        }
        const tPitchPoint Kept = Working(1);
        const int Zone = Editor->FZone;
        Key(R.Key, R.Mods);
        // A button's accelerator clicks it after a short animation.
        for (int Wait = 0; Wait < 50 && Answers.Asked.empty(); ++Wait)
            QTest::qWait(20);
        ASSERT_EQ(Answers.Asked.size(), 1u);
        EXPECT_EQ(Editor->FDragPlayer, 0);
        for (QPoint To : {QPoint(60, 40), QPoint(30, 30), QPoint(200, 100)}) {
            Move(To);
            EXPECT_EQ(Working(1), Kept);
            EXPECT_EQ(Editor->FZone, Zone);
        }
        Release({200, 100});
        Move({20, 300});
        EXPECT_EQ(Working(1), Kept);
        EXPECT_EQ(Editor->FZone, Zone);
        EXPECT_TRUE(Editor->isVisible());
        // The drag up to the question is one step.
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Working(1), Pt(456, 696));
        TearDown();
    }
}

// A few hundred random edits across states and zones, by pointer and keys;
// as many undos give back the file's bytes, as many redos the edited ones.
TEST_F(EditorAidsTest, RandomEditsUndoneAndRedoneByteForByte)
{
    std::mt19937 Random(20240611);
    auto Pick = [&](int N) { return static_cast<int>(Random() % static_cast<unsigned>(N)); };
    tTactics T = OffViewTactics();
    for (int F = 1; F <= FrameCount; ++F)
        for (int P = 1; P <= 3; ++P)
            T.At(P, F) = Pt(100 + Pick(700), 100 + Pick(1200));
    Open(T);
    const Bytes Before = ReadBytes(File);
    MessageAnswers Answers;
    int Edits = 0;
    for (int I = 0; I < 300; ++I) {
        switch (Pick(9)) {
        case 0: ChooseState(Pick(GameStateCount)); break;
        case 1: {
            const TRect& Z = Editor->FZones[1 + Pick(Editor->FZoneCount)];
            const QPoint At(Z.Left + 2 + Pick(Z.Right - Z.Left - 4), Z.Top + 2 + Pick(Z.Bottom - Z.Top - 4));
            Press(At);
            Release(At);
            break;
        }
        case 2:
        case 3: {
            const QPoint From = Screen(1);
            if (!QRect(0, 0, PitchViewWidth, PitchViewHeight).contains(From))
                break;
            Drag(From, {From + QPoint(Pick(41) - 20, Pick(41) - 20), From + QPoint(Pick(81) - 40, Pick(81) - 40)});
            ++Edits;
            break;
        }
        case 4:
            Click(Editor->btnCopy);
            Click(Editor->btnPaste);
            ++Edits;
            break;
        case 5:
            FocusView();
            Key(Qt::Key_2 + Pick(3));
            Key(Qt::Key_Left + Pick(4), Pick(2) ? Qt::ShiftModifier : Qt::NoModifier);
            ++Edits;
            break;
        case 6: Key(Qt::Key_F2 + Pick(3)); ++Edits; break;
        case 7:
            if (Editor->btnRestore->isEnabled()) {
                Answers.Answers.push_back(mrYes);
                Key(Qt::Key_R, Qt::AltModifier);
                ++Edits;
            }
            break;
        case 8:
            FocusView();
            Key(Qt::Key_Left + Pick(4), Qt::ControlModifier);
            break;
        }
    }
    ASSERT_GT(Edits, 150);
    Click(Editor->btnSave);
    const Bytes Edited = ReadBytes(File);
    ASSERT_NE(Edited, Before);
    const size_t Steps = Editor->FHistory.Count();
    ASSERT_GT(Steps, 100u);
    for (size_t I = 0; I < Steps; ++I)
        Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(Editor->FHistory.CanUndo());
    EXPECT_TRUE(Editor->btnSave->isEnabled());
    Click(Editor->btnSave);
    EXPECT_EQ(ReadBytes(File), Before);
    for (size_t I = 0; I < Steps; ++I)
        Key(I % 2 ? Qt::Key_Y : Qt::Key_Z, I % 2 ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_FALSE(Editor->FHistory.CanRedo());
    Click(Editor->btnSave);
    EXPECT_EQ(ReadBytes(File), Edited);
}

// Undo shows the frame the step belongs to, and follows the flags' rules.
TEST_F(EditorAidsTest, UndoShowsTheStepsFrameAndSetsTheFlags)
{
    Open(CentreTactics());
    Drag(Centre, {{140, 200}});
    const tPitchPoint Dragged = Working(1);
    ChooseState(3);
    Press({200, 20}); // zone 4
    Release({200, 20});
    Click(Editor->btnSave);
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, false, false}));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Editor->FStateIndex, 0);
    EXPECT_EQ(Editor->lstState->currentRow(), 0);
    EXPECT_EQ(Editor->FZone, 1);
    EXPECT_EQ(Working(1), Pt(456, 696));
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, true}));
    EXPECT_EQ(Editor->FGhostFrame, FrameOf(3, 4));
    // The undo is an uncommitted change of the frame: Restore Frame drops
    // it, as a step of its own that drops the redo and is undone in turn.
    MessageAnswers Yes({mrYes});
    Click(Editor->btnRestore);
    EXPECT_EQ(Working(1), Dragged);
    EXPECT_FALSE(Editor->FHistory.CanRedo());
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Working(1), Pt(456, 696));
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(Working(1), Dragged);
    EXPECT_FALSE(Editor->FHistory.CanRedo());
}

// Keyboard moves clamp as drags do, the kick-off half included, and the
// keys choose zones and players.
TEST_F(EditorAidsTest, KeyboardChoosesZonesAndPlayersAndMovesClampLikeDrags)
{
    tTactics T = OffViewTactics();
    for (int F = 1; F <= FrameCount; ++F)
        T.At(1, F) = Pt(5, 700);
    Open(T);
    FocusView();
    EXPECT_TRUE(Editor->FFocusMark->isVisible());
    Key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(Editor->FZone, 2);
    Key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(Editor->FZone, 6);
    Key(Qt::Key_Down, Qt::ControlModifier);
    Key(Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(Editor->FZone, 1);
    Key(Qt::Key_Left); // no player chosen: nothing moves
    EXPECT_EQ(Working(1), Pt(5, 700));
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, false, false}));
    Key(Qt::Key_Space);
    EXPECT_EQ(Editor->FKeyPlayer, 1);
    struct Row { int Key; Qt::KeyboardModifiers Mods; tPitchPoint After; };
    const Row Rows[] = {
        {Qt::Key_Left, {}, Pt(4, 700)},      {Qt::Key_Left, Qt::ShiftModifier, Pt(0, 700)},
        {Qt::Key_Up, {}, Pt(0, 699)},        {Qt::Key_Down, Qt::ShiftModifier, Pt(0, 715)},
        {Qt::Key_Right, Qt::ShiftModifier, Pt(16, 715)},
    };
    for (const Row& R : Rows) {
        Key(R.Key, R.Mods);
        EXPECT_EQ(Working(1), R.After) << R.After.X << "," << R.After.Y;
    }
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, true}));
    // At a kick-off the upper half is closed, to the keys as to a drag.
    Editor->lstState->setFocus();
    ChooseState(17);
    FocusView();
    Key(Qt::Key_1); // shirt 11
    EXPECT_EQ(Editor->FKeyPlayer, 10);
    Key(Qt::Key_Space);
    EXPECT_EQ(Editor->FKeyPlayer, 1);
    for (int I = 0; I < 3; ++I)
        Key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(Working(1), Pt(5, 696));
    // The same player dragged upwards stops at the same line.
    Drag(Screen(1), {Screen(1) + QPoint(0, -60)});
    EXPECT_EQ(Working(1).Y, 696);
    // Leaving the view ends the choice and its mark.
    Key(Qt::Key_Tab);
    EXPECT_EQ(Editor->FKeyPlayer, 0);
    EXPECT_FALSE(Editor->FFocusMark->isVisible());
}

TEST_F(EditorAidsTest, MirrorKeysAreOneStepEach)
{
    tTactics T = OffViewTactics();
    for (int F = 1; F <= FrameCount; ++F)
        T.At(1, F) = Pt(F, 700 + F);
    Open(T);
    // Everyone his own partner: the mirror that knows no roles.
    Editor->Session().SetPairs(TPairs());
    Key(Qt::Key_F2);
    EXPECT_EQ(Working(1), Pt(911, 701));
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, true}));
    Key(Qt::Key_F2);
    EXPECT_EQ(Working(1), Pt(1, 701));

    // Mirror the state: the frame on show is committed first; Restore Frame
    // has nothing to drop afterwards.
    Key(Qt::Key_F3);
    tTactics Want = T;
    MirrorState(Want, 0);
    Click(Editor->btnSave);
    Bytes Saved = ReadBytes(File);
    EXPECT_EQ(Saved, FileImage(Want));
    Key(Qt::Key_F3);
    Click(Editor->btnSave);
    EXPECT_EQ(ReadBytes(File), FileImage(T));

    // Copy the frame to every zone; undone whole.
    Key(Qt::Key_F4);
    for (int Z = 1; Z <= 12; ++Z)
        EXPECT_EQ(Editor->FWorking.At(1, Z), T.At(1, 1)) << Z;
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, false}));
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Editor->FWorking, T);

    // A position whose mirror image does not fit (one a file holds; the
    // editing rules never store it): an error, nothing changed.
    tTactics Odd = T;
    Odd.At(2, 1) = Pt(-32000, 0);
    Open(Odd, "odd.tac");
    Editor->Session().SetPairs(TPairs());
    const tTactics Held = Editor->FWorking;
    MessageAnswers Errors;
    Key(Qt::Key_F2);
    ProcessEvents();
    ASSERT_EQ(Errors.Asked.size(), 1u);
    EXPECT_NE(Errors.Asked[0].Text.toStdString().find("Frame 1 cannot be mirrored: shirt 3"), std::string::npos);
    EXPECT_EQ(Editor->FWorking, Held);
}

// With every aid off the view is PaintPitchView's; the ghost and the mark
// draw only while they are on.
TEST_F(EditorAidsTest, AidsDrawOnlyWhileOn)
{
    Open(CentreTactics());
    Drag(Centre, {{140, 250}});
    Press({30, 30}); // zone 12: the ghost is frame 1
    Release({30, 30});
    EXPECT_EQ(Shown(), Plain());
    Key(Qt::Key_F5);
    EXPECT_NE(Shown(), Plain());
    TPitchView Ghosted = MakePitchView(Editor->FWorking, 0, 12, PitchViewWidth, PitchViewHeight);
    Ghosted.Ghost = &Editor->FWorking;
    Ghosted.GhostFrame = 1;
    EXPECT_EQ(Shown(), Expected(Ghosted));
    Key(Qt::Key_F5);
    EXPECT_EQ(Shown(), Plain());

    FocusView();
    EXPECT_EQ(Shown(), Plain());
    Key(Qt::Key_2);
    EXPECT_NE(Shown(), Plain());
    Key(Qt::Key_Tab);
    EXPECT_EQ(Shown(), Plain());

    // Composed for a dense screen, the view is the picture painted at that
    // scale; at 1 it is the view's own pixels.
    EXPECT_EQ(Editor->ComposeAt(1.0), Shown());
    QImage Twice(2 * PitchViewWidth, 2 * PitchViewHeight, QImage::Format_RGB32);
    {
        QPainter P(&Twice);
        P.scale(2, 2);
        PaintPitchView(P, MakePitchView(Editor->FWorking, 0, 12, PitchViewWidth, PitchViewHeight));
    }
    QImage Dense = Editor->ComposeAt(2.0);
    Dense.setDevicePixelRatio(1.0);
    EXPECT_EQ(Dense, Twice);
    EXPECT_EQ(Editor->ComposeAt(1.5).size(), QSize(381, 549));
}

TEST_F(EditorAidsTest, ReadoutNamesThePlayerOrTheStateZoneAndFrame)
{
    Open(CentreTactics());
    EXPECT_EQ(Editor->ReadoutAt(Centre.x() + 3, Centre.y()).toStdString(), "Shirt 2 at X 456, Y 696");
    EXPECT_EQ(Editor->ReadoutAt(30, 30).toStdString(), "No Possession, zone 12, frame 12");
    ChooseState(13);
    EXPECT_EQ(Editor->ReadoutAt(200, 30).toStdString(), "Taking Corners, zone 2, frame 148");
    // Through the tooltip event, as the pointer resting on the view asks.
    QHelpEvent Help(QEvent::ToolTip, Centre, Editor->pbxRender->mapToGlobal(Centre));
    QApplication::sendEvent(Editor->pbxRender, &Help);
    EXPECT_EQ(QToolTip::text().toStdString(), "Shirt 2 at X 456, Y 696");
    QToolTip::hideText();
}

TEST_F(EditorAidsTest, KeysListAndWindowIcon)
{
    Open(CentreTactics());
    MessageAnswers Answers;
    Key(Qt::Key_F1);
    ASSERT_EQ(Answers.Asked.size(), 1u);
    const std::string Text = Answers.Asked[0].Text.toStdString();
    for (const char* K : {"Ctrl+Z", "Ctrl+Y", "Ctrl+Shift+Z", "F2", "F3", "F4", "F5", "Arrows", "Space"})
        EXPECT_NE(Text.find(K), std::string::npos) << K;
    EXPECT_EQ(Answers.Asked[0].Caption.toStdString(), "Keys");
    const QList<QSize> Sizes = Editor->windowIcon().availableSizes();
    EXPECT_TRUE(Sizes.contains(QSize(48, 48)) && Sizes.contains(QSize(256, 256)));
}

// Every key the window answers is in the F1 list: the window's and the
// view's actions, the buttons' accelerators, Enter and Esc. The view's keys
// act only while it has the focus, so the arrows stay the state list's.
TEST_F(EditorAidsTest, TheKeysListHoldsEveryKeyTheWindowAnswers)
{
    Open(CentreTactics());
    MessageAnswers Answers;
    Key(Qt::Key_F1);
    ASSERT_EQ(Answers.Asked.size(), 1u);
    const QString Html = Answers.Asked[0].Text;

    // The first cell of each row: keys by their names, "Arrows" for the four.
    QList<QKeySequence> Listed;
    const QRegularExpression KeyCell(QStringLiteral("<tr><td[^>]*>([^<]*)</td><td>"));
    for (auto Match = KeyCell.globalMatch(Html); Match.hasNext();) {
        QString Keys = Match.next().captured(1);
        Keys.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        for (const QString& Name : Keys.split(QStringLiteral(", "))) {
            if (Name.endsWith(QStringLiteral("Arrows"))) {
                const QString Mods = Name.chopped(6);
                for (const char* Arrow : {"Left", "Right", "Up", "Down"})
                    Listed.append(QKeySequence::fromString(Mods + QLatin1String(Arrow), QKeySequence::NativeText));
            } else {
                Listed.append(QKeySequence::fromString(Name, QKeySequence::NativeText));
            }
        }
    }
    ASSERT_GT(Listed.size(), 30);

    QList<QKeySequence> Answered{QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Escape)};
    for (const QAction* Action : Editor->findChildren<QAction*>())
        Answered.append(Action->shortcuts());
    for (const QAbstractButton* Button : Editor->findChildren<QAbstractButton*>())
        if (const QKeySequence Mnemonic = QKeySequence::mnemonic(Button->text()); !Mnemonic.isEmpty())
            Answered.append(Mnemonic);
    EXPECT_TRUE(Editor->findChildren<QShortcut*>().isEmpty()) << "keys are actions";
    for (const QKeySequence& Keys : Answered)
        EXPECT_TRUE(Listed.contains(Keys)) << Keys.toString().toStdString();
    for (const QAction* Action : Editor->pbxRender->actions())
        EXPECT_EQ(Action->shortcutContext(), Qt::WidgetShortcut) << Action->text().toStdString();

    // The view's keys, from the view: a player chosen and moved.
    FocusView();
    Key(Qt::Key_2);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(Working(1), Pt(472, 696));
    // The same keys in the state list are the list's.
    Editor->lstState->setFocus();
    Key(Qt::Key_Down);
    Key(Qt::Key_Right, Qt::ShiftModifier);
    Key(Qt::Key_Left);
    EXPECT_EQ(Editor->FStateIndex, 1);
    EXPECT_EQ(Editor->FZone, 1);
    EXPECT_EQ(Working(1), Pt(456, 696));
}
