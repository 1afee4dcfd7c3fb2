/*
 * Keeps two copies of the tactics set: FTactics, the committed set, and FWorking, which equals it
 * except for edits to the frame on show. Every public operation is bracketed by a
 * TSessionOperation, which snapshots FWorking and the frame when the outermost one starts and,
 * when it ends, gives each observer one notice of the change bits gathered in FPending, plus the
 * frames and players that moved. Single-frame edits go through WriteFrame and EditFrame, and edits
 * over several frames go through ChangeSeveralFrames; each pushes an undo step to FHistory. Moving
 * to another frame commits FWorking into FTactics and then loads it back. Saving commits first,
 * writes FTactics through the store and marks the history saved.
 */
#include "EditSession.h"

#include "platform/Errors.h"
#include "tactics/Blend.h"
#include "tactics/Editing.h"
#include "tactics/Fill.h"
#include "tactics/Mirror.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

// Bracket of every public operation: the observers hear once, when the
// outermost one ends, of everything it changed. An operation that raises
// still tells them what it changed before it failed.
class TSessionOperation {
public:
    // The count of exceptions already in flight is recorded so that the destructor can tell
    // whether it runs because an exception raised inside this operation is unwinding.
    explicit TSessionOperation(TEditSession& Session)
        : FSession(Session), FUncaught(std::uncaught_exceptions())
    {
        // Only the outermost operation takes the snapshot, and only when someone listens;
        // DescribeMoves compares FWorking against FBefore when the operation ends.
        if (FSession.FDepth++ == 0 && !FSession.FObservers.empty()) {
            FSession.FBefore = FSession.FWorking;
            FSession.FBeforeFrame = FSession.FFrame;
        }
    }
    TSessionOperation(const TSessionOperation&) = delete;
    TSessionOperation& operator=(const TSessionOperation&) = delete;

    // noexcept(false) lets an observer's exception leave the destructor when no other exception is
    // already on its way out.
    ~TSessionOperation() noexcept(false)
    {
        // Nested operations only count down. An outermost operation that gathered no change bits
        // tells nobody.
        if (--FSession.FDepth > 0 || FSession.FPending == 0)
            return;
        TSessionNotice Changes;
        Changes.Changes = FSession.FPending;
        // Cleared before the observers run, so an operation an observer starts is outermost and
        // reports only its own changes.
        FSession.FPending = 0;
        if (Changes.Changes & scPositions)
            FSession.DescribeMoves(Changes);
        // An observer may remove itself or another while it runs.
        const auto Observers = FSession.FObservers;
        // Example: built with 0 exceptions in flight and destroyed while 1 propagates, so 1 > 0
        // and each observer's own error is swallowed.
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

// Lowest is 1 where a real player is needed, and 0 where 0 stands for no player, as in
// ChoosePlayer.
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

// The store loads into a local copy before the operation starts, so a failing Load throws with
// nothing of the session changed.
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
    FDragGroup.clear();
    // The modes are the user's; the pairs, anchors and selection belong to
    // the set.
    FOpenedSet = std::make_unique<tTactics>(Read);
    // FOpenedSet stays until InferPairsIfDue infers pairs from it; FPairsSet false lets that
    // inference replace the pairs.
    FPairsSet = false;
    FAnchors.fill(0);
    FSelection.clear();
    // Both modified flags are cleared, and every change bit but the modes' is raised, because the
    // whole set, the history and the set's aids were replaced.
    SetFlags(false, false);
    Notify(scPositions | scFrame | scFlags | scSelection | scHistory | scPairs | scAnchors);
}

std::string TEditSession::DisplayName() const
{
    return FStore ? FStore->DisplayName() : std::string();
}

// DescribeMoves appends frames in ascending order, which binary_search needs.
bool TSessionNotice::FrameChanged(int Frame) const
{
    return std::binary_search(Frames.begin(), Frames.end(), Frame);
}

int TSessionNotice::MovedCount() const
{
    int Count = 0;
    for (int P = 1; P <= PlayerCount; ++P)
        Count += PlayerMoved(P);
    return Count;
}

// Compares every player of every frame with the snapshot. Frames gets each changed frame in
// ascending order, and Players gets bit P only for players moved in the frame on show; for
// example, player 3 moved there sets bit 8.
void TEditSession::DescribeMoves(TSessionNotice& Notice) const
{
    for (int F = 1; F <= FrameCount; ++F) {
        bool Changed = false;
        for (int P = 1; P <= PlayerCount; ++P)
            if (FWorking.At(P, F) != FBefore.At(P, F)) {
                Changed = true;
                if (F == FFrame)
                    Notice.Players |= 1u << P;
            }
        if (Changed)
            Notice.Frames.push_back(F);
    }
}

// Ids only increase, so an id once removed is not handed out again.
int TEditSession::AddObserver(TSessionObserver Observer)
{
    const int Id = FNextObserverId++;
    FObservers.push_back({Id, std::move(Observer)});
    return Id;
}

// An id that is not registered is ignored.
void TEditSession::RemoveObserver(int Id)
{
    FObservers.erase(std::remove_if(FObservers.begin(), FObservers.end(),
                                    [Id](const TObserverEntry& E) { return E.Id == Id; }),
                     FObservers.end());
}

// Raises scFlags only when either flag actually changes.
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
    // Throws before any operation starts, so a bad index changes nothing.
    if (StateIndex < 0 || StateIndex >= GameStateCount)
        throw ERangeError("Range check error");
    if (StateIndex == FStateIndex)
        return;
    TSessionOperation Operation(*this);
    // FStateIndex is -1 until a state is first chosen, and then no frame is on show to commit.
    if (FStateIndex >= 0)
        CommitFrame();
    FStateIndex = StateIndex;
    FZoneCount = ZoneCountOf(GameStates[FStateIndex].Layout);
    // Zone 7 of one twelve-zone state is zone 7 of the next.
    if (FZone < 1 || FZone > FZoneCount)
        FZone = 1;
    // LoadFrame below maps the state and zone to the frame and replaces the working set with the
    // committed one.
    Notify(scFrame);
    LoadFrame();
}

