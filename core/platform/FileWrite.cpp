// The one write routine (WriteFileWhole) and what it needs: the choice between
// replacing a file and rewriting it in place, the handling of signals while a
// file is written, temporary files that never outlive the write, the lock on
// a file being updated, and the fault seam of the tests.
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
#include <fcntl.h>
#include <pthread.h>
#include <random>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace {

TFileFault GFault;
bool GUnnamedAllowed = true;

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

void SyncFolder(int DirFd)
{
    // The data are in place either way; a folder that cannot be synced is no
    // reason to report a failure.
    (void)fsync(DirFd);
}

// ---- Writing, with the fault seam ----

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

int SyncFile(int Fd)
{
    size_t Unused = 0;
    if (GFault)
        if (const int Injected = GFault(TFileStep::Sync, Unused))
            return Injected;
    if (fsync(Fd) == 0 || errno == EINVAL || errno == EROFS)
        return 0;
    return errno;
}

bool IsNoRoom(int Errno)
{
    return Errno == ENOSPC || Errno == EDQUOT || Errno == EFBIG;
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
    // after Name when Name is taken and Exclusive is false. Returns 0 or the
    // system error number.
    int Make(const std::string& Name, mode_t Mode, bool Exclusive)
    {
        if (GUnnamedAllowed && access("/proc/self/fd", X_OK) == 0) {
            FFd = openat(FDirFd, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, Mode);
            if (FFd >= 0)
                return 0;
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
                return errno;
        }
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
            if (Exclusive) {
                // The name is ours while the file's lock is held: what is
                // there was left by a writer that was killed.
                unlinkat(FDirFd, Candidate.c_str(), 0);
                Exclusive = false;
                continue;
            }
            Candidate = Name.substr(0, NAME_MAX - 7) + "." + std::to_string(Random() % 1000000);
        }
        return EEXIST;
    }

    int Fd() const { return FFd; }
    bool Named() const { return !FName.empty(); }

    // Gives the file the name Name in the folder, replacing what is there
    // (Replace) or not. Returns 0 or the system error number; the file is
    // discarded on failure.
    int Install(const std::string& Name, const std::string& TempName, bool Replace)
    {
        FGuard.Hold(true);
        int Err = 0;
        if (!Named() && Replace) {
            // An unnamed file gets a name only for the moment of the rename.
            Err = LinkUnnamed(TempName);
            if (Err == EEXIST) {
                unlinkat(FDirFd, TempName.c_str(), 0);
                Err = LinkUnnamed(TempName);
            }
            if (Err == 0)
                Register(TempName);
        }
        if (Err == 0) {
            if (!Named())
                Err = LinkUnnamed(Name);
            else if (Replace)
                Err = renameat(FDirFd, FName.c_str(), FDirFd, Name.c_str()) == 0 ? 0 : errno;
            else
                Err = RenameNoReplace(Name);
        }
        if (Err == 0 && Named())
            Forget();
        if (Err != 0)
            Discard();
        FGuard.Hold(false);
        return Err;
    }

    void Discard()
    {
        if (FFd >= 0)
            ::close(FFd);
        FFd = -1;
        if (Named()) {
            unlinkat(FDirFd, FName.c_str(), 0);
            Forget();
        }
    }

private:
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

