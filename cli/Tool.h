// The commands of vorn-tac: their names, usage and help. Shared by the tool
// and by its painting helper, which runs the commands that paint (render,
// sheet, animate) so that the tool itself never loads Qt.
#pragma once

#include "Commands.h"

#include <cstddef>
#include <string>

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

extern const TCommand Commands[];
extern const size_t CommandCount;

const TCommand* FindCommand(const std::string& Name);

// "usage: vorn-tac COMMAND ..." and every command's summary.
std::string ToolHelp();
// The short usage printed when no command is given.
std::string ShortUsage();
// "usage: vorn-tac <usage>" and the command's help.
std::string CommandHelp(const TCommand& C);
