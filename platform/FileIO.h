// Checked file access on POSIX. Every failure raises EInOutError with the
// run-time error code for it; nothing is returned as an error code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The EInOutError code for a system error number met on Path (the path decides
// between "file not found" and "invalid filename" for a missing name).
int InOutCodeFromErrno(int Errno, const std::string& Path);

// A file of one-byte records, opened for one operation and closed by its
// destructor on every path.
class TBinaryFile {
public:
    enum class TMode { ReadOnly, ReadWrite, CreateOrEmpty };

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
    // Writes exactly Count bytes or raises 101 "Disk full".
    void BlockWrite(const void* Buffer, size_t Count);
    // Cuts the file to Length bytes.
    void Truncate(int64_t Length);
    // Flushes the data to the device.
    void Sync();
    void Close();
    const std::string& Path() const { return FPath; }

private:
    int FFd = -1;
    std::string FPath;
};

// The size of an existing file; failures raise EInOutError.
int64_t FileSizeOf(const std::string& Path);

// Replaces (or creates) Path with the given bytes all at once: the bytes go to
// a temporary file in the same folder, which is synced and renamed over Path,
// so a failure at any point leaves Path as it was. An existing file keeps its
// permission bits; a file the user may not write fails with "File access
// denied" before anything is written. A symbolic link is followed: its target
// is replaced and the link stays.
//
// With InPlaceIfNoTemp set, a folder in which no temporary file can be made
// (but whose existing Path may be written) gets the bytes written over Path in
// place with one block write instead.
void AtomicWriteFile(const std::string& Path, const void* Data, size_t Size,
                     bool InPlaceIfNoTemp = false);

// Reads a whole file, or standard input for "-" (at most MaxSize bytes,
// EFOpenError beyond).
std::string ReadWholeFile(const std::string& Path, size_t MaxSize);

// Whether a name leads to something other than a folder (a file, a pipe, a
// device; a link to one of these included).
bool FileExists(const std::string& Path);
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
