// The composed pitch view: colours, zone highlight, borders on inner edges
// only, discs and their outlines, sampled in the editor's buffer.
#include "EditorFixture.h"

#include "render/PitchPainter.h"
#include "tactics/GameStates.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace {

constexpr QRgb Green = qRgb(0, 128, 0);
constexpr QRgb Light = qRgb(0, 192, 0);
constexpr QRgb White = qRgb(255, 255, 255);
constexpr QRgb Black = qRgb(0, 0, 0);
constexpr QRgb Red = qRgb(255, 0, 0);
constexpr QRgb Yellow = qRgb(255, 255, 0);
constexpr int W = 254;
constexpr int H = 366;

QRgb At(const QImage& I, int X, int Y)
{
    return (I.pixel(X, Y) & 0xFFFFFF) | 0xFF000000;
}

// The disc of a player on the centre spot: pixels 117..136 by 173..192.
const QRect DiscBox(117, 173, 20, 20);

struct Layout {
    const char* Name;
    int State;
    QPoint ZonePress; // null: the zone the state opens with
    QRect Highlight;  // empty: none
    std::set<int> LineColumns, LineRows;
};

} // namespace

TEST_F(EditorTest, ComposedViewForEachKindOfLayout)
{
    tTactics T = OffViewTactics();
    for (int F = 1; F <= FrameCount; ++F)
        T.At(1, F) = Pt(456, 696);
    Open(T);
    const Layout Layouts[] = {
        {"twelve, zone 1", 0, {}, QRect(168, 273, 86, 93), {84, 168}, {91, 182, 273}},
        {"twelve, zone 7", 0, {120, 130}, QRect(84, 91, 84, 91), {84, 168}, {91, 182, 273}},
        {"twelve, zone 12", 0, {4, 4}, QRect(0, 0, 84, 91), {84, 168}, {91, 182, 273}},
        {"halves, right", 13, {200, 100}, QRect(127, 0, 127, 366), {127}, {}},
        {"halves, left", 12, {40, 100}, QRect(0, 0, 127, 366), {127}, {}},
        {"whole", 14, {}, QRect(), {}, {}},
    };
    for (const Layout& L : Layouts) {
        SCOPED_TRACE(L.Name);
        ChooseState(L.State);
        if (!L.ZonePress.isNull()) {
            Press(L.ZonePress);
            Release(L.ZonePress);
        }
        const QImage& V = Editor->FBuffer;
        const bool Zoned = !L.LineColumns.empty() || !L.LineRows.empty();
        auto OnLine = [&](int X, int Y) { return L.LineColumns.count(X) || L.LineRows.count(Y); };

        // Every pixel off the disc is background, highlight, marking or border.
        QRect Disc;
        for (int Y = 0; Y < H; ++Y)
            for (int X = 0; X < W; ++X) {
                const QRgb C = At(V, X, Y);
                if (C == Red || C == Yellow || (C == Black && !OnLine(X, Y))) {
                    Disc |= QRect(X, Y, 1, 1);
                    continue;
                }
                if (DiscBox.contains(X, Y))
                    continue;
                if (C == White) {
                    ASSERT_TRUE(QRect(6, 6, 242, 354).contains(X, Y)) << "a marking far off the pitch at " << X << "," << Y;
                } else if (C == Black) {
                    ASSERT_TRUE(OnLine(X, Y));
                } else {
                    ASSERT_EQ(C, L.Highlight.contains(X, Y) ? Light : Green) << X << "," << Y;
                }
            }
        EXPECT_EQ(Disc, DiscBox) << "one disc, centred on (127, 183)";

        // The borders run the whole width or height of the view, dotted.
        for (int X : L.LineColumns) {
            int First = H, Last = -1, Count = 0;
            for (int Y = 0; Y < H; ++Y)
                if (At(V, X, Y) == Black)
                    First = std::min(First, Y), Last = std::max(Last, Y), ++Count;
            EXPECT_LE(First, 2) << "column " << X;
            EXPECT_GE(Last, H - 3) << "column " << X;
            EXPECT_TRUE(Count > H / 4 && Count < H * 3 / 4) << "column " << X << ": " << Count;
        }
        for (int Y : L.LineRows) {
            int First = W, Last = -1;
            for (int X = 0; X < W; ++X)
                if (At(V, X, Y) == Black)
                    First = std::min(First, X), Last = std::max(Last, X);
            EXPECT_LE(First, 2) << "row " << Y;
            EXPECT_GE(Last, W - 3) << "row " << Y;
        }

        // The disc: red, a yellow number, an outline only where there are zones.
        int Outline = 0, Numbers = 0;
        for (int Y = DiscBox.top(); Y <= DiscBox.bottom(); ++Y)
            for (int X = DiscBox.left(); X <= DiscBox.right(); ++X) {
                Outline += At(V, X, Y) == Black && !OnLine(X, Y);
                Numbers += At(V, X, Y) == Yellow;
            }
        EXPECT_EQ(Outline > 0, Zoned);
        EXPECT_GT(Numbers, 5);
        EXPECT_EQ(At(V, 119, 183), Red);
        EXPECT_EQ(At(V, 127, 176), Red);

        // Samples: the margin, the field, the halfway line and the boundary.
        EXPECT_EQ(At(V, 3, 200), L.Highlight.contains(3, 200) ? Light : Green);
        EXPECT_EQ(At(V, 60, 120), L.Highlight.contains(60, 120) ? Light : Green);
        EXPECT_EQ(At(V, 40, 183), White);
        EXPECT_EQ(At(V, 8, 150), White);

        // What the widget shows is the buffer's W x H, and the exporting
        // helper paints the very same pixels.
        const QImage Shown = Editor->pbxRender->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(Shown, V.copy(0, 0, W, H));
        QImage Exported(W, H, QImage::Format_RGB32);
        QPainter P(&Exported);
        PaintPitchView(P, MakePitchView(Editor->FWorking, Editor->FStateIndex, Editor->FZone, W, H));
        P.end();
        EXPECT_EQ(Exported, V.copy(0, 0, W, H));
    }
}

