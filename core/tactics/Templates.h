// Ready-made tactics for the common formations: complete files to start from.
// Each is built from a few anchors per state through Fill, so the team shifts
// with the ball, and made symmetric for its pairs (mirroring it with them
// gives it back). Kick-offs keep everyone in the team's own half.
#pragma once

#include "tactics/Common.h"
#include "tactics/Pairs.h"

#include <string>

struct TTemplateInfo {
    const char* Name;    // "4-4-2"
    const char* Summary; // one line for a list
    const char* Pairs;   // as PairsText writes them
};

constexpr int TemplateCount = 5;
extern const TTemplateInfo Templates[TemplateCount];

// The template's index by name, or -1.
int FindTemplate(const std::string& Name);

// The whole tactics set of template Index (0..TemplateCount - 1).
tTactics MakeTemplate(int Index);

// The pairs template Index is built for (and infers).
TPairs TemplatePairs(int Index);
