/*
 * Supplies the names a writer links its temporary copy under, removes such a copy left behind by a
 * writer that is gone, and finds the folder and name an open file really resolves to, so the copy
 * can be made beside the real file.
 */
#include "WriteTemporary.h"

#include "Paths.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace WriteParts {

std::string OwnTempName(const std::string& Name, int Slot)
{
    const std::string Suffix = (Slot == 0 ? std::string() : "." + std::to_string(Slot)) + ".vorn~";
    if (1 + Name.size() + Suffix.size() <= NAME_MAX)
        return "." + Name + Suffix;
    // A long name keeps its start and a hash of the whole.
    uint32_t Hash = 2166136261u;
    for (unsigned char C : Name)
        Hash = (Hash ^ C) * 16777619u;
    char Hex[9];
    std::snprintf(Hex, sizeof Hex, "%08x", Hash);
    // The result is a dot, the kept start, a dot, eight hex digits and the suffix: 1 + (NAME_MAX -
    // 10 - suffix) + 1 + 8 + suffix comes to exactly NAME_MAX.
    return "." + Name.substr(0, NAME_MAX - 1 - 9 - Suffix.size()) + "." + Hex + Suffix;
}

bool RemoveLeftover(int DirFd, const std::string& Own)
{
    TFd Fd(openat(DirFd, Own.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (Fd.Get() < 0)
        return errno == ENOENT;
    struct stat Open;
    struct stat Named;
    // The lock is tried without waiting: a writer still holding it keeps its name, and false sends
    // the caller on to the next slot.
    if (fstat(Fd.Get(), &Open) != 0 || !S_ISREG(Open.st_mode) || flock(Fd.Get(), LOCK_EX | LOCK_NB) != 0)
        return false;
    if (fstatat(DirFd, Own.c_str(), &Named, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    return SameInode(Open, Named) && unlinkat(DirFd, Own.c_str(), 0) == 0;
}


bool ResolvedName(int Fd, const std::string& Path, std::string& Dir, std::string& Name)
{
    char Buf[PATH_MAX + 1];
    const std::string Self = "/proc/self/fd/" + std::to_string(Fd);
    // readlink writes no terminator, so N is the length; a failed or relative answer falls back to
    // Path.
    const ssize_t N = readlink(Self.c_str(), Buf, PATH_MAX);
    std::string Real;
    if (N > 0 && Buf[0] == '/') {
        Real.assign(Buf, static_cast<size_t>(N));
    } else {
        // Without the system's answer, only a name that is not a link will do.
        struct stat L;
        struct stat F;
        if (lstat(Path.c_str(), &L) != 0 || fstat(Fd, &F) != 0 || !SameInode(L, F))
            return false;
        Real = Path;
    }
    Dir = ExtractFileDir(Real);
    Name = ExtractFileName(Real);
    if (Dir.empty())
        Dir = ".";
    return !Name.empty();
}

} // namespace WriteParts
