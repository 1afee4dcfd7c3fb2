/*
 * Wraps POSIX file calls and turns errno values into EInOutError codes through InOutCodeFromErrno.
 * TBinaryFile opens only regular files, and its block reads and writes retry on EINTR and fail
 * rather than come back short. AtomicWriteFile first follows links, so a link stays a link, then
 * writes a temporary file beside the target, syncs it and renames it over the target.
 * ReadWholeFile reads a file or standard input up to a size limit. The remaining helpers answer
 * questions of existence and identity with stat and handle the current folder.
 */
#include "FileIO.h"

#include "Errors.h"
#include "Paths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

[[noreturn]] void Fail(int Errno, const std::string& Path)
{
    throw EInOutError(InOutCodeFromErrno(Errno, Path));
}

// The folder a path names its file in ("." for a bare name).
std::string FolderOf(const std::string& Path)
{
    std::string Dir = ExtractFileDir(Path);
    return Dir.empty() ? std::string(".") : Dir;
}

// Follows symbolic links so that the file they point to is replaced in its
// own folder and the link itself stays a link.
std::string ResolveTarget(const std::string& Path)
{
    std::string Current = Path;
    // After 40 links in a row the path is taken as a loop and ELOOP is raised. A missing name ends
    // the walk, so a dangling link yields the path it points to, and a new file is made there.
    for (int Depth = 0; Depth < 40; ++Depth) {
        struct stat St;
        if (lstat(Current.c_str(), &St) != 0 || !S_ISLNK(St.st_mode))
            return Current;
        std::vector<char> Buf(PATH_MAX + 1);
        ssize_t N = readlink(Current.c_str(), Buf.data(), Buf.size() - 1);
        if (N < 0)
            return Current;
        std::string Link(Buf.data(), static_cast<size_t>(N));
        if (!Link.empty() && Link[0] == '/')
            Current = Link;
        else
            Current = IncludeTrailingPathDelimiter(ExtractFileDir(Current)) + Link;
    }
    throw EInOutError(InOutCodeFromErrno(ELOOP, Path));
}

mode_t CurrentUmask()
{
    // The mask can only be read by setting it, so it is set to 0 and put straight back.
    mode_t Mask = umask(0);
    umask(Mask);
    return Mask;
}

void WriteAll(int Fd, const void* Data, size_t Size)
{
    const char* P = static_cast<const char*>(Data);
    while (Size > 0) {
        ssize_t N = write(Fd, P, Size);
        if (N < 0) {
            if (errno == EINTR)
                continue;
            // Disk-full errors raise 101, the same code InOutCodeFromErrno gives them; other
            // errors raise the raw errno. A zero-byte write also raises 101, so the loop cannot
            // spin.
            if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)
                throw EInOutError(101);
            throw EInOutError(errno);
        }
        if (N == 0)
            throw EInOutError(101);
        P += N;
        Size -= static_cast<size_t>(N);
    }
}

void WriteInPlace(const std::string& Path, const void* Data, size_t Size)
{
    TBinaryFile File(Path, TBinaryFile::TMode::ReadWrite);
    File.BlockWrite(Data, Size);
    // A file opened without truncation keeps its old tail when the new data are shorter, so it is
    // cut to Size: 100 old bytes rewritten with 60 leave exactly 60.
    File.Truncate(static_cast<int64_t>(Size));
    File.Sync();
    File.Close();
}

} // namespace

int InOutCodeFromErrno(int Errno, const std::string& Path)
{
    switch (Errno) {
    case ENOENT: {
        // A missing file in an existing folder is "file not found"; a folder
        // on the way that does not exist makes the name itself invalid.
        return DirectoryExists(FolderOf(Path)) ? 2 : 3;
    }
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ:
    case ELOOP:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case ETXTBSY:
        return 5;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return 101;
    default:
        // Unlisted errors pass through as the errno value itself.
        return Errno;
    }
}

TBinaryFile::~TBinaryFile()
{
    if (FFd >= 0)
        ::close(FFd);
}

