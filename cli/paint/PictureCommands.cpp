// Pictures of a tactics set, painted by the editor's own painting function so
// that they show exactly what the editor's view shows.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Hints.h"
#include "cli/Streams.h"
#include "cli/paint/PictureApp.h"
#include "cli/paint/PictureFiles.h"

#include "platform/Errors.h"
#include "platform/Paths.h"
#include "render/PitchPainter.h"
#include "tactics/Common.h"
#include "tactics/GameStates.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

#include <cstdio>
#include <memory>

namespace {

constexpr int ViewWidth = PitchViewWidth;
constexpr int ViewHeight = PitchViewHeight;
constexpr int MaxScale = 16;

} // namespace

std::string PictureFormat(const std::string& Out)
{
    if (IsStandardOutput(Out))
        return "png";
    const std::string Name = ExtractFileName(Out);
    const size_t Dot = Name.rfind('.');
    const std::string Extension = Dot == std::string::npos || Dot == 0 ? "" : AsciiLowerCase(Name.substr(Dot + 1));
    std::string Known;
    for (const QByteArray& F : QImageWriter::supportedImageFormats()) {
        if (F.toStdString() == Extension)
            return Extension;
        Known += (Known.empty() ? "" : ", ") + F.toStdString();
    }
    throw EUsage((Extension.empty() ? "OUT has no extension" : "pictures of type ." + Extension + " cannot be written") +
                 std::string(" (known: ") + Known + ")");
}

std::string PictureBytes(const QImage& Image, const std::string& Format)
{
    QByteArray Data;
    QBuffer Buffer(&Data);
    Buffer.open(QIODevice::WriteOnly);
    if (!Image.save(&Buffer, Format.c_str()))
        throw Exception("Unable to encode the picture as " + AsciiUpperCase(Format));
    return Data.toStdString();
}

namespace {

// Where the picture goes and in which format, checked before any painting.
struct TPictureTarget {
    std::string Path;
    std::string Format;
};

void PaintFrame(QPainter& Painter, const tTactics& T, int State, int Zone)
{
    const TPitchView View = MakePitchView(T, State, Zone, ViewWidth, ViewHeight);
    PaintPitchView(Painter, View);
}

TPictureTarget OutputOf(const TCommandLine& Cmd)
{
    if (!Cmd.Has("output"))
        throw EUsage("-o OUT.png is required");
    const std::string Out = Cmd.Value("output");
    CheckOutputTarget(Out, TOutputKind::Binary);
    return {Out, PictureFormat(Out)};
}

} // namespace

int CmdRender(const TArgs& Args)
{
    const TCommandLine Cmd(Args,
                           {{"output", 'o', true},
                            {"state", 0, true},
                            {"zone", 0, true},
                            {"frame", 0, true},
                            {"scale", 0, true}},
                           1, 1);
    const TPictureTarget Out = OutputOf(Cmd);
    int State = 0, Zone = 1;
    if (Cmd.Has("frame")) {
        if (Cmd.Has("state") || Cmd.Has("zone"))
            throw EUsage("--frame cannot be given with --state or --zone");
        StateAndZoneOfFrame(Cmd.IntValue("frame", 1, FrameCount, 1), State, Zone);
    } else {
        if (Cmd.Has("state"))
            State = ParseStateArg(Cmd.Value("state"));
        Zone = Cmd.IntValue("zone", 1, ZoneCountOf(GameStates[State].Layout), 1);
    }
    const int Scale = Cmd.IntValue("scale", 1, MaxScale, 1);
    const tTactics T = LoadTacticsArg(Cmd.Arg(0));

    TPictureApp App;
    QImage Image(ViewWidth * Scale, ViewHeight * Scale, QImage::Format_RGB32);
    if (Image.isNull())
        throw std::bad_alloc();
    {
        QPainter Painter(&Image);
        Painter.scale(Scale, Scale);
        PaintFrame(Painter, T, State, Zone);
    }
    WriteOutput(Out.Path, PictureBytes(Image, Out.Format), TOutputKind::Binary);
    PrintWarnings(OutsidePictureWarnings(T, FrameOf(State, Zone), PitchRectOf(ViewWidth, ViewHeight), ViewWidth,
                                         ViewHeight));
    return 0;
}

