// vorn-tac as the shell runs it: a whole process each time, beside a baseline
// process in the same run that does the least such a command must do.
#include "BenchSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

void RunProcess(std::vector<std::string> Args)
{
    std::vector<char*> Argv;
    for (std::string& A : Args)
        Argv.push_back(&A[0]);
    Argv.push_back(nullptr);
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t Pid;
    int Status = 0;
    if (posix_spawn(&Pid, Argv[0], &Actions, nullptr, Argv.data(), environ) != 0 || waitpid(Pid, &Status, 0) != Pid ||
        !WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
        std::abort();
    posix_spawn_file_actions_destroy(&Actions);
}

// A disk 1 image with one tactics entry of a nine-character name, so that an
// insertion under the same short name can be repeated.
const std::string& Image()
{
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

void Baseline_DurableCopyProcess(benchmark::State& State)
{
    for (auto _ : State)
        RunProcess({VORN_TOOL_BASELINE, "copy", Image(), BenchPath("copy.adf")});
}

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

const bool Registered = [] {
    for (auto* B : {benchmark::RegisterBenchmark("Tool_Insert", Tool_Insert),
                    benchmark::RegisterBenchmark("Tool_Put", Tool_Put),
                    benchmark::RegisterBenchmark("Baseline_DurableCopyProcess", Baseline_DurableCopyProcess),
                    benchmark::RegisterBenchmark("Baseline_DurableCopyFloor", Baseline_DurableCopyFloor),
                    benchmark::RegisterBenchmark("Tool_List", Tool_List),
                    benchmark::RegisterBenchmark("Baseline_Read2KProcess", Baseline_Read2KProcess)})
        B->Unit(benchmark::kMillisecond)->UseRealTime();
    // Names as reported: timed by the wall clock (the work is in the child).
    AddRatio({"vorn-tac insert / durable copy of the image (processes)", "Tool_Insert/real_time",
              "Baseline_DurableCopyProcess/real_time", 1.5});
    AddRatio({"vorn-tac put / durable copy of the image (processes)", "Tool_Put/real_time",
              "Baseline_DurableCopyProcess/real_time", 1.5});
    // Against the least a process must do for a durable change, in C.
    AddRatio({"vorn-tac insert / durable copy in C (processes)", "Tool_Insert/real_time",
              "Baseline_DurableCopyFloor/real_time", 1.5});
    AddRatio({"vorn-tac put / durable copy in C (processes)", "Tool_Put/real_time",
              "Baseline_DurableCopyFloor/real_time", 1.5});
    AddRatio({"vorn-tac list / reading 2 KB (processes)", "Tool_List/real_time", "Baseline_Read2KProcess/real_time",
              0});
    return true;
}();

} // namespace
