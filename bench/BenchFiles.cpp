// Loading and saving a tactics file, beside a plain durable write of the same
// 6,080 bytes.
#include "BenchSupport.h"

#include "tactics/Common.h"

namespace {

void BM_DurableWrite6080(benchmark::State& State)
{
    const Bytes Data(TacticsFileSize, 0x5A);
    const std::string Target = BenchPath("durable.tac");
    for (auto _ : State)
        DurableWrite(Target, Data.data(), Data.size());
}
BENCHMARK(BM_DurableWrite6080)->Unit(benchmark::kMicrosecond);

void BM_DurableWrite6080SyncFolder(benchmark::State& State)
{
    const Bytes Data(TacticsFileSize, 0x5A);
    const std::string Target = BenchPath("durable-folder.tac");
    for (auto _ : State)
        DurableWrite(Target, Data.data(), Data.size(), true);
}
BENCHMARK(BM_DurableWrite6080SyncFolder)->Unit(benchmark::kMicrosecond);

void BM_SaveTactics(benchmark::State& State)
{
    tTactics T;
    FillDefaultTactics(T);
    const std::string Target = BenchPath("save.tac");
    for (auto _ : State)
        SaveTactics(Target, T);
}
BENCHMARK(BM_SaveTactics)->Unit(benchmark::kMicrosecond);

void BM_PlainRead6080(benchmark::State& State)
{
    const std::string Source = BenchPath("plain.tac");
    PutFile(Source, Bytes(TacticsFileSize, 0x5A));
    for (auto _ : State)
        benchmark::DoNotOptimize(GetFile(Source));
}
BENCHMARK(BM_PlainRead6080)->Unit(benchmark::kMicrosecond);

void BM_LoadTactics(benchmark::State& State)
{
    const std::string Source = BenchPath("load.tac");
    CreateTacticsFile(Source);
    tTactics T;
    for (auto _ : State) {
        LoadTactics(Source, T, true);
        benchmark::DoNotOptimize(T);
    }
}
BENCHMARK(BM_LoadTactics)->Unit(benchmark::kMicrosecond);

const bool Registered = [] {
    AddRatio({"save tactics / durable write of 6,080 bytes", "BM_SaveTactics", "BM_DurableWrite6080", 0});
    AddRatio({"  the same / with the folder synced too", "BM_SaveTactics", "BM_DurableWrite6080SyncFolder", 0});
    AddRatio({"load tactics / plain read of 6,080 bytes", "BM_LoadTactics", "BM_PlainRead6080", 0});
    return true;
}();

} // namespace
