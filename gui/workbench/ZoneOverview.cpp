/*
 * Shows the zones of one game state as a grid of small pitch pictures, each a scaled copy of the
 * editor's view of that zone's frame. The zone on show is outlined, and frames equal to the
 * default line-up are veiled as untouched. ShowState and Refresh feed UpdatePictures, which checks
 * each cached picture's recorded player positions and size against the frames and calls
 * DrawPicture only for those that differ; paintEvent then just draws the cached images. Drawing
 * waits until the widget is visible and has painted once (FPainted, FDrawPending). Clicks map back
 * to a zone through the same ThumbRect layout.
 */
#include "ZoneOverview.h"

#include "render/PitchPainter.h"
#include "widgets/Ui.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int Gap = 6;        // between pictures and round them
constexpr int Outline = 3;    // the zone on show's frame
const QColor CurrentColour(0xFF, 0xFF, 0x00);
const QColor UntouchedVeil(0x30, 0x30, 0x30, 150);

const tTactics& DefaultLineUp()
{
    // Built once on first use, then shared by Untouched and DrawPicture as the reference line-up.
    static const tTactics Default = [] {
        tTactics T;
        FillDefaultTactics(T);
        return T;
    }();
    return Default;
}

} // namespace

TZoneOverview::TZoneOverview(QWidget* Parent) : QWidget(Parent)
{
    // With opaque painting Qt does not clear the background first, so paintEvent must fill every
    // dirty pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    QSizePolicy Policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    Policy.setHeightForWidth(true);
    setSizePolicy(Policy);
}

void TZoneOverview::Columns(int& Cols, int& Rows) const
{
    // The zones' own tiling, one cell a zone.
    switch (GameStates[FStateIndex].Layout) {
    // Any layout other than these two is treated as a single zone.
    case zlTwelve: Cols = 3; Rows = 4; break;
    case zlHalves: Cols = 2; Rows = 1; break;
    default: Cols = 1; Rows = 1; break;
    }
}

QSize TZoneOverview::ThumbSize() const
{
    int Cols = 3;
    int Rows = 4;
    Columns(Cols, Rows);
    // Each picture keeps the editor view's proportions, and all of them fit
    // the widget: a one-zone state gets one large picture.
    const double Aspect = double(PitchViewHeight) / PitchViewWidth;
    // Width is fitted first and height derived from the aspect; if that is too tall for the rows,
    // height is fitted instead and width derived from it. A 276-pixel-wide widget with 3 columns
    // gives W = (276 - 24) / 3 = 84.
    int W = (width() - Gap * (Cols + 1)) / Cols;
    int H = static_cast<int>(W * Aspect);
    const int MaxH = (height() - Gap * (Rows + 1)) / Rows;
    if (H > MaxH) {
        H = MaxH;
        W = static_cast<int>(H / Aspect);
    }
    // Floors of 8 by 12 keep a picture drawable in a widget too small for the grid.
    return {std::max(W, 8), std::max(H, 12)};
}

QRect TZoneOverview::ThumbRect(int Zone) const
{
    if (Zone < 1 || Zone > FZoneCount)
        return {};
    int Cols = 3;
    int Rows = 4;
    Columns(Cols, Rows);
    TRect Cells[MaxZones + 1];
    BuildZoneRects(GameStates[FStateIndex].Layout, Cols, Rows, Cells);
    const QSize S = ThumbSize();
    // Centred across the widget.
    const int Left = (width() - (Cols * S.width() + (Cols - 1) * Gap)) / 2;
    // Each zone's cell gives its column and row, turned into pixels by stepping one picture plus
    // Gap per cell. Rows start Gap below the top and are not centred vertically.
    return {Left + Cells[Zone].Left * (S.width() + Gap), Gap + Cells[Zone].Top * (S.height() + Gap), S.width(),
            S.height()};
}

int TZoneOverview::ZoneAtPoint(QPoint At) const
{
    for (int Z = 1; Z <= FZoneCount; ++Z)
        if (ThumbRect(Z).contains(At))
            return Z;
    return 0;
}

