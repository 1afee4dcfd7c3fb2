/*
 * Gives the fuzz targets plain POSIX file helpers and one scratch folder per process. ScratchDir
 * creates the folder on its first call with mkdtemp under TMPDIR, or /tmp when that is unset or
 * empty, and registers RemoveScratch to run at exit, which unlinks every name ScratchNames lists
 * and then removes the folder. ScratchPath and ScratchNames both go through ScratchDir, so
 * whichever is called first creates the folder. Failures end the run through FUZZ_REQUIRE, which
 * calls FuzzFailure to abort.
 */
#include "FuzzSupport.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Empty until ScratchDir has made the folder.
std::string GScratch;

void RemoveScratch()
{
    if (GScratch.empty())
        return;
    // rmdir removes only an empty folder, so the files go first.
    for (const std::string& Name : ScratchNames())
        unlink((GScratch + "/" + Name).c_str());
    rmdir(GScratch.c_str());
}

} // namespace

const std::string& ScratchDir()
{
    if (GScratch.empty()) {
        const char* Base = std::getenv("TMPDIR");
        // mkdtemp replaces the trailing Xs in place, which is why it is handed the string's own
        // buffer.
        std::string Template = std::string(Base && *Base ? Base : "/tmp") + "/vorn-fuzz-XXXXXX";
        if (mkdtemp(&Template[0]) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
        GScratch = Template;
        // Registered only together with the folder's creation, so once per process.
        std::atexit(RemoveScratch);
    }
    return GScratch;
}

std::string ScratchPath(const std::string& Name)
{
    return ScratchDir() + "/" + Name;
}

void PutFile(const std::string& Path, const unsigned char* Data, size_t Size)
{
    // O_TRUNC drops an old file's longer tail when shorter data is written over it.
    const int Fd = open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    FUZZ_REQUIRE(Fd >= 0, "cannot create " + Path);
    size_t Done = 0;
    // write may take fewer bytes than asked; a result of 0 or -1 fails the check instead of
    // looping forever.
    while (Done < Size) {
        const ssize_t N = write(Fd, Data + Done, Size - Done);
        FUZZ_REQUIRE(N > 0, "cannot write " + Path);
        Done += static_cast<size_t>(N);
    }
    close(Fd);
}

Bytes GetFile(const std::string& Path)
{
    Bytes Data;
    const int Fd = open(Path.c_str(), O_RDONLY);
    FUZZ_REQUIRE(Fd >= 0, "cannot open " + Path);
    struct stat St;
    // The stat size only reserves memory; reading until read returns 0 decides what is kept.
    if (fstat(Fd, &St) == 0)
        Data.reserve(static_cast<size_t>(St.st_size));
    unsigned char Block[65536];
    for (;;) {
        const ssize_t N = read(Fd, Block, sizeof Block);
        FUZZ_REQUIRE(N >= 0, "cannot read " + Path);
        if (N == 0)
            break;
        Data.insert(Data.end(), Block, Block + N);
    }
    close(Fd);
    return Data;
}

bool FileHolds(const std::string& Path, const Bytes& Data)
{
    const int Fd = open(Path.c_str(), O_RDONLY);
    FUZZ_REQUIRE(Fd >= 0, "cannot open " + Path);
    unsigned char Block[65536];
    size_t Done = 0;
    bool Same = true;
    for (;;) {
        const ssize_t N = read(Fd, Block, sizeof Block);
        FUZZ_REQUIRE(N >= 0, "cannot read " + Path);
        if (N == 0)
            break;
        // A file longer than Data fails here: with 10 expected bytes and a 12-byte file, 0 + 12 >
        // 10 on the first block.
        if (Done + static_cast<size_t>(N) > Data.size() || std::memcmp(Block, &Data[Done], N) != 0) {
            Same = false;
            break;
        }
        Done += static_cast<size_t>(N);
    }
    close(Fd);
    // A file shorter than Data leaves Done below Data.size().
    return Same && Done == Data.size();
}

bool FileThere(const std::string& Path)
{
    struct stat St;
    return stat(Path.c_str(), &St) == 0;
}

void RemoveFile(const std::string& Path)
{
    // Errors are ignored, so removing a file that is not there passes.
    unlink(Path.c_str());
}

std::vector<std::string> ScratchNames()
{
    std::vector<std::string> Names;
    // A folder that cannot be opened gives an empty list.
    if (DIR* D = opendir(ScratchDir().c_str())) {
        while (dirent* E = readdir(D))
            if (std::strcmp(E->d_name, ".") != 0 && std::strcmp(E->d_name, "..") != 0)
                Names.push_back(E->d_name);
        closedir(D);
    }
    // Sorted so results do not depend on readdir's order.
    std::sort(Names.begin(), Names.end());
    return Names;
}

void Trace(const std::string& Line)
{
    // Read once per process; later changes to the environment have no effect.
    static const bool On = std::getenv("VORN_FUZZ_TRACE") != nullptr;
    if (On)
        std::fprintf(stderr, "%s\n", Line.c_str());
}

void FuzzFailure(const char* File, int Line, const char* Condition, const std::string& What)
{
    std::fprintf(stderr, "\nBROKEN PROMISE at %s:%d: %s\n  %s\n", File, Line, Condition, What.c_str());
    std::abort();
}
