/*
 * Draws the pitch in a scroll area in two layers. The first is a cached field image (surround,
 * field and zone borders) at the screen's density, rebuilt after a change of size, zoom, scroll,
 * state or zone. The second holds the compare marks, the mode overlays and the players, painted
 * over that image on every paint. Relayout turns the viewport size and zoom into a layout and
 * scroll ranges. Origin places the layout in the viewport, and every pitch-to-viewport conversion
 * goes through it. Mouse, wheel and key events run inside Guarded and go to the tool returned by
 * ActiveTool; the shown sets are borrowed pointers.
 */
#include "PitchCanvas.h"

#include "PitchTool.h"
#include "render/DesignMarks.h"
#include "scene/WorkbenchGeometry.h"
#include "widgets/PitchInput.h"
#include "widgets/Ui.h"
#include "tactics/Editing.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Around the view, where the window is larger than the pitch.
const QColor Surround(0x40, 0x40, 0x40);
// One step of Ctrl+Plus, Ctrl+Minus or the wheel.
constexpr double WheelNotch = 120.0;

} // namespace

TPitchCanvas::TPitchCanvas(QWidget* Parent) : QAbstractScrollArea(Parent)
{
    setFrameShape(QFrame::NoFrame);
    // Mouse tracking lets moves with no button held reach PointerMove, for the pointer readout.
    viewport()->setMouseTracking(true);
    // Painted whole by paintEvent: no background fill first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(120, 160);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // FStateIndex is still 0 here, so GameStates[0]'s layout is used until ShowFrame sets a state.
    Relayout();
}

// ---------------------------------------------------------------------------
// What is shown

void TPitchCanvas::ShowFrame(const tTactics& Tactics, int StateIndex, int Zone)
{
    // A session just opened has no state on show yet: nothing to draw.
    if (StateIndex < 0 || StateIndex >= GameStateCount)
        return;
    // The zones depend on the state's layout, so a new state or zone, or the first set ever shown,
    // needs a new layout; otherwise only a repaint is needed.
    const bool NewZones = StateIndex != FStateIndex || Zone != FZone || !FTactics;
    FTactics = &Tactics;
    FStateIndex = StateIndex;
    FZone = Zone;
    FFrame = FrameOf(StateIndex, Zone);
    if (NewZones)
        Relayout();
    viewport()->update();
}

void TPitchCanvas::PlayerMoved(int Player, tPitchPoint Before)
{
    if (!FTactics)
        return;
    // The union of the old and new disc boxes is one rectangle, so a long move repaints everything
    // between the two places.
    QRect Area = DiscArea(Before).united(DiscArea(FTactics->At(Player, FFrame)));
    // The line to the counterpart lies within the box of its two ends.
    if (FCompare)
        Area = Area.united(DiscArea(FCompare->At(FCounterparts[Player - 1], FFrame)));
    viewport()->update(Area);
}

void TPitchCanvas::PlayersChanged()
{
    viewport()->update();
}

void TPitchCanvas::SetGhost(const tTactics* Ghost, int GhostFrame)
{
    // A ghost frame outside 1..FrameCount drops the ghost, so painting never reads a frame that
    // does not exist.
    FGhost = Ghost && GhostFrame >= 1 && GhostFrame <= FrameCount ? Ghost : nullptr;
    FGhostFrame = GhostFrame;
    viewport()->update();
}

void TPitchCanvas::SetMarkedPlayer(int Player)
{
    if (Player == FMarkedPlayer)
        return;
    FMarkedPlayer = Player;
    viewport()->update();
}

void TPitchCanvas::SetCompare(const tTactics* Other, const TCounterparts& Counterparts)
{
    FCompare = Other;
    FCounterparts = Counterparts;
    // Forces the marks to be described again on the next paint, even if the key matches, because
    // the other set or its counterparts changed.
    FCompareValid = false;
    viewport()->update();
}

// ---------------------------------------------------------------------------
// Size, zoom, scrolling

