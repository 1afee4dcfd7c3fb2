// vorn-tac: everything the windows do with tactics files and disk images,
// from the command line, plus pictures, a text form and checks. It loads no
// Qt: the commands that paint run in a helper, vorn-tac-paint, which is
// found next to the tool (in the build) or in its libexec folder (installed).
#include "CommandLine.h"
#include "Commands.h"
#include "Hints.h"
#include "Runner.h"
#include "Streams.h"

#include <cerrno>
#include <climits>
#include <clocale>
#include <cstring>
#include <string>
#include <unistd.h>

namespace {

// The command line the tool was started with, handed whole to the helper.
char** ToolArgv = nullptr;

std::string ExecutableFolder()
{
    char Buffer[PATH_MAX];
    const ssize_t N = readlink("/proc/self/exe", Buffer, sizeof Buffer - 1);
    if (N <= 0)
        return "";
    const std::string Self(Buffer, static_cast<size_t>(N));
    return Self.substr(0, Self.rfind('/'));
}

// Replaces this process by the painting helper on the same arguments.
int RunPainter()
{
    char** argv = ToolArgv;
    const std::string Folder = ExecutableFolder();
    const std::string Candidates[] = {
        Folder + "/" VORN_PAINTER_RELATIVE_DIR "/vorn-tac-paint", // installed
        Folder + "/vorn-tac-paint",                                // the build tree
    };
    for (const std::string& Painter : Candidates) {
        if (access(Painter.c_str(), X_OK) != 0)
            continue;
        argv[0] = const_cast<char*>(Painter.c_str());
        execv(Painter.c_str(), argv);
        PrintError("cannot run " + Painter + ": " + std::strerror(errno));
        return 1;
    }
    PrintError("the painting helper vorn-tac-paint is not installed (looked in " + Candidates[0] + " and " +
               Candidates[1] + ")");
    return 1;
}

int Run(int argc, char** argv)
{
    const TArgs All(argv + 1, argv + argc);
    if (All.empty()) {
        std::fprintf(stderr, "%s", ShortUsage().c_str());
        return 2;
    }
    const std::string& First = All[0];
    if (First == "--help" || First == "-h" || (First == "help" && All.size() == 1)) {
        WriteStdout(ToolHelp());
        return 0;
    }
    if (First == "--version" || First == "-V") {
        WriteStdout(std::string(Program) + " " VORN_TAC_VERSION "\n");
        return 0;
    }
    const bool Help = First == "help";
    const std::string Name = Help ? All[1] : First;
    const TCommand* C = FindCommand(Name);
    if (!C || (Help && All.size() > 2)) {
        const std::string Nearest = C ? "" : NearestCommand(Name);
        const std::string Problem = C ? "help takes one command"
                                      : "unknown command '" + Name + "'" +
                                            (Nearest.empty() ? "" : "; did you mean '" + Nearest + "'?");
        std::fprintf(stderr, "%s: %s\nusage: %s COMMAND [ARGUMENTS] (see --help)\n", Program, Problem.c_str(), Program);
        return 2;
    }
    if (Help) {
        WriteStdout(CommandHelp(*C));
        return 0;
    }
    ToolArgv = argv;
    return RunCommand(*C, C->Run, TArgs(All.begin() + 1, All.end()));
}

} // namespace

// The commands that paint run in the helper, so that the tool loads no Qt.
int CmdRender(const TArgs&)
{
    return RunPainter();
}

int CmdSheet(const TArgs&)
{
    return RunPainter();
}

int CmdAnimate(const TArgs&)
{
    return RunPainter();
}

// matchup paints only with -o; without, the tool answers itself.
int CmdMatchup(const TArgs& Args)
{
    if (TCommandLine(Args, MatchupOptions(), 2, 2).Has("output"))
        return RunPainter();
    return MatchupCommand(Args, {});
}

int main(int argc, char** argv)
{
    GuardStandardStreams();
    // Nothing here depends on the locale: names are read and printed as UTF-8.
    std::setlocale(LC_ALL, "C");
    SayWhenWaiting();
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        PrintError("Out of memory");
    } catch (const std::exception& E) {
        PrintError(E.what());
    }
    return 1;
}
