/*
 * Builds the overlays of one frame: it finds the frame from the state and zone and reads the
 * players' points once. It then fills only the parts of the scene whose layer bit is set, leaving
 * the rest empty. The hull, lines and hole all work on those same points, while the mesh and the
 * zone marks come from the state's zone layout and its stored shape.
 */
#include "ShapeScene.h"

#include "tactics/Fill.h"
#include "tactics/GameStates.h"

#include <algorithm>

TShapeScene ShapeSceneOf(const tTactics& Tactics, int StateIndex, int Zone, const TRoles& Roles,
                         const std::vector<int>& Anchors, unsigned Layers)
{
    TShapeScene S;
    S.Layers = Layers;
    const int Frame = FrameOf(StateIndex, Zone);
    const TPlayerPoints Points = FramePoints(Tactics, Frame);
    if (Layers & slHull)
        S.Hull = ConvexHull(std::vector<TPointF>(Points.begin(), Points.end()));
    if (Layers & slLines)
        for (int L = 0; L < LineCount; ++L) {
            const std::vector<int>& Players = Roles.Players(TLine(L));
            if (Players.empty())
                continue;
            // Players are numbered from 1, so player P's point is Points[P - 1]; starting the span
            // at the first player's X means min and max need no sentinel.
            double Left = Points[size_t(Players[0] - 1)].X, Right = Left, Y = 0;
            for (int P : Players) {
                const TPointF Q = Points[size_t(P - 1)];
                Left = std::min(Left, Q.X);
                Right = std::max(Right, Q.X);
                // Y is the mean depth, added one share at a time: three players at depths 10, 20
                // and 30 give 10/3 + 20/3 + 30/3 = 20.
                Y += Q.Y / double(Players.size());
            }
            S.Lines.push_back({TLine(L), {{Left, Y}, {Right, Y}}});
        }
    if (Layers & slHole) {
        // The hole is looked for in a region around the ball's place for the zone on show; the
        // region is kept in the scene so it can be drawn too.
        S.HoleRegion = HoleRegion(BallPlace(StateIndex, Zone));
        S.Hole = LargestEmptyCircle(Points, S.HoleRegion);
    }
    if (Layers & slMesh) {
        const tZoneLayout Layout = GameStates[StateIndex].Layout;
        const int Count = ZoneCountOf(Layout);
        std::vector<int> Corners = Anchors;
        // With no anchors, every zone from 1 to Count is a corner, so the mesh joins all the zone
        // centres.
        if (Corners.empty())
            for (int Z = 1; Z <= Count; ++Z)
                Corners.push_back(Z);
        if (Count > 1)
            for (const TFillEdge& E : FillMeshEdges(Layout, Corners))
                S.Mesh.push_back({ZoneCentreInPitch(Layout, E.A), ZoneCentreInPitch(Layout, E.B)});
        const TStateShape Shape = StateShape(Tactics, StateIndex);
        for (int Z = 1; Z <= Count; ++Z) {
            TZoneMark M;
            M.Zone = Z;
            M.Centre = BallPlace(StateIndex, Z);
            // This tests the caller's Anchors, not Corners, so when there are no anchors no zone
            // is marked as one.
            M.Anchor = std::find(Anchors.begin(), Anchors.end(), Z) != Anchors.end();
            // Smoothness has entries only for zones 1 to its size; any zone beyond that gets
            // HasSmoothness false and keeps Smoothness at 0.
            M.HasSmoothness = size_t(Z) <= Shape.Smoothness.size();
            if (M.HasSmoothness)
                M.Smoothness = Shape.Smoothness[size_t(Z - 1)];
            S.Zones.push_back(M);
        }
    }
    return S;
}
