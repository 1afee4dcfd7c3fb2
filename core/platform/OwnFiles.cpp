/*
 * Decides whether the program may write one of its own files at a path, and finds and makes the
 * user's folders for such files. MayWriteOwnFile first looks at the name itself with lstat. It
 * opens what the name leads to only when the name is a link or has other names. In that case the
 * contents pass through ReadSmallRegularFile and then the caller's ReadsAsOwn check. XdgFolder and
 * MakePrivateFolders stand apart and share no state with it.
 */
#include "OwnFiles.h"

#include "FileIO.h"

#include <cstdlib>

#include <cerrno>
#include <cstdint>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The contents of the regular file Path leads to, when it has at most MaxSize
// bytes; false for anything else. Opened without waiting, so that a pipe put
// there never holds the program.
bool ReadSmallRegularFile(const std::string& Path, size_t MaxSize, std::string& Contents)
{
    const int Fd = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (Fd < 0)
        return false;
    struct stat Info {};
    // The descriptor is checked, not the name, so a name swapped after open cannot change what is
    // read. A size past MaxSize fails before any read.
    bool Ok = ::fstat(Fd, &Info) == 0 && S_ISREG(Info.st_mode) && static_cast<uint64_t>(Info.st_size) <= MaxSize;
    Contents.clear();
    char Buffer[4096];
    while (Ok) {
        const ssize_t N = ::read(Fd, Buffer, sizeof Buffer);
        if (N < 0 && errno == EINTR)
            continue;
        if (N <= 0) {
            Ok = N == 0;
            break;
        }
        Contents.append(Buffer, static_cast<size_t>(N));
        // It may have grown since fstat.
        Ok = Contents.size() <= MaxSize;
    }
    ::close(Fd);
    return Ok;
}

} // namespace

bool MayWriteOwnFile(const std::string& Path, size_t MaxSize,
                     const std::function<bool(const std::string& Contents)>& ReadsAsOwn)
{
    if (Path.empty())
        return false;
    struct stat Name {};
    if (::lstat(Path.c_str(), &Name) != 0)
        return errno == ENOENT;
    if (S_ISREG(Name.st_mode) && Name.st_nlink <= 1)
        return true;
    if (!S_ISREG(Name.st_mode) && !S_ISLNK(Name.st_mode))
        return false;
    std::string Contents;
    return ReadSmallRegularFile(Path, MaxSize, Contents) && ReadsAsOwn(Contents);
}

std::string XdgFolder(const char* Variable, const char* Fallback)
{
    const char* Value = std::getenv(Variable);
    if (Value && Value[0] == '/')
        return Value;
    const char* Home = std::getenv("HOME");
    if (Home && Home[0] == '/')
        return std::string(Home) + "/" + Fallback;
    return {};
}

bool MakePrivateFolders(const std::string& Path)
{
    // Each prefix that ends before a '/' is made, then the whole path. For "/a/b" that is "/a" and
    // then "/a/b". Starting at 1 skips the empty prefix of an absolute path.
    for (size_t I = 1; I <= Path.size(); ++I) {
        if (I < Path.size() && Path[I] != '/')
            continue;
        if (::mkdir(Path.substr(0, I).c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return DirectoryExists(Path);
}