void TEditSession::ChooseZone(int Zone)
{
    // Unlike ChooseState, an impossible or unchanged zone is ignored silently.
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
    // Any zone NeighbourZone returns outside the layout is dropped by ChooseZone's checks.
    ChooseZone(NeighbourZone(Layout(), FZone, DColumn, DRow));
}

void TEditSession::ShowFrame(int Frame)
{
    if (Frame == FFrame)
        return;
    int State = 0;
    int Zone = 0;
    // A frame number that maps to no state and zone throws before anything is committed.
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

// Puts the frame of FStateIndex and FZone on show and copies the whole committed set into
// FWorking, discarding uncommitted edits. It clears frame-modified and keeps the set's modified
// flag.
void TEditSession::LoadFrame()
{
    TSessionOperation Operation(*this);
    const int Frame = FrameOf(FStateIndex, FZone);
    if (Frame != FFrame) {
        // Frame 0 means nothing was on show, so the first load after Open leaves FPreviousFrame at
        // 0.
        if (FFrame != 0)
            FPreviousFrame = FFrame;
        FFrame = Frame;
        Notify(scFrame);
    }
    FWorking = FTactics;
    Notify(scPositions);
    SetFlags(false, FModified);
}

// The whole working set becomes the committed one, so the frame on show no longer differs from it.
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
    // Any drag still going on is ended first, so its moves become an undo step of their own.
    EndDrag();
    FDragPlayer = Player;
    FDragFrame = FFrame;
    FDragStart = FWorking;
    // The group is the whole selection when the grabbed player is selected, else him alone.
    // FDragOrigins holds the origins in the same order, so DragTo can index both alike.
    FDragGroup = IsSelected(Player) ? FSelection : std::vector<int>{Player};
    FDragOrigins.clear();
    for (int P : FDragGroup)
        FDragOrigins.push_back(FWorking.At(P, FFrame));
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
    // Only the grabbed player's target is snapped; the others follow by the same offset.
    if (FGrid > 0)
        P = SnapToGrid(P, FGrid);
    // The grabbed player goes to P; the others of the group move as far,
    // each kept on the pitch on his own.
    const auto Grabbed = std::find(FDragGroup.begin(), FDragGroup.end(), FDragPlayer) - FDragGroup.begin();
    const tPitchPoint From = FDragOrigins[static_cast<size_t>(Grabbed)];
    // Offsets are measured from the origins at drag start, not from the current spots, so repeated
    // DragTo calls do not add up. Example: origin (100,50) and P (130,40) give DX 30 and DY -10.
    const int DX = int(P.X) - From.X;
    const int DY = int(P.Y) - From.Y;
    std::vector<TPlace> Places;
    for (size_t I = 0; I < FDragGroup.size(); ++I)
        Places.push_back({FDragGroup[I], NudgePoint(FDragOrigins[I], FFrame, DX, DY)});
    // Stored, and the flags set, even when nothing moves.
    if (!WriteFrame(Places)) {
        Notify(scPositions);
        SetFlags(true, true);
    }
}