TEST(PitchView, NumbersAreCentredAndLaterPlayersLieOnTop)
{
    constexpr int Frame = 150; // Defending Goal Kick: one zone
    tTactics T = OffViewTactics();
    const TRect Pitch = PitchRectOf(W, H);
    for (int P = 1; P <= PlayerCount; ++P)
        T.At(P, Frame) = Pt(100 + (P - 1) % 5 * 170, 150 + (P - 1) / 5 * 500);
    auto Paint = [&](const tTactics& S) {
        QImage I(W, H, QImage::Format_RGB32);
        QPainter Painter(&I);
        PaintPitchView(Painter, MakePitchView(S, 14, 1, W, H));
        return I;
    };
    const QImage I = Paint(T);
    for (int P = 1; P <= PlayerCount; ++P) {
        const tPitchPoint C = MapPoint(T.At(P, Frame), PitchBounds, Pitch);
        QRect Number;
        for (int Y = C.Y - 10; Y < C.Y + 10; ++Y)
            for (int X = C.X - 10; X < C.X + 10; ++X)
                if (At(I, X, Y) == Yellow)
                    Number |= QRect(X, Y, 1, 1);
        ASSERT_FALSE(Number.isEmpty()) << "shirt " << P + 1;
        // The disc's pixels run from C - 10 to C + 9: its middle is C - 0.5.
        EXPECT_LE(std::abs((Number.left() + Number.right()) - (2 * C.X - 1)), 3) << "shirt " << P + 1;
        EXPECT_LE(std::abs((Number.top() + Number.bottom()) - (2 * C.Y - 1)), 3) << "shirt " << P + 1;
    }

    // Players 3 and 4 on one spot: what shows is player 4 (shirt 5).
    tTactics Both = T, OnlyFour = T, OnlyThree = T;
    Both.At(3, Frame) = Both.At(4, Frame);
    OnlyFour.At(3, Frame) = Pt(-5000, -5000);
    OnlyThree.At(3, Frame) = OnlyThree.At(4, Frame);
    OnlyThree.At(4, Frame) = Pt(-5000, -5000);
    const tPitchPoint C = MapPoint(T.At(4, Frame), PitchBounds, Pitch);
    const QRect Box(C.X - 12, C.Y - 12, 24, 24);
    EXPECT_EQ(Paint(Both).copy(Box), Paint(OnlyFour).copy(Box));
    EXPECT_NE(Paint(Both).copy(Box), Paint(OnlyThree).copy(Box));
}

TEST_F(EditorTest, ViewFollowsEveryDragMoveOverTheKeptField)
{
    tTactics T = OffViewTactics();
    for (int F = 1; F <= FrameCount; ++F)
        T.At(1, F) = Pt(456, 696);
    Open(T);
    const auto Expected = [&] {
        QImage Image(W, H, QImage::Format_RGB32);
        QPainter P(&Image);
        PaintPitchView(P, MakePitchView(Editor->FWorking, Editor->FStateIndex, Editor->FZone, W, H));
        P.end();
        return Image;
    };
    Press(QPoint(127, 183));
    for (const QPoint& To : {QPoint(140, 200), QPoint(60, 40), QPoint(200, 330)}) {
        Move(To);
        EXPECT_EQ(Editor->FBuffer.copy(0, 0, W, H), Expected()) << To.x() << "," << To.y();
    }
    Release(QPoint(200, 330));
    Press(QPoint(30, 30)); // zone 12 under the pointer: the field changes
    Release(QPoint(30, 30));
    EXPECT_EQ(Editor->FZone, 12);
    EXPECT_EQ(Editor->FBuffer.copy(0, 0, W, H), Expected());
}
