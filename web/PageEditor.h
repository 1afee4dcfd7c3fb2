// The page's editor: one tactics set being edited, with the desktop editor's
// bookkeeping (committed and working sets, the frame on show, the three
// flags, the copy buffer, the pointer's drag and sweep, undo and redo, mirror,
// the ghost, the player chosen from the keyboard), over the core's rules. No
// drawing and no questions: the page asks, then calls.
//
// The view is the designed 254 x 366 view; the page scales it to its size.
#pragma once

#include "scene/PitchScene.h"
#include "tactics/EditHistory.h"

#include <string>

class TPageEditor {
public:
    // FileOrder: the 6,080 bytes as in a tactics file.
    explicit TPageEditor(const tTactics& FileOrder);

    int StateIndex() const { return FStateIndex; }
    int Zone() const { return FZone; }
    int Frame() const { return FFrame; }
    int ZoneCount() const { return FZoneCount; }
    bool Modified() const { return FModified; }
    bool FrameModified() const { return FFrameModified; }
    bool HasCopy() const { return FHasCopy; }
    bool CanUndo() const { return FHistory.CanUndo(); }
    bool CanRedo() const { return FHistory.CanRedo(); }
    bool Ghost() const { return FGhost; }
    int KeyPlayer() const { return FKeyPlayer; }
    int DragPlayer() const { return FDragPlayer; }
    const TRect& ZoneRect(int Zone) const { return FZones[Zone]; }
    tPitchPoint Position(int Player, int Frame) const { return FWorking.At(Player, Frame); }

    void SelectState(int Index);
    // Buttons: Left alone grabs (the desktop's shift state "left and nothing else").
    void MouseDown(bool LeftAlone, int X, int Y);
    void MouseMove(int X, int Y);
    void MouseUp();
    void Copy();
    void Paste();
    void Restore(); // asked first by the page
    void Undo();
    void Redo();
    void MirrorFrame();
    void MirrorState();
    void CopyToState();
    void ToggleGhost() { FGhost = !FGhost; }
    void ChoosePlayer(int Player);
    void ClearKeyPlayer() { FKeyPlayer = 0; }
    void Nudge(int DX, int DY);
    void NeighbourZone(int DColumn, int DRow);

    // What Save writes: the committed set after committing, in file order.
    // MarkSaved clears the flags once it has been written.
    tTactics SaveBytes();
    void MarkSaved();
    // The closing question's No.
    void Discard() { FModified = false; }

    // The view of the frame on show, aids included.
    TPitchFrame View() const;
    // "Shirt N at X x, Y y" or "state, zone z, frame f" under a view point.
    std::string ReadoutAt(int X, int Y) const;

private:
    void BuildZones();
    void LoadFrame();
    void CommitFrame();
    void SelectZoneAt(int X, int Y);
    void ShowFrame(int Frame);
    void EndPointer();
    void FlushDrag();
    void ChangedFrame(const tTactics& Before);
    void ChangeSeveralFrames(const tTactics& After);
    void ApplyHistoryStep(const TEditStep& Step, bool Forward);

    tTactics FTactics{};
    tTactics FWorking{};
    tPitchPoint FCopy[PlayerCount + 1] = {};
    TRect FZones[MaxZones + 1] = {};
    TRect FPitchRect{};
    TEditHistory FHistory;
    int FStateIndex = -1;
    int FZone = 0;
    int FFrame = 0;
    int FZoneCount = 0;
    int FDragPlayer = 0;
    int FDragDX = 0;
    int FDragDY = 0;
    int FDragStepPlayer = 0;
    int FDragStepFrame = 0;
    tPitchPoint FDragStepBefore{};
    int FGhostFrame = 0;
    int FKeyPlayer = 0;
    bool FModified = false;
    bool FFrameModified = false;
    bool FHasCopy = false;
    bool FGhost = false;
};
