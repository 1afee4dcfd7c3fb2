// The design aids' layers: the marks over the workbench's pitch (grid,
// mirror axis, selection rings, band) and the pins over its zone overview,
// with the pointer's way into them.
#include "DesignActions.h"

#include "PitchCanvas.h"
#include "WorkbenchHost.h"
#include "scene/WorkbenchGeometry.h"
#include "ZoneOverview.h"
#include "render/DesignMarks.h"
#include "session/EditSession.h"
#include "session/PointerController.h"
#include "tactics/Editing.h"
#include "widgets/CommandUi.h"
#include "widgets/Ui.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr unsigned SelectionRgb = 0x00FFFF;
constexpr unsigned GridRgb = 0xFFFFFF;
// The corner of a zone's picture that holds its pin.
constexpr int PinArea = 16;

} // namespace

// The layer over the pitch: grid lines while the grid is on, the mirror axis
// while symmetric editing is, a ring round every selected player, the band
// while one is drawn. It takes no pointer
// events; the pitch under it repaints it with every change it paints.
class TPitchLayer : public QWidget {
public:
    TPitchLayer(TDesignActions& Owner, QWidget* Parent) : QWidget(Parent), FOwner(Owner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(Parent->rect());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        TEditSession& S = FOwner.FSession;
        if (S.StateIndex() < 0)
            return;
        TPitchCanvas& Pitch = FOwner.FWorkbench.HostPitch();
        QPainter P(this);
        if (S.Grid() > 0) {
            P.setPen(QPen(QColor(qRed(GridRgb), qGreen(GridRgb), qBlue(GridRgb), 80), 1));
            for (int X = PitchBounds.Left; X <= PitchBounds.Right; X += S.Grid()) {
                const double V = Pitch.ViewportPointOf({static_cast<int16_t>(X), 0}).x();
                P.drawLine(QPointF(V, Pitch.ViewportPointOf({0, 0}).y()),
                           QPointF(V, Pitch.ViewportPointOf({0, static_cast<int16_t>(PitchBounds.Bottom)}).y()));
            }
            for (int Y = PitchBounds.Top; Y <= PitchBounds.Bottom; Y += S.Grid()) {
                const double V = Pitch.ViewportPointOf({0, static_cast<int16_t>(Y)}).y();
                P.drawLine(QPointF(Pitch.ViewportPointOf({0, 0}).x(), V),
                           QPointF(Pitch.ViewportPointOf({static_cast<int16_t>(PitchBounds.Right), 0}).x(), V));
            }
        }
        // The mirror axis and the anchors' pins, as the editor draws them,
        // at the size of the workbench's discs; while playing the pitch
        // shows the play, and they rest.
        if (FOwner.FEditing) {
            const TWorkbenchLayout& L = Pitch.Layout();
            TPitchView View;
            View.PitchRect = L.PitchRect;
            View.ZoneCount = L.ZoneCount;
            std::copy(std::begin(L.Zones), std::end(L.Zones), std::begin(View.Zones));
            View.Radius = L.Radius;
            TDesignMarks Marks;
            Marks.MirrorAxis = S.Symmetric();
            for (int Zone = 1; Zone <= L.ZoneCount; ++Zone)
                if (S.IsAnchor(S.StateIndex(), Zone))
                    Marks.AnchorZones |= 1u << Zone;
            P.save();
            P.translate(Pitch.Origin());
            PaintDesignMarks(P, View, Marks);
            P.restore();
        }
        const TDiscSizes Z = DiscSizesFor(Pitch.Layout().Radius);
        P.setRenderHint(QPainter::Antialiasing);
        P.setPen(QPen(QColor::fromRgb(SelectionRgb), Z.SelectionWidth));
        P.setBrush(Qt::NoBrush);
        for (int Player : S.Selection()) {
            const QPointF C = Pitch.ViewportPointOf(DrawablePoint(S.Working().At(Player, S.Frame())));
            P.drawEllipse(C, Z.Radius + Z.SelectionGap, Z.Radius + Z.SelectionGap);
        }
        if (FOwner.Banding()) {
            P.setPen(QPen(QColor::fromRgb(SelectionRgb), 1, Qt::DashLine));
            P.drawRect(FOwner.Band());
        }
    }

private:
    TDesignActions& FOwner;
};

