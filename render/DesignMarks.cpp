#include "DesignMarks.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace {

QColor ColourOf(unsigned Rgb)
{
    return QColor::fromRgb(Rgb);
}

} // namespace

unsigned AnchorBits(const std::vector<int>& Zones)
{
    unsigned Bits = 0;
    for (int Zone : Zones)
        if (Zone >= 1 && Zone <= MaxZones)
            Bits |= 1u << Zone;
    return Bits;
}

void PaintDesignMarks(QPainter& Painter, const TPitchView& View, const TDesignMarks& Marks)
{
    if (Marks.Empty())
        return;
    Painter.save();
    Painter.setRenderHint(QPainter::Antialiasing, false);
    if (Marks.MirrorAxis) {
        const int32_t Middle = (PitchBounds.Left + PitchBounds.Right) / 2;
        const tPitchPoint Top = MapPoint({static_cast<int16_t>(Middle), 0}, PitchBounds, View.PitchRect);
        Painter.setPen(QPen(ColourOf(MirrorAxisRgb), 1, Qt::DashLine));
        Painter.drawLine(Top.X, View.PitchRect.Top, Top.X, View.PitchRect.Bottom - 1);
    }
    // The pin: a small disc on a short stem, in the zone's top left corner,
    // clear of the zone border; as large as the view's discs make it.
    const TDiscSizes Z = DiscSizesFor(View.Radius);
    const int Stem = std::max(1, Z.Radius / DiscRadius);
    for (int Zone = 1; Zone <= View.ZoneCount; ++Zone) {
        if (!(Marks.AnchorZones >> Zone & 1u))
            continue;
        const TRect& R = View.Zones[Zone];
        const int X = R.Left + Z.PinInset + Z.PinRadius;
        const int Y = R.Top + Z.PinInset + Z.PinRadius;
        Painter.setPen(QPen(ColourOf(ZoneBorderRgb), Stem));
        Painter.drawLine(X, Y, X, Y + Z.PinRadius + Z.PinStem);
        Painter.setBrush(ColourOf(AnchorPinRgb));
        Painter.drawEllipse(QPoint(X, Y), Z.PinRadius, Z.PinRadius);
    }
    Painter.restore();
}