namespace {

// The sheet: one row per twelve-zone state, then the set pieces together on
// the last row, each frame under a label with its state, zone and frame.
constexpr int SheetColumns = 12;
constexpr int SheetGap = 8;
constexpr int LabelHeight = 30;
constexpr int CellWidth = ViewWidth;
constexpr int CellHeight = LabelHeight + ViewHeight;

struct TSheetCell {
    int State;
    int Zone;
    int Row;
    int Column;
};

std::vector<TSheetCell> SheetLayout()
{
    std::vector<TSheetCell> Cells;
    int Row = 0, Column = 0;
    for (int S = 0; S < GameStateCount; ++S) {
        const int Zones = ZoneCountOf(GameStates[S].Layout);
        if (Column > 0 && Column + Zones > SheetColumns) {
            ++Row;
            Column = 0;
        }
        for (int Z = 1; Z <= Zones; ++Z)
            Cells.push_back({S, Z, Row, Column++});
        if (Zones == SheetColumns) {
            ++Row;
            Column = 0;
        }
    }
    return Cells;
}

} // namespace

int CmdSheet(const TArgs& Args)
{
    const TCommandLine Cmd(Args, {{"output", 'o', true}}, 1, 1);
    const TPictureTarget Out = OutputOf(Cmd);
    const tTactics T = LoadTacticsArg(Cmd.Arg(0));

    TPictureApp App;
    const std::vector<TSheetCell> Cells = SheetLayout();
    const int Rows = Cells.back().Row + 1;
    QImage Image(SheetGap + SheetColumns * (CellWidth + SheetGap), SheetGap + Rows * (CellHeight + SheetGap),
                 QImage::Format_RGB32);
    if (Image.isNull())
        throw std::bad_alloc();
    Image.fill(Qt::white);
    // Each frame is painted on its own picture of the view's size, exactly as
    // render paints it, then copied in: a disc that crosses the view's edge is
    // cut there as in the editor.
    QImage Frame(ViewWidth, ViewHeight, QImage::Format_RGB32);
    {
        QPainter Painter(&Image);
        QFont Bold = QGuiApplication::font();
        Bold.setBold(true);
        for (const TSheetCell& C : Cells) {
            const int X = SheetGap + C.Column * (CellWidth + SheetGap);
            const int Y = SheetGap + C.Row * (CellHeight + SheetGap);
            Painter.setPen(Qt::black);
            Painter.setFont(Bold);
            Painter.drawText(QRect(X, Y, CellWidth, LabelHeight / 2), Qt::AlignLeft | Qt::AlignVCenter,
                             QString::fromLatin1(GameStates[C.State].Name));
            Painter.setFont(QGuiApplication::font());
            Painter.drawText(QRect(X, Y + LabelHeight / 2, CellWidth, LabelHeight / 2),
                             Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("zone %1, frame %2").arg(C.Zone).arg(FrameOf(C.State, C.Zone)));
            {
                QPainter FramePainter(&Frame);
                PaintFrame(FramePainter, T, C.State, C.Zone);
            }
            Painter.drawImage(X, Y + LabelHeight, Frame);
        }
    }
    WriteOutput(Out.Path, PictureBytes(Image, Out.Format), TOutputKind::Binary);
    std::vector<std::string> Outside;
    for (const TSheetCell& C : Cells)
        for (const std::string& Line : OutsidePictureWarnings(T, FrameOf(C.State, C.Zone),
                                                              PitchRectOf(ViewWidth, ViewHeight), ViewWidth, ViewHeight))
            Outside.push_back(Line);
    PrintWarnings(Outside);
    return 0;
}
