// The sheet's layout: every frame once, one row per twelve-zone state, the
// set pieces together on the last row, and the picture's size and places.

#include "scene/SheetScene.h"

#include <gtest/gtest.h>

#include <set>
#include <tuple>

TEST(SheetScene, EveryFrameOnceInItsRowAndColumn)
{
    const std::vector<TSheetCell> Cells = SheetLayout();
    ASSERT_EQ(Cells.size(), size_t(FrameCount));
    std::set<int> Frames;
    for (const TSheetCell& C : Cells) {
        Frames.insert(FrameOf(C.State, C.Zone));
        EXPECT_GE(C.Column, 0);
        EXPECT_LT(C.Column, SheetColumns);
    }
    EXPECT_EQ(Frames.size(), size_t(FrameCount));
    struct TCase {
        size_t Index;
        TSheetCell Cell;
        int X, Y;
        const char* Caption;
    };
    const TCase Cases[] = {
        {0, {0, 1, 0, 0}, 8, 8, "zone 1, frame 1"},              // the first twelve-zone state
        {23, {1, 12, 1, 11}, 8 + 11 * 262, 8 + 404, "zone 12, frame 24"},
        {144, {12, 1, 12, 0}, 8, 8 + 12 * 404, "zone 1, frame 145"}, // the set pieces share the last row
        {151, {17, 1, 12, 7}, 8 + 7 * 262, 8 + 12 * 404, "zone 1, frame 151"},
    };
    for (const TCase& T : Cases) {
        const TSheetCell& C = Cells[T.Index];
        EXPECT_EQ(std::tie(C.State, C.Zone, C.Row, C.Column), std::tie(T.Cell.State, T.Cell.Zone, T.Cell.Row, T.Cell.Column))
            << T.Index;
        EXPECT_EQ(SheetCellX(C), T.X) << T.Index;
        EXPECT_EQ(SheetCellY(C), T.Y) << T.Index;
        EXPECT_EQ(SheetCellCaption(C), T.Caption) << T.Index;
    }
    EXPECT_EQ(SheetWidth(), 8 + 12 * (254 + 8));
    EXPECT_EQ(SheetHeight(Cells), 8 + 13 * (30 + 366 + 8));
}