void TPitchCanvas::Relayout()
{
    const QSize Area = viewport()->size();
    const double Fit = FitScale(Area.width(), Area.height());
    // The scale is the fitted scale times the zoom, capped at MaxScale; for example, a fit of 2 at
    // zoom 8 asks for 16, and past the cap further zooming no longer grows the pitch.
    FLayout = LayoutAt(std::min(Fit * FZoom, MaxScale), GameStates[FStateIndex].Layout);
    QScrollBar* H = horizontalScrollBar();
    QScrollBar* V = verticalScrollBar();
    // The range is how far the layout exceeds the viewport, and 0 when it fits; a single step is a
    // twentieth of the viewport, at least 1 pixel.
    H->setRange(0, std::max(0, FLayout.Width - Area.width()));
    H->setPageStep(Area.width());
    H->setSingleStep(std::max(1, Area.width() / 20));
    V->setRange(0, std::max(0, FLayout.Height - Area.height()));
    V->setPageStep(Area.height());
    V->setSingleStep(std::max(1, Area.height() / 20));
    // The field image depends on the layout, so it is rebuilt on the next paint.
    InvalidateField();
}

QPoint TPitchCanvas::Origin() const
{
    const QSize Area = viewport()->size();
    // The layout is centred when it fits: a 600-pixel-wide layout in an 800-pixel viewport starts
    // at x 100. Otherwise it is shifted left by the scroll value.
    const int X = FLayout.Width <= Area.width() ? (Area.width() - FLayout.Width) / 2 : -horizontalScrollBar()->value();
    const int Y =
        FLayout.Height <= Area.height() ? (Area.height() - FLayout.Height) / 2 : -verticalScrollBar()->value();
    return {X, Y};
}

QPointF TPitchCanvas::ToView(QPointF At) const
{
    return At - QPointF(Origin());
}

QPointF TPitchCanvas::ViewportPointOf(tPitchPoint P) const
{
    const TRect& R = FLayout.PitchRect;
    const TPoint Pitch = GetPitchSize();
    // A linear map from pitch units onto the layout's pitch rectangle, then shifted by Origin into
    // viewport pixels.
    const QPointF View(R.Left + double(P.X) * (R.Right - R.Left) / Pitch.X,
                       R.Top + double(P.Y) * (R.Bottom - R.Top) / Pitch.Y);
    return View + QPointF(Origin());
}

TViewMapping TPitchCanvas::Mapping() const
{
    const QPoint O = Origin();
    return MappingOf(FLayout, O.x(), O.y());
}

void TPitchCanvas::SetZoom(double Zoom, QPointF At)
{
    // Clamping to 1..MaxZoom keeps the view from shrinking below the fitted one; an unchanged zoom
    // returns early and does not call OnZoomChanged.
    Zoom = std::clamp(Zoom, 1.0, MaxZoom);
    if (Zoom == FZoom)
        return;
    // The pitch point under At, before and after.
    double PX = 0;
    double PY = 0;
    const QPointF View = ToView(At);
    // The pitch point under At must be read before Relayout changes the scale.
    ViewToPitch(FLayout.PitchRect, View.x(), View.y(), PX, PY);
    FZoom = Zoom;
    Relayout();
    const TRect& R = FLayout.PitchRect;
    const TPoint Pitch = GetPitchSize();
    const double NX = R.Left + PX * (R.Right - R.Left) / Pitch.X;
    const double NY = R.Top + PY * (R.Bottom - R.Top) / Pitch.Y;
    // Since the viewport position is the layout position minus the scroll value, scrolling to NX -
    // At.x puts the same pitch point back under At. When the pitch fits, Origin centres it and
    // ignores the scroll bars.
    horizontalScrollBar()->setValue(static_cast<int>(std::lround(NX - At.x())));
    verticalScrollBar()->setValue(static_cast<int>(std::lround(NY - At.y())));
    InvalidateField();
    viewport()->update();
    if (OnZoomChanged)
        OnZoomChanged();
}

void TPitchCanvas::ZoomBy(double Factor, QPointF At)
{
    SetZoom(FZoom * Factor, At);
}

QPointF TPitchCanvas::ZoomAnchor() const
{
    const QPoint Pointer = viewport()->mapFromGlobal(QCursor::pos());
    if (viewport()->rect().contains(Pointer))
        return Pointer;
    return QRectF(viewport()->rect()).center();
}

void TPitchCanvas::Fit()
{
    SetZoom(1.0, QRectF(viewport()->rect()).center());
}

void TPitchCanvas::resizeEvent(QResizeEvent* Event)
{
    QAbstractScrollArea::resizeEvent(Event);
    Relayout();
}

// The cached image is in viewport pixels, so any scroll leaves it stale.
void TPitchCanvas::scrollContentsBy(int, int)
{
    InvalidateField();
    viewport()->update();
}

