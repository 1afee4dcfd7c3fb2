// Where an edited tactics set comes from and goes back to: a tactics file of
// its own, or (in the disk image's layer) one entry of a disk image. The edit
// session reads and saves through this one interface.
#pragma once

#include "tactics/Common.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// Asked by a save that finds the data where they are kept changed since they
// were loaded or last saved (another program saved over them); Name is the
// store's DisplayName(). True replaces them with the set being saved, false
// gives the save up.
using TReplaceQuestion = std::function<bool(const std::string& Name)>;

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
    // Save, where data changed underneath are put to Ask first: its No
    // raises EAbort with nothing written. A store that never replaces such
    // data, or cannot tell, saves as Save does.
    virtual void SaveAsking(const tTactics& Native, const TReplaceQuestion& Ask)
    {
        (void)Ask;
        Save(Native);
    }
    // The file the set is kept in (a tactics file or a disk image) as an
    // absolute path, and the entry of an image; empty where there is none.
    virtual std::string OriginPath() const { return {}; }
    virtual std::string OriginEntry() const { return {}; }
    // False for a document that is kept nowhere yet: saving it needs a name.
    virtual bool HasPlace() const { return true; }
};

// A new document, made from a template or the default line-up and kept
// nowhere yet: "Untitled" until Save As gives it a file.
class TNewDocumentStore : public TTacticsStore {
public:
    explicit TNewDocumentStore(const tTactics& Native) : FSet(Native) {}
    std::string DisplayName() const override { return "Untitled"; }
    void Load(tTactics& Native) override { Native = FSet; }
    // Never reached through the windows, which ask for a name first.
    void Save(const tTactics& Native) override;
    bool HasPlace() const override { return false; }

private:
    tTactics FSet;
};

// A set held in memory in file order, as a tactics file holds its bytes: the
// browser page's document, and the store tests open sessions on.
class TTacticsMemoryStore : public TTacticsStore {
public:
    TTacticsMemoryStore(const tTactics& FileOrder, std::string Name);
    std::string DisplayName() const override { return FName; }
    void Load(tTactics& Native) override;
    void Save(const tTactics& Native) override;
    // The bytes as last loaded from or saved to it, in file order.
    const tTactics& FileOrder() const { return FFileOrder; }
    int SaveCount() const { return FSaveCount; }

private:
    tTactics FFileOrder;
    std::string FName;
    int FSaveCount = 0;
};

// A tactics file: read with LoadTactics, written with the one write routine.
// A save over the file it loaded (or last saved) first makes sure, under the
// file's lock, that the file still holds those bytes; one that another
// program changed meanwhile is replaced only when the question says so, and
// one that was deleted is written again.
class TTacticsFileStore : public TTacticsStore {
public:
    explicit TTacticsFileStore(std::string FileName);

    // The file's name without its folder, in lower case.
    std::string DisplayName() const override;
    void Load(tTactics& Native) override;
    // Without a question: a file changed underneath is refused with an error.
    void Save(const tTactics& Native) override;
    void SaveAsking(const tTactics& Native, const TReplaceQuestion& Ask) override;
    std::string OriginPath() const override;

    // The file read and written, as the opener named it.
    const std::string& FileName() const { return FFileName; }

private:
    std::string FFileName;
    // The file's bytes as loaded or last saved; FHasKnown false: none yet.
    tTactics FKnown{};
    bool FHasKnown = false;
};
