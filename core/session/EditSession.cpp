#include "EditSession.h"

#include "platform/Errors.h"
#include "tactics/Editing.h"
#include "tactics/Mirror.h"

#include <algorithm>
#include <exception>
#include <utility>

// Bracket of every public operation: the observers hear once, when the
// outermost one ends, of everything it changed. An operation that raises
// still tells them what it changed before it failed.
class TSessionOperation {
public:
    explicit TSessionOperation(TEditSession& Session)
        : FSession(Session), FUncaught(std::uncaught_exceptions())
    {
        ++FSession.FDepth;
    }
    TSessionOperation(const TSessionOperation&) = delete;
    TSessionOperation& operator=(const TSessionOperation&) = delete;

    ~TSessionOperation() noexcept(false)
    {
        if (--FSession.FDepth > 0 || FSession.FPending == 0)
            return;
        const TSessionChanges Changes = FSession.FPending;
        FSession.FPending = 0;
        // An observer may remove itself or another while it runs.
        const auto Observers = FSession.FObservers;
        const bool Unwinding = std::uncaught_exceptions() > FUncaught;
        for (const auto& Entry : Observers) {
            if (!Unwinding) {
                Entry.Observer(Changes);
                continue;
            }
            // The error on its way out is the one the user must see.
            try {
                Entry.Observer(Changes);
            } catch (...) {
            }
        }
    }

private:
    TEditSession& FSession;
    int FUncaught;
};

namespace {

void CheckPlayer(int Player, int Lowest)
{
    if (Player < Lowest || Player > PlayerCount)
        throw ERangeError("Range check error");
}

} // namespace

TEditSession::TEditSession(std::shared_ptr<TTacticsStore> Store)
{
    Open(std::move(Store));
}

void TEditSession::Open(std::shared_ptr<TTacticsStore> Store)
{
    tTactics Read{};
    Store->Load(Read);
    TSessionOperation Operation(*this);
    FStore = std::move(Store);
    FTactics = Read;
    FWorking = Read;
    FStateIndex = -1;
    FZone = 0;
    FFrame = 0;
    FZoneCount = 0;
    FPreviousFrame = 0;
    FHasCopy = false;
    std::fill(std::begin(FCopy), std::end(FCopy), tPitchPoint{});
    FHistory.Clear();
    FChosenPlayer = 0;
    FDragPlayer = 0;
    SetFlags(false, false);
    Notify(scPositions | scFrame | scFlags | scSelection | scHistory);
}

std::string TEditSession::DisplayName() const
{
    return FStore ? FStore->DisplayName() : std::string();
}

int TEditSession::AddObserver(TSessionObserver Observer)
{
    const int Id = FNextObserverId++;
    FObservers.push_back({Id, std::move(Observer)});
    return Id;
}

void TEditSession::RemoveObserver(int Id)
{
    FObservers.erase(std::remove_if(FObservers.begin(), FObservers.end(),
                                    [Id](const TObserverEntry& E) { return E.Id == Id; }),
                     FObservers.end());
}

void TEditSession::SetFlags(bool FrameModified, bool Modified)
{
    if (FrameModified == FFrameModified && Modified == FModified)
        return;
    FFrameModified = FrameModified;
    FModified = Modified;
    Notify(scFlags);
}

// ---------------------------------------------------------------------------
// Choosing what is on show

void TEditSession::ChooseState(int StateIndex)
{
    if (StateIndex < 0 || StateIndex >= GameStateCount)
        throw ERangeError("Range check error");
    if (StateIndex == FStateIndex)
        return;
    TSessionOperation Operation(*this);
    if (FStateIndex >= 0)
        CommitFrame();
    FStateIndex = StateIndex;
    FZoneCount = ZoneCountOf(GameStates[FStateIndex].Layout);
    // Zone 7 of one twelve-zone state is zone 7 of the next.
    if (FZone < 1 || FZone > FZoneCount)
        FZone = 1;
    Notify(scFrame);
    LoadFrame();
}

void TEditSession::ChooseZone(int Zone)
{
    if (FStateIndex < 0 || Zone < 1 || Zone > FZoneCount || Zone == FZone)
        return;
    TSessionOperation Operation(*this);
    FZone = Zone;
    CommitFrame();
    LoadFrame();
}

void TEditSession::ChooseNeighbourZone(int DColumn, int DRow)
{
    if (FStateIndex < 0)
        return;
    ChooseZone(NeighbourZone(Layout(), FZone, DColumn, DRow));
}

