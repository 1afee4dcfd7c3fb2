// One tactics entry of a disk image as the set an editor works on: read from
// the entry's data, written back over them by a put that keeps the entry's
// name, the directory and every reference. A save first makes sure the
// image still holds what was loaded (or last saved): an image changed
// underneath is refused and nothing is written.
#pragma once

#include "AdfImage.h"
#include "tactics/TacticsStore.h"

#include <string>

class TAdfEntryStore : public TTacticsStore {
public:
    // ImagePath as the maintenance dialog holds it; EntryName as listed.
    TAdfEntryStore(std::string ImagePath, std::string EntryName);

    // "team1.tac in disk1.adf": both names in lower case, the entry's decoded
    // from the image's single-byte text.
    std::string DisplayName() const override;
    void Load(tTactics& Native) override;
    void Save(const tTactics& Native) override;
    std::string OriginPath() const override;
    std::string OriginEntry() const override { return FEntryName; }

    const std::string& ImagePath() const { return FImagePath; }
    const std::string& EntryName() const { return FEntryName; }

private:
    std::string FImagePath;
    std::string FEntryName;
    TTacticsEntryState FExpected; // what the image held when loaded or last saved
    bool FLoaded = false;
};
