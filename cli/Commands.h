// The commands of vorn-tac. Each takes the arguments after its name and
// returns the exit status; failures are exceptions (EUsage for a wrong
// command line), which the caller reports.
#pragma once

#include "tactics/Common.h"

#include <functional>
#include <string>
#include <vector>

class TCommandLine;

using TArgs = std::vector<std::string>;
using TRunFunction = int (*)(const TArgs& Args);

int CmdNew(const TArgs& Args);
int CmdList(const TArgs& Args);
int CmdExtract(const TArgs& Args);
int CmdInsert(const TArgs& Args);
int CmdPut(const TArgs& Args);
// The commands that paint: defined by the painting helper (paint/); in the
// tool they hand the whole command line to it.
int CmdRender(const TArgs& Args);
int CmdSheet(const TArgs& Args);
int CmdAnimate(const TArgs& Args);
int CmdExport(const TArgs& Args);
int CmdImport(const TArgs& Args);
int CmdShare(const TArgs& Args);
int CmdDiff(const TArgs& Args);
int CmdCheck(const TArgs& Args);
int CmdStates(const TArgs& Args);
int CmdMirror(const TArgs& Args);
int CmdPairs(const TArgs& Args);
int CmdFill(const TArgs& Args);
int CmdCopyState(const TArgs& Args);
int CmdStats(const TArgs& Args);
int CmdRoles(const TArgs& Args);
int CmdBlend(const TArgs& Args);
// matchup paints only with -o: the tool hands it to the painting helper
// then, and runs it itself otherwise.
int CmdMatchup(const TArgs& Args);

struct TMatchUp;
struct TOptionSpec;

// What matchup's picture needs from the painting helper: a check of OUT
// before any file is read, and the painting and writing of the picture.
struct TMatchupPainter {
    std::function<void(const std::string& Out)> Check;
    std::function<void(const tTactics& Ours, const TMatchUp& M, const std::string& Out, int Scale)> Paint;
};
const std::vector<TOptionSpec>& MatchupOptions();
// matchup on its arguments; Painter is used only when -o is given.
int MatchupCommand(const TArgs& Args, const TMatchupPainter& Painter);

// check on a tactics file (Path as the user named it, Real as InputPath gave
// it): the findings printed, exit status 0 with notes only, 1 with a warning.
int CheckTacticsFile(const std::string& Path, const std::string& Real, bool Json, int MaxJump);

// Loads a tactics file (native order, or file order without Swap), "-" for
// standard input; an input/output error names the file.
tTactics LoadTacticsArg(const std::string& Path, bool Swap = true);

// A game state given by its position 0 to 17 in the editor's list or by its
// name in any case; EUsage naming What otherwise, with the name meant where
// one is close.
int ParseStateArg(const std::string& S, const std::string& What = "--state");

// The bytes of a tactics file holding a native-order set.
std::string TacticsFileText(const tTactics& Tactics);

// A command that changes a tactics file: FILE is read, changed and written to
// OUT (-o) or back over FILE. FILE itself is rewritten under its lock from the
// read to the write, so that nothing written meanwhile is lost; standard
// input ("-") goes to standard output. An existing OUT needs --force.
void ChangeTacticsFile(const TCommandLine& Cmd, const std::string& Source,
                       const std::function<void(tTactics&)>& Change);
