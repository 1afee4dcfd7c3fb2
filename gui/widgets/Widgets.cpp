/*
 * Creates labels, panels and buttons at fixed pixel rectangles, centres a window on its screen,
 * and turns Qt mouse modifiers and buttons into TShiftState bit flags. TPaintBox passes Qt's
 * paint, pointer, key, focus and tooltip events to std::function callbacks its owner assigns.
 * Every callback runs inside Guarded, so an exception in a callback goes to the top-level handler
 * and does not unwind through Qt. TLowerCaseEdit lowers text in two places: a validator lowers
 * typed text, and a textChanged handler lowers text set by code.
 */
#include "Widgets.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QToolTip>
#include <QValidator>

#include <cmath>

QLabel* MakeLabel(QWidget* Parent, const char* Caption, const QRect& Geometry)
{
    auto* Label = new QLabel(QString::fromLatin1(Caption), Parent);
    Label->setGeometry(Geometry);
    // Drawn from the top left, as a designed label is.
    Label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return Label;
}

QFrame* MakePanel(QWidget* Parent, const QRect& Geometry, QFrame::Shadow Shadow)
{
    auto* Panel = new QFrame(Parent);
    Panel->setFrameStyle(QFrame::Panel | Shadow);
    Panel->setLineWidth(1);
    Panel->setGeometry(Geometry);
    return Panel;
}

QPushButton* MakeButton(QWidget* Parent, const char* Caption, const QRect& Geometry)
{
    auto* Button = new QPushButton(QString::fromLatin1(Caption), Parent);
    Button->setGeometry(Geometry);
    return Button;
}

void CentreOnScreen(QWidget& Window)
{
    // A window with no screen is left where it is. rect() is in local coordinates, so its centre
    // is half the size: on a 1920×1040 area at (0,0), a 400×300 window moves to (959,519) −
    // (199,149) = (760,370).
    if (QScreen* Screen = Window.screen())
        Window.move(Screen->availableGeometry().center() - Window.rect().center());
}

TShiftState ShiftStateOf(const QMouseEvent& Event, bool DoubleClick)
{
    // Each modifier and button sets its own bit, so Ctrl held with the left button gives 4 | 8 =
    // 12.
    TShiftState Shift = 0;
    const Qt::KeyboardModifiers Keys = Event.modifiers();
    // buttons() is the state after the event, so on a release it no longer holds the button that
    // was released.
    const Qt::MouseButtons Buttons = Event.buttons();
    if (Keys & Qt::ShiftModifier)
        Shift |= ssShift;
    if (Keys & Qt::AltModifier)
        Shift |= ssAlt;
    if (Keys & Qt::ControlModifier)
        Shift |= ssCtrl;
    if (Buttons & Qt::LeftButton)
        Shift |= ssLeft;
    if (Buttons & Qt::RightButton)
        Shift |= ssRight;
    if (Buttons & Qt::MiddleButton)
        Shift |= ssMiddle;
    if (DoubleClick)
        Shift |= ssDouble;
    return Shift;
}

// ---------------------------------------------------------------------------
// TPaintBox

TPaintBox::TPaintBox(QWidget* Parent) : QWidget(Parent)
{
    // Every paint covers the whole box.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // Moves arrive also with no button down, as a paint box gets them.
    setMouseTracking(true);
}

