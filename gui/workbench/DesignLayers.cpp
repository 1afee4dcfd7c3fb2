// The design aids' layers: the marks over the workbench's pitch (grid,
// mirror axis, anchor pins, selection rings, band) drawn from the marks'
// description, and the pins over its zone overview,
// with the pointer's way into them.
#include "DesignActions.h"

#include "PitchCanvas.h"
#include "WorkbenchHost.h"
#include "scene/WorkbenchGeometry.h"
#include "ZoneOverview.h"
#include "render/DesignMarks.h"
#include "scene/MarksScene.h"
#include "session/EditSession.h"
#include "session/PointerController.h"
#include "tactics/Editing.h"
#include "widgets/CommandUi.h"
#include "widgets/Ui.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// The corner of a zone's picture that holds its pin.
constexpr int PinArea = 16;

// What the layer over the pitch was last described for: the view, the
// aids that are on, and the places of the players it rings.
struct TPitchMarksKey {
    TRect PitchRect{};
    int Radius = 0;
    int ZoneCount = 0;
    int Frame = 0;
    std::vector<tPitchPoint> Ringed;
    TMarksRequest Request; // the layer's own marks: no compare, no play

    bool operator==(const TPitchMarksKey& O) const
    {
        const auto Same = [](TPointF A, TPointF B) { return A.X == B.X && A.Y == B.Y; };
        const TMarksRequest &A = Request, &B = O.Request;
        return PitchRect == O.PitchRect && Radius == O.Radius && ZoneCount == O.ZoneCount && Frame == O.Frame
            && Ringed == O.Ringed && A.Grid == B.Grid && A.MirrorAxis == B.MirrorAxis && A.AnchorZones == B.AnchorZones
            && A.Selection == B.Selection && A.Banding == B.Banding && Same(A.BandFrom, B.BandFrom)
            && Same(A.BandTo, B.BandTo);
    }
};

// A layer as large as the widget under it, drawn over it, taking no pointer
// events.
class TOverlay : public QWidget {
public:
    TOverlay(TDesignActions& Owner, QWidget* Parent) : QWidget(Parent), FOwner(Owner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(Parent->rect());
    }

protected:
    TDesignActions& FOwner;
};

} // namespace

// The layer over the pitch: grid lines while the grid is on, the mirror axis
// and the anchors' pins while editing, a ring round every selected player,
// the band while one is drawn; all as the marks' description has them,
// described again only when one of them changes. It takes no pointer
// events; the pitch under it repaints it with every change it paints.
class TPitchLayer : public TOverlay {
public:
    using TOverlay::TOverlay;

protected:
    void paintEvent(QPaintEvent*) override
    {
        TEditSession& S = FOwner.FSession;
        if (S.StateIndex() < 0)
            return;
        TPitchCanvas& Pitch = FOwner.FWorkbench.HostPitch();
        Describe(Pitch);
        if (FMarks.Under.empty() && FMarks.Over.empty())
            return;
        QPainter P(this);
        P.translate(Pitch.Origin());
        PaintMarks(P, FMarks.Under, font());
        PaintMarks(P, FMarks.Over, font());
    }

private:
    // The marks for the session as it stands, in view pixels.
    void Describe(const TPitchCanvas& Pitch)
    {
        TEditSession& S = FOwner.FSession;
        const TWorkbenchLayout& L = Pitch.Layout();
        TPitchMarksKey K;
        K.PitchRect = L.PitchRect;
        K.Radius = L.Radius;
        K.ZoneCount = L.ZoneCount;
        K.Frame = S.Frame();
        TMarksRequest& Q = K.Request;
        Q.Grid = S.Grid();
        // The mirror axis and the anchors' pins rest while playing: the
        // pitch shows the play.
        if (FOwner.FEditing) {
            Q.MirrorAxis = S.Symmetric();
            for (int Zone = 1; Zone <= L.ZoneCount; ++Zone)
                if (S.IsAnchor(S.StateIndex(), Zone))
                    Q.AnchorZones |= 1u << Zone;
        }
        Q.Selection = S.Selection();
        for (int Player : Q.Selection)
            if (Player >= 1 && Player <= PlayerCount)
                K.Ringed.push_back(S.Working().At(Player, K.Frame));
        Q.Banding = FOwner.Banding();
        if (Q.Banding) {
            // The band is held in viewport pixels.
            const QPointF O(Pitch.Origin());
            const QRectF Band = FOwner.Band().translated(-O);
            Q.BandFrom = {Band.left(), Band.top()};
            Q.BandTo = {Band.right(), Band.bottom()};
        }
        if (FDescribed && K == FKey)
            return;
        TPitchFrame View;
        View.Tactics = &S.Working();
        View.Frame = K.Frame;
        View.ZoneCount = L.ZoneCount;
        std::copy(std::begin(L.Zones), std::end(L.Zones), std::begin(View.Zones));
        View.PitchRect = L.PitchRect;
        View.Radius = L.Radius;
        FMarks = DescribeMarks(View, Q);
        FKey = std::move(K);
        FDescribed = true;
    }

    TPitchMarksKey FKey;
    TMarksScene FMarks;
    bool FDescribed = false;
};

// Pins over the zone overview: one in the corner of each anchor's picture.
class TOverviewPins : public TOverlay {
public:
    using TOverlay::TOverlay;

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
