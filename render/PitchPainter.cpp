#include "PitchPainter.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <array>

namespace {

QColor ColourOf(unsigned Rgb)
{
    return QColor::fromRgb(static_cast<QRgb>(Rgb));
}

// Dotted black, one pixel, its gaps left transparent; also the discs' outline
// when the state has zones. The flat cap keeps a line off its end point.
const QPen& BorderPen()
{
    static const QPen Pen(QBrush(ColourOf(ZoneBorderRgb)), 1, Qt::DotLine, Qt::FlatCap);
    return Pen;
}

const QString& ShirtNumber(int Player)
{
    static const std::array<QString, PlayerCount> Numbers = [] {
        std::array<QString, PlayerCount> N;
        for (int P = 1; P <= PlayerCount; ++P)
            N[P - 1] = QString::fromLatin1(ShirtNumberText(P));
        return N;
    }();
    return Numbers[Player - 1];
}

void PaintZones(QPainter& Painter, const TPitchFieldScene& S)
{
    if (!S.Highlight)
        return;
    const TRect& Z = S.HighlightRect;
    Painter.fillRect(QRect(Z.Left, Z.Top, Z.Right - Z.Left, Z.Bottom - Z.Top), ColourOf(ZoneHighlightRgb));
}

void PaintMarkings(QPainter& Painter, const TPitchFieldScene& S, const TPitchView& View)
{
    const QTransform Saved = Painter.transform();
    Painter.translate(S.OffsetX, S.OffsetY);
    Painter.scale(S.ScaleX, S.ScaleY);
    Painter.drawPicture(0, 0, View.Markings ? *View.Markings : SharedPitchMarkings());
    Painter.setTransform(Saved);
}

void PaintZoneBorders(QPainter& Painter, const TPitchFieldScene& S)
{
    if (S.Borders.empty())
        return;
    Painter.setPen(BorderPen());
    Painter.setBrush(Qt::NoBrush);
    for (const TSceneLine& L : S.Borders)
        Painter.drawLine(QLineF(L.X1, L.Y1, L.X2, L.Y2));
}

// Whether what is drawn round a disc's centre lies wholly outside the
// painter's clip. A view that repaints a few pixels (a drag, a moment of
// play) clips to them: the discs elsewhere would be drawn only to be thrown
// away, and are left out; the pixels are the same. Everything drawn for a
// disc (its rim, its shirt number, the rings round it) stays within twice
// its radius of the centre.
class TClipTest {
public:
    TClipTest(const QPainter& Painter, int Radius) : FClipped(Painter.hasClipping()), FReach(2.0 * Radius + 2)
    {
        if (FClipped)
            FClip = Painter.clipBoundingRect();
    }
    bool Misses(tPitchPoint C) const
    {
        return FClipped && !FClip.intersects(QRectF(C.X - FReach, C.Y - FReach, 2 * FReach, 2 * FReach));
    }

private:
    bool FClipped;
    double FReach;
    QRectF FClip;
};

void PaintPlayers(QPainter& Painter, const TPitchPlayersScene& S, const QFont& Font)
{
    // The discs keep the pen the borders left, dotted with its gaps open;
    // with a single zone there is none, and the rim takes the disc's own
    // colour so that the disc keeps its full width.
    static const QPen PlainRim(QBrush(ColourOf(DiscRgb)), 1);
    const QPen& Rim = S.Rim == TDiscRim::Dotted ? BorderPen() : PlainRim;
    const QPen Label(ColourOf(ShirtNumberRgb));
    Painter.setBrush(ColourOf(DiscRgb));
    Painter.setFont(Font);
    const int R = S.Sizes.Radius;
    const TClipTest Clip(Painter, R);
    for (int P = 1; P <= PlayerCount; ++P) {
        const tPitchPoint C = S.Centres[P - 1];
        if (Clip.Misses(C))
            continue;
        const QRectF Disc(C.X - R, C.Y - R, 2 * R, 2 * R);
        // The rim runs through the centres of the disc's outermost pixels.
        Painter.setPen(Rim);
        Painter.drawEllipse(Disc.adjusted(0.5, 0.5, -0.5, -0.5));
        Painter.setPen(Label);
        Painter.drawText(Disc, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, ShirtNumber(P));
    }
}

// Another frame's players as faint rings, under the discs of the frame on show.
void PaintGhosts(QPainter& Painter, const tPitchPoint (&Centres)[PlayerCount], int R)
{
    QColor Faint = ColourOf(GhostRgb);
    Faint.setAlpha(GhostAlpha);
    Painter.setPen(QPen(QBrush(Faint), 1));
    Painter.setBrush(Qt::NoBrush);
    const TClipTest Clip(Painter, R);
    for (const tPitchPoint C : Centres)
        if (!Clip.Misses(C))
            Painter.drawEllipse(QRectF(C.X - R + 0.5, C.Y - R + 0.5, 2 * R - 1, 2 * R - 1));
}

// A ring two pixels wide (at the editor's size), just outside the chosen
// player's disc.
void PaintMark(QPainter& Painter, tPitchPoint C, const TDiscSizes& Z)
{
    Painter.setPen(QPen(QBrush(ColourOf(MarkRgb)), Z.MarkWidth));
    Painter.setBrush(Qt::NoBrush);
    const int R = Z.Radius + Z.MarkGap;
    Painter.drawEllipse(QRectF(C.X - R, C.Y - R, 2 * R, 2 * R));
}

// Sets what every layer relies on; the painter is restored afterwards.
class TLayerState {
public:
    explicit TLayerState(QPainter& Painter) : FPainter(Painter)
    {
        FPainter.save();
        FPainter.setRenderHint(QPainter::Antialiasing, false);
        FPainter.setRenderHint(QPainter::TextAntialiasing, false);
        FPainter.setBackgroundMode(Qt::TransparentMode);
    }
    ~TLayerState() { FPainter.restore(); }
    TLayerState(const TLayerState&) = delete;
    TLayerState& operator=(const TLayerState&) = delete;

private:
    QPainter& FPainter;
};

} // namespace

