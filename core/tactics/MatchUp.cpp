/*
 * Puts an opposing tactic onto our pitch and measures which side is nearer to each part of it.
 * MatchUp validates our state and zone and finds their meeting state with MeetingState. When we
 * defend and no shirt is given, it picks the player on the ball with NearestToBall. It then finds
 * their zone with MeetingZone, reads both frames and turns theirs half round. VoronoiShares builds
 * each site's cell by clipping the pitch rectangle with Clip against every other site, and sums
 * the cell areas per half and per side.
 */
#include "MatchUp.h"

#include "platform/Errors.h"
#include "tactics/GameStates.h"

#include <cmath>

namespace {

// The state on the other side of a set piece: taking <-> defending.
int OtherSideOfSetPiece(int State)
{
    // Names are looked up on each call, so the pairing follows whatever indices FindGameState
    // returns; a state in none of the pairs yields -1.
    static const char* const Pairs[][2] = {{"Taking Corners", "Defending Corners"},
                                           {"Taking Goal Kick", "Defending Goal Kick"},
                                           {"Taking Kick-off", "Defending Kick-off"}};
    for (const auto& P : Pairs) {
        if (State == FindGameState(P[0]))
            return FindGameState(P[1]);
        if (State == FindGameState(P[1]))
            return FindGameState(P[0]);
    }
    return -1;
}

// These are the state indices compared against OurState below: 0 is the no-possession state and 1
// the opposition-possession state.
constexpr int NoPossession = 0;
constexpr int OppositionHasPossession = 1;

// The part of a convex polygon where A * X + B * Y <= C.
std::vector<TPointF> Clip(const std::vector<TPointF>& Polygon, double A, double B, double C)
{
    std::vector<TPointF> Out;
    for (size_t I = 0; I < Polygon.size(); ++I) {
        const TPointF P = Polygon[I], Q = Polygon[(I + 1) % Polygon.size()];
        // FP and FQ are signed: zero or negative means inside the half-plane.
        const double FP = A * P.X + B * P.Y - C, FQ = A * Q.X + B * Q.Y - C;
        if (FP <= 0)
            Out.push_back(P);
        if ((FP < 0 && FQ > 0) || (FP > 0 && FQ < 0)) {
            // The crossing point comes from interpolating the signed values: FP = -1 and FQ = 3
            // give T = 0.25. An edge that only touches the line adds no point here, because its
            // end at zero is kept by the test above.
            const double T = FP / (FP - FQ);
            Out.push_back({P.X + T * (Q.X - P.X), P.Y + T * (Q.Y - P.Y)});
        }
    }
    return Out;
}

std::vector<TPointF> Rectangle(double Left, double Top, double Right, double Bottom)
{
    return {{Left, Top}, {Right, Top}, {Right, Bottom}, {Left, Bottom}};
}

} // namespace

TPointF TurnedHalfRound(TPointF P)
{
    // A point reflection through the pitch centre: with the header's bounds, (100, 200) becomes
    // (812, 1192).
    return {PitchBounds.Left + PitchBounds.Right - P.X, PitchBounds.Top + PitchBounds.Bottom - P.Y};
}

int MeetingState(int OurState, int TheirBall)
{
    if (OurState < 0 || OurState >= GameStateCount)
        throw ERangeError("Range check error");
    if (OurState == NoPossession)
        return NoPossession;
    if (OurState == OppositionHasPossession) {
        // TheirBall is a shirt number, so shirt 7 looks up "Player 7 has Possession"; a name that
        // is not found gives -1 and is refused.
        const int State = FindGameState("Player " + std::to_string(TheirBall) + " has Possession");
        if (State < 0)
            throw ERangeError("Range check error");
        return State;
    }
    // For any state other than the first two that has no set-piece partner, the result is the
    // opposition-possession state.
    const int SetPiece = OtherSideOfSetPiece(OurState);
    return SetPiece >= 0 ? SetPiece : OppositionHasPossession;
}

int MeetingZone(int OurState, int OurZone, int TheirState)
{
    // Our ball place for the zone is turned onto their side and then located in their state's
    // layout.
    const TPointF C = TurnedHalfRound(BallPlace(OurState, OurZone));
    return ZoneAtPitch(GameStates[TheirState].Layout, C.X, C.Y);
}

int NearestToBall(const tTactics& Theirs, int OurState, int OurZone)
{
    const TPointF Ball = TurnedHalfRound(BallPlace(OurState, OurZone));
    // Distances are measured in their no-possession frame, for the zone that meets ours in the
    // no-possession state, whatever our own state is.
    const int Frame = FrameOf(NoPossession, MeetingZone(OurState, OurZone, NoPossession));
    int Best = 1;
    double BestDistance = -1;
    for (int P = 1; P <= PlayerCount; ++P) {
        const double D = std::hypot(Theirs.At(P, Frame).X - Ball.X, Theirs.At(P, Frame).Y - Ball.Y);
        // A strict < keeps the earlier player on equal distances, so ties go to the lower shirt.
        if (BestDistance < 0 || D < BestDistance) {
            Best = P;
            BestDistance = D;
        }
    }
    // Player indices 1..10 become shirts 2..11.
    return Best + 1;
}

