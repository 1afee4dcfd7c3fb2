// The desktop's painter of the marks beside the frame (scene/MarksScene):
// every mark of the editor and the workbench is drawn here from its
// description. The editor's design aids are painted between its field and
// its players: a pin in the corner of each anchor zone, and a dashed line
// down the middle of the pitch, the mirror axis, while symmetric editing is
// on. With neither, nothing at all is painted, so the view stays exactly the
// plain one.
#pragma once

#include "render/PitchPainter.h"
#include "scene/MarksScene.h"

#include <vector>

class QFont;
class QPainter;

// Paints Shapes in order, in view pixels: hard-edged ones on whole pixels
// (the centres they run through), texts in Face (the view's shirt numbers'
// face, PitchLabelFont). The painter's state is restored afterwards.
void PaintMarks(QPainter& Painter, const std::vector<TMarkShape>& Shapes, const QFont& Face);

struct TDesignMarks {
    unsigned AnchorZones = 0; // bit Zone set: that zone of the view is an anchor
    bool MirrorAxis = false;

    bool Empty() const { return AnchorZones == 0 && !MirrorAxis; }
};

// The anchor bits of a list of zones.
unsigned AnchorBits(const std::vector<int>& Zones);

// Paints the marks for View's zones and pitch rectangle; the painter's state
// is restored afterwards.
void PaintDesignMarks(QPainter& Painter, const TPitchView& View, const TDesignMarks& Marks);
