// The Shape dock during a drag: one move of a dragged player in the
// workbench with the dock shown (its figures and its zone picture worked
// out again and painted) beside the same move with the dock hidden, and the
// dock's own update (its figures, table and zone picture) against a budget
// of half a millisecond.
#include "BenchSupport.h"

#include "editor/Editor.h"
#include "session/EditSession.h"
#include "tactics/Common.h"
#include "workbench/ShapeDock.h"
#include "workbench/Workbench.h"

#include <QApplication>
#include <QComboBox>

#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<tfrmEditor> BenchWorkbench(bool DockShown, int Figure = TShapeDock::gfSmoothness)
{
    setenv("XDG_CONFIG_HOME", BenchPath("config").c_str(), 1);
    const std::string File = BenchPath("shape.tac");
    CreateTacticsFile(File);
    auto Editor = std::make_unique<tfrmEditor>(nullptr, File);
    Editor->show();
    Editor->OpenWorkbench();
    TWorkbench& Bench = *Editor->FWorkbench;
    Bench.resize(1600, 1200);
    Bench.Shape->setVisible(DockShown);
    Bench.Shape->cboFigure->setCurrentIndex(Figure);
    QApplication::processEvents();
    return Editor;
}

void DragWithDock(benchmark::State& State, bool DockShown)
{
    auto Editor = BenchWorkbench(DockShown);
    TEditSession& S = Editor->Session();
    S.BeginDrag(5);
    const tPitchPoint At = S.Working().At(5, S.Frame());
    int Step = 0;
    for (auto _ : State) {
        S.DragTo({int16_t(At.X + (Step % 7) - 3), int16_t(At.Y - (Step % 11))});
        QApplication::processEvents();
        ++Step;
    }
    S.EndDrag();
}

void BM_ShapeDockDragMove(benchmark::State& State)
{
    DragWithDock(State, true);
}
BENCHMARK(BM_ShapeDockDragMove)->Unit(benchmark::kMicrosecond);

void BM_ShapeDockHiddenDragMove(benchmark::State& State)
{
    DragWithDock(State, false);
}
BENCHMARK(BM_ShapeDockHiddenDragMove)->Unit(benchmark::kMicrosecond);

// The dock's own work for one move: the figures of the frame and the state,
// the zone picture's figure for every zone, the table's texts.
void DockRefresh(benchmark::State& State, int Figure)
{
    auto Editor = BenchWorkbench(true, Figure);
    TEditSession& S = Editor->Session();
    TShapeDock& Dock = *Editor->FWorkbench->Shape;
    const tPitchPoint At = S.Working().At(5, S.Frame());
    int Step = 0;
    for (auto _ : State) {
        // The move itself (and whatever follows it) is not the dock's work.
        State.PauseTiming();
        S.SetPosition(5, {int16_t(At.X + (Step % 7) - 3), int16_t(At.Y - (Step % 11))});
        State.ResumeTiming();
        Dock.Refresh();
        ++Step;
    }
}

void BM_ShapeDockRefreshSmoothness(benchmark::State& State)
{
    DockRefresh(State, TShapeDock::gfSmoothness);
}
BENCHMARK(BM_ShapeDockRefreshSmoothness)->Unit(benchmark::kMicrosecond);

void BM_ShapeDockRefreshWidth(benchmark::State& State)
{
    DockRefresh(State, TShapeDock::gfWidth);
}
BENCHMARK(BM_ShapeDockRefreshWidth)->Unit(benchmark::kMicrosecond);

const bool Registered = [] {
    AddRatio({"workbench drag move with the Shape dock shown / hidden", "BM_ShapeDockDragMove",
              "BM_ShapeDockHiddenDragMove", 0});
    AddBudget({"Shape dock update, zones by smoothness (0.5 ms)", "BM_ShapeDockRefreshSmoothness", 0.5e6});
    AddBudget({"Shape dock update, zones by width (0.5 ms)", "BM_ShapeDockRefreshWidth", 0.5e6});
    return true;
}();

} // namespace
