// What a write learns of the file system and of the file before it chooses
// its way: the kind of file system (copy-on-write, cloning), inode flags, a
// folder that keeps every name, and what makes a file what it is (owner,
// extended attributes, flags, mode), given to a copy that replaces it.
#pragma once

#include <string>
#include <sys/stat.h>
#include <vector>

namespace WriteParts {

unsigned long FileSystemOf(int Fd);

// Overwrites there are copy-on-write: they need new room, which no
// preallocation secures, so a file is never overwritten in place there.
bool OverwritesNeedRoom(unsigned long Fs);

// File systems that may clone a file's data onto another file.
bool MayClone(unsigned long Fs);

// The inode flags of an open file or folder (0 where there are none).
unsigned InodeFlags(int Fd);

// Gives To (still empty: no-copy-on-write is set only then) the owner's flags
// of From. False when they cannot be had.
bool CopyOwnerFlags(int From, int To);

// A folder whose names cannot be removed or replaced (append-only or
// immutable): a temporary name made there would stay for ever.
bool FolderKeepsNames(int DirFd);

std::vector<std::string> XattrNames(int Fd, bool& Ok);

// Gives the copy what makes the file what it is: owner, group, exactly the
// extended attributes (access control lists among them) of the original,
// none that the copy inherited from its folder, the owner's inode flags and
// the mode. False when it cannot.
bool KeepIdentity(int From, int To, const struct stat& St);

} // namespace WriteParts
