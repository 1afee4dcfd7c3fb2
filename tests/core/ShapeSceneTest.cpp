// The shape overlays' description, without Qt: what the workbench paints
// over its pitch, checked against the frame's positions worked out here.
#include "scene/ShapeScene.h"

#include "tactics/Fill.h"
#include "tactics/Templates.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

namespace {

std::set<std::pair<int, int>> Edges(const std::vector<TFillEdge>& E)
{
    std::set<std::pair<int, int>> S;
    for (const TFillEdge& X : E)
        S.insert({std::min(X.A, X.B), std::max(X.A, X.B)});
    return S;
}

} // namespace

// Each line runs from its leftmost to its rightmost player at their mean
// depth; only the layers asked for are filled in.
TEST(ShapeSceneTest, LinesSpanEachLineAtItsMeanDepth)
{
    const tTactics T = MakeTemplate(0);
    const TRoles Roles = InferRoles(T);
    const TShapeScene S = ShapeSceneOf(T, 0, 6, Roles, {}, slLines);
    EXPECT_TRUE(S.Hull.empty());
    EXPECT_TRUE(S.Mesh.empty());
    ASSERT_EQ(S.Lines.size(), 3u);
    for (const TShapeLineMark& L : S.Lines) {
        const std::vector<int>& Players = Roles.Players(L.Line);
        double Y = 0, Left = 1e9, Right = -1e9;
        for (int P : Players) {
            const tPitchPoint Q = T.At(P, FrameOf(0, 6));
            Y += Q.Y;
            Left = std::min<double>(Left, Q.X);
            Right = std::max<double>(Right, Q.X);
        }
        Y /= double(Players.size());
        EXPECT_DOUBLE_EQ(L.Span.A.Y, Y);
        EXPECT_DOUBLE_EQ(L.Span.B.Y, Y);
        EXPECT_DOUBLE_EQ(L.Span.A.X, Left);
        EXPECT_DOUBLE_EQ(L.Span.B.X, Right);
    }
}

// The mesh: between every zone's centre without anchors, between the
// anchors with them (four corners: two triangles, five edges); the hole lies
// in its region and holds no player.
TEST(ShapeSceneTest, MeshRunsBetweenTheAnchorsOrEveryZone)
{
    const tTactics T = MakeTemplate(1);
    const TRoles Roles = InferRoles(T);
    const TShapeScene All = ShapeSceneOf(T, 0, 5, Roles, {}, slMesh | slHole);
    ASSERT_EQ(All.Zones.size(), 12u);
    // A grid of 3 x 4 centres triangulated: 17 sides of cells and 6 diagonals.
    EXPECT_EQ(All.Mesh.size(), 23u);
    EXPECT_EQ(Edges(FillMeshEdges(zlTwelve, {1, 4, 9, 12})).size(), 5u);
    const TShapeScene Corners = ShapeSceneOf(T, 0, 5, Roles, {1, 4, 9, 12}, slMesh);
    EXPECT_EQ(Corners.Mesh.size(), 5u);
    EXPECT_EQ(std::count_if(Corners.Zones.begin(), Corners.Zones.end(), [](const TZoneMark& Z) { return Z.Anchor; }), 4);
    const TStateShape Shape = StateShape(T, 0);
    for (const TZoneMark& Z : All.Zones) {
        ASSERT_TRUE(Z.HasSmoothness);
        EXPECT_EQ(Z.Smoothness, Shape.Smoothness[size_t(Z.Zone - 1)]);
    }
    const TRectF& R = All.HoleRegion;
    EXPECT_GE(All.Hole.X, R.Left);
    EXPECT_LE(All.Hole.X, R.Right);
    EXPECT_GE(All.Hole.Y, R.Top);
    EXPECT_LE(All.Hole.Y, R.Bottom);
    for (int P = 1; P <= PlayerCount; ++P) {
        const tPitchPoint Q = T.At(P, FrameOf(0, 5));
        EXPECT_GE(std::hypot(Q.X - All.Hole.X, Q.Y - All.Hole.Y), All.Hole.R - 1e-9) << P;
    }
    // One zone: no mesh, no smoothness; two zones: one edge.
    EXPECT_TRUE(ShapeSceneOf(T, 14, 1, Roles, {}, slMesh).Mesh.empty());
    EXPECT_FALSE(ShapeSceneOf(T, 14, 1, Roles, {}, slMesh).Zones[0].HasSmoothness);
    EXPECT_EQ(ShapeSceneOf(T, 12, 1, Roles, {}, slMesh).Mesh.size(), 1u);
}
