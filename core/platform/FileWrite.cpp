// The one write routine (WriteFileWhole) and what it needs: the choice between
// replacing a file, cloning a synced copy onto it and rewriting it in place,
// the handling of signals while a file is written, temporary files that never
// outlive the write, the lock on a file being updated and the wait for it,
// and the fault seam of the tests.
#include "FileIO.h"
#include "FileWrite.h"
#include "Paths.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <linux/fs.h>
#include <pthread.h>
#include <random>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace {

TFileFault GFault;
bool GUnnamedAllowed = true;
TWaitHook GWaitHook;

// ---- Descriptors ----

class TFd {
public:
    explicit TFd(int Fd = -1) : FFd(Fd) {}
    ~TFd() { Reset(); }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return FFd; }
    void Reset(int Fd = -1)
    {
        if (FFd >= 0)
            ::close(FFd);
        FFd = Fd;
    }

private:
    int FFd;
};

bool SameInode(const struct stat& A, const struct stat& B)
{
    return A.st_dev == B.st_dev && A.st_ino == B.st_ino;
}

int OpenRetrying(const char* Path, int Flags, mode_t Mode = 0666)
{
    int Fd;
    do {
        Fd = ::open(Path, Flags, Mode);
    } while (Fd < 0 && errno == EINTR);
    return Fd;
}