void TEditSession::EndDrag()
{
    if (FDragPlayer == 0)
        return;
    TSessionOperation Operation(*this);
    // Diffs the whole set from the drag's start, because symmetric mode or live fill may have
    // written other frames. A drag that ends where it began leaves the history unchanged.
    TEditStep Step = DiffStep(FDragStart, FWorking, FDragFrame);
    Step.SeveralFrames = std::any_of(Step.Changes.begin(), Step.Changes.end(),
                                     [this](const TPointChange& C) { return C.Frame != FDragFrame; });
    FDragPlayer = 0;
    FDragGroup.clear();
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
    std::vector<TPlace> Places;
    for (int P = 1; P <= PlayerCount; ++P)
        Places.push_back({P, FCopy[P]});
    // The flags are set even when the copy equals the frame.
    if (!EditFrame(Places)) {
        Notify(scPositions);
        SetFlags(true, true);
    }
}

void TEditSession::RestoreFrame()
{
    TSessionOperation Operation(*this);
    EndDrag();
    const tTactics Before = FWorking;
    // LoadFrame discards the working edits; their difference becomes an undo step, so a restore
    // can be undone.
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
    // The player's current spot is shifted by NudgePoint and written as one undoable edit.
    EditFrame({{Player, NudgePoint(FWorking.At(Player, FFrame), FFrame, DX, DY)}});
}

void TEditSession::ChoosePlayer(int Player)
{
    // 0 is allowed here and stands for no chosen player.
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
    ::MirrorFrame(FWorking, FFrame, Pairs());
    // The mirror was done in place on FWorking, so ChangedFrame diffs only the frame on show.
    ChangedFrame(Before);
}

void TEditSession::MirrorState()
{
    TSessionOperation Operation(*this);
    EndDrag();
    tTactics After = FWorking;
    const int Target = ::MirrorState(After, FStateIndex, Pairs());
    // Written into the partner's state, the mirror image is shown there, in
    // the zone where the frame on show went.
    const int Show = Target == FStateIndex ? 0 : FrameOf(Target, MirrorZone(Layout(), FZone));
    ChangeSeveralFrames(After, Show);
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
    // An unchanged frame raises no flags and adds no step.
    TEditStep Step = DiffFrame(Before, FWorking, FFrame);
    if (Step.Empty())
        return;
    Notify(scPositions);
    SetFlags(true, true);
    FHistory.Push(std::move(Step));
    Notify(scHistory);
}

void TEditSession::ChangeSeveralFrames(const tTactics& After, int Show)
{
    // FWorking holds the committed set plus the frame on show's changes.
    TEditStep Step = DiffStep(FWorking, After, Show ? Show : FFrame);
    if (Step.Empty())
        return;
    Step.SeveralFrames = true;
    // Commit, replace and load leave the working set equal to the committed After. Frame-modified
    // stays as LoadFrame left it, and the set is marked modified.
    CommitFrame();
    FTactics = After;
    LoadFrame();
    SetFlags(FFrameModified, true);
    FHistory.Push(std::move(Step));
    Notify(scHistory);
    if (Show)
        ShowFrame(Show);
}