bool TPaintBox::event(QEvent* Event)
{
    // Only tooltip events are handled here, and only when OnHint is set; all other events take the
    // normal QWidget path.
    if (Event->type() != QEvent::ToolTip || !OnHint)
        return QWidget::event(Event);
    const auto* Help = static_cast<QHelpEvent*>(Event);
    QString Text;
    // If OnHint throws, Text stays empty and any tooltip shown is hidden.
    Guarded([&] { Text = OnHint(Help->pos().x(), Help->pos().y()); });
    if (Text.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(Help->globalPos(), Text, this);
    // Returning true marks the tooltip event as handled, so QWidget shows no tooltip of its own.
    return true;
}

void TPaintBox::keyPressEvent(QKeyEvent* Event)
{
    // Used stays false when there is no handler or the handler throws, so the key goes to QWidget,
    // which passes it on to the parent.
    bool Used = false;
    if (OnKeyDown)
        Guarded([&] { Used = OnKeyDown(Event->key(), Event->modifiers()); });
    if (!Used)
        QWidget::keyPressEvent(Event);
}

void TPaintBox::focusInEvent(QFocusEvent* Event)
{
    QWidget::focusInEvent(Event);
    if (OnFocusChange)
        Guarded([&] { OnFocusChange(true); });
}

void TPaintBox::focusOutEvent(QFocusEvent* Event)
{
    QWidget::focusOutEvent(Event);
    if (OnFocusChange)
        Guarded([&] { OnFocusChange(false); });
}

void TPaintBox::paintEvent(QPaintEvent*)
{
    if (!OnPaint)
        return;
    // The painter is made outside Guarded, so it is still ended on return when OnPaint throws.
    QPainter Canvas(this);
    Guarded([&] { OnPaint(Canvas); });
}

namespace {

int PixelX(const QMouseEvent& Event)
{
    // floor instead of truncation keeps points just left of or above the box negative: −0.5 gives
    // −1, not 0.
    return static_cast<int>(std::floor(Event.position().x()));
}

int PixelY(const QMouseEvent& Event)
{
    return static_cast<int>(std::floor(Event.position().y()));
}

} // namespace

void TPaintBox::mousePressEvent(QMouseEvent* Event)
{
    if (OnMouseDown)
        Guarded([&] { OnMouseDown(Event->button(), ShiftStateOf(*Event, false), PixelX(*Event), PixelY(*Event)); });
}

// The second press of a double click is a press with the double-click flag.
void TPaintBox::mouseDoubleClickEvent(QMouseEvent* Event)
{
    if (OnMouseDown)
        Guarded([&] { OnMouseDown(Event->button(), ShiftStateOf(*Event, true), PixelX(*Event), PixelY(*Event)); });
}

void TPaintBox::mouseMoveEvent(QMouseEvent* Event)
{
    if (OnMouseMove)
        Guarded([&] { OnMouseMove(ShiftStateOf(*Event, false), PixelX(*Event), PixelY(*Event)); });
}

void TPaintBox::mouseReleaseEvent(QMouseEvent* Event)
{
    if (OnMouseUp)
        Guarded([&] { OnMouseUp(Event->button(), ShiftStateOf(*Event, false), PixelX(*Event), PixelY(*Event)); });
}

// ---------------------------------------------------------------------------
// TLowerCaseEdit

namespace {

class TLowerCaseValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& Input, int& Pos) const override
    {
        const QString Lower = Input.toLower();
        if (Lower != Input) {
            // The cursor is placed by the length of the lowered prefix, because lowering can
            // change a string's length. For "AbC" with Pos 2, the prefix "Ab" becomes "ab" and Pos
            // stays 2.
            Pos = Input.left(Pos).toLower().size();
            Input = Lower;
        }
        // Every input is accepted once it is lowered, so typing is never refused.
        return Acceptable;
    }
};

} // namespace

TLowerCaseEdit::TLowerCaseEdit(QWidget* Parent) : QLineEdit(Parent)
{
    // The validator's parent is the edit, so it is deleted with it.
    setValidator(new TLowerCaseValidator(this));
    // Assigned text is not validated; it is lowered here, and the change is
    // reported once, for the lower-case text.
    connect(this, &QLineEdit::textChanged, this, [this](const QString& Text) {
        Guarded([&] {
            const QString Lower = Text.toLower();
            if (Lower != Text) {
                // setText emits textChanged again with the lower-case text, and that second call
                // reaches OnChange; the return keeps OnChange from seeing the mixed-case text.
                setText(Lower);
                return;
            }
            if (OnChange)
                OnChange();
        });
    });
}
