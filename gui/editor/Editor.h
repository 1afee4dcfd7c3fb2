// The tactics editor: one tactics file, its 18 game states and their zones,
// the pitch view of the frame on show, and the pointer that drags players and
// chooses zones. The window is a view and controller of an edit session, the
// document: it turns events into the session's operations and paints what
// the session holds. Its fields of the document refer to the session's.
//
// The members are public, as on the designed form, so that tests and
// benchmarks drive the same handlers the widgets call.
#pragma once

#include "widgets/Widgets.h"
#include "render/DesignMarks.h"
#include "render/PitchPainter.h"
#include "session/Commands.h"
#include "session/EditSession.h"
#include "session/PointerController.h"
#include "tactics/Common.h"
#include "tactics/EditHistory.h"
#include "tactics/GameStates.h"
#include "tactics/TacticsStore.h"

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QPicture>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <string>

class QFrame;
class TKeepWork;
class TWorkbench;
class QLabel;
class QListWidget;
class QPushButton;

class tfrmEditor : public QDialog {
    Q_OBJECT
    // The document and where it is kept; first, so that the fields below
    // can refer to them.
    std::shared_ptr<TEditSession> FSession;
    std::shared_ptr<TTacticsStore> FStore;
    // Keeps the unsaved work for after a crash, for an editor that made its
    // own session; gone before the session is.
    std::unique_ptr<TKeepWork> FKeepWork;
    const std::string FNoFileName; // FFileName of a set that is no file of its own
    static const std::string& FileNameOf(const TTacticsStore* Store, const std::string& None);

public:
    // Reads the file; a file that cannot be used raises its error and no
    // window is left behind.
    tfrmEditor(QWidget* AOwner, const std::string& FileName);
    // The same on a set kept elsewhere (an entry of a disk image): read from
    // the store now, written back to it by Save Changes.
    tfrmEditor(QWidget* AOwner, std::unique_ptr<TTacticsStore> Store);
    // Another view of a session that is open already.
    tfrmEditor(QWidget* AOwner, std::shared_ptr<TEditSession> Session);
    ~tfrmEditor() override;

    // The document this window shows, for other views of it.
    TEditSession& Session() { return *FSession; }
    const std::shared_ptr<TEditSession>& SharedSession() const { return FSession; }

    // Controls.
    QFrame* pnlControlBar = nullptr;
    QLabel* lblState = nullptr;
    QListWidget* lstState = nullptr;
    QPushButton* btnCopy = nullptr;
    QPushButton* btnPaste = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnRestore = nullptr;
    QPushButton* btnExit = nullptr;
    QFrame* pnlDrawArea = nullptr;
    QLabel* lblRender = nullptr;
    QFrame* pnlRender = nullptr;
    TPaintBox* pbxRender = nullptr;

    // Fields. Those of the document are the session's, read here by their
    // names on the window; the session alone changes them.
    // The file's path, as the opener passed it: Save writes where it names.
    // Empty for a set kept elsewhere.
    const std::string& FFileName = FileNameOf(FStore.get(), FNoFileName);
    const bool& FModified = FSession->Modified();           // unsaved edits: enables Save Changes
    const bool& FFrameModified = FSession->FrameModified(); // frame on show differs from FTactics: Restore Frame
    const bool& FHasCopy = FSession->HasCopy();             // FCopy is filled: enables Paste Frame
    const int& FStateIndex = FSession->StateIndex();
    const int& FZone = FSession->Zone();
    const int& FFrame = FSession->Frame();
    const int& FZoneCount = FSession->ZoneCount();
    // The pointer's rules are the core's; the window hands it its events.
    TPointerController FPointer{*FSession, {TDragRule::Absolute, /*EndDragOnPress=*/false, false, false}};
    const int& FDragPlayer = FPointer.DragPlayer(); // 1..10 dragged, 0 idle, -1 a press that grabbed nothing: choosing zones
    const int& FDragDX = FPointer.DragDX();         // dragged player's centre minus the pointer at the press
    const int& FDragDY = FPointer.DragDY();
    TRect FZones[MaxZones + 1] = {}; // 1..FZoneCount valid
    TRect FPitchRect{};
    const tTactics& FTactics = FSession->Tactics(); // committed: what Save writes
    const tTactics& FWorking = FSession->Working(); // shown and edited; differs only in FFrame
    const TEditSession::TCopyBuffer& FCopy = FSession->CopyBuffer(); // 1..10: one frame, by player
    QPicture FPitchPicture;
    QImage FBuffer; // (W + 1) x (H + 1): the view is composed here, then copied at once
    // The field under the players (background, highlight, markings, borders)
    // for the zones it was painted for; repainted only when they change.
    QImage FField;
    int FFieldZoneCount = 0;
    int FFieldZone = 0;
    QFont FLabelFont;

