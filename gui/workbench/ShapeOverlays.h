// The shape overlays of the workbench's pitch, each a checkable item of the
// View menu: the convex hull, the team's three lines, the biggest hole behind
// the ball, and the fill mesh with each zone's smoothness. The core works
// out what they show (scene/ShapeScene.h); this part follows the session and
// paints it under the players while an overlay is on.
#pragma once

#include "render/PitchPainter.h"
#include "scene/ShapeScene.h"

#include <QObject>

class QPainter;
class TEditSession;
class TPitchCanvas;
class TWorkbenchHost;

// The pitch canvas's view as the painters of the overlays read it: its
// pitch rectangle and its shirt numbers' font, in view pixels.
TPitchView OverlayView(const TPitchCanvas& Pitch);

class TShapeOverlays : public QObject {
    Q_OBJECT
public:
    explicit TShapeOverlays(TWorkbenchHost& Host);
    ~TShapeOverlays() override;

    // The overlays switched on (TShapeLayer bits) and what they show now.
    unsigned Layers() const { return FLayers; }
    const TShapeScene& Scene() const { return FScene; }

    // Paints what is on under the players (the painter at the view's origin).
    void Paint(QPainter& Painter) const;

private:
    void Toggled();
    void Refresh();

    TWorkbenchHost& FHost;
    TEditSession& FSession;
    int FObserver = 0;
    unsigned FLayers = 0;
    TShapeScene FScene;
};
