/*
 * Real files for tests through POSIX calls: TempDir makes a unique folder under TMPDIR (or /tmp
 * when that is unset or empty), and its destructor deletes the whole tree through RemoveTree,
 * which walks it with ListDir. The byte helpers throw std::runtime_error when a file cannot be
 * opened or written.
 */
#include "TestFiles.h"

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

TempDir::TempDir()
{
    const char* Base = std::getenv("TMPDIR");
    // mkdtemp fills in the six X characters in place, so the string's own buffer is passed to it.
    std::string Template = std::string(Base && *Base ? Base : "/tmp") + "/vorn-test-XXXXXX";
    if (mkdtemp(&Template[0]) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    FPath = Template;
}

namespace {

void RemoveTree(const std::string& Path)
{
    struct stat St;
    // lstat does not follow links, so a symbolic link is unlinked itself and its target is left
    // alone.
    if (lstat(Path.c_str(), &St) != 0)
        return;
    if (S_ISDIR(St.st_mode)) {
        // A test may have taken the folder's permissions away; giving them back lets its entries
        // be listed and removed.
        chmod(Path.c_str(), 0700);
        for (const std::string& Name : ListDir(Path))
            RemoveTree(Path + "/" + Name);
        rmdir(Path.c_str());
    } else {
        unlink(Path.c_str());
    }
}

} // namespace

TempDir::~TempDir()
{
    RemoveTree(FPath);
}

void WriteBytes(const std::string& Path, const Bytes& Data)
{
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    Out.write(reinterpret_cast<const char*>(Data.data()), static_cast<std::streamsize>(Data.size()));
    if (!Out)
        throw std::runtime_error("cannot write " + Path);
}

Bytes ReadBytes(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    if (!In)
        throw std::runtime_error("cannot read " + Path);
    return Bytes(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& Path)
{
    struct stat St;
    return lstat(Path.c_str(), &St) == 0;
}

std::vector<std::string> ListDir(const std::string& Path)
{
    std::vector<std::string> Names;
    if (DIR* D = opendir(Path.c_str())) {
        while (dirent* E = readdir(D)) {
            const std::string Name = E->d_name;
            if (Name != "." && Name != "..")
                Names.push_back(Name);
        }
        closedir(D);
    }
    // readdir gives no set order, so the names are sorted to make the result comparable.
    std::sort(Names.begin(), Names.end());
    return Names;
}

bool PermissionsApply()
{
    // Root passes permission checks, so permission tests cannot hold when the effective user id is
    // 0.
    return geteuid() != 0;
}
