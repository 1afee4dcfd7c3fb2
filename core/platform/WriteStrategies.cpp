#include "WriteStrategies.h"

#include "FileIO.h"
#include "WriteFileSystem.h"
#include "WriteTemporary.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace WriteParts {

namespace {

// The error raised when the old bytes could not be put back after Err.
EInOutError Damaged(int Err, const std::string& Path)
{
    const EInOutError E = InOutErrorFromErrno(Err, Path);
    return EInOutError(E.ErrorCode(),
                       std::string(E.what()) + ": the old contents could not be put back, the file may be damaged",
                       Err);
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

} // namespace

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

} // namespace WriteParts
