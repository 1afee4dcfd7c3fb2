#include "BenchSupport.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

std::string GDir;

void RemoveDir()
{
    if (GDir.empty())
        return;
    if (DIR* D = opendir(GDir.c_str())) {
        while (dirent* E = readdir(D))
            if (std::strcmp(E->d_name, ".") != 0 && std::strcmp(E->d_name, "..") != 0)
                unlink((GDir + "/" + E->d_name).c_str());
        closedir(D);
    }
    rmdir(GDir.c_str());
}

[[noreturn]] void Fail(const std::string& What)
{
    std::perror(What.c_str());
    std::abort();
}

void WriteAll(int Fd, const void* Data, size_t Size)
{
    const unsigned char* P = static_cast<const unsigned char*>(Data);
    while (Size > 0) {
        const ssize_t N = write(Fd, P, Size);
        if (N <= 0)
            Fail("write");
        P += N;
        Size -= static_cast<size_t>(N);
    }
}

} // namespace

const std::string& BenchDir()
{
    if (GDir.empty()) {
        const char* Base = std::getenv("TMPDIR");
        std::string Template = std::string(Base && *Base ? Base : "/tmp") + "/vorn-bench-XXXXXX";
        if (mkdtemp(&Template[0]) == nullptr)
            Fail("mkdtemp");
        GDir = Template;
        std::atexit(RemoveDir);
    }
    return GDir;
}

std::string BenchPath(const std::string& Name)
{
    return BenchDir() + "/" + Name;
}

void PutFile(const std::string& Path, const Bytes& Data)
{
    const int Fd = open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (Fd < 0)
        Fail(Path);
    WriteAll(Fd, Data.data(), Data.size());
    close(Fd);
}

Bytes GetFile(const std::string& Path)
{
    const int Fd = open(Path.c_str(), O_RDONLY);
    if (Fd < 0)
        Fail(Path);
    struct stat St;
    fstat(Fd, &St);
    Bytes Data(static_cast<size_t>(St.st_size));
    size_t Done = 0;
    while (Done < Data.size()) {
        const ssize_t N = read(Fd, Data.data() + Done, Data.size() - Done);
        if (N <= 0)
            Fail("read");
        Done += static_cast<size_t>(N);
    }
    close(Fd);
    return Data;
}

void DurableWrite(const std::string& Target, const void* Data, size_t Size, bool SyncFolder)
{
    const std::string Temp = Target + ".tmp";
    const int Fd = open(Temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (Fd < 0)
        Fail(Temp);
    WriteAll(Fd, Data, Size);
    if (fsync(Fd) != 0)
        Fail("fsync");
    close(Fd);
    if (rename(Temp.c_str(), Target.c_str()) != 0)
        Fail("rename");
    if (SyncFolder) {
        const int Dir = open(BenchDir().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (Dir < 0 || fsync(Dir) != 0)
            Fail("fsync folder");
        close(Dir);
    }
}

void DurableCopy(const std::string& Source, const std::string& Target, bool SyncFolder)
{
    const Bytes Data = GetFile(Source);
    DurableWrite(Target, Data.data(), Data.size(), SyncFolder);
}
