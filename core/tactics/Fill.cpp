/*
 * Fills the unplaced zones of a game state by interpolating over the anchor zones' centres on the
 * pitch. TAnchorMesh triangulates those centres once and gives any point its anchors' weights: a
 * lone anchor, a blend along the farthest pair when no triangle forms, the barycentric weights of
 * a containing triangle, or those of the nearest outer triangle extended. FillState checks the
 * state and anchors, builds one mesh and writes each non-anchor zone for every player through
 * FilledPoint.
 */
#include "Fill.h"

#include "platform/Errors.h"
#include "tactics/ZoneGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

// Three centres count as on one line when the triangle they make is thinner
// than this share of its longest side squared (about one degree): the zone
// grid's diagonals are not quite straight, since the right-hand column and
// the bottom row are two pixels wider in the designed view, and a blend over
// such a sliver would magnify every difference a hundredfold.
constexpr double ThinShare = 0.02;
constexpr double Slack = 1e-9;

TPointF Minus(TPointF A, TPointF B) { return {A.X - B.X, A.Y - B.Y}; }
double Dot(TPointF A, TPointF B) { return A.X * B.X + A.Y * B.Y; }
double Length2(TPointF A) { return Dot(A, A); }
// Twice the signed area of the triangle A, B, C.
double Cross(TPointF A, TPointF B, TPointF C)
{
    const TPointF U = Minus(B, A), V = Minus(C, A);
    return U.X * V.Y - U.Y * V.X;
}

bool OnLine(TPointF A, TPointF B, TPointF C)
{
    // A (0,0), B (100,0), C (50,1) give a cross of 100 against 0.02 * 10000 = 200, so they count
    // as one line; C at (50,3) gives 300 and makes a real triangle.
    const double Longest = std::max({Length2(Minus(B, A)), Length2(Minus(C, B)), Length2(Minus(A, C))});
    return std::abs(Cross(A, B, C)) <= ThinShare * Longest;
}

// Where Q falls along A -> B: 0 at A, 1 at B.
double Along(TPointF A, TPointF B, TPointF Q)
{
    // A (0,0), B (10,0), Q (5,7) gives 0.5; values below 0 or above 1 lie beyond the ends.
    return Dot(Minus(Q, A), Minus(B, A)) / Length2(Minus(B, A));
}

// Whether K lies on the segment A-B, between its ends.
bool OnSegment(TPointF A, TPointF B, TPointF K)
{
    const double T = Along(A, B, K);
    return OnLine(A, B, K) && T > Slack && T < 1 - Slack;
}

// Whether the segments cross at a point inside both.
bool Cross(TPointF A, TPointF B, TPointF C, TPointF D)
{
    auto Side = [](double V) { return V > 0 ? 1 : V < 0 ? -1 : 0; };
    // A zero side, touching or collinear, is not a crossing; only strictly opposite sides on both
    // segments count.
    return Side(Cross(A, B, C)) * Side(Cross(A, B, D)) < 0 && Side(Cross(C, D, A)) * Side(Cross(C, D, B)) < 0;
}

double DistanceToSegment(TPointF A, TPointF B, TPointF Q)
{
    const double T = std::clamp(Along(A, B, Q), 0.0, 1.0);
    const TPointF Foot{A.X + T * (B.X - A.X), A.Y + T * (B.Y - A.Y)};
    return std::sqrt(Length2(Minus(Q, Foot)));
}

struct TEdge {
    int A, B; // indices of anchors, A < B
};

struct TTriangle {
    int V[3];
};

// The anchors' centres, triangulated: the shortest edges first (ties by the
// anchors' order), each kept unless it runs through another anchor or crosses
// an edge kept before. Few points, so the plain way is quick enough, and it
// gives the same triangles every time.
class TAnchorMesh {
public:
    TAnchorMesh(tZoneLayout Layout, const std::vector<int>& Zones) : FZones(Zones)
    {
        for (int Z : FZones)
            FCentres.push_back(ZoneCentreInPitch(Layout, Z));
        const int N = int(FCentres.size());
        std::vector<TEdge> Candidates;
        for (int I = 0; I < N; ++I)
            for (int J = I + 1; J < N; ++J)
                Candidates.push_back({I, J});
        // stable_sort keeps the I, J order among equal lengths, so ties break the same way on
        // every run.
        std::stable_sort(Candidates.begin(), Candidates.end(), [&](TEdge E, TEdge F) {
            return Length2(Minus(P(E.B), P(E.A))) < Length2(Minus(P(F.B), P(F.A)));
        });
        // Each candidate is tested only against the edges kept before it, so the order above
        // decides which of two crossing edges survives.
        for (TEdge E : Candidates)
            if (Keeps(E))
                FEdges.push_back(E);
        // A triangle is three anchors joined pairwise by kept edges and not nearly collinear; thin
        // slivers are left out.
        for (int I = 0; I < N; ++I)
            for (int J = I + 1; J < N; ++J)
                for (int K = J + 1; K < N; ++K)
                    if (HasEdge(I, J) && HasEdge(J, K) && HasEdge(I, K) && !OnLine(P(I), P(J), P(K)))
                        FTriangles.push_back({{I, J, K}});
    }

