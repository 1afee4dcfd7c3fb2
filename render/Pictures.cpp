/*
 * Paints a tactics set's pictures by building a pitch view for each frame and handing it to the
 * pitch painter, and encodes a picture through Qt's image writers. FramePicture scales the painter
 * so the view is drawn in its own units; SheetPicture copies frames under their labels onto one
 * white picture.
 */
#include "Pictures.h"

#include "Font.h"
#include "PitchPainter.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "tactics/GameStates.h"

#include <QBuffer>
#include <QPainter>

#include <new>

namespace {

constexpr int ViewWidth = PitchViewWidth;
constexpr int ViewHeight = PitchViewHeight;

void PaintFrame(QPainter& Painter, const tTactics& T, int State, int Zone)
{
    PaintPitchView(Painter, MakePitchView(T, State, Zone, ViewWidth, ViewHeight));
}

} // namespace

QImage FramePicture(const tTactics& Set, int State, int Zone, int Scale)
{
    QImage Image(ViewWidth * Scale, ViewHeight * Scale, QImage::Format_RGB32);
    // A null image means the size could not be allocated, so it is reported as std::bad_alloc.
    if (Image.isNull())
        throw std::bad_alloc();
    QPainter Painter(&Image);
    Painter.scale(Scale, Scale);
    PaintFrame(Painter, Set, State, Zone);
    return Image;
}

QImage SheetPicture(const tTactics& Set)
{
    const std::vector<TSheetCell> Cells = SheetLayout();
    QImage Image(SheetWidth(), SheetHeight(Cells), QImage::Format_RGB32);
    if (Image.isNull())
        throw std::bad_alloc();
    // White shows in the gaps between cells.
    Image.fill(Qt::white);
    // Each frame is painted on its own picture of the view's size, exactly as
    // a single frame is, then copied in: a disc that crosses the view's edge
    // is cut there as in the editor.
    QImage Frame(ViewWidth, ViewHeight, QImage::Format_RGB32);
    QPainter Painter(&Image);
    const QFont Plain = ProgramFont();
    QFont Bold = Plain;
    Bold.setBold(true);
    // Every cell reuses the one frame picture, placed SheetLabelHeight pixels below the cell's
    // top.
    for (const TSheetCell& C : Cells) {
        const int X = SheetCellX(C);
        const int Y = SheetCellY(C);
        Painter.setPen(Qt::black);
        Painter.setFont(Bold);
        // The label's upper half holds the state's name in bold, its lower half the cell's
        // caption.
        Painter.drawText(QRect(X, Y, SheetCellWidth, SheetLabelHeight / 2), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromLatin1(GameStates[C.State].Name));
        Painter.setFont(Plain);
        Painter.drawText(QRect(X, Y + SheetLabelHeight / 2, SheetCellWidth, SheetLabelHeight / 2), Qt::AlignLeft | Qt::AlignVCenter,
                         QString::fromStdString(SheetCellCaption(C)));
        {
            // This painter ends with its scope, before the frame is copied onto the sheet.
            QPainter FramePainter(&Frame);
            PaintFrame(FramePainter, Set, C.State, C.Zone);
        }
        Painter.drawImage(X, Y + SheetLabelHeight, Frame);
    }
    return Image;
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
