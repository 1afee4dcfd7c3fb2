// Where an editor's tactics set comes from and goes back to when it is not a
// tactics file of its own: for instance one entry of a disk image.
#pragma once

#include "tactics/Common.h"

#include <string>

class TTacticsStore {
public:
    virtual ~TTacticsStore() = default;
    // What the editor's title names between its brackets.
    virtual std::string DisplayName() const = 0;
    // Reads the set in native order; raises with a finished message when the
    // data cannot be used (as LoadTactics does for a file).
    virtual void Load(tTactics& Native) = 0;
    // Writes a native-order set back whole; raises with a finished message
    // and leaves the store as it was when it cannot.
    virtual void Save(const tTactics& Native) = 0;
};
