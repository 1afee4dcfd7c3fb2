// The edit session: one tactics set being edited, the document that every
// window on it shows. It holds the committed and the working set, the game
// state, zone and frame on show, the two modified flags, the copy buffer and
// the undo history, and carries out every editing action with its rules.
// Views turn their events into the operations below and paint what the
// session holds; the session tells them what changed through its observers.
//
// The committed set FTactics is what Save writes; the working set FWorking
// is what the views show and edit. Every change of game state or zone commits
// the working set and loads it afresh, so the two differ at most in the frame
// on show.
//
// Positions are in pitch units. Mapping the pointer onto the pitch is the
// view's business; the session clamps, stores and records.
#pragma once

#include "tactics/Common.h"
#include "tactics/EditHistory.h"
#include "tactics/GameStates.h"
#include "tactics/Pairs.h"
#include "tactics/TacticsStore.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What an operation changed, as a set of bits handed to the observers.
enum TSessionChange : unsigned {
    scPositions = 1u << 0, // positions of FWorking (and maybe FTactics) changed
    scFrame = 1u << 1,     // another game state, zone or frame is on show
    scFlags = 1u << 2,     // FModified, FFrameModified or FHasCopy changed
    scSelection = 1u << 3, // another player is chosen (or none)
    scHistory = 1u << 4,   // what Undo and Redo can do changed
    scStore = 1u << 5,     // the set is saved somewhere else now: another name
    // The design aids (bits apart from the ones above, so that more of
    // those can come).
    scPairs = 1u << 8,   // the pairs of shirts changed
    scAnchors = 1u << 9, // zones marked or unmarked as anchors
    scModes = 1u << 10,  // symmetric editing, live fill or the grid switched
};
using TSessionChanges = unsigned;

// What an operation changed, in detail: the kinds above, and with
// scPositions the frames whose positions changed and, in the frame on show,
// which players moved; a view repaints only those. It reads as its kinds, so
// an observer that needs no more takes the kinds alone.
struct TSessionNotice {
    TSessionChanges Changes = 0;
    std::vector<int> Frames; // ascending
    unsigned Players = 0;    // bit P: player P (1..10) moved in the frame on show
    operator TSessionChanges() const { return Changes; }
    bool FrameChanged(int Frame) const;
    bool PlayerMoved(int Player) const { return (Players >> Player) & 1u; }
    int MovedCount() const;
};
using TSessionObserver = std::function<void(const TSessionNotice&)>;

class TEditSession {
public:
    // An empty session: no set, no state chosen (StateIndex() is -1). Open
    // gives it its set.
    TEditSession() = default;
    // Opens the store at once.
    explicit TEditSession(std::shared_ptr<TTacticsStore> Store);
    TEditSession(const TEditSession&) = delete;
    TEditSession& operator=(const TEditSession&) = delete;

    // Reads the set from the store, which the session keeps for Save. A store
    // that cannot be read raises its error and leaves the session as it was.
    // No state is chosen yet: ChooseState(0) shows the first frame.
    void Open(std::shared_ptr<TTacticsStore> Store);
    bool IsOpen() const { return FStore != nullptr; }
    // Where the set comes from and is saved to; null before Open.
    const std::shared_ptr<TTacticsStore>& Store() const { return FStore; }
    // What a title names: the file, or the entry and its image.
    std::string DisplayName() const;

    // --- Observers: called after every operation that changed something.
    // Returns a number for RemoveObserver.
    int AddObserver(TSessionObserver Observer);
    void RemoveObserver(int Id);

