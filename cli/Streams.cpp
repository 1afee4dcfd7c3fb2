/*
 * Connects file arguments and the standard streams to the core's file routines. Standard input and
 * any pipe named as an input are read whole into memfd files, and the core opens their
 * /proc/self/fd paths instead. StdinPath and NamedPipes remember those paths, so ShownMessage can
 * put the user's names back before PrintError escapes a message for the terminal. Outputs go to
 * standard output, through a named pipe, or through the platform's whole-file write, after
 * CheckOutputTarget and CheckNewFile have refused unwanted targets.
 */
#include "Streams.h"

#include "CommandLine.h"

#include "platform/FileIO.h"
#include "platform/Latin1Text.h"
#include "platform/FileWrite.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Standard input, kept in a file in memory once read.
std::string StdinPath;

// Pipes named as inputs (/dev/stdin, <(...), a FIFO), each kept in a file in
// memory once read: the name given, and the file's path.
std::vector<std::pair<std::string, std::string>> NamedPipes;

// The largest input the tool reads from standard input: a JSON text of a
// tactics set is about 60 KB, a disk image 880 KB.
constexpr size_t MaxStdinSize = 16 * 1024 * 1024;

// Loops over partial writes and retries after EINTR; a write that returns 0 or fails in any other
// way raises EFileError naming Shown.
void WriteAll(int Fd, const char* Data, size_t Size, const std::string& Shown = "standard output")
{
    while (Size > 0) {
        const ssize_t N = write(Fd, Data, Size);
        if (N < 0 && errno == EINTR)
            continue;
        if (N <= 0)
            throw EFileError(Shown + ": " +
                             MessageWithSystemWords(N < 0 ? InOutErrorFromErrno(errno, "") : EInOutError(101)));
        Data += N;
        Size -= static_cast<size_t>(N);
    }
}

std::string ReadStdin()
{
    return OnFile("standard input", [] { return ReadWholeFile("-", MaxStdinSize); });
}

bool IsPipe(const std::string& Path)
{
    struct stat St;
    return stat(Path.c_str(), &St) == 0 && S_ISFIFO(St.st_mode);
}

[[noreturn]] void FailOn(const std::string& Shown, int Errno)
{
    throw EFileError(Shown + ": " + MessageWithSystemWords(InOutErrorFromErrno(Errno, "")));
}

// All that a pipe named Path gives until its writer closes it.
std::string ReadNamedPipe(const std::string& Path)
{
    const int Fd = open(Path.c_str(), O_RDONLY | O_CLOEXEC);
    if (Fd < 0)
        FailOn(Path, errno);
    std::string Data;
    char Buffer[65536];
    for (;;) {
        const ssize_t N = read(Fd, Buffer, sizeof Buffer);
        if (N < 0 && errno == EINTR)
            continue;
        if (N < 0) {
            const int Errno = errno;
            close(Fd);
            FailOn(Path, Errno);
        }
        if (N == 0)
            break;
        Data.append(Buffer, static_cast<size_t>(N));
        // The size is checked after each chunk, so at most one 64 KB buffer beyond MaxStdinSize is
        // read before the pipe is refused.
        if (Data.size() > MaxStdinSize) {
            close(Fd);
            throw EFOpenError(Path + " is too large");
        }
    }
    close(Fd);
    return Data;
}

// A file in memory holding Data, so that the core reads a stream as it reads
// any file; nothing is left behind on disk.
std::string MemoryFile(const std::string& Shown, const std::string& Data)
{
    // The descriptor stays open for the rest of the run, since the returned /proc/self/fd path
    // works only while it does. An empty stream skips the write and leaves an empty file.
    const int Fd = memfd_create(Shown.c_str(), MFD_CLOEXEC);
    if (Fd < 0)
        FailOn(Shown, errno);
    if (!Data.empty() && pwrite(Fd, Data.data(), Data.size(), 0) != static_cast<ssize_t>(Data.size()))
        FailOn(Shown, errno);
    return "/proc/self/fd/" + std::to_string(Fd);
}

} // namespace

std::string InputName(const std::string& Path)
{
    return Path == "-" ? "standard input" : Path;
}

std::string InputPath(const std::string& Path)
{
    // A FIFO is read only at its first mention, and the same name given again gets the memory file
    // already made. A second "-" is refused instead.
    if (Path != "-") {
        if (!IsPipe(Path))
            return Path;
        // A pipe by name is read as standard input is: whole, once.
        for (const auto& [Name, Kept] : NamedPipes)
            if (Name == Path)
                return Kept;
        NamedPipes.emplace_back(Path, MemoryFile(Path, ReadNamedPipe(Path)));
        return NamedPipes.back().second;
    }
    if (!StdinPath.empty())
        throw EUsage("standard input (\"-\") can be read only once");
    StdinPath = MemoryFile("standard input", ReadStdin());
    return StdinPath;
}

std::string ShownMessage(const std::string& Message)
{
    std::string R = Message;
    // The search resumes after the inserted text, so a Shown that contains Kept cannot loop. An
    // empty Kept, as StdinPath is before any "-" is read, is skipped because find("") matches
    // everywhere. Example: "/proc/self/fd/3: bad size" becomes "standard input: bad size".
    const auto Show = [&](const std::string& Kept, const std::string& Shown) {
        for (size_t At = R.find(Kept); !Kept.empty() && At != std::string::npos; At = R.find(Kept, At + Shown.size()))
            R.replace(At, Kept.size(), Shown);
    };
    Show(StdinPath, "standard input");
    for (const auto& [Name, Kept] : NamedPipes)
        Show(Kept, Name);
    return R;
}

