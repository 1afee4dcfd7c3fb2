// An animated GIF built in memory with giflib: a fixed palette, frames with
// their delays, looping for ever. Each frame after the first stores only the
// rectangle that changed and leaves the rest of the picture in place, so
// held and slow scenes cost little.
#pragma once

#include <QImage>

#include <cstdint>
#include <string>
#include <vector>

struct GifFileType;

class TGifWriter {
public:
    // Width x Height pixels; Palette: at most 256 colours. Colours of a frame
    // that are not in it are drawn in the nearest one.
    TGifWriter(int Width, int Height, const std::vector<QRgb>& Palette);
    ~TGifWriter();
    TGifWriter(const TGifWriter&) = delete;
    TGifWriter& operator=(const TGifWriter&) = delete;

    // Adds a frame of the writer's size shown for DelayCs hundredths of a
    // second (1 to 65535).
    void AddFrame(const QImage& Frame, int DelayCs);

    // Ends the file and returns its bytes.
    std::string Finish();

private:
    uint8_t IndexOf(QRgb Colour);
    void Check(int Result, const char* What);

    int FWidth;
    int FHeight;
    std::vector<QRgb> FPalette;
    GifFileType* FGif = nullptr;
    std::string FBytes;
    std::vector<uint8_t> FPrevious; // the picture so far, as palette indices
    bool FFirst = true;
};
