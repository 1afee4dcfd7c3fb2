/*
 * Computes the figures of a tactic's shape from its stored positions. FrameShape measures one
 * frame: its extent, centroid, spread and convex hull area. It also finds each line's mean depth,
 * using the lines InferRoles found, and the largest empty circle goal-side of the ball, which it
 * gets by trying a finite set of candidate centres. StateShape fits, by least squares, how a
 * twelve-zone state's centroid follows the ball, and compares each zone with what fill rebuilds
 * from the other eleven. AnalyseShape infers the roles first, then runs both over every frame and
 * every state.
 */
#include "Shape.h"

#include "platform/Errors.h"
#include "tactics/Fill.h"
#include "tactics/GameStates.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The result is positive when O, A, B turn counter-clockwise with Y upwards and zero when they lie
// on a line; ConvexHull pops points on this test.
double Cross(TPointF O, TPointF A, TPointF B)
{
    return (A.X - O.X) * (B.Y - O.Y) - (A.Y - O.Y) * (B.X - O.X);
}

double Distance(TPointF A, TPointF B)
{
    return std::hypot(A.X - B.X, A.Y - B.Y);
}

double Square(double V) { return V * V; }

// The squared distance from C to its nearest point, or a value at most
// Enough as soon as one point is that near (C cannot be the best then).
double NearestSquared(const TPlayerPoints& Points, TPointF C, double Enough)
{
    // The early break fires only once D is no larger than Enough, and there the caller's strict
    // comparison rejects C anyway. With a negative Enough (no best yet), the full minimum is
    // always taken.
    double D = std::numeric_limits<double>::infinity();
    for (const TPointF& P : Points) {
        D = std::min(D, Square(P.X - C.X) + Square(P.Y - C.Y));
        if (D <= Enough)
            break;
    }
    return D;
}

bool Inside(const TRectF& R, TPointF P)
{
    // Points on the edges count as inside; Top is the smaller Y, as HoleRegion builds it.
    return P.X >= R.Left && P.X <= R.Right && P.Y >= R.Top && P.Y <= R.Bottom;
}

// The centre of the circle through three points; false when they lie on a line.
bool Circumcentre(TPointF A, TPointF B, TPointF C, TPointF& Centre)
{
    const double D = 2 * (A.X * (B.Y - C.Y) + B.X * (C.Y - A.Y) + C.X * (A.Y - B.Y));
    // D vanishes for collinear points. Values near zero are treated the same way, since dividing
    // by them would throw the centre arbitrarily far.
    if (std::abs(D) < 1e-9)
        return false;
    const double A2 = A.X * A.X + A.Y * A.Y, B2 = B.X * B.X + B.Y * B.Y, C2 = C.X * C.X + C.Y * C.Y;
    Centre = {(A2 * (B.Y - C.Y) + B2 * (C.Y - A.Y) + C2 * (A.Y - B.Y)) / D,
              (A2 * (C.X - B.X) + B2 * (A.X - C.X) + C2 * (B.X - A.X)) / D};
    return true;
}

double Mean(const std::vector<int>& Players, const TPlayerPoints& P, bool Y)
{
    // An empty line gives 0 instead of dividing by zero.
    if (Players.empty())
        return 0;
    double Sum = 0;
    for (int Pl : Players)
        Sum += Y ? P[size_t(Pl - 1)].Y : P[size_t(Pl - 1)].X;
    return Sum / double(Players.size());
}

// Least-squares slope of Y against X.
double Slope(const std::vector<double>& X, const std::vector<double>& Y)
{
    // Y measured from its first value: the slope is the same, and a Y that
    // never changes gives exactly 0.
    double MX = 0;
    for (double V : X)
        MX += V / double(X.size());
    double Sxy = 0, Sxx = 0;
    for (size_t I = 0; I < X.size(); ++I) {
        Sxy += (X[I] - MX) * (Y[I] - Y[0]);
        Sxx += (X[I] - MX) * (X[I] - MX);
    }
    // Sxx is 0 when every X is equal or X is empty, and the slope is then 0.
    return Sxx > 0 ? Sxy / Sxx : 0;
}

} // namespace

TPlayerPoints FramePoints(const tTactics& Tactics, int Frame)
{
    TPlayerPoints P;
    for (int Pl = 1; Pl <= PlayerCount; ++Pl)
        P[size_t(Pl - 1)] = {double(Tactics.At(Pl, Frame).X), double(Tactics.At(Pl, Frame).Y)};
    return P;
}

TPointF BallPlace(int StateIndex, int Zone)
{
    const tZoneLayout Layout = GameStates[StateIndex].Layout;
    if (Layout == zlWhole)
        return {(PitchBounds.Left + PitchBounds.Right) / 2.0, (PitchBounds.Top + PitchBounds.Bottom) / 2.0};
    return ZoneCentreInPitch(Layout, Zone);
}

