#include "PlayPainter.h"

#include "scene/MarksScene.h"

#include <QPainter>

QPointF BallInView(const TPitchView& View, TPointF Ball)
{
    const TPointF P = BallInViewPixels(View.PitchRect, Ball);
    return {P.X, P.Y};
}

void PaintBall(QPainter& Painter, const TPitchView& View, TPointF Ball)
{
    // The ball as the scene describes it (hard edges: no colour of the
    // ball's own in between).
    const TMarkShape M = BallMark(View.PitchRect, Ball, DiscSizesFor(View.Radius));
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing, M.Smooth);
    Painter.setPen(QPen(QBrush(QColor::fromRgb(static_cast<QRgb>(M.Rgb))), M.Width));
    Painter.setBrush(QColor::fromRgb(static_cast<QRgb>(M.FillRgb)));
    Painter.drawEllipse(QPointF(M.X1, M.Y1), M.X2, M.X2);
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
