// share: a tactics file as a share link, and a share link back into a file.
#include "CommandLine.h"
#include "Commands.h"
#include "Streams.h"

#include "platform/FileIO.h"
#include "platform/Paths.h"
#include "tactics/ShareLink.h"

#include <cstring>

// There are two modes. With --open, the link is turned back into a tactics file written to -o, and
// FILE and --page are refused. Without it, FILE, or standard input for "-", becomes a link on
// standard output, and -o and -f are refused.
int CmdShare(const TArgs& Args)
{
    const TCommandLine Cmd(
        Args, {{"page", 0, true}, {"open", 0, true}, {"output", 'o', true}, {"force", 'f', false}}, 0, 1);
    if (Cmd.Has("open")) {
        if (!Cmd.Positional().empty())
            throw EUsage("--open takes the link, and no FILE");
        if (Cmd.Has("page"))
            throw EUsage("--page belongs to making a link, not to --open");
        if (!Cmd.Has("output"))
            throw EUsage("--open needs -o OUT.tac, the tactics file to write");
        const std::string Target = Cmd.Value("output");
        CheckOutputTarget(Target, TOutputKind::Binary);
        // The link is read first, as import reads its input first.
        const TSharedTactic Shared = OpenShareLink(Cmd.Value("open"));
        CheckNewFile(Target, Cmd.Has("force"));
        WriteNewOutput(Target, std::string(Shared.FileBytes.begin(), Shared.FileBytes.end()), TOutputKind::Binary,
                       Cmd.Has("force"));
        return 0;
    }
    if (Cmd.Has("output") || Cmd.Has("force"))
        throw EUsage("-o and -f belong to --open LINK");
    // FILE is optional to the parser only because --open takes none; making a link needs it.
    if (Cmd.Positional().empty())
        throw EUsage("too few arguments");
    const std::string& Source = Cmd.Arg(0);
    // The file is loaded unswapped and copied byte for byte, so the link carries the file's bytes
    // in file order.
    const tTactics FileOrder = LoadTacticsArg(Source, /*Swap=*/false);
    std::vector<uint8_t> Bytes(sizeof FileOrder);
    std::memcpy(Bytes.data(), &FileOrder, sizeof FileOrder);
    // Only the file name, without directories, travels with the link; standard input gives no
    // name.
    const std::string Name = Source == "-" ? "" : ExtractFileName(Source);
    WriteStdout(MakeShareLink(Bytes, Name, Cmd.Value("page")) + "\n");
    return 0;
}