    std::vector<TFillEdge> Edges() const
    {
        std::vector<TFillEdge> Out;
        for (TEdge E : FEdges)
            Out.push_back({FZones[size_t(E.A)], FZones[size_t(E.B)]});
        return Out;
    }

    std::vector<TFillWeight> Weights(TPointF Q) const
    {
        const int N = int(FCentres.size());
        // A point on an anchor's centre takes that anchor alone, with weight 1.
        for (int I = 0; I < N; ++I)
            if (std::abs(Q.X - P(I).X) < Slack && std::abs(Q.Y - P(I).Y) < Slack)
                return {{FZones[I], 1.0}};
        if (N == 1)
            return {{FZones[0], 1.0}};
        // No triangle means every triple is thin or lacks an edge, as with two anchors or anchors
        // all on one line.
        if (FTriangles.empty())
            return AlongFarthestPair(Q);
        for (const TTriangle& T : FTriangles) {
            // Weights all at least -Slack mean Q is inside the triangle or on its edge; where
            // triangles share an edge, the first listed wins.
            const std::vector<TFillWeight> W = Barycentric(T, Q);
            if (std::all_of(W.begin(), W.end(), [](const TFillWeight& F) { return F.Weight >= -Slack; }))
                return W;
        }
        // Outside every triangle the weights extend past the nearest outer edge, some of them
        // negative, which is why FilledPoint clamps.
        return Barycentric(NearestOuterTriangle(Q), Q);
    }

private:
    std::vector<int> FZones;
    std::vector<TPointF> FCentres;
    std::vector<TEdge> FEdges;
    std::vector<TTriangle> FTriangles;

    TPointF P(int I) const { return FCentres[size_t(I)]; }

    bool Keeps(TEdge E) const
    {
        // An edge passing through a third anchor is rejected in favour of the shorter edges to
        // that anchor, which sort earlier.
        for (int K = 0; K < int(FCentres.size()); ++K)
            if (K != E.A && K != E.B && OnSegment(P(E.A), P(E.B), P(K)))
                return false;
        // Edges that share an end are skipped, since meeting at an anchor is not a crossing.
        for (TEdge F : FEdges)
            if (F.A != E.A && F.A != E.B && F.B != E.A && F.B != E.B && Cross(P(E.A), P(E.B), P(F.A), P(F.B)))
                return false;
        return true;
    }

    bool HasEdge(int A, int B) const
    {
        // Matches A and B in order; kept edges have A < B, so callers pass the lower index first.
        return std::any_of(FEdges.begin(), FEdges.end(), [&](TEdge E) { return E.A == A && E.B == B; });
    }

    std::vector<TFillWeight> Barycentric(const TTriangle& T, TPointF Q) const
    {
        const TPointF A = P(T.V[0]), B = P(T.V[1]), C = P(T.V[2]);
        // Dividing by the whole signed area makes the weights independent of winding: A (0,0), B
        // (1,0), C (0,1) and Q (0.25,0.25) give WA 0.5, WB 0.25 and 0.25 for C.
        const double Whole = Cross(A, B, C);
        const double WA = Cross(Q, B, C) / Whole;
        const double WB = Cross(A, Q, C) / Whole;
        return {{FZones[size_t(T.V[0])], WA}, {FZones[size_t(T.V[1])], WB}, {FZones[size_t(T.V[2])], 1 - WA - WB}};
    }

    // The line case: the two anchors farthest apart, blended by where Q
    // falls along the line through them (beyond them as well).
    std::vector<TFillWeight> AlongFarthestPair(TPointF Q) const
    {
        // Starts from the first two anchors, which exist because Weights handles N == 1 first;
        // only a pair longer by more than Slack replaces it.
        int BestA = 0, BestB = 1;
        for (int I = 0; I < int(FCentres.size()); ++I)
            for (int J = I + 1; J < int(FCentres.size()); ++J)
                if (Length2(Minus(P(J), P(I))) > Length2(Minus(P(BestB), P(BestA))) + Slack) {
                    BestA = I;
                    BestB = J;
                }
        // T = 1.5 gives weights -0.5 and 1.5, carrying the line on beyond the far anchor.
        const double T = Along(P(BestA), P(BestB), Q);
        return {{FZones[size_t(BestA)], 1 - T}, {FZones[size_t(BestB)], T}};
    }

    // The triangle on the outer edge nearest Q (an edge of one triangle only).
    const TTriangle& NearestOuterTriangle(TPointF Q) const
    {
        const TTriangle* Best = &FTriangles.front();
        double BestDistance = -1;
        for (TEdge E : FEdges) {
            const TTriangle* Owner = nullptr;
            int Owners = 0;
            for (const TTriangle& T : FTriangles) {
                const int* End = T.V + 3;
                if (std::find(T.V, End, E.A) != End && std::find(T.V, End, E.B) != End) {
                    Owner = &T;
                    ++Owners;
                }
            }
            // An outer edge borders exactly one triangle; inner edges border two, and edges of no
            // triangle are skipped.
            if (Owners != 1)
                continue;
            const double D = DistanceToSegment(P(E.A), P(E.B), Q);
            if (BestDistance < 0 || D < BestDistance - Slack) {
                Best = Owner;
                BestDistance = D;
            }
        }
        return *Best;
    }
};

