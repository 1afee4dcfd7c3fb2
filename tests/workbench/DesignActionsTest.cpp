// The design aids in the workbench, with real pointer events and keys:
// Ctrl+click and the Shift band select players, a drag or the arrows move
// them all, Swap Positions, a double click places a player exactly, the grid
// snaps drags, pins on the overview mark anchors, Fill State, Copy State To
// and Pairs. Ctrl+Z restores each.
#include "WorkbenchFixture.h"
#include "workbench/DesignActions.h"
#include "workbench/PitchCanvas.h"
#include "workbench/Workbench.h"
#include "workbench/ZoneOverview.h"

#include "tactics/Fill.h"
#include "tactics/Mirror.h"
#include "tactics/Pairs.h"
#include "tactics/Templates.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSpinBox>

#include <cstdlib>
#include <optional>

namespace {

class DesignActionsTest : public WorkbenchFixture {
protected:
    void OpenBench(const tTactics& T)
    {
        Open(T);
        PressF6(true);
        if (HasFatalFailure())
            return;
        Design = Bench->Design;
        ASSERT_TRUE(Design);
    }
    TEditSession& S() const { return Editor->Session(); }
    QWidget* View() const { return Bench->Pitch->viewport(); }
    QPoint At(int Player) const
    {
        return Bench->Pitch->ViewportPointOf(S().Working().At(Player, S().Frame())).toPoint();
    }
    void Click(int Player, Qt::KeyboardModifiers Mods)
    {
        QTest::mouseClick(View(), Qt::LeftButton, Mods, At(Player));
    }
    void DragBy(int Player, QPoint By, Qt::KeyboardModifiers Mods = {})
    {
        const QPoint From = At(Player);
        QTest::mousePress(View(), Qt::LeftButton, Mods, From);
        QTest::mouseMove(View(), From + By / 2);
        QTest::mouseMove(View(), From + By);
        QTest::mouseRelease(View(), Qt::LeftButton, Mods, From + By);
    }
    void Undo() { Bench->actUndo->trigger(); }
    tPitchPoint Shown(int Player) const { return S().Working().At(Player, S().Frame()); }

    TDesignActions* Design = nullptr;
};

} // namespace

// Ctrl+click adds and removes; dragging one selected player moves all of
// them by as much, each kept on the pitch; Ctrl+Z puts them back at once.
TEST_F(DesignActionsTest, CtrlClickSelectsAndADragMovesTheSelection)
{
    const tTactics T = InSightTactics();
    OpenBench(T);
    Click(2, Qt::ControlModifier);
    Click(5, Qt::ControlModifier);
    Click(7, Qt::ControlModifier);
    Click(5, Qt::ControlModifier);
    EXPECT_EQ(S().Selection(), (std::vector<int>{2, 7}));
    EXPECT_TRUE(S().Working() == T) << "selecting moves nobody";
    EXPECT_EQ(S().History().Count(), 0u);

    DragBy(2, QPoint(40, -30));
    const int DX = Shown(2).X - T.At(2, 1).X;
    const int DY = Shown(2).Y - T.At(2, 1).Y;
    EXPECT_GT(DX, 0);
    EXPECT_LT(DY, 0);
    EXPECT_EQ(Shown(7), Pt(T.At(7, 1).X + DX, T.At(7, 1).Y + DY));
    for (int P : {1, 3, 4, 5, 6, 8, 9, 10})
        EXPECT_EQ(Shown(P), T.At(P, 1)) << P;
    EXPECT_EQ(S().History().Count(), 1u);
    EXPECT_TRUE(Editor->btnRestore->isEnabled());
    Undo();
    EXPECT_TRUE(S().Working() == T);

    // Far to the right: player 7 stops at the touchline, player 2 goes on.
    DragBy(2, QPoint(2000, 0));
    EXPECT_EQ(Shown(7).X, 912);
    EXPECT_EQ(Shown(2).X, 912);
    Undo();
    DragBy(2, QPoint(Bench->Pitch->ViewportPointOf(Pt(700, 0)).toPoint().x() - At(2).x(), 0));
    EXPECT_EQ(Shown(7).X, 912);
    EXPECT_LT(Shown(2).X, 912);
    EXPECT_EQ(Shown(2).Y, T.At(2, 1).Y);
    Undo();
    EXPECT_TRUE(S().Working() == T);
}

