// The workbench beside the editor on one session: a drag move in a
// 1600 x 1200 workbench with the zone overview on, both windows brought up
// to date, against a tenth of a 60 Hz frame; and F6 to the workbench's first
// paint against an empty main window with the same menus, toolbar, dock and
// status bar, opened and painted the same way.
#include "FirstPaint.h"
#include "BenchSupport.h"

#include "editor/Editor.h"
#include "workbench/PitchCanvas.h"
#include "workbench/Workbench.h"

#include <QApplication>
#include <QMainWindow>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>

namespace {

constexpr double FrameBudgetNs = 1e9 / 60;

// The settings go to the benchmarks' own folder.
void PrivateSettings()
{
    setenv("XDG_CONFIG_HOME", BenchPath("config").c_str(), 1);
}

std::unique_ptr<tfrmEditor> ShownEditor()
{
    PrivateSettings();
    const std::string File = BenchPath("workbench.tac");
    CreateTacticsFile(File);
    auto Editor = std::make_unique<tfrmEditor>(nullptr, File);
    Editor->show();
    QApplication::processEvents();
    return Editor;
}

void DragMove(benchmark::State& State, bool Overview)
{
    auto Editor = ShownEditor();
    Editor->OpenWorkbench();
    TWorkbench& Bench = *Editor->FWorkbench;
    Bench.resize(1600, 1200);
    Bench.OverviewDock->setVisible(Overview);
    QApplication::processEvents();
    TPitchCanvas& Pitch = *Bench.Pitch;
    const QPointF At = Pitch.ViewportPointOf(Editor->Session().Working().At(5, Editor->Session().Frame()));
    Pitch.PointerDown(Qt::LeftButton, Qt::LeftButton, Qt::NoModifier, false, At);
    if (Editor->Session().DragPlayer() != 5)
        std::abort();
    int Step = 0;
    for (auto _ : State) {
        // Up and down by a few pixels, as a hand does; the editor repaints at
        // once, the workbench's pitch and overview when the events run.
        Pitch.PointerMove(At + QPointF((Step % 7) - 3, -(Step % 11)));
        QApplication::processEvents();
        ++Step;
    }
    Pitch.PointerUp();
}

void BM_WorkbenchDragMove(benchmark::State& State)
{
    DragMove(State, true);
}
BENCHMARK(BM_WorkbenchDragMove)->Unit(benchmark::kMicrosecond);

// The same with the overview hidden: what the pictures cost.
void BM_WorkbenchDragMoveNoOverview(benchmark::State& State)
{
    DragMove(State, false);
}
BENCHMARK(BM_WorkbenchDragMoveNoOverview)->Unit(benchmark::kMicrosecond);

// Runs the events from Open (which shows a window) until that window's first
// paint has finished; the seconds it took.
double SecondsToFirstPaint(const std::function<QWidget*()>& Open)
{
    bool Done = false;
    std::chrono::steady_clock::time_point End;
    // The clock stops as the paint ends, not after the events that the same
    // pass of the loop runs next (what the window does after its first paint).
    TFirstPaint Probe([&] {
        End = std::chrono::steady_clock::now();
        Done = true;
    });
    const auto Start = std::chrono::steady_clock::now();
    Probe.Window = Open();
    while (!Done)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    return std::chrono::duration<double>(End - Start).count();
}

void BM_WorkbenchFirstPaint(benchmark::State& State)
{
    auto Editor = ShownEditor();
    // Opened once at the size it is measured at: it keeps that size.
    Editor->OpenWorkbench();
    Editor->FWorkbench->resize(1600, 1200);
    delete Editor->FWorkbench.data();
    for (auto _ : State) {
        State.SetIterationTime(SecondsToFirstPaint([&]() -> QWidget* {
            Editor->OpenWorkbench();
            return Editor->FWorkbench;
        }));
        delete Editor->FWorkbench.data();
        QApplication::processEvents();
    }
}
BENCHMARK(BM_WorkbenchFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

// The same chrome with nothing in it.
void BM_EmptyMainWindowFirstPaint(benchmark::State& State)
{
    auto Editor = ShownEditor();
    // The chrome of a workbench that has finished opening: its menus as the
    // person opens them.
    SecondsToFirstPaint([&]() -> QWidget* {
        Editor->OpenWorkbench();
        Editor->FWorkbench->resize(1600, 1200);
        return Editor->FWorkbench;
    });
    QApplication::processEvents();
    const TChrome Chrome = ChromeOf(*Editor->FWorkbench);
    delete Editor->FWorkbench.data();
    QApplication::processEvents();
    for (auto _ : State) {
        QMainWindow* Window = nullptr;
        State.SetIterationTime(SecondsToFirstPaint([&]() -> QWidget* {
            Window = MakeBareMainWindow(Editor.get(), Chrome);
            Window->resize(1600, 1200);
            Window->show();
            return Window;
        }));
        delete Window;
        QApplication::processEvents();
    }
}
BENCHMARK(BM_EmptyMainWindowFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond);

const bool Registered = [] {
    AddBudget({"workbench drag move, 1600 x 1200, overview on, both windows (1.67 ms)", "BM_WorkbenchDragMove",
               FrameBudgetNs / 10});
    AddRatio({"F6 to the workbench's first paint / an empty main window's", "BM_WorkbenchFirstPaint/manual_time",
              "BM_EmptyMainWindowFirstPaint/manual_time", 1.2});
    return true;
}();

} // namespace