    // --- What the views read. References, so that a view may keep the
    // names of its own fields for them.
    const tTactics& Tactics() const { return FTactics; } // committed: what Save writes
    const tTactics& Working() const { return FWorking; } // shown and edited
    const int& StateIndex() const { return FStateIndex; } // 0..17, -1 before the first choice
    const int& Zone() const { return FZone; }             // 1..ZoneCount()
    const int& Frame() const { return FFrame; }           // 1..152
    const int& ZoneCount() const { return FZoneCount; }   // 12, 2 or 1
    tZoneLayout Layout() const { return GameStates[FStateIndex < 0 ? 0 : FStateIndex].Layout; }
    // The frame that was on show before the last change of frame; 0 none yet.
    const int& PreviousFrame() const { return FPreviousFrame; }
    const bool& Modified() const { return FModified; }           // unsaved edits: Save has work
    const bool& FrameModified() const { return FFrameModified; } // the frame on show differs from FTactics
    const bool& HasCopy() const { return FHasCopy; }             // the copy buffer is filled
    using TCopyBuffer = tPitchPoint[PlayerCount + 1];            // 1..10, by player
    const TCopyBuffer& CopyBuffer() const { return FCopy; }
    const TEditHistory& History() const { return FHistory; }
    // The player chosen for the keys (1..10), 0 none.
    const int& ChosenPlayer() const { return FChosenPlayer; }
    // The player being dragged, 0 none.
    int DragPlayer() const { return FDragPlayer; }
    // The players a drag moves together: the selection when the grabbed
    // player is in it, else him alone; empty when no drag is going on.
    const std::vector<int>& DragGroup() const { return FDragGroup; }

    // --- Choosing what is on show. Each commits the frame on show first, so
    // no change is lost, and loads the new one.

    // Another game state; the zone stays when the new state has it, else 1.
    // Choosing the state on show does nothing.
    void ChooseState(int StateIndex);
    // Another zone of the state on show; the zone on show, or one outside
    // 1..ZoneCount(), does nothing.
    void ChooseZone(int Zone);
    // The zone next to the one on show (DColumn, DRow each -1, 0 or 1).
    void ChooseNeighbourZone(int DColumn, int DRow);
    // Any frame 1..152, with the state and zone that own it.
    void ShowFrame(int Frame);

    // Makes the frame of the state and zone the one on show and drops its
    // uncommitted changes. Leaves FModified alone.
    void LoadFrame();
    // Makes the working set the committed set.
    void CommitFrame();

    // --- Dragging a player of the frame on show: one undo step from Begin
    // to End, the flags set by the first move.

    // Grabs a player (1..10). A drag still going on ends first.
    void BeginDrag(int Player);
    // Moves the grabbed player to P, kept on the pitch (and at the kick-offs
    // in the lower half). Stored even when it comes out unchanged.
    void DragTo(tPitchPoint P);
    // Ends the drag and records it; does nothing when none is going on.
    void EndDrag();

    // --- Editing the frame on show.

    // Copies the frame's ten positions, uncommitted changes included.
    void CopyFrame();
    // Pastes the copy over the frame; sets the flags even when nothing
    // changes. Does nothing without a copy.
    void PasteFrame();
    // Drops the changes of the frame on show since it was loaded, committed
    // or saved (the view asks the user first). One undo step.
    void RestoreFrame();
    // Moves a player by (DX, DY) pitch units, clamped as a drag is.
    void Nudge(int Player, int DX, int DY);
    // Chooses the player the keys move (1..10), or none (0).
    void ChoosePlayer(int Player);
    // Mirrors the frame on show left to right.
    void MirrorFrame();
    // Mirrors the whole game state on show (every zone takes the mirror
    // image of the zone opposite).
    void MirrorState();
    // Copies the frame on show to every zone of its game state.
    void CopyFrameToState();

    // Blends the set with B (A + T (B - A), each value rounded): the whole
    // set, or only the frames of one state (0..17) when StateIndex is given.
    // One undo step; ERangeError for a T outside 0..1, and nothing changes.
    void BlendWith(const tTactics& B, double T, int StateIndex = -1);