bool IsStandardOutput(const std::string& Path)
{
    if (Path == "-")
        return true;
    // Besides "-", a name counts when it has the same device and inode as descriptor 1, such as
    // /dev/stdout or the file that standard output is redirected to; a failed stat or fstat gives
    // false.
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
    // Only an existing regular file is refused; a missing name, a FIFO, a device or standard
    // output passes.
    if (!Force && !IsStandardOutput(Path) && stat(Path.c_str(), &St) == 0 && S_ISREG(St.st_mode))
        throw FileExists(Path, false);
}

namespace {

// A pipe named as the output is written straight through, as standard output
// is; one that no program reads would never be read, and is refused at once.
void WriteNamedPipe(const std::string& Path, const std::string& Data)
{
    // Opening a FIFO non-blocking for writing fails with ENXIO when nothing reads it, instead of
    // waiting. Blocking mode is then restored, so the writes wait for the reader as usual.
    const int Fd = open(Path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (Fd < 0 && errno == ENXIO)
        throw EFileError(Path + ": no program reads this pipe; start the one that reads it first");
    if (Fd < 0)
        FailOn(Path, errno);
    const int Flags = fcntl(Fd, F_GETFL);
    if (Flags < 0 || fcntl(Fd, F_SETFL, Flags & ~O_NONBLOCK) < 0) {
        const int Errno = errno;
        close(Fd);
        FailOn(Path, Errno);
    }
    try {
        WriteAll(Fd, Data.data(), Data.size(), Path);
    } catch (...) {
        close(Fd);
        throw;
    }
    close(Fd);
}

} // namespace

void WriteOutput(const std::string& Path, const std::string& Data, TOutputKind Kind)
{
    CheckOutputTarget(Path, Kind);
    if (IsStandardOutput(Path))
        WriteAll(STDOUT_FILENO, Data.data(), Data.size());
    else if (IsPipe(Path))
        WriteNamedPipe(Path, Data);
    else
        OnFile(Path, [&] { WriteFileWhole(Path, Data.data(), Data.size()); });
}

void WriteNewOutput(const std::string& Path, const std::string& Data, TOutputKind Kind, bool Force)
{
    CheckOutputTarget(Path, Kind);
    if (Force || IsStandardOutput(Path) || IsPipe(Path)) {
        WriteOutput(Path, Data, Kind);
        return;
    }
    // WriteNewFile also refuses a file created after CheckNewFile ran; its EFileExists is reworded
    // the way CheckNewFile words it, with the link wording when DanglingLink is set.
    try {
        OnFile(Path, [&] { WriteNewFile(Path, Data.data(), Data.size()); });
    } catch (const EFileExists& Exists) {
        throw FileExists(Path, Exists.DanglingLink());
    }
}

void SayWhenWaiting()
{
    // Said lives inside the hook and makes the message print only at the first call of a wait. A
    // call with Ended set clears it, so the next wait is told once again.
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
    // InputPath runs outside OnFile, so a failure while reading standard input or a pipe keeps its
    // own message; failures on the resolved file get the user's name in front.
    const std::string Real = InputPath(Path);
    return OnFile(InputName(Path), [&] { return ReadWholeFile(Real, MaxSize); });
}

const char* const Program = "vorn-tac";

std::string TerminalText(const std::string& Message)
{
    static const char Hex[] = "0123456789ABCDEF";
    std::string R;
    // The lead byte alone sets the length tried: two bytes from 0xC0, three from 0xE0, four from
    // 0xF0, else one. A well-formed character that is not a control character is copied. When the
    // bytes decoded to a single character, all of them are written as \xNN; otherwise only the
    // first byte is, and scanning resumes after what was written. Example: ESC becomes "\x1B", and
    // a trailing 0xC3 missing its second byte becomes "\xC3".
    for (size_t I = 0; I < Message.size();) {
        size_t Length = 1;
        const unsigned char Lead = static_cast<unsigned char>(Message[I]);
        if (Lead >= 0xC0)
            Length = Lead >= 0xF0 ? 4 : Lead >= 0xE0 ? 3 : 2;
        std::u32string One;
        if (I + Length <= Message.size() && DecodeUtf8(Message.substr(I, Length), One) && One.size() == 1 &&
            !IsControlCharacter(One[0])) {
            R.append(Message, I, Length);
            I += Length;
            continue;
        }
        // One byte at a time, or a whole control character's bytes.
        const size_t Bytes = One.size() == 1 ? Length : 1;
        for (size_t J = 0; J < Bytes; ++J) {
            const unsigned char B = static_cast<unsigned char>(Message[I + J]);
            R += "\\x";
            R += Hex[B >> 4];
            R += Hex[B & 15];
        }
        I += Bytes;
    }
    return R;
}

void PrintError(const std::string& Message)
{
    std::fprintf(stderr, "%s: %s\n", Program, TerminalText(ErrorBoxText(ShownMessage(Message))).c_str());
}

void GuardStandardStreams()
{
    // F_GETFD fails with EBADF only for a closed descriptor. Going from 0 upwards, open returns
    // the lowest free number, which is normally Fd itself; dup2 covers the case where it is not.
    for (int Fd = 0; Fd <= 2; ++Fd) {
        if (fcntl(Fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // Read-only for the outputs, write-only for the input: every use of
        // the closed stream still fails.
        const int Held = open("/dev/null", Fd == 0 ? O_WRONLY : O_RDONLY);
        if (Held >= 0 && Held != Fd) {
            dup2(Held, Fd);
            close(Held);
        }
    }
}
