#include "PageEditor.h"

#include "platform/Errors.h"
#include "tactics/Editing.h"
#include "tactics/Mirror.h"

#include <string>

namespace {

tPitchPoint ViewPoint(int X, int Y)
{
    if (X < INT16_MIN || X > INT16_MAX || Y < INT16_MIN || Y > INT16_MAX)
        throw ERangeError("Range check error");
    return {static_cast<int16_t>(X), static_cast<int16_t>(Y)};
}

} // namespace

TPageEditor::TPageEditor(const tTactics& FileOrder) : FTactics(FileOrder)
{
    SwapTactics(FTactics);
    FPitchRect = PitchRectOf(PitchViewWidth, PitchViewHeight);
    SelectState(0);
}

void TPageEditor::SelectState(int Index)
{
    if (Index < 0 || Index >= GameStateCount)
        throw ERangeError("Range check error");
    if (Index == FStateIndex)
        return;
    EndPointer();
    if (FStateIndex >= 0)
        CommitFrame();
    FStateIndex = Index;
    BuildZones();
    LoadFrame();
}

void TPageEditor::BuildZones()
{
    FZoneCount = BuildZoneRects(GameStates[FStateIndex].Layout, PitchViewWidth, PitchViewHeight, FZones);
    if (FZone < 1 || FZone > FZoneCount)
        FZone = 1;
}

void TPageEditor::LoadFrame()
{
    const int Frame = FrameOf(FStateIndex, FZone);
    if (FFrame != 0 && Frame != FFrame)
        FGhostFrame = FFrame;
    FFrame = Frame;
    FWorking = FTactics;
    FFrameModified = false;
}

void TPageEditor::CommitFrame()
{
    FTactics = FWorking;
    FFrameModified = false;
}

void TPageEditor::SelectZoneAt(int X, int Y)
{
    const int Zone = ZoneAt(FZones, FZoneCount, X, Y);
    if (Zone > 0 && Zone != FZone) {
        FZone = Zone;
        CommitFrame();
        LoadFrame();
    }
}

void TPageEditor::MouseDown(bool LeftAlone, int X, int Y)
{
    FDragPlayer = -1;
    if (LeftAlone) {
        const THit Hit = PlayerAt(FWorking, FFrame, FPitchRect, X, Y);
        if (Hit.Player > 0) {
            FDragPlayer = Hit.Player;
            FDragDX = Hit.DX;
            FDragDY = Hit.DY;
        }
    }
    if (FDragPlayer == -1)
        SelectZoneAt(X, Y);
}

void TPageEditor::MouseMove(int X, int Y)
{
    if (FDragPlayer == -1) {
        SelectZoneAt(X, Y);
        return;
    }
    if (FDragPlayer <= 0)
        return;
    tPitchPoint P;
    try {
        P = ClampToPitch(MapPoint(ViewPoint(X + FDragDX, Y + FDragDY), FPitchRect, PitchBounds), FFrame);
    } catch (...) {
        // A point that cannot be mapped ends the drag where the last good
        // move put the player.
        EndPointer();
        throw;
    }
    // One undo step from the drag's first move to its release.
    if (FDragStepPlayer != FDragPlayer || FDragStepFrame != FFrame) {
        FlushDrag();
        FDragStepPlayer = FDragPlayer;
        FDragStepFrame = FFrame;
        FDragStepBefore = FWorking.At(FDragPlayer, FFrame);
    }
    FWorking.At(FDragPlayer, FFrame) = P;
    if (!FFrameModified) {
        FFrameModified = true;
        FModified = true;
    }
}

void TPageEditor::MouseUp()
{
    EndPointer();
}

void TPageEditor::EndPointer()
{
    FDragPlayer = 0;
    FlushDrag();
}

void TPageEditor::FlushDrag()
{
    if (FDragStepPlayer == 0)
        return;
    TEditStep Step;
    Step.Frame = FDragStepFrame;
    const tPitchPoint After = FWorking.At(FDragStepPlayer, FDragStepFrame);
    if (After != FDragStepBefore)
        Step.Changes.push_back({static_cast<uint8_t>(FDragStepPlayer), static_cast<uint8_t>(FDragStepFrame),
                                FDragStepBefore, After});
    FDragStepPlayer = 0;
    FHistory.Push(std::move(Step));
}

void TPageEditor::Copy()
{
    for (int P = 1; P <= PlayerCount; ++P)
        FCopy[P] = FWorking.At(P, FFrame);
    FHasCopy = true;
}

void TPageEditor::Paste()
{
    if (!FHasCopy)
        return;
    EndPointer();
    const tTactics Before = FWorking;
    for (int P = 1; P <= PlayerCount; ++P)
        FWorking.At(P, FFrame) = FCopy[P];
    FFrameModified = true;
    FModified = true;
    FHistory.Push(DiffFrame(Before, FWorking, FFrame));
}

void TPageEditor::Restore()
{
    EndPointer();
    const tTactics Before = FWorking;
    LoadFrame();
    FHistory.Push(DiffFrame(Before, FWorking, FFrame));
}