bool TEditSession::WriteFrame(const std::vector<TPlace>& Places)
{
    // Changes are built in a local copy, so a throw below leaves the session untouched. Returns
    // false, with no notice or flag change, when nothing would change.
    tTactics After = FWorking;
    for (const TPlace& Place : Places)
        After.At(Place.Player, FFrame) = Place.P;
    if (FSymmetric) {
        for (const TPlace& Place : Places) {
            // Each placed player's mirror image, possibly in another frame, gets the mirrored
            // point unless this same change placed that player itself.
            const TFramePlayer Image = MirrorPlace(FFrame, Place.Player, Pairs());
            // His own image, or a place this change wrote itself: the user's
            // position stands.
            const bool Written = Image.Frame == FFrame
                                 && std::any_of(Places.begin(), Places.end(),
                                                [&](const TPlace& Q) { return Q.Player == Image.Player; });
            if (Written)
                continue;
            if (!CanMirrorX(Place.P.X))
                throw ERangeError("Shirt " + std::to_string(Place.Player + 1) + " at X " + std::to_string(Place.P.X)
                                  + " has no mirror image within -32768 to 32767");
            After.At(Image.Player, Image.Frame) = MirrorPoint(Place.P);
        }
    }
    // Live fill refills the whole state from its anchors whenever the zone on show is an anchor.
    if (FLiveFill && IsAnchor(FStateIndex, FZone))
        ::FillState(After, FStateIndex, Anchors(FStateIndex));
    if (After == FWorking)
        return false;
    bool OtherFrames = false;
    // Looks for a change in any frame other than the one on show; the inner condition skips the
    // frame on show.
    for (int F = 1; F <= FrameCount && !OtherFrames; ++F)
        for (int P = 1; P <= PlayerCount && F != FFrame; ++P)
            if (After.At(P, F) != FWorking.At(P, F)) {
                OtherFrames = true;
                break;
            }
    Notify(scPositions);
    // Changes confined to the frame on show stay uncommitted in FWorking, marked frame-modified.
    if (!OtherFrames) {
        FWorking = After;
        SetFlags(true, true);
        return true;
    }
    // Commit, apply, load: the working set differs from the committed one
    // in no frame afterwards.
    CommitFrame();
    FTactics = After;
    LoadFrame();
    SetFlags(false, true);
    return true;
}

bool TEditSession::EditFrame(const std::vector<TPlace>& Places)
{
    // The step diffs the whole set from before the write. SeveralFrames tells ApplyHistoryStep
    // whether to replay it into the committed set or only into the working one.
    const tTactics Before = FWorking;
    if (!WriteFrame(Places))
        return false;
    TEditStep Step = DiffStep(Before, FWorking, FFrame);
    Step.SeveralFrames = std::any_of(Step.Changes.begin(), Step.Changes.end(),
                                     [this](const TPointChange& C) { return C.Frame != FFrame; });
    FHistory.Push(std::move(Step));
    Notify(scHistory);
    return true;
}

// ---------------------------------------------------------------------------
// Design aids

void TEditSession::InferPairsIfDue() const
{
    // Runs at most once per opened set, since FOpenedSet is reset afterwards. Pairs already given
    // through SetPairs are kept, while the inferred ones are still stored.
    if (!FOpenedSet)
        return;
    FInferredPairs = InferPairs(*FOpenedSet);
    if (!FPairsSet)
        FPairs = FInferredPairs;
    FOpenedSet.reset();
}

void TEditSession::SetPairs(const TPairs& Pairs)
{
    // Setting the pairs to what Pairs() already gives does not mark them as set.
    if (Pairs == this->Pairs())
        return;
    TSessionOperation Operation(*this);
    FPairs = Pairs;
    FPairsSet = true;
    Notify(scPairs);
}

void TEditSession::SetSymmetric(bool On)
{
    if (On == FSymmetric)
        return;
    TSessionOperation Operation(*this);
    FSymmetric = On;
    Notify(scModes);
}

void TEditSession::SetLiveFill(bool On)
{
    if (On == FLiveFill)
        return;
    TSessionOperation Operation(*this);
    FLiveFill = On;
    Notify(scModes);
}

void TEditSession::SetGrid(int Units)
{
    // Any value other than 0, 16, 32 or 64 throws; 0 turns the grid off.
    if (Units != 0 && Units != 16 && Units != 32 && Units != 64)
        throw ERangeError("The grid is 16, 32 or 64 pitch units, or off");
    if (Units == FGrid)
        return;
    TSessionOperation Operation(*this);
    FGrid = Units;
    Notify(scModes);
}