    // Beyond the designed window: the undo history, the keyboard's chosen
    // player, the aids, and the view drawn at the screen's density.
    const TEditHistory& FHistory = FSession->History();
    const int& FKeyPlayer = FSession->ChosenPlayer(); // chosen from the keyboard; 0 none
    bool FGhost = false; // another frame's players drawn faintly under the frame on show
    const int& FGhostFrame = FSession->PreviousFrame(); // the frame shown before the last change; 0 none yet
    QImage FDenseBuffer;           // the view at the screen's density when that is not 1
    QWidget* FFocusMark = nullptr; // a dotted frame round the view while it has the focus

    // Frames and buttons.
    void lstStateClick();
    void LoadFrame();
    void CommitFrame();
    void UpdateButtons();
    void btnCopyClick();
    void btnPasteClick();
    void btnRestoreClick();
    void btnSaveClick();
    void btnExitClick();
    void FormCloseQuery(bool& CanClose);

    // Geometry, on the core's tiling and mapping.
    void BuildZones();
    tPitchPoint ScreenToPitch(tPitchPoint ViewPoint) const;
    tPitchPoint PitchToScreen(tPitchPoint PitchPoint) const;

    // The view.
    void DrawPitchPicture();
    // Composes the frame on show into FBuffer and copies it to the view now.
    void RenderView();
    void pbxRenderPaint(QPainter& Canvas);
    // What the view shows, described for PaintPitchView.
    TPitchView CurrentView() const;

    // The pointer.
    void pbxRenderMouseDown(Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    void pbxRenderMouseMove(TShiftState Shift, int X, int Y);
    void pbxRenderMouseUp(Qt::MouseButton Button, TShiftState Shift, int X, int Y);
    void SelectZoneAt(int X, int Y);

    // Esc and the close box ask the same question as Exit.
    void reject() override;

    // Undo and redo (Ctrl+Z; Ctrl+Shift+Z, Ctrl+Y): the step's frame is shown
    // first, as a change of state or zone shows it.
    // Runs a command of the table as its key or button does.
    void RunCommand(TCommandId Id);
    void Undo();
    void Redo();
    // Ends a drag or a sweep as a release does; the drag's step is recorded.
    // Every question, modal window and loss of the pointer runs it first.
    void EndPointer();
    // F2, F3, F4: one undo step each.
    void MirrorFrameClick();
    void MirrorStateClick();
    void CopyToStateClick();
    // F5: the ghost of the frame shown before the last change of frame.
    void ToggleGhost();
    // F6: the workbench on this editor's session, opened beside it (or
    // brought to the front); it closes with the editor.
    void OpenWorkbench();
    QPointer<TWorkbench> FWorkbench;
    // F7: symmetric editing on or off (the mirror axis shows while on).
    void ToggleSymmetric();
    // F8: the zone on show as an anchor or not; Shift+F8 fills the state
    // from its anchors (pins mark them while the state has any).
    void ToggleAnchor();
    void FillStateClick();
    // What the design aids draw now; empty while none is switched on.
    TDesignMarks DesignMarks() const;
    // F1: every key of the editor, in a box titled "Keys".
    void ShowKeys();
    // The list: a two-column table (keys, what they do) built from the
    // window's and the view's actions and the designed window's own keys.
    QString KeysText() const;
    // Keys of the focused view (choose a zone, choose a player, move it) are
    // actions of pbxRender; this runs the one a key would trigger.
    bool pbxRenderKeyDown(int Key, Qt::KeyboardModifiers Modifiers);
    void ChooseNeighbourZone(int DColumn, int DRow);
    void ChoosePlayer(int Player);
    void NudgePlayer(int DX, int DY);
    // The tooltip's text for a point of the view.
    QString ReadoutAt(int X, int Y) const;
    // The view as composed for a device pixel ratio (1: FBuffer's pixels).
    QImage ComposeAt(qreal Ratio) const;

protected:
    void closeEvent(QCloseEvent* Event) override;
    bool event(QEvent* Event) override;

private:
    void CreateControls();
    // Everything after the controls: drawing objects, then the set, title and states.
    void Open(bool Load);
    // Follows the session: the view, the list and the buttons.
    void SessionChanged(TSessionChanges Changes);
    void ComposeView();
    // The keys beyond the designed window, as actions with their text and
    // shortcut: window-wide ones on the window, the view's own on pbxRender.
    void CreateActions();
    // The description PaintPitchView draws, aids included.
    TPitchView ViewWithAids() const;

    int FObserver = 0;       // this window's entry in the session's observers
    bool FSaving = false;    // within btnSaveClick: the buttons wait for its UpdateButtons
};