std::vector<TPointF> ConvexHull(std::vector<TPointF> Points)
{
    // The monotone chain needs the points sorted by X, then Y, with exact duplicates removed.
    // Fewer than three distinct points are returned as they are.
    std::sort(Points.begin(), Points.end(),
              [](TPointF A, TPointF B) { return A.X < B.X || (A.X == B.X && A.Y < B.Y); });
    Points.erase(std::unique(Points.begin(), Points.end(),
                             [](TPointF A, TPointF B) { return A.X == B.X && A.Y == B.Y; }),
                 Points.end());
    if (Points.size() < 3)
        return Points;
    // Monotone chain: the lower hull left to right, then the upper one back.
    std::vector<TPointF> Hull(2 * Points.size());
    size_t K = 0;
    for (size_t I = 0; I < Points.size(); ++I) {
        // Cross <= 0 pops both right turns and collinear points, so only the hull's corners
        // remain.
        while (K >= 2 && Cross(Hull[K - 2], Hull[K - 1], Points[I]) <= 0)
            --K;
        Hull[K++] = Points[I];
    }
    // I-- > 0 starts the upper pass at the second-to-last point, because the last one already ends
    // the lower chain. Lower = K + 1 stops the upper pass from popping into the lower chain.
    for (size_t I = Points.size() - 1, Lower = K + 1; I-- > 0;) {
        while (K >= Lower && Cross(Hull[K - 2], Hull[K - 1], Points[I]) <= 0)
            --K;
        Hull[K++] = Points[I];
    }
    // The upper pass ends back on the first point, already Hull[0], so that last entry is dropped.
    // For three points on a line this leaves just the two ends.
    Hull.resize(K - 1);
    return Hull;
}

double PolygonArea(const std::vector<TPointF>& Polygon)
{
    double Twice = 0;
    for (size_t I = 0; I < Polygon.size(); ++I) {
        const TPointF A = Polygon[I], B = Polygon[(I + 1) % Polygon.size()];
        // This is the shoelace sum, twice the signed area, whose sign follows the winding; abs
        // makes either winding count. Fewer than three vertices give 0.
        Twice += A.X * B.Y - B.X * A.Y;
    }
    return std::abs(Twice) / 2;
}

THole LargestEmptyCircle(const TPlayerPoints& Points, const TRectF& Region)
{
    // With BestSquared at -1, the first candidate inside the region wins. Best.R is filled in only
    // at the end, from BestSquared.
    THole Best{Region.Left, Region.Top, -1};
    double BestSquared = -1;
    auto Try = [&](TPointF C) {
        if (!Inside(Region, C))
            return;
        // Passing the best so far lets NearestSquared stop early on a candidate that cannot win.
        const double R2 = NearestSquared(Points, C, BestSquared);
        if (R2 > BestSquared) {
            BestSquared = R2;
            Best = {C.X, C.Y, 0};
        }
    };
    Try({Region.Left, Region.Top});
    Try({Region.Right, Region.Top});
    Try({Region.Left, Region.Bottom});
    Try({Region.Right, Region.Bottom});
    // With ten points this tries 45 pairs and 120 triples, each candidate checked against up to
    // ten players.
    for (size_t I = 0; I < Points.size(); ++I)
        for (size_t J = I + 1; J < Points.size(); ++J) {
            // Where the perpendicular bisector of I and J meets the region's
            // edges: |C - A|^2 = |C - B|^2 is linear in C.
            const TPointF A = Points[I], B = Points[J];
            const double U = B.X - A.X, V = B.Y - A.Y;
            const double W = (B.X * B.X + B.Y * B.Y - A.X * A.X - A.Y * A.Y) / 2; // U x + V y = W
            // V != 0 means the bisector is not horizontal, so it meets each vertical edge at one
            // Y; U != 0 covers the horizontal edges the same way. Crossings beyond an edge's ends
            // are dropped by Try.
            if (V != 0) {
                Try({Region.Left, (W - U * Region.Left) / V});
                Try({Region.Right, (W - U * Region.Right) / V});
            }
            if (U != 0) {
                Try({(W - V * Region.Top) / U, Region.Top});
                Try({(W - V * Region.Bottom) / U, Region.Bottom});
            }
            for (size_t K = J + 1; K < Points.size(); ++K) {
                TPointF C;
                if (Circumcentre(A, B, Points[K], C))
                    Try(C);
            }
        }
    Best.R = std::sqrt(BestSquared);
    return Best;
}

TRectF HoleRegion(TPointF Ball)
{
    return {double(PenaltyAreaLeft), Ball.Y, double(PenaltyAreaRight), double(PitchBounds.Bottom)};
}