void TPageEditor::ShowFrame(int Frame)
{
    if (Frame == FFrame)
        return;
    int State = 0;
    int Zone = 0;
    if (!StateAndZoneOfFrame(Frame, State, Zone))
        throw ERangeError("Range check error");
    CommitFrame();
    if (State != FStateIndex) {
        FStateIndex = State;
        BuildZones();
    }
    FZone = Zone;
    LoadFrame();
}

void TPageEditor::ApplyHistoryStep(const TEditStep& Step, bool Forward)
{
    ShowFrame(Step.Frame);
    if (Step.SeveralFrames) {
        CommitFrame();
        ApplyStep(FTactics, Step, Forward);
        LoadFrame();
    } else {
        ApplyStep(FWorking, Step, Forward);
        FFrameModified = true;
    }
    FModified = true;
}

void TPageEditor::Undo()
{
    EndPointer();
    if (const TEditStep* Step = FHistory.Undo())
        ApplyHistoryStep(*Step, /*Forward=*/false);
}

void TPageEditor::Redo()
{
    EndPointer();
    if (const TEditStep* Step = FHistory.Redo())
        ApplyHistoryStep(*Step, /*Forward=*/true);
}

void TPageEditor::ChangedFrame(const tTactics& Before)
{
    TEditStep Step = DiffFrame(Before, FWorking, FFrame);
    if (Step.Empty())
        return;
    FFrameModified = true;
    FModified = true;
    FHistory.Push(std::move(Step));
}

void TPageEditor::ChangeSeveralFrames(const tTactics& After)
{
    TEditStep Step = DiffStep(FWorking, After, FFrame);
    if (Step.Empty())
        return;
    Step.SeveralFrames = true;
    CommitFrame();
    FTactics = After;
    LoadFrame();
    FModified = true;
    FHistory.Push(std::move(Step));
}

void TPageEditor::MirrorFrame()
{
    EndPointer();
    const tTactics Before = FWorking;
    ::MirrorFrame(FWorking, FFrame);
    ChangedFrame(Before);
}

void TPageEditor::MirrorState()
{
    EndPointer();
    tTactics After = FWorking;
    ::MirrorState(After, FStateIndex);
    ChangeSeveralFrames(After);
}

void TPageEditor::CopyToState()
{
    EndPointer();
    tTactics After = FWorking;
    CopyFrameToState(After, FStateIndex, FZone);
    ChangeSeveralFrames(After);
}

void TPageEditor::ChoosePlayer(int Player)
{
    if (Player < 1 || Player > PlayerCount)
        throw ERangeError("Range check error");
    FKeyPlayer = Player;
}

void TPageEditor::Nudge(int DX, int DY)
{
    if (FKeyPlayer == 0)
        return;
    EndPointer();
    const tTactics Before = FWorking;
    tPitchPoint& P = FWorking.At(FKeyPlayer, FFrame);
    P = NudgePoint(P, FFrame, DX, DY);
    ChangedFrame(Before);
}

void TPageEditor::NeighbourZone(int DColumn, int DRow)
{
    const int Zone = ::NeighbourZone(GameStates[FStateIndex].Layout, FZone, DColumn, DRow);
    if (Zone != FZone) {
        EndPointer();
        FZone = Zone;
        CommitFrame();
        LoadFrame();
    }
}

tTactics TPageEditor::SaveBytes()
{
    EndPointer();
    CommitFrame();
    tTactics FileOrder = FTactics;
    SwapTactics(FileOrder);
    return FileOrder;
}

void TPageEditor::MarkSaved()
{
    FFrameModified = false;
    FModified = false;
}

TPitchFrame TPageEditor::View() const
{
    TPitchFrame V;
    V.Tactics = &FWorking;
    V.Frame = FFrame;
    V.ZoneCount = FZoneCount;
    V.Zone = FZone;
    for (int I = 1; I <= FZoneCount; ++I)
        V.Zones[I] = FZones[I];
    V.PitchRect = FPitchRect;
    V.Width = PitchViewWidth;
    V.Height = PitchViewHeight;
    if (FGhost && FGhostFrame > 0) {
        V.Ghost = &FWorking;
        V.GhostFrame = FGhostFrame;
    }
    V.MarkedPlayer = FKeyPlayer;
    return V;
}

std::string TPageEditor::ReadoutAt(int X, int Y) const
{
    const THit Hit = PlayerAt(FWorking, FFrame, FPitchRect, X, Y);
    if (Hit.Player > 0) {
        const tPitchPoint P = FWorking.At(Hit.Player, FFrame);
        return "Shirt " + std::to_string(Hit.Player + 1) + " at X " + std::to_string(P.X) + ", Y " +
               std::to_string(P.Y);
    }
    const int Zone = ZoneAt(FZones, FZoneCount, X, Y);
    if (Zone < 1)
        return std::string();
    return std::string(GameStates[FStateIndex].Name) + ", zone " + std::to_string(Zone) + ", frame " +
           std::to_string(FrameOf(FStateIndex, Zone));
}
