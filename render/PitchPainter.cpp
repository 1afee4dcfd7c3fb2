#include "PitchPainter.h"

#include "platform/Errors.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPicture>

namespace {

// The markings, in pitch units.
constexpr int MarkingWidth = 6;
constexpr int PenaltyAreaLeft = 170;
constexpr int PenaltyAreaRight = 730;
constexpr int PenaltyAreaDepth = 216;
constexpr int SixYardBoxLeft = 335;
constexpr int SixYardBoxRight = 576;
constexpr int SixYardBoxDepth = 76;
constexpr int CentreCircleRadius = 108;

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
    static const QString Numbers[PlayerCount] = {
        QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
        QStringLiteral("7"), QStringLiteral("8"), QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("11"),
    };
    return Numbers[Player - 1];
}

void CheckView(const TPitchView& View)
{
    if (!View.Tactics || View.Frame < 1 || View.Frame > FrameCount || View.ZoneCount < 1
        || View.ZoneCount > MaxZones || View.Zone < 1 || View.Zone > View.ZoneCount
        || (View.Ghost && (View.GhostFrame < 1 || View.GhostFrame > FrameCount)) || View.MarkedPlayer < 0
        || View.MarkedPlayer > PlayerCount)
        throw ERangeError("Range check error");
}

void PaintZones(QPainter& Painter, const TPitchView& View)
{
    if (View.ZoneCount < 2)
        return;
    const TRect& Z = View.Zones[View.Zone];
    Painter.fillRect(QRect(Z.Left, Z.Top, Z.Right - Z.Left, Z.Bottom - Z.Top), ColourOf(ZoneHighlightRgb));
}

void PaintMarkings(QPainter& Painter, const TPitchView& View)
{
    const TPoint Size = GetPitchSize();
    const TRect& R = View.PitchRect;
    const QTransform Saved = Painter.transform();
    Painter.translate(R.Left, R.Top);
    Painter.scale(double(R.Right - R.Left) / Size.X, double(R.Bottom - R.Top) / Size.Y);
    Painter.drawPicture(0, 0, View.Markings ? *View.Markings : SharedPitchMarkings());
    Painter.setTransform(Saved);
}

// Each inner boundary is drawn once, along the top or left edge of the zone
// below or to the right of it; the view's outer edges get none. Lines run
// through pixel centres so that they cover whole pixels at any scale.
void PaintZoneBorders(QPainter& Painter, const TPitchView& View)
{
    if (View.ZoneCount < 2)
        return;
    Painter.setPen(BorderPen());
    Painter.setBrush(Qt::NoBrush);
    for (int I = 1; I <= View.ZoneCount; ++I) {
        const TRect& Z = View.Zones[I];
        if (Z.Top != 0)
            Painter.drawLine(QLineF(Z.Left, Z.Top + 0.5, Z.Right, Z.Top + 0.5));
        if (Z.Left != 0)
            Painter.drawLine(QLineF(Z.Left + 0.5, Z.Top, Z.Left + 0.5, Z.Bottom));
    }
}

void PaintPlayers(QPainter& Painter, const TPitchView& View, const tPitchPoint (&Centres)[PlayerCount])
{
    // The discs keep the pen the borders left, dotted with its gaps open;
    // with a single zone there is none, and the rim takes the disc's own
    // colour so that the disc keeps its 20 pixels.
    static const QPen PlainRim(QBrush(ColourOf(DiscRgb)), 1);
    const QPen& Rim = View.ZoneCount >= 2 ? BorderPen() : PlainRim;
    const QPen Label(ColourOf(ShirtNumberRgb));
    Painter.setBrush(ColourOf(DiscRgb));
    Painter.setFont(View.LabelFont);
    for (int P = 1; P <= PlayerCount; ++P) {
        const tPitchPoint C = Centres[P - 1];
        const QRectF Disc(C.X - DiscRadius, C.Y - DiscRadius, 2 * DiscRadius, 2 * DiscRadius);
        // The rim runs through the centres of the disc's outermost pixels.
        Painter.setPen(Rim);
        Painter.drawEllipse(Disc.adjusted(0.5, 0.5, -0.5, -0.5));
        Painter.setPen(Label);
        Painter.drawText(Disc, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextDontClip, ShirtNumber(P));
    }
}

