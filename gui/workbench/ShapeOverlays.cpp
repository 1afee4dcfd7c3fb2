/*
 * Keeps a cached shape scene for the pitch in step with the View menu's four checkable overlay
 * actions and with the session. A toggle rebuilds the layer mask from all four actions and works
 * the scene out again. The session observer does the same only while some layer is on and
 * positions, frame or anchors changed. Refresh asks the pitch viewport to repaint, and Paint draws
 * the cached scene with a view built from the pitch's layout.
 */
#include "ShapeOverlays.h"

#include "PitchCanvas.h"
#include "WorkbenchHost.h"
#include "render/ShapePainter.h"
#include "session/Commands.h"
#include "session/EditSession.h"
#include "widgets/Ui.h"

#include <QAction>
#include <QMainWindow>

namespace {

struct TOverlayItem {
    TCommandId Id;
    TShapeLayer Layer;
};
const TOverlayItem OverlayItems[] = {
    {TCommandId::ShowHull, slHull},
    {TCommandId::ShowLines, slLines},
    {TCommandId::ShowHole, slHole},
    {TCommandId::ShowMesh, slMesh},
};

} // namespace

TPitchView OverlayView(const TPitchCanvas& Pitch)
{
    TPitchView View;
    View.PitchRect = Pitch.Layout().PitchRect;
    View.Width = Pitch.Layout().Width;
    View.Height = Pitch.Layout().Height;
    // Their team's discs and numbers grow with the pitch as ours do.
    View.Radius = Pitch.Layout().Radius;
    View.LabelFont = PitchLabelFont(Pitch.font(), View.Radius);
    return View;
}

TShapeOverlays::TShapeOverlays(TWorkbenchHost& Host)
    : QObject(&Host.HostWindow()), FHost(Host), FSession(Host.HostSession())
{
    for (const TOverlayItem& Item : OverlayItems) {
        QAction* A = FHost.HostAction(Item.Id);
        A->setCheckable(true);
        // The command itself runs nothing: the toggled signal connected below does the work.
        FHost.HostSetCommandRun(Item.Id, [] {});
        connect(A, &QAction::toggled, this, [this] { Guarded([&] { Toggled(); }); });
    }
    // Edits to the selection, history or flags leave the scene as it is.
    FObserver = FSession.AddObserver([this](TSessionChanges C) {
        if (FLayers && (C & (scPositions | scFrame | scAnchors)))
            Guarded([&] { Refresh(); });
    });
}

TShapeOverlays::~TShapeOverlays()
{
    FSession.RemoveObserver(FObserver);
}

void TShapeOverlays::Toggled()
{
    // Rebuilt from every action rather than by flipping one bit, so the mask always matches the
    // checked items.
    FLayers = 0;
    for (const TOverlayItem& Item : OverlayItems)
        if (FHost.HostAction(Item.Id)->isChecked())
            FLayers |= Item.Layer;
    Refresh();
}

void TShapeOverlays::Refresh()
{
    const int State = FSession.StateIndex();
    // With no layer on, or no state on show (a negative index), the scene is emptied, so Paint
    // draws nothing.
    if (FLayers && State >= 0) {
        const tTactics& T = FSession.Working();
        FScene = ShapeSceneOf(T, State, FSession.Zone(), InferRoles(T), FSession.Anchors(State), FLayers);
    } else {
        FScene = TShapeScene{};
    }
    FHost.HostPitch().viewport()->update();
}

void TShapeOverlays::Paint(QPainter& Painter) const
{
    if (FScene.Layers)
        PaintShapeScene(Painter, OverlayView(FHost.HostPitch()), FScene);
}