bool TZoneOverview::Untouched(int Zone) const
{
    if (!FTactics || Zone < 1 || Zone > FZoneCount)
        return false;
    const int Frame = FrameOf(FStateIndex, Zone);
    for (int P = 1; P <= PlayerCount; ++P)
        if (FTactics->At(P, Frame) != DefaultLineUp().At(P, Frame))
            return false;
    return true;
}

QSize TZoneOverview::sizeHint() const
{
    // At 276 wide each of three columns is 84 pixels, and the height then has room for four rows.
    return {3 * 84 + 4 * Gap, heightForWidth(3 * 84 + 4 * Gap)};
}

QSize TZoneOverview::minimumSizeHint() const
{
    // Three 40-pixel columns and four 58-pixel rows with their gaps: 144 by 262.
    return {3 * 40 + 4 * Gap, 4 * 58 + 5 * Gap};
}

int TZoneOverview::heightForWidth(int Width) const
{
    // Room for twelve zones, whichever state is on show, so that the dock
    // keeps its size from state to state.
    const int W = (Width - 4 * Gap) / 3;
    // Width 276 gives W = 84, so the height is four rows of 84 times the view's aspect, plus 30
    // pixels of gaps.
    return 4 * static_cast<int>(W * double(PitchViewHeight) / PitchViewWidth) + 5 * Gap;
}

void TZoneOverview::ShowState(const tTactics& Tactics, int StateIndex, int Zone)
{
    // A state counts as new when the tactics object differs (by address), the state index differs,
    // or this is the first call, when FZoneCount is still 0.
    const bool NewState = &Tactics != FTactics || StateIndex != FStateIndex || FZoneCount == 0;
    FTactics = &Tactics;
    FStateIndex = StateIndex;
    FZoneCount = ZoneCountOf(GameStates[StateIndex].Layout);
    if (Zone != FZone || NewState) {
        const int Old = FZone;
        FZone = Zone;
        if (!NewState) {
            // Only the outlines move.
            update(ThumbRect(Old).adjusted(-Outline, -Outline, Outline, Outline));
            update(ThumbRect(Zone).adjusted(-Outline, -Outline, Outline, Outline));
        }
    }
    if (NewState)
        for (TThumb& T : FThumbs)
            T.Valid = false;
    UpdatePictures(NewState);
    if (NewState)
        update();
}

void TZoneOverview::Refresh()
{
    UpdatePictures(false);
}

void TZoneOverview::UpdatePictures(bool All)
{
    // Hidden, it draws nothing; it catches up when shown.
    if (!FTactics || !isVisible())
        return;
    // Not painted yet: the pictures come right after the first paint.
    if (!FPainted) {
        FDrawPending = true;
        return;
    }
    FDrawPending = false;
    const QSize Size = ThumbSize();
    for (int Z = 1; Z <= FZoneCount; ++Z) {
        TThumb& T = FThumbs[Z];
        const int Frame = FrameOf(FStateIndex, Z);
        // A picture is reused only when it is valid, not forced by All, drawn at the current size
        // and showing the same position for every player. After a resize the size differs, so
        // every zone is redrawn.
        bool Same = T.Valid && !All && T.Picture.deviceIndependentSize().toSize() == Size;
        for (int P = 1; Same && P <= PlayerCount; ++P)
            Same = T.Shown[P - 1] == FTactics->At(P, Frame);
        if (Same)
            continue;
        DrawPicture(Z);
        update(ThumbRect(Z));
    }
}

