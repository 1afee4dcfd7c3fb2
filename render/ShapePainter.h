// The shape overlays (scene/ShapeScene.h) painted over a pitch view: the
// hull as a pale area with its outline, the lines as dashed bars named D, M
// and A, the biggest hole as a ring in its dotted region, and the fill mesh
// with each zone's smoothness written at its centre on a patch coloured by
// it (pale for a smooth zone, deep red for one that bends away).
#pragma once

#include "render/PitchPainter.h"
#include "scene/ShapeScene.h"

#include <QColor>

// A colour for a figure's place between its lowest and highest value (0..1):
// from pale yellow to deep red.
QColor FigureScaleColour(double Fraction);

// The smoothness at which a zone is painted deepest red, in pitch units.
constexpr double SmoothnessScale = 120;

void PaintShapeScene(QPainter& Painter, const TPitchView& View, const TShapeScene& Scene);