void TPitchCanvas::wheelEvent(QWheelEvent* Event)
{
    if (Event->modifiers() & Qt::ControlModifier) {
        // One notch is 120 units of angle, and each notch zooms by 1.25: two notches up multiply
        // the zoom by 1.5625. Fractional deltas give fractional powers.
        const double Notches = Event->angleDelta().y() / WheelNotch;
        if (Notches != 0)
            Guarded([&] { ZoomBy(std::pow(1.25, Notches), Event->position()); });
        Event->accept();
        return;
    }
    // Without Ctrl, the wheel scrolls as usual.
    QAbstractScrollArea::wheelEvent(Event);
}

// ---------------------------------------------------------------------------
// Painting

void TPitchCanvas::InvalidateField()
{
    FFieldValid = false;
}

TPitchView TPitchCanvas::ViewOf(const tTactics& Shown, const tTactics* Ghost) const
{
    TPitchView View;
    View.Tactics = &Shown;
    View.Frame = FFrame;
    View.ZoneCount = FLayout.ZoneCount;
    // Caps the zone at the layout's zone count, so a zone number beyond this state's zones cannot
    // index past them.
    View.Zone = std::min(FZone, FLayout.ZoneCount);
    for (int I = 1; I <= FLayout.ZoneCount; ++I)
        View.Zones[I] = FLayout.Zones[I];
    View.PitchRect = FLayout.PitchRect;
    View.Width = FLayout.Width;
    View.Height = FLayout.Height;
    View.Markings = &SharedPitchMarkings();
    View.Radius = FLayout.Radius;
    View.LabelFont = LabelFont();
    if (Ghost) {
        View.Ghost = Ghost;
        View.GhostFrame = FGhostFrame;
    }
    View.MarkedPlayer = FMarkedPlayer;
    return View;
}

const QFont& TPitchCanvas::LabelFont() const
{
    // The font is rebuilt only when the disc radius or the widget's font changed since the last
    // call.
    if (FLabelRadius != FLayout.Radius || FLabelBase != font()) {
        FLabelBase = font();
        FLabelRadius = FLayout.Radius;
        FLabelFont = PitchLabelFont(FLabelBase, FLabelRadius);
    }
    return FLabelFont;
}

void TPitchCanvas::EnsureField()
{
    const qreal Ratio = viewport()->devicePixelRatioF();
    const QSize Area = viewport()->size();
    // The size in device pixels is rounded up: a 401-pixel viewport at ratio 1.5 gives 602 pixels.
    const QSize Pixels(static_cast<int>(std::ceil(Area.width() * Ratio)),
                       static_cast<int>(std::ceil(Area.height() * Ratio)));
    // The image is kept while valid and matching the viewport's size and density, so moving to a
    // screen of another density rebuilds it.
    if (FFieldValid && FField.size() == Pixels && FField.devicePixelRatio() == Ratio)
        return;
    // A new image is allocated only when the pixel size changed; otherwise it is repainted in
    // place.
    if (FField.size() != Pixels)
        FField = QImage(Pixels, QImage::Format_RGB32);
    FField.setDevicePixelRatio(Ratio);
    QPainter Painter(&FField);
    // PaintField works in logical viewport pixels; the image's pixel ratio scales them to device
    // pixels.
    PaintField(Painter, QRect(QPoint(0, 0), Area));
    FFieldValid = true;
}

void TPitchCanvas::PaintField(QPainter& Painter, const QRect& Area) const
{
    if (!FTactics) {
        Painter.fillRect(Area, Surround);
        return;
    }
    // The surround where the view is larger than the pitch, each pixel filled
    // once: it reaches a pixel into the field (which paints over it), so that
    // no pixel is left between them at any density.
    const QRect Field(Origin(), QSize(FLayout.Width, FLayout.Height));
    // For example, an 800x600 view with a 600x600 field at x 100 fills the strips left and right
    // of the field, plus the field's outermost ring of pixels.
    for (const QRect& R : QRegion(Area).subtracted(Field.adjusted(1, 1, -1, -1)))
        Painter.fillRect(R, Surround);
    Painter.save();
    Painter.translate(Field.topLeft());
    // No ghost is passed: the cached field holds no players, who are painted over it on each
    // paint.
    PaintPitchField(Painter, ViewOf(*FTactics, nullptr));
    Painter.restore();
}

