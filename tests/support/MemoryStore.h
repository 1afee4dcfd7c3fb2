// A tactics set kept in memory for a session under test: nothing is read
// from or written to disk.
#pragma once

#include "tactics/TacticsStore.h"

#include <string>

class TMemoryStore : public TTacticsStore {
public:
    explicit TMemoryStore(const tTactics& Native) : FSet(Native) {}
    std::string DisplayName() const override { return "memory"; }
    void Load(tTactics& Native) override { Native = FSet; }
    void Save(const tTactics& Native) override { FSet = Native; }
    const tTactics& Saved() const { return FSet; }

private:
    tTactics FSet;
};
