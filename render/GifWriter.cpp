/*
 * Encodes frames into a GIF held in memory: the constructor opens giflib on a writer that appends
 * to FBytes and writes the screen, palette and loop extension. AddFrame maps each pixel to its
 * nearest palette entry and writes the rectangle that differs from FPrevious. Finish closes the
 * file and returns the bytes. Calls run constructor, AddFrame any number of times, then Finish
 * once; AddFrame and Finish raise afterwards.
 */
#include "GifWriter.h"

#include "platform/Errors.h"

#include <gif_lib.h>

#include <algorithm>
#include <climits>

namespace {

int AppendBytes(GifFileType* Gif, const GifByteType* Data, int Length)
{
    // giflib hands every chunk of output here; returning Length reports it all written.
    static_cast<std::string*>(Gif->UserData)->append(reinterpret_cast<const char*>(Data), static_cast<size_t>(Length));
    return Length;
}

int Squared(int V) { return V * V; }

} // namespace

TGifWriter::TGifWriter(int Width, int Height, const std::vector<QRgb>& Palette)
    : FWidth(Width), FHeight(Height), FPalette(Palette)
{
    if (Palette.empty() || Palette.size() > 256 || Width < 1 || Height < 1 || Width > 65535 || Height > 65535)
        throw ERangeError("Range check error");
    int Error = 0;
    FGif = EGifOpen(&FBytes, AppendBytes, &Error);
    if (!FGif)
        throw Exception(std::string("GIF: ") + GifErrorString(Error));
    // A colour table has a power of two entries, at least two.
    int Size = 2;
    // Six colours give 2, 4, 8: a table of eight, its last two left black.
    while (Size < static_cast<int>(Palette.size()))
        Size *= 2;
    std::vector<GifColorType> Colours(static_cast<size_t>(Size), GifColorType{0, 0, 0});
    for (size_t I = 0; I < Palette.size(); ++I)
        Colours[I] = {static_cast<GifByteType>(qRed(Palette[I])), static_cast<GifByteType>(qGreen(Palette[I])),
                      static_cast<GifByteType>(qBlue(Palette[I]))};
    ColorMapObject* Map = GifMakeMapObject(Size, Colours.data());
    if (!Map)
        throw std::bad_alloc();
    EGifSetGifVersion(FGif, true);
    const int Result = EGifPutScreenDesc(FGif, Width, Height, 8, 0, Map);
    // The map is freed before the result is checked, so a failure does not leave it allocated.
    GifFreeMapObject(Map);
    Check(Result, "screen");
    // Loop for ever: the application extension every viewer knows.
    static const char Netscape[] = "NETSCAPE2.0";
    static const unsigned char Loop[3] = {1, 0, 0};
    Check(EGifPutExtensionLeader(FGif, APPLICATION_EXT_FUNC_CODE), "loop");
    Check(EGifPutExtensionBlock(FGif, 11, Netscape), "loop");
    Check(EGifPutExtensionBlock(FGif, 3, Loop), "loop");
    Check(EGifPutExtensionTrailer(FGif), "loop");
    // The zeros only size the buffer; the first frame is written whole whatever it holds.
    FPrevious.assign(static_cast<size_t>(Width) * static_cast<size_t>(Height), 0);
}

TGifWriter::~TGifWriter()
{
    if (FGif) {
        int Error;
        // Reached when Finish was never called; the close result is ignored.
        EGifCloseFile(FGif, &Error);
    }
}

void TGifWriter::Check(int Result, const char* What)
{
    if (Result != GIF_OK)
        throw Exception(std::string("GIF ") + What + ": " + GifErrorString(FGif ? FGif->Error : 0));
}

