// What playing a tactic adds to the pitch picture: the ball, a white disc
// with a black rim, colours the view already has (so a picture of play keeps
// the view's few colours), drawn with hard edges. The desktop's painter
// (render/PlayPainter) and the page's canvas draw it from here.
#pragma once

#include "scene/PitchScene.h"

constexpr unsigned BallRgb = MarkingRgb;
constexpr unsigned BallRimRgb = ZoneBorderRgb;
// The ball's radius is BallRadius in the editor's view (grown with the
// discs on a larger pitch: TDiscSizes); its rim is one pixel wide.

// The ball's centre in view pixels for a position in pitch units, on a view
// whose pitch is drawn on PitchRect.
inline TPointF BallInViewPixels(const TRect& PitchRect, TPointF Ball)
{
    const TRect& R = PitchRect;
    return {R.Left + Ball.X * (R.Right - R.Left) / (PitchBounds.Right - PitchBounds.Left),
            R.Top + Ball.Y * (R.Bottom - R.Top) / (PitchBounds.Bottom - PitchBounds.Top)};
}
