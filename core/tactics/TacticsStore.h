// Where an edited tactics set comes from and goes back to: a tactics file of
// its own, or (in the disk image's layer) one entry of a disk image. The edit
// session reads and saves through this one interface.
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

// A tactics file: read with LoadTactics, written with SaveTactics.
class TTacticsFileStore : public TTacticsStore {
public:
    explicit TTacticsFileStore(std::string FileName);

    // The file's name without its folder, in lower case.
    std::string DisplayName() const override;
    void Load(tTactics& Native) override;
    void Save(const tTactics& Native) override;

    // The file read and written: a save writes wherever it names then.
    const std::string& FileName() const { return FFileName; }
    std::string& FileName() { return FFileName; }

private:
    std::string FFileName;
};
