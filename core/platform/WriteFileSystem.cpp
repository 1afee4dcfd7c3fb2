/*
 * Learns what the write routine needs of a file system and a file through statfs, the inode-flag
 * ioctls and the extended-attribute calls. FileSystemOf's type number feeds OverwritesNeedRoom and
 * MayClone. InodeFlags feeds CopyOwnerFlags and FolderKeepsNames. KeepIdentity uses XattrNames and
 * CopyOwnerFlags to make a fresh copy match the original.
 */
#include "WriteFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/statfs.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace WriteParts {

constexpr unsigned long BtrfsMagic = 0x9123683E;
constexpr unsigned long XfsMagic = 0x58465342;
constexpr unsigned long BcachefsMagic = 0xCA451A4E;
constexpr unsigned long ZfsMagic = 0x2FC12FC1;
constexpr unsigned long Ocfs2Magic = 0x7461636F;
constexpr unsigned long NfsMagic = 0x6969;
constexpr unsigned long SmbMagic = 0xFE534D42;
constexpr unsigned long CifsMagic = 0xFF534D42;

unsigned long FileSystemOf(int Fd)
{
    struct statfs Fs;
    // Gives 0 when statfs fails, which matches none of the types below, so both checks then answer
    // false.
    return fstatfs(Fd, &Fs) == 0 ? static_cast<unsigned long>(Fs.f_type) : 0;
}

bool OverwritesNeedRoom(unsigned long Fs)
{
    return Fs == BtrfsMagic || Fs == BcachefsMagic || Fs == ZfsMagic;
}

bool MayClone(unsigned long Fs)
{
    return OverwritesNeedRoom(Fs) || Fs == XfsMagic || Fs == Ocfs2Magic || Fs == NfsMagic || Fs == SmbMagic ||
           Fs == CifsMagic;
}

unsigned InodeFlags(int Fd)
{
    int Flags = 0;
    // Fails on file systems without these flags; 0 then reads as no flags set.
    return ioctl(Fd, FS_IOC_GETFLAGS, &Flags) == 0 ? static_cast<unsigned>(Flags) : 0u;
}

// The flags an owner may set and that say how the file is kept: no dump, no
// access times, synchronous, no copy-on-write, compression and the like.
constexpr unsigned OwnerFlags = FS_SECRM_FL | FS_UNRM_FL | FS_COMPR_FL | FS_SYNC_FL | FS_NODUMP_FL |
                                FS_NOATIME_FL | FS_NOTAIL_FL | FS_NOCOW_FL | FS_NOCOMP_FL;

bool CopyOwnerFlags(int From, int To)
{
    const unsigned Wanted = InodeFlags(From) & OwnerFlags;
    const unsigned Now = InodeFlags(To);
    // Nothing is set when the owner flags already match, so two files that both lack the ioctl
    // still succeed.
    if ((Now & OwnerFlags) == Wanted)
        return true;
    int Flags = static_cast<int>((Now & ~OwnerFlags) | Wanted);
    return ioctl(To, FS_IOC_SETFLAGS, &Flags) == 0;
}

bool FolderKeepsNames(int DirFd)
{
    return (InodeFlags(DirFd) & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
}

std::vector<std::string> XattrNames(int Fd, bool& Ok)
{
    std::vector<char> Names(256);
    ssize_t Len;
    // The buffer grows fourfold while the list does not fit: 256, 1024, 4096 bytes and so on.
    while ((Len = flistxattr(Fd, Names.data(), Names.size())) < 0 && errno == ERANGE)
        Names.resize(Names.size() * 4);
    std::vector<std::string> Result;
    // A file system without extended attributes counts as having none; Len is then negative and
    // the loop below adds nothing.
    Ok = Len >= 0 || errno == ENOTSUP;
    // The list holds nul-terminated names end to end, and each step skips one name and its nul.
    for (ssize_t I = 0; I < Len; I += static_cast<ssize_t>(std::strlen(&Names[I])) + 1)
        Result.emplace_back(&Names[I]);
    return Result;
}

bool KeepIdentity(int From, int To, const struct stat& St)
{
    struct stat T;
    if (fstat(To, &T) != 0)
        return false;
    // The mode is set last, after fchown, which on Linux may clear the set-user-ID and
    // set-group-ID bits.
    if ((T.st_uid != St.st_uid || T.st_gid != St.st_gid) && fchown(To, St.st_uid, St.st_gid) != 0)
        return false;
    bool Ok = false;
    const std::vector<std::string> Keys = XattrNames(From, Ok);
    if (!Ok)
        return false;
    std::vector<char> Value(256);
    for (const std::string& Key : Keys) {
        ssize_t VLen;
        while ((VLen = fgetxattr(From, Key.c_str(), Value.data(), Value.size())) < 0 && errno == ERANGE)
            Value.resize(Value.size() * 4);
        if (VLen < 0 || fsetxattr(To, Key.c_str(), Value.data(), static_cast<size_t>(VLen), 0) != 0)
            return false;
    }
    // A folder's default access list is given to every file made in it.
    for (const std::string& Key : XattrNames(To, Ok))
        if (std::find(Keys.begin(), Keys.end(), Key) == Keys.end() && fremovexattr(To, Key.c_str()) != 0)
            return false;
    // Ok here comes from listing To's names. The flags are copied before the mode, while To is
    // still empty.
    if (!Ok || !CopyOwnerFlags(From, To))
        return false;
    return fchmod(To, St.st_mode & 07777) == 0;
}

} // namespace WriteParts