void TBinaryFile::Open(const std::string& Path, TMode Mode)
{
    // Any file already open is closed first, so a TBinaryFile can be reopened.
    Close();
    if (Path.empty())
        throw EInOutError(2);
    // Non-blocking only for the open itself: a pipe or a device named like a
    // file must be refused, not wait for a writer.
    int Flags = O_CLOEXEC | O_NONBLOCK;
    switch (Mode) {
    case TMode::ReadOnly: Flags |= O_RDONLY; break;
    case TMode::ReadWrite: Flags |= O_RDWR; break;
    case TMode::CreateOrEmpty: Flags |= O_RDWR | O_CREAT | O_TRUNC; break;
    }
    int Fd;
    do {
        // The 0666 mode matters only when CreateOrEmpty creates the file, and the umask narrows
        // it.
        Fd = ::open(Path.c_str(), Flags, 0666);
    } while (Fd < 0 && errno == EINTR);
    if (Fd < 0)
        Fail(errno, Path);
    // Only regular files hold the program's data.
    struct stat St;
    if (fstat(Fd, &St) != 0 || !S_ISREG(St.st_mode)) {
        ::close(Fd);
        throw EInOutError(5);
    }
    // Blocking is restored once the file is known to be regular, so later reads and writes wait as
    // usual.
    fcntl(Fd, F_SETFL, fcntl(Fd, F_GETFL) & ~O_NONBLOCK);
    FFd = Fd;
    FPath = Path;
}

int64_t TBinaryFile::Size() const
{
    struct stat St;
    if (fstat(FFd, &St) != 0)
        Fail(errno, FPath);
    return static_cast<int64_t>(St.st_size);
}

void TBinaryFile::Seek(int64_t Position)
{
    if (Position < 0)
        throw EInOutError(131);
    if (lseek(FFd, static_cast<off_t>(Position), SEEK_SET) < 0)
        Fail(errno, FPath);
}

void TBinaryFile::BlockRead(void* Buffer, size_t Count)
{
    char* P = static_cast<char*>(Buffer);
    while (Count > 0) {
        ssize_t N = ::read(FFd, P, Count);
        if (N < 0) {
            if (errno == EINTR)
                continue;
            Fail(errno, FPath);
        }
        // End of file before Count bytes have arrived raises an error instead of returning a short
        // read.
        if (N == 0)
            throw EInOutError(100);
        P += N;
        Count -= static_cast<size_t>(N);
    }
}

void TBinaryFile::BlockWrite(const void* Buffer, size_t Count)
{
    WriteAll(FFd, Buffer, Count);
}

void TBinaryFile::Truncate(int64_t Length)
{
    if (ftruncate(FFd, static_cast<off_t>(Length)) != 0)
        Fail(errno, FPath);
}

void TBinaryFile::Sync()
{
    // EINVAL and EROFS are let through, since a file that cannot be synced still holds its data.
    if (fsync(FFd) != 0 && errno != EINVAL && errno != EROFS)
        Fail(errno, FPath);
}

void TBinaryFile::Close()
{
    if (FFd < 0)
        return;
    int Fd = FFd;
    // FFd is cleared before the close, so that if close throws, neither the destructor nor a later
    // Close closes the descriptor again.
    FFd = -1;
    if (::close(Fd) != 0 && errno != EINTR)
        Fail(errno, FPath);
}

int64_t FileSizeOf(const std::string& Path)
{
    TBinaryFile File(Path, TBinaryFile::TMode::ReadOnly);
    return File.Size();
}

