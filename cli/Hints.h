// What the tool says beyond the windows' messages: hints for the usual
// mistakes on the command line (a mistyped command, arguments in the wrong
// order, a folder where a file belongs, a folder that does not exist, a
// tactics file where JSON belongs), entry names typed back as short as the
// game's padded names read, and warnings about positions off the pitch.
// Hints never change what a command does or its exit status: they only say
// the failure in words that tell what to do, still naming the file.
#pragma once

#include "Tool.h"

#include "diskimage/AdfImage.h"
#include "tactics/Common.h"

#include <string>
#include <vector>

// The name of Names closest to a mistyped one, case aside ("Attacking
// Corners" for "atacking corners"), or "" when none is close enough to be
// meant.
std::string NearestName(const std::string& Typed, const std::vector<std::string>& Names);

// The command closest to a mistyped one ("list" for "lst"), or "" when none
// is close enough to be meant.
std::string NearestCommand(const std::string& Typed);

// The failure Message of command C run on Args, rewritten where the
// arguments show a usual mistake; Message itself otherwise.
std::string HintedMessage(const TCommand& C, const TArgs& Args, const std::string& Message);

// An upper-cased entry name with the spaces before its ".TAC" removed: the
// game pads short names ("ATT  .TAC"), people type them without ("ATT.TAC").
std::string UnpaddedEntryName(const std::string& UpperName);

// The tactics entry a typed (upper-cased) name selects among the image's
// upper-cased tactics entry names: the name itself when an entry has it,
// else the first entry whose name matches it with the padding removed on
// both sides, else the name itself (which the operation then reports).
std::string MatchEntryName(const std::vector<std::string>& UpperNames, const std::string& Selected);

// The same on an image file (as the core reads it); an image that cannot be
// listed leaves the name as it is, for the operation to report.
std::string StoredEntryName(const std::string& ImagePath, const std::string& Selected);
// The same on an image already read.
std::string StoredEntryName(const TAdfImageData& Image, const std::string& Selected);

// Warnings for positions off the pitch (X outside 0..912, Y outside 0..1392),
// one per position in frame order, naming frame, shirt and value.
std::vector<std::string> OffPitchWarnings(const tTactics& Tactics);

// Warnings for players of Frame whose centre falls outside a W x H picture
// whose pitch is drawn at PitchRect (view pixels).
std::vector<std::string> OutsidePictureWarnings(const tTactics& Tactics, int Frame, const TRect& PitchRect, int W,
                                                int H);

// Prints "vorn-tac: warning: <line>" on standard error for each line, at most
// Max of them, then one that counts the rest.
void PrintWarnings(const std::vector<std::string>& Lines, size_t Max = 20);
