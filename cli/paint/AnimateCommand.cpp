// animate: a ball played along zones of a state and the team following it,
// painted by the editor's own painting function into a looping GIF.
#include "cli/CommandLine.h"
#include "cli/Commands.h"
#include "cli/Streams.h"
#include "cli/paint/PictureApp.h"

#include "platform/Errors.h"
#include "render/AnimatedGif.h"
#include "scene/PitchScene.h"
#include "tactics/Animation.h"

#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace {

// The choices as the command line gives them; the rules are the core's.
TAnimationChoices ReadOptions(const TCommandLine& Cmd)
{
    const int State = Cmd.Has("state") ? ParseStateArg(Cmd.Value("state")) : 0;
    TAnimationChoices A = DefaultAnimationChoices(State);
    try {
        if (Cmd.Has("path"))
            A.Path = ParseAnimationPath(Cmd.Value("path"), State, "--path");
        A.Scale = Cmd.IntValue("scale", 1, AnimationMaxScale, 1);
        if (Cmd.Has("fps")) {
            long long Fps = 0;
            if (!ParseInt(Cmd.Value("fps"), 10, 50, Fps) || !IsAnimationRate(Fps))
                throw EUsage("--fps must be 10, 20, 25 or 50 (a GIF's delays are hundredths of a second)");
            A.Fps = static_cast<int>(Fps);
        }
        A.Speed = Cmd.IntValue("speed", AnimationMinSpeed, AnimationMaxSpeed, static_cast<int>(DefaultGlideSpeed));
        if (Cmd.Has("hold"))
            A.Hold = ParseAnimationSeconds(Cmd.Value("hold"), "--hold");
    } catch (const ERangeError& E) {
        throw EUsage(E.what());
    }
    A.Ball = !Cmd.Has("no-ball");
    return A;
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
    const TAnimationChoices A = ReadOptions(Cmd);
    const tTactics T = LoadTacticsArg(Cmd.Arg(0));
    // A picture, like render's and sheet's: an existing one is replaced
    // (--force is still taken and changes nothing).
    std::vector<TAnimationPicture> Pictures;
    try {
        Pictures = AnimationPictures(T, A);
    } catch (const EAnimationTooLong& E) {
        throw EUsage(std::string(E.what()) + "; give a higher --speed, a shorter --hold or fewer zones");
    }

    TPictureApp App;
    const int W = PitchViewWidth * A.Scale, H = PitchViewHeight * A.Scale;
    TProgress Progress(Pictures.size(), W, H);
    const std::string Gif = PaintAnimatedGif(T, A, Pictures, [&](size_t Done) { Progress.Step(Done); });
    WriteOutput(Out, Gif, TOutputKind::Binary);
    return 0;
}