void TZoneOverview::DrawPicture(int Zone)
{
    TThumb& T = FThumbs[Zone];
    const QSize Size = ThumbSize();
    const qreal Ratio = devicePixelRatioF();
    // Device pixels, rounded up: an 84-pixel-wide picture at ratio 1.5 gets a 126-pixel-wide
    // image.
    const QSize Pixels(static_cast<int>(std::ceil(Size.width() * Ratio)),
                       static_cast<int>(std::ceil(Size.height() * Ratio)));
    // The editor's picture of the frame, its own zone lit, made small; the
    // field is painted once, the players over a copy of it on every change.
    const TPitchView View = MakePitchView(*FTactics, FStateIndex, Zone, PitchViewWidth, PitchViewHeight);
    const auto Scaled = [&](QPainter& Painter) {
        Painter.scale(double(Size.width()) / PitchViewWidth, double(Size.height()) / PitchViewHeight);
    };
    // The field is rebuilt only when the pixel size or ratio changed or the thumb was invalidated.
    // Otherwise only the players are painted, over a fresh copy of it.
    if (T.Field.size() != Pixels || T.Field.devicePixelRatio() != Ratio || !T.Valid) {
        T.Field = QImage(Pixels, QImage::Format_RGB32);
        T.Field.setDevicePixelRatio(Ratio);
        T.Field.fill(QColor::fromRgb(PitchBackgroundRgb));
        QPainter Painter(&T.Field);
        Scaled(Painter);
        PaintPitchField(Painter, View);
    }
    T.Picture = T.Field.copy();
    T.Picture.setDevicePixelRatio(Ratio);
    {
        QPainter Painter(&T.Picture);
        Scaled(Painter);
        PaintPitchPlayers(Painter, View);
    }
    const int Frame = FrameOf(FStateIndex, Zone);
    // Records the shown positions for UpdatePictures' next comparison and, in the same pass,
    // whether all of them match the default line-up.
    T.Untouched = true;
    for (int P = 1; P <= PlayerCount; ++P) {
        T.Shown[P - 1] = FTactics->At(P, Frame);
        T.Untouched = T.Untouched && T.Shown[P - 1] == DefaultLineUp().At(P, Frame);
    }
    if (T.Untouched) {
        QPainter Painter(&T.Picture);
        Painter.fillRect(QRectF(QPointF(0, 0), QSizeF(Size)), UntouchedVeil);
        Painter.setPen(Qt::white);
        Painter.drawText(QRectF(QPointF(0, 0), QSizeF(Size)), Qt::AlignCenter, tr("untouched"));
    }
    T.Valid = true;
    // Counts every redraw, whichever caller asked for it.
    ++FPicturesDrawn;
}

void TZoneOverview::showEvent(QShowEvent*)
{
    UpdatePictures(true);
}

void TZoneOverview::resizeEvent(QResizeEvent*)
{
    // Every picture is redrawn at the new size, and the whole widget repainted, since every rect
    // has moved.
    UpdatePictures(true);
    update();
}

void TZoneOverview::paintEvent(QPaintEvent* Event)
{
    if (!FPainted) {
        // The window's first paint goes ahead without the pictures; they are
        // drawn as soon as the events that follow it have run.
        FPainted = true;
        if (FDrawPending)
            QTimer::singleShot(0, this, [this] {
                if (FDrawPending)
                    UpdatePictures(true);
            });
    } else if (FDrawPending) {
        // Painted again (or grabbed) before that: drawn now.
        UpdatePictures(true);
    }
    QPainter Painter(this);
    // The whole dirty rect is filled because painting is opaque. Pictures outside the region,
    // their outline margin included, are skipped.
    Painter.fillRect(Event->rect(), palette().color(QPalette::Window));
    for (int Z = 1; Z <= FZoneCount; ++Z) {
        const QRect R = ThumbRect(Z);
        if (!Event->region().intersects(R.adjusted(-Outline, -Outline, Outline, Outline)))
            continue;
        if (FThumbs[Z].Valid)
            Painter.drawImage(R.topLeft(), FThumbs[Z].Picture);
        if (Z == FZone) {
            Painter.setPen(QPen(CurrentColour, Outline, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            Painter.setBrush(Qt::NoBrush);
            // A 3-pixel pen centred 1.5 pixels outside the picture covers exactly the Outline band
            // in the gap, so the picture itself stays uncovered.
            Painter.drawRect(QRectF(R).adjusted(-1.5, -1.5, 1.5, 1.5));
        }
    }
}

void TZoneOverview::mousePressEvent(QMouseEvent* Event)
{
    if (Event->button() != Qt::LeftButton)
        return;
    const int Zone = ZoneAtPoint(Event->position().toPoint());
    // Nothing happens when no callback is set or the click falls in a gap.
    if (Zone > 0 && OnZone)
        Guarded([&] { OnZone(Zone); });
}
