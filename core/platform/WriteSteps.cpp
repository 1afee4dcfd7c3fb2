/*
 * Carries out single steps of a write (opening, writing whole, syncing), each retried on EINTR. A
 * test hook, GFault, is consulted before every write and sync. SetFileFault swaps the hook in and
 * returns the old one, and SetUnnamedTemporaries sets the flag that UnnamedAllowed reports.
 */
#include "WriteSteps.h"

#include "WriteFaults.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace {

TFileFault GFault;
bool GUnnamedAllowed = true;

} // namespace

namespace WriteParts {

bool SameInode(const struct stat& A, const struct stat& B)
{
    return A.st_dev == B.st_dev && A.st_ino == B.st_ino;
}

int OpenRetrying(const char* Path, int Flags, mode_t Mode)
{
    int Fd;
    do {
        Fd = ::open(Path, Flags, Mode);
    } while (Fd < 0 && errno == EINTR);
    return Fd;
}

int OpenFolder(const std::string& Dir)
{
    int Fd = OpenRetrying(Dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (Fd < 0 && errno == EACCES)
        Fd = OpenRetrying(Dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return Fd;
}

// ---- Writing and syncing, with the fault seam ----

int WriteFully(int Fd, const uint8_t* P, size_t Count, int64_t Offset)
{
    while (Count > 0) {
        size_t Step = Count;
        const int Injected = GFault ? GFault(TFileStep::Write, Step) : 0;
        // A fault that leaves Step at 0 or does not lower it fails before writing. A lowered Step
        // writes that much first: with Count 10 and Step 4, four bytes go out, then the error.
        if (Injected != 0 && (Step == 0 || Step >= Count))
            return Injected;
        ssize_t N = Offset < 0 ? ::write(Fd, P, Step) : ::pwrite(Fd, P, Step, static_cast<off_t>(Offset));
        if (N < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        // A write of zero bytes would otherwise loop for ever, so it counts as no room.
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
    int R;
    do {
        R = fsync(Fd);
    } while (R != 0 && errno == EINTR);
    if (R == 0 || errno == EINVAL)
        return 0;
    return errno;
}

int SyncFolder(int DirFd)
{
    const int Err = SyncFile(DirFd);
    return Err == EBADF ? 0 : Err;
}

bool IsNoRoom(int Errno)
{
    return Errno == ENOSPC || Errno == EDQUOT || Errno == EFBIG;
}

int FillCopy(int Fd, const uint8_t* Data, size_t Size)
{
    // Offset 0 writes from the start with pwrite; the copy is new and empty.
    int Err = WriteFully(Fd, Data, Size, 0);
    if (Err == 0)
        Err = SyncFile(Fd);
    return Err;
}

bool UnnamedAllowed()
{
    return GUnnamedAllowed;
}

} // namespace WriteParts

TFileFault SetFileFault(TFileFault Fault)
{
    std::swap(GFault, Fault);
    return Fault;
}

void SetUnnamedTemporaries(bool Allowed)
{
    GUnnamedAllowed = Allowed;
}
