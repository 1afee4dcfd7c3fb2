// The editor's view at its designed size: one repaint (composition in the
// off-screen image and the copy to the view), one drag move (mapping,
// clamping, storing, repainting), an undo with its redo, a mirror of a state
// and a keyboard move, against the 16.7 ms frame of a 60 Hz display.
#include "BenchSupport.h"

#include "editor/Editor.h"
#include "tactics/Common.h"

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>

#include <memory>

namespace {

constexpr double FrameBudgetNs = 1e9 / 60;

// An editor on a default tactics file, shown (offscreen) so that a repaint
// really reaches the window's backing store, on "No Possession" (twelve
// zones: highlight and borders are drawn).
std::unique_ptr<tfrmEditor> ShownEditor()
{
    const std::string File = BenchPath("editor.tac");
    CreateTacticsFile(File);
    auto Editor = std::make_unique<tfrmEditor>(nullptr, File);
    Editor->show();
    QApplication::processEvents();
    return Editor;
}

// Grabs player 5 at its centre; returns that point in view pixels.
QPoint GrabPlayer(tfrmEditor& Editor)
{
    const tPitchPoint S = Editor.PitchToScreen(Editor.FWorking.At(5, Editor.FFrame));
    Editor.pbxRenderMouseDown(Qt::LeftButton, ssLeft, S.X, S.Y);
    if (Editor.FDragPlayer != 5)
        std::abort();
    return QPoint(S.X, S.Y);
}

void BM_EditorRepaint(benchmark::State& State)
{
    auto Editor = ShownEditor();
    for (auto _ : State)
        Editor->RenderView();
}
BENCHMARK(BM_EditorRepaint)->Unit(benchmark::kMicrosecond);

void BM_EditorDragMove(benchmark::State& State)
{
    auto Editor = ShownEditor();
    const QPoint At = GrabPlayer(*Editor);
    int Step = 0;
    for (auto _ : State) {
        // Up and down by a few pixels, as a hand does.
        Editor->pbxRenderMouseMove(ssLeft, At.x() + (Step % 7) - 3, At.y() - (Step % 11));
        ++Step;
    }
    Editor->pbxRenderMouseUp(Qt::LeftButton, ssLeft, At.x(), At.y());
}
BENCHMARK(BM_EditorDragMove)->Unit(benchmark::kMicrosecond);

// The same move delivered as a pointer event to the paint box, as Qt
// delivers it.
void BM_EditorDragMoveEvent(benchmark::State& State)
{
    auto Editor = ShownEditor();
    const QPoint At = GrabPlayer(*Editor);
    QWidget* Box = Editor->pbxRender;
    int Step = 0;
    for (auto _ : State) {
        const QPointF P(At.x() + (Step % 7) - 3, At.y() - (Step % 11));
        QMouseEvent Move(QEvent::MouseMove, P, Box->mapToGlobal(P), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(Box, &Move);
        ++Step;
    }
    Editor->pbxRenderMouseUp(Qt::LeftButton, ssLeft, At.x(), At.y());
}
BENCHMARK(BM_EditorDragMoveEvent)->Unit(benchmark::kMicrosecond);

// Undo and redo between two zones: a drag in zone 1 and one in zone 2, then
// per round two undos and two redos, two of the four moving to the other
// zone first (commit, load, repaint) as an undo of another frame does.
void BM_EditorUndoRedo(benchmark::State& State)
{
    auto Editor = ShownEditor();
    for (int Zone : {1, 2}) {
        Editor->Session().ChooseZone(Zone);
        const QPoint At = GrabPlayer(*Editor);
        Editor->pbxRenderMouseMove(ssLeft, At.x() + 5, At.y() - 20);
        Editor->pbxRenderMouseUp(Qt::LeftButton, ssLeft, At.x() + 5, At.y() - 20);
    }
    for (auto _ : State) {
        Editor->Undo();
        Editor->Undo();
        Editor->Redo();
        Editor->Redo();
    }
    if (Editor->FHistory.Count() != 2)
        std::abort();
}
BENCHMARK(BM_EditorUndoRedo)->Unit(benchmark::kMicrosecond);

// Mirror of a twelve-zone state: committed, mirrored, recorded, loaded and
// repainted; two per round, so the set returns to where it was.
void BM_EditorMirrorState(benchmark::State& State)
{
    auto Editor = ShownEditor();
    for (auto _ : State)
        Editor->MirrorStateClick();
    const size_t Steps = Editor->FHistory.Count();
    if (Steps == 0)
        std::abort();
}
BENCHMARK(BM_EditorMirrorState)->Unit(benchmark::kMicrosecond);

// One arrow key in the focused view: the chosen player moved a pitch unit,
// clamped, recorded and repainted.
void BM_EditorKeyboardMove(benchmark::State& State)
{
    auto Editor = ShownEditor();
    Editor->ChoosePlayer(5);
    int Step = 0;
    for (auto _ : State) {
        Editor->pbxRenderKeyDown(Step % 2 ? Qt::Key_Left : Qt::Key_Right, Qt::NoModifier);
        ++Step;
    }
}
BENCHMARK(BM_EditorKeyboardMove)->Unit(benchmark::kMicrosecond);

const bool Registered = [] {
    AddBudget({"editor repaint (frame 16.7 ms)", "BM_EditorRepaint", FrameBudgetNs});
    AddBudget({"drag move (a tenth of the frame, 1.67 ms)", "BM_EditorDragMove", FrameBudgetNs / 10});
    AddBudget({"drag move as a pointer event (1.67 ms)", "BM_EditorDragMoveEvent", FrameBudgetNs / 10});
    AddBudget({"two undos and two redos (4 x 1.67 ms)", "BM_EditorUndoRedo", 4 * FrameBudgetNs / 10});
    AddBudget({"mirror of a twelve-zone state (1.67 ms)", "BM_EditorMirrorState", FrameBudgetNs / 10});
    AddBudget({"keyboard move (1.67 ms)", "BM_EditorKeyboardMove", FrameBudgetNs / 10});
    return true;
}();

} // namespace
