// The pitch view of one frame of a tactics set, painted onto any QPainter:
// the QPainter painter of the picture that scene/PitchScene.h describes.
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

#include "scene/PitchScene.h"

#include <QFont>

class QPainter;
class QPicture;

// What one repaint draws (TPitchFrame), with what QPainter needs beyond it.
struct TPitchView : TPitchFrame {
    const QPicture* Markings = nullptr; // recorded by RecordPitchMarkings; null: SharedPitchMarkings()
    QFont LabelFont;                    // the shirt numbers' font, already bold (PitchLabelFont)
};

// The description of frame FrameOf(StateIndex, Zone) with the zones of the
// state, for a W x H view, labelled in the bold form of the application font.
// Zone must lie within 1..the state's zone count.
TPitchView MakePitchView(const tTactics& Tactics, int StateIndex, int Zone, int W, int H);

// The bold, unsmoothed form of Base, in which the shirt numbers are drawn;
// on discs of Radius larger than the editor's, grown with them.
QFont PitchLabelFont(const QFont& Base);
QFont PitchLabelFont(const QFont& Base, int Radius);

// Records the pitch markings (PitchMarkings) in pitch units (0..912 x
// 0..1392) into Picture.
void RecordPitchMarkings(QPicture& Picture);

// The markings recorded once for the whole process, on first use.
const QPicture& SharedPitchMarkings();

// Paints the whole view: background, zone highlight, markings stretched onto
// PitchRect, dotted borders on the zones' inner edges, then players 1..10 as
// red discs with yellow shirt numbers 2..11, later players on top. The
// painter's state (pen, brush, font, hints) is restored afterwards.
void PaintPitchView(QPainter& Painter, const TPitchView& View);

// The two layers PaintPitchView paints, one after the other. The field
// (background, zone highlight, markings, zone borders) depends only on the
// zones; the players change with every move. A view repainted on every
// pointer move keeps the field in an image and paints the players over a copy
// of it: the pixels are the same as PaintPitchView's.
void PaintPitchField(QPainter& Painter, const TPitchView& View);
void PaintPitchPlayers(QPainter& Painter, const TPitchView& View);

// PitchReadoutText for a tooltip.
QString PitchReadout(const tTactics& Shown, const tTactics& Stored, int StateIndex, int Frame, const TRect& PitchRect,
                     const TRect (&Zones)[MaxZones + 1], int ZoneCount, int X, int Y);
