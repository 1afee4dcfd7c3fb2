// Play mode in a 1600 x 1200 workbench at a device pixel ratio of 1: one
// animation frame composed (the model stepped by a 60 Hz tick, the players,
// their trails and the ball painted over the kept field) against a quarter
// of a 60 Hz frame. The team runs between two far zones; the change of zone,
// which paints the field afresh once per run, is left out of the timing.
#include "BenchSupport.h"

#include "editor/Editor.h"
#include "workbench/PitchCanvas.h"
#include "workbench/PlayMode.h"
#include "workbench/Workbench.h"
#include "tactics/Templates.h"

#include <QApplication>
#include <QDockWidget>

#include <cstdlib>

namespace {

constexpr double FrameBudgetNs = 1e9 / 60;

void BM_PlayAnimationFrame(benchmark::State& State)
{
    setenv("XDG_CONFIG_HOME", BenchPath("config").c_str(), 1);
    const std::string File = BenchPath("play.tac");
    // A real tactic: the team shifts with the ball.
    SaveTactics(File, MakeTemplate(0));
    tfrmEditor Editor(nullptr, File);
    Editor.show();
    QApplication::processEvents();
    Editor.OpenWorkbench();
    TWorkbench& Bench = *Editor.FWorkbench;
    Bench.resize(1600, 1200);
    QApplication::processEvents();
    if (Bench.devicePixelRatioF() != 1.0)
        std::abort();
    TPlayMode& Play = *Bench.Play;
    Play.Enter();
    int Target = 12;
    for (auto _ : State) {
        if (!Play.Model().Gliding()) {
            State.PauseTiming();
            Play.ChooseZone(Target);
            Target = Target == 12 ? 1 : 12;
            QApplication::processEvents();
            State.ResumeTiming();
        }
        Play.StepBy(1.0 / 60);
        QApplication::processEvents();
    }
    Play.Leave();
}
BENCHMARK(BM_PlayAnimationFrame)->Unit(benchmark::kMicrosecond);

const bool Registered = [] {
    AddBudget({"play mode: one animation frame, 1600 x 1200, DPR 1 (4.2 ms)", "BM_PlayAnimationFrame",
               FrameBudgetNs / 4});
    return true;
}();

} // namespace
