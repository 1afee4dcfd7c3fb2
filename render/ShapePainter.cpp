/*
 * Paints a TShapeScene over a pitch view with QPainter, one layer per flag set in Scene.Layers, in
 * a fixed order: the mesh with each zone's smoothness patch, then the hull, the three lines and
 * the hole, so later layers cover earlier ones. Pitch-unit points go through PitchPointInView, and
 * lengths given in pitch units become pixels through Unit. The painter is saved on entry and
 * restored on exit, with a second save around the hole's clip.
 */
#include "ShapePainter.h"

#include "render/MatchUpPainter.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace {

const QColor HullColour(255, 255, 255);
const QColor LineColours[LineCount] = {QColor(80, 200, 255), QColor(255, 230, 60), QColor(255, 120, 220)};
const char* const LineLetters[LineCount] = {"D", "M", "A"};
const QColor HoleColour(255, 150, 30);
const QColor MeshColour(255, 255, 255, 150);

} // namespace

// A non-finite fraction counts as 0 and any other is clamped to 0..1; each channel then runs
// linearly and is rounded, so 0.5 gives (223, 133, 100).
QColor FigureScaleColour(double Fraction)
{
    const double F = std::clamp(std::isfinite(Fraction) ? Fraction : 0.0, 0.0, 1.0);
    // Pale yellow (255, 245, 180) to deep red (190, 20, 20).
    return QColor(int(std::lround(255 - 65 * F)), int(std::lround(245 - 225 * F)), int(std::lround(180 - 160 * F)));
}

void PaintShapeScene(QPainter& Painter, const TPitchView& View, const TShapeScene& Scene)
{
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing, true);
    const auto At = [&](TPointF P) { return PitchPointInView(View, P); };
    // Pixels per pitch unit across the pitch: if PitchBounds spans 912 units, a pitch rectangle
    // 456 pixels wide gives 0.5.
    const double Unit = double(View.PitchRect.Right - View.PitchRect.Left) / (PitchBounds.Right - PitchBounds.Left);
    QFont Small = View.LabelFont;

    if (Scene.Layers & slMesh) {
        Painter.setPen(QPen(MeshColour, 1.2));
        for (const TShapeSegment& E : Scene.Mesh)
            Painter.drawLine(At(E.A), At(E.B));
        Painter.setFont(Small);
        const QFontMetricsF Metrics(Small);
        for (const TZoneMark& Z : Scene.Zones) {
            const QPointF C = At(Z.Centre);
            if (Z.Anchor) {
                Painter.setPen(Qt::NoPen);
                Painter.setBrush(Qt::white);
                Painter.drawRect(QRectF(C.x() - 3, C.y() - 3, 6, 6));
            }
            if (!Z.HasSmoothness)
                continue;
            const QString Text = QString::number(Z.Smoothness, 'f', 1);
            // The text's bounds padded 3 pixels sideways and 1 up and down, then centred one box
            // height below the zone centre, so the patch sits under the anchor square instead of
            // covering it.
            QRectF Box = Metrics.boundingRect(Text).adjusted(-3, -1, 3, 1);
            Box.moveCenter(C + QPointF(0, Box.height()));
            Painter.setPen(Qt::NoPen);
            // Smoothness of SmoothnessScale or more clamps to the deepest red; alpha 220 lets the
            // mesh show faintly through the patch.
            QColor Patch = FigureScaleColour(Z.Smoothness / SmoothnessScale);
            Patch.setAlpha(220);
            Painter.setBrush(Patch);
            Painter.drawRoundedRect(Box, 3, 3);
            Painter.setPen(Qt::black);
            Painter.drawText(Box, Qt::AlignCenter, Text);
        }
    }
    // With exactly two points the polygon collapses to a line, drawn with the outline pen.
    if ((Scene.Layers & slHull) && Scene.Hull.size() >= 2) {
        QPolygonF Polygon;
        for (const TPointF& P : Scene.Hull)
            Polygon << At(P);
        QColor Fill = HullColour;
        Fill.setAlpha(40);
        Painter.setPen(QPen(HullColour, 1.5));
        Painter.setBrush(Fill);
        Painter.drawPolygon(Polygon);
    }
    if (Scene.Layers & slLines) {
        Painter.setFont(Small);
        for (const TShapeLineMark& L : Scene.Lines) {
            // L.Line indexes LineColours and LineLetters, so it must lie below LineCount.
            const QColor& Colour = LineColours[int(L.Line)];
            QPen Pen(Colour, 2, Qt::DashLine);
            Painter.setPen(Pen);
            // Each bar overshoots its span by 6 pitch units at both ends, scaled by Unit, and the
            // letter sits in a 20 x 20 box starting 3 pixels right of the far end, centred on it
            // vertically.
            const QPointF A = At(L.Span.A) - QPointF(6 * Unit, 0);
            const QPointF B = At(L.Span.B) + QPointF(6 * Unit, 0);
            Painter.drawLine(A, B);
            // A solid pen for the letter, which would otherwise take the dashed bar pen.
            Painter.setPen(Colour);
            Painter.drawText(QRectF(B.x() + 3, B.y() - 10, 20, 20), Qt::AlignLeft | Qt::AlignVCenter,
                             QString::fromLatin1(LineLetters[int(L.Line)]));
        }
    }
    if (Scene.Layers & slHole) {
        const TRectF& R = Scene.HoleRegion;
        // Earlier layers leave a brush set; without clearing it the region would be filled.
        Painter.setBrush(Qt::NoBrush);
        Painter.setPen(QPen(QColor(HoleColour.red(), HoleColour.green(), HoleColour.blue(), 140), 1, Qt::DotLine));
        Painter.drawRect(QRectF(At({R.Left, R.Top}), At({R.Right, R.Bottom})));
        // A hole of zero or negative radius gets only its region outline.
        if (Scene.Hole.R > 0) {
            // The circle on the pitch only: it may reach past a touchline.
            Painter.save();
            // The clip is intersected with the pitch rectangle and dropped by the inner restore,
            // so the outer restore does not have to undo it.
            Painter.setClipRect(QRectF(At({double(PitchBounds.Left), double(PitchBounds.Top)}),
                                       At({double(PitchBounds.Right), double(PitchBounds.Bottom)})),
                                Qt::IntersectClip);
            const QPointF C = At({Scene.Hole.X, Scene.Hole.Y});
            // The horizontal scale serves both axes, so the circle stays round even where the
            // pitch is stretched unevenly.
            const double Radius = Scene.Hole.R * Unit;
            QColor Fill = HoleColour;
            Fill.setAlpha(45);
            Painter.setBrush(Fill);
            Painter.setPen(QPen(HoleColour, 2));
            Painter.drawEllipse(C, Radius, Radius);
            // The centre cross reaches 4 pixels each way whatever the zoom.
            Painter.drawLine(C - QPointF(4, 0), C + QPointF(4, 0));
            Painter.drawLine(C - QPointF(0, 4), C + QPointF(0, 4));
            Painter.restore();
        }
    }
    Painter.restore();
}
