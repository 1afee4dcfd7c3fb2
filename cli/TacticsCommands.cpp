// The commands that work on tactics files alone.
#include "CommandLine.h"
#include "Commands.h"
#include "TacticsDiff.h"
#include "TacticsJson.h"

#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "tactics/Common.h"

#include <cerrno>
#include <cstdio>

namespace {

// A tactics set in JSON is about 60 KB; anything far beyond is not one, and
// reading it whole would only waste memory.
constexpr size_t MaxJsonSize = 16 * 1024 * 1024;

tTactics Load(const std::string& FileName)
{
    tTactics T;
    LoadTactics(FileName, T, /*Swap=*/true);
    return T;
}

} // namespace

void WriteStdout(const std::string& Text)
{
    if (!Text.empty() && std::fwrite(Text.data(), 1, Text.size(), stdout) != Text.size())
        throw InOutErrorFromErrno(errno, "");
    if (std::fflush(stdout) != 0)
        throw InOutErrorFromErrno(errno, "");
}

void WriteWholeFile(const std::string& Path, const std::string& Data)
{
    if (Path == "-")
        WriteStdout(Data);
    else
        AtomicWriteFile(Path, Data.data(), Data.size());
}

int CmdNew(const TArgs& Args)
{
    const TCommandLine Cmd(Args, {}, 1, 1);
    CreateTacticsFile(Cmd.Arg(0));
    return 0;
}

int CmdExport(const TArgs& Args)
{
    const TCommandLine Cmd(Args, {{"-o", true}}, 1, 1);
    WriteWholeFile(Cmd.Value("-o", "-"), TacticsToJson(Load(Cmd.Arg(0))));
    return 0;
}

int CmdImport(const TArgs& Args)
{
    const TCommandLine Cmd(Args, {}, 2, 2);
    const std::string& Source = Cmd.Arg(0);
    const tTactics T =
        TacticsFromJson(ReadWholeFile(Source, MaxJsonSize), Source == "-" ? "standard input" : Source);
    SaveTactics(Cmd.Arg(1), T);
    return 0;
}

int CmdDiff(const TArgs& Args)
{
    const TCommandLine Cmd(Args, {}, 2, 2);
    const tTactics A = Load(Cmd.Arg(0));
    const tTactics B = Load(Cmd.Arg(1));
    std::string Out;
    const std::vector<std::string> Lines = DiffTactics(A, B);
    for (const std::string& L : Lines)
        Out += L + "\n";
    WriteStdout(Out);
    return Lines.empty() ? 0 : 1;
}
