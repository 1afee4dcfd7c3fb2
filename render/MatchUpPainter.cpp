/*
 * Paints the match-up layers: cell polygons are mapped from pitch units to view pixels unrounded
 * and tinted translucent, and their players are drawn as discs the way the view draws ours, placed
 * by the same whole-pixel mapping.
 */
#include "MatchUpPainter.h"

#include <QPainter>
#include <QPolygonF>

#include <cmath>

namespace {

QColor Tint(unsigned Rgb)
{
    QColor C = QColor::fromRgb(static_cast<QRgb>(Rgb));
    C.setAlpha(int(CellAlpha));
    return C;
}

// A position as the view places a disc: the same whole-pixel mapping.
QPoint DiscCentre(const TPitchView& View, TPointF P)
{
    // Positions are clamped to the 16-bit range before rounding, so 40000 becomes 32767.
    const auto Clamp16 = [](double V) { return static_cast<int16_t>(std::lround(std::fmax(-32768, std::fmin(32767, V)))); };
    const tPitchPoint C = MapPoint({Clamp16(P.X), Clamp16(P.Y)}, PitchBounds, View.PitchRect);
    return {C.X, C.Y};
}

} // namespace

QPointF PitchPointInView(const TPitchView& View, TPointF P)
{
    const TRect& R = View.PitchRect;
    // A linear map per axis: a pitch rectangle 200 pixels wide over a pitch 100 units wide gives
    // SX 2, and a point 10 units from the left edge lands 20 pixels in.
    const double SX = double(R.Right - R.Left) / (PitchBounds.Right - PitchBounds.Left);
    const double SY = double(R.Bottom - R.Top) / (PitchBounds.Bottom - PitchBounds.Top);
    return {R.Left + (P.X - PitchBounds.Left) * SX, R.Top + (P.Y - PitchBounds.Top) * SY};
}

void PaintMatchUpCells(QPainter& Painter, const TPitchView& View, const TMatchUp& M)
{
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing, true);
    Painter.setPen(Qt::NoPen);
    for (const TCell& Cell : M.Cells) {
        // Cells of both sides are left untinted.
        if (Cell.Side == TSide::Both)
            continue;
        QPolygonF Polygon;
        for (const TPointF& P : Cell.Polygon)
            Polygon << PitchPointInView(View, P);
        Painter.setBrush(Tint(Cell.Side == TSide::Ours ? OurCellRgb : TheirCellRgb));
        Painter.drawPolygon(Polygon);
    }
    Painter.restore();
}

void PaintTheirPlayers(QPainter& Painter, const TPitchView& View, const TMatchUp& M)
{
    Painter.save();
    // Hard edges match our discs, which the pitch painter also draws without antialiasing.
    Painter.setRenderHint(QPainter::Antialiasing, false);
    Painter.setRenderHint(QPainter::TextAntialiasing, false);
    Painter.setFont(View.LabelFont);
    const QColor Disc = QColor::fromRgb(static_cast<QRgb>(TheirDiscRgb));
    const QPen Label(QColor::fromRgb(static_cast<QRgb>(TheirNumberRgb)));
    for (int P = 1; P <= PlayerCount; ++P) {
        const QPoint C = DiscCentre(View, M.Theirs[size_t(P - 1)]);
        const int R = View.Radius;
        const QRectF Circle(C.x() - R, C.y() - R, 2 * R, 2 * R);
        Painter.setPen(QPen(QBrush(Disc), 1));
        Painter.setBrush(Disc);
        // Inset half a pixel so the one-pixel rim runs through the centres of the disc's outermost
        // pixels; rim and fill share one colour.
        Painter.drawEllipse(Circle.adjusted(0.5, 0.5, -0.5, -0.5));
        Painter.setPen(Label);
        Painter.drawText(Circle, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip,
                         QString::fromLatin1(ShirtNumberText(P)));
    }
    Painter.restore();
}

void PaintMatchUp(QPainter& Painter, const TPitchView& View, const TMatchUp& M)
{
    PaintPitchField(Painter, View);
    PaintMatchUpCells(Painter, View, M);
    PaintPitchPlayers(Painter, View);
    PaintTheirPlayers(Painter, View, M);
}