// A folder to make files in and to sync; one that may be searched but not
// read is still good for the first.
int OpenFolder(const std::string& Dir)
{
    int Fd = OpenRetrying(Dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Fd < 0 && errno == EACCES)
        Fd = OpenRetrying(Dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return Fd;
}

// ---- Writing and syncing, with the fault seam ----

// Writes all Count bytes at Offset (at the current position for -1).
// Returns 0 or the system error number.
int WriteFully(int Fd, const uint8_t* P, size_t Count, int64_t Offset)
{
    while (Count > 0) {
        size_t Step = Count;
        const int Injected = GFault ? GFault(TFileStep::Write, Step) : 0;
        if (Injected != 0 && (Step == 0 || Step >= Count))
            return Injected;
        ssize_t N = Offset < 0 ? ::write(Fd, P, Step) : ::pwrite(Fd, P, Step, static_cast<off_t>(Offset));
        if (N < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (N == 0)
            return ENOSPC;
        P += N;
        Count -= static_cast<size_t>(N);
        if (Offset >= 0)
            Offset += N;
        if (Injected != 0)
            return Injected;
    }
    return 0;
}

// A sync that fails is a write that failed, whatever the reason (a file
// system that turned read-only meanwhile included). Only a file that offers
// no sync at all (EINVAL) has nothing to sync.
int SyncFile(int Fd)
{
    size_t Unused = 0;
    if (GFault)
        if (const int Injected = GFault(TFileStep::Sync, Unused))
            return Injected;
    int R;
    do {
        R = fsync(Fd);
    } while (R != 0 && errno == EINTR);
    if (R == 0 || errno == EINVAL)
        return 0;
    return errno;
}

// The folder's sync makes a rename or a new name last. A folder opened only
// for searching cannot be synced (EBADF): its names are as durable as the
// system makes them.
int SyncFolder(int DirFd)
{
    const int Err = SyncFile(DirFd);
    return Err == EBADF ? 0 : Err;
}

bool IsNoRoom(int Errno)
{
    return Errno == ENOSPC || Errno == EDQUOT || Errno == EFBIG;
}

// ---- What the file system offers ----

constexpr unsigned long BtrfsMagic = 0x9123683E;
constexpr unsigned long XfsMagic = 0x58465342;
constexpr unsigned long BcachefsMagic = 0xCA451A4E;
constexpr unsigned long ZfsMagic = 0x2FC12FC1;
constexpr unsigned long Ocfs2Magic = 0x7461636F;
constexpr unsigned long NfsMagic = 0x6969;
constexpr unsigned long SmbMagic = 0xFE534D42;
constexpr unsigned long CifsMagic = 0xFF534D42;

unsigned long FileSystemOf(int Fd)
{
    struct statfs Fs;
    return fstatfs(Fd, &Fs) == 0 ? static_cast<unsigned long>(Fs.f_type) : 0;
}

// Overwrites there are copy-on-write: they need new room, which no
// preallocation secures, so a file is never overwritten in place there.
bool OverwritesNeedRoom(unsigned long Fs)
{
    return Fs == BtrfsMagic || Fs == BcachefsMagic || Fs == ZfsMagic;
}

// File systems that may clone a file's data onto another file.
bool MayClone(unsigned long Fs)
{
    return OverwritesNeedRoom(Fs) || Fs == XfsMagic || Fs == Ocfs2Magic || Fs == NfsMagic || Fs == SmbMagic ||
           Fs == CifsMagic;
}

// The inode flags of an open file or folder (0 where there are none).
unsigned InodeFlags(int Fd)
{
    int Flags = 0;
    return ioctl(Fd, FS_IOC_GETFLAGS, &Flags) == 0 ? static_cast<unsigned>(Flags) : 0u;
}

// The flags an owner may set and that say how the file is kept: no dump, no
// access times, synchronous, no copy-on-write, compression and the like.
constexpr unsigned OwnerFlags = FS_SECRM_FL | FS_UNRM_FL | FS_COMPR_FL | FS_SYNC_FL | FS_NODUMP_FL |
                                FS_NOATIME_FL | FS_NOTAIL_FL | FS_NOCOW_FL | FS_NOCOMP_FL;

// Gives To (still empty: no-copy-on-write is set only then) the owner's flags
// of From. False when they cannot be had.
bool CopyOwnerFlags(int From, int To)
{
    const unsigned Wanted = InodeFlags(From) & OwnerFlags;
    const unsigned Now = InodeFlags(To);
    if ((Now & OwnerFlags) == Wanted)
        return true;
    int Flags = static_cast<int>((Now & ~OwnerFlags) | Wanted);
    return ioctl(To, FS_IOC_SETFLAGS, &Flags) == 0;
}

// A folder whose names cannot be removed or replaced (append-only or
// immutable): a temporary name made there would stay for ever.
bool FolderKeepsNames(int DirFd)
{
    return (InodeFlags(DirFd) & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
}
// ---- Signals ----

// Signals that end the program when they come from outside (a user's Ctrl-C,
// a termination): while a file is rewritten in place they are noted and acted
// on afterwards; at any other moment of a write they remove the temporary file
// first.
const int OuterSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2};
// Signals the writes themselves raise: a file size limit and a pipe without a
// reader. Held off in the writing thread, so that they are errors instead.
const int WriteSignals[] = {SIGXFSZ, SIGPIPE};

int GGuards = 0; // guards in force; only the outermost one acts
volatile sig_atomic_t GHolding = 0;
volatile sig_atomic_t GHeld = 0;
volatile sig_atomic_t GHasTemp = 0;
int GTempDir = -1;
char GTempName[NAME_MAX + 1];
// A file the routine made through a link to a missing file, removed when the
// write ends any other way than whole.
volatile sig_atomic_t GHasCreated = 0;
int GCreatedDir = -1;
char GCreatedName[NAME_MAX + 1];
struct sigaction GOldActions[NSIG];

extern "C" void OnOuterSignal(int Sig)
{
    const int Saved = errno;
    if (GHolding) {
        GHeld = Sig;
    } else {
        if (GHasTemp) {
            GHasTemp = 0;
            unlinkat(GTempDir, GTempName, 0);
        }
        if (GHasCreated) {
            GHasCreated = 0;
            unlinkat(GCreatedDir, GCreatedName, 0);
        }
        // Then whatever the signal would have done without us, once this
        // handler returns.
        sigaction(Sig, &GOldActions[Sig], nullptr);
        raise(Sig);
    }
    errno = Saved;
}

// In force for one write: catches the outer signals and holds off the write
// signals in this thread; restores everything as it was when it ends, and
// delivers an outer signal that came meanwhile.
class TSignalGuard {
public:
    TSignalGuard()
    {
        if (GGuards++ > 0)
            return;
        struct sigaction Action {};
        Action.sa_handler = OnOuterSignal;
        Action.sa_flags = SA_RESTART;
        sigfillset(&Action.sa_mask);
        for (int Sig : OuterSignals) {
            struct sigaction Old {};
            sigaction(Sig, nullptr, &Old);
            // A signal the program ignores stays ignored.
            FCaught[Sig] = Old.sa_handler != SIG_IGN;
            if (FCaught[Sig]) {
                GOldActions[Sig] = Old;
                sigaction(Sig, &Action, nullptr);
            }
        }
        sigset_t Block;
        sigemptyset(&Block);
        for (int Sig : WriteSignals)
            sigaddset(&Block, Sig);
        sigpending(&FPendingBefore);
        pthread_sigmask(SIG_BLOCK, &Block, &FOldMask);
    }

    ~TSignalGuard()
    {
        if (--GGuards > 0)
            return;
        Hold(false);
        // A file size limit or a closed pipe raised its signal as well as its
        // error: the error has been reported, the signal is dropped.
        sigset_t Pending;
        sigpending(&Pending);
        for (int Sig : WriteSignals) {
            if (sigismember(&Pending, Sig) && !sigismember(&FPendingBefore, Sig) && !sigismember(&FOldMask, Sig)) {
                sigset_t One;
                sigemptyset(&One);
                sigaddset(&One, Sig);
                const timespec Zero{0, 0};
                sigtimedwait(&One, nullptr, &Zero);
            }
        }
        pthread_sigmask(SIG_SETMASK, &FOldMask, nullptr);
        GHasTemp = 0;
        GHasCreated = 0;
        for (int Sig : OuterSignals) {
            if (!FCaught[Sig])
                continue;
            struct sigaction Now {};
            sigaction(Sig, nullptr, &Now);
            // The handler may already have handed the signal back.
            if (Now.sa_handler == OnOuterSignal)
                sigaction(Sig, &GOldActions[Sig], nullptr);
        }
    }

    TSignalGuard(const TSignalGuard&) = delete;
    TSignalGuard& operator=(const TSignalGuard&) = delete;

    // While on, an outer signal only is noted; turning it off acts on it.
    void Hold(bool On)
    {
        if (GGuards > 1)
            return;
        GHolding = On ? 1 : 0;
        if (!On && GHeld != 0) {
            const int Sig = GHeld;
            GHeld = 0;
            raise(Sig);
        }
    }

private:
    bool FCaught[NSIG] = {};
    sigset_t FOldMask;
    sigset_t FPendingBefore;
};

// ---- Temporary files ----

// The Slot-th name a writer may link its temporary copy of Name under. Each
// is held by one writer at a time (a link never replaces a name), and by a
// locked file only; a file found there unlocked was left by a writer that is
// gone.
std::string OwnTempName(const std::string& Name, int Slot)
{
    const std::string Suffix = (Slot == 0 ? std::string() : "." + std::to_string(Slot)) + ".vorn~";
    if (1 + Name.size() + Suffix.size() <= NAME_MAX)
        return "." + Name + Suffix;
    // A long name keeps its start and a hash of the whole.
    uint32_t Hash = 2166136261u;
    for (unsigned char C : Name)
        Hash = (Hash ^ C) * 16777619u;
    char Hex[9];
    std::snprintf(Hex, sizeof Hex, "%08x", Hash);
    return "." + Name.substr(0, NAME_MAX - 1 - 9 - Suffix.size()) + "." + Hex + Suffix;
}

// Removes the temporary file Own in DirFd if its writer is gone: only while
// this process holds the file's lock, which a living writer never lets go of
// while the file has that name, and only that very file. True when the name
// may be free now.
bool RemoveLeftover(int DirFd, const std::string& Own)
{
    TFd Fd(openat(DirFd, Own.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (Fd.Get() < 0)
        return errno == ENOENT;
    struct stat Open;
    struct stat Named;
    if (fstat(Fd.Get(), &Open) != 0 || !S_ISREG(Open.st_mode) || flock(Fd.Get(), LOCK_EX | LOCK_NB) != 0)
        return false;
    if (fstatat(DirFd, Own.c_str(), &Named, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    return SameInode(Open, Named) && unlinkat(DirFd, Own.c_str(), 0) == 0;
}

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
        if (!GUnnamedAllowed || access("/proc/self/fd", X_OK) != 0) {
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
        GHasTemp = 0;
        GTempDir = FDirFd;
        std::snprintf(GTempName, sizeof GTempName, "%s", Name.c_str());
        GHasTemp = 1;
    }

    void Forget()
    {
        GHasTemp = 0;
        FName.clear();
    }

    TSignalGuard& FGuard;
    int FDirFd;
    int FFd = -1;
    std::string FName;
};

// The folder and name the system resolved for the open file Fd, opened as
// Path; false when they cannot be known.
bool ResolvedName(int Fd, const std::string& Path, std::string& Dir, std::string& Name)
{
    char Buf[PATH_MAX + 1];
    const std::string Self = "/proc/self/fd/" + std::to_string(Fd);
    const ssize_t N = readlink(Self.c_str(), Buf, PATH_MAX);
    std::string Real;
    if (N > 0 && Buf[0] == '/') {
        Real.assign(Buf, static_cast<size_t>(N));
    } else {
        // Without the system's answer, only a name that is not a link will do.
        struct stat L;
        struct stat F;
        if (lstat(Path.c_str(), &L) != 0 || fstat(Fd, &F) != 0 || !SameInode(L, F))
            return false;
        Real = Path;
    }
    Dir = ExtractFileDir(Real);
    Name = ExtractFileName(Real);
    if (Dir.empty())
        Dir = ".";
    return !Name.empty();
}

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
        GHasCreated = 0;
        GCreatedDir = FDir.Get();
        std::snprintf(GCreatedName, sizeof GCreatedName, "%s", Name.c_str());
        GHasCreated = 1;
    }
    void Keep()
    {
        GHasCreated = 0;
        FName.clear();
    }

private:
    void Undo()
    {
        if (FName.empty())
            return;
        GHasCreated = 0;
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

// ---- Keeping the file what it was ----

std::vector<std::string> XattrNames(int Fd, bool& Ok)
{
    std::vector<char> Names(256);
    ssize_t Len;
    while ((Len = flistxattr(Fd, Names.data(), Names.size())) < 0 && errno == ERANGE)
        Names.resize(Names.size() * 4);
    std::vector<std::string> Result;
    Ok = Len >= 0 || errno == ENOTSUP;
    for (ssize_t I = 0; I < Len; I += static_cast<ssize_t>(std::strlen(&Names[I])) + 1)
        Result.emplace_back(&Names[I]);
    return Result;
}

// Gives the copy what makes the file what it is: owner, group, exactly the
// extended attributes (access control lists among them) of the original,
// none that the copy inherited from its folder, the owner's inode flags and
// the mode. False when it cannot.
bool KeepIdentity(int From, int To, const struct stat& St)
{
    struct stat T;
    if (fstat(To, &T) != 0)
        return false;
    if ((T.st_uid != St.st_uid || T.st_gid != St.st_gid) && fchown(To, St.st_uid, St.st_gid) != 0)
        return false;
    bool Ok = false;
    const std::vector<std::string> Keys = XattrNames(From, Ok);
    if (!Ok)
        return false;
    std::vector<char> Value(256);
    for (const std::string& Key : Keys) {
        ssize_t VLen;
        while ((VLen = fgetxattr(From, Key.c_str(), Value.data(), Value.size())) < 0 && errno == ERANGE)
            Value.resize(Value.size() * 4);
        if (VLen < 0 || fsetxattr(To, Key.c_str(), Value.data(), static_cast<size_t>(VLen), 0) != 0)
            return false;
    }
    // A folder's default access list is given to every file made in it.
    for (const std::string& Key : XattrNames(To, Ok))
        if (std::find(Keys.begin(), Keys.end(), Key) == Keys.end() && fremovexattr(To, Key.c_str()) != 0)
            return false;
    if (!Ok || !CopyOwnerFlags(From, To))
        return false;
    return fchmod(To, St.st_mode & 07777) == 0;
}

// The error raised when the old bytes could not be put back after Err.
EInOutError Damaged(int Err, const std::string& Path)
{
    const EInOutError E = InOutErrorFromErrno(Err, Path);
    return EInOutError(E.ErrorCode(),
                       std::string(E.what()) + ": the old contents could not be put back, the file may be damaged",
                       Err);
}

// What a write of a regular file came to.
enum class TOutcome {
    Written,
    NotHere,   // the way was not open (nothing changed): the next one is tried
    StartOver, // the name means another file by now (nothing changed)
};

// Writes Data to the new file Fd and syncs it. Returns 0 or the system error.
int FillCopy(int Fd, const uint8_t* Data, size_t Size)
{
    int Err = WriteFully(Fd, Data, Size, 0);
    if (Err == 0)
        Err = SyncFile(Fd);
    return Err;
}

// ---- Replacing ----

// Replaces the open regular file Fd, named Name in DirFd, by a synced copy
// holding Data. NotHere when that would not keep the file what it was or
// cannot be done (Err says why where there was an error); raises for a
// failure of the device.
TOutcome TryReplace(int Fd, const struct stat& St, int DirFd, const std::string& Name, const std::string& Path,
                    const uint8_t* Data, size_t Size, TSignalGuard& Guard, int& Err)
{
    TTemp Temp(Guard, DirFd);
    Err = Temp.Make("." + Name.substr(0, NAME_MAX - 8), 0600);
    if (Err != 0)
        return TOutcome::NotHere;
    if (!KeepIdentity(Fd, Temp.Fd(), St))
        return TOutcome::NotHere;
    // No room is secured for the copy: a write that finds no room goes
    // another way, and securing it costs the file system extra work.
    Err = FillCopy(Temp.Fd(), Data, Size);
    if (IsNoRoom(Err))
        return TOutcome::NotHere;
    if (Err != 0)
        throw InOutErrorFromErrno(Err, Path);
    // A sticky folder, a mount point, a folder of another file system: the
    // rename is refused and the file is written another way.
    Err = Temp.InstallOver(Name, St);
    if (Err == ESTALE)
        return TOutcome::StartOver;
    if (Err != 0)
        return TOutcome::NotHere;
    if (const int SyncErr = SyncFolder(DirFd))
        throw InOutErrorFromErrno(SyncErr, Path);
    return TOutcome::Written;
}

// ---- Cloning a synced copy onto the file ----

int Clone(int To, int From)
{
    int R;
    do {
        R = ioctl(To, FICLONE, From);
    } while (R != 0 && errno == EINTR);
    return R == 0 ? 0 : errno;
}

// Gives the open regular file Fd the contents of Data by cloning a synced
// copy made beside it: the inode and every link stay, and nothing of the file
// is overwritten, so a file system that writes copies never runs out of room
// part way. A second clone keeps the old contents to put back. NotHere (Err
// says why) when the clone cannot be made and nothing changed; raises when it
// failed once begun.
TOutcome TryClone(int Fd, const struct stat& St, int DirFd, bool NameAllowed, const std::string& Name,
                  const std::string& Path, const uint8_t* Data, size_t Size, TSignalGuard& Guard, int& Err)
{
    const std::string Hidden = "." + Name.substr(0, NAME_MAX - 8);
    TTemp Copy(Guard, DirFd);
    Err = Copy.MakeUnnamed(Hidden, 0600, NameAllowed);
    if (Err != 0)
        return TOutcome::NotHere;
    (void)CopyOwnerFlags(Fd, Copy.Fd());
    Err = FillCopy(Copy.Fd(), Data, Size);
    if (Err != 0 && !IsNoRoom(Err))
        throw InOutErrorFromErrno(Err, Path);
    if (Err != 0)
        return TOutcome::NotHere;
    TTemp Old(Guard, DirFd);
    const int64_t OldSize = St.st_size;
    if (OldSize > 0) {
        Err = Old.MakeUnnamed(Hidden, 0600, NameAllowed);
        if (Err == 0) {
            (void)CopyOwnerFlags(Fd, Old.Fd());
            // Also the proof that clones work here, before the file changes.
            Err = Clone(Old.Fd(), Fd);
        }
        if (Err != 0)
            return TOutcome::NotHere;
    }
    Guard.Hold(true);
    // A shorter file is cut first: the clone of a last, partial block must
    // end the file it goes to.
    if (static_cast<int64_t>(Size) < OldSize && ftruncate(Fd, static_cast<off_t>(Size)) != 0)
        Err = errno;
    if (Err == 0)
        Err = Size > 0 ? Clone(Fd, Copy.Fd()) : 0;
    if (Err == 0)
        Err = SyncFile(Fd);
    if (Err != 0) {
        int BackErr = 0;
        if (ftruncate(Fd, static_cast<off_t>(std::min<int64_t>(OldSize, static_cast<int64_t>(Size)))) != 0)
            BackErr = errno;
        if (BackErr == 0 && OldSize > 0)
            BackErr = Clone(Fd, Old.Fd());
        if (BackErr == 0 && ftruncate(Fd, static_cast<off_t>(OldSize)) != 0)
            BackErr = errno;
        if (BackErr == 0)
            BackErr = SyncFile(Fd);
        Guard.Hold(false);
        if (BackErr != 0)
            throw Damaged(Err, Path);
        if (Err == EOPNOTSUPP || Err == EXDEV || Err == EINVAL || Err == ENOTTY)
            return TOutcome::NotHere;
        throw InOutErrorFromErrno(Err, Path);
    }
    Guard.Hold(false);
    return TOutcome::Written;
}

// ---- Rewriting in place ----

// Old bytes of one block that the new contents change.
struct TSaved {
    size_t Begin;
    std::vector<uint8_t> Old; // empty for a block past the old end
    size_t Length;            // of the new bytes written there
};

// The blocks of the new contents that differ from the old ones (or lie past
// their end), each with the old bytes it overwrites; the rest of the old file
// is only compared, never kept.
std::vector<TSaved> ChangedBlocks(int Fd, size_t OldSize, const uint8_t* Data, size_t Size,
                                  const std::string& Path)
{
    constexpr size_t Block = 4096;
    std::vector<TSaved> Changed;
    std::vector<uint8_t> Buf(Block);
    for (size_t B = 0; B < Size; B += Block) {
        const size_t N = std::min(Block, Size - B);
        const size_t OldN = B < OldSize ? std::min(Block, OldSize - B) : 0;
        size_t Done = 0;
        while (Done < OldN) {
            const ssize_t R = pread(Fd, Buf.data() + Done, OldN - Done, static_cast<off_t>(B + Done));
            if (R < 0 && errno == EINTR)
                continue;
            if (R < 0)
                throw InOutErrorFromErrno(errno, Path);
            if (R == 0)
                throw EInOutError(100);
            Done += static_cast<size_t>(R);
        }
        if (OldN == N && std::memcmp(Buf.data(), Data + B, N) == 0)
            continue;
        Changed.push_back({B, std::vector<uint8_t>(Buf.begin(), Buf.begin() + static_cast<ptrdiff_t>(OldN)), N});
    }
    return Changed;
}

// Puts the old bytes back over what was written, and the old length.
// Returns 0 or the error that kept it from it.
int PutBack(int Fd, size_t OldSize, const std::vector<TSaved>& Written)
{
    int Err = 0;
    for (const TSaved& S : Written)
        if (Err == 0 && !S.Old.empty())
            Err = WriteFully(Fd, S.Old.data(), S.Old.size(), static_cast<int64_t>(S.Begin));
    if (Err == 0 && ftruncate(Fd, static_cast<off_t>(OldSize)) != 0)
        Err = errno;
    if (Err == 0)
        Err = SyncFile(Fd);
    return Err;
}

// Secures the room for Size bytes (holes of a sparse file included) before
// anything is written. Returns 0 or the system error number; the caller puts
// the length back.
int SecureRoom(int Fd, size_t Size)
{
    if (Size == 0)
        return 0;
    int R;
    do {
        R = fallocate(Fd, 0, 0, static_cast<off_t>(Size));
    } while (R != 0 && errno == EINTR);
    if (R == 0 || errno == EOPNOTSUPP || errno == ENOSYS)
        return 0;
    return errno;
}

void RewriteInPlace(int Fd, const struct stat& St, const std::string& Path, const uint8_t* Data, size_t Size,
                    TSignalGuard& Guard)
{
    // Without the old bytes nothing could be put back.
    if ((fcntl(Fd, F_GETFL) & O_ACCMODE) != O_RDWR)
        throw EInOutError(5);
    const size_t OldSize = static_cast<size_t>(St.st_size);
    const std::vector<TSaved> Changed = ChangedBlocks(Fd, OldSize, Data, Size, Path);
    std::vector<TSaved> Written;
    // From here on the file changes, its length first.
    Guard.Hold(true);
    int Err = SecureRoom(Fd, Size);
    if (Err != 0) {
        (void)ftruncate(Fd, static_cast<off_t>(OldSize));
        Guard.Hold(false);
        throw InOutErrorFromErrno(Err, Path);
    }
    for (const TSaved& S : Changed) {
        Written.push_back({S.Begin, S.Old, S.Length});
        Err = WriteFully(Fd, Data + S.Begin, S.Length, static_cast<int64_t>(S.Begin));
        if (Err != 0)
            break;
    }
    if (Err == 0 && Size < OldSize && ftruncate(Fd, static_cast<off_t>(Size)) != 0)
        Err = errno;
    if (Err == 0)
        Err = SyncFile(Fd);
    const int BackErr = Err != 0 ? PutBack(Fd, OldSize, Written) : 0;
    Guard.Hold(false);
    if (BackErr != 0)
        throw Damaged(Err, Path);
    if (Err != 0)
        throw InOutErrorFromErrno(Err, Path);
}

// The open regular file Fd (locked) gets Data: replaced by a copy where that
// keeps it the same file, else a copy cloned onto it, else (never where
// overwrites are copy-on-write) rewritten in place.
TOutcome WriteRegular(int Fd, const std::string& Path, const uint8_t* Data, size_t Size, TSignalGuard& Guard)
{
    struct stat St;
    if (fstat(Fd, &St) != 0)
        throw InOutErrorFromErrno(errno, Path);
    std::string Dir, Name;
    TFd DirFd(ResolvedName(Fd, Path, Dir, Name) ? OpenFolder(Dir) : -1);
    const unsigned long Fs = FileSystemOf(Fd);
    int Err = 0;
    if (DirFd.Get() >= 0) {
        // A folder that keeps every name gets no temporary name at all.
        const bool NamesStay = FolderKeepsNames(DirFd.Get());
        struct stat Now;
        const bool NameIsFile =
            fstatat(DirFd.Get(), Name.c_str(), &Now, AT_SYMLINK_NOFOLLOW) == 0 && SameInode(Now, St);
        // The name the file was opened by means another file by now.
        if (!NameIsFile && (stat(Path.c_str(), &Now) != 0 || !SameInode(Now, St)))
            return TOutcome::StartOver;
        TOutcome Done = TOutcome::NotHere;
        if (NameIsFile && St.st_nlink == 1 && !NamesStay)
            Done = TryReplace(Fd, St, DirFd.Get(), Name, Path, Data, Size, Guard, Err);
        if (Done == TOutcome::NotHere && !(OverwritesNeedRoom(Fs) && IsNoRoom(Err)) && MayClone(Fs))
            Done = TryClone(Fd, St, DirFd.Get(), !NamesStay, Name, Path, Data, Size, Guard, Err);
        if (Done != TOutcome::NotHere)
            return Done;
    }
    if (OverwritesNeedRoom(Fs))
        throw InOutErrorFromErrno(IsNoRoom(Err) || Err == 0 ? ENOSPC : Err, Path);
    RewriteInPlace(Fd, St, Path, Data, Size, Guard);
    return TOutcome::Written;
}

// ---- Other targets ----

// A pipe, a terminal, a character device: the bytes go straight through.
void WriteStream(int Fd, const struct stat& St, const std::string& Path, const uint8_t* Data, size_t Size)
{
    // A disk or a partition is never written over.
    if (S_ISBLK(St.st_mode) || S_ISDIR(St.st_mode))
        throw EInOutError(5);
    // Opened without waiting; the writes themselves may wait for the reader.
    fcntl(Fd, F_SETFL, fcntl(Fd, F_GETFL) & ~O_NONBLOCK);
    if (const int Err = WriteFully(Fd, Data, Size, -1))
        throw InOutErrorFromErrno(Err, Path);
}

// A regular file held by another program's lease: its open waits (a pipe or
// a device keeps its refusal).
bool HeldByLease(int Errno, const std::string& Path)
{
    if (Errno != EWOULDBLOCK)
        return false;
    struct stat St;
    return stat(Path.c_str(), &St) == 0 && S_ISREG(St.st_mode);
}

// Opens an existing Path for writing without waiting: -1 when there is none.
// A pipe is opened for writing only, so that one without a reader is refused.
// Created tells whether the open made the file (through a link to a missing
// one).
int OpenExisting(const std::string& Path, bool CreateThroughLink, bool& Created)
{
    Created = false;
    const int Base = O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (CreateThroughLink ? O_CREAT : 0);
    if (!CreateThroughLink) {
        // A pipe must not be opened for reading even for a moment: that
        // would end a reader that waits for a writer.
        const int Probe = OpenRetrying(Path.c_str(), O_PATH | O_CLOEXEC);
        if (Probe < 0 && errno == ENOENT)
            return -1;
        struct stat St;
        const bool Pipe = Probe >= 0 && fstat(Probe, &St) == 0 && S_ISFIFO(St.st_mode);
        if (Probe >= 0)
            ::close(Probe);
        if (Pipe) {
            const int Fd = OpenRetrying(Path.c_str(), O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_WRONLY);
            if (Fd < 0)
                throw errno == ENXIO ? EInOutError(5) : InOutErrorFromErrno(errno, Path);
            return Fd;
        }
    }
    TWaitForFile Wait(Path);
    int Fd;
    for (;;) {
        Fd = OpenRetrying(Path.c_str(), Base | O_RDWR);
        if (Fd < 0 && errno == EACCES)
            Fd = OpenRetrying(Path.c_str(), Base | O_WRONLY);
        if (Fd >= 0 || !HeldByLease(errno, Path))
            break;
        Wait.Pause();
    }
    if (Fd < 0) {
        if (errno == ENOENT && !CreateThroughLink)
            return -1;
        throw InOutErrorFromErrno(errno, Path);
    }
    struct stat St;
    if (fstat(Fd, &St) == 0 && S_ISFIFO(St.st_mode) && (fcntl(Fd, F_GETFL) & O_ACCMODE) == O_RDWR) {
        ::close(Fd);
        Fd = OpenRetrying(Path.c_str(), O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_WRONLY);
        if (Fd < 0)
            throw errno == ENXIO ? EInOutError(5) : InOutErrorFromErrno(errno, Path);
        return Fd;
    }
    // The name led nowhere a moment ago: an empty file of ours is the one
    // the open made.
    Created = CreateThroughLink && S_ISREG(St.st_mode) && St.st_size == 0 && St.st_nlink == 1 &&
              St.st_uid == geteuid();
    return Fd;
}

// Whether Path is a symbolic link to a file that does not exist.
bool IsDanglingLink(const std::string& Path)
{
    struct stat St;
    return lstat(Path.c_str(), &St) == 0 && S_ISLNK(St.st_mode) && stat(Path.c_str(), &St) != 0 && errno == ENOENT;
}

// Makes the missing file Path with Data, linked in only once it is whole.
// False when a file of that name came meanwhile (nothing is written).
bool CreateNew(const std::string& Path, const uint8_t* Data, size_t Size, TSignalGuard& Guard)
{
    const std::string Name = ExtractFileName(Path);
    std::string Dir = ExtractFileDir(Path);
    if (Dir.empty())
        Dir = ".";
    if (Name.empty())
        throw EInOutError(3);
    TFd DirFd(OpenFolder(Dir));
    if (DirFd.Get() < 0)
        throw InOutErrorFromErrno(errno, Path);
    TTemp Temp(Guard, DirFd.Get());
    // A folder that keeps every name takes only the finished file's.
    const int Err0 = FolderKeepsNames(DirFd.Get()) ? Temp.MakeUnnamed(Name, 0666, false)
                                                   : Temp.Make("." + Name.substr(0, NAME_MAX - 8), 0666);
    if (Err0 != 0)
        throw InOutErrorFromErrno(Err0 == EOPNOTSUPP ? EPERM : Err0, Path);
    int Err = FillCopy(Temp.Fd(), Data, Size);
    if (Err != 0)
        throw InOutErrorFromErrno(Err, Path);
    Err = Temp.InstallNew(Name);
    if (Err == EEXIST)
        return false;
    if (Err != 0)
        throw InOutErrorFromErrno(Err, Path);
    if (const int SyncErr = SyncFolder(DirFd.Get()))
        throw InOutErrorFromErrno(SyncErr, Path);
    return true;
}

// WriteFileWhole and WriteNewFile.
void WriteFileAs(const std::string& Path, const void* Data, size_t Size, bool NoClobber)
{
    if (Path.empty())
        throw EInOutError(2);
    const uint8_t* Bytes = static_cast<const uint8_t*>(Data);
    TSignalGuard Guard;
    bool NameTaken = false;
    // A name that comes and goes between the open and the creation; a file
    // replaced under a lock that was granted is tried again for as long as
    // that goes on, since every such round is another writer's progress.
    int NameRounds = 0;
    for (;;) {
        // A name that is taken and yet cannot be opened is a link to a
        // missing file: the system follows it and makes that file.
        bool Created = false;
        TFd Fd(OpenExisting(Path, /*CreateThroughLink=*/NameTaken, Created));
        if (Fd.Get() < 0) {
            if (CreateNew(Path, Bytes, Size, Guard))
                return;
            if (++NameRounds > 100)
                throw EInOutError(5);
            // A file that must be new is never made through a link: the
            // link's target is not ours to create, and every creator that
            // opened the file the first one made would take it for its own.
            if (NoClobber && IsDanglingLink(Path))
                throw EFileExists(/*DanglingLink=*/true);
            NameTaken = !NoClobber;
            continue;
        }
        NameTaken = false;
        struct stat St;
        if (fstat(Fd.Get(), &St) != 0)
            throw InOutErrorFromErrno(errno, Path);
        if (!S_ISREG(St.st_mode)) {
            WriteStream(Fd.Get(), St, Path, Bytes, Size);
            return;
        }
        if (NoClobber)
            throw EFileExists();
        fcntl(Fd.Get(), F_SETFL, fcntl(Fd.Get(), F_GETFL) & ~O_NONBLOCK);
        if (!LockForUpdate(Fd.Get(), Path))
            continue;
        // Under the lock, the file made through the link is still empty only
        // if no other writer that opened it too has written it first.
        TCreatedThroughLink Made;
        if (Created && fstat(Fd.Get(), &St) == 0 && St.st_size == 0)
            Made.Note(Fd.Get(), Path);
        if (WriteRegular(Fd.Get(), Path, Bytes, Size, Guard) == TOutcome::Written) {
            Made.Keep();
            return;
        }
    }
}

} // namespace

TWaitForFile::~TWaitForFile()
{
    if (FStarted && GWaitHook) {
        const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - FStart).count();
        GWaitHook(FPath, Seconds, /*Ended=*/true);
    }
}

void TWaitForFile::Pause()
{
    if (!FStarted) {
        FStarted = true;
        FStart = std::chrono::steady_clock::now();
    }
    const double Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - FStart).count();
    if (GWaitHook && !GWaitHook(FPath, Seconds, /*Ended=*/false))
        throw EAbort();
    // Quick at first, for a holder about to let go; then ten times a second.
    const long Ms = FPauses < 10 ? 10 : 100;
    ++FPauses;
    timespec Delay{0, Ms * 1000000L};
    while (nanosleep(&Delay, &Delay) != 0 && errno == EINTR) {
    }
}

TFileFault SetFileFault(TFileFault Fault)
{
    std::swap(GFault, Fault);
    return Fault;
}

void SetUnnamedTemporaries(bool Allowed)
{
    GUnnamedAllowed = Allowed;
}

TWaitHook SetWaitHook(TWaitHook Hook)
{
    std::swap(GWaitHook, Hook);
    return Hook;
}

bool LockForUpdate(int Fd, const std::string& Path)
{
    TWaitForFile Wait(Path);
    while (flock(Fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK) {
            Wait.Pause();
            continue;
        }
        // A file system without locks: the update goes on unlocked.
        if (errno == ENOLCK || errno == EOPNOTSUPP)
            return true;
        throw InOutErrorFromErrno(errno, Path);
    }
    struct stat Open;
    struct stat Named;
    if (fstat(Fd, &Open) != 0)
        throw InOutErrorFromErrno(errno, Path);
    return Open.st_nlink > 0 && stat(Path.c_str(), &Named) == 0 && SameInode(Open, Named);
}

bool WriteWholeThrough(int Fd, const std::string& Path, const void* Data, size_t Size)
{
    TSignalGuard Guard;
    return WriteRegular(Fd, Path, static_cast<const uint8_t*>(Data), Size, Guard) == TOutcome::Written;
}

void WriteFileWhole(const std::string& Path, const void* Data, size_t Size)
{
    WriteFileAs(Path, Data, Size, /*NoClobber=*/false);
}

void WriteNewFile(const std::string& Path, const void* Data, size_t Size)
{
    WriteFileAs(Path, Data, Size, /*NoClobber=*/true);
}

void UpdateFileLocked(const std::string& Path, size_t MaxSize,
                      const std::function<void(std::vector<uint8_t>& Bytes)>& Change)
{
    // Started over when the name came to mean another file between the read
    // and the write: the change is made again, on that file.
    for (;;) {
        TBinaryFile File(Path, TBinaryFile::TMode::Update);
        const uint64_t Size = static_cast<uint64_t>(File.Size());
        const bool Whole = Size <= MaxSize;
        std::vector<uint8_t> Bytes(Whole ? static_cast<size_t>(Size) : MaxSize + 1);
        if (!Bytes.empty())
            File.BlockRead(Bytes.data(), Bytes.size());
        Change(Bytes);
        if (!Whole)
            throw EInOutError(5);
        if (!File.WriteWhole(Bytes.data(), Bytes.size()))
            continue;
        File.Close();
        return;
    }
}