    // --- Design aids.
    //
    // Pairs: each shirt's partner on the other flank (or himself). Inferred
    // from the set when it is opened; the user may set others for as long as
    // the session lasts. MirrorFrame gives each shirt the mirror image of his
    // partner; MirrorState on "Player N has Possession" writes the mirror
    // image into the partner's state and shows it there.
    const TPairs& Pairs() const
    {
        InferPairsIfDue();
        return FPairs;
    }
    const TPairs& InferredPairs() const
    {
        InferPairsIfDue();
        return FInferredPairs;
    }
    void SetPairs(const TPairs& Pairs);

    // Symmetric editing: while on, every position the user changes also
    // writes its mirror image, the partner's position in the frame
    // MirrorPlace names, as part of the same undo step. A place that is its
    // own image, or one the change itself wrote, gets no mirrored write. A
    // change whose image lands in another frame is a step of several frames:
    // committed at once, so Restore Frame never splits it.
    bool Symmetric() const { return FSymmetric; }
    void SetSymmetric(bool On);

    // Anchors: zones of a state whose frames Fill keeps and computes the
    // others from. Marks of the session, not of the file, and not undone.
    bool IsAnchor(int StateIndex, int Zone) const;
    std::vector<int> Anchors(int StateIndex) const; // ascending
    void SetAnchor(int StateIndex, int Zone, bool On);
    // Marks or unmarks the zone on show.
    void ToggleAnchor();
    // Computes every zone of the state on show that is not an anchor from
    // the anchors: one undo step of several frames. Without anchors, or in a
    // state of one zone, it raises an error saying so and changes nothing.
    void FillState();
    // Live fill: while on, every change to the frame of an anchor zone fills
    // its state again, as part of the same step (a drag re-fills on each move).
    bool LiveFill() const { return FLiveFill; }
    void SetLiveFill(bool On);

    // The other states with the same zones as StateIndex, in list order.
    static std::vector<int> StatesLike(int StateIndex);
    // Copies the frames of the state on show over those of each state in To
    // (states with the same zones): one undo step.
    void CopyStateTo(const std::vector<int>& To);

    // The selection: players (1..10, ascending) that a drag of one of them,
    // MoveSelection and SwapPositions act on together.
    const std::vector<int>& Selection() const { return FSelection; }
    bool IsSelected(int Player) const;
    void SetSelection(std::vector<int> Players);
    // Adds the player to the selection, or takes him out of it.
    void ToggleSelected(int Player);
    // Moves every selected player by (DX, DY), each clamped as a drag is:
    // one undo step.
    void MoveSelection(int DX, int DY);
    // Exchanges the positions of two players of the frame on show: one step.
    void SwapPositions(int A, int B);
    // Places a player exactly, clamped as a drag is (the kick-off rule
    // included): one step.
    void SetPosition(int Player, tPitchPoint P);

    // The grid: 0 (off), 16, 32 or 64 pitch units. While on, a drag puts the
    // grabbed player on the nearest grid point (then clamped).
    int Grid() const { return FGrid; }
    void SetGrid(int Units);
    static tPitchPoint SnapToGrid(tPitchPoint P, int Units);

    // --- Undo and redo: the step's frame is shown first, as a change of
    // state or zone shows it. Landing on the point of the last save or load
    // clears FModified; leaving it sets it. False when there is nothing to do.
    bool Undo();
    bool Redo();

    // --- Saving.

