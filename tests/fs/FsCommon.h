// What the file-system tests share: the settings prepare-root.sh made, the
// state that makes a file the same file, patterns, and running code in a
// child process.
#pragma once

#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "platform/FileWrite.h"
#include "support/TestFiles.h"

#include <algorithm>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Reads key=value lines from "ready" under VORN_FS_BASE, or under /tmp/vorn-fs when that variable
// is unset or empty. A missing file gives an empty map. Lines without '=' are skipped. Each line
// splits at its first '=', so a value may itself hold '='. A later duplicate key overwrites an
// earlier one.
inline std::map<std::string, std::string> Prepared()
{
    const char* Base = std::getenv("VORN_FS_BASE");
    std::ifstream In(std::string(Base && *Base ? Base : "/tmp/vorn-fs") + "/ready");
    std::map<std::string, std::string> Values;
    std::string Line;
    while (std::getline(In, Line))
        if (const size_t Eq = Line.find('='); Eq != std::string::npos)
            Values[Line.substr(0, Eq)] = Line.substr(Eq + 1);
    return Values;
}

// Declares a const string named after the key, so the test body can then use, say, btrfs as a
// path. A missing or empty value skips the test. Each use reads the file again.
#define NEED(Key)                                                                                                \
    const std::string Key = Prepared()[#Key];                                                                    \
    if (Key.empty())                                                                                             \
    GTEST_SKIP() << "not prepared: run tests/fs/prepare-root.sh as root first (" #Key ")"

#define UNPRIVILEGED()                                                                                           \
    if (!PermissionsApply())                                                                                     \
    GTEST_SKIP() << "permissions do not apply to this user"

// What makes a file the same file, and its bytes.
struct TFileState {
    Bytes Content;
    ino_t Inode;
    uid_t Owner;
    gid_t Group;
    mode_t Mode;
    nlink_t Links;
    // All six fields must match; tests use this to show that a refused write left the file exactly
    // as it was.
    bool operator==(const TFileState& O) const
    {
        return Content == O.Content && Inode == O.Inode && Owner == O.Owner && Group == O.Group &&
               Mode == O.Mode && Links == O.Links;
    }
};

inline TFileState StateOf(const std::string& Path)
{
    struct stat St;
    // A failed stat counts as a test failure that names the path.
    EXPECT_EQ(stat(Path.c_str(), &St), 0) << Path;
    return {ReadBytes(Path), St.st_ino, St.st_uid, St.st_gid, St.st_mode, St.st_nlink};
}

// The same file with new bytes.
inline void ExpectSameFileWith(const TFileState& Before, const std::string& Path, const Bytes& Content)
{
    TFileState Expected = Before;
    Expected.Content = Content;
    const TFileState After = StateOf(Path);
    EXPECT_EQ(After.Content == Content, true) << Path;
    // Each attribute is checked on its own, so a failure names which one changed.
    EXPECT_EQ(After.Inode, Before.Inode) << Path;
    EXPECT_EQ(After.Owner, Before.Owner) << Path;
    EXPECT_EQ(After.Group, Before.Group) << Path;
    EXPECT_EQ(After.Mode, Before.Mode) << Path;
    EXPECT_EQ(After.Links, Before.Links) << Path;
}

inline Bytes Pattern(size_t Size, unsigned Seed)
{
    Bytes B(Size);
    for (size_t I = 0; I < Size; ++I)
        B[I] = static_cast<unsigned char>((I * 31 + Seed * 7 + (I >> 9)) & 0xFF);
    return B;
}

// An empty result means Action returned normally; exceptions not derived from std::exception pass
// through.
inline std::string ErrorOf(const std::function<void()>& Action)
{
    try {
        Action();
    } catch (const std::exception& E) {
        return E.what();
    }
    return "";
}

inline void Write(const std::string& Path, const Bytes& B)
{
    WriteFileWhole(Path, B.data(), B.size());
}

// Names in a folder other than the expected ones (temporary files left over).
inline std::vector<std::string> Strays(const std::string& Dir, const std::vector<std::string>& Expected)
{
    // The result keeps ListDir's order; an empty vector means only the expected names are present.
    std::vector<std::string> Left;
    for (const std::string& Name : ListDir(Dir))
        if (std::find(Expected.begin(), Expected.end(), Name) == Expected.end())
            Left.push_back(Name);
    return Left;
}

// Runs Body in a child process; returns its exit status (or 128 + signal).
inline int InChild(const std::function<int()>& Body)
{
    // The child leaves through _exit with Body's result, or 99 if Body throws. The parent gets the
    // exit code, or 128 plus the signal, for example 143 for SIGTERM.
    const pid_t Pid = fork();
    if (Pid == 0) {
        int Code = 99;
        try {
            Code = Body();
        } catch (...) {
        }
        _exit(Code);
    }
    int Status = 0;
    waitpid(Pid, &Status, 0);
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status);
}

// Fills a file system until nothing more fits.
inline void Fill(const std::string& Path)
{
    const int Fd = open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(Fd, 0);
    const Bytes Block(4096, 0x55);
    // Whole 4096-byte blocks go first; the single-byte loop then uses up room smaller than a
    // block.
    while (write(Fd, Block.data(), Block.size()) > 0) {
    }
    while (write(Fd, Block.data(), 1) > 0) {
    }
    close(Fd);
}

class SmallFs : public ::testing::Test {
protected:
    void TearDown() override
    {
        if (!FDir.empty()) {
            // Restoring write and search permission first lets the unlinks work after a test has
            // locked the folder down. Only top-level entries are removed, so rmdir fails if a
            // subfolder is left.
            chmod(FDir.c_str(), 0700);
            for (const std::string& N : ListDir(FDir))
                unlink((FDir + "/" + N).c_str());
            rmdir(FDir.c_str());
        }
    }
    // A fresh folder on the small file system.
    std::string Folder(const std::string& Root)
    {
        // The pid in the name keeps test processes sharing one root apart. A second call replaces
        // FDir, so only the last folder is torn down.
        FDir = Root + "/t" + std::to_string(getpid());
        mkdir(FDir.c_str(), 0700);
        return FDir;
    }
    std::string FDir;
};

