// animate: a ball played along zones of a state and the team following it,
// painted by the editor's own painting function into a looping GIF.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Streams.h"
#include "cli/paint/GifWriter.h"
#include "cli/paint/PictureApp.h"

#include "platform/Errors.h"
#include "render/PitchPainter.h"
#include "render/PlayPainter.h"
#include "tactics/GameStates.h"
#include "tactics/Glide.h"

#include <QImage>
#include <QPainter>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

constexpr int MaxScale = 16;
constexpr size_t MaxPathZones = 100;
constexpr double MaxHoldSeconds = 60;
// Longer animations are refused before anything is painted.
constexpr double MaxSeconds = 600;

// What the view can hold: the six colours of the pitch view (the ball uses
// two of them).
const std::vector<QRgb> Palette{PitchBackgroundRgb, ZoneHighlightRgb, MarkingRgb,
                                ZoneBorderRgb,      DiscRgb,          ShirtNumberRgb};

struct TAnimation {
    int State = 0;
    std::vector<int> Path;
    int Scale = 1;
    int Fps = 25;
    double Speed = DefaultGlideSpeed;
    double Hold = 0.5;
    bool Ball = true;
};

std::vector<int> ParsePath(const std::string& Text, int State)
{
    const int Zones = ZoneCountOf(GameStates[State].Layout);
    std::vector<int> Path;
    size_t Start = 0;
    for (;;) {
        const size_t Comma = Text.find(',', Start);
        const std::string Item = Text.substr(Start, Comma == std::string::npos ? std::string::npos : Comma - Start);
        long long Zone;
        if (!ParseInt(Item, 1, Zones, Zone))
            throw EUsage("--path: '" + Item + "' is not a zone of \"" + GameStates[State].Name + "\" (1 to " +
                         std::to_string(Zones) + ")");
        Path.push_back(static_cast<int>(Zone));
        if (Comma == std::string::npos)
            break;
        Start = Comma + 1;
    }
    if (Path.size() > MaxPathZones)
        throw EUsage("--path may name at most " + std::to_string(MaxPathZones) + " zones");
    return Path;
}

// Seconds as a plain decimal number ("0.5", "2"), 0 to MaxHoldSeconds.
double ParseSeconds(const std::string& Text)
{
    const size_t Dot = Text.find('.');
    const bool Plain = Text.size() <= 12 && Text.find_first_not_of("0123456789.") == std::string::npos &&
                       Text.find_first_of("0123456789") != std::string::npos &&
                       (Dot == std::string::npos || Text.find('.', Dot + 1) == std::string::npos);
    const double Value = Plain ? std::strtod(Text.c_str(), nullptr) : -1;
    if (!Plain || Value > MaxHoldSeconds)
        throw EUsage("--hold must be a number of seconds from 0 to " + std::to_string(int(MaxHoldSeconds)));
    return Value;
}

TAnimation ReadOptions(const TCommandLine& Cmd)
{
    TAnimation A;
    if (Cmd.Has("state"))
        A.State = ParseStateArg(Cmd.Value("state"));
    if (Cmd.Has("path")) {
        A.Path = ParsePath(Cmd.Value("path"), A.State);
    } else {
        for (int Z = 1; Z <= ZoneCountOf(GameStates[A.State].Layout); ++Z)
            A.Path.push_back(Z);
    }
    A.Scale = Cmd.IntValue("scale", 1, MaxScale, 1);
    if (Cmd.Has("fps")) {
        long long Fps = 0;
        if (!ParseInt(Cmd.Value("fps"), 10, 50, Fps) || (Fps != 10 && Fps != 20 && Fps != 25 && Fps != 50))
            throw EUsage("--fps must be 10, 20, 25 or 50 (a GIF's delays are hundredths of a second)");
        A.Fps = static_cast<int>(Fps);
    }
    A.Speed = Cmd.IntValue("speed", 10, 10000, static_cast<int>(DefaultGlideSpeed));
    if (Cmd.Has("hold"))
        A.Hold = ParseSeconds(Cmd.Value("hold"));
    A.Ball = !Cmd.Has("no-ball");
    return A;
}

// How many pictures the play takes at the animation's rate.
size_t CountSteps(const tTactics& T, const TAnimation& A)
{
    TBallPlay Play(T, A.State, A.Path, A.Speed, A.Hold);
    const size_t Limit = static_cast<size_t>(MaxSeconds * A.Fps);
    size_t Steps = 0;
    do {
        ++Steps;
        Play.Advance(1.0 / A.Fps);
    } while (!Play.Finished() && Steps <= Limit);
    if (Steps > Limit)
        throw EUsage("the animation would last over " + std::to_string(int(MaxSeconds)) +
                     " seconds; give a higher --speed, a shorter --hold or fewer zones");
    return Steps;
}