    // Commits and writes the set through the store. A failed write raises
    // and leaves the flags as they were (the frame stays committed); so does
    // a No to the replace question (EAbort).
    void Save();
    // Who is asked when Save finds the file changed since it was loaded or
    // last saved (the GUI asks the user). Without one such a save is refused.
    void SetReplaceQuestion(TReplaceQuestion Ask) { FReplaceQuestion = std::move(Ask); }
    // Commits and writes the set through another store, which the session
    // saves to from then on. A failed write raises and changes nothing: the
    // session keeps its store and its flags.
    void SaveAs(std::shared_ptr<TTacticsStore> Store);
    // Forgets that there are unsaved changes (leaving without saving).
    void DiscardChanges();
    // Puts work kept from an earlier run in place of the whole set: one undo
    // step, unsaved until saved.
    void RestoreWork(const tTactics& Work);

private:
    // Fills in the frames and players that moved since the operation began.
    void DescribeMoves(TSessionNotice& Notice) const;
    // The one place that changes FModified and FFrameModified.
    void SetFlags(bool FrameModified, bool Modified);
    // Commits the frame on show and runs Write, the flags cleared and the
    // history marked saved when it returns, left as they were when it throws.
    void WriteCommitted(const std::function<void()>& Write);
    // Notes what changed; the observers hear of it when the outermost
    // operation ends.
    void Notify(TSessionChanges Changes) { FPending |= Changes; }
    // Records a change of the frame on show made in FWorking.
    void ChangedFrame(const tTactics& Before);
    // Applies a change of several frames to the committed set and loads the
    // frame on show again; Show (a frame, 0 the one on show) is shown after
    // it, and undoing the step shows it too.
    void ChangeSeveralFrames(const tTactics& After, int Show = 0);
    // The one way the user's positions reach the frame on show: writes them
    // with their mirror images while symmetric editing is on and fills the
    // state while live fill is on and the frame is an anchor's. What stays
    // in the frame on show stays uncommitted; anything beyond it is committed
    // at once. Records no step; sets the flags when anything changed.
    struct TPlace {
        int Player;
        tPitchPoint P;
    };
    bool WriteFrame(const std::vector<TPlace>& Places);
    // WriteFrame as one undo step; false when nothing changed.
    bool EditFrame(const std::vector<TPlace>& Places);
    void ApplyHistoryStep(const TEditStep& Step, bool Forward);
    // Commits, then shows the state and zone given.
    void Show(int StateIndex, int Zone);

    std::shared_ptr<TTacticsStore> FStore;
    TReplaceQuestion FReplaceQuestion;
    tTactics FTactics{};
    tTactics FWorking{};
    int FStateIndex = -1;
    int FZone = 0;
    int FFrame = 0;
    int FZoneCount = 0;
    int FPreviousFrame = 0;
    bool FModified = false;
    bool FFrameModified = false;
    bool FHasCopy = false;
    tPitchPoint FCopy[PlayerCount + 1] = {}; // 1..10, by player
    TEditHistory FHistory;
    int FChosenPlayer = 0;
    // The drag going on: its player (0 none), frame, the players it moves
    // with their starts, and the set before it.
    int FDragPlayer = 0;
    int FDragFrame = 0;
    std::vector<int> FDragGroup;
    std::vector<tPitchPoint> FDragOrigins;
    tTactics FDragStart{};
    // Design aids. The pairs are inferred from the set as opened when they
    // are first needed: a search that opening a window need not wait for.
    void InferPairsIfDue() const;
    mutable TPairs FPairs;
    mutable TPairs FInferredPairs;
    mutable std::unique_ptr<tTactics> FOpenedSet; // the set as opened, until its pairs are inferred
    bool FPairsSet = false;                       // the user set the pairs
    bool FSymmetric = false;
    bool FLiveFill = false;
    int FGrid = 0;
    std::array<uint16_t, GameStateCount> FAnchors{}; // bit Zone set: an anchor
    std::vector<int> FSelection;
    // Changes of the operation running now, handed out when it ends, and
    // the working set and frame on show as it began.
    TSessionChanges FPending = 0;
    tTactics FBefore{};
    int FBeforeFrame = 0;
    int FDepth = 0; // operations running, nested; the outermost notifies
    friend class TSessionOperation;

    struct TObserverEntry {
        int Id;
        TSessionObserver Observer;
    };
    std::vector<TObserverEntry> FObservers;
    int FNextObserverId = 1;
};
