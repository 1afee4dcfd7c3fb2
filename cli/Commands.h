// The commands of vorn-tac. Each takes the arguments after its name and
// returns the exit status; failures are exceptions (EUsage for a wrong
// command line), which the caller reports.
#pragma once

#include <string>
#include <vector>

using TArgs = std::vector<std::string>;

int CmdNew(const TArgs& Args);
int CmdList(const TArgs& Args);
int CmdExtract(const TArgs& Args);
int CmdInsert(const TArgs& Args);
int CmdRender(const TArgs& Args);
int CmdSheet(const TArgs& Args);
int CmdExport(const TArgs& Args);
int CmdImport(const TArgs& Args);
int CmdDiff(const TArgs& Args);
int CmdCheck(const TArgs& Args);

// Writes to standard output; a failed write raises EInOutError.
void WriteStdout(const std::string& Text);
// Writes bytes to a file atomically (to "-": standard output).
void WriteWholeFile(const std::string& Path, const std::string& Data);
