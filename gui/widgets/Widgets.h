// The small widget classes and helpers the windows share: labels, buttons and
// panels placed at their designed pixels, centring a window on the screen, a
// paint box that hands its events to its owner, and a lower-case edit.
#pragma once

#include "Ui.h"

#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QWidget>

#include <functional>

class QLabel;
class QMouseEvent;
class QPainter;

// A label with its caption (an '&' marks the accelerator) at its designed place.
QLabel* MakeLabel(QWidget* Parent, const char* Caption, const QRect& Geometry);

// A panel with a one-pixel bevel, raised or lowered.
QFrame* MakePanel(QWidget* Parent, const QRect& Geometry, QFrame::Shadow Shadow);

// A push button with its caption at its designed place.
QPushButton* MakeButton(QWidget* Parent, const char* Caption, const QRect& Geometry);

// The same, whose click runs a handler of Form through the top-level error
// handler.
template <typename Form>
QPushButton* MakeButton(QWidget* Parent, const char* Caption, const QRect& Geometry, Form* Receiver,
                        void (Form::*Click)())
{
    QPushButton* Button = MakeButton(Parent, Caption, Geometry);
    QObject::connect(Button, &QPushButton::clicked, Receiver,
                     [Receiver, Click] { Guarded([&] { (Receiver->*Click)(); }); });
    return Button;
}

// Moves a window so that it is centred on its screen's available area.
void CentreOnScreen(QWidget& Window);

// The keys and buttons held during a pointer event, and the second press of a
// double click.
enum TShiftFlag : unsigned {
    ssShift = 1,
    ssAlt = 2,
    ssCtrl = 4,
    ssLeft = 8,
    ssRight = 16,
    ssMiddle = 32,
    ssDouble = 64,
};
using TShiftState = unsigned;

TShiftState ShiftStateOf(const QMouseEvent& Event, bool DoubleClick);

// A plain drawing surface that hands its paint and pointer events to its
// owner, with positions in whole pixels of its own.
class TPaintBox : public QWidget {
    Q_OBJECT
public:
    explicit TPaintBox(QWidget* Parent);

    std::function<void(QPainter& Canvas)> OnPaint;
    std::function<void(Qt::MouseButton Button, TShiftState Shift, int X, int Y)> OnMouseDown;
    std::function<void(TShiftState Shift, int X, int Y)> OnMouseMove;
    std::function<void(Qt::MouseButton Button, TShiftState Shift, int X, int Y)> OnMouseUp;
    // A key while the box has the keyboard focus (it takes it by Tab only);
    // returns whether it used the key, else the key goes on to the window.
    std::function<bool(int Key, Qt::KeyboardModifiers Modifiers)> OnKeyDown;
    std::function<void(bool Focused)> OnFocusChange;
    // The tooltip's text for a point; empty: none.
    std::function<QString(int X, int Y)> OnHint;

protected:
    bool event(QEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void focusOutEvent(QFocusEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
};

// A single-line edit that holds lower case only: typed text is converted as it
// is typed (the cursor stays where it was), assigned text when assigned.
// OnChange runs once for every change of the (lower-case) text. Used for the
// short name; file names keep their case, which matters on this system.
class TLowerCaseEdit : public QLineEdit {
public:
    explicit TLowerCaseEdit(QWidget* Parent);
    std::function<void()> OnChange;
};
