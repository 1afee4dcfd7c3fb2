// matchup with a picture: our frame as render paints it, the cells of the
// pitch nearer to each side tinted, and their team over it.
#include "cli/Commands.h"
#include "cli/Streams.h"
#include "cli/paint/PictureApp.h"
#include "cli/paint/PictureFiles.h"

#include "render/MatchUpPainter.h"
#include "render/PitchPainter.h"

#include <QImage>
#include <QPainter>

#include <new>

int CmdMatchup(const TArgs& Args)
{
    TMatchupPainter Painter;
    Painter.Check = [](const std::string& Out) {
        CheckOutputTarget(Out, TOutputKind::Binary);
        PictureFormat(Out);
    };
    Painter.Paint = [](const tTactics& Ours, const TMatchUp& M, const std::string& Out, int Scale) {
        TPictureApp App;
        QImage Image(PitchViewWidth * Scale, PitchViewHeight * Scale, QImage::Format_RGB32);
        if (Image.isNull())
            throw std::bad_alloc();
        {
            QPainter Painter(&Image);
            Painter.scale(Scale, Scale);
            PaintMatchUp(Painter, MakePitchView(Ours, M.OurState, M.OurZone, PitchViewWidth, PitchViewHeight), M);
        }
        WriteOutput(Out, PictureBytes(Image, PictureFormat(Out)), TOutputKind::Binary);
    };
    return MatchupCommand(Args, Painter);
}
