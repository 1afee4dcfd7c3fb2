// The tactics editor: one tactics file, its 18 game states and their zones,
// the pitch view of the frame on show, and the pointer that drags players and
// chooses zones.
//
// The members are public, as on the designed form, so that tests and
// benchmarks drive the same handlers the widgets call.
#pragma once

#include "platform/Widgets.h"
#include "render/PitchPainter.h"
#include "tactics/Common.h"
#include "tactics/GameStates.h"
#include "tactics/TacticsStore.h"

#include <QDialog>
#include <QFont>
#include <QImage>
#include <QPicture>
#include <QWidget>

#include <memory>
#include <string>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

class tfrmEditor : public QDialog {
    Q_OBJECT
public:
    // Reads the file; a file that cannot be used raises its error and no
    // window is left behind.
    tfrmEditor(QWidget* AOwner, const std::string& FileName);
    // The same on a set kept elsewhere (an entry of a disk image): read from
    // the store now, written back to it by Save Changes.
    tfrmEditor(QWidget* AOwner, std::unique_ptr<TTacticsStore> Store);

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

    // Fields.
    std::string FFileName;
    std::unique_ptr<TTacticsStore> FStore; // set instead of FFileName for a set kept elsewhere
    bool FModified = false;      // unsaved edits exist: enables Save Changes
    bool FFrameModified = false; // the frame on show differs from FTactics: enables Restore Frame
    bool FHasCopy = false;       // FCopy is filled: enables Paste Frame
    int FStateIndex = -1;
    int FZone = 0;
    int FFrame = 0;
    int FZoneCount = 0;
    int FDragPlayer = 0; // 1..10 dragged, 0 idle, -1 a press that grabbed nothing: choosing zones
    int FDragDX = 0;     // dragged player's centre minus the pointer at the press
    int FDragDY = 0;
    TRect FZones[MaxZones + 1] = {}; // 1..FZoneCount valid
    TRect FPitchRect{};
    tTactics FTactics{};      // committed: what Save writes
    tTactics FWorking{};      // shown and edited; differs only in FFrame
    tPitchPoint FCopy[PlayerCount + 1] = {}; // 1..10: one frame, by player
    QPicture FPitchPicture;
    QImage FBuffer; // (W + 1) x (H + 1): the view is composed here, then copied at once
    // The field under the players (background, highlight, markings, borders)
    // for the zones it was painted for; repainted only when they change.
    QImage FField;
    int FFieldZoneCount = 0;
    int FFieldZone = 0;
    QFont FLabelFont;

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

protected:
    void closeEvent(QCloseEvent* Event) override;

private:
    void CreateControls();
    // Everything after the controls: drawing objects, then the set, title and states.
    void Open(const std::string& TitleName);
    void ComposeView();
    void DragTo(int X, int Y);
};
