// Positions the session tests start from.
#pragma once

#include "tactics/Common.h"
#include "tactics/TacticsStore.h"

#include <memory>

inline tPitchPoint Pt(int X, int Y) { return {static_cast<int16_t>(X), static_cast<int16_t>(Y)}; }

// Every position different, all on the pitch, no two frames alike.
inline tTactics Distinct()
{
    tTactics T;
    for (int P = 1; P <= PlayerCount; ++P)
        for (int F = 1; F <= FrameCount; ++F)
            T.At(P, F) = Pt(P * 80 + F % 7, F * 9);
    return T;
}

// A set held in memory, as a file would hold it: what a session that saves
// nowhere on disk is opened on.
inline std::shared_ptr<TTacticsMemoryStore> MemoryStore(const tTactics& T)
{
    tTactics FileOrder = T;
    ConvertTacticsByteOrder(FileOrder);
    return std::make_shared<TTacticsMemoryStore>(FileOrder, "team.tac");
}