// Another frame's players as faint rings, under the discs of the frame on show.
void PaintGhosts(QPainter& Painter, const tPitchPoint (&Centres)[PlayerCount])
{
    QColor Faint = ColourOf(GhostRgb);
    Faint.setAlpha(150);
    Painter.setPen(QPen(QBrush(Faint), 1));
    Painter.setBrush(Qt::NoBrush);
    for (const tPitchPoint C : Centres)
        Painter.drawEllipse(QRectF(C.X - DiscRadius + 0.5, C.Y - DiscRadius + 0.5, 2 * DiscRadius - 1, 2 * DiscRadius - 1));
}

// A ring two pixels wide, just outside the chosen player's disc.
void PaintMark(QPainter& Painter, tPitchPoint C)
{
    Painter.setPen(QPen(QBrush(ColourOf(MarkRgb)), 2));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawEllipse(QRectF(C.X - DiscRadius - 2, C.Y - DiscRadius - 2, 2 * DiscRadius + 4, 2 * DiscRadius + 4));
}

} // namespace

TRect PitchRectOf(int W, int H)
{
    return {PitchMargin, PitchMargin, W - PitchMargin, H - PitchMargin};
}

TPitchView MakePitchView(const tTactics& Tactics, int StateIndex, int Zone, int W, int H)
{
    if (StateIndex < 0 || StateIndex >= GameStateCount)
        throw ERangeError("Range check error");
    TPitchView View;
    View.Tactics = &Tactics;
    View.ZoneCount = BuildZoneRects(GameStates[StateIndex].Layout, W, H, View.Zones);
    if (Zone < 1 || Zone > View.ZoneCount)
        throw ERangeError("Range check error");
    View.Zone = Zone;
    View.Frame = FrameOf(StateIndex, Zone);
    View.PitchRect = PitchRectOf(W, H);
    View.Width = W;
    View.Height = H;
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

void RecordPitchMarkings(QPicture& Picture)
{
    const TPoint Size = GetPitchSize();
    const int W = Size.X;
    const int H = Size.Y;
    QPainter Painter(&Picture);
    Painter.setPen(QPen(QBrush(ColourOf(MarkingRgb)), MarkingWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawRect(QRectF(0, 0, W, H));
    Painter.drawRect(QRectF(PenaltyAreaLeft, 0, PenaltyAreaRight - PenaltyAreaLeft, PenaltyAreaDepth));
    Painter.drawRect(QRectF(PenaltyAreaLeft, H - PenaltyAreaDepth, PenaltyAreaRight - PenaltyAreaLeft, PenaltyAreaDepth));
    Painter.drawRect(QRectF(SixYardBoxLeft, 0, SixYardBoxRight - SixYardBoxLeft, SixYardBoxDepth));
    Painter.drawRect(QRectF(SixYardBoxLeft, H - SixYardBoxDepth, SixYardBoxRight - SixYardBoxLeft, SixYardBoxDepth));
    Painter.drawLine(QLineF(0, H / 2, W, H / 2));
    Painter.drawEllipse(QRectF(W / 2 - CentreCircleRadius, H / 2 - CentreCircleRadius, 2 * CentreCircleRadius,
                               2 * CentreCircleRadius));
    Painter.end();
    Picture.setBoundingRect(QRect(0, 0, W, H));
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

namespace {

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

void PaintPitchField(QPainter& Painter, const TPitchView& View)
{
    CheckView(View);
    TLayerState State(Painter);
    Painter.fillRect(QRect(0, 0, View.Width, View.Height), ColourOf(PitchBackgroundRgb));
    PaintZones(Painter, View);
    PaintMarkings(Painter, View);
    PaintZoneBorders(Painter, View);
}

void PaintPitchPlayers(QPainter& Painter, const TPitchView& View)
{
    CheckView(View);
    // Every position is mapped before anything is drawn: a position that
    // cannot be mapped leaves the picture as it was.
    tPitchPoint Centres[PlayerCount];
    tPitchPoint Ghosts[PlayerCount] = {};
    for (int P = 1; P <= PlayerCount; ++P) {
        Centres[P - 1] = MapPoint(View.Tactics->At(P, View.Frame), PitchBounds, View.PitchRect);
        if (View.Ghost)
            Ghosts[P - 1] = MapPoint(View.Ghost->At(P, View.GhostFrame), PitchBounds, View.PitchRect);
    }
    TLayerState State(Painter);
    if (View.Ghost)
        PaintGhosts(Painter, Ghosts);
    PaintPlayers(Painter, View, Centres);
    if (View.MarkedPlayer > 0)
        PaintMark(Painter, Centres[View.MarkedPlayer - 1]);
}

void PaintPitchView(QPainter& Painter, const TPitchView& View)
{
    PaintPitchField(Painter, View);
    PaintPitchPlayers(Painter, View);
}
