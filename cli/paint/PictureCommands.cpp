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
#include "render/Pictures.h"
#include "tactics/Common.h"
#include "tactics/GameStates.h"

#include <QImage>
#include <QImageWriter>

#include <cstdio>
#include <memory>

namespace {

constexpr int ViewWidth = PitchViewWidth;
constexpr int ViewHeight = PitchViewHeight;

} // namespace

// Standard output always gets PNG. Otherwise the extension is the text after the name's last dot,
// lower-cased, and must match one of the formats Qt's image writer lists: "Team.PNG" gives "png",
// while "team" and ".png" have no extension and are refused.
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
        // Built up only while no format has matched, so a refusal names every format the writer
        // supports.
        Known += (Known.empty() ? "" : ", ") + F.toStdString();
    }
    throw EUsage((Extension.empty() ? "OUT has no extension" : "pictures of type ." + Extension + " cannot be written") +
                 std::string(" (known: ") + Known + ")");
}

namespace {

// Where the picture goes and in which format, checked before any painting.
struct TPictureTarget {
    std::string Path;
    std::string Format;
};

// Runs before the tactics are loaded or Qt is started, so a bad target is refused before any
// loading or painting.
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
        // A frame fixes both state and zone, so combining them is refused rather than letting one
        // silently win.
        if (Cmd.Has("state") || Cmd.Has("zone"))
            throw EUsage("--frame cannot be given with --state or --zone");
        StateAndZoneOfFrame(Cmd.IntValue("frame", 1, FrameCount, 1), State, Zone);
    } else {
        if (Cmd.Has("state"))
            State = ParseStateArg(Cmd.Value("state"));
        // The zone's upper bound comes from the chosen state's layout, so the state must be
        // settled first; without --state it is state 0.
        Zone = Cmd.IntValue("zone", 1, ZoneCountOf(GameStates[State].Layout), 1);
    }
    const int Scale = Cmd.IntValue("scale", 1, MaxPictureScale, 1);
    const tTactics T = LoadTacticsArg(Cmd.Arg(0));

    // Created before painting, it starts Qt offscreen with the program's font and stays alive
    // until the picture is written.
    TPictureApp App;
    const QImage Image = FramePicture(T, State, Zone, Scale);
    WriteOutput(Out.Path, PictureBytes(Image, Out.Format), TOutputKind::Binary);
    // The warnings come after the picture is written, measured against the same view size the
    // picture uses.
    PrintWarnings(OutsidePictureWarnings(T, FrameOf(State, Zone), PitchRectOf(ViewWidth, ViewHeight), ViewWidth,
                                         ViewHeight));
    return 0;
}

int CmdSheet(const TArgs& Args)
{
    const TCommandLine Cmd(Args, {{"output", 'o', true}}, 1, 1);
    const TPictureTarget Out = OutputOf(Cmd);
    const tTactics T = LoadTacticsArg(Cmd.Arg(0));

    TPictureApp App;
    const QImage Image = SheetPicture(T);
    WriteOutput(Out.Path, PictureBytes(Image, Out.Format), TOutputKind::Binary);
    // Warnings from every cell of the sheet are gathered and printed once, after the picture is
    // written.
    std::vector<std::string> Outside;
    for (const TSheetCell& C : SheetLayout())
        for (const std::string& Line : OutsidePictureWarnings(T, FrameOf(C.State, C.Zone),
                                                              PitchRectOf(ViewWidth, ViewHeight), ViewWidth, ViewHeight))
            Outside.push_back(Line);
    PrintWarnings(Outside);
    return 0;
}
