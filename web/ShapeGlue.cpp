// The page's way to what a tactic does: the figures of a frame, the shape
// overlays' description, a blend for the preview and a match-up against
// another team, all from the core, on tactics bytes in file order (the
// editor's working bytes, and another file's); the figures straight from
// the editor's working set (ShapeGlue.h). Figures come rounded as the
// tool writes them: one decimal, areas whole, slopes and shares three.
#include "ShapeGlue.h"
#include "scene/ShapeScene.h"
#include "tactics/Blend.h"
#include "tactics/GameStates.h"
#include "tactics/MatchUp.h"
#include "tactics/Roles.h"
#include "tactics/Shape.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <cmath>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <vector>

using emscripten::val;

namespace {

// Every answer is a Float64Array of numbers the page reads in order (NaN
// for a figure that does not apply; empty after a refusal): far less code
// in the module than objects built here.
using TNumbers = std::vector<double>;

double Rounded(double V, double Scale)
{
    return std::round(V * Scale) / Scale + 0.0;
}
double One(double V) { return Rounded(V, 10); }
double Three(double V) { return Rounded(V, 1000); }

tTactics NativeOf(const val& Bytes)
{
    tTactics T;
    if (Bytes["length"].as<size_t>() != sizeof T)
        throw std::runtime_error("Not a tactics file");
    val(emscripten::typed_memory_view(sizeof T, reinterpret_cast<uint8_t*>(&T))).call<void>("set", Bytes);
    ConvertTacticsByteOrder(T);
    return T;
}

template <typename F>
val Numbers(F&& Fill)
{
    TNumbers N;
    try {
        Fill(N);
    } catch (const std::exception&) {
        N.clear();
    }
    return val::global("Float64Array").new_(emscripten::typed_memory_view(N.size(), N.data()));
}

void Add(TNumbers& N, TPointF P)
{
    N.push_back(P.X);
    N.push_back(P.Y);
}

// The figures of Frame (frame, state, zone, width, length, hull area,
// centroid x, y, stretch, defence line, line gaps 2, hole x, y, r), its
// state's shift x, y and its zone's smoothness, then the zone count and per
// zone of the state: width, length, defence line, smoothness (with
// AllZones false, only the zone of Frame counts: a drag changes no other).
val FiguresOf(const tTactics& T, int Frame, bool AllZones)
{
    return Numbers([&](TNumbers& N) {
        const TRoles Roles = InferRoles(T);
        const TFrameShape F = FrameShape(T, Frame, Roles);
        const TStateShape S = StateShape(T, F.State);
        const double None = NAN;
        const auto Smooth = [&](int Zone) { return S.Smoothness.empty() ? None : One(S.Smoothness[size_t(Zone - 1)]); };
        const auto Figures = [&](const TFrameShape& G) {
            N.insert(N.end(), {One(G.Width), One(G.Length)});
        };
        N.insert(N.end(), {double(F.Frame), double(F.State), double(F.Zone)});
        Figures(F);
        N.insert(N.end(), {double(std::llround(F.HullArea)), One(F.Centroid.X), One(F.Centroid.Y), One(F.Stretch),
                           One(F.DefenceLine), One(F.LineGaps[0]), One(F.LineGaps[1]), One(F.Hole.X), One(F.Hole.Y),
                           One(F.Hole.R), S.HasShift ? Three(S.ShiftX) : None, S.HasShift ? Three(S.ShiftY) : None,
                           Smooth(F.Zone)});
        const int Zones = ZoneCountOf(GameStates[F.State].Layout);
        N.push_back(Zones);
        for (int Z = 1; Z <= Zones; ++Z) {
            const TFrameShape G = Z == F.Zone || !AllZones ? F : FrameShape(T, FrameOf(F.State, Z), Roles);
            Figures(G);
            N.insert(N.end(), {One(G.DefenceLine), Smooth(Z)});
        }
    });
}

// The overlays of a frame (ShapeSceneOf), pitch units: layers; hull points
// n, x, y...; lines n, (line, ax, ay, bx, by)...; hole x, y, r; its region
// left, top, right, bottom; mesh edges n, (ax, ay, bx, by)...; zones n,
// (x, y, anchor, smoothness)...
val ShapeOverlays(const val& Bytes, int State, int Zone, const val& Anchors, unsigned Layers)
{
    return Numbers([&](TNumbers& N) {
        const tTactics T = NativeOf(Bytes);
        const TShapeScene S =
            ShapeSceneOf(T, State, Zone, InferRoles(T), emscripten::vecFromJSArray<int>(Anchors), Layers);
        N.push_back(S.Layers);
        N.push_back(S.Hull.size());
        for (TPointF P : S.Hull)
            Add(N, P);
        N.push_back(S.Lines.size());
        for (const TShapeLineMark& L : S.Lines) {
            N.push_back(int(L.Line));
            Add(N, L.Span.A);
            Add(N, L.Span.B);
        }
        N.insert(N.end(), {S.Hole.X, S.Hole.Y, S.Hole.R, S.HoleRegion.Left, S.HoleRegion.Top, S.HoleRegion.Right,
                           S.HoleRegion.Bottom});
        N.push_back(S.Mesh.size());
        for (const TShapeSegment& E : S.Mesh) {
            Add(N, E.A);
            Add(N, E.B);
        }
        N.push_back(S.Zones.size());
        for (const TZoneMark& Z : S.Zones) {
            Add(N, Z.Centre);
            N.insert(N.end(), {double(Z.Anchor), Z.HasSmoothness ? Z.Smoothness : NAN});
        }
    });
}

// A's frame blended with B's at T: the ten positions, x, y... (the preview
// of a blend before it is made).
val BlendedFrame(const val& A, const val& B, double T, int Frame)
{
    return Numbers([&](TNumbers& N) {
        tTactics Into = NativeOf(A);
        BlendTactics(Into, NativeOf(B), T);
        for (TPointF P : FramePoints(Into, Frame))
            Add(N, P);
    });
}

// Ours against theirs in our frame (State, Zone): our share of the pitch,
// of our half and of theirs; their state, zone and frame; their ten players
// turned half round, x, y...; cells n, (side, points n, x, y...)...
val MatchUpOf(const val& Ours, const val& Theirs, int State, int Zone, int TheirBall)
{
    return Numbers([&](TNumbers& N) {
        const TMatchUp M = MatchUp(NativeOf(Ours), NativeOf(Theirs), State, Zone, TheirBall);
        N.insert(N.end(), {Three(M.Whole.Ours), Three(M.OurHalf.Ours), Three(M.TheirHalf.Ours), double(M.TheirState),
                           double(M.TheirZone), double(M.TheirFrame)});
        for (TPointF P : M.Theirs)
            Add(N, P);
        N.push_back(M.Cells.size());
        for (const TCell& C : M.Cells) {
            N.insert(N.end(), {double(C.Side), double(C.Polygon.size())});
            for (TPointF P : C.Polygon)
                Add(N, P);
        }
    });
}

} // namespace

val ShapeFiguresOf(const tTactics& Native, int Frame, bool AllZones)
{
    return FiguresOf(Native, Frame, AllZones);
}

EMSCRIPTEN_BINDINGS(vorn_shape)
{
    using emscripten::function;
    function("shapeOverlays", &ShapeOverlays);
    function("blendedFrame", &BlendedFrame);
    function("matchUp", &MatchUpOf);
}
