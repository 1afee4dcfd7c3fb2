// Unsaved work kept where a crash, a kill or a logout cannot take it: one
// recovery file per open document in the program's state folder
// ($XDG_STATE_HOME/vorn-ed/recovery, by default ~/.local/state/...), never in
// or beside the user's own file. Each is written whole through the one write
// routine and carries a checksum; a lock file beside it is held for as long
// as the program that keeps it lives, so that only the work of programs that
// have ended is ever offered back.
#pragma once

#include "tactics/Common.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Where the document came from and what it held when last read or saved.
struct TRecoveryRecord {
    std::string Origin;  // the tactics file or disk image, as an absolute path; empty: never saved
    std::string Entry;   // the entry of the image; empty for a tactics file
    std::string Name;    // what the question calls it ("attack.tac")
    int64_t SavedAt = 0; // when the work was kept, seconds since 1970 (UTC)
    // The origin as it stood on disk when the work was opened or last saved
    // (size, modification time in nanoseconds); a different one now means
    // somebody changed it since. Size -1: nothing known.
    int64_t OriginSize = -1;
    int64_t OriginMTimeNs = 0;
    tTactics Tactics{}; // the work, in native order
};

// The state folder's recovery folder; empty when neither XDG_STATE_HOME nor
// HOME gives an absolute path.
std::string RecoveryFolder();

// The size and modification time of a file now (Size -1 when it cannot be
// read), for TRecoveryRecord's OriginSize and OriginMTimeNs.
void StampOrigin(const std::string& Path, int64_t& Size, int64_t& MTimeNs);

// The recovery file of one document, kept for as long as the document is
// open. The first Keep makes the file and takes its lock; Discard (after a
// save, or when the person throws the work away) removes both. Destroying a
// keeper that still holds work leaves the file for the next start: that is
// the point of it.
class TRecoveryKeeper {
public:
    explicit TRecoveryKeeper(std::string Folder = RecoveryFolder());
    ~TRecoveryKeeper();
    TRecoveryKeeper(const TRecoveryKeeper&) = delete;
    TRecoveryKeeper& operator=(const TRecoveryKeeper&) = delete;

    // Writes the work; raises EInOutError when it cannot (the caller says so
    // once and goes on). Does nothing without a folder.
    void Keep(const TRecoveryRecord& Record);
    void Discard();
    // The recovery file, once one is kept.
    const std::string& Path() const { return FPath; }
    bool Holding() const { return !FPath.empty(); }

private:
    friend bool AdoptRecovery(TRecoveryKeeper& Keeper, const std::string& Path);
    void Claim(const std::string& Name);
    std::string FFolder;
    std::string FPath;
    int FLockFd = -1;
};

// The work a recovery file holds: raises EFOpenError with what is wrong with
// it (unreadable, not one of ours, cut short, its checksum not matching).
TRecoveryRecord ReadRecoveryFile(const std::string& Path);

// Recovery files whose programs have ended, oldest first. A file that cannot
// be used is moved into the folder's "damaged" folder (kept for a person to
// look at, never applied nor offered again) and described in Damaged.
struct TRecoveryOffer {
    std::string Path;
    TRecoveryRecord Record;
};
std::vector<TRecoveryOffer> FindRecoveries(const std::string& Folder, std::vector<std::string>* Damaged = nullptr);

// Takes an offered recovery for this program: its lock is held from now on,
// so no other program offers it too. False when another program took it
// first. The keeper then goes on writing to that file.
bool AdoptRecovery(TRecoveryKeeper& Keeper, const std::string& Path);

// The question that offers work back: "attack.tac has unsaved work from 14
// Dec 2026 14:02. Restore it?", saying so when the file changed on disk
// since. The time is the local time.
std::string RecoveryQuestion(const TRecoveryRecord& Record);
// Whether the origin changed on disk since the work was opened or saved.
bool OriginChangedSince(const TRecoveryRecord& Record);

// When unsaved work is to be kept next: within a moment of the last change,
// and at least every 30 seconds while changes go on. Times in milliseconds of
// any steady clock.
class TRecoverySchedule {
public:
    static constexpr int64_t QuietMs = 2000;
    static constexpr int64_t LongestMs = 30000;
    void Changed(int64_t Now);
    // Kept (or saved, or discarded): nothing is due until the next change.
    void Kept();
    bool Pending() const { return FPending; }
    // The time the work is due; meaningful while Pending.
    int64_t Due() const;

private:
    bool FPending = false;
    int64_t FFirst = 0;
    int64_t FLast = 0;
};
