// The write routine's parts that the checked file access uses; the routine
// itself is declared in FileIO.h.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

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

// WriteFileWhole for a file already open read-write (and locked) as Path.
// False, with nothing written, when Path no longer names that file at the
// moment the new contents would take its name: the caller starts over.
bool WriteWholeThrough(int Fd, const std::string& Path, const void* Data, size_t Size);