tPitchPoint TEditSession::SnapToGrid(tPitchPoint P, int Units)
{
    if (Units <= 0)
        return P;
    // The nearest multiple, halves away from the pitch's origin alike on
    // both sides of it; 32767 rounds down rather than wrap.
    const auto Snap = [Units](int V) {
        // Down is the multiple at or below V, because V - Units + 1 makes the truncating division
        // round down for negatives. With Units 16, 24 gives 32, -24 gives -16 and -8 gives 0.
        const int Down = (V >= 0 ? V : V - Units + 1) / Units * Units;
        int Near = V - Down >= (Units + 1) / 2 ? Down + Units : Down;
        // With Units 64, 32767 would snap to 32768, which is out of range, so it steps back to
        // 32704.
        if (Near > INT16_MAX)
            Near -= Units;
        if (Near < INT16_MIN)
            Near += Units;
        return static_cast<int16_t>(Near);
    };
    return {Snap(P.X), Snap(P.Y)};
}

bool TEditSession::IsAnchor(int StateIndex, int Zone) const
{
    if (StateIndex < 0 || StateIndex >= GameStateCount || Zone < 1 || Zone > MaxZones)
        return false;
    // Each state's anchors form a bit mask with bit Zone set; bit 0 is unused. Out-of-range
    // arguments give false rather than throwing.
    return (FAnchors[static_cast<size_t>(StateIndex)] >> Zone) & 1u;
}

std::vector<int> TEditSession::Anchors(int StateIndex) const
{
    std::vector<int> Zones;
    for (int Z = 1; Z <= MaxZones; ++Z)
        if (IsAnchor(StateIndex, Z))
            Zones.push_back(Z);
    return Zones;
}

void TEditSession::SetAnchor(int StateIndex, int Zone, bool On)
{
    // The zone is checked against the state's own layout, which is stricter than the MaxZones
    // bound of IsAnchor.
    if (StateIndex < 0 || StateIndex >= GameStateCount || Zone < 1
        || Zone > ZoneCountOf(GameStates[StateIndex].Layout))
        throw ERangeError("Range check error");
    if (IsAnchor(StateIndex, Zone) == On)
        return;
    TSessionOperation Operation(*this);
    // XOR flips the bit, which the check above showed differs from On.
    FAnchors[static_cast<size_t>(StateIndex)] ^= static_cast<uint16_t>(1u << Zone);
    Notify(scAnchors);
}

void TEditSession::ToggleAnchor()
{
    if (FStateIndex < 0)
        return;
    SetAnchor(FStateIndex, FZone, !IsAnchor(FStateIndex, FZone));
}

void TEditSession::FillState()
{
    if (FStateIndex < 0)
        return;
    const std::string Name = GameStates[FStateIndex].Name;
    // Both refusals throw before any operation starts, with messages naming the state.
    if (FZoneCount < 2)
        throw Exception(Name + " has one zone: there is nothing to fill");
    const std::vector<int> Zones = Anchors(FStateIndex);
    if (Zones.empty())
        throw Exception("No zone of " + Name + " is an anchor: mark the zones to fill from first");
    TSessionOperation Operation(*this);
    EndDrag();
    tTactics After = FWorking;
    ::FillState(After, FStateIndex, Zones);
    ChangeSeveralFrames(After);
}

std::vector<int> TEditSession::StatesLike(int StateIndex)
{
    std::vector<int> States;
    // Out of range gives an empty list; the state itself is never listed.
    if (StateIndex < 0 || StateIndex >= GameStateCount)
        return States;
    for (int S = 0; S < GameStateCount; ++S)
        if (S != StateIndex && GameStates[S].Layout == GameStates[StateIndex].Layout)
            States.push_back(S);
    return States;
}

void TEditSession::CopyStateTo(const std::vector<int>& To)
{
    if (FStateIndex < 0 || To.empty())
        return;
    TSessionOperation Operation(*this);
    EndDrag();
    tTactics After = FWorking;
    CopyState(After, FStateIndex, To);
    ChangeSeveralFrames(After);
}

bool TEditSession::IsSelected(int Player) const
{
    return std::find(FSelection.begin(), FSelection.end(), Player) != FSelection.end();
}

void TEditSession::SetSelection(std::vector<int> Players)
{
    for (int P : Players)
        CheckPlayer(P, 1);
    // Sorted and deduplicated so that the same players in another order compare equal. An
    // out-of-range player throws before anything changes.
    std::sort(Players.begin(), Players.end());
    Players.erase(std::unique(Players.begin(), Players.end()), Players.end());
    if (Players == FSelection)
        return;
    TSessionOperation Operation(*this);
    FSelection = std::move(Players);
    Notify(scSelection);
}

