#include "Streams.h"

#include "CommandLine.h"
#include "Tool.h"

#include "platform/FileIO.h"
#include "platform/FileWrite.h"

#include <cerrno>
#include <cstdio>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Standard input, kept in a file in memory once read.
std::string StdinPath;

// The largest input the tool reads from standard input: a JSON text of a
// tactics set is about 60 KB, a disk image 880 KB.
constexpr size_t MaxStdinSize = 16 * 1024 * 1024;

void WriteAll(int Fd, const char* Data, size_t Size)
{
    while (Size > 0) {
        const ssize_t N = write(Fd, Data, Size);
        if (N < 0 && errno == EINTR)
            continue;
        if (N <= 0)
            throw EFileError(std::string("standard output: ") +
                             MessageWithSystemWords(N < 0 ? InOutErrorFromErrno(errno, "") : EInOutError(101)));
        Data += N;
        Size -= static_cast<size_t>(N);
    }
}

std::string ReadStdin()
{
    return OnFile("standard input", [] { return ReadWholeFile("-", MaxStdinSize); });
}

} // namespace

std::string InputName(const std::string& Path)
{
    return Path == "-" ? "standard input" : Path;
}

std::string InputPath(const std::string& Path)
{
    if (Path != "-")
        return Path;
    if (!StdinPath.empty())
        throw EUsage("standard input (\"-\") can be read only once");
    const std::string Data = ReadStdin();
    // A file in memory, so that the core reads standard input as it reads
    // any file; nothing is left behind on disk.
    const int Fd = memfd_create("standard input", MFD_CLOEXEC);
    if (Fd < 0)
        throw EFileError(std::string("standard input: ") + MessageWithSystemWords(InOutErrorFromErrno(errno, "")));
    StdinPath = "/proc/self/fd/" + std::to_string(Fd);
    if (!Data.empty() && pwrite(Fd, Data.data(), Data.size(), 0) != static_cast<ssize_t>(Data.size()))
        throw EFileError(std::string("standard input: ") + MessageWithSystemWords(InOutErrorFromErrno(errno, "")));
    return StdinPath;
}

std::string ShownMessage(const std::string& Message)
{
    if (StdinPath.empty())
        return Message;
    std::string R = Message;
    for (size_t At = R.find(StdinPath); At != std::string::npos; At = R.find(StdinPath, At))
        R.replace(At, StdinPath.size(), "standard input");
    return R;
}

bool IsStandardOutput(const std::string& Path)
{
    if (Path == "-")
        return true;
    struct stat Target, Out;
    return stat(Path.c_str(), &Target) == 0 && fstat(STDOUT_FILENO, &Out) == 0 && Target.st_dev == Out.st_dev &&
           Target.st_ino == Out.st_ino;
}

void CheckOutputTarget(const std::string& Path, TOutputKind Kind)
{
    if (Kind == TOutputKind::Binary && IsStandardOutput(Path) && isatty(STDOUT_FILENO))
        throw EUsage("binary output would go to the terminal: redirect standard output or name a file");
}

namespace {

EFileError FileExists(const std::string& Path, bool DanglingLink)
{
    if (DanglingLink)
        return EFileError(Path + ": the name is a link to a missing file; not writing through it without --force "
                                 "(-f), which creates that file");
    return EFileError(Path + ": the file exists; give --force (-f) to replace it");
}

} // namespace

void CheckNewFile(const std::string& Path, bool Force)
{
    struct stat St;
    if (!Force && !IsStandardOutput(Path) && stat(Path.c_str(), &St) == 0 && S_ISREG(St.st_mode))
        throw FileExists(Path, false);
}

void WriteOutput(const std::string& Path, const std::string& Data, TOutputKind Kind)
{
    CheckOutputTarget(Path, Kind);
    if (IsStandardOutput(Path))
        WriteAll(STDOUT_FILENO, Data.data(), Data.size());
    else
        OnFile(Path, [&] { WriteFileWhole(Path, Data.data(), Data.size()); });
}

void WriteNewOutput(const std::string& Path, const std::string& Data, TOutputKind Kind, bool Force)
{
    CheckOutputTarget(Path, Kind);
    if (Force || IsStandardOutput(Path)) {
        WriteOutput(Path, Data, Kind);
        return;
    }
    try {
        OnFile(Path, [&] { WriteNewFile(Path, Data.data(), Data.size()); });
    } catch (const EFileExists& Exists) {
        throw FileExists(Path, Exists.DanglingLink());
    }
}

void SayWhenWaiting()
{
    SetWaitHook([Said = false](const std::string& Path, double, bool Ended) mutable {
        if (!Ended && !Said) {
            Said = true;
            PrintError("waiting for " + Path + ": another program holds it (Ctrl-C ends the wait, nothing is "
                       "written)");
        }
        if (Ended)
            Said = false;
        return true;
    });
}

void WriteStdout(const std::string& Text)
{
    WriteAll(STDOUT_FILENO, Text.data(), Text.size());
}

std::string ReadWholeInput(const std::string& Path, size_t MaxSize)
{
    const std::string Real = InputPath(Path);
    return OnFile(InputName(Path), [&] { return ReadWholeFile(Real, MaxSize); });
}