// Shift+drag from an empty spot draws a band that selects the players in it;
// the arrows then move them all, one step each press.
TEST_F(DesignActionsTest, TheBandSelectsAndTheArrowsMoveTheSelection)
{
    const tTactics T = InSightTactics();
    OpenBench(T);
    // A band round players 1 to 4 (X 80..320, Y 750..950).
    const QPoint From = Bench->Pitch->ViewportPointOf(Pt(40, 700)).toPoint();
    const QPoint To = Bench->Pitch->ViewportPointOf(Pt(360, 1000)).toPoint();
    ASSERT_EQ(Design->PlayerAtViewport(From), 0);
    QTest::mousePress(View(), Qt::LeftButton, Qt::ShiftModifier, From);
    QTest::mouseMove(View(), (From + To) / 2);
    EXPECT_TRUE(Design->Banding());
    QTest::mouseMove(View(), To);
    QTest::mouseRelease(View(), Qt::LeftButton, Qt::ShiftModifier, To);
    EXPECT_FALSE(Design->Banding());
    EXPECT_EQ(S().Selection(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_TRUE(S().Working() == T);
    EXPECT_EQ(S().Zone(), 1) << "a band chooses no zone";

    Bench->Pitch->setFocus();
    QTest::keyClick(Bench->Pitch, Qt::Key_Right);
    QTest::keyClick(Bench->Pitch, Qt::Key_Up, Qt::ShiftModifier);
    for (int P = 1; P <= PlayerCount; ++P)
        EXPECT_EQ(Shown(P), P <= 4 ? Pt(T.At(P, 1).X + 1, T.At(P, 1).Y - 16) : T.At(P, 1)) << P;
    EXPECT_EQ(S().History().Count(), 2u);
    Undo();
    Undo();
    EXPECT_TRUE(S().Working() == T);
    // Esc clears the selection; the arrows are the chosen player's again.
    QTest::keyClick(Bench->Pitch, Qt::Key_Escape);
    EXPECT_TRUE(S().Selection().empty());
    QTest::keyClick(Bench->Pitch, Qt::Key_Right);
    EXPECT_TRUE(S().Working() == T);
}

// Swap Positions exchanges two selected players in one step.
TEST_F(DesignActionsTest, SwapPositionsOfTwoSelectedPlayers)
{
    const tTactics T = InSightTactics();
    OpenBench(T);
    EXPECT_FALSE(Design->actSwap->isEnabled());
    Click(3, Qt::ControlModifier);
    Click(8, Qt::ControlModifier);
    ASSERT_TRUE(Design->actSwap->isEnabled());
    Design->actSwap->trigger();
    EXPECT_EQ(Shown(3), T.At(8, 1));
    EXPECT_EQ(Shown(8), T.At(3, 1));
    EXPECT_EQ(S().History().Count(), 1u);
    Undo();
    EXPECT_TRUE(S().Working() == T);
}

// A double click on a player asks for X and Y; the answer is clamped as a
// drag is (the kick-off rule included) and is one step.
TEST_F(DesignActionsTest, DoubleClickPlacesAPlayerExactly)
{
    const tTactics T = InSightTactics();
    OpenBench(T);
    struct Row { int State; int X, Y; tPitchPoint Stored; };
    const Row Rows[] = {{0, 123, 456, Pt(123, 456)}, {17, 500, 100, Pt(500, 696)}};
    for (const Row& R : Rows) {
        S().ChooseState(R.State);
        const tTactics Before = S().Working();
        int Asked = 0;
        ModalAnswers Answer([&](QDialog& D) {
            ++Asked;
            auto* X = D.findChild<QSpinBox*>(QStringLiteral("spnX"));
            auto* Y = D.findChild<QSpinBox*>(QStringLiteral("spnY"));
            EXPECT_TRUE(X && Y);
            if (!X || !Y)
                return int(QDialog::Rejected);
            EXPECT_EQ(X->value(), Before.At(4, S().Frame()).X);
            X->setValue(R.X);
            Y->setValue(R.Y);
            return int(QDialog::Accepted);
        });
        QTest::mouseDClick(View(), Qt::LeftButton, {}, At(4));
        ProcessEvents();
        EXPECT_EQ(Asked, 1);
        EXPECT_EQ(Shown(4), R.Stored);
        EXPECT_EQ(S().History().Count(), 1u);
        Undo();
        EXPECT_TRUE(S().Working() == Before);
        Bench->actRedo->trigger();
        Undo();
    }
    // Cancel places nobody.
    ModalAnswers Cancel([](QDialog&) { return int(QDialog::Rejected); });
    QTest::mouseDClick(View(), Qt::LeftButton, {}, At(4));
    ProcessEvents();
    EXPECT_TRUE(S().Working() == T);
}

// With the grid on, a drag lands on a grid point; each size from the menu.
TEST_F(DesignActionsTest, TheGridSnapsDragsToItsPoints)
{
    const tTactics T = InSightTactics();
    OpenBench(T);
    for (QAction* Grid : {Design->actGrid16, Design->actGrid32, Design->actGrid64}) {
        Grid->trigger();
        ASSERT_EQ(S().Grid(), Grid->data().toInt());
        EXPECT_TRUE(Grid->isChecked());
        DragBy(6, QPoint(37, -23));
        const tPitchPoint P = Shown(6);
        EXPECT_EQ(P.X % S().Grid(), 0) << P.X;
        EXPECT_EQ(P.Y % S().Grid(), 0) << P.Y;
        EXPECT_NE(P, T.At(6, 1));
        Undo();
        EXPECT_TRUE(S().Working() == T);
    }
    Design->actNextGrid->trigger();
    EXPECT_EQ(S().Grid(), 0);
    EXPECT_TRUE(Design->actGridOff->isChecked());
    DragBy(6, QPoint(37, -23));
    EXPECT_TRUE(Shown(6).X % 16 != 0 || Shown(6).Y % 16 != 0);
}

// Pins on the overview mark anchors; Fill State fills from them in one step;
// View -> Symmetric and the editor's F7 are one switch.
TEST_F(DesignActionsTest, PinsFillAndSymmetricFromTheMenus)
{
    const tTactics T = InSightTactics();
    OpenBench(T);
    for (int Zone : {1, 4, 9, 12})
        QTest::mouseClick(Bench->Overview, Qt::LeftButton, {}, Design->PinRect(Zone).center());
    EXPECT_EQ(S().Anchors(0), (std::vector<int>{1, 4, 9, 12}));
    EXPECT_EQ(S().Zone(), 1) << "a pin chooses no zone";
    EXPECT_TRUE(Design->actToggleAnchor->isChecked());
    tTactics Want = T;
    FillState(Want, 0, {1, 4, 9, 12});
    Design->actFillState->trigger();
    EXPECT_TRUE(S().Working() == Want);
    Undo();
    EXPECT_TRUE(S().Working() == T);

    Design->actSymmetric->trigger();
    EXPECT_TRUE(S().Symmetric());
    DragBy(1, QPoint(-20, 0));
    const int Partner = S().Pairs().Partner(1);
    const TFramePlayer Image = MirrorPlace(1, 1, S().Pairs());
    EXPECT_EQ(S().Working().At(Image.Player, Image.Frame).X, 912 - Shown(1).X);
    EXPECT_EQ(Image.Player, Partner);
    Undo();
    EXPECT_TRUE(S().Working() == T);
    Editor->activateWindow();
    QTest::keyClick(Editor.get(), Qt::Key_F7);
    EXPECT_FALSE(Design->actSymmetric->isChecked());
}

// Edit -> Pairs... shows the inferred pairs and sets others for the session;
// Copy State To... copies to the states ticked.
TEST_F(DesignActionsTest, PairsAndCopyStateToDialogs)
{
    const tTactics T = MakeTemplate(0);
    OpenBench(T);
    {
        ModalAnswers Answer([](QDialog& D) {
            auto* Edit = D.findChild<QLineEdit*>(QStringLiteral("edtPairs"));
            EXPECT_EQ(Edit->text().toStdString(), "2:3 4:5 6:7 8:9 10:11");
            Edit->setText(QStringLiteral("2:3"));
            return int(QDialog::Accepted);
        });
        Design->actPairs->trigger();
    }
    EXPECT_EQ(PairsText(S().Pairs()), "2:3 4:4 5:5 6:6 7:7 8:8 9:9 10:10 11:11");
    EXPECT_EQ(PairsText(S().InferredPairs()), "2:3 4:5 6:7 8:9 10:11");
    {
        ModalAnswers Answer([](QDialog& D) {
            auto* List = D.findChild<QListWidget*>(QStringLiteral("lstStates"));
            EXPECT_EQ(List->count(), 11);
            List->item(0)->setCheckState(Qt::Checked); // Opposition has Possession
            List->item(3)->setCheckState(Qt::Checked); // Player 4 has Possession
            return int(QDialog::Accepted);
        });
        Design->actCopyStateTo->trigger();
    }
    tTactics Want = T;
    CopyState(Want, 0, {1, 4});
    EXPECT_TRUE(S().Working() == Want);
    EXPECT_EQ(S().History().Count(), 1u);
    Undo();
    EXPECT_TRUE(S().Working() == T);
}

// The menus hold every aid, and the Keys list names them with their keys.
TEST_F(DesignActionsTest, MenusAndKeysListTellTheAids)
{
    OpenBench(InSightTactics());
    for (QAction* A : Design->Actions())
        EXPECT_GE(A->associatedObjects().size(), 2) << A->text().toStdString(); // the window and a menu
    const QString Keys = Bench->KeysText();
    for (const char* Text : {"Symmetric", "F7", "Fill State", "Shift+F8", "Anchor Zone", "F8", "Pairs", "Swap Positions",
                             "Live Fill", "Grid", "Ctrl+G", "New From Template", "Ctrl+click", "Shift+drag",
                             "Double-click"})
        EXPECT_TRUE(Keys.contains(QLatin1String(Text))) << Text;
}

// View -> Live Fill: a drag of a player in an anchor zone fills the state on
// every move; the drag and its fill are one step.
TEST_F(DesignActionsTest, LiveFillWhileAnAnchorIsDragged)
{
    const tTactics T = InSightTactics();
    OpenBench(T);
    S().SetAnchor(0, 1, true);
    S().SetAnchor(0, 12, true);
    Design->actLiveFill->trigger();
    EXPECT_TRUE(S().LiveFill());
    DragBy(5, QPoint(-30, -40));
    tTactics Want = T;
    Want.At(5, 1) = Shown(5);
    ASSERT_NE(Shown(5), T.At(5, 1));
    FillState(Want, 0, {1, 12});
    EXPECT_TRUE(S().Working() == Want);
    EXPECT_EQ(S().History().Count(), 1u);
    EXPECT_FALSE(Editor->btnRestore->isEnabled()) << "committed with the fill";
    Undo();
    EXPECT_TRUE(S().Working() == T);
    Design->actLiveFill->trigger();
    EXPECT_FALSE(S().LiveFill());
}