void TPitchCanvas::DrawableCopy(tTactics& Shown, tTactics& Ghost) const
{
    for (int P = 1; P <= PlayerCount; ++P) {
        // Only the frame on show, and the ghost's frame, are filled in the copies.
        Shown.At(P, FFrame) = DrawablePoint(FTactics->At(P, FFrame));
        if (FGhost)
            Ghost.At(P, FGhostFrame) = DrawablePoint(FGhost->At(P, FGhostFrame));
    }
}

void TPitchCanvas::PaintCompare(QPainter& Painter) const
{
    if (!FCompare || !FTactics)
        return;
    // Described again only when the view, the frame or a player of it moved.
    TCompareKey Key;
    // The key records the layout rectangle, the radius, the frame and our players' positions in
    // that frame; a change to any of them, or FCompareValid being cleared, describes the marks
    // again.
    Key.PitchRect = FLayout.PitchRect;
    Key.Radius = FLayout.Radius;
    Key.Frame = FFrame;
    for (int P = 1; P <= PlayerCount; ++P)
        Key.Mine[P - 1] = FTactics->At(P, FFrame);
    if (!FCompareValid || !(Key == FCompareKey)) {
        TPitchFrame View = ViewOf(*FTactics, nullptr);
        // The marked player is cleared because the key does not record it, so the cached marks
        // must not depend on it.
        View.MarkedPlayer = 0;
        TMarksRequest Q;
        Q.Compared = FCompare;
        Q.Counterparts = FCounterparts.data();
        // Only the marks drawn under the players are kept; this runs before the players are
        // painted.
        FCompareMarks = DescribeMarks(View, Q).Under;
        FCompareKey = Key;
        FCompareValid = true;
    }
    PaintMarks(Painter, FCompareMarks, LabelFont());
}

void TPitchCanvas::paintEvent(QPaintEvent* Event)
{
    Guarded([&] {
        QPainter Painter(viewport());
        const QRect Area = Event->rect();
        // On the first paint with a set there is no image yet. The field is drawn straight onto
        // the viewport, and EnsureField is queued on a zero timer so the image is built after this
        // event returns.
        if (!FFieldValid && !FPainted && FTactics) {
            // The window's first paint draws the field straight onto the
            // view, which is all it shows; the copy that later paints start
            // from is made once the window is up.
            Painter.setClipRegion(Event->region());
            PaintField(Painter, Area);
            Painter.translate(Origin());
            QTimer::singleShot(0, this, [this] { Guarded([&] { EnsureField(); }); });
        } else {
            EnsureField();
            const qreal Ratio = FField.devicePixelRatio();
            // Copies the event's rectangle out of the image in device pixels: a rectangle at
            // (10,20) of size 100x50 at ratio 2 reads (20,40) of size 200x100.
            const QRectF Source(Area.x() * Ratio, Area.y() * Ratio, Area.width() * Ratio, Area.height() * Ratio);
            Painter.drawImage(QRectF(Area), FField, Source);
            // Without a set the image holds only the surround, so nothing goes over it.
            if (!FTactics)
                return;
            Painter.setClipRegion(Event->region());
            // After this translation, the marks, overlays and players draw in layout pixels, with
            // (0,0) at the layout's top left.
            Painter.translate(Origin());
        }
        FPainted = true;
        PaintCompare(Painter);
        if (OnPaintUnder)
            OnPaintUnder(Painter);
        // Positions far off the pitch are drawn where they cannot be seen.
        tTactics Shown;
        tTactics Ghost;
        // Players are painted from copies with every position made drawable, so the set on show is
        // not changed by painting.
        DrawableCopy(Shown, Ghost);
        PaintPitchPlayers(Painter, ViewOf(Shown, FGhost ? &Ghost : nullptr));
        if (OnPaintOver)
            OnPaintOver(Painter);
    });
}

QRect TPitchCanvas::DiscArea(tPitchPoint P) const
{
    // The disc, the chosen player's ring round it, the ghost's and the
    // compared set's rings.
    const QPointF C = ViewportPointOf(DrawablePoint(P));
    // Reach runs from the centre to the outermost ring. Flooring the corner and adding 2 pixels
    // covers a fractional centre: a centre at 10.6 with reach 8 gives left 2 and width 18, ending
    // past 18.6.
    const int Reach = DiscSizesFor(FLayout.Radius).Reach;
    return QRect(static_cast<int>(std::floor(C.x())) - Reach, static_cast<int>(std::floor(C.y())) - Reach,
                 2 * Reach + 2, 2 * Reach + 2);
}

