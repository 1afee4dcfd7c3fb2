#include "FileIO.h"

#include "Errors.h"
#include "Paths.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <memory>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

TWaitHook GWaitHook;

[[noreturn]] void Fail(int Errno, const std::string& Path)
{
    throw InOutErrorFromErrno(Errno, Path);
}

// The folder a path names its file in ("." for a bare name).
std::string FolderOf(const std::string& Path)
{
    std::string Dir = ExtractFileDir(Path);
    return Dir.empty() ? std::string(".") : Dir;
}

} // namespace

namespace {

// The listed code for a system error number, or 0 for any other.
int ListedCode(int Errno, const std::string& Path)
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
        return 0;
    }
}

} // namespace

int InOutCodeFromErrno(int Errno, const std::string& Path)
{
    const int Code = ListedCode(Errno, Path);
    return Code != 0 ? Code : Errno;
}

EInOutError InOutErrorFromErrno(int Errno, const std::string& Path)
{
    const int Code = ListedCode(Errno, Path);
    if (Code != 0)
        return EInOutError(Code, InOutErrorMessage(Code), Errno);
    return EInOutError(Errno, "I/O error " + std::to_string(Errno), Errno);
}

TBinaryFile::~TBinaryFile()
{
    if (FFd >= 0)
        ::close(FFd);
}

void TBinaryFile::Open(const std::string& Path, TMode Mode)
{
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
    case TMode::Update: Flags |= O_RDWR; break;
    }
    std::unique_ptr<TWaitForFile> Wait;
    for (;;) {
        int Fd;
        do {
            Fd = ::open(Path.c_str(), Flags, 0666);
        } while (Fd < 0 && errno == EINTR);
        if (Fd < 0 && errno == EWOULDBLOCK && !Wait) {
            // A regular file under another program's lease: the open waits
            // for it to let go (a pipe or a device is refused below).
            struct stat Named;
            if (stat(Path.c_str(), &Named) == 0 && S_ISREG(Named.st_mode))
                Wait = std::make_unique<TWaitForFile>(Path);
        }
        if (Fd < 0 && errno == EWOULDBLOCK && Wait) {
            Wait->Pause();
            continue;
        }
        if (Fd < 0)
            Fail(errno, Path);
        // Only regular files hold the program's data.
        struct stat St;
        if (fstat(Fd, &St) != 0 || !S_ISREG(St.st_mode)) {
            ::close(Fd);
            throw EInOutError(5);
        }
        fcntl(Fd, F_SETFL, fcntl(Fd, F_GETFL) & ~O_NONBLOCK);
        FFd = Fd;
        FPath = Path;
        if (Mode != TMode::Update || LockForUpdate(Fd, Path))
            return;
        Close();
    }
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
        if (N == 0)
            throw EInOutError(100);
        P += N;
        Count -= static_cast<size_t>(N);
    }
}

void TBinaryFile::Sync()
{
    // A failed sync is a failed write, a file system turned read-only included.
    if (fsync(FFd) != 0 && errno != EINVAL)
        Fail(errno, FPath);
}

void TBinaryFile::Close()
{
    if (FFd < 0)
        return;
    int Fd = FFd;
    FFd = -1;
    if (::close(Fd) != 0 && errno != EINTR)
        Fail(errno, FPath);
}

int64_t FileSizeOf(const std::string& Path)
{
    TBinaryFile File(Path, TBinaryFile::TMode::ReadOnly);
    return File.Size();
}

std::string ReadWholeFile(const std::string& Path, size_t MaxSize)
{
    std::string Data;
    if (Path == "-") {
        char Buf[65536];
        for (;;) {
            const ssize_t N = read(STDIN_FILENO, Buf, sizeof Buf);
            if (N < 0 && errno == EINTR)
                continue;
            if (N < 0)
                throw InOutErrorFromErrno(errno, "");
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
    if (Size < 0 || static_cast<uint64_t>(Size) > MaxSize)
        throw EFOpenError(Path + " is too large");
    Data.resize(static_cast<size_t>(Size));
    if (!Data.empty())
        File.BlockRead(&Data[0], Data.size());
    return Data;
}

bool SameFile(const std::string& A, const std::string& B)
{
    struct stat SA;
    struct stat SB;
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
        return IncludeTrailingPathDelimiter(GetCurrentDir()) + Path;
    } catch (const EInOutError&) {
        return Path;
    }
}

// ---- Waiting for a file another program holds ----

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
    return Open.st_nlink > 0 && stat(Path.c_str(), &Named) == 0 && Open.st_dev == Named.st_dev &&
           Open.st_ino == Named.st_ino;
}