// The name of the temporary file beside Name: the same for every writer of
// the file, which holds the file's lock while the name exists.
std::string TempNameFor(const std::string& Name)
{
    const std::string Suffix = ".vorn~";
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

// ---- Replacing ----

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

// Gives the copy what makes the file what it is. False when it cannot.
bool KeepIdentity(int From, int To, const struct stat& St)
{
    struct stat T;
    if (fstat(To, &T) != 0)
        return false;
    if ((T.st_uid != St.st_uid || T.st_gid != St.st_gid) && fchown(To, St.st_uid, St.st_gid) != 0)
        return false;
    if (fchmod(To, St.st_mode & 07777) != 0)
        return false;
    // Extended attributes, access control lists among them.
    std::vector<char> Names(256);
    ssize_t Len;
    while ((Len = flistxattr(From, Names.data(), Names.size())) < 0 && errno == ERANGE)
        Names.resize(Names.size() * 4);
    if (Len < 0)
        return errno == ENOTSUP;
    std::vector<char> Value(256);
    for (ssize_t I = 0; I < Len; I += static_cast<ssize_t>(std::strlen(&Names[I])) + 1) {
        const char* Key = &Names[I];
        ssize_t VLen;
        while ((VLen = fgetxattr(From, Key, Value.data(), Value.size())) < 0 && errno == ERANGE)
            Value.resize(Value.size() * 4);
        if (VLen < 0 || fsetxattr(To, Key, Value.data(), static_cast<size_t>(VLen), 0) != 0)
            return false;
    }
    return true;
}

// Replaces the open regular file Fd by a synced copy holding Data. False
// (nothing changed) when that would not keep the file what it was or cannot
// be done; raises for a failure of the device.
bool TryReplace(int Fd, const struct stat& St, const std::string& Path, const uint8_t* Data, size_t Size,
                TSignalGuard& Guard)
{
    if (St.st_nlink != 1)
        return false;
    std::string Dir, Name;
    if (!ResolvedName(Fd, Path, Dir, Name))
        return false;
    TFd DirFd(OpenFolder(Dir));
    struct stat Now;
    if (DirFd.Get() < 0 || fstatat(DirFd.Get(), Name.c_str(), &Now, AT_SYMLINK_NOFOLLOW) != 0 || !SameInode(Now, St))
        return false;
    const std::string TempName = TempNameFor(Name);
    TTemp Temp(Guard, DirFd.Get());
    if (Temp.Make(TempName, 0600, /*Exclusive=*/true) != 0 || !KeepIdentity(Fd, Temp.Fd(), St))
        return false;
    // No room is secured for the copy: a write that finds no room goes in
    // place instead, and securing it costs the file system extra work.
    int Err = WriteFully(Temp.Fd(), Data, Size, 0);
    if (Err == 0)
        Err = SyncFile(Temp.Fd());
    if (IsNoRoom(Err))
        return false;
    if (Err != 0)
        throw InOutErrorFromErrno(Err, Path);
    // A sticky folder, a mount point, a folder of another file system: the
    // rename is refused and the file is rewritten in place instead.
    if (Temp.Install(Name, TempName, /*Replace=*/true) != 0)
        return false;
    SyncFolder(DirFd.Get());
    return true;
}

// ---- Rewriting in place ----

struct TRange {
    size_t Begin;
    size_t Length;
};

// The blocks of the new contents that differ from the old ones (or lie past
// their end), joined where they touch.
std::vector<TRange> ChangedBlocks(const std::vector<uint8_t>& Old, const uint8_t* Data, size_t Size)
{
    constexpr size_t Block = 4096;
    std::vector<TRange> Ranges;
    for (size_t B = 0; B < Size; B += Block) {
        const size_t N = std::min(Block, Size - B);
        const bool Same = B + N <= Old.size() && std::memcmp(Old.data() + B, Data + B, N) == 0;
        if (Same)
            continue;
        if (!Ranges.empty() && Ranges.back().Begin + Ranges.back().Length == B)
            Ranges.back().Length += N;
        else
            Ranges.push_back({B, N});
    }
    return Ranges;
}

// Puts the old bytes back over what was written, and the old length.
void PutBack(int Fd, const std::vector<uint8_t>& Old, const std::vector<TRange>& Written)
{
    for (const TRange& R : Written)
        if (R.Begin < Old.size())
            WriteFully(Fd, Old.data() + R.Begin, std::min(R.Length, Old.size() - R.Begin),
                       static_cast<int64_t>(R.Begin));
    (void)ftruncate(Fd, static_cast<off_t>(Old.size()));
    SyncFile(Fd);
}

std::vector<uint8_t> ReadAll(int Fd, size_t Size, const std::string& Path)
{
    std::vector<uint8_t> Bytes(Size);
    size_t Done = 0;
    while (Done < Size) {
        const ssize_t N = pread(Fd, Bytes.data() + Done, Size - Done, static_cast<off_t>(Done));
        if (N < 0 && errno == EINTR)
            continue;
        if (N < 0)
            throw InOutErrorFromErrno(errno, Path);
        if (N == 0)
            throw EInOutError(100);
        Done += static_cast<size_t>(N);
    }
    return Bytes;
}

// Secures the room for Size bytes (holes of a sparse file included) before
// anything is written; on failure the file keeps its length.
void SecureRoom(int Fd, size_t OldSize, size_t Size, const std::string& Path)
{
    if (Size == 0)
        return;
    int R;
    do {
        R = fallocate(Fd, 0, 0, static_cast<off_t>(Size));
    } while (R != 0 && errno == EINTR);
    if (R == 0 || errno == EOPNOTSUPP || errno == ENOSYS)
        return;
    const int Err = errno;
    (void)ftruncate(Fd, static_cast<off_t>(OldSize));
    throw InOutErrorFromErrno(Err, Path);
}

void RewriteInPlace(int Fd, const struct stat& St, const std::string& Path, const uint8_t* Data, size_t Size,
                    TSignalGuard& Guard)
{
    // Without the old bytes nothing could be put back.
    if ((fcntl(Fd, F_GETFL) & O_ACCMODE) != O_RDWR)
        throw EInOutError(5);
    const std::vector<uint8_t> Old = ReadAll(Fd, static_cast<size_t>(St.st_size), Path);
    SecureRoom(Fd, Old.size(), Size, Path);
    const std::vector<TRange> Changed = ChangedBlocks(Old, Data, Size);
    std::vector<TRange> Written;
    Guard.Hold(true);
    int Err = 0;
    for (const TRange& R : Changed) {
        Written.push_back(R);
        Err = WriteFully(Fd, Data + R.Begin, R.Length, static_cast<int64_t>(R.Begin));
        if (Err != 0)
            break;
    }
    if (Err == 0 && Size < Old.size() && ftruncate(Fd, static_cast<off_t>(Size)) != 0)
        Err = errno;
    if (Err == 0)
        Err = SyncFile(Fd);
    if (Err != 0)
        PutBack(Fd, Old, Written);
    Guard.Hold(false);
    if (Err != 0)
        throw InOutErrorFromErrno(Err, Path);
}

void WriteRegular(int Fd, const std::string& Path, const uint8_t* Data, size_t Size, TSignalGuard& Guard)
{
    struct stat St;
    if (fstat(Fd, &St) != 0)
        throw InOutErrorFromErrno(errno, Path);
    if (!TryReplace(Fd, St, Path, Data, Size, Guard))
        RewriteInPlace(Fd, St, Path, Data, Size, Guard);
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

// Opens an existing Path for writing without waiting: -1 when there is none.
// A pipe is opened for writing only, so that one without a reader is refused.
int OpenExisting(const std::string& Path, bool CreateThroughLink)
{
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
    int Fd = OpenRetrying(Path.c_str(), Base | O_RDWR);
    if (Fd < 0 && errno == EACCES)
        Fd = OpenRetrying(Path.c_str(), Base | O_WRONLY);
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
    }
    return Fd;
}

// Makes the missing file Path with Data, linked in only once it is whole.
// False when a file of that name came meanwhile.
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
    if (const int Err = Temp.Make("." + Name.substr(0, NAME_MAX - 8), 0666, /*Exclusive=*/false))
        throw InOutErrorFromErrno(Err, Path);
    int Err = WriteFully(Temp.Fd(), Data, Size, 0);
    if (Err == 0)
        Err = SyncFile(Temp.Fd());
    if (Err != 0)
        throw InOutErrorFromErrno(Err, Path);
    Err = Temp.Install(Name, std::string(), /*Replace=*/false);
    if (Err == EEXIST)
        return false;
    if (Err != 0)
        throw InOutErrorFromErrno(Err, Path);
    SyncFolder(DirFd.Get());
    return true;
}

} // namespace

