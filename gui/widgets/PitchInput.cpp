/*
 * Translates Qt's mouse buttons, keys and modifiers into the core's pointer presses, pitch keys
 * and modifier bits, and turns a pitch key back into a Qt shortcut. Digits map by offset in both
 * directions and six named keys by table. A button that is none of these becomes Other, and an
 * unknown Qt key becomes 0.
 */
#include "PitchInput.h"

TPointerButton PointerButtonOf(Qt::MouseButton Button)
{
    switch (Button) {
    case Qt::LeftButton: return TPointerButton::Left;
    case Qt::RightButton: return TPointerButton::Right;
    case Qt::MiddleButton: return TPointerButton::Middle;
    default: return TPointerButton::Other;
    }
}

TPointerPress PointerPressOf(Qt::MouseButton Button, Qt::MouseButtons Buttons, Qt::KeyboardModifiers Mods,
                             bool Double)
{
    TPointerPress P;
    P.Button = PointerButtonOf(Button);
    // Buttons includes the pressed button itself, so that one is masked out first: a right press
    // while left is held gives true, and a lone left press gives false.
    P.OtherButtons = (Buttons & ~Qt::MouseButtons(Button)) != Qt::NoButton;
    P.Shift = Mods & Qt::ShiftModifier;
    P.Ctrl = Mods & Qt::ControlModifier;
    P.Alt = Mods & Qt::AltModifier;
    P.Double = Double;
    return P;
}

TPointerPress PointerPressOf(TShiftState Shift)
{
    TPointerPress P;
    // Left wins when several buttons are held. OtherButtons is set only when Left is joined by
    // another button, so Right plus Middle gives Right with OtherButtons false.
    P.Button = Shift & ssLeft ? TPointerButton::Left : Shift & ssRight ? TPointerButton::Right
             : Shift & ssMiddle                      ? TPointerButton::Middle
                                                     : TPointerButton::Other;
    P.OtherButtons = (Shift & ssLeft) && (Shift & (ssRight | ssMiddle));
    P.Shift = Shift & ssShift;
    P.Ctrl = Shift & ssCtrl;
    P.Alt = Shift & ssAlt;
    P.Double = Shift & ssDouble;
    return P;
}

int PitchKeyOf(int QtKey)
{
    // Qt's digit keys are consecutive, so Key_5 becomes the character '5'; the other pitch keys
    // use the pk constants.
    if (QtKey >= Qt::Key_0 && QtKey <= Qt::Key_9)
        return '0' + (QtKey - Qt::Key_0);
    switch (QtKey) {
    case Qt::Key_Space: return pkSpace;
    case Qt::Key_Escape: return pkEscape;
    case Qt::Key_Left: return pkLeft;
    case Qt::Key_Right: return pkRight;
    case Qt::Key_Up: return pkUp;
    case Qt::Key_Down: return pkDown;
    default: return 0;
    }
}

unsigned PitchModsOf(Qt::KeyboardModifiers Mods)
{
    return (Mods & Qt::ShiftModifier ? pmShift : 0u) | (Mods & Qt::ControlModifier ? pmCtrl : 0u)
         | (Mods & Qt::AltModifier ? pmAlt : 0u);
}

QKeySequence KeySequenceOf(const TPitchKey& K)
{
    int Key = 0;
    if (K.Key >= '0' && K.Key <= '9')
        Key = Qt::Key_0 + (K.Key - '0');
    else
        switch (K.Key) {
        case pkSpace: Key = Qt::Key_Space; break;
        case pkEscape: Key = Qt::Key_Escape; break;
        case pkLeft: Key = Qt::Key_Left; break;
        case pkRight: Key = Qt::Key_Right; break;
        case pkUp: Key = Qt::Key_Up; break;
        case pkDown: Key = Qt::Key_Down; break;
        default: break;
        }
    // pmMeta is turned into MetaModifier here, though PitchModsOf never sets it; an unknown key
    // leaves Key at 0.
    Qt::KeyboardModifiers Mods;
    if (K.Mods & pmShift)
        Mods |= Qt::ShiftModifier;
    if (K.Mods & pmCtrl)
        Mods |= Qt::ControlModifier;
    if (K.Mods & pmAlt)
        Mods |= Qt::AltModifier;
    if (K.Mods & pmMeta)
        Mods |= Qt::MetaModifier;
    return QKeySequence(QKeyCombination(Mods, Qt::Key(Key)));
}
