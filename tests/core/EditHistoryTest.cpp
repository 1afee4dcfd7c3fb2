#include "support/TestFiles.h"
#include "tactics/EditHistory.h"

namespace {

tPitchPoint P(int X, int Y) { return {static_cast<int16_t>(X), static_cast<int16_t>(Y)}; }

TEditStep Move(int Player, int Frame, tPitchPoint From, tPitchPoint To)
{
    TEditStep S;
    S.Frame = Frame;
    S.Changes.push_back({uint8_t(Player), uint8_t(Frame), From, To});
    return S;
}

} // namespace

TEST(EditHistory, UndoRedoAndANewStepDropsWhatWasUndone)
{
    TEditHistory H;
    EXPECT_EQ(H.Undo(), nullptr);
    H.Push(TEditStep{}); // nothing changed: not recorded
    EXPECT_FALSE(H.CanUndo());
    H.Push(Move(1, 1, P(0, 0), P(1, 1)));
    H.Push(Move(2, 5, P(0, 0), P(2, 2)));
    ASSERT_TRUE(H.CanUndo());
    EXPECT_EQ(H.Undo()->Frame, 5);
    EXPECT_TRUE(H.CanRedo());
    EXPECT_EQ(H.Redo()->Frame, 5);
    EXPECT_EQ(H.Redo(), nullptr);
    EXPECT_EQ(H.Undo()->Frame, 5);
    H.Push(Move(3, 9, P(0, 0), P(3, 3)));
    EXPECT_FALSE(H.CanRedo());
    EXPECT_EQ(H.Count(), 2u);
    EXPECT_EQ(H.Undo()->Frame, 9);
    EXPECT_EQ(H.Undo()->Frame, 1);
    EXPECT_EQ(H.Undo(), nullptr);
}

TEST(EditHistory, StepsHoldOnlyWhatChangedAndApplyBothWays)
{
    tTactics A;
    FillDefaultTactics(A);
    tTactics B = A;
    B.At(3, 7) = P(10, 20);
    B.At(4, 150) = P(30, 40);
    const TEditStep Step = DiffStep(A, B, 7);
    EXPECT_EQ(Step.Changes.size(), 2u);
    EXPECT_TRUE(Step.SeveralFrames);
    EXPECT_FALSE(DiffStep(A, A, 7).SeveralFrames);
    EXPECT_EQ(DiffFrame(A, B, 7).Changes.size(), 1u);
    EXPECT_FALSE(DiffFrame(A, B, 7).SeveralFrames);
    tTactics T = A;
    ApplyStep(T, Step, true);
    EXPECT_EQ(T, B);
    ApplyStep(T, Step, false);
    EXPECT_EQ(T, A);
}

// Ten thousand drags fit in a few megabytes.
TEST(EditHistory, TenThousandStepsFitInAFewMegabytes)
{
    TEditHistory H;
    for (int I = 0; I < 10000; ++I)
        H.Push(Move(I % 10 + 1, I % 152 + 1, P(I, 0), P(I + 1, 0)));
    EXPECT_EQ(H.Count(), 10000u);
    EXPECT_LT(H.MemoryBytes(), 2u * 1024 * 1024) << H.MemoryBytes();
}

// The point of the last save: reached again by undo and redo, lost when the
// steps it lay among are dropped or the step it lay on is forgotten.
TEST(EditHistory, TheSavedPointIsReachedAgainUntilItsStepsAreGone)
{
    TEditHistory H;
    EXPECT_TRUE(H.AtSaved()) << "a new history stands where the set was loaded";
    H.Push(Move(1, 1, P(0, 0), P(1, 1)));
    EXPECT_FALSE(H.AtSaved());
    H.Undo();
    EXPECT_TRUE(H.AtSaved());
    H.Redo();
    H.MarkSaved();
    H.Push(Move(2, 1, P(0, 0), P(2, 2)));
    H.Undo();
    EXPECT_TRUE(H.AtSaved());
    H.Undo();
    EXPECT_FALSE(H.AtSaved());
    // A new step where the saved point lies ahead drops it for good.
    H.Push(Move(3, 1, P(0, 0), P(3, 3)));
    H.Undo();
    H.Undo();
    EXPECT_FALSE(H.AtSaved());
    H.Redo();
    EXPECT_FALSE(H.AtSaved());
    H.Clear();
    EXPECT_TRUE(H.AtSaved());

    // Saved before the oldest step: lost when that step is forgotten.
    for (size_t I = 0; I < TEditHistory::MaxSteps; ++I)
        H.Push(Move(1, 1, P(0, 0), P(1, 1)));
    while (H.CanUndo())
        H.Undo();
    EXPECT_TRUE(H.AtSaved());
    while (H.CanRedo())
        H.Redo();
    H.Push(Move(1, 1, P(0, 0), P(1, 1)));
    while (H.CanUndo())
        H.Undo();
    EXPECT_FALSE(H.AtSaved()) << "the load lay before the forgotten step";
    while (H.CanRedo())
        H.Redo();
    H.Undo();
    H.MarkSaved();
    H.Redo();
    H.Push(Move(1, 1, P(0, 0), P(1, 1)));
    EXPECT_EQ(H.Count(), TEditHistory::MaxSteps);
    H.Undo();
    H.Undo();
    EXPECT_TRUE(H.AtSaved()) << "one step older, the point is still there";
}
