// The steps of a write, one system call each, and the fault seam of the
// tests that every write and sync passes: descriptors, writing whole,
// syncing a file and a folder.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

namespace WriteParts {

// An open descriptor, closed with its owner.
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

// Whether two files are one.
bool SameInode(const struct stat& A, const struct stat& B);

// open(), tried again when a signal interrupts it.
int OpenRetrying(const char* Path, int Flags, mode_t Mode = 0666);

// A folder to make files in and to sync; one that may be searched but not
// read is still good for the first.
int OpenFolder(const std::string& Dir);

// Writes all Count bytes at Offset (at the current position for -1).
// Returns 0 or the system error number.
int WriteFully(int Fd, const uint8_t* P, size_t Count, int64_t Offset);

// A sync that fails is a write that failed, whatever the reason (a file
// system that turned read-only meanwhile included). Only a file that offers
// no sync at all (EINVAL) has nothing to sync.
int SyncFile(int Fd);

// The folder's sync makes a rename or a new name last. A folder opened only
// for searching cannot be synced (EBADF): its names are as durable as the
// system makes them.
int SyncFolder(int DirFd);

// Whether an error says that the file system has no room for the write.
bool IsNoRoom(int Errno);

// Writes Data to the new file Fd and syncs it. Returns 0 or the system error.
int FillCopy(int Fd, const uint8_t* Data, size_t Size);

// Whether temporary files may be made without a name (SetUnnamedTemporaries).
bool UnnamedAllowed();

} // namespace WriteParts
