// The sheet of a tactics set: every frame on one picture, each under a label
// of its state's name and its zone and frame number. Where each frame goes,
// in pixels, with no drawing library, so that the tool's sheet and the
// page's are laid out alike.
#pragma once

#include "PitchScene.h"

#include <string>
#include <vector>

constexpr int SheetColumns = 12;
constexpr int SheetGap = 8;
// A cell: the label's two lines (the state's name in bold above "zone Z,
// frame F"), each LabelHeight / 2 high, then the frame at the view's size.
constexpr int SheetLabelHeight = 30;
constexpr int SheetCellWidth = PitchViewWidth;
constexpr int SheetCellHeight = SheetLabelHeight + PitchViewHeight;

// A frame's place on the sheet.
struct TSheetCell {
    int State;
    int Zone;
    int Row;
    int Column;
};
// The sheet's frames: one row per twelve-zone state, then the set pieces
// together on the last row.
std::vector<TSheetCell> SheetLayout();

// The picture's size for the cells of SheetLayout, in pixels.
int SheetWidth();
int SheetHeight(const std::vector<TSheetCell>& Cells);
// The top left of a cell (its label's), in pixels.
int SheetCellX(const TSheetCell& C);
int SheetCellY(const TSheetCell& C);
// The label's second line: "zone Z, frame F".
std::string SheetCellCaption(const TSheetCell& C);
