// The toolkit's keys and buttons in the core's words, for the pitch's keys
// and pointer (session/PitchKeys.h, session/PointerController.h).
#pragma once

#include "widgets/Widgets.h"
#include "session/PitchKeys.h"
#include "session/PointerController.h"

#include <QKeySequence>
#include <Qt>

// A press as the window's events describe it.
TPointerPress PointerPressOf(Qt::MouseButton Button, Qt::MouseButtons Buttons, Qt::KeyboardModifiers Mods,
                             bool Double);
// A press from the classic view's shift state: the left button alone is
// exactly ssLeft.
TPointerPress PointerPressOf(TShiftState Shift);
TPointerButton PointerButtonOf(Qt::MouseButton Button);

// A key of the pitch (0 when the key is none of its keys) and its modifiers
// (Shift, Ctrl and Alt; the others are not read).
int PitchKeyOf(int QtKey);
unsigned PitchModsOf(Qt::KeyboardModifiers Mods);
// The shortcut of a row of the pitch's keys.
QKeySequence KeySequenceOf(const TPitchKey& Key);