void TEditSession::ShowFrame(int Frame)
{
    if (Frame == FFrame)
        return;
    int State = 0;
    int Zone = 0;
    if (!StateAndZoneOfFrame(Frame, State, Zone))
        throw ERangeError("Range check error");
    TSessionOperation Operation(*this);
    CommitFrame();
    if (State != FStateIndex) {
        FStateIndex = State;
        FZoneCount = ZoneCountOf(GameStates[FStateIndex].Layout);
    }
    FZone = Zone;
    LoadFrame();
}

void TEditSession::LoadFrame()
{
    TSessionOperation Operation(*this);
    const int Frame = FrameOf(FStateIndex, FZone);
    if (Frame != FFrame) {
        if (FFrame != 0)
            FPreviousFrame = FFrame;
        FFrame = Frame;
        Notify(scFrame);
    }
    FWorking = FTactics;
    Notify(scPositions);
    SetFlags(false, FModified);
}

void TEditSession::CommitFrame()
{
    TSessionOperation Operation(*this);
    FTactics = FWorking;
    SetFlags(false, FModified);
}

// ---------------------------------------------------------------------------
// Dragging

void TEditSession::BeginDrag(int Player)
{
    CheckPlayer(Player, 1);
    TSessionOperation Operation(*this);
    EndDrag();
    FDragPlayer = Player;
    FDragFrame = FFrame;
    FDragBefore = FWorking.At(Player, FFrame);
}

void TEditSession::DragTo(tPitchPoint P)
{
    if (FDragPlayer == 0)
        return;
    TSessionOperation Operation(*this);
    // The frame changed under the drag (the state list moved by its keys):
    // what was dragged so far is a step of its own.
    if (FDragFrame != FFrame)
        BeginDrag(FDragPlayer);
    FWorking.At(FDragPlayer, FFrame) = ClampToPitch(P, FFrame);
    Notify(scPositions);
    SetFlags(true, true);
}

void TEditSession::EndDrag()
{
    if (FDragPlayer == 0)
        return;
    TSessionOperation Operation(*this);
    TEditStep Step;
    Step.Frame = FDragFrame;
    const tPitchPoint After = FWorking.At(FDragPlayer, FDragFrame);
    if (After != FDragBefore)
        Step.Changes.push_back(
            {static_cast<uint8_t>(FDragPlayer), static_cast<uint8_t>(FDragFrame), FDragBefore, After});
    FDragPlayer = 0;
    if (!Step.Empty()) {
        FHistory.Push(std::move(Step));
        Notify(scHistory);
    }
}

// ---------------------------------------------------------------------------
// Editing the frame on show

void TEditSession::CopyFrame()
{
    TSessionOperation Operation(*this);
    for (int P = 1; P <= PlayerCount; ++P)
        FCopy[P] = FWorking.At(P, FFrame);
    if (!FHasCopy) {
        FHasCopy = true;
        Notify(scFlags);
    }
}

void TEditSession::PasteFrame()
{
    if (!FHasCopy)
        return;
    TSessionOperation Operation(*this);
    EndDrag();
    const tTactics Before = FWorking;
    for (int P = 1; P <= PlayerCount; ++P)
        FWorking.At(P, FFrame) = FCopy[P];
    // Set even when the copy equals the frame.
    Notify(scPositions);
    SetFlags(true, true);
    TEditStep Step = DiffFrame(Before, FWorking, FFrame);
    if (!Step.Empty()) {
        FHistory.Push(std::move(Step));
        Notify(scHistory);
    }
}

void TEditSession::RestoreFrame()
{
    TSessionOperation Operation(*this);
    EndDrag();
    const tTactics Before = FWorking;
    LoadFrame();
    TEditStep Step = DiffFrame(Before, FWorking, FFrame);
    if (!Step.Empty()) {
        FHistory.Push(std::move(Step));
        Notify(scHistory);
    }
}

void TEditSession::Nudge(int Player, int DX, int DY)
{
    CheckPlayer(Player, 1);
    TSessionOperation Operation(*this);
    EndDrag();
    const tTactics Before = FWorking;
    tPitchPoint& P = FWorking.At(Player, FFrame);
    P = NudgePoint(P, FFrame, DX, DY);
    ChangedFrame(Before);
}

