// vorn-tac as the shell runs it: a whole process each time, beside a baseline
// process in the same run that does the least such a command must do.
#include "BenchSupport.h"

#include "tactics/Templates.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

// Declared for posix_spawn, so that each child gets the benchmark's own environment.
extern char** environ;

namespace {

// Takes Args by value because posix_spawn wants writable char pointers, and Argv points into these
// strings, so they must live until the spawn returns. The whole run aborts if the spawn fails, if
// waitpid returns another pid, or if the child does not exit normally with status 0, so a failing
// command can never pass as a fast time.
void RunProcess(std::vector<std::string> Args)
{
    std::vector<char*> Argv;
    // &A[0] is a writable pointer to each string's bytes, which end in a null character.
    for (std::string& A : Args)
        Argv.push_back(&A[0]);
    // The argument list must end with a null pointer.
    Argv.push_back(nullptr);
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    // The child's standard output is opened on /dev/null, so whatever the command prints stays out
    // of the benchmark's own report.
    posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t Pid;
    int Status = 0;
    // posix_spawn does not search PATH, so Argv[0] (VORN_TAC and the baseline programs) must be a
    // path to the program itself.
    if (posix_spawn(&Pid, Argv[0], &Actions, nullptr, Argv.data(), environ) != 0 || waitpid(Pid, &Status, 0) != Pid ||
        !WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
        std::abort();
    posix_spawn_file_actions_destroy(&Actions);
}

// A disk 1 image with one tactics entry of a nine-character name, so that an
// insertion under the same short name can be repeated.
const std::string& Image()
{
    // The lambda runs once, on the first call; every later benchmark gets the same image path and
    // works on the image it left. mine.tac holds 6,080 bytes, the size the entry records, so that
    // each insert or put replaces the entry with data of the same size.
    static const std::string Path = [] {
        Bytes B(901120, 0);
        const char Header[] = "disk1.dsk";
        std::copy(Header, Header + 10, B.begin() + 1024);
        B[1037] = 1;
        const char Name[] = "abcde.tac";
        std::copy(Name, Name + 10, B.begin() + 1040);
        B[1053] = 64;                 // Start 64: byte 2048
        B[1054] = 0x17, B[1055] = 0xC0; // Size 6,080
        PutFile(BenchPath("disk1.adf"), B);
        PutFile(BenchPath("mine.tac"), Bytes(6080, 7));
        return BenchPath("disk1.adf");
    }();
    return Path;
}

void Tool_Insert(benchmark::State& State)
{
    for (auto _ : State)
        RunProcess({VORN_TAC, "insert", Image(), "abcde.tac", BenchPath("mine.tac"), "abcde"});
}

void Tool_Put(benchmark::State& State)
{
    for (auto _ : State)
        RunProcess({VORN_TAC, "put", Image(), "abcde.tac", BenchPath("mine.tac")});
}

// Each iteration replaces copy.adf in the benchmark folder with a fresh copy of the image.
void Baseline_DurableCopyProcess(benchmark::State& State)
{
    for (auto _ : State)
        RunProcess({VORN_TOOL_BASELINE, "copy", Image(), BenchPath("copy.adf")});
}

// The same copy as the previous baseline, done by the C floor program, which takes only the two
// paths and no command word.
void Baseline_DurableCopyFloor(benchmark::State& State)
{
    for (auto _ : State)
        RunProcess({VORN_COPY_FLOOR, Image(), BenchPath("copy.adf")});
}

void Tool_List(benchmark::State& State)
{
    for (auto _ : State)
        RunProcess({VORN_TAC, "list", Image()});
}

void Baseline_Read2KProcess(benchmark::State& State)
{
    for (auto _ : State)
        RunProcess({VORN_TOOL_BASELINE, "head", Image()});
}

// Two formations as tactics files, for the commands that read a tactic.
const std::string& Formation(int Index)
{
    // The paths are made before the Written lambda runs, because it saves the templates to them.
    static const std::string Paths[] = {BenchPath("442.tac"), BenchPath("433.tac")};
    // Saves both formations once, on the first call; (void)Written only uses the flag.
    static const bool Written = [] {
        SaveTactics(Paths[0], MakeTemplate(0));
        SaveTactics(Paths[1], MakeTemplate(1));
        return true;
    }();
    (void)Written;
    return Paths[Index];
}

void Tool_Stats(benchmark::State& State)
{
    for (auto _ : State)
        RunProcess({VORN_TAC, "stats", Formation(0)});
}

void Tool_StatsJson(benchmark::State& State)
{
    for (auto _ : State)
        RunProcess({VORN_TAC, "stats", "--json", Formation(0)});
}

void Tool_Check(benchmark::State& State)
{
    for (auto _ : State)
        RunProcess({VORN_TAC, "check", Formation(0)});
}

void Tool_MatchupPicture(benchmark::State& State)
{
    for (auto _ : State)
        RunProcess({VORN_TAC, "matchup", Formation(0), Formation(1), "--state", "1", "--zone", "6", "-o",
                    BenchPath("matchup.png")});
}

void Tool_RenderPicture(benchmark::State& State)
{
    for (auto _ : State)
        RunProcess({VORN_TAC, "render", Formation(0), "--state", "1", "--zone", "6", "-o", BenchPath("render.png")});
}

// Runs during static initialization, so the benchmarks, ratios and budget are registered before
// the benchmarks run. UseRealTime makes Google Benchmark report each name with "/real_time", which
// is why the ratios use that suffix.
const bool Registered = [] {
    for (auto* B : {benchmark::RegisterBenchmark("Tool_Insert", Tool_Insert),
                    benchmark::RegisterBenchmark("Tool_Put", Tool_Put),
                    benchmark::RegisterBenchmark("Baseline_DurableCopyProcess", Baseline_DurableCopyProcess),
                    benchmark::RegisterBenchmark("Baseline_DurableCopyFloor", Baseline_DurableCopyFloor),
                    benchmark::RegisterBenchmark("Tool_List", Tool_List),
                    benchmark::RegisterBenchmark("Baseline_Read2KProcess", Baseline_Read2KProcess),
                    benchmark::RegisterBenchmark("Tool_Stats", Tool_Stats),
                    benchmark::RegisterBenchmark("Tool_StatsJson", Tool_StatsJson),
                    benchmark::RegisterBenchmark("Tool_Check", Tool_Check),
                    benchmark::RegisterBenchmark("Tool_MatchupPicture", Tool_MatchupPicture),
                    benchmark::RegisterBenchmark("Tool_RenderPicture", Tool_RenderPicture)})
        B->Unit(benchmark::kMillisecond)->UseRealTime();
    // Names as reported: timed by the wall clock (the work is in the child).
    AddRatio({"vorn-tac insert / durable copy of the image (processes)", "Tool_Insert/real_time",
              "Baseline_DurableCopyProcess/real_time", 1.5});
    // Compares each tool command against one and the same durable-copy baseline. For example, 30
    // ms against 20 ms gives a ratio of 1.5, the target here.
    AddRatio({"vorn-tac put / durable copy of the image (processes)", "Tool_Put/real_time",
              "Baseline_DurableCopyProcess/real_time", 1.5});
    // Against the least a process must do for a durable change, in C.
    AddRatio({"vorn-tac insert / durable copy in C (processes)", "Tool_Insert/real_time",
              "Baseline_DurableCopyFloor/real_time", 1.5});
    AddRatio({"vorn-tac put / durable copy in C (processes)", "Tool_Put/real_time",
              "Baseline_DurableCopyFloor/real_time", 1.5});
    // A target of 0 means the ratio is only printed, with no target to meet.
    AddRatio({"vorn-tac list / reading 2 KB (processes)", "Tool_List/real_time", "Baseline_Read2KProcess/real_time",
              0});
    // Stats is measured against check on the same formation file, so both processes pay the same
    // start-up and reading.
    AddRatio({"vorn-tac stats / vorn-tac check on a whole file (processes)", "Tool_Stats/real_time",
              "Tool_Check/real_time", 1.5});
    AddRatio({"vorn-tac stats --json / vorn-tac check (processes)", "Tool_StatsJson/real_time", "Tool_Check/real_time",
              1.5});
    // Only printed: matchup draws two formations where render draws one.
    AddRatio({"vorn-tac matchup -o picture / vorn-tac render of the same frame (processes)",
              "Tool_MatchupPicture/real_time", "Tool_RenderPicture/real_time", 0});
    // The budget is in nanoseconds: 0.3e9 ns is 0.3 s for the whole process.
    AddBudget({"vorn-tac matchup -o picture (a whole process)", "Tool_MatchupPicture/real_time", 0.3e9});
    return true;
}();

} // namespace
