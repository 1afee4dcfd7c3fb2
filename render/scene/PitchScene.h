// What the pitch view of one frame shows, as shapes in view pixels, with no
// drawing library: colours, the markings' geometry, the zone highlight and
// borders, the players' discs and shirt numbers. The QPainter painter
// (render/PitchPainter) and the browser's canvas painter (web/) both draw
// this description, so the editor, the tool's pictures and the page cannot
// drift apart. Built with C++17 alone (also by the browser build).
//
// A view of W x H pixels shows the pitch inset by the margin. Painted in this
// order: the background over the whole view, the selected zone's highlight,
// the markings scaled from pitch units onto the pitch rectangle, the dotted
// zone borders, then (the players' layer) the ghost rings, the discs with
// their numbers in player order (later ones on top) and the chosen player's
// ring.
#pragma once

#include "tactics/Common.h"
#include "tactics/GameStates.h"
#include "tactics/ZoneGeometry.h"

#include <string>
#include <vector>

// The view's colours (0xRRGGBB).
constexpr unsigned PitchBackgroundRgb = 0x008000; // margin and field
constexpr unsigned ZoneHighlightRgb = 0x00C000;   // the selected zone
constexpr unsigned MarkingRgb = 0xFFFFFF;
constexpr unsigned ZoneBorderRgb = 0x000000;
constexpr unsigned DiscRgb = 0xFF0000;
constexpr unsigned ShirtNumberRgb = 0xFFFF00;
// The aids' colours: ghost outlines (drawn with GhostAlpha of 255) and the
// chosen player's ring.
constexpr unsigned GhostRgb = 0xFFFFFF;
constexpr unsigned GhostAlpha = 150;
constexpr unsigned MarkRgb = 0xFFFF00;

// The editor's view, in pixels: the size pictures are drawn at (times a scale).
constexpr int PitchViewWidth = DesignedViewWidth;
constexpr int PitchViewHeight = DesignedViewHeight;

// Margin between the view's edge and the pitch, in pixels, at every scale.
constexpr int PitchMargin = DesignedViewMargin;
// Radius of a player's disc in the editor's view, in pixels: the base that
// each larger view scales (DiscRadiusFor).
constexpr int DiscRadius = 10;
// The shirt numbers: a bold sans-serif face of this many pixels, unsmoothed.
constexpr int ShirtNumberPixelSize = 11;
// Width of the markings' lines, in pitch units (scaled with the pitch).
constexpr int MarkingWidth = 6;
// Width of the chosen player's ring, in pixels.
constexpr int MarkRingWidth = 2;
// Radius of the ball in the editor's view, in pixels.
constexpr int BallRadius = 4;

// The radius of the discs on a pitch drawn on PitchRect: the editor's
// DiscRadius on the editor's pitch and on any smaller one (its numbers stay
// legible), grown in proportion with a larger pitch, so that a disc covers
// the same stretch of grass at every size and zoom.
int DiscRadiusFor(const TRect& PitchRect);

// Everything drawn round a disc, in view pixels, for discs of one radius:
// at DiscRadius exactly the editor's sizes, each grown in proportion with a
// larger disc.
struct TDiscSizes {
    int Radius = DiscRadius;
    int LabelPixels = ShirtNumberPixelSize; // the shirt number's face
    int MarkGap = 2;                        // the chosen player's ring: outside the disc by this
    int MarkWidth = MarkRingWidth;
    int SelectionGap = 3;                   // a selected player's ring
    int SelectionWidth = 2;
    int CompareWidth = 2;                   // a compared player's ring, just inside his disc's rim
    int PinRadius = 3;                      // an anchor zone's pin: a head on a stem, inset from the corner
    int PinStem = 5;
    int PinInset = 5;
    int BallRadius = ::BallRadius;
    int TrailWidth = 3;                     // a player's trail while playing
    int Reach = 0;                          // how far a disc with its rings and label reaches from its centre
    int64_t GrabReachSquared = 0;           // a press this close (squared) to a centre takes the player
};
TDiscSizes DiscSizesFor(int Radius);

// What one repaint draws, as the editor holds it. All rectangles are in view
// pixels, half-open.
struct TPitchFrame {
    const tTactics* Tactics = nullptr; // the set to show (not owned)
    int Frame = 1;                     // 1..FrameCount
    int ZoneCount = 1;                 // 12, 2 or 1; one zone shows no highlight and no borders
    int Zone = 1;                      // the highlighted zone, 1..ZoneCount
    TRect Zones[MaxZones + 1] = {};    // 1-based, as BuildZoneRects fills them
    TRect PitchRect{};                 // where PitchBounds is drawn
    int Width = 0;                     // the view's size, W x H
    int Height = 0;