void VoronoiShares(TMatchUp& M)
{
    // The places players stand on, each once, with the sides standing there.
    struct TSite {
        TPointF P;
        bool Ours = false;
        bool Theirs = false;
    };
    std::vector<TSite> Sites;
    // Sites are merged on exact coordinates. Two identical sites would give a bisector with A = B
    // = 0 that cuts nothing, and both would then claim the same cell and count its area twice.
    auto Add = [&](TPointF P, bool Ours) {
        for (TSite& S : Sites)
            if (S.P.X == P.X && S.P.Y == P.Y) {
                (Ours ? S.Ours : S.Theirs) = true;
                return;
            }
        Sites.push_back({P, Ours, !Ours});
    };
    for (const TPointF& P : M.Ours)
        Add(P, true);
    for (const TPointF& P : M.Theirs)
        Add(P, false);

    const double W = PitchBounds.Right - PitchBounds.Left, H = PitchBounds.Bottom - PitchBounds.Top;
    M.Cells.clear();
    M.Whole = M.OurHalf = M.TheirHalf = {};
    for (const TSite& S : Sites) {
        // Each cell starts as the whole pitch and is cut down to the half-plane nearer to S than
        // to each other site, so it stays convex.
        std::vector<TPointF> Cell = Rectangle(PitchBounds.Left, PitchBounds.Top, PitchBounds.Right, PitchBounds.Bottom);
        // Nearer to S than to O: 2 (O - S) . X <= |O|^2 - |S|^2.
        for (const TSite& O : Sites) {
            if (&O == &S || Cell.empty())
                continue;
            Cell = Clip(Cell, 2 * (O.P.X - S.P.X), 2 * (O.P.Y - S.P.Y),
                        O.P.X * O.P.X + O.P.Y * O.P.Y - S.P.X * S.P.X - S.P.Y * S.P.Y);
        }
        // A cell with fewer than three vertices was cut away or collapsed to a segment and holds
        // no area.
        if (Cell.size() < 3)
            continue;
        const double OurHalf = PolygonArea(Clip(Cell, 0, -1, -HalfwayLineY)); // Y >= 696
        const double TheirHalf = PolygonArea(Clip(Cell, 0, 1, HalfwayLineY)); // Y <= 696
        // A site that both sides stand on gives half its area to each.
        const double Ours = S.Ours && S.Theirs ? 0.5 : S.Ours ? 1 : 0;
        M.OurHalf.Ours += Ours * OurHalf;
        M.OurHalf.Theirs += (1 - Ours) * OurHalf;
        M.TheirHalf.Ours += Ours * TheirHalf;
        M.TheirHalf.Theirs += (1 - Ours) * TheirHalf;
        M.Cells.push_back({Cell, S.Ours && S.Theirs ? TSide::Both : S.Ours ? TSide::Ours : TSide::Theirs});
    }
    // Half is the area of one half, so the half shares are fractions of that half and the whole
    // shares are fractions of the pitch. Example: our cells covering all of our half give
    // OurHalf.Ours = 1 and Whole.Ours of at least 0.5.
    const double Half = W * H / 2;
    M.Whole = {(M.OurHalf.Ours + M.TheirHalf.Ours) / (2 * Half), (M.OurHalf.Theirs + M.TheirHalf.Theirs) / (2 * Half)};
    M.OurHalf = {M.OurHalf.Ours / Half, M.OurHalf.Theirs / Half};
    M.TheirHalf = {M.TheirHalf.Ours / Half, M.TheirHalf.Theirs / Half};
}

TMatchUp MatchUp(const tTactics& Ours, const tTactics& Theirs, int OurState, int OurZone, int TheirBall)
{
    if (OurState < 0 || OurState >= GameStateCount || OurZone < 1 ||
        OurZone > ZoneCountOf(GameStates[OurState].Layout))
        throw ERangeError("Range check error");
    TMatchUp M;
    M.OurState = OurState;
    M.OurZone = OurZone;
    M.OurFrame = FrameOf(OurState, OurZone);
    if (OurState == OppositionHasPossession) {
        // 0 asks for the nearest player; any other value must be a shirt from 2 to 11.
        if (TheirBall != 0 && (TheirBall < 2 || TheirBall > PlayerCount + 1))
            throw ERangeError("Range check error");
        // In every other state TheirBall stays 0.
        M.TheirBall = TheirBall != 0 ? TheirBall : NearestToBall(Theirs, OurState, OurZone);
    }
    M.TheirState = MeetingState(OurState, M.TheirBall);
    M.TheirZone = MeetingZone(OurState, OurZone, M.TheirState);
    M.TheirFrame = FrameOf(M.TheirState, M.TheirZone);
    M.Ours = FramePoints(Ours, M.OurFrame);
    const TPlayerPoints Theirs0 = FramePoints(Theirs, M.TheirFrame);
    // Their positions are read in their own coordinates and only then turned, so the cells compare
    // both teams on our pitch.
    for (int P = 0; P < PlayerCount; ++P)
        M.Theirs[size_t(P)] = TurnedHalfRound(Theirs0[size_t(P)]);
    VoronoiShares(M);
    return M;
}
