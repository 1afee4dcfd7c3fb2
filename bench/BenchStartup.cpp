// Start-up to the first paint of the main window, each time in a new process
// on the offscreen platform, beside an empty Qt window started the same way;
// the workbench alone on a file and its start page beside a main window with
// the workbench's chrome and nothing in it.
#include "BenchSupport.h"

#include "tactics/Common.h"
#include "tactics/Templates.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

// Runs the probe in the given mode (with File, if any) and waits for it;
// whether it ended well.
bool RunProbe(const std::vector<std::string>& Arguments)
{
    const std::string Probe = VORN_STARTUP_PROBE;
    std::vector<char*> Argv{const_cast<char*>(Probe.c_str())};
    for (const std::string& A : Arguments)
        Argv.push_back(const_cast<char*>(A.c_str()));
    Argv.push_back(nullptr);
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t Pid;
    const bool Started = posix_spawn(&Pid, Probe.c_str(), &Actions, nullptr, Argv.data(), environ) == 0;
    posix_spawn_file_actions_destroy(&Actions);
    int Status = 0;
    return Started && waitpid(Pid, &Status, 0) == Pid && WIFEXITED(Status) && WEXITSTATUS(Status) == 0;
}

// Runs the probe in the given mode (with File, if any); returns the seconds
// from the spawn to its report of the first paint.
double TimeToFirstPaint(const char* Mode, const std::string& File = {})
{
    int Pipe[2];
    if (pipe(Pipe) != 0)
        std::abort();
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
    // Qt's start-up notes (no runtime folder and the like) would drown the
    // benchmark's table.
    posix_spawn_file_actions_addopen(&Actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const std::string Probe = VORN_STARTUP_PROBE;
    char* Argv[] = {const_cast<char*>(Probe.c_str()), const_cast<char*>(Mode),
                    File.empty() ? nullptr : const_cast<char*>(File.c_str()), nullptr};

    const auto Start = std::chrono::steady_clock::now();
    pid_t Pid;
    if (posix_spawn(&Pid, Probe.c_str(), &Actions, nullptr, Argv, environ) != 0)
        std::abort();
    close(Pipe[1]);
    char Line[16];
    const ssize_t N = read(Pipe[0], Line, sizeof Line);
    const auto End = std::chrono::steady_clock::now();
    close(Pipe[0]);
    posix_spawn_file_actions_destroy(&Actions);
    int Status = 0;
    waitpid(Pid, &Status, 0);
    if (N <= 0 || !WIFEXITED(Status) || WEXITSTATUS(Status) != 0)
        return -1;
    return std::chrono::duration<double>(End - Start).count();
}

void RunStartup(benchmark::State& State, const char* Mode, const std::string& File = {})
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The workbench's settings (its recent list) and kept work in folders of
    // the benchmark's own, empty but for what the workbench itself leaves.
    const std::string Own = std::string(Mode) + (File.empty() ? "" : "-file");
    setenv("XDG_CONFIG_HOME", BenchPath("config-" + Own).c_str(), 1);
    setenv("XDG_STATE_HOME", BenchPath("state-" + Own).c_str(), 1);
    for (auto _ : State) {
        const double Seconds = TimeToFirstPaint(Mode, File);
        if (Seconds < 0) {
            State.SkipWithError("the probe did not paint");
            break;
        }
        State.SetIterationTime(Seconds);
    }
}

void BM_StartupEmptyWindow(benchmark::State& State) { RunStartup(State, "empty"); }
void BM_StartupButtonWindow(benchmark::State& State) { RunStartup(State, "button"); }
void BM_StartupMainWindow(benchmark::State& State) { RunStartup(State, "main"); }
void BM_StartupMainWindowWithoutDialogs(benchmark::State& State) { RunStartup(State, "main-without-dialogs"); }
BENCHMARK(BM_StartupEmptyWindow)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupButtonWindow)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupMainWindowWithoutDialogs)->UseManualTime()->Unit(benchmark::kMillisecond);

const std::string& WorkbenchFile()
{
    static const std::string Path = [] {
        const std::string P = BenchPath("alone.tac");
        SaveTactics(P, MakeTemplate(0));
        return P;
    }();
    return Path;
}

void BM_StartupWorkbenchAlone(benchmark::State& State) { RunStartup(State, "workbench", WorkbenchFile()); }
void BM_StartupStartPage(benchmark::State& State) { RunStartup(State, "workbench"); }
// The chrome of the workbench on WorkbenchFile once it has opened (menus,
// toolbar, docks and status bar), written once by a probe of its own.
const std::string& WorkbenchChrome()
{
    static const std::string Path = [] {
        const std::string P = BenchPath("workbench.chrome");
        setenv("XDG_CONFIG_HOME", BenchPath("config-chrome").c_str(), 1);
        setenv("XDG_STATE_HOME", BenchPath("state-chrome").c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        if (!RunProbe({"chrome", WorkbenchFile(), P}))
            return std::string();
        return P;
    }();
    return Path;
}

void BM_StartupBareMainWindow(benchmark::State& State)
{
    if (WorkbenchChrome().empty()) {
        State.SkipWithError("the workbench's chrome could not be taken");
        return;
    }
    RunStartup(State, "bare", WorkbenchChrome());
}
BENCHMARK(BM_StartupWorkbenchAlone)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupStartPage)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartupBareMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond);

const bool Registered = [] {
    AddRatio({"start-up to first paint / empty Qt window", "BM_StartupMainWindow/manual_time",
              "BM_StartupEmptyWindow/manual_time", 1.5});
    AddRatio({"  the same without the file dialogs module", "BM_StartupMainWindowWithoutDialogs/manual_time",
              "BM_StartupEmptyWindow/manual_time", 0});
    AddRatio({"  a window with one button / empty Qt window", "BM_StartupButtonWindow/manual_time",
              "BM_StartupEmptyWindow/manual_time", 0});
    AddRatio({"start-up to first paint / one-button window", "BM_StartupMainWindow/manual_time",
              "BM_StartupButtonWindow/manual_time", 1.1});
    AddRatio({"vorn-ed --workbench FILE to first paint / bare main window", "BM_StartupWorkbenchAlone/manual_time",
              "BM_StartupBareMainWindow/manual_time", 1.2});
    AddRatio({"vorn-ed --workbench (start page) to first paint / bare main window",
              "BM_StartupStartPage/manual_time", "BM_StartupBareMainWindow/manual_time", 1.5});
    return true;
}();

} // namespace