    // Aids, all off by default; with them off the view is exactly the one
    // described above.
    const tTactics* Ghost = nullptr; // with GhostFrame: faint outlines of another frame under the players
    int GhostFrame = 0;              // 1..FrameCount
    int MarkedPlayer = 0;            // 1..PlayerCount: ringed, as the player chosen from the keyboard
    int Radius = DiscRadius;         // the discs' radius (DiscRadiusFor of a view that grows them)
};

// The pitch rectangle of a W x H view: the view inset by the margin.
TRect PitchRectOf(int W, int H);

// The frame FrameOf(StateIndex, Zone) with the zones of the state, for a
// W x H view. Raises ERangeError "Range check error" for a state or zone out
// of range.
TPitchFrame MakePitchFrame(const tTactics& Tactics, int StateIndex, int Zone, int W, int H);

// Raises ERangeError "Range check error" unless every index of Frame is in
// range and a set is given.
void CheckPitchFrame(const TPitchFrame& Frame);

// ---- The picture ----

// One marking, in pitch units: an outlined rectangle or ellipse (its bounding
// box Left, Top, Width, Height), or a straight line from (X1, Y1) to (X2, Y2).
struct TMarking {
    enum TKind { mkRect, mkLine, mkEllipse } Kind;
    double X1, Y1, X2, Y2; // Rect, Ellipse: Left, Top, Width, Height
};

// The markings, in the order they are drawn: boundary, penalty areas, six-yard
// boxes, halfway line, centre circle. White lines MarkingWidth wide with
// square ends and mitred corners, centred on the coordinates; nothing filled.
const std::vector<TMarking>& PitchMarkings();

// A straight line in view pixels, from (X1, Y1) up to (X2, Y2).
struct TSceneLine {
    double X1, Y1, X2, Y2;
};

// The field: everything that does not move with the players.
struct TPitchFieldScene {
    int Width = 0; // the view, filled with PitchBackgroundRgb
    int Height = 0;
    bool Highlight = false; // the selected zone, filled with ZoneHighlightRgb
    TRect HighlightRect{};
    // The markings are drawn scaled: pitch (X, Y) lands on view
    // (OffsetX + X * ScaleX, OffsetY + Y * ScaleY), line widths too.
    double OffsetX = 0, OffsetY = 0, ScaleX = 1, ScaleY = 1;
    // Dotted black borders one pixel wide, through pixel centres, gaps left
    // transparent: each inner boundary once, the view's outer edges none.
    std::vector<TSceneLine> Borders;
};

// The rim the discs are drawn with: the borders' dotted pen where there are
// zones, the disc's own colour (a plain disc) where there is one zone.
enum class TDiscRim { Plain, Dotted };

// The players' layer.
struct TPitchPlayersScene {
    // Centres in view pixels, player 1..10 at index 0..9; the disc of player
    // P is the circle of Sizes.Radius round Centres[P - 1] filled DiscRgb, its
    // label the shirt number P + 1 centred on it in ShirtNumberRgb.
    tPitchPoint Centres[PlayerCount] = {};
    TDiscRim Rim = TDiscRim::Plain;
    bool Ghosts = false; // rings one pixel wide in GhostRgb at GhostAlpha
    tPitchPoint GhostCentres[PlayerCount] = {};
    int MarkedPlayer = 0; // 1..10: a ring MarkWidth wide just outside its disc
    TDiscSizes Sizes;     // the discs' radius and the rings' sizes
};

TPitchFieldScene DescribePitchField(const TPitchFrame& Frame);
// Every position is mapped before anything is returned: one that cannot be
// mapped raises ERangeError and nothing is drawn.
TPitchPlayersScene DescribePitchPlayers(const TPitchFrame& Frame);

// "2".."11": the shirt number of player 1..10.
const char* ShirtNumberText(int Player);

// What the pointer at (X, Y) of a drawn frame rests on, as its tooltip says
// it: the shirt and stored position of the player whose disc is there (hit
// on Shown, the positions as drawn; read from Stored), else the state, zone
// and frame under it; empty outside every zone.
std::string PitchReadoutText(const tTactics& Shown, const tTactics& Stored, int StateIndex, int Frame,
                             const TRect& PitchRect, const TRect (&Zones)[MaxZones + 1], int ZoneCount, int X, int Y);