void TEditSession::ToggleSelected(int Player)
{
    CheckPlayer(Player, 1);
    std::vector<int> Players = FSelection;
    if (IsSelected(Player))
        Players.erase(std::find(Players.begin(), Players.end(), Player));
    else
        Players.push_back(Player);
    SetSelection(std::move(Players));
}

void TEditSession::MoveSelection(int DX, int DY)
{
    if (FSelection.empty())
        return;
    TSessionOperation Operation(*this);
    EndDrag();
    std::vector<TPlace> Places;
    // The whole selection moves in one EditFrame, so one undo step covers it.
    for (int P : FSelection)
        Places.push_back({P, NudgePoint(FWorking.At(P, FFrame), FFrame, DX, DY)});
    EditFrame(Places);
}

void TEditSession::SwapPositions(int A, int B)
{
    CheckPlayer(A, 1);
    CheckPlayer(B, 1);
    if (A == B)
        return;
    TSessionOperation Operation(*this);
    EndDrag();
    // Both spots are read from FWorking before the write, so the two players exchange positions.
    EditFrame({{A, FWorking.At(B, FFrame)}, {B, FWorking.At(A, FFrame)}});
}

void TEditSession::SetPosition(int Player, tPitchPoint P)
{
    CheckPlayer(Player, 1);
    TSessionOperation Operation(*this);
    EndDrag();
    // The point is clamped to the pitch for this frame before it is written.
    EditFrame({{Player, ClampToPitch(P, FFrame)}});
}

// ---------------------------------------------------------------------------
// Undo and redo

void TEditSession::ApplyHistoryStep(const TEditStep& Step, bool Forward)
{
    // The step's frame is put on show first, committing the current one. Multi-frame steps are
    // replayed into the committed set and then loaded; single-frame steps only change FWorking and
    // mark it frame-modified.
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
    // A drag going on is first pushed as a step, so Undo takes back the drag itself. Returns false
    // when there is nothing to undo.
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
    WriteCommitted([this] { FStore->SaveAsking(FTactics, FReplaceQuestion); });
    // Reached only when the write succeeded; a throw from it leaves the operation, and observers
    // still hear what changed.
    Notify(scHistory);
}

void TEditSession::SaveAs(std::shared_ptr<TTacticsStore> Store)
{
    if (!Store)
        throw Exception("No tactics are open");
    TSessionOperation Operation(*this);
    // A failed write leaves the store as it was, as it leaves the flags.
    WriteCommitted([&] { Store->Save(FTactics); });
    FStore = std::move(Store);
    Notify(scHistory | scStore);
}

void TEditSession::WriteCommitted(const std::function<void()>& Write)
{
    // A drag going on is split here, so that the save point lies between
    // two steps and undoing back to it gives the saved set again.
    if (FDragPlayer != 0)
        BeginDrag(FDragPlayer);
    // The frame on show is committed before the write and stays committed
    // when the write fails (or is given up): nothing of it is left to restore,
    // while the set itself is still unsaved.
    CommitFrame();
    // The flags are cleared and the save point marked only after Write returns; a throw leaves the
    // frame committed and the set still modified.
    Write();
    SetFlags(false, false);
    FHistory.MarkSaved();
}

void TEditSession::BlendWith(const tTactics& B, double T, int StateIndex)
{
    tTactics After = FWorking;
    // A negative StateIndex blends the whole set; otherwise only that state is blended.
    if (StateIndex < 0)
        BlendTactics(After, B, T);
    else
        BlendState(After, B, T, StateIndex);
    TSessionOperation Operation(*this);
    EndDrag();
    ChangeSeveralFrames(After);
}

void TEditSession::RestoreWork(const tTactics& Work)
{
    TSessionOperation Operation(*this);
    EndDrag();
    // The restored work replaces the set as one undoable step and marks it modified.
    ChangeSeveralFrames(Work);
}

void TEditSession::DiscardChanges()
{
    TSessionOperation Operation(*this);
    EndDrag();
    // Only the modified flag is cleared; positions and the history's save point are left as they
    // are.
    SetFlags(FFrameModified, false);
}