// ---------------------------------------------------------------------------
// The pointer

bool TPitchCanvas::viewportEvent(QEvent* Event)
{
    switch (Event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* E = static_cast<QMouseEvent*>(Event);
        Guarded([&] {
            // A double click reaches tools through the same call as a press, with Double set.
            PointerDown(E->button(), E->buttons(), E->modifiers(), Event->type() == QEvent::MouseButtonDblClick,
                        E->position());
        });
        // Returning true stops mouse events here, so the scroll area's default handling never sees
        // them.
        return true;
    }
    case QEvent::MouseMove: {
        auto* E = static_cast<QMouseEvent*>(Event);
        Guarded([&] { PointerMove(E->position(), E->buttons()); });
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* E = static_cast<QMouseEvent*>(Event);
        Guarded([&] { PointerRelease(E->position()); });
        return true;
    }
    case QEvent::Leave:
        // Leaving reports the pointer as outside, with coordinates 0, and the event still goes on
        // to the base class.
        if (OnPointer)
            Guarded([&] { OnPointer(false, 0, 0); });
        break;
    case QEvent::ToolTip: {
        auto* E = static_cast<QHelpEvent*>(Event);
        const QString Text = ReadoutAt(E->pos());
        // An empty readout hides any tooltip already on show.
        if (Text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(E->globalPos(), Text, viewport());
        return true;
    }
    default: break;
    }
    return QAbstractScrollArea::viewportEvent(Event);
}

void TPitchCanvas::PointerDown(Qt::MouseButton Button, Qt::MouseButtons Buttons, Qt::KeyboardModifiers Mods,
                               bool Double, QPointF At)
{
    if (!FTactics)
        return;
    // With no ActiveTool callback, or no tool returned, the press is dropped.
    if (TPitchTool* Tool = ActiveTool ? ActiveTool() : nullptr)
        Tool->Press(PointerPressOf(Button, Buttons, Mods, Double), At);
}

void TPitchCanvas::PointerMove(QPointF At, Qt::MouseButtons Held)
{
    // The pointer is reported before the set check, so OnPointer follows the pointer even when no
    // set is on show.
    if (OnPointer) {
        const TViewMapping M = Mapping();
        const TPointF P = M.PitchOf(At.x(), At.y());
        OnPointer(M.Inside(At.x(), At.y()), P.X, P.Y);
    }
    if (!FTactics)
        return;
    if (TPitchTool* Tool = ActiveTool ? ActiveTool() : nullptr)
        Tool->Move(At, Held & Qt::LeftButton);
}

void TPitchCanvas::PointerRelease(QPointF At)
{
    // Unlike press and move, release and PointerUp do not check for a set, so a tool gets the end
    // of a drag even when no set is on show.
    if (TPitchTool* Tool = ActiveTool ? ActiveTool() : nullptr)
        Tool->Release(At);
}

void TPitchCanvas::PointerUp()
{
    if (TPitchTool* Tool = ActiveTool ? ActiveTool() : nullptr)
        Tool->Cancel();
}

QString TPitchCanvas::ReadoutAt(QPointF At) const
{
    // There is no readout while Busy reports a drag or band, nor when no set is shown.
    if (!FTactics || (Busy && Busy()))
        return QString();
    const QPointF View = ToView(At);
    // Floors to whole layout pixels: viewport x 105.7 with an origin at 100 gives 5.
    const int X = static_cast<int>(std::floor(View.x()));
    const int Y = static_cast<int>(std::floor(View.y()));
    tTactics Shown;
    tTactics Ghost;
    DrawableCopy(Shown, Ghost);
    return PitchReadout(Shown, *FTactics, FStateIndex, FFrame, FLayout.PitchRect, FLayout.Zones, FLayout.ZoneCount, X, Y);
}

void TPitchCanvas::keyPressEvent(QKeyEvent* Event)
{
    bool Used = false;
    TPitchTool* Tool = ActiveTool ? ActiveTool() : nullptr;
    // PitchKeyOf turns the key into the tools' own code; 0 means no tool takes that key.
    const int Key = PitchKeyOf(Event->key());
    if (Tool && Key)
        Guarded([&] { Used = Tool->Key(Key, PitchModsOf(Event->modifiers())); });
    // Keys the tool did not use go to the scroll area, whose default handling scrolls on arrow and
    // page keys.
    if (Used)
        Event->accept();
    else
        QAbstractScrollArea::keyPressEvent(Event);
}
