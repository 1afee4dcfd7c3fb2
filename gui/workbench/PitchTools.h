// The workbench's tools on its pitch: Edit, Select and Play, one at a time.
// The pitch hands each pointer event and key to the tool that is active; the
// tools hand them to the core's pointer rules and key table. Which tool is
// active follows the workbench: Play while the tactic plays, Select while
// players are selected, Edit otherwise.
//
// What Esc means, per tool:
//   Edit   - choose no player (the keys then move no one);
//   Select - select no player (the arrows then move the chosen player);
//   Play   - stop playing.
// The arrows move the chosen player in Edit and the selected players in
// Select; in Play digits give the ball to a shirt.
#pragma once

#include "PitchTool.h"
#include "session/PitchKeys.h"
#include "session/PointerController.h"

#include <QPointF>

#include <functional>

class TEditSession;
class TPitchCanvas;
class TPlayMode;

class TPitchTools {
public:
    // Without play mode (Play null) the Play tool is never active.
    TPitchTools(TEditSession& Session, TPitchCanvas& Pitch, TPlayMode* Play);
    ~TPitchTools();

    TPitchTool& Active();
    TPitchTool& Edit();
    TPitchTool& Select();
    TPitchTool& Play();
    TPointerController& Pointer() { return FPointer; }
    const TPointerController& Pointer() const { return FPointer; }
    // The player being dragged; 0 none.
    int Dragging() const { return FPointer.DragPlayer() > 0 ? FPointer.DragPlayer() : 0; }

    // What the pointer did, for the window to follow (a drag released, the
    // band moved, a double click asking for a place).
    std::function<void(TPointerEvents Events)> OnEvents;

private:
    TEditSession& FSession;
    TPlayMode* FPlay;
    TPointerController FPointer;
    class TEditTool;
    class TPlayTool;
    TEditTool* FEdit;
    TEditTool* FSelect;
    TPlayTool* FPlayTool;
};
