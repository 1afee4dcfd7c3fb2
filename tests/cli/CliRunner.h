// Runs the real vorn-tac executable and collects what it printed.
#pragma once

#include "support/TestSupport.h"
#include "tactics/Common.h"

#include <string>
#include <vector>

struct TRun {
    int Exit = -1;
    std::string Out;
    std::string Err;
};

// Runs vorn-tac with Args in the folder Cwd ("" for the current one), feeding
// Input on standard input. With NoDisplay, the environment holds no display
// and no Qt platform, as on a server.
TRun RunTac(const std::vector<std::string>& Args, const std::string& Input = "", const std::string& Cwd = "",
            bool NoDisplay = false);
// Runs any program the same way (the staged install's copy of the tool).
TRun RunProgram(const std::string& Program, const std::vector<std::string>& Args, const std::string& Input = "",
                const std::string& Cwd = "", bool NoDisplay = false);

// A tactics set with every value drawn from the whole 16-bit range (half of
// them far outside the pitch), the extremes included.
tTactics RandomTactics(unsigned Seed);

// The bytes of a tactics file holding a native-order set.
Bytes TacticsFileBytes(const tTactics& Tactics);

// Standard error without the warnings (lines "vorn-tac: warning: ..."), which
// files with positions off the pitch give.
std::string WithoutWarnings(const std::string& Err);

// Prints a run for a failing expectation.
std::string Describe(const TRun& R);
