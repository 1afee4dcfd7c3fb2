/*
 * Records edits as steps of changed positions and walks them for undo and redo. DiffStep or
 * DiffFrame builds a step by comparing two sets; TEditHistory holds the steps in a deque, with
 * FDone counting the applied ones and FSaved the count at the last save. Undo and Redo only move
 * FDone and return the step; the caller then writes it with ApplyStep, Forward false to undo and
 * true to redo.
 */
#include "EditHistory.h"

#include "platform/Errors.h"

namespace {

void DiffInto(TEditStep& Step, const tTactics& Before, const tTactics& After, int Frame)
{
    for (int P = 1; P <= PlayerCount; ++P)
        if (Before.At(P, Frame) != After.At(P, Frame))
            Step.Changes.push_back(
                {static_cast<uint8_t>(P), static_cast<uint8_t>(Frame), Before.At(P, Frame), After.At(P, Frame)});
}

} // namespace

TEditStep DiffStep(const tTactics& Before, const tTactics& After, int ShownFrame)
{
    TEditStep Step;
    Step.Frame = ShownFrame;
    for (int F = 1; F <= FrameCount; ++F)
        DiffInto(Step, Before, After, F);
    // Any change off the shown frame sets the flag; a step with no changes keeps it false.
    for (const TPointChange& C : Step.Changes)
        if (C.Frame != ShownFrame)
            Step.SeveralFrames = true;
    Step.Changes.shrink_to_fit();
    return Step;
}

TEditStep DiffFrame(const tTactics& Before, const tTactics& After, int Frame)
{
    if (Frame < 1 || Frame > FrameCount)
        throw ERangeError("Range check error");
    TEditStep Step;
    Step.Frame = Frame;
    DiffInto(Step, Before, After, Frame);
    Step.Changes.shrink_to_fit();
    return Step;
}

void ApplyStep(tTactics& Tactics, const TEditStep& Step, bool Forward)
{
    for (const TPointChange& C : Step.Changes)
        Tactics.At(C.Player, C.Frame) = Forward ? C.After : C.Before;
}

void TEditHistory::Push(TEditStep Step)
{
    if (Step.Empty())
        return;
    FSteps.erase(FSteps.begin() + static_cast<std::ptrdiff_t>(FDone), FSteps.end());
    // A save point among the steps just dropped can never be reached again; one at FDone stays
    // reachable, one undo away.
    if (FSaved != Unreachable && FSaved > FDone)
        FSaved = Unreachable;
    FSteps.push_back(std::move(Step));
    // Dropping the oldest step shifts every index down by one; a save point at 0, before that
    // step, is lost.
    if (FSteps.size() > MaxSteps) {
        FSteps.pop_front();
        if (FSaved != Unreachable)
            FSaved = FSaved == 0 ? Unreachable : FSaved - 1;
    }
    FDone = FSteps.size();
}

const TEditStep* TEditHistory::Undo()
{
    if (!CanUndo())
        return nullptr;
    return &FSteps[--FDone];
}

const TEditStep* TEditHistory::Redo()
{
    if (!CanRedo())
        return nullptr;
    return &FSteps[FDone++];
}

void TEditHistory::Clear()
{
    FSteps.clear();
    FDone = 0;
    FSaved = 0;
}

size_t TEditHistory::MemoryBytes() const
{
    size_t Bytes = sizeof(*this);
    for (const TEditStep& S : FSteps)
        Bytes += sizeof(S) + S.Changes.capacity() * sizeof(TPointChange);
    return Bytes;
}
