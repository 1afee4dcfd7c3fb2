// The commands of vorn-tac: their names, usage and help, and how one is run
// and its failure reported. Shared by the tool and by its painting helper,
// which runs the commands that paint (render, sheet, animate) so that the tool
// itself never loads Qt.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

using TArgs = std::vector<std::string>;
using TRunFunction = int (*)(const TArgs& Args);

struct TCommand {
    const char* Name;
    const char* Usage;   // after "vorn-tac "
    const char* Summary; // one line for the tool's help
    const char* Help;    // the rest of the command's help
    int TroubleStatus;   // exit status when the command fails
    bool Paints;         // run by the painting helper
    TRunFunction Run;    // the command itself; in vorn-tac, a painting
                         // command's hands the command line to the helper
};

extern const char* const Program;
extern const TCommand Commands[];
extern const size_t CommandCount;

const TCommand* FindCommand(const std::string& Name);

// "usage: vorn-tac COMMAND ..." and every command's summary.
std::string ToolHelp();
// The short usage printed when no command is given.
std::string ShortUsage();
// "usage: vorn-tac <usage>" and the command's help.
std::string CommandHelp(const TCommand& C);

// Prints "vorn-tac: <message>" on standard error, as the error box shows it,
// control characters escaped.
void PrintError(const std::string& Message);

// Runs one command on the arguments after its name: its help when asked, else
// Run, reporting a failure; returns the exit status.
int RunCommand(const TCommand& C, TRunFunction Run, const TArgs& Args);

// Makes sure the three standard streams are open: a closed one is held by
// /dev/null opened the wrong way round, so that no file the tool opens takes
// its place and a write to a closed standard output fails as it should.
void GuardStandardStreams();
