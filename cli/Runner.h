// How the tool and its painting helper run one command: its help when asked,
// else the command, a failure reported on standard error with the exit
// status the command gives for it.
#pragma once

#include "Tool.h"

// Runs one command on the arguments after its name: its help when asked, else
// Run, reporting a failure; returns the exit status.
int RunCommand(const TCommand& C, TRunFunction Run, const TArgs& Args);
