// What the pitch view shows beside the frame itself, as shapes in view
// pixels with their colours and widths: the design aids' marks (the grid,
// the mirror axis, the anchor zones' pins, the selected players' rings, the
// selecting band), the compared set's rings, their shirt numbers and the
// lines to them, and play's trails and ball. The page's canvas draws it
// (web/canvas.js) and the desktop's painter too (render/DesignMarks); the
// sizes grow with the view's discs (TDiscSizes), so no painter keeps a size
// or a colour of its own.
// Built with C++17 alone.
#pragma once

#include "scene/PitchScene.h"
#include "session/PlayModel.h"

#include <string>
#include <vector>

// The marks' colours (0xRRGGBB).
constexpr unsigned AnchorPinRgb = 0xFFFFFF;  // the pin's head; its stem and rim ZoneBorderRgb
constexpr unsigned MirrorAxisRgb = 0xFFFFFF;
constexpr unsigned GridLineRgb = 0xFFFFFF;       // at GridAlpha of 255
constexpr unsigned GridAlpha = 80;
constexpr unsigned SelectionRingRgb = 0x00FFFF;  // the selected players' rings and the band
constexpr unsigned CompareRgb = 0x00E0FF;    // the compared set's rings and the lines to them
constexpr unsigned TrailRgb = 0xFFFF00;
constexpr unsigned JumpTrailRgb = 0xFF0000;  // a move the check warns about

// One shape. Lines and outlines are centred on their coordinates. A
// hard-edged line (not Smooth, no round cap) runs through the centres of its
// first and last pixels, both drawn: square ends. A Text is one line in the
// face of the discs' shirt numbers (bold, Width pixels high on the editor's
// view, grown with the discs as theirs is), centred on (X1, Y1) in the square
// reaching X2 from it each way, in Rgb; nothing clips it. Its words are Label.
struct TMarkShape {
    enum TKind { Line, Circle, Rect, Text } Kind = Line;
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0; // Line: its ends; Circle: centre (X1, Y1), radius X2; Rect: corners
    unsigned Rgb = 0;                      // the outline, or the text's colour
    double Alpha = 1;                      // 0..1
    double Width = 1;                      // Text: the face's pixel size
    int Dash = 0, Gap = 0;                 // a dashed outline, in pixels; 0: solid
    bool Filled = false;                   // a Circle filled with FillRgb
    unsigned FillRgb = 0;
    bool RoundCap = false;
    bool Smooth = false;                   // edges smoothed; otherwise hard
    std::string Label;                     // Text: what it says
};

// The layers: Under between the field and the players, Over on top of them.
struct TMarksScene {
    std::vector<TMarkShape> Under, Over;
};

// What the view has on besides its frame. Rings and lines centre on a
// player's place mapped onto the view unrounded (his position kept within
// drawing reach, as the discs are).
struct TMarksRequest {
    int Grid = 0;                 // pitch units between grid lines; 0: no grid
    bool MirrorAxis = false;
    unsigned AnchorZones = 0;     // bit Zone set: a pin in that zone of the view
    std::vector<int> Selection;   // players 1..10 ringed as selected
    bool Banding = false;         // the band from BandFrom to BandTo, view pixels
    TPointF BandFrom{}, BandTo{};
    const tTactics* Compared = nullptr; // its players of the view's frame ringed, each with his shirt number,
    const int* Counterparts = nullptr;  // player P against Counterparts[P - 1] (null: P), joined by a line where they differ
    const TPlayModel* Play = nullptr;   // its trails under the players, the ball over them
};

// The ball at Ball (pitch units) on a view whose pitch is drawn on
// PitchRect, with discs of Sizes: a hard-edged disc with its rim.
TMarkShape BallMark(const TRect& PitchRect, TPointF Ball, const TDiscSizes& Sizes);

// The view's Tactics and Frame are read only for selection and compare;
// then a view out of range raises ERangeError as CheckPitchFrame does.
TMarksScene DescribeMarks(const TPitchFrame& View, const TMarksRequest& Request);
