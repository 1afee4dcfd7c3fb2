// The undo history of an edited tactics set. A step holds only the positions
// it changed, each with its value before and after, and the frame the user
// was looking at when the step was made, so that undoing it can show that
// frame again. Undo and redo walk the steps; a new step drops the ones that
// were undone.
#pragma once

#include "tactics/Common.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

struct TPointChange {
    uint8_t Player; // 1..10
    uint8_t Frame;  // 1..152
    tPitchPoint Before;
    tPitchPoint After;
};

struct TEditStep {
    int Frame = 0;             // the frame on show when the step was made
    bool SeveralFrames = false; // changes more than the frame on show
    std::vector<TPointChange> Changes;

    bool Empty() const { return Changes.empty(); }
};

// The changes between two sets over all 152 frames.
TEditStep DiffStep(const tTactics& Before, const tTactics& After, int ShownFrame);
// The changes of one frame.
TEditStep DiffFrame(const tTactics& Before, const tTactics& After, int Frame);

// Writes a step's After values (Forward) or its Before values into a set.
void ApplyStep(tTactics& Tactics, const TEditStep& Step, bool Forward);

class TEditHistory {
public:
    // Older steps are forgotten beyond this many.
    static constexpr size_t MaxSteps = 100000;

    // Records a step that has been applied; an empty one is not recorded.
    void Push(TEditStep Step);
    bool CanUndo() const { return FDone > 0; }
    bool CanRedo() const { return FDone < FSteps.size(); }
    // The step to undo (its Before values to be written); null when none.
    const TEditStep* Undo();
    // The step to redo (its After values to be written); null when none.
    const TEditStep* Redo();
    // Forgets every step; the point reached is the saved one.
    void Clear();

    // Marks the point reached now as the one where the set was last saved
    // (or loaded); AtSaved() tells whether undo and redo stand on it again.
    // Dropping the undone steps it lay among, or forgetting the oldest one
    // it lay on, makes it unreachable.
    void MarkSaved() { FSaved = FDone; }
    bool AtSaved() const { return FSaved == FDone; }

    size_t Count() const { return FSteps.size(); }
    // Heap and object bytes the steps hold, roughly.
    size_t MemoryBytes() const;

private:
    std::deque<TEditStep> FSteps;
    size_t FDone = 0; // steps 0..FDone-1 are applied
    static constexpr size_t Unreachable = static_cast<size_t>(-1);
    size_t FSaved = 0; // the value FDone had at the last save or load
};
