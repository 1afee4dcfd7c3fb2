/*
 * Lays the frames out on a grid and turns grid places into pixels. SheetLayout gives each state's
 * zones consecutive columns, and the measuring functions work from those cells with SheetGap
 * around and between them.
 */
#include "SheetScene.h"

std::vector<TSheetCell> SheetLayout()
{
    std::vector<TSheetCell> Cells;
    int Row = 0, Column = 0;
    for (int S = 0; S < GameStateCount; ++S) {
        const int Zones = ZoneCountOf(GameStates[S].Layout);
        // A state that would overflow the row starts a new row, unless nothing has been placed on
        // the row yet.
        if (Column > 0 && Column + Zones > SheetColumns) {
            ++Row;
            Column = 0;
        }
        for (int Z = 1; Z <= Zones; ++Z)
            Cells.push_back({S, Z, Row, Column++});
        // A state that fills all the columns closes its row, so the next state starts a fresh one.
        if (Zones == SheetColumns) {
            ++Row;
            Column = 0;
        }
    }
    return Cells;
}

int SheetWidth()
{
    return SheetGap + SheetColumns * (SheetCellWidth + SheetGap);
}

int SheetHeight(const std::vector<TSheetCell>& Cells)
{
    // Cells are pushed in row order, so the last cell's row gives the row count; with no cells the
    // height is one SheetGap.
    const int Rows = Cells.empty() ? 0 : Cells.back().Row + 1;
    return SheetGap + Rows * (SheetCellHeight + SheetGap);
}

int SheetCellX(const TSheetCell& C)
{
    return SheetGap + C.Column * (SheetCellWidth + SheetGap);
}

int SheetCellY(const TSheetCell& C)
{
    return SheetGap + C.Row * (SheetCellHeight + SheetGap);
}

std::string SheetCellCaption(const TSheetCell& C)
{
    return "zone " + std::to_string(C.Zone) + ", frame " + std::to_string(FrameOf(C.State, C.Zone));
}