// "frame 120 of 400" on standard error, once the run has taken a second,
// when standard error is a terminal. Elsewhere (a log, a pipe), a run that
// will take longer than LongRun says so once at its start, with its size and
// the time it is expected to take; shorter runs say nothing.
class TProgress {
public:
    TProgress(size_t Total, int Width, int Height)
        : FTotal(Total), FWidth(Width), FHeight(Height), FShow(isatty(STDERR_FILENO) == 1)
    {
    }
    ~TProgress()
    {
        if (FShown)
            std::fprintf(stderr, "\n");
    }
    void Step(size_t Done)
    {
        const auto Now = std::chrono::steady_clock::now();
        if (!FShow) {
            Estimate(Done, Now);
            return;
        }
        const bool Last = Done == FTotal && FShown;
        if (!Last && (Now - FStart < std::chrono::seconds(1) || Now - FLast < std::chrono::milliseconds(100)))
            return;
        FLast = Now;
        FShown = true;
        std::fprintf(stderr, "\rvorn-tac: animate: frame %zu of %zu", Done, FTotal);
        std::fflush(stderr);
    }

private:
    static constexpr std::chrono::seconds LongRun{10};

    // The whole run's time from its first pictures: judged once, when a few
    // have been made or a quarter of a second has passed.
    void Estimate(size_t Done, std::chrono::steady_clock::time_point Now)
    {
        const std::chrono::duration<double> Taken = Now - FStart;
        if (FJudged || (Done < 8 && Taken < std::chrono::milliseconds(250)))
            return;
        FJudged = true;
        const double Seconds = Taken.count() * static_cast<double>(FTotal) / static_cast<double>(Done);
        if (Seconds <= static_cast<double>(LongRun.count()) || Done == FTotal)
            return;
        std::fprintf(stderr, "vorn-tac: animate: %zu pictures of %d x %d pixels, about %.0f seconds\n", FTotal, FWidth,
                     FHeight, Seconds);
        std::fflush(stderr);
    }

    size_t FTotal;
    int FWidth, FHeight;
    bool FShow;
    bool FJudged = false;
    bool FShown = false;
    std::chrono::steady_clock::time_point FStart = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point FLast{};
};

std::string Animate(const tTactics& T, const TAnimation& A, size_t Steps)
{
    const int W = PitchViewWidth, H = PitchViewHeight;
    TGifWriter Gif(W * A.Scale, H * A.Scale, Palette);
    TBallPlay Play(T, A.State, A.Path, A.Speed, A.Hold);
    const int StepCs = 100 / A.Fps;
    // A picture the same as the one before only lengthens that one's delay.
    QImage Shown, Picture(W * A.Scale, H * A.Scale, QImage::Format_RGB32);
    if (Picture.isNull())
        throw std::bad_alloc();
    int ShownCs = 0;
    TProgress Progress(Steps, W * A.Scale, H * A.Scale);
    for (size_t Step = 0; Step < Steps; ++Step) {
        {
            QPainter Painter(&Picture);
            Painter.scale(A.Scale, A.Scale);
            const TPointF Ball = Play.Ball();
            PaintPlayView(Painter, T, A.State, Play.Zone(), Play.Players(), A.Ball ? &Ball : nullptr, W, H);
        }
        if (!Shown.isNull() && Picture == Shown) {
            ShownCs += StepCs;
        } else {
            if (!Shown.isNull())
                Gif.AddFrame(Shown, ShownCs);
            Shown = Picture.copy();
            ShownCs = StepCs;
        }
        Play.Advance(1.0 / A.Fps);
        Progress.Step(Step + 1);
    }
    Gif.AddFrame(Shown, ShownCs);
    return Gif.Finish();
}

} // namespace

int CmdAnimate(const TArgs& Args)
{
    const TCommandLine Cmd(Args,
                           {{"output", 'o', true},
                            {"state", 0, true},
                            {"path", 0, true},
                            {"scale", 0, true},
                            {"fps", 0, true},
                            {"speed", 0, true},
                            {"hold", 0, true},
                            {"no-ball", 0, false},
                            {"force", 'f', false}},
                           1, 2);
    // The GIF is named with -o only, so that a tactics file given second by
    // mistake is never painted over.
    if (Cmd.Positional().size() == 2 && !Cmd.Has("output"))
        throw EUsage("name the GIF with -o: " + std::string(Program) + " animate " + Cmd.Arg(0) + " -o " + Cmd.Arg(1));
    if (Cmd.Positional().size() == 2)
        throw EUsage("too many arguments");
    if (!Cmd.Has("output"))
        throw EUsage("-o OUT.gif is required");
    const std::string Out = Cmd.Value("output");
    CheckOutputTarget(Out, TOutputKind::Binary);
    const TAnimation A = ReadOptions(Cmd);
    const tTactics T = LoadTacticsArg(Cmd.Arg(0));
    // A picture, like render's and sheet's: an existing one is replaced
    // (--force is still taken and changes nothing).
    const size_t Steps = CountSteps(T, A);

    TPictureApp App;
    WriteOutput(Out, Animate(T, A, Steps), TOutputKind::Binary);
    return 0;
}
