// The text form of a tactics set: JSON that diffs well in version control.
//
//   {"format": "vorn-tactics", "version": 1, "frames": [
//     {"frame": 1, "state": "No Possession", "zone": 1, "players": [
//       {"shirt": 2, "x": 0, "y": 1376}, ... shirt 11 ]}, ... frame 152 ]}
//
// One player per line, so a moved player is a one-line change.
#pragma once

#include "Common.h"

#include <string>

// The set (native order) as JSON text, frames in frame order.
std::string TacticsToJson(const tTactics& Tactics);

// Reads the JSON text back. Every frame 1..152 must appear exactly once, each
// with every shirt 2..11 exactly once, every x and y a whole number within
// the signed 16-bit range; "state" and "zone", where present, must name the
// frame's own; no object may give a key twice. Otherwise raises EFOpenError
// saying which frame and shirt (and key) is wrong, SourceName in front.
tTactics TacticsFromJson(const std::string& Text, const std::string& SourceName);