void TEditSession::ChoosePlayer(int Player)
{
    CheckPlayer(Player, 0);
    TSessionOperation Operation(*this);
    FChosenPlayer = Player;
    Notify(scSelection);
}

void TEditSession::MirrorFrame()
{
    TSessionOperation Operation(*this);
    EndDrag();
    const tTactics Before = FWorking;
    ::MirrorFrame(FWorking, FFrame);
    ChangedFrame(Before);
}

void TEditSession::MirrorState()
{
    TSessionOperation Operation(*this);
    EndDrag();
    tTactics After = FWorking;
    ::MirrorState(After, FStateIndex);
    ChangeSeveralFrames(After);
}

void TEditSession::CopyFrameToState()
{
    TSessionOperation Operation(*this);
    EndDrag();
    tTactics After = FWorking;
    ::CopyFrameToState(After, FStateIndex, FZone);
    ChangeSeveralFrames(After);
}

void TEditSession::ChangedFrame(const tTactics& Before)
{
    TEditStep Step = DiffFrame(Before, FWorking, FFrame);
    if (Step.Empty())
        return;
    Notify(scPositions);
    SetFlags(true, true);
    FHistory.Push(std::move(Step));
    Notify(scHistory);
}

void TEditSession::ChangeSeveralFrames(const tTactics& After)
{
    // FWorking holds the committed set plus the frame on show's changes.
    TEditStep Step = DiffStep(FWorking, After, FFrame);
    if (Step.Empty())
        return;
    Step.SeveralFrames = true;
    CommitFrame();
    FTactics = After;
    LoadFrame();
    SetFlags(FFrameModified, true);
    FHistory.Push(std::move(Step));
    Notify(scHistory);
}

// ---------------------------------------------------------------------------
// Undo and redo

void TEditSession::ApplyHistoryStep(const TEditStep& Step, bool Forward)
{
    ShowFrame(Step.Frame);
    if (Step.SeveralFrames) {
        CommitFrame();
        ApplyStep(FTactics, Step, Forward);
        LoadFrame();
    } else {
        ApplyStep(FWorking, Step, Forward);
        SetFlags(true, FModified);
    }
    Notify(scPositions | scHistory);
    // Back where the set was saved or loaded, nothing is left to save.
    SetFlags(FFrameModified, !FHistory.AtSaved());
}

bool TEditSession::Undo()
{
    TSessionOperation Operation(*this);
    EndDrag();
    const TEditStep* Step = FHistory.Undo();
    if (Step)
        ApplyHistoryStep(*Step, /*Forward=*/false);
    return Step != nullptr;
}

bool TEditSession::Redo()
{
    TSessionOperation Operation(*this);
    EndDrag();
    const TEditStep* Step = FHistory.Redo();
    if (Step)
        ApplyHistoryStep(*Step, /*Forward=*/true);
    return Step != nullptr;
}

// ---------------------------------------------------------------------------
// Saving

void TEditSession::Save()
{
    if (!FStore)
        throw Exception("No tactics are open");
    TSessionOperation Operation(*this);
    // A drag going on is split here, so that the save point lies between
    // two steps and undoing back to it gives the saved set again.
    if (FDragPlayer != 0)
        BeginDrag(FDragPlayer);
    // A write that fails (or is given up) leaves the flags as they were, so
    // the window offers what it offered before; the frame stays committed.
    const bool FrameModified = FFrameModified;
    CommitFrame();
    try {
        FStore->SaveAsking(FTactics, FReplaceQuestion);
    } catch (...) {
        SetFlags(FrameModified, FModified);
        throw;
    }
    SetFlags(false, false);
    FHistory.MarkSaved();
    Notify(scHistory);
}

void TEditSession::SaveAs(std::shared_ptr<TTacticsStore> Store)
{
    if (!Store)
        throw Exception("No tactics are open");
    TSessionOperation Operation(*this);
    if (FDragPlayer != 0)
        BeginDrag(FDragPlayer);
    // As Save: a failed write leaves the flags, and the store, as they were.
    const bool FrameModified = FFrameModified;
    CommitFrame();
    try {
        Store->Save(FTactics);
    } catch (...) {
        SetFlags(FrameModified, FModified);
        throw;
    }
    FStore = std::move(Store);
    SetFlags(false, false);
    FHistory.MarkSaved();
    Notify(scHistory | scStore);
}

void TEditSession::DiscardChanges()
{
    TSessionOperation Operation(*this);
    EndDrag();
    SetFlags(FFrameModified, false);
}
