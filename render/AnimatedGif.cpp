/*
 * Turns a list of animation pictures into GIF bytes: each picture is painted by the play view's
 * painter onto one reused image at the chosen scale, then handed to the GIF writer with its delay,
 * which keeps only what changed.
 */
#include "AnimatedGif.h"

#include "render/GifWriter.h"
#include "render/PlayPainter.h"

#include <QImage>
#include <QPainter>

#include <new>

namespace {

// What the view can hold: the six colours of the pitch view (the ball uses
// two of them).
const std::vector<QRgb> Palette{PitchBackgroundRgb, ZoneHighlightRgb, MarkingRgb,
                                ZoneBorderRgb,      DiscRgb,          ShirtNumberRgb};

} // namespace

std::string PaintAnimatedGif(const tTactics& Tactics, const TAnimationChoices& Choices,
                             const std::vector<TAnimationPicture>& Pictures,
                             const std::function<void(size_t Done)>& Progress)
{
    // Checked first, so bad choices raise before any picture is allocated.
    CheckAnimationChoices(Choices);
    const int W = PitchViewWidth, H = PitchViewHeight, K = Choices.Scale;
    TGifWriter Gif(W * K, H * K, Palette);
    QImage Picture(W * K, H * K, QImage::Format_RGB32);
    if (Picture.isNull())
        throw std::bad_alloc();
    for (size_t I = 0; I < Pictures.size(); ++I) {
        const TAnimationPicture& P = Pictures[I];
        {
            // The painter ends with this scope, so the image is complete before the writer reads
            // it.
            QPainter Painter(&Picture);
            Painter.scale(K, K);
            PaintPlayView(Painter, Tactics, Choices.State, P.Zone, P.Players, Choices.Ball ? &P.Ball : nullptr, W, H);
        }
        Gif.AddFrame(Picture, P.DelayCs);
        if (Progress)
            Progress(I + 1);
    }
    return Gif.Finish();
}