TFrameShape FrameShape(const tTactics& Tactics, int Frame, const TRoles& Roles)
{
    TFrameShape S;
    S.Frame = Frame;
    // A frame number with no state and zone is refused before any position is read.
    if (!StateAndZoneOfFrame(Frame, S.State, S.Zone))
        throw ERangeError("Range check error");
    const TPlayerPoints P = FramePoints(Tactics, Frame);
    double MinX = P[0].X, MaxX = P[0].X, MinY = P[0].Y, MaxY = P[0].Y;
    for (const TPointF& Q : P) {
        MinX = std::min(MinX, Q.X);
        MaxX = std::max(MaxX, Q.X);
        MinY = std::min(MinY, Q.Y);
        MaxY = std::max(MaxY, Q.Y);
        S.Centroid.X += Q.X / PlayerCount;
        S.Centroid.Y += Q.Y / PlayerCount;
    }
    S.Width = MaxX - MinX;
    S.Length = MaxY - MinY;
    S.HullArea = PolygonArea(ConvexHull({P.begin(), P.end()}));
    for (const TPointF& Q : P)
        S.Stretch += Distance(Q, S.Centroid) / PlayerCount;
    // Depths use this frame's positions but the lines fixed in Roles. Example: defence, midfield
    // and attack means of Y 1100, 900 and 700 give DefenceLine 1392 - 1100 = 292 and LineGaps
    // {200, 200}.
    const double Defence = Mean(Roles.Players(TLine::Defence), P, true);
    const double Midfield = Mean(Roles.Players(TLine::Midfield), P, true);
    const double Attack = Mean(Roles.Players(TLine::Attack), P, true);
    S.DefenceLine = PitchBounds.Bottom - Defence;
    S.LineGaps = {Defence - Midfield, Midfield - Attack};
    S.Hole = LargestEmptyCircle(P, HoleRegion(BallPlace(S.State, S.Zone)));
    return S;
}

TStateShape StateShape(const tTactics& Tactics, int StateIndex)
{
    if (StateIndex < 0 || StateIndex >= GameStateCount)
        throw ERangeError("Range check error");
    TStateShape S;
    S.State = StateIndex;
    const tZoneLayout Layout = GameStates[StateIndex].Layout;
    S.Zones = ZoneCountOf(Layout);
    // Only twelve-zone states get a shift and smoothness; the others return with HasShift false
    // and Smoothness empty.
    if (Layout != zlTwelve)
        return S;
    std::vector<double> BallX, BallY, CentreX, CentreY;
    for (int Z = 1; Z <= S.Zones; ++Z) {
        const TPointF Ball = BallPlace(StateIndex, Z);
        long X = 0, Y = 0; // whole sums: equal frames give equal centroids
        for (int P = 1; P <= PlayerCount; ++P) {
            X += Tactics.At(P, FrameOf(StateIndex, Z)).X;
            Y += Tactics.At(P, FrameOf(StateIndex, Z)).Y;
        }
        BallX.push_back(Ball.X);
        BallY.push_back(Ball.Y);
        CentreX.push_back(double(X) / PlayerCount);
        CentreY.push_back(double(Y) / PlayerCount);
    }
    S.HasShift = true;
    // This regresses the centroid on the ball's place over the twelve zones. For example, a
    // centroid moving 50 units across for every 100 the ball moves gives ShiftX 0.5.
    S.ShiftX = Slope(BallX, CentreX);
    S.ShiftY = Slope(BallY, CentreY);
    // Each zone as fill gives it from the other eleven: fill's shares, the
    // same for every twelve-zone state, blended, rounded and clamped as fill
    // does it.
    static const std::vector<std::vector<TFillWeight>> LeftOut = [] {
        std::vector<std::vector<TFillWeight>> W;
        // The table is built once and kept for every later call. For each zone it holds fill's
        // weights with the other eleven zones as anchors, which depend only on the layout.
        for (int Z = 1; Z <= MaxZones; ++Z) {
            std::vector<int> Others;
            for (int A = 1; A <= MaxZones; ++A)
                if (A != Z)
                    Others.push_back(A);
            W.push_back(FillWeights(zlTwelve, Others, Z));
        }
        return W;
    }();
    for (int Z = 1; Z <= S.Zones; ++Z) {
        double Largest = 0;
        for (int P = 1; P <= PlayerCount; ++P) {
            const tPitchPoint Filled = FilledPoint(Tactics, StateIndex, P, LeftOut[size_t(Z - 1)]);
            const tPitchPoint A = Tactics.At(P, FrameOf(StateIndex, Z));
            // A zone's figure is its worst player: the largest straight-line distance between his
            // stored position and the filled one.
            Largest = std::max(Largest, std::sqrt(Square(double(A.X) - Filled.X) + Square(double(A.Y) - Filled.Y)));
        }
        S.Smoothness.push_back(Largest);
    }
    return S;
}

TShapeReport AnalyseShape(const tTactics& Tactics)
{
    TShapeReport R;
    R.Roles = InferRoles(Tactics);
    // Roles come first, because every frame's line figures are measured against them.
    for (int F = 1; F <= FrameCount; ++F)
        R.Frames.push_back(FrameShape(Tactics, F, R.Roles));
    for (int S = 0; S < GameStateCount; ++S)
        R.States.push_back(StateShape(Tactics, S));
    return R;
}
