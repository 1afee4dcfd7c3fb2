// What a change notice costs: a drag move in the edit session alone (clamp,
// store, the notice described) with an observer that reads the detailed
// notice, beside the same move with no observer.
#include "BenchSupport.h"

#include "session/EditSession.h"
#include "tactics/TacticsStore.h"
#include "tactics/Templates.h"

#include <memory>

namespace {

void SessionDragMove(benchmark::State& State, bool Observed)
{
    tTactics FileOrder = MakeTemplate(0);
    ConvertTacticsByteOrder(FileOrder);
    TEditSession Session(std::make_shared<TTacticsMemoryStore>(FileOrder, "bench.tac"));
    Session.ChooseState(0);
    int Heard = 0;
    if (Observed)
        Session.AddObserver([&](const TSessionNotice& N) { Heard += N.MovedCount() + int(N.Frames.size()); });
    const tPitchPoint At = Session.Working().At(5, Session.Frame());
    Session.BeginDrag(5);
    int Step = 0;
    for (auto _ : State) {
        Session.DragTo({static_cast<int16_t>(At.X + Step % 7 - 3), static_cast<int16_t>(At.Y - Step % 11)});
        ++Step;
    }
    Session.EndDrag();
    benchmark::DoNotOptimize(Heard);
}

void BM_SessionDragMoveObserved(benchmark::State& State) { SessionDragMove(State, true); }
void BM_SessionDragMoveUnobserved(benchmark::State& State) { SessionDragMove(State, false); }
BENCHMARK(BM_SessionDragMoveObserved)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_SessionDragMoveUnobserved)->Unit(benchmark::kNanosecond);

const bool Registered = [] {
    AddRatio({"a session's drag move with an observer of its notices / with none", "BM_SessionDragMoveObserved",
              "BM_SessionDragMoveUnobserved", 0});
    return true;
}();

} // namespace
