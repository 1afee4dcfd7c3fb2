// Temporary files of a write, which never outlive it: made without a name
// where the system allows it, locked before another writer can reach them,
// linked under a name of the writer's own only for the moment of a rename;
// and a file the system made through a link to a missing file, removed again
// unless the write finishes.
#pragma once

#include "WriteSignals.h"
#include "WriteSteps.h"

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace WriteParts {

// The Slot-th name a writer may link its temporary copy of Name under. Each
// is held by one writer at a time (a link never replaces a name), and by a
// locked file only; a file found there unlocked was left by a writer that is
// gone.
std::string OwnTempName(const std::string& Name, int Slot);

// Removes the temporary file Own in DirFd if its writer is gone: only while
// this process holds the file's lock, which a living writer never lets go of
// while the file has that name, and only that very file. True when the name
// may be free now.
bool RemoveLeftover(int DirFd, const std::string& Own);

// The folder and name the system resolved for the open file Fd, opened as
// Path; false when they cannot be known.
bool ResolvedName(int Fd, const std::string& Path, std::string& Dir, std::string& Name);

// A file being made in DirFd: without a name where the system allows it
// (nothing can then outlive the process), else under a name that is removed
// on every way out.
class TTemp {
public:
    TTemp(TSignalGuard& Guard, int DirFd) : FGuard(Guard), FDirFd(DirFd) {}
    ~TTemp() { Discard(); }
    TTemp(const TTemp&) = delete;
    TTemp& operator=(const TTemp&) = delete;

    // Makes the file; a named one is called Name, or a fresh random name
    // after Name when Name is taken. Returns 0 or the system error number.
    int Make(const std::string& Name, mode_t Mode)
    {
        if (MakeWithoutName(Mode))
            return 0;
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return errno;
        std::string Candidate = Name;
        std::minstd_rand Random(static_cast<unsigned>(getpid()) ^ static_cast<unsigned>(reinterpret_cast<uintptr_t>(this)));
        for (int Attempt = 0; Attempt < 100; ++Attempt) {
            if (Candidate.size() > NAME_MAX)
                return ENAMETOOLONG;
            // Signals wait until the name is known to the handler.
            FGuard.Hold(true);
            FFd = openat(FDirFd, Candidate.c_str(), O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, Mode);
            const int Err = errno;
            if (FFd >= 0)
                Register(Candidate);
            FGuard.Hold(false);
            if (FFd >= 0)
                return 0;
            if (Err != EEXIST)
                return Err;
            Candidate = Name.substr(0, NAME_MAX - 7) + "." + std::to_string(Random() % 1000000);
        }
        return EEXIST;
    }

    // Makes a file that keeps no name: unnamed from the start, or (where
    // NameAllowed) under a hidden name after Name that is removed at once.
    int MakeUnnamed(const std::string& Name, mode_t Mode, bool NameAllowed)
    {
        if (MakeWithoutName(Mode))
            return 0;
        if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
            return errno;
        if (!NameAllowed)
            return EOPNOTSUPP;
        if (const int Err = Make(Name, Mode))
            return Err;
        FGuard.Hold(true);
        const int Err = unlinkat(FDirFd, FName.c_str(), 0) == 0 ? 0 : errno;
        Forget();
        FGuard.Hold(false);
        return Err;
    }

    int Fd() const { return FFd; }
    bool Named() const { return !FName.empty(); }

    // Gives the file the name Name, which must be free. Returns 0 or the
    // system error number (EEXIST when the name is taken); the file is
    // discarded on failure.
    int InstallNew(const std::string& Name)
    {
        FGuard.Hold(true);
        const int Err = Named() ? RenameNoReplace(Name) : LinkUnnamed(Name);
        if (Err == 0 && Named())
            Forget();
        if (Err != 0)
            Discard();
        FGuard.Hold(false);
        return Err;
    }

    // Puts the file in the place of Name, which must still be the file Read
    // (the one whose lock is held). The file is locked before any other
    // writer can reach it: an unnamed one gets a name of this writer's own
    // for the moment of the rename, and once it holds Name, the next writer
    // of Name waits for this one to finish. Returns 0, ESTALE when Name means
    // another file by then, or another system error number; in both cases
    // nothing changed and the file is discarded.
    int InstallOver(const std::string& Name, const struct stat& Read)
    {
        FGuard.Hold(true);
        // A file system without locks has no writer to keep out either.
        while (flock(FFd, LOCK_EX | LOCK_NB) != 0 && errno == EINTR) {
        }
        int Err = Named() ? 0 : LinkUnderOwnName(Name);
        if (Err == 0) {
            // Writers of this program change Name only under the lock of the
            // file it holds, which this one holds: what can have changed it is
            // another program, and then the write starts over on its file.
            struct stat Now;
            if (fstatat(FDirFd, Name.c_str(), &Now, AT_SYMLINK_NOFOLLOW) != 0 || !SameInode(Now, Read))
                Err = ESTALE;
            else if (renameat(FDirFd, FName.c_str(), FDirFd, Name.c_str()) != 0)
                Err = errno;
            else
                Forget();
        }
        if (Err != 0)
            Discard();
        FGuard.Hold(false);
        return Err;
    }

    void Discard()
    {
        // The name goes while the file is still locked.
        if (Named()) {
            unlinkat(FDirFd, FName.c_str(), 0);
            Forget();
        }
        if (FFd >= 0)
            ::close(FFd);
        FFd = -1;
    }

private:
    bool MakeWithoutName(mode_t Mode)
    {
        if (!UnnamedAllowed() || access("/proc/self/fd", X_OK) != 0) {
            errno = EOPNOTSUPP;
            return false;
        }
        FFd = openat(FDirFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, Mode);
        return FFd >= 0;
    }

    // Links the unnamed, locked file beside Name under the first name of its
    // own that is free, removing on the way what writers that are gone left
    // behind. Returns 0 (the name is registered) or the system error number.
    int LinkUnderOwnName(const std::string& Name)
    {
        int Removed = 0;
        for (int Slot = 0; Slot < 64;) {
            const std::string Own = OwnTempName(Name, Slot);
            const int Err = LinkUnnamed(Own);
            if (Err == 0) {
                Register(Own);
                return 0;
            }
            if (Err != EEXIST)
                return Err;
            if (Removed < 64 && RemoveLeftover(FDirFd, Own))
                ++Removed;
            else
                ++Slot;
        }
        return EEXIST;
    }

    int LinkUnnamed(const std::string& Name)
    {
        const std::string Self = "/proc/self/fd/" + std::to_string(FFd);
        return linkat(AT_FDCWD, Self.c_str(), FDirFd, Name.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0 : errno;
    }

    int RenameNoReplace(const std::string& Name)
    {
        if (renameat2(FDirFd, FName.c_str(), FDirFd, Name.c_str(), RENAME_NOREPLACE) == 0)
            return 0;
        if (errno != EINVAL && errno != ENOSYS)
            return errno;
        // A link fails on a taken name too, so exactly one creator wins.
        if (linkat(FDirFd, FName.c_str(), FDirFd, Name.c_str(), 0) != 0)
            return errno;
        unlinkat(FDirFd, FName.c_str(), 0);
        return 0;
    }

    void Register(const std::string& Name)
    {
        FName = Name;
        NoteTempName(FDirFd, Name);
    }

    void Forget()
    {
        ForgetTempName();
        FName.clear();
    }

    TSignalGuard& FGuard;
    int FDirFd;
    int FFd = -1;
    std::string FName;
};

// A file made through a link to a missing file: removed again unless the
// write finishes.
class TCreatedThroughLink {
public:
    TCreatedThroughLink() = default;
    ~TCreatedThroughLink() { Undo(); }
    TCreatedThroughLink(const TCreatedThroughLink&) = delete;
    TCreatedThroughLink& operator=(const TCreatedThroughLink&) = delete;

    void Note(int Fd, const std::string& Path)
    {
        std::string Dir, Name;
        if (!ResolvedName(Fd, Path, Dir, Name) || Name.size() > NAME_MAX || fstat(Fd, &FSt) != 0)
            return;
        FDir.Reset(OpenFolder(Dir));
        if (FDir.Get() < 0)
            return;
        FName = Name;
        NoteCreatedName(FDir.Get(), Name);
    }
    void Keep()
    {
        ForgetCreatedName();
        FName.clear();
    }

private:
    void Undo()
    {
        if (FName.empty())
            return;
        ForgetCreatedName();
        struct stat Now;
        // Only the empty file made here; the write's own copy, once it took
        // the name, is a whole file and stays.
        if (fstatat(FDir.Get(), FName.c_str(), &Now, AT_SYMLINK_NOFOLLOW) == 0 && SameInode(Now, FSt) &&
            Now.st_size == 0)
            unlinkat(FDir.Get(), FName.c_str(), 0);
    }

    TFd FDir;
    std::string FName;
    struct stat FSt {};
};

} // namespace WriteParts
