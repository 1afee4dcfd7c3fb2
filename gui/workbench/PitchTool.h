// One tool of the workbench's pitch, as the pitch sees it: it takes the
// pointer's events and the pitch's keys. The tools themselves are in
// PitchTools.h; the pitch needs only this.
#pragma once

#include "session/PointerController.h"

#include <QPointF>

class TPitchTool {
public:
    virtual ~TPitchTool() = default;
    virtual void Press(const TPointerPress& Press, QPointF At) = 0;
    // LeftHeld: whether the left button is still down.
    virtual void Move(QPointF At, bool LeftHeld) = 0;
    virtual void Release(QPointF At) = 0;
    // A question or window takes the pointer.
    virtual void Cancel() = 0;
    // A key of the pitch (session/PitchKeys.h codes); true when used.
    virtual bool Key(int Key, unsigned Mods) = 0;
};