// Pins over the zone overview: one in the corner of each anchor's picture.
class TOverviewPins : public QWidget {
public:
    TOverviewPins(TDesignActions& Owner, QWidget* Parent) : QWidget(Parent), FOwner(Owner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(Parent->rect());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        TEditSession& S = FOwner.FSession;
        if (S.StateIndex() < 0)
            return;
        QPainter P(this);
        P.setRenderHint(QPainter::Antialiasing);
        for (int Zone = 1; Zone <= FOwner.FWorkbench.HostOverview().ZoneCount(); ++Zone) {
            if (!S.IsAnchor(S.StateIndex(), Zone))
                continue;
            const QRect R = FOwner.PinRect(Zone);
            const QPointF Head(R.left() + R.width() / 2.0, R.top() + 5.5);
            P.setPen(QPen(QColor::fromRgb(ZoneBorderRgb), 1.5));
            P.drawLine(Head, QPointF(Head.x(), R.bottom() - 1));
            P.setBrush(QColor::fromRgb(AnchorPinRgb));
            P.drawEllipse(Head, 4, 4);
        }
    }

private:
    TDesignActions& FOwner;
};

// ---------------------------------------------------------------------------
// The pointer and keys on the pitch

int TDesignActions::PlayerAtViewport(QPointF At) const
{
    return FPointer ? FPointer->PlayerAt(At.x(), At.y()) : 0;
}

bool TDesignActions::Banding() const
{
    return FPointer && FPointer->Banding();
}

QRectF TDesignActions::Band() const
{
    if (!FPointer)
        return QRectF();
    const TPointF A = FPointer->BandFrom();
    const TPointF B = FPointer->BandTo();
    return QRectF(QPointF(A.X, A.Y), QPointF(B.X, B.Y)).normalized();
}

QRect TDesignActions::PinRect(int Zone) const
{
    const QRect Thumb = FWorkbench.HostOverview().ThumbRect(Zone);
    return QRect(Thumb.topLeft(), QSize(PinArea, PinArea));
}

void TDesignActions::SetEditing(bool Editing)
{
    if (Editing == FEditing)
        return;
    FEditing = Editing;
    // The marks belong to the session's frame: none over the play.
    FPitchLayer->update();
    if (Editing)
        SessionChanged(scFrame | scAnchors | scModes | scSelection);
}

bool TDesignActions::eventFilter(QObject* Watched, QEvent* Event)
{
    // The layer over the pitch follows the pitch's size; the pins over the
    // overview take their presses.
    if (Watched == FWorkbench.HostPitch().viewport() && Event->type() == QEvent::Resize)
        FPitchLayer->setGeometry(FWorkbench.HostPitch().viewport()->rect());
    if (!FEditing || Watched != &FWorkbench.HostOverview())
        return QObject::eventFilter(Watched, Event);
    bool Used = false;
    Guarded([&] { Used = OverviewEvent(Event); });
    return Used || QObject::eventFilter(Watched, Event);
}

bool TDesignActions::OverviewEvent(QEvent* Event)
{
    if (Event->type() == QEvent::Resize || Event->type() == QEvent::Show) {
        FOverviewPins->setGeometry(FWorkbench.HostOverview().rect());
        FOverviewPins->raise();
        return false;
    }
    if (Event->type() != QEvent::MouseButtonPress)
        return false;
    auto* E = static_cast<QMouseEvent*>(Event);
    if (E->button() != Qt::LeftButton)
        return false;
    for (int Zone = 1; Zone <= FWorkbench.HostOverview().ZoneCount(); ++Zone)
        if (PinRect(Zone).contains(E->position().toPoint())) {
            FSession.SetAnchor(FSession.StateIndex(), Zone, !FSession.IsAnchor(FSession.StateIndex(), Zone));
            return true;
        }
    return false;
}

void TDesignActions::CreateLayers()
{
    FPitchLayer = new TPitchLayer(*this, FWorkbench.HostPitch().viewport());
    FPitchLayer->show();
    FOverviewPins = new TOverviewPins(*this, &FWorkbench.HostOverview());
    FOverviewPins->show();
    FWorkbench.HostPitch().viewport()->installEventFilter(this);
    FWorkbench.HostOverview().installEventFilter(this);
    FWorkbench.HostOverview().setToolTip(tr("Click a zone to show it; click the top left corner of its picture to pin it "
                                       "as an anchor for Fill State, or to unpin it"));
}
