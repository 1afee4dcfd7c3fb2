// The program's own files under the user's folders (its settings, its
// recovery files): which names it may write them at.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

// The user's folder of one XDG kind: the variable's value when it is an
// absolute path, else HOME joined with Fallback (".config", ".local/state");
// empty when neither gives an absolute path.
std::string XdgFolder(const char* Variable, const char* Fallback);
// Makes a folder and the folders above it that are missing, private to the
// user as such folders are; whether the folder is there afterwards.
bool MakePrivateFolders(const std::string& Path);

// Whether the program may write its own file of one kind at Path, given how
// that kind reads (ReadsAsOwn, handed at most MaxSize bytes of the file).
//  - A missing name, or a plain file with no other name, may be written: it
//    is the program's to replace, whatever it holds now.
//  - A symbolic link (dotfile managers keep such files elsewhere and link
//    them in), or a file that has other names too, is written through only
//    when what it leads to is a regular file of at most MaxSize bytes that
//    reads as the program's own file of that kind.
//  - Anything else is left alone: a dangling link, a link to a folder or a
//    device, a pipe, a file that cannot be read.
// Never raises.
bool MayWriteOwnFile(const std::string& Path, size_t MaxSize,
                     const std::function<bool(const std::string& Contents)>& ReadsAsOwn);