uint8_t TGifWriter::IndexOf(QRgb Colour)
{
    int Best = 0, BestDistance = INT_MAX;
    for (size_t I = 0; I < FPalette.size(); ++I) {
        const QRgb P = FPalette[I];
        const int D = Squared(qRed(P) - qRed(Colour)) + Squared(qGreen(P) - qGreen(Colour)) +
                      Squared(qBlue(P) - qBlue(Colour));
        // Strict less-than keeps the earlier entry on a tie: (10, 0, 0) against black and (20, 0,
        // 0) is 100 from each and gets black.
        if (D < BestDistance) {
            Best = static_cast<int>(I);
            BestDistance = D;
            if (D == 0)
                break;
        }
    }
    return static_cast<uint8_t>(Best);
}

void TGifWriter::AddFrame(const QImage& Frame, int DelayCs)
{
    if (!FGif || Frame.width() != FWidth || Frame.height() != FHeight || DelayCs < 1 || DelayCs > 65535)
        throw ERangeError("Range check error");
    const QImage Image = Frame.convertToFormat(QImage::Format_RGB32);
    std::vector<uint8_t> Indices(FPrevious.size());
    // Runs of one colour reuse the last lookup; starting at black with its own index keeps a
    // leading black pixel right.
    QRgb LastColour = 0;
    uint8_t LastIndex = IndexOf(0);
    for (int Y = 0; Y < FHeight; ++Y) {
        const QRgb* Line = reinterpret_cast<const QRgb*>(Image.constScanLine(Y));
        for (int X = 0; X < FWidth; ++X) {
            // Alpha is masked off so only the RGB part picks the entry.
            const QRgb C = Line[X] & 0xFFFFFF;
            if (C != LastColour) {
                LastColour = C;
                LastIndex = IndexOf(C);
            }
            Indices[static_cast<size_t>(Y) * FWidth + X] = LastIndex;
        }
    }
    // The rectangle that changed since the last frame (all of the first).
    int Left = 0, Top = 0, Right = FWidth, Bottom = FHeight;
    if (!FFirst) {
        Left = FWidth, Top = FHeight, Right = 0, Bottom = 0;
        for (int Y = 0; Y < FHeight; ++Y)
            for (int X = 0; X < FWidth; ++X) {
                const size_t I = static_cast<size_t>(Y) * FWidth + X;
                // A lone changed pixel at (3, 2) gives Left 3, Right 4, Top 2, Bottom 3: a
                // one-pixel frame there.
                if (Indices[I] != FPrevious[I]) {
                    Left = std::min(Left, X);
                    Right = std::max(Right, X + 1);
                    Top = std::min(Top, Y);
                    Bottom = std::max(Bottom, Y + 1);
                }
            }
        if (Right == 0) // nothing changed: one pixel, as it was
            Left = 0, Top = 0, Right = 1, Bottom = 1;
    }
    // Leaving each frame in place is what lets later frames carry only their changed rectangle.
    GraphicsControlBlock Control{DISPOSE_DO_NOT, false, DelayCs, NO_TRANSPARENT_COLOR};
    GifByteType Extension[4];
    const size_t Length = EGifGCBToExtension(&Control, Extension);
    Check(EGifPutExtension(FGif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(Length), Extension), "delay");
    Check(EGifPutImageDesc(FGif, Left, Top, Right - Left, Bottom - Top, false, nullptr), "frame");
    for (int Y = Top; Y < Bottom; ++Y)
        Check(EGifPutLine(FGif, &Indices[static_cast<size_t>(Y) * FWidth + Left], Right - Left), "frame");
    // The new indices become the picture so far; the old buffer goes with Indices.
    FPrevious.swap(Indices);
    FFirst = false;
}

std::string TGifWriter::Finish()
{
    if (!FGif)
        throw ERangeError("Range check error");
    int Error = 0;
    const int Result = EGifCloseFile(FGif, &Error);
    // Cleared before the result is checked, so the destructor never closes the file again and
    // later calls raise.
    FGif = nullptr;
    if (Result != GIF_OK)
        throw Exception(std::string("GIF: ") + GifErrorString(Error));
    return FBytes;
}
