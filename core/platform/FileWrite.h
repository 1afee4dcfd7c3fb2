// The one write routine of the program and its seams for the tests. The
// routine rests on the checked file access (FileIO.h); its parts, one
// mechanism each, are in the WriteParts*.h headers beside it.
#pragma once

#include "FileIO.h"
#include "WriteFaults.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The one write routine: Path gets exactly the given bytes, or on any refusal
// or failure stays byte for byte what it was; an existing file stays the same
// file (inode, links, owner, group, mode, extended attributes and access list,
// the owner's inode flags). A link is followed by the system only, as it opens
// the name; an existing file is opened without being created, so the system's
// protections of shared sticky folders apply.
//
// An existing regular file is locked exclusively for the write (waiting, as
// for another program's lease on it, through TWaitForFile), then
//  - replaced, where it has one link and the copy can be given everything
//    that makes it the file: a new file, made without a name where the system
//    allows it (else with one that is removed on every way out, Ctrl-C and
//    termination included), gets the bytes and is synced, is locked before
//    any other writer can reach it (so the next writer of the name waits for
//    this one to finish), and takes the name by a rename, the name being
//    still the file that was opened (else nothing changed and the write
//    starts over); the folder is synced;
//  - else cloned: where the file system clones files, a synced copy made
//    beside the file without a name is cloned onto it (the inode and links
//    stay), a clone of the old contents kept to put back should that fail;
//  - else rewritten in place, never on a file system whose overwrites are
//    copy-on-write (there it is "Disk full" when no copy fits): with
//    interrupting signals held from the first change (its length included),
//    the room secured (holes of a sparse file included), the changed blocks
//    written and synced; their old bytes, and only those, are kept in memory
//    and put back if a write or the sync fails. A put-back that fails too is
//    said ("...: the file may be damaged"). A kill (SIGKILL, a power cut)
//    during these writes cannot be undone.
// A failed sync is a failed write. A missing file is made without a name and
// linked in only once it is whole; a file the system makes through a link to
// a missing file is removed again if the write fails. A pipe, a terminal or a
// character device is written straight through (a pipe without a reader is
// refused at once); a block device or a folder is refused ("File access
// denied"). A file size limit reads "Disk full".
void WriteFileWhole(const std::string& Path, const void* Data, size_t Size);
// WriteFileWhole for a file that must be new: raises EFileExists, writing
// nothing, when a regular file of that name exists or appears meanwhile (of
// two creators exactly one wins). Pipes and devices are written as above.
void WriteNewFile(const std::string& Path, const void* Data, size_t Size);

// The one read-modify-write of a whole file: under its exclusive lock
// (TMode::Update) from the read to the write, Change gets the bytes and either
// raises (nothing is written) or leaves the new contents in Bytes, which
// WriteFileWhole's ways put in place through the open file. Should the name
// mean another file by then (moved away, another copied in), the update starts
// over on that file. A file longer than MaxSize is not read whole: Change gets
// its first MaxSize + 1 bytes, so that its own size check refuses it; should
// it not, nothing is written and "File access denied" is raised.
void UpdateFileLocked(const std::string& Path, size_t MaxSize,
                      const std::function<void(std::vector<uint8_t>& Bytes)>& Change);

// The tests' seams (SetFileFault, SetUnnamedTemporaries) are in WriteFaults.h.