std::vector<int> CheckedAnchors(tZoneLayout Layout, const std::vector<int>& Anchors, const char* StateName)
{
    const int Count = ZoneCountOf(Layout);
    std::vector<int> Zones;
    for (int Z : Anchors) {
        if (Z < 1 || Z > Count)
            throw ERangeError("Zone " + std::to_string(Z) + " is not a zone of " + StateName + " (1 to " +
                              std::to_string(Count) + ")");
        // Repeats are dropped and the result sorted, so the mesh does not depend on the order the
        // anchors were given in.
        if (std::find(Zones.begin(), Zones.end(), Z) == Zones.end())
            Zones.push_back(Z);
    }
    if (Zones.empty())
        throw ERangeError("Fill needs at least one anchor zone");
    std::sort(Zones.begin(), Zones.end());
    return Zones;
}

const char* LayoutName(tZoneLayout Layout)
{
    switch (Layout) {
    case zlTwelve: return "the twelve-zone layout";
    case zlHalves: return "the two-zone layout";
    case zlWhole: return "the one-zone layout";
    }
    return "";
}

void CheckState(int StateIndex)
{
    if (StateIndex < 0 || StateIndex >= GameStateCount)
        throw ERangeError("Range check error");
}

int16_t Clamped(double V, int32_t Low, int32_t High)
{
    // Clamping before rounding keeps the value within 16 bits; lround takes halves away from zero,
    // so 3.5 becomes 4.
    return static_cast<int16_t>(std::lround(std::clamp(V, double(Low), double(High))));
}

} // namespace

std::vector<TFillWeight> FillWeights(tZoneLayout Layout, const std::vector<int>& Anchors, int Zone)
{
    const std::vector<int> Zones = CheckedAnchors(Layout, Anchors, LayoutName(Layout));
    if (Zone < 1 || Zone > ZoneCountOf(Layout))
        throw ERangeError("Range check error");
    return TAnchorMesh(Layout, Zones).Weights(ZoneCentreInPitch(Layout, Zone));
}

std::vector<TFillEdge> FillMeshEdges(tZoneLayout Layout, const std::vector<int>& Anchors)
{
    return TAnchorMesh(Layout, CheckedAnchors(Layout, Anchors, LayoutName(Layout))).Edges();
}

tPitchPoint FilledPoint(const tTactics& Tactics, int StateIndex, int Player, const std::vector<TFillWeight>& Weights)
{
    // A weighted sum of this player's anchor frames; negative weights can push it off the pitch.
    double X = 0, Y = 0;
    for (const TFillWeight& W : Weights) {
        const tPitchPoint A = Tactics.At(Player, FrameOf(StateIndex, W.Zone));
        X += W.Weight * A.X;
        Y += W.Weight * A.Y;
    }
    return {Clamped(X, PitchBounds.Left, PitchBounds.Right), Clamped(Y, PitchBounds.Top, PitchBounds.Bottom)};
}

void FillState(tTactics& Tactics, int StateIndex, const std::vector<int>& Anchors)
{
    CheckState(StateIndex);
    const tZoneLayout Layout = GameStates[StateIndex].Layout;
    const std::vector<int> Zones = CheckedAnchors(Layout, Anchors, GameStates[StateIndex].Name);
    // Weights depend only on zone geometry, so one mesh and one set of weights per zone serve all
    // ten players.
    const TAnchorMesh Mesh(Layout, Zones);
    for (int Z = 1; Z <= ZoneCountOf(Layout); ++Z) {
        // Anchor frames are never written, so each FilledPoint reads only anchors and never a zone
        // filled earlier in this loop.
        if (std::find(Zones.begin(), Zones.end(), Z) != Zones.end())
            continue;
        const std::vector<TFillWeight> Weights = Mesh.Weights(ZoneCentreInPitch(Layout, Z));
        for (int P = 1; P <= PlayerCount; ++P)
            Tactics.At(P, FrameOf(StateIndex, Z)) = FilledPoint(Tactics, StateIndex, P, Weights);
    }
}

void CopyState(tTactics& Tactics, int From, const std::vector<int>& To)
{
    CheckState(From);
    const tZoneLayout Layout = GameStates[From].Layout;
    // Every target is checked before any write, so a mismatch leaves the set unchanged.
    for (int S : To) {
        CheckState(S);
        if (GameStates[S].Layout != Layout)
            throw ERangeError(std::string(GameStates[From].Name) + " cannot be copied to " + GameStates[S].Name +
                              ": it has " + std::to_string(ZoneCountOf(Layout)) + " zones, " +
                              GameStates[S].Name + " " + std::to_string(ZoneCountOf(GameStates[S].Layout)));
    }
    for (int S : To)
        for (int Z = 1; Z <= ZoneCountOf(Layout); ++Z)
            for (int P = 1; P <= PlayerCount; ++P)
                Tactics.At(P, FrameOf(S, Z)) = Tactics.At(P, FrameOf(From, Z));
}
