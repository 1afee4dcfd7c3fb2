// The one write routine (WriteFileWhole, WriteNewFile, UpdateFileLocked).
//
// What it keeps, whatever happens: the file's name means either the old
// contents or the new ones, whole and synced, and still the same file where
// the file is changed in place; nothing of the write's own is left behind;
// a failure, a refusal or a signal leaves the old contents.
//
// This file chooses what a name is (a missing file, a pipe or device, a
// regular file) and locks a regular file for the write. The mechanisms are
// beside it, one each:
//   WriteStrategies  replacing by a synced copy, cloning a copy onto the
//                    file, rewriting in place with the old bytes kept
//   WriteTemporary   temporary files that never outlive the write
//   WriteFileSystem  what the file system offers; what makes a file itself
//   WriteSignals     signals held or acted on while a file changes
//   WriteSteps       single writes and syncs, and the tests' fault seam
#include "FileWrite.h"

#include "Paths.h"
#include "WriteFileSystem.h"
#include "WriteSignals.h"
#include "WriteSteps.h"
#include "WriteStrategies.h"
#include "WriteTemporary.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace WriteParts;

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

// WriteFileWhole for a file already open read-write (and locked) as Path.
// False, with nothing written, when Path no longer names that file at the
// moment the new contents would take its name: the caller starts over.
bool WriteWholeThrough(int Fd, const std::string& Path, const void* Data, size_t Size)
{
    TSignalGuard Guard;
    return WriteRegular(Fd, Path, static_cast<const uint8_t*>(Data), Size, Guard) == TOutcome::Written;
}

} // namespace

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
        if (!WriteWholeThrough(File.Handle(), File.Path(), Bytes.data(), Bytes.size()))
            continue;
        File.Close();
        return;
    }
}
