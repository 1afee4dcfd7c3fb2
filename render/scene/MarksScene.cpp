/*
 * Builds the design aids' marks as plain shapes in view pixels, with no drawing library. Small
 * helpers make line and circle shapes, map a player's place onto the view and lay out the grid.
 * DescribeMarks fills Under in a fixed order (grid, mirror axis, anchor pins, compared rings and
 * lines, play trails), then fills Over with selection rings, the band and the ball, so a painter
 * drawing each vector in order gets the intended stacking. Every size comes from DiscSizesFor on
 * the view's radius.
 */
#include "MarksScene.h"

#include "scene/PlayScene.h"
#include "session/ViewMapping.h"

#include <algorithm>
#include <cmath>

namespace {

// Sets only ends, colour and width; every other field keeps TMarkShape's defaults (opaque, solid,
// hard-edged). CircleOf reuses it with X2 carrying the radius and Y2 left at 0.
TMarkShape LineOf(double X1, double Y1, double X2, double Y2, unsigned Rgb, double Width = 1)
{
    TMarkShape S;
    S.X1 = X1, S.Y1 = Y1, S.X2 = X2, S.Y2 = Y2, S.Rgb = Rgb, S.Width = Width;
    return S;
}

TMarkShape CircleOf(double X, double Y, double Radius, unsigned Rgb, double Width)
{
    TMarkShape S = LineOf(X, Y, Radius, 0, Rgb, Width);
    S.Kind = TMarkShape::Circle;
    S.Smooth = true;
    return S;
}

// A player's place on the view: his position within drawing reach, mapped
// unrounded.
TPointF PlaceOf(const TRect& R, tPitchPoint P)
{
    const tPitchPoint D = DrawablePoint(P);
    return BallInViewPixels(R, {double(D.X), double(D.Y)});
}

// The centre of the pixel a hard edge at V falls in.
double PixelCentre(double V)
{
    // Examples: 12.7 and 12.0 both give 12.5, so a hard one-pixel line covers exactly one pixel
    // row or column.
    return std::floor(V) + 0.5;
}

// Lines every Step pitch units from PitchBounds' left and top edges, including the far edge only
// when Step divides the span; each runs across the whole drawn pitch. Alpha is GridAlpha / 255,
// about 0.31.
void Grid(std::vector<TMarkShape>& Out, const TRect& R, int Step)
{
    const auto At = [&](int X, int Y) { return BallInViewPixels(R, {double(X), double(Y)}); };
    const auto Add = [&](TPointF A, TPointF B) {
        Out.push_back(LineOf(PixelCentre(A.X), PixelCentre(A.Y), PixelCentre(B.X), PixelCentre(B.Y), GridLineRgb));
        Out.back().Alpha = GridAlpha / 255.0;
    };
    const TPointF Low = At(PitchBounds.Left, PitchBounds.Top), High = At(PitchBounds.Right, PitchBounds.Bottom);
    for (int X = PitchBounds.Left; X <= PitchBounds.Right; X += Step)
        Add({At(X, 0).X, Low.Y}, {At(X, 0).X, High.Y});
    for (int Y = PitchBounds.Top; Y <= PitchBounds.Bottom; Y += Step)
        Add({Low.X, At(0, Y).Y}, {High.X, At(0, Y).Y});
}

} // namespace

TMarkShape BallMark(const TRect& PitchRect, TPointF Ball, const TDiscSizes& Sizes)
{
    const TPointF B = BallInViewPixels(PitchRect, Ball);
    // A one-pixel rim in BallRimRgb round a fill of BallRgb, its radius grown with the discs.
    TMarkShape M = CircleOf(B.X, B.Y, Sizes.BallRadius, BallRimRgb, 1);
    M.Smooth = false;
    M.Filled = true;
    M.FillRgb = BallRgb;
    return M;
}

