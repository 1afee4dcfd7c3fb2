// The page's editor: a view and controller of the edit session (the
// document the desktop editor shows), as the desktop's editor window is. It
// keeps what belongs to the view: the zones in view pixels and the ghost;
// the pointer's drag and sweep and the pitch's keys are the core's rules, as
// on the desktop. No drawing and no questions: the page asks, then calls.
//
// The view is the designed 254 x 366 view; the page scales it to its size.
#pragma once

#include "scene/MarksScene.h"
#include "scene/PitchScene.h"
#include "session/Commands.h"
#include "session/EditSession.h"
#include "session/PlayModel.h"
#include "session/PointerController.h"
#include "tactics/TacticsCheck.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    tPitchPoint Position(int Player, int Frame) const { return FSession.Working().At(Player, Frame); }
    // The set as shown and edited.
    const tTactics& Working() const { return FSession.Working(); }

    void SelectState(int Index);
    // The pointer as the workbench has it, at fractional view points: a
    // press (with the selection gestures: Ctrl+click, Shift+band, double
    // click asking for a place), moves, the release; the events it caused.
    TPointerEvents Press(const TPointerPress& Press, double X, double Y);
    TPointerEvents Move(double X, double Y);
    TPointerEvents Release(double X, double Y);
    const TPointerController& Pointer() const { return FPointer; }
    const TEditSession& Session() const { return FSession; }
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
    bool CommandEnabled(const TCommand& C) const;
    bool CommandChecked(const TCommand& C) const;
    void ChoosePlayer(int Player);
    void ClearKeyPlayer() { FSession.ChoosePlayer(0); }
    void Nudge(int DX, int DY);
    void NeighbourZone(int DColumn, int DRow);

    // ---- The design aids the workbench's dialogs set.
    // Pairs in the form PairsText writes; raises on a bad text.
    void SetPairs(const std::string& Text);
    void CopyStateTo(const std::vector<int>& States);
    // Exact placement (double click): the player to (X, Y) pitch units.
    void SetPosition(int Player, int X, int Y);
    // Shows a frame and chooses its shirt (2..11; 0 none): where a problem is.
    void GoTo(int Frame, int Shirt);
    // The check of the set as it stands, uncommitted frame included.
    std::vector<TTacticsFinding> Findings() const { return CheckTactics(FSession.Working()); }

    // ---- Compare With: another set whose frame on show is ringed.
    void SetCompare(const tTactics& FileOrder) { FCompare = FileOrder; }
    void ClearCompare() { FCompare.reset(); }
    bool Comparing() const { return FCompare.has_value(); }

    // ---- Blend With: the set (or one state, 0..17) part of the way to B's
    // positions (native order); one undo step.
    void BlendWith(const tTactics& B, double T, int StateIndex) { FSession.BlendWith(B, T, StateIndex); }
    const tTactics* Compared() const { return FCompare ? &*FCompare : nullptr; }

    // ---- Play: the ball, the team gliding, possession, set pieces, replay.
    bool Playing() const { return FPlaying; }
    void StartPlay();
    void StopPlay();
    const TPlayModel& Play() const { return FPlay; }
    void PlayStep(double Seconds);
    // Button 0 left, 2 right (a long press is one); at a view point.
    void PlayPress(int Button, double X, double Y);
    void PlayMove(double X, double Y, bool LeftHeld);
    void PlayRelease() { FBall.Release(); }
    void GivePossession(int Player);
    void ShowSetPiece(int Index);
    void PlayState(int StateIndex);
    // The ball to the centre of a zone of the state playing.
    void PlayZone(int Zone);
    bool ToggleReplay() { return FPlaying && FPlay.ToggleReplay(); }
    // One of PlaySpeeds; kept for the next play too.
    void SetPlaySpeed(double Speed);
    // The ball and the moment's players in view pixels.
    TPointF InView(TPointF Pitch) const;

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
    // What the view shows beside its frame: the design aids' marks and the
    // compared set while editing, the trails and ball while playing, the
    // band while one is drawn.
    TMarksScene Marks() const;
    // "Shirt N at X x, Y y" or "state, zone z, frame f" under a view point.
    std::string ReadoutAt(int X, int Y) const;

    TViewMapping Mapping() const;

private:
    void EndPointer();
    // Writes the moment of play into the set the view shows while playing.
    void ShowMoment();
    int ZoneRects(TRect (&Zones)[MaxZones + 1]) const;

    TEditSession FSession;
    std::shared_ptr<TTacticsMemoryStore> FStore;
    TRect FPitchRect{};
    // The pointer, as the workbench's: a grabbed player follows the
    // pointer's movement, and a press during a drag ends the drag first.
    TPointerController FPointer{FSession, {TDragRule::ByMovement, /*EndDragOnPress=*/true, /*SelectionGestures=*/true,
                                           /*HitDrawn=*/true}};
    bool FGhost = false;
    tTactics FHandedOut{}; // what SaveBytes last gave the page, native order
    std::optional<tTactics> FCompare;
    bool FPlaying = false;
    TPlayModel FPlay;
    TBallPointer FBall;
    tTactics FMoment{}; // the set as play shows it: the frame under the ball at this moment
};