void AtomicWriteFile(const std::string& Path, const void* Data, size_t Size, bool InPlaceIfNoTemp)
{
    if (Path.empty())
        throw EInOutError(2);
    // The checks and the rename act on the final target, so writing through a link replaces the
    // file it leads to.
    const std::string Target = ResolveTarget(Path);

    // Refuse what the user may not write before anything is made: a folder,
    // a read-only file, a name in a folder that does not exist.
    struct stat St;
    const bool Exists = stat(Target.c_str(), &St) == 0;
    if (Exists) {
        // A folder, a pipe or a device is never replaced by a file.
        if (!S_ISREG(St.st_mode))
            throw EInOutError(5);
        if (access(Target.c_str(), W_OK) != 0)
            Fail(errno, Target);
    } else if (errno != ENOENT) {
        Fail(errno, Target);
    } else if (!DirectoryExists(FolderOf(Target))) {
        throw EInOutError(3);
    }

    // The temporary sits beside the target, hidden by a leading dot, so that rename stays within
    // one file system and swaps the file in one step.
    std::string Temp = IncludeTrailingPathDelimiter(FolderOf(Target)) + "." +
                       ExtractFileName(Target) + ".XXXXXX";
    int Fd = mkstemp(&Temp[0]);
    if (Fd < 0) {
        const int Err = errno;
        // Only an existing file can be rewritten in place, and that write is not all-or-nothing.
        if (InPlaceIfNoTemp && Exists) {
            WriteInPlace(Target, Data, Size);
            return;
        }
        Fail(Err, Target);
    }
    fcntl(Fd, F_SETFD, FD_CLOEXEC);

    try {
        WriteAll(Fd, Data, Size);
        // mkstemp makes the file 0600. It then takes the old file's mode, or 0666 narrowed by the
        // umask when the file is new.
        const mode_t Mode = Exists ? (St.st_mode & 07777) : (0666 & ~CurrentUmask());
        if (fchmod(Fd, Mode) != 0)
            Fail(errno, Target);
        // Only root can give the file back to its old owner, and a failure there is ignored.
        if (Exists && geteuid() == 0)
            (void)fchown(Fd, St.st_uid, St.st_gid);
        if (fsync(Fd) != 0)
            Fail(errno, Target);
        const int Fd2 = Fd;
        // Fd is cleared before closing so the catch below does not close it a second time.
        Fd = -1;
        if (::close(Fd2) != 0)
            Fail(errno, Target);
        if (rename(Temp.c_str(), Target.c_str()) != 0)
            Fail(errno, Target);
    } catch (...) {
        if (Fd >= 0)
            ::close(Fd);
        // On any failure the temporary is removed and the error passed on; the target is untouched
        // until rename succeeds.
        unlink(Temp.c_str());
        throw;
    }

    // Make the rename itself durable; a folder that cannot be synced is no
    // reason to report a failure, the data are in place.
    int DirFd = ::open(FolderOf(Target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (DirFd >= 0) {
        (void)fsync(DirFd);
        ::close(DirFd);
    }
}

std::string ReadWholeFile(const std::string& Path, size_t MaxSize)
{
    std::string Data;
    if (Path == "-") {
        char Buf[65536];
        for (;;) {
            // Standard input has no size to check in advance, so it is read in chunks and refused
            // once it passes MaxSize.
            const ssize_t N = read(STDIN_FILENO, Buf, sizeof Buf);
            if (N < 0 && errno == EINTR)
                continue;
            if (N < 0)
                throw EInOutError(InOutCodeFromErrno(errno, ""));
            if (N == 0)
                break;
            Data.append(Buf, static_cast<size_t>(N));
            if (Data.size() > MaxSize)
                throw EFOpenError("standard input is too large");
        }
        return Data;
    }
    TBinaryFile File(Path, TBinaryFile::TMode::ReadOnly);
    const int64_t Size = File.Size();
    // The size is checked before reading, and a file that shrinks meanwhile makes BlockRead fail
    // at its end.
    if (Size < 0 || static_cast<uint64_t>(Size) > MaxSize)
        throw EFOpenError(Path + " is too large");
    Data.resize(static_cast<size_t>(Size));
    if (!Data.empty())
        File.BlockRead(&Data[0], Data.size());
    return Data;
}

bool FileExists(const std::string& Path)
{
    struct stat St;
    // Follows links and counts anything but a folder as a file, pipes and devices included.
    return !Path.empty() && stat(Path.c_str(), &St) == 0 && !S_ISDIR(St.st_mode);
}

bool SameFile(const std::string& A, const std::string& B)
{
    struct stat SA;
    struct stat SB;
    // Two names are the same file when both exist and share device and inode, as with hard links,
    // or with a link and its target.
    return stat(A.c_str(), &SA) == 0 && stat(B.c_str(), &SB) == 0 && SA.st_dev == SB.st_dev &&
           SA.st_ino == SB.st_ino;
}

bool DirectoryExists(const std::string& Path)
{
    struct stat St;
    return !Path.empty() && stat(Path.c_str(), &St) == 0 && S_ISDIR(St.st_mode);
}

std::string GetCurrentDir()
{
    std::vector<char> Buf(PATH_MAX + 1);
    if (getcwd(Buf.data(), Buf.size()) == nullptr)
        Fail(errno, ".");
    return std::string(Buf.data());
}

void SetCurrentDir(const std::string& Dir)
{
    if (chdir(Dir.c_str()) != 0)
        Fail(errno, Dir);
}

std::string ExpandFileName(const std::string& Path)
{
    if (Path.empty() || Path[0] == PathDelim)
        return Path;
    try {
        // A relative name is joined to the current folder as it stands, with no "." or ".."
        // removed. If the current folder cannot be found, the name is returned unchanged.
        return IncludeTrailingPathDelimiter(GetCurrentDir()) + Path;
    } catch (const EInOutError&) {
        return Path;
    }
}
