// The workbench beside the editor on one session: a drag move in a
// 1600 x 1200 workbench with the zone overview on, both windows brought up
// to date, against a tenth of a 60 Hz frame; and F6 to the workbench's first
// paint against an empty main window with the same menus, toolbar, dock and
// status bar, opened and painted the same way.
#include "BenchSupport.h"

#include "editor/Editor.h"
#include "workbench/PitchCanvas.h"
#include "workbench/Workbench.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>

#include <cstdlib>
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

void BM_WorkbenchFirstPaint(benchmark::State& State)
{
    auto Editor = ShownEditor();
    // Opened once at the size it is measured at: it keeps that size.
    Editor->OpenWorkbench();
    Editor->FWorkbench->resize(1600, 1200);
    delete Editor->FWorkbench.data();
    for (auto _ : State) {
        Editor->OpenWorkbench();
        QApplication::processEvents();
        State.PauseTiming();
        delete Editor->FWorkbench.data();
        QApplication::processEvents();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_WorkbenchFirstPaint)->Unit(benchmark::kMillisecond);

// The same chrome with nothing in it.
void BM_EmptyMainWindowFirstPaint(benchmark::State& State)
{
    auto Editor = ShownEditor();
    for (auto _ : State) {
        auto* Window = new QMainWindow(Editor.get(), Qt::Window);
        Window->setCentralWidget(new QWidget(Window));
        QToolBar* Bar = Window->addToolBar(QStringLiteral("Tools"));
        Bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        auto* States = new QComboBox(Bar);
        for (int I = 0; I < 18; ++I)
            States->addItem(QStringLiteral("Player %1 has Possession").arg(I));
        Bar->addWidget(States);
        const char* Menus[][6] = {{"&File", "&Save", "Save &As...", "&Close"},
                                  {"&Edit", "&Undo", "&Redo", "&Copy Frame", "&Paste Frame", "R&estore Frame"},
                                  {"&View", "Zoom &In", "Zoom &Out", "&Fit", "&Ghost", "&Zone Overview"},
                                  {"&Help", "&Keys", "&About"}};
        for (const auto& Menu : Menus) {
            QMenu* M = Window->menuBar()->addMenu(QString::fromLatin1(Menu[0]));
            for (int I = 1; I < 6 && Menu[I]; ++I) {
                QAction* A = M->addAction(QString::fromLatin1(Menu[I]));
                Bar->addAction(A);
            }
        }
        auto* Dock = new QDockWidget(QStringLiteral("Zone Overview"), Window);
        Dock->setWidget(new QWidget(Dock));
        Dock->widget()->setMinimumSize(276, 500);
        Window->addDockWidget(Qt::RightDockWidgetArea, Dock);
        for (int I = 0; I < 4; ++I)
            Window->statusBar()->addPermanentWidget(new QLabel(QStringLiteral("No Possession"), Window));
        Window->resize(1600, 1200);
        Window->show();
        QApplication::processEvents();
        State.PauseTiming();
        delete Window;
        QApplication::processEvents();
        State.ResumeTiming();
    }
}
BENCHMARK(BM_EmptyMainWindowFirstPaint)->Unit(benchmark::kMillisecond);

const bool Registered = [] {
    AddBudget({"workbench drag move, 1600 x 1200, overview on, both windows (1.67 ms)", "BM_WorkbenchDragMove",
               FrameBudgetNs / 10});
    AddRatio({"F6 to the workbench's first paint / an empty main window's", "BM_WorkbenchFirstPaint",
              "BM_EmptyMainWindowFirstPaint", 1.2});
    return true;
}();

} // namespace