TPitchView MakePitchView(const tTactics& Tactics, int StateIndex, int Zone, int W, int H)
{
    TPitchView View;
    static_cast<TPitchFrame&>(View) = MakePitchFrame(Tactics, StateIndex, Zone, W, H);
    View.Markings = &SharedPitchMarkings();
    View.LabelFont = PitchLabelFont(QGuiApplication::font());
    return View;
}

QFont PitchLabelFont(const QFont& Base)
{
    QFont Font = Base;
    Font.setBold(true);
    // Crisp single-colour digits, as on a bitmap font.
    Font.setStyleStrategy(QFont::NoAntialias);
    return Font;
}

QFont PitchLabelFont(const QFont& Base, int Radius)
{
    QFont Font = PitchLabelFont(Base);
    if (Radius > DiscRadius) {
        // The face the editor's discs carry, grown with the disc.
        const int Pixels = QFontInfo(Font).pixelSize();
        Font.setPixelSize(std::max(1, (Pixels * Radius + DiscRadius / 2) / DiscRadius));
    }
    return Font;
}

void RecordPitchMarkings(QPicture& Picture)
{
    const TPoint Size = GetPitchSize();
    QPainter Painter(&Picture);
    Painter.setPen(QPen(QBrush(ColourOf(MarkingRgb)), MarkingWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    Painter.setBrush(Qt::NoBrush);
    for (const TMarking& M : PitchMarkings()) {
        switch (M.Kind) {
        case TMarking::mkRect:
            Painter.drawRect(QRectF(M.X1, M.Y1, M.X2, M.Y2));
            break;
        case TMarking::mkLine:
            Painter.drawLine(QLineF(M.X1, M.Y1, M.X2, M.Y2));
            break;
        case TMarking::mkEllipse:
            Painter.drawEllipse(QRectF(M.X1, M.Y1, M.X2, M.Y2));
            break;
        }
    }
    Painter.end();
    Picture.setBoundingRect(QRect(0, 0, Size.X, Size.Y));
}

const QPicture& SharedPitchMarkings()
{
    static const QPicture Picture = [] {
        QPicture P;
        RecordPitchMarkings(P);
        return P;
    }();
    return Picture;
}

void PaintPitchField(QPainter& Painter, const TPitchView& View)
{
    const TPitchFieldScene S = DescribePitchField(View);
    TLayerState State(Painter);
    Painter.fillRect(QRect(0, 0, S.Width, S.Height), ColourOf(PitchBackgroundRgb));
    PaintZones(Painter, S);
    PaintMarkings(Painter, S, View);
    PaintZoneBorders(Painter, S);
}

void PaintPitchPlayers(QPainter& Painter, const TPitchView& View)
{
    const TPitchPlayersScene S = DescribePitchPlayers(View);
    TLayerState State(Painter);
    if (S.Ghosts)
        PaintGhosts(Painter, S.GhostCentres, S.Sizes.Radius);
    PaintPlayers(Painter, S, View.LabelFont);
    if (S.MarkedPlayer > 0)
        PaintMark(Painter, S.Centres[S.MarkedPlayer - 1], S.Sizes);
}

void PaintPitchView(QPainter& Painter, const TPitchView& View)
{
    PaintPitchField(Painter, View);
    PaintPitchPlayers(Painter, View);
}

QString PitchReadout(const tTactics& Shown, const tTactics& Stored, int StateIndex, int Frame, const TRect& PitchRect,
                     const TRect (&Zones)[MaxZones + 1], int ZoneCount, int X, int Y)
{
    return QString::fromLatin1(
        PitchReadoutText(Shown, Stored, StateIndex, Frame, PitchRect, Zones, ZoneCount, X, Y).c_str());
}
