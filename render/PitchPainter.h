// The pitch view of one frame of a tactics set, painted onto any QPainter.
//
// The editor composes its view with PaintPitchView; the command-line tool
// exports pictures with the same call, so both show the same pixels. Only Qt
// Gui is needed (a QGuiApplication, e.g. on the offscreen platform, must exist
// for the shirt numbers' font).
//
// Exporting one frame at the editor's size, or K times larger:
//
//     TPitchView View = MakePitchView(Tactics, StateIndex, Zone, PitchViewWidth, PitchViewHeight);
//     QImage Image(PitchViewWidth * K, PitchViewHeight * K, QImage::Format_RGB32);
//     QPainter Painter(&Image);
//     Painter.scale(K, K);
//     PaintPitchView(Painter, View);
//
// Everything is given in view pixels of a W x H view; the painter's transform
// maps them onto the device. Exactly the view's W x H pixels are painted
// (nothing outside them is touched except where discs, labels or the
// boundary line of a player far off the pitch reach).
#pragma once

#include "tactics/Common.h"
#include "tactics/GameStates.h"

#include <QFont>

class QPainter;
class QPicture;

// The view's colours.
constexpr unsigned PitchBackgroundRgb = 0x008000; // margin and field
constexpr unsigned ZoneHighlightRgb = 0x00C000;   // the selected zone
constexpr unsigned MarkingRgb = 0xFFFFFF;
constexpr unsigned ZoneBorderRgb = 0x000000;
constexpr unsigned DiscRgb = 0xFF0000;
constexpr unsigned ShirtNumberRgb = 0xFFFF00;

// The editor's view, in pixels: the size pictures are drawn at (times a scale).
constexpr int PitchViewWidth = 254;
constexpr int PitchViewHeight = 366;

// Margin between the view's edge and the pitch, in pixels.
constexpr int PitchMargin = 8;
// Radius of a player's disc, in pixels.
constexpr int DiscRadius = 10;

// What one repaint draws. All rectangles are in view pixels, half-open.
struct TPitchView {
    const tTactics* Tactics = nullptr; // the set to show (not owned)
    int Frame = 1;                     // 1..FrameCount
    int ZoneCount = 1;                 // 12, 2 or 1; one zone shows no highlight and no borders
    int Zone = 1;                      // the highlighted zone, 1..ZoneCount
    TRect Zones[MaxZones + 1] = {};    // 1-based, as BuildZoneRects fills them
    TRect PitchRect{};                 // where PitchBounds is drawn
    int Width = 0;                     // the view's size, W x H
    int Height = 0;
    const QPicture* Markings = nullptr; // recorded by RecordPitchMarkings; null: SharedPitchMarkings()
    QFont LabelFont;                    // the shirt numbers' font, already bold (PitchLabelFont)

    // Aids, all off by default; with them off the view is exactly the one
    // described above.
    const tTactics* Ghost = nullptr; // with GhostFrame: faint outlines of another frame under the players
    int GhostFrame = 0;              // 1..FrameCount
    int MarkedPlayer = 0;            // 1..PlayerCount: ringed, as the player chosen from the keyboard
};

// The pitch rectangle of a W x H view: the view inset by the margin.
TRect PitchRectOf(int W, int H);

// The description of frame FrameOf(StateIndex, Zone) with the zones of the
// state, for a W x H view, labelled in the bold form of the application font.
// Zone must lie within 1..the state's zone count.
TPitchView MakePitchView(const tTactics& Tactics, int StateIndex, int Zone, int W, int H);

// The bold, unsmoothed form of Base, in which the shirt numbers are drawn.
QFont PitchLabelFont(const QFont& Base);

// Records the pitch markings in pitch units (0..912 x 0..1392) into Picture.
void RecordPitchMarkings(QPicture& Picture);

// The markings recorded once for the whole process, on first use.
const QPicture& SharedPitchMarkings();

// Paints the whole view: background, zone highlight, markings stretched onto
// PitchRect, dotted borders on the zones' inner edges, then players 1..10 as
// red discs with yellow shirt numbers 2..11, later players on top. The
// painter's state (pen, brush, font, hints) is restored afterwards.
void PaintPitchView(QPainter& Painter, const TPitchView& View);

// The aids' colours: ghost outlines and the chosen player's ring.
constexpr unsigned GhostRgb = 0xFFFFFF; // drawn half transparent
constexpr unsigned MarkRgb = 0xFFFF00;

// The two layers PaintPitchView paints, one after the other. The field
// (background, zone highlight, markings, zone borders) depends only on the
// zones; the players change with every move. A view repainted on every
// pointer move keeps the field in an image and paints the players over a copy
// of it: the pixels are the same as PaintPitchView's.
void PaintPitchField(QPainter& Painter, const TPitchView& View);
void PaintPitchPlayers(QPainter& Painter, const TPitchView& View);