TMarksScene DescribeMarks(const TPitchFrame& View, const TMarksRequest& Q)
{
    TMarksScene Scene;
    // The frame is read only for the marks that ring players.
    if (!Q.Selection.empty() || Q.Compared)
        CheckPitchFrame(View);
    const TDiscSizes Z = DiscSizesFor(View.Radius);
    const TRect& R = View.PitchRect;
    auto& Under = Scene.Under;
    // A zero or negative spacing draws no grid.
    if (Q.Grid > 0)
        Grid(Under, R, Q.Grid);
    if (Q.MirrorAxis) {
        // The pitch's midpoint by integer division, mapped and moved to a pixel centre; the axis
        // runs from the first to the last pixel row of the pitch, 4 pixels on and 2 off.
        const int32_t Middle = (PitchBounds.Left + PitchBounds.Right) / 2;
        const double X = MapPoint({static_cast<int16_t>(Middle), 0}, PitchBounds, R).X + 0.5;
        TMarkShape Axis = LineOf(X, R.Top + 0.5, X, R.Bottom - 0.5, MirrorAxisRgb);
        Axis.Dash = 4, Axis.Gap = 2;
        Under.push_back(Axis);
    }
    // The pin: a small disc on a short stem in the zone's top left corner,
    // clear of the zone border.
    const int Stem = std::max(1, Z.Radius / DiscRadius);
    for (int Zone = 1; Zone <= View.ZoneCount; ++Zone) {
        // Bit Zone of AnchorZones picks the zone, so bit 0 is never read.
        if (!(Q.AnchorZones >> Zone & 1u))
            continue;
        // The head's centre lies PinInset plus its own radius in from the zone's top left corner;
        // the stem is pushed first so the head is drawn over it.
        const double X = View.Zones[Zone].Left + Z.PinInset + Z.PinRadius + 0.5;
        const double Y = View.Zones[Zone].Top + Z.PinInset + Z.PinRadius + 0.5;
        Under.push_back(LineOf(X, Y, X, Y + Z.PinRadius + Z.PinStem, ZoneBorderRgb, Stem));
        TMarkShape Head = CircleOf(X, Y, Z.PinRadius, ZoneBorderRgb, Stem);
        Head.Smooth = false, Head.Filled = true, Head.FillRgb = AnchorPinRgb;
        Under.push_back(Head);
    }
    if (Q.Compared) {
        // Each player's counterpart in the other set, with the other set's
        // shirt number in his ring.
        for (int P = 1; P <= PlayerCount; ++P) {
            // With Counterparts given it must hold PlayerCount entries, indexed from 0 for player
            // 1.
            const int Other = Q.Counterparts ? Q.Counterparts[P - 1] : P;
            const tPitchPoint Mine = View.Tactics->At(P, View.Frame), Theirs = Q.Compared->At(Other, View.Frame);
            const TPointF A = PlaceOf(R, Mine), B = PlaceOf(R, Theirs);
            if (Mine != Theirs) {
                TMarkShape L = LineOf(A.X, A.Y, B.X, B.Y, CompareRgb);
                L.Smooth = true;
                Under.push_back(L);
            }
            // The ring sits one pixel inside the disc's rim; the number is a Text shape whose
            // half-square is the disc's radius and whose face is LabelPixels high.
            Under.push_back(CircleOf(B.X, B.Y, Z.Radius - 1, CompareRgb, Z.CompareWidth));
            TMarkShape Number = CircleOf(B.X, B.Y, Z.Radius, CompareRgb, Z.LabelPixels);
            Number.Kind = TMarkShape::Text;
            Number.Label = ShirtNumberText(Other);
            Under.push_back(std::move(Number));
        }
    }
    if (Q.Play) {
        const double Now = Q.Play->Time();
        for (int P = 1; P <= PlayerCount; ++P) {
            const auto& T = Q.Play->Trail(P);
            // Starting at 1 pairs each trail point with the one before it, so a trail of fewer
            // than two points draws nothing.
            for (size_t I = 1; I < T.size(); ++I) {
                const TPointF A = BallInViewPixels(R, T[I - 1].At), B = BallInViewPixels(R, T[I].At);
                TMarkShape L = LineOf(A.X, A.Y, B.X, B.Y, T[I].Jump ? JumpTrailRgb : TrailRgb,
                                      T[I].Jump ? Z.TrailWidth + 1 : Z.TrailWidth);
                // Alpha fades linearly with age, from 0.8 for a segment drawn now down to 0 once
                // it is TrailSeconds old; a segment half that old gets 0.4.
                L.Alpha = std::clamp(1.0 - (Now - T[I].Time) / TrailSeconds, 0.0, 1.0) * 0.8;
                L.RoundCap = L.Smooth = true;
                Under.push_back(L);
            }
        }
    }
    auto& Over = Scene.Over;
    // Entries outside 1..PlayerCount are skipped, and a repeated player gets a repeated ring.
    for (int P : Q.Selection)
        if (P >= 1 && P <= PlayerCount) {
            const TPointF C = PlaceOf(R, View.Tactics->At(P, View.Frame));
            Over.push_back(CircleOf(C.X, C.Y, Z.Radius + Z.SelectionGap, SelectionRingRgb, Z.SelectionWidth));
        }
    if (Q.Banding) {
        // The corners are ordered so X1, Y1 is the top left whichever way the band was dragged.
        TMarkShape Band = LineOf(std::min(Q.BandFrom.X, Q.BandTo.X), std::min(Q.BandFrom.Y, Q.BandTo.Y),
                                 std::max(Q.BandFrom.X, Q.BandTo.X), std::max(Q.BandFrom.Y, Q.BandTo.Y), SelectionRingRgb);
        Band.Kind = TMarkShape::Rect;
        Band.Dash = 4, Band.Gap = 2;
        Band.Smooth = true;
        Over.push_back(Band);
    }
    // The ball goes last, on top of every other mark.
    if (Q.Play)
        Over.push_back(BallMark(R, Q.Play->Ball(), Z));
    return Scene;
}
