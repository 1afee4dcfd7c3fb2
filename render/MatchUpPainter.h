// A match-up painted over the pitch view of our frame: the cells of the
// pitch nearer to each side tinted in its colour, then their team (turned
// half round) as discs of a second colour with their shirt numbers. Our
// players are the view's own discs, painted between the two.
//
//     PaintPitchField(Painter, View);
//     PaintMatchUpCells(Painter, View, M);
//     PaintPitchPlayers(Painter, View);
//     PaintTheirPlayers(Painter, View, M);
#pragma once

#include "render/PitchPainter.h"
#include "tactics/MatchUp.h"

// Their discs and numbers, and the tints of the cells (0xRRGGBB, alpha 0..255).
constexpr unsigned TheirDiscRgb = 0x1E3CFF;
constexpr unsigned TheirNumberRgb = 0xFFFFFF;
constexpr unsigned OurCellRgb = 0xFF3030;
constexpr unsigned TheirCellRgb = 0x2040FF;
constexpr unsigned CellAlpha = 80;

// A place in pitch units on the view's pitch rectangle, unrounded.
QPointF PitchPointInView(const TPitchView& View, TPointF P);

void PaintMatchUpCells(QPainter& Painter, const TPitchView& View, const TMatchUp& M);
void PaintTheirPlayers(QPainter& Painter, const TPitchView& View, const TMatchUp& M);

// The four layers above, in that order.
void PaintMatchUp(QPainter& Painter, const TPitchView& View, const TMatchUp& M);
