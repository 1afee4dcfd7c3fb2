// Checked file access on POSIX. Every failure raises EInOutError with the
// run-time error code for it; nothing is returned as an error code.
#pragma once

#include "Errors.h"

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
    // Writes Data as the file's whole new contents with WriteFileWhole,
    // through this open file: the file it opened is the one written, and an
    // Update lock stays held until Close.
    void WriteWhole(const void* Data, size_t Size);

private:
    int FFd = -1;
    std::string FPath;
};

// The one write routine: Path gets exactly the given bytes, or on any refusal
// or failure stays byte for byte what it was; an existing file stays the same
// file (inode, links, owner, group, mode, attributes). A link is followed by
// the system only, as it opens the name; an existing file is opened without
// being created, so the system's protections of shared sticky folders apply.
//
// An existing regular file is locked exclusively for the write, then either
//  - replaced: a new file, made without a name where the system allows it (else
//    with one that is removed on every way out, Ctrl-C and termination
//    included), gets the bytes, the owner, group, mode and extended
//    attributes, is synced and renamed over the file in the folder the system
//    resolved, and the folder synced. Chosen when the file has one link, the
//    copy can be made and given the owner, and the rename is allowed; or
//  - rewritten in place, otherwise: the old bytes are kept in memory, the room
//    for the new ones secured first (holes of a sparse file included), the
//    changed blocks written and synced with interrupting signals held off; a
//    write or sync that still fails puts the old bytes back before the error
//    is raised. A kill (SIGKILL, a power cut) during these writes cannot be
//    undone.
// A missing file is made without a name and linked in only once it is whole.
// A pipe, a terminal or a character device is written straight through (a
// pipe without a reader is refused at once); a block device or a folder is
// refused ("File access denied"). A file size limit reads "Disk full".
void WriteFileWhole(const std::string& Path, const void* Data, size_t Size);
// The same; the name the rest of the program knows it by.
inline void AtomicWriteFile(const std::string& Path, const void* Data, size_t Size)
{
    WriteFileWhole(Path, Data, Size);
}

// A read-modify-write of a whole file under its exclusive lock (TMode::Update)
// from the read to the write: Change gets the bytes and either raises (nothing
// is written) or leaves the new contents in Bytes, which WriteFileWhole puts
// in place. A file longer than MaxSize is not read whole: Change gets its first
// MaxSize + 1 bytes, so that its own size check refuses it; should it not,
// nothing is written and "File access denied" is raised.
void UpdateFileLocked(const std::string& Path, size_t MaxSize,
                      const std::function<void(std::vector<uint8_t>& Bytes)>& Change);

// A seam for the tests: consulted before each write and sync of a file being
// written. It returns 0 to let the step go ahead, or a system error number to
// make it fail; a write whose Count it lowers first writes that many bytes for
// real and then fails (a write that stops part way). Returns the previous one.
enum class TFileStep { Write, Sync };
using TFileFault = std::function<int(TFileStep Step, size_t& Count)>;
TFileFault SetFileFault(TFileFault Fault);
// Another seam: false makes every temporary file a named one, as on a system
// without unnamed files.
void SetUnnamedTemporaries(bool Allowed);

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
