// vorn-tac: everything the windows do with tactics files and disk images,
// from the command line, plus pictures, a text form and checks.
#include "CommandLine.h"
#include "Commands.h"

#include "platform/Errors.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

namespace {

struct TCommand {
    const char* Name;
    const char* Usage;   // after "vorn-tac "
    const char* Summary; // one line for the tool's help
    const char* Help;    // the rest of the command's help
    int (*Run)(const TArgs&);
    int TroubleStatus;   // exit status when the command fails
};

const TCommand Commands[] = {
    {"new", "new FILE", "write a tactics file with the default line-up",
     "Writes FILE (6,080 bytes) holding the default line-up, the ten players in a\n"
     "row near the bottom of the pitch in every frame, replacing any file there.\n",
     CmdNew, 1},
    {"list", "list [--all] IMAGE", "list the tactics entries of a disk image",
     "Prints the tactics entries of the disk image IMAGE, one per line, upper-cased,\n"
     "in directory order, duplicates included.\n\n"
     "  --all   print every directory entry instead: its position (from 1), its\n"
     "          name as stored, Start and Size, separated by tabs\n\n"
     "Control characters and backslashes in names are shown as \\xNN.\n",
     CmdList, 1},
    {"extract", "extract IMAGE ENTRY FILE", "copy a tactics entry out of a disk image",
     "Writes the 6,080 bytes of the tactics entry ENTRY of the disk image IMAGE to\n"
     "FILE, replacing any file there. ENTRY is matched against the upper-cased entry\n"
     "names after upper-casing its letters a to z; the first match is taken.\n",
     CmdExtract, 1},
    {"insert", "insert IMAGE ENTRY FILE NAME", "put a tactics file into a disk image",
     "Replaces the tactics entry ENTRY of the disk image IMAGE with the tactics file\n"
     "FILE and renames it after the short name NAME (at most five characters,\n"
     "trimmed and lower-cased), rewriting every reference to the old name inside\n"
     "the image. Nothing is asked; the image is replaced as a whole, so a failure\n"
     "leaves it as it was.\n",
     CmdInsert, 1},
    {"render", "render FILE -o OUT.png [--state S] [--zone Z] [--frame F] [--scale K]",
     "paint one frame as the editor shows it",
     "Paints one frame of the tactics file FILE as the editor's pitch view shows it,\n"
     "with the zones, highlight and borders of the chosen state and zone, and writes\n"
     "it to OUT.png (254K x 366K pixels).\n\n"
     "  --state S   the game state: its position 0 to 17 in the editor's list, or its\n"
     "              name (\"Taking Corners\"); default 0, \"No Possession\"\n"
     "  --zone Z    the zone of that state, from 1; default 1\n"
     "  --frame F   the frame 1 to 152; picks the state and zone that own it\n"
     "  --scale K   a whole zoom factor 1 to 16; default 1\n",
     CmdRender, 1},
    {"sheet", "sheet FILE -o OUT.png", "paint all 152 frames on one picture",
     "Paints every frame of the tactics file FILE as the editor shows it, grouped by\n"
     "game state in the editor's order, each labelled with its state, zone and frame,\n"
     "and writes the picture to OUT.png.\n",
     CmdSheet, 1},
    {"export", "export FILE [-o OUT.json]", "write a tactics file as JSON",
     "Writes the tactics file FILE as JSON to OUT.json, or to standard output.\n"
     "The JSON holds \"format\": \"vorn-tactics\", \"version\": 1 and \"frames\": 152\n"
     "objects {\"frame\", \"state\", \"zone\", \"players\": [{\"shirt\", \"x\", \"y\"}, ...]}.\n",
     CmdExport, 1},
    {"import", "import IN.json FILE", "write a tactics file from JSON",
     "Reads JSON as written by export (\"-\" reads standard input) and writes the\n"
     "tactics file FILE. Every frame and every shirt must appear exactly once and\n"
     "every position must fit a signed 16-bit integer; otherwise nothing is written\n"
     "and the message says which frame and shirt is wrong.\n",
     CmdImport, 1},
    {"diff", "diff A B", "show where two tactics files differ",
     "Prints one line for each frame and player whose position differs between the\n"
     "tactics files A and B: frame, state, zone, shirt, old and new position.\n"
     "Exit status: 0 when the files are equal, 1 when they differ, 2 on trouble.\n",
     CmdDiff, 2},
    {"check", "check IMAGE", "check a disk image without changing it",
     "Checks the disk image IMAGE: its size and header, the directory, and for each\n"
     "tactics entry its size, whether its data lie inside the image, whether its\n"
     "name has nine characters (as every name the insertion writes), and how many\n"
     "references in the image name it. An entry named like an earlier one cannot be\n"
     "reached: every operation by name takes the first. Exit status: 0 when every\n"
     "tactics entry can be extracted and replaced, 1 otherwise.\n",
     CmdCheck, 1},
};

const char* const Program = "vorn-tac";

const TCommand* FindCommand(const std::string& Name)
{
    for (const TCommand& C : Commands)
        if (Name == C.Name)
            return &C;
    return nullptr;
}

std::string ToolHelp()
{
    std::string S = std::string("usage: ") + Program + " COMMAND [ARGUMENTS]\n       " + Program +
                    " --help | --version\n\nWorks on VORN! tactics files (.tac) and on disk images of the "
                    "game's first\ndisk (.adf).\n\nCommands:\n";
    for (const TCommand& C : Commands) {
        std::string Name = C.Name;
        Name.resize(10, ' ');
        S += "  " + Name + C.Summary + "\n";
    }
    S += std::string("\nRun '") + Program + " COMMAND --help' for a command's arguments.\n";
    return S;
}

void PrintError(const std::string& Message)
{
    std::fprintf(stderr, "%s: %s\n", Program, ErrorBoxText(Message).c_str());
}

int UsageError(const std::string& Message, const std::string& Usage)
{
    std::fprintf(stderr, "%s: %s\nusage: %s %s\n", Program, Message.c_str(), Program, Usage.c_str());
    return 2;
}

int Run(int argc, char** argv)
{
    const TArgs All(argv + 1, argv + argc);
    if (All.empty())
        return UsageError("no command given", "COMMAND [ARGUMENTS] (see --help)");
    const std::string& First = All[0];
    if (First == "--help" || First == "-h") {
        WriteStdout(ToolHelp());
        return 0;
    }
    if (First == "--version") {
        WriteStdout(std::string(Program) + " " VORN_TAC_VERSION "\n");
        return 0;
    }
    const TCommand* C = FindCommand(First);
    if (!C)
        return UsageError("unknown command '" + First + "'", "COMMAND [ARGUMENTS] (see --help)");
    const TArgs Args(All.begin() + 1, All.end());
    if (AsksForHelp(Args)) {
        WriteStdout(std::string("usage: ") + Program + " " + C->Usage + "\n\n" + C->Help);
        return 0;
    }
    try {
        return C->Run(Args);
    } catch (const EUsage& E) {
        return UsageError(std::string(C->Name) + ": " + E.what(), C->Usage);
    } catch (const EAbort&) {
        return C->TroubleStatus;
    } catch (const std::exception& E) {
        PrintError(E.what());
        return C->TroubleStatus;
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Short names are lower-cased by the user's locale, as the windows do.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        PrintError("Out of memory");
    } catch (const std::exception& E) {
        PrintError(E.what());
    }
    return 1;
}
