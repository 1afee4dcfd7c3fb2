// The write routine's parts that the checked file access uses; the routine
// itself is declared in FileIO.h.
#pragma once

#include <cstddef>
#include <string>

// Waits for the exclusive lock on the open regular file Fd, opened as Path.
// False when Path names another file by the time the lock is had (the file was
// replaced while this one waited): the caller opens Path again.
bool LockForUpdate(int Fd, const std::string& Path);

// WriteFileWhole for a file already open read-write (and locked) as Path.
void WriteWholeThrough(int Fd, const std::string& Path, const void* Data, size_t Size);
