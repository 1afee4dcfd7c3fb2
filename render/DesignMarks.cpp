/*
 * Draws mark shapes with QPainter and builds the editor's design aids: PaintDesignMarks turns the
 * anchor bits and mirror flag into a request, asks DescribeMarks for the shapes, and passes its
 * Under list to PaintMarks.
 */
#include "DesignMarks.h"

#include <QFont>
#include <QPainter>
#include <QPen>

#include <cmath>

void PaintMarks(QPainter& Painter, const std::vector<TMarkShape>& Shapes, const QFont& Face)
{
    if (Shapes.empty())
        return;
    Painter.save();
    Painter.setFont(Face);
    for (const TMarkShape& M : Shapes) {
        Painter.setRenderHint(QPainter::Antialiasing, M.Smooth);
        QColor Colour = QColor::fromRgb(M.Rgb);
        Colour.setAlphaF(M.Alpha);
        // Qt's dash line is four widths on, two off.
        QPen Pen(Colour, M.Width, M.Dash ? Qt::DashLine : Qt::SolidLine, M.RoundCap ? Qt::RoundCap : Qt::SquareCap);
        // Only a dash other than Qt's default needs a pattern, given in pen widths: a 6 pixel dash
        // and 3 pixel gap at width 3 give 2 on, 1 off.
        if (M.Dash && (M.Dash != 4 * M.Width || M.Gap != 2 * M.Width))
            Pen.setDashPattern({M.Dash / M.Width, M.Gap / M.Width});
        Painter.setPen(Pen);
        Painter.setBrush(M.Filled ? QBrush(QColor::fromRgb(M.FillRgb)) : QBrush());
        const QPointF A(M.X1, M.Y1), B(M.X2, M.Y2);
        const QPoint WholeA(std::floor(M.X1), std::floor(M.Y1)), WholeB(std::floor(M.X2), std::floor(M.Y2));
        // A text is centred on (X1, Y1) in a square of half side X2; a circle has centre (X1, Y1)
        // and radius X2.
        if (M.Kind == TMarkShape::Text)
            Painter.drawText(QRectF(M.X1 - M.X2, M.Y1 - M.X2, 2 * M.X2, 2 * M.X2),
                             Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, QString::fromStdString(M.Label));
        else if (M.Kind == TMarkShape::Line && M.Smooth)
            Painter.drawLine(A, B);
        else if (M.Kind == TMarkShape::Line)
            Painter.drawLine(WholeA, WholeB);
        else if (M.Kind == TMarkShape::Rect)
            Painter.drawRect(QRectF(A, B));
        else if (M.Smooth)
            Painter.drawEllipse(A, M.X2, M.X2);
        else
            Painter.drawEllipse(WholeA, int(M.X2), int(M.X2));
    }
    Painter.restore();
}

unsigned AnchorBits(const std::vector<int>& Zones)
{
    unsigned Bits = 0;
    // Zones outside 1 to MaxZones are dropped and a repeated zone sets its bit once; zones 2 and 5
    // give bits 4 and 32, so 36.
    for (int Zone : Zones)
        if (Zone >= 1 && Zone <= MaxZones)
            Bits |= 1u << Zone;
    return Bits;
}

void PaintDesignMarks(QPainter& Painter, const TPitchView& View, const TDesignMarks& Marks)
{
    if (Marks.Empty())
        return;
    TMarksRequest Request;
    Request.MirrorAxis = Marks.MirrorAxis;
    Request.AnchorZones = Marks.AnchorZones;
    PaintMarks(Painter, DescribeMarks(View, Request).Under, View.LabelFont);
}
