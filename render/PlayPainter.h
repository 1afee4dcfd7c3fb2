// What playing a tactic adds to the pitch view: the ball, and the players
// caught on their way between two frames. The view itself is PaintPitchView's,
// so a moment of play at rest is pixel for pixel the editor's picture of its
// frame, with the ball on top.
#pragma once

#include "render/PitchPainter.h"
#include "tactics/Glide.h"

class QPainter;

// The ball: a white disc with a black rim, colours the view already has, so
// a picture of play keeps the view's few colours.
constexpr unsigned BallRgb = MarkingRgb;
constexpr unsigned BallRimRgb = ZoneBorderRgb;

// The ball's centre in view pixels for a position in pitch units.
QPointF BallInView(const TPitchView& View, TPointF Ball);

// Paints the ball over whatever the view shows; the painter is restored.
void PaintBall(QPainter& Painter, const TPitchView& View, TPointF Ball);

// A moment of play in a W x H view: the zones of the state with Zone shown,
// the players at Players (rounded to whole pitch units, as a frame holds
// them), and the ball at Ball unless it is null.
void PaintPlayView(QPainter& Painter, const tTactics& Tactics, int StateIndex, int Zone,
                   const TTeamPositions& Players, const TPointF* Ball, int W, int H);
