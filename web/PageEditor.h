// The page's editor: a view and controller of the edit session (the
// document the desktop editor shows), as the desktop's editor window is. It
// keeps what belongs to the view: the zones in view pixels and the ghost;
// the pointer's drag and sweep and the pitch's keys are the core's rules, as
// on the desktop. No drawing and no questions: the page asks, then calls.
//
// The view is the designed 254 x 366 view; the page scales it to its size.
#pragma once

#include "scene/PitchScene.h"
#include "session/Commands.h"
#include "session/EditSession.h"
#include "session/PointerController.h"

#include <memory>
#include <string>

class TPageEditor {
public:
    // FileOrder: the 6,080 bytes as in a tactics file; Name for the title.
    // New: a document kept nowhere yet (a template, a link, work brought
    // back), which Save can always write.
    TPageEditor(const tTactics& FileOrder, const std::string& Name, bool New = false);

    int StateIndex() const { return FSession.StateIndex(); }
    int Zone() const { return FSession.Zone(); }
    int Frame() const { return FSession.Frame(); }
    int ZoneCount() const { return FSession.ZoneCount(); }
    bool Modified() const { return FSession.Modified(); }
    bool FrameModified() const { return FSession.FrameModified(); }
    bool HasCopy() const { return FSession.HasCopy(); }
    bool CanUndo() const { return FSession.History().CanUndo(); }
    bool CanRedo() const { return FSession.History().CanRedo(); }
    bool Ghost() const { return FGhost; }
    int KeyPlayer() const { return FSession.ChosenPlayer(); }
    int DragPlayer() const { return FPointer.DragPlayer(); }
    TRect ZoneRect(int Zone) const;
    tPitchPoint Position(int Player, int Frame) const { return FSession.Working().At(Player, Frame); }

    void SelectState(int Index);
    // LeftAlone: the left button and nothing else (no key, no other button,
    // not the second press of a double click): only then a disc is grabbed.
    void MouseDown(bool LeftAlone, int X, int Y);
    void MouseMove(int X, int Y);
    void MouseUp();
    // A key of the pitch (session/PitchKeys.h codes): true when it was one
    // and did something.
    bool PitchKey(int Key, unsigned Mods);
    // Runs the page's command Name of the command table as its key or
    // button does (a question the page asks first); false for one the page
    // runs itself (Save, Keys). A name that is no command raises.
    bool RunCommand(const std::string& Name);
    // Whether the command can run now; a toggle's state, false for others.
    bool CommandEnabled(const std::string& Name) const;
    bool CommandChecked(const std::string& Name) const;
    void ChoosePlayer(int Player);
    void ClearKeyPlayer() { FSession.ChoosePlayer(0); }
    void Nudge(int DX, int DY);
    void NeighbourZone(int DColumn, int DRow);

    // What Save writes, in file order: the committed set once the frame on
    // show is committed. The page writes it, then calls MarkSaved, which
    // clears the flags when the set is still what was written (an edit made
    // while the page was writing stays unsaved).
    tTactics SaveBytes();
    void MarkSaved();
    // The working set as a file holds it, the frame on show as it stands
    // (nothing committed): what is kept for after a crash.
    tTactics WorkingFileOrder() const;
    // Work brought back: the set becomes Work, unsaved.
    void RestoreWork(const tTactics& FileOrder);
    // The closing question's No.
    void Discard() { FSession.DiscardChanges(); }

    // Observer hears the session's notices; for as long as the editor lives.
    void Observe(TSessionObserver Observer) { FSession.AddObserver(std::move(Observer)); }

    // The view of the frame on show, aids included.
    TPitchFrame View() const;
    // "Shirt N at X x, Y y" or "state, zone z, frame f" under a view point.
    std::string ReadoutAt(int X, int Y) const;

private:
    void EndPointer();
    int ZoneRects(TRect (&Zones)[MaxZones + 1]) const;

    TEditSession FSession;
    std::shared_ptr<TTacticsMemoryStore> FStore;
    TRect FPitchRect{};
    // The pointer, as the workbench's: a grabbed player follows the
    // pointer's movement, and a press during a drag ends the drag first.
    TPointerController FPointer{FSession, {TDragRule::ByMovement, /*EndDragOnPress=*/true, false, false}};
    bool FGhost = false;
    tTactics FHandedOut{}; // what SaveBytes last gave the page, native order
};
