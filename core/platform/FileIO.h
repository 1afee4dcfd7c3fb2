// Checked file access on POSIX. Every failure raises EInOutError with the
// run-time error code for it; nothing is returned as an error code.
#pragma once

#include "Errors.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The EInOutError code for a system error number met on Path (the path decides
// between "file not found" and "invalid filename" for a missing name).
int InOutCodeFromErrno(int Errno, const std::string& Path);
// The error to raise for it: the listed cases with their messages, every other
// system error as "I/O error N", N the system's number.
EInOutError InOutErrorFromErrno(int Errno, const std::string& Path);

// A file of one-byte records, opened for one operation and closed by its
// destructor on every path.
class TBinaryFile {
public:
    // Update is ReadWrite with an exclusive lock on the file held until it is
    // closed: a second update of the same file waits for the first and then
    // works on its result (a file replaced meanwhile is opened again).
    enum class TMode { ReadOnly, ReadWrite, CreateOrEmpty, Update };

    TBinaryFile() = default;
    TBinaryFile(const std::string& Path, TMode Mode) { Open(Path, Mode); }
    ~TBinaryFile();
    TBinaryFile(const TBinaryFile&) = delete;
    TBinaryFile& operator=(const TBinaryFile&) = delete;

    void Open(const std::string& Path, TMode Mode);
    bool IsOpen() const { return FFd >= 0; }
    int64_t Size() const;
    void Seek(int64_t Position);
    // Reads exactly Count bytes or raises 100 "Read beyond end of file".
    void BlockRead(void* Buffer, size_t Count);
    // Flushes the data to the device.
    void Sync();
    void Close();
    const std::string& Path() const { return FPath; }
    // The open file's descriptor, for a write through it (UpdateFileLocked).
    int Handle() const { return FFd; }

private:
    int FFd = -1;
    std::string FPath;
};

// The size of an existing file; failures raise EInOutError.
int64_t FileSizeOf(const std::string& Path);

// Told while a write waits for another program's lock or lease on Path:
// after each look with the seconds waited so far (Ended false), and once when
// the wait is over (Ended true). Returning false gives up: the write raises
// EAbort with nothing written. Without a hook the wait goes on quietly.
using TWaitHook = std::function<bool(const std::string& Path, double Seconds, bool Ended)>;
TWaitHook SetWaitHook(TWaitHook Hook);

// One wait for a file that another program holds (its lock, its lease): polls,
// telling the program's wait hook (SetWaitHook) each time; raises EAbort when
// the hook gives up. The hook hears of the end when this goes.
class TWaitForFile {
public:
    explicit TWaitForFile(const std::string& Path) : FPath(Path) {}
    ~TWaitForFile();
    TWaitForFile(const TWaitForFile&) = delete;
    TWaitForFile& operator=(const TWaitForFile&) = delete;
    // Called each time the file is found held: asks the hook, then sleeps a
    // little before the caller tries again.
    void Pause();

private:
    std::string FPath;
    bool FStarted = false;
    std::chrono::steady_clock::time_point FStart;
    int FPauses = 0;
};

// Waits (TWaitForFile) for the exclusive lock on the open regular file Fd,
// opened as Path. False when Path names another file by the time the lock is
// had (the file was replaced while this one waited): the caller opens Path
// again, as often as that happens.
bool LockForUpdate(int Fd, const std::string& Path);

// Reads a whole file, or standard input for "-" (at most MaxSize bytes,
// EFOpenError beyond).
std::string ReadWholeFile(const std::string& Path, size_t MaxSize);

// Whether a name leads to a folder.
bool DirectoryExists(const std::string& Path);
// Whether both names lead to one and the same file (links included).
bool SameFile(const std::string& A, const std::string& B);

// Path made absolute against the current directory (kept as it is when it is
// absolute or empty, or when the current directory cannot be read).
std::string ExpandFileName(const std::string& Path);

// The process's current directory, and changing it (raises EInOutError).
std::string GetCurrentDir();
void SetCurrentDir(const std::string& Dir);