TFileFault SetFileFault(TFileFault Fault)
{
    std::swap(GFault, Fault);
    return Fault;
}

void SetUnnamedTemporaries(bool Allowed)
{
    GUnnamedAllowed = Allowed;
}

bool LockForUpdate(int Fd, const std::string& Path)
{
    while (flock(Fd, LOCK_EX) != 0) {
        if (errno == EINTR)
            continue;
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

void WriteWholeThrough(int Fd, const std::string& Path, const void* Data, size_t Size)
{
    TSignalGuard Guard;
    WriteRegular(Fd, Path, static_cast<const uint8_t*>(Data), Size, Guard);
}

void WriteFileWhole(const std::string& Path, const void* Data, size_t Size)
{
    if (Path.empty())
        throw EInOutError(2);
    const uint8_t* Bytes = static_cast<const uint8_t*>(Data);
    TSignalGuard Guard;
    bool NameTaken = false;
    for (int Attempt = 0; Attempt < 4; ++Attempt) {
        // A name that is taken and yet cannot be opened is a link to a
        // missing file: the system follows it and makes that file.
        TFd Fd(OpenExisting(Path, /*CreateThroughLink=*/NameTaken));
        if (Fd.Get() < 0) {
            if (CreateNew(Path, Bytes, Size, Guard))
                return;
            NameTaken = true;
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
        fcntl(Fd.Get(), F_SETFL, fcntl(Fd.Get(), F_GETFL) & ~O_NONBLOCK);
        if (!LockForUpdate(Fd.Get(), Path))
            continue;
        WriteRegular(Fd.Get(), Path, Bytes, Size, Guard);
        return;
    }
    throw EInOutError(5);
}

void UpdateFileLocked(const std::string& Path, size_t MaxSize,
                      const std::function<void(std::vector<uint8_t>& Bytes)>& Change)
{
    TBinaryFile File(Path, TBinaryFile::TMode::Update);
    const uint64_t Size = static_cast<uint64_t>(File.Size());
    const bool Whole = Size <= MaxSize;
    std::vector<uint8_t> Bytes(Whole ? static_cast<size_t>(Size) : MaxSize + 1);
    if (!Bytes.empty())
        File.BlockRead(Bytes.data(), Bytes.size());
    Change(Bytes);
    if (!Whole)
        throw EInOutError(5);
    File.WriteWhole(Bytes.data(), Bytes.size());
    File.Close();
}
