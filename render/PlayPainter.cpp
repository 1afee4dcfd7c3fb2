#include "PlayPainter.h"

#include <QPainter>

QPointF BallInView(const TPitchView& View, TPointF Ball)
{
    const TPointF P = BallInViewPixels(View.PitchRect, Ball);
    return {P.X, P.Y};
}

void PaintBall(QPainter& Painter, const TPitchView& View, TPointF Ball)
{
    Painter.save();
    // Hard edges: no colour of the ball's own in between.
    Painter.setRenderHint(QPainter::Antialiasing, false);
    Painter.setPen(QPen(QBrush(QColor::fromRgb(static_cast<QRgb>(BallRimRgb))), 1));
    Painter.setBrush(QColor::fromRgb(static_cast<QRgb>(BallRgb)));
    const int R = DiscSizesFor(View.Radius).BallRadius;
    Painter.drawEllipse(BallInView(View, Ball), R, R);
    Painter.restore();
}

void PaintPlayView(QPainter& Painter, const tTactics& Tactics, int StateIndex, int Zone,
                   const TTeamPositions& Players, const TPointF* Ball, int W, int H)
{
    // The players on their way are a frame of a copy: the view draws them as
    // it draws any frame.
    tTactics Moment = Tactics;
    TPitchView View = MakePitchView(Moment, StateIndex, Zone, W, H);
    StorePositions(Players, Moment, View.Frame);
    PaintPitchView(Painter, View);
    if (Ball)
        PaintBall(Painter, View, *Ball);
}
