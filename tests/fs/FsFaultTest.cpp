// The write routine where an attack on it found faults: a nearly full btrfs,
// failed syncs and put-backs, creators and updaters racing, a name changed
// during the write, signals, access lists and inode flags, other programs'
// locks and leases, append-only folders, and the tool's messages. Faults and
// delays at single system calls are injected into the real tool with strace.
#include "FsCommon.h"

#include <cstdlib>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <linux/fs.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/vfs.h>
#include <sys/xattr.h>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// ---- Running the tool ----

struct TToolRun {
    int Exit;
    std::string Err;
};

// Starts Argv with standard error into a pipe; standard input and output are
// /dev/null.
pid_t Start(const std::vector<std::string>& Argv, int& ErrFd)
{
    int P[2];
    if (pipe(P) != 0)
        return -1;
    const pid_t Pid = fork();
    if (Pid == 0) {
        const int Null = open("/dev/null", O_RDWR);
        dup2(Null, 0);
        dup2(Null, 1);
        dup2(P[1], 2);
        close(P[0]);
        std::vector<char*> Args;
        for (const std::string& A : Argv)
            Args.push_back(const_cast<char*>(A.c_str()));
        Args.push_back(nullptr);
        execvp(Args[0], Args.data());
        _exit(127);
    }
    close(P[1]);
    ErrFd = P[0];
    return Pid;
}

TToolRun Finish(pid_t Pid, int ErrFd)
{
    std::string Err;
    char Buf[4096];
    ssize_t N;
    while ((N = read(ErrFd, Buf, sizeof Buf)) > 0 || (N < 0 && errno == EINTR))
        if (N > 0)
            Err.append(Buf, static_cast<size_t>(N));
    close(ErrFd);
    int Status = 0;
    waitpid(Pid, &Status, 0);
    return {WIFEXITED(Status) ? WEXITSTATUS(Status) : 128 + WTERMSIG(Status), Err};
}

TToolRun RunTool(const std::vector<std::string>& Argv)
{
    int ErrFd = -1;
    const pid_t Pid = Start(Argv, ErrFd);
    return Finish(Pid, ErrFd);
}

std::vector<std::string> Tac(std::vector<std::string> Args)
{
    Args.insert(Args.begin(), VORN_TAC_PATH);
    return Args;
}

// The tool under strace with the given -e expressions.
std::vector<std::string> Traced(const std::vector<std::string>& Expressions, std::vector<std::string> Args)
{
    std::vector<std::string> Argv{"strace", "-f", "-o", "/dev/null"};
    // The leak checker of a sanitizer build cannot work under ptrace: it
    // would add its complaint to every message the test reads.
    const char* Asan = std::getenv("ASAN_OPTIONS");
    Argv.push_back("-E");
    Argv.push_back(std::string("ASAN_OPTIONS=") + (Asan && *Asan ? std::string(Asan) + ":" : "") + "detect_leaks=0");
    for (const std::string& E : Expressions) {
        Argv.push_back("-e");
        Argv.push_back(E);
    }
    Argv.push_back("--");
    Argv.push_back(VORN_TAC_PATH);
    Argv.insert(Argv.end(), Args.begin(), Args.end());
    return Argv;
}

bool HaveStrace()
{
    static const bool Have = RunTool({"strace", "-f", "-o", "/dev/null", "true"}).Exit == 0;
    return Have;
}

#define NEED_STRACE()                                                                                            \
    if (!HaveStrace())                                                                                           \
    GTEST_SKIP() << "strace is missing or may not trace here (install strace; ptrace must be allowed)"

// A tactics file the tool takes: every coordinate small, so mirroring fits.
Bytes TacticsLike(unsigned Seed)
{
    Bytes B(6080);
    for (size_t I = 0; I < B.size() / 2; ++I) {
        const unsigned V = 50 + (static_cast<unsigned>(I) * 37 + Seed * 11) % 800;
        B[2 * I] = static_cast<unsigned char>(V >> 8);
        B[2 * I + 1] = static_cast<unsigned char>(V & 0xFF);
    }
    return B;
}

// What `mirror` makes of Content (with the extra arguments), worked out by
// the tool itself on a copy.
Bytes Mirrored(const Bytes& Content, const std::vector<std::string>& Extra)
{
    TempDir Dir;
    WriteBytes(Dir / "m.tac", Content);
    std::vector<std::string> Args{"mirror", Dir / "m.tac"};
    Args.insert(Args.end(), Extra.begin(), Extra.end());
    EXPECT_EQ(RunTool(Tac(Args)).Exit, 0);
    return ReadBytes(Dir / "m.tac");
}

unsigned FlagsOf(const std::string& Path)
{
    const int Fd = open(Path.c_str(), O_RDONLY);
    int Flags = 0;
    if (Fd >= 0) {
        ioctl(Fd, FS_IOC_GETFLAGS, &Flags);
        close(Fd);
    }
    return static_cast<unsigned>(Flags);
}

bool SetFlags(const std::string& Path, unsigned Add)
{
    const int Fd = open(Path.c_str(), O_RDONLY);
    int Flags = 0;
    const bool Ok = Fd >= 0 && ioctl(Fd, FS_IOC_GETFLAGS, &Flags) == 0 &&
                    (Flags |= static_cast<int>(Add), ioctl(Fd, FS_IOC_SETFLAGS, &Flags) == 0);
    if (Fd >= 0)
        close(Fd);
    return Ok;
}

// Fills the file system of Dir; then frees FreeKiB of it again.
void FillLeaving(const std::string& Dir, size_t FreeKiB)
{
    const std::string Path = Dir + "/fill";
    const int Fd = open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(Fd, 0);
    for (size_t Block : {size_t(1) << 20, size_t(4096), size_t(1)}) {
        const Bytes Chunk(Block, 0x55);
        for (int Tries = 0; Tries < 3; ++Tries) {
            while (write(Fd, Chunk.data(), Chunk.size()) > 0) {
            }
            // btrfs finds room again once its writes reach the disk.
            fsync(Fd);
        }
    }
    if (FreeKiB > 0) {
        struct stat St;
        fstat(Fd, &St);
        ftruncate(Fd, std::max<off_t>(0, St.st_size - static_cast<off_t>(FreeKiB * 1024)));
    }
    fsync(Fd);
    syncfs(Fd);
    close(Fd);
}

// A child that holds an exclusive lock on Path for Ms milliseconds; its pid.
pid_t HoldLock(const std::string& Path, int Ms)
{
    int Ready[2];
    if (pipe(Ready) != 0)
        return -1;
    const pid_t Pid = fork();
    if (Pid == 0) {
        const int Fd = open(Path.c_str(), O_RDONLY);
        flock(Fd, LOCK_EX);
        (void)!write(Ready[1], "x", 1);
        std::this_thread::sleep_for(std::chrono::milliseconds(Ms));
        _exit(0);
    }
    char C;
    (void)!read(Ready[0], &C, 1);
    close(Ready[0]);
    close(Ready[1]);
    return Pid;
}

void Reap(pid_t Pid)
{
    int Status;
    waitpid(Pid, &Status, 0);
}

std::string ErrorKind(const std::function<void()>& Action)
{
    try {
        Action();
    } catch (const EAbort&) {
        return "abort";
    } catch (const EFileExists&) {
        return "exists";
    } catch (const std::exception& E) {
        return E.what();
    }
    return "";
}

class BtrfsFs : public SmallFs {};

} // namespace

// ---- 1. A copy-on-write file system, nearly full ----

// With only a few KiB free, every write is whole or refused as "Disk full":
// the copy that does not fit leaves the file untouched, a hard-linked file is
// never overwritten in place, and no name is left behind.
TEST_F(BtrfsFs, NearlyFullFileIsWholeOrRefusedNeverTorn)
{
    UNPRIVILEGED();
    NEED(btrfs);
    const std::string Dir = Folder(btrfs);
    for (size_t Size : {6080, 901120}) {
        const Bytes Old = Pattern(Size, 1);
        const Bytes New = Pattern(Size, 2);
        for (int Links : {1, 2}) {
            for (size_t FreeKiB : {0, 4, 8, 12, 64, 2048}) {
                const std::string Path = Dir + "/image.adf";
                Write(Path, Old);
                std::vector<std::string> Names{"fill", "image.adf"};
                if (Links == 2) {
                    ASSERT_EQ(link(Path.c_str(), (Dir + "/other.adf").c_str()), 0);
                    Names.push_back("other.adf");
                }
                const TFileState Before = StateOf(Path);
                FillLeaving(Dir, FreeKiB);
                const std::string Message = ErrorOf([&] { Write(Path, New); });
                const std::string Case = std::to_string(Size) + " bytes, " + std::to_string(Links) + " links, " +
                                         std::to_string(FreeKiB) + " KiB free";
                EXPECT_TRUE(Message.empty() || Message == "Disk full") << Message << "; " << Case;
                if (FreeKiB == 0) {
                    EXPECT_EQ(Message, "Disk full") << Case;
                }
                if (FreeKiB == 2048) {
                    EXPECT_EQ(Message, "") << Case;
                }
                if (Message.empty() && Links == 2) {
                    ExpectSameFileWith(Before, Path, New);
                } else if (Message.empty()) {
                    EXPECT_EQ(ReadBytes(Path) == New, true) << Case;
                    EXPECT_EQ(StateOf(Path).Mode, Before.Mode) << Case;
                } else {
                    EXPECT_EQ(StateOf(Path) == Before, true) << Case;
                }
                if (Links == 2) {
                    EXPECT_EQ(StateOf(Dir + "/other.adf").Content, StateOf(Path).Content) << Case;
                }
                EXPECT_EQ(Strays(Dir, Names), std::vector<std::string>{}) << Case;
                for (const std::string& N : ListDir(Dir))
                    unlink((Dir + "/" + N).c_str());
                sync();
            }
        }
    }
}

// Where the clone works it is taken over rewriting in place: a hard-linked
// file keeps its inode and links, and a copy that fails part way changes
// nothing.
TEST_F(BtrfsFs, HardLinkedFileGetsAClonedCopy)
{
    UNPRIVILEGED();
    NEED(btrfs);
    const std::string Dir = Folder(btrfs);
    const std::string Path = Dir + "/image.adf";
    Write(Path, Pattern(901120, 1));
    ASSERT_EQ(link(Path.c_str(), (Dir + "/other.adf").c_str()), 0);
    const TFileState Before = StateOf(Path);
    for (size_t Size : {901120, 6080, 1000000, 0, 901120}) {
        const Bytes New = Pattern(Size, static_cast<unsigned>(Size % 7));
        Write(Path, New);
        const TFileState After = StateOf(Path);
        EXPECT_EQ(After.Content == New, true) << Size;
        EXPECT_EQ(After.Inode, Before.Inode) << Size;
        EXPECT_EQ(ReadBytes(Dir + "/other.adf") == New, true) << Size;
    }
    const TFileState Now = StateOf(Path);
    int Writes = 0;
    const TFileFault Previous = SetFileFault([&](TFileStep Step, size_t& Count) {
        if (Step != TFileStep::Write || ++Writes != 1)
            return 0;
        Count = std::min<size_t>(Count, 100000);
        return EIO;
    });
    EXPECT_EQ(ErrorOf([&] { Write(Path, Pattern(901120, 9)); }), "I/O error 5");
    SetFileFault(Previous);
    EXPECT_EQ(StateOf(Path) == Now, true);
    EXPECT_EQ(Strays(Dir, {"image.adf", "other.adf"}), std::vector<std::string>{});
}

// The owner's inode flags stay with the file on every path, no-copy-on-write
// included (a clone needs it on both files).
TEST_F(BtrfsFs, InodeFlagsStayOnBtrfs)
{
    UNPRIVILEGED();
    NEED(btrfs);
    const std::string Dir = Folder(btrfs);
    const std::string Path = Dir + "/t.tac";
    close(open(Path.c_str(), O_CREAT | O_WRONLY, 0644));
    const unsigned Wanted = FS_NODUMP_FL | FS_NOATIME_FL | FS_SYNC_FL | FS_NOCOW_FL;
    ASSERT_TRUE(SetFlags(Path, Wanted));
    Write(Path, Pattern(6080, 1));
    Write(Path, Pattern(6080, 2));
    EXPECT_EQ(FlagsOf(Path) & Wanted, Wanted);
    ASSERT_EQ(link(Path.c_str(), (Dir + "/link.tac").c_str()), 0);
    const TFileState Before = StateOf(Path);
    Write(Path, Pattern(6080, 3));
    ExpectSameFileWith(Before, Path, Pattern(6080, 3));
    EXPECT_EQ(FlagsOf(Path) & Wanted, Wanted);
}

// The same through the tool, on a file system that rewrites in place when
// the file is hard-linked: a put-back that fails is said.
TEST(FsFault, FailedPutBackIsSaid)
{
    UNPRIVILEGED();
    TempDir Dir;
    const std::string Path = Dir / "image.adf";
    const Bytes Old = Pattern(901120, 1);
    WriteBytes(Path, Old);
    ASSERT_EQ(link(Path.c_str(), (Dir / "other.adf").c_str()), 0);
    struct Case {
        int FailFrom; // writes from this one on fail
        int FailTo;   // up to this one (0: all)
        const char* Message;
        bool Unchanged;
    };
    const Case Cases[] = {
        {2, 0, "I/O error 5: the old contents could not be put back, the file may be damaged", false},
        {2, 2, "I/O error 5", true},
        {1, 1, "I/O error 5", true},
    };
    for (const Case& C : Cases) {
        WriteBytes(Path, Old);
        int Writes = 0;
        const TFileFault Previous = SetFileFault([&](TFileStep Step, size_t&) {
            if (Step != TFileStep::Write)
                return 0;
            ++Writes;
            return Writes >= C.FailFrom && (C.FailTo == 0 || Writes <= C.FailTo) ? EIO : 0;
        });
        EXPECT_EQ(ErrorOf([&] { Write(Path, Pattern(901120, 2)); }), C.Message);
        SetFileFault(Previous);
        if (C.Unchanged) {
            EXPECT_EQ(ReadBytes(Path) == Old, true) << C.Message;
        }
    }
}

TEST(FsFault, ToolSaysWhenThePutBackFailed)
{
    UNPRIVILEGED();
    NEED_STRACE();
    TempDir Dir;
    const std::string Path = Dir / "t.tac";
    const Bytes Old = TacticsLike(1);
    struct Case {
        const char* When;
        const char* Err;
        bool Unchanged;
    };
    const Case Cases[] = {
        {"2+", ": I/O error 5 (Input/output error): the old contents could not be put back, the file may be damaged.\n",
         false},
        {"2", ": I/O error 5 (Input/output error)\n", true},
    };
    for (const Case& C : Cases) {
        WriteBytes(Path, Old);
        unlink((Dir / "link.tac").c_str());
        ASSERT_EQ(link(Path.c_str(), (Dir / "link.tac").c_str()), 0);
        const TToolRun R =
            RunTool(Traced({std::string("inject=pwrite64:error=EIO:when=") + C.When}, {"mirror", Path}));
        EXPECT_EQ(R.Exit, 1) << R.Err;
        EXPECT_EQ(R.Err, "vorn-tac: " + Path + C.Err);
        if (C.Unchanged) {
            EXPECT_EQ(ReadBytes(Path) == Old, true);
        }
        EXPECT_EQ(Strays(Dir.Path(), {"t.tac", "link.tac"}), std::vector<std::string>{});
    }
}

// ---- 2. A failed sync is a failed write ----

TEST(FsFault, FailedSyncIsAFailedWriteOnEveryPath)
{
    TempDir Dir;
    struct Case {
        const char* Name;
        int Links;
        bool Exists;
        int Errno;
        const char* Message;
    };
    const Case Cases[] = {
        {"replace, read-only by now", 1, true, EROFS, "File access denied"},
        {"replace, I/O error", 1, true, EIO, "I/O error 5"},
        {"in place, read-only by now", 2, true, EROFS, "File access denied"},
        {"new file, read-only by now", 1, false, EROFS, "File access denied"},
    };
    for (const Case& C : Cases) {
        if (C.Links == 2 && !PermissionsApply())
            continue;
        const std::string Path = Dir / "a.tac";
        unlink(Path.c_str());
        unlink((Dir / "b.tac").c_str());
        if (C.Exists)
            WriteBytes(Path, Pattern(6080, 1));
        if (C.Links == 2) {
            ASSERT_EQ(link(Path.c_str(), (Dir / "b.tac").c_str()), 0);
        }
        int Syncs = 0;
        const TFileFault Previous = SetFileFault([&](TFileStep Step, size_t&) {
            return Step == TFileStep::Sync && ++Syncs == 1 ? C.Errno : 0;
        });
        EXPECT_EQ(ErrorOf([&] { Write(Path, Pattern(6080, 2)); }), C.Message) << C.Name;
        SetFileFault(Previous);
        if (C.Exists) {
            EXPECT_EQ(ReadBytes(Path) == Pattern(6080, 1), true) << C.Name;
        } else {
            EXPECT_FALSE(Exists(Path)) << C.Name;
        }
    }
}

TEST(FsFault, ToolReportsASyncThatFoundTheDiskReadOnly)
{
    NEED_STRACE();
    TempDir Dir;
    const std::string Path = Dir / "a.tac";
    WriteBytes(Path, TacticsLike(1));
    const std::vector<std::vector<std::string>> Commands{
        {"new", "-f", Path}, {"mirror", Path}, {"new", Dir / "b.tac"}};
    for (const std::vector<std::string>& Args : Commands) {
        const TToolRun R = RunTool(Traced({"inject=fsync:error=EROFS"}, Args));
        EXPECT_EQ(R.Exit, 1) << Args[0];
        EXPECT_EQ(R.Err, "vorn-tac: " + Args.back() + ": File access denied (Read-only file system)\n");
    }
    EXPECT_EQ(ReadBytes(Path) == TacticsLike(1), true);
    EXPECT_EQ(ListDir(Dir.Path()), std::vector<std::string>{"a.tac"});
}

// ---- 3. Creating without replacing: exactly one creator wins ----

TEST(FsFault, ParallelCreatorsOneWinsTheOtherIsRefused)
{
    TempDir Dir;
    const std::string Path = Dir / "out.tac";
    for (int Round = 0; Round < 150; ++Round) {
        unlink(Path.c_str());
        const bool Unnamed = Round % 2 == 0;
        std::vector<pid_t> Pids;
        for (unsigned C = 1; C <= 2; ++C) {
            const pid_t Pid = fork();
            if (Pid == 0) {
                SetUnnamedTemporaries(Unnamed);
                const std::string E = ErrorKind([&] { WriteNewFile(Path, Pattern(6080, C).data(), 6080); });
                _exit(E.empty() ? static_cast<int>(C) : E == "exists" ? 10 : 20);
            }
            Pids.push_back(Pid);
        }
        std::vector<int> Codes;
        for (pid_t Pid : Pids) {
            int Status = 0;
            waitpid(Pid, &Status, 0);
            Codes.push_back(WEXITSTATUS(Status));
        }
        std::sort(Codes.begin(), Codes.end());
        ASSERT_TRUE(Codes[1] == 10 && (Codes[0] == 1 || Codes[0] == 2)) << "round " << Round << ": " << Codes[0]
                                                                           << " " << Codes[1];
        EXPECT_EQ(ReadBytes(Path) == Pattern(6080, static_cast<unsigned>(Codes[0])), true) << "round " << Round;
        EXPECT_EQ(ListDir(Dir.Path()), std::vector<std::string>{"out.tac"});
    }
}

TEST(FsFault, ToolCreatorsRaceForOneName)
{
    TempDir Dir;
    WriteBytes(Dir / "a.tac", TacticsLike(1));
    WriteBytes(Dir / "b.tac", TacticsLike(2));
    const Bytes FromA = Mirrored(TacticsLike(1), {});
    const Bytes FromB = Mirrored(TacticsLike(2), {});
    const std::string Out = Dir / "out.tac";
    for (int Round = 0; Round < 40; ++Round) {
        unlink(Out.c_str());
        int ErrA = -1, ErrB = -1;
        const pid_t A = Start(Tac({"mirror", Dir / "a.tac", "-o", Out}), ErrA);
        const pid_t B = Start(Tac({"mirror", Dir / "b.tac", "-o", Out}), ErrB);
        const TToolRun RA = Finish(A, ErrA);
        const TToolRun RB = Finish(B, ErrB);
        ASSERT_EQ(RA.Exit + RB.Exit, 1) << "round " << Round << ": " << RA.Err << RB.Err;
        const TToolRun& Loser = RA.Exit ? RA : RB;
        EXPECT_EQ(Loser.Err, "vorn-tac: " + Out + ": the file exists; give --force (-f) to replace it.\n");
        EXPECT_EQ(ReadBytes(Out) == (RA.Exit == 0 ? FromA : FromB), true) << "round " << Round;
    }
    EXPECT_EQ(ListDir(Dir.Path()), (std::vector<std::string>{"a.tac", "b.tac", "out.tac"}));
}

// ---- 4. Commands that rewrite their input lose no change ----

TEST(FsFault, ParallelMirrorsOfOneFileKeepBothChanges)
{
    TempDir Dir;
    const std::string Path = Dir / "t.tac";
    const Bytes Original = TacticsLike(3);
    // Without pairs, so that each mirror stays in its own state whatever the
    // positions would suggest.
    const Bytes Both = Mirrored(Mirrored(Original, {"--state", "0", "--pairs", "none"}), {"--state", "5", "--pairs", "none"});
    ASSERT_NE(Both, Original);
    WriteBytes(Path, Original);
    for (int Round = 1; Round <= 30; ++Round) {
        int E0 = -1, E5 = -1;
        const pid_t P0 = Start(Tac({"mirror", Path, "--state", "0", "--pairs", "none"}), E0);
        const pid_t P5 = Start(Tac({"mirror", Path, "--state", "5", "--pairs", "none"}), E5);
        EXPECT_EQ(Finish(P0, E0).Exit, 0);
        EXPECT_EQ(Finish(P5, E5).Exit, 0);
        // Each state is mirrored once a round: back to the start every second.
        ASSERT_EQ(ReadBytes(Path) == (Round % 2 ? Both : Original), true) << "round " << Round;
    }
    EXPECT_EQ(ListDir(Dir.Path()), std::vector<std::string>{"t.tac"});
}

// ---- 5. The name is the file that was read, at the moment it is replaced ----

// Moved away and another copied in while the update was writing: the update
// starts over on the file that now has the name, and the moved file keeps
// what it had.
TEST(FsFault, FileSwappedDuringTheUpdateIsNotOverwritten)
{
    TempDir Dir;
    const std::string Path = Dir / "img";
    for (bool Unnamed : {true, false}) {
        SetUnnamedTemporaries(Unnamed);
        WriteBytes(Path, Bytes(8, 1));
        unlink((Dir / "backup").c_str());
        bool Swapped = false;
        const TFileFault Previous = SetFileFault([&](TFileStep Step, size_t&) {
            if (Step == TFileStep::Sync && !Swapped) {
                Swapped = true;
                rename(Path.c_str(), (Dir / "backup").c_str());
                WriteBytes(Path, Bytes(8, 50));
            }
            return 0;
        });
        int Calls = 0;
        UpdateFileLocked(Path, 8, [&](std::vector<uint8_t>& B) {
            ++Calls;
            for (uint8_t& X : B)
                ++X;
        });
        SetFileFault(Previous);
        SetUnnamedTemporaries(true);
        EXPECT_EQ(Calls, 2);
        EXPECT_EQ(ReadBytes(Path), Bytes(8, 51));
        EXPECT_EQ(ReadBytes(Dir / "backup"), Bytes(8, 1));
        EXPECT_EQ(ListDir(Dir.Path()), (std::vector<std::string>{"backup", "img"}));
    }
}

TEST(FsFault, ToolUpdateDelayedInItsSyncWhileTheFileIsSwapped)
{
    NEED_STRACE();
    TempDir Dir;
    const std::string Path = Dir / "t.tac";
    WriteBytes(Path, TacticsLike(1));
    int ErrFd = -1;
    const Clock::time_point Begin = Clock::now();
    const pid_t Pid = Start(Traced({"inject=fsync:delay_enter=2000000:when=1"}, {"mirror", Path}), ErrFd);
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    rename(Path.c_str(), (Dir / "backup.tac").c_str());
    WriteBytes(Path, TacticsLike(2));
    const TToolRun R = Finish(Pid, ErrFd);
    ASSERT_LT(Clock::now() - Begin, std::chrono::milliseconds(2000 + 600 + 10000));
    EXPECT_EQ(R.Exit, 0) << R.Err;
    if (Clock::now() - Begin < std::chrono::milliseconds(2000))
        GTEST_SKIP() << "the delay did not take";
    EXPECT_EQ(ReadBytes(Dir / "backup.tac") == TacticsLike(1), true);
    EXPECT_EQ(ReadBytes(Path) == Mirrored(TacticsLike(2), {}), true);
}

// ---- 6. Signals and failures leave the old file or the new, nothing else ----

TEST(FsFault, SignalWhileGrowingInPlaceLeavesOldOrNew)
{
    UNPRIVILEGED();
    TempDir Dir;
    const std::string Path = Dir / "t.tac";
    const Bytes Old = Pattern(1000, 1);
    const Bytes New = Pattern(6080, 2);
    for (bool Fails : {false, true}) {
        WriteBytes(Path, Old);
        unlink((Dir / "link.tac").c_str());
        ASSERT_EQ(link(Path.c_str(), (Dir / "link.tac").c_str()), 0);
        const int Status = InChild([&] {
            int Writes = 0;
            SetFileFault([&](TFileStep Step, size_t&) {
                if (Step != TFileStep::Write || ++Writes > 1)
                    return 0;
                raise(SIGTERM); // the file is longer already
                return Fails ? EIO : 0;
            });
            Write(Path, New);
            return 0;
        });
        EXPECT_EQ(Status, 128 + SIGTERM);
        EXPECT_EQ(ReadBytes(Path) == (Fails ? Old : New), true) << Fails;
        EXPECT_EQ(ReadBytes(Dir / "link.tac"), ReadBytes(Path));
    }
}

TEST(FsFault, ToolSignalledAtTheGrowthLeavesOldOrNew)
{
    UNPRIVILEGED();
    NEED_STRACE();
    TempDir Dir;
    const std::string Path = Dir / "t.tac";
    WriteBytes(Path, Pattern(1000, 1));
    ASSERT_EQ(link(Path.c_str(), (Dir / "link.tac").c_str()), 0);
    const TToolRun R = RunTool(Traced({"inject=fallocate:signal=TERM"}, {"new", "-f", Path}));
    const Bytes Now = ReadBytes(Path);
    EXPECT_TRUE(Now == Pattern(1000, 1) || Now.size() == 6080) << Now.size() << " bytes; " << R.Err;
    if (Now.size() == 6080) {
        EXPECT_EQ(std::count(Now.begin() + 1000, Now.end(), 0) < 5080, true);
    }
    EXPECT_EQ(Strays(Dir.Path(), {"t.tac", "link.tac"}), std::vector<std::string>{});
}

// A name that is a link to a missing file: the file the system makes for it
// goes again when the write fails or is ended.
TEST(FsFault, FileMadeThroughADanglingLinkGoesWhenTheWriteFails)
{
    TempDir Dir;
    const std::string Link = Dir / "link.tac";
    const std::string Target = Dir / "missing.tac";
    ASSERT_EQ(symlink("missing.tac", Link.c_str()), 0);
    const TFileFault Previous = SetFileFault([](TFileStep Step, size_t&) { return Step == TFileStep::Write ? EIO : 0; });
    EXPECT_EQ(ErrorOf([&] { Write(Link, Pattern(6080, 1)); }), "I/O error 5");
    SetFileFault(Previous);
    EXPECT_FALSE(Exists(Target));
    for (bool Unnamed : {true, false}) {
        const int Status = InChild([&] {
            SetUnnamedTemporaries(Unnamed);
            SetFileFault([](TFileStep Step, size_t&) {
                if (Step == TFileStep::Sync)
                    raise(SIGTERM);
                return 0;
            });
            Write(Link, Pattern(6080, 1));
            return 0;
        });
        EXPECT_EQ(Status, 128 + SIGTERM);
        EXPECT_FALSE(Exists(Target)) << Unnamed;
        EXPECT_EQ(ListDir(Dir.Path()), std::vector<std::string>{"link.tac"});
    }
    Write(Link, Pattern(6080, 2));
    EXPECT_EQ(ReadBytes(Target), Pattern(6080, 2));
}

// ---- 7. The replacement has exactly the original's attributes ----

TEST(FsFault, ReplacementDropsTheFoldersDefaultAccessListAndKeepsFlags)
{
    TempDir Dir;
    const std::string Sub = Dir / "acl";
    mkdir(Sub.c_str(), 0755);
    const std::string Path = Sub + "/t.tac";
    Write(Path, Pattern(6080, 1));
    chmod(Path.c_str(), 0640);
    if (system(("setfacl -d -m u:nobody:rwx '" + Sub + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "setfacl (acl) is missing or this file system has no access lists";
    Write(Path, Pattern(6080, 2));
    char Buf[256];
    EXPECT_LT(getxattr(Path.c_str(), "system.posix_acl_access", Buf, sizeof Buf), 0)
        << "the replacement gained the folder's default access list";
    struct stat St;
    stat(Path.c_str(), &St);
    EXPECT_EQ(St.st_mode & 07777, 0640u);
    // An access list of the file's own stays.
    ASSERT_EQ(system(("setfacl -m u:nobody:r '" + Path + "'").c_str()), 0);
    const ssize_t Own = getxattr(Path.c_str(), "system.posix_acl_access", Buf, sizeof Buf);
    const std::string OwnAcl(Buf, static_cast<size_t>(std::max<ssize_t>(Own, 0)));
    Write(Path, Pattern(6080, 3));
    const ssize_t After = getxattr(Path.c_str(), "system.posix_acl_access", Buf, sizeof Buf);
    EXPECT_EQ(std::string(Buf, static_cast<size_t>(std::max<ssize_t>(After, 0))), OwnAcl);
    // The owner's inode flags, where this file system has them.
    const unsigned Wanted = FS_NODUMP_FL | FS_NOATIME_FL;
    if (!SetFlags(Path, Wanted))
        GTEST_SKIP() << "no inode flags on this file system";
    Write(Path, Pattern(6080, 4));
    EXPECT_EQ(FlagsOf(Path) & Wanted, Wanted);
    EXPECT_EQ(ListDir(Sub), std::vector<std::string>{"t.tac"});
}

// ---- 8. Many writers of one file: every write lands ----

TEST(FsFault, SixWritersOfOneFileAllSucceed)
{
    TempDir Dir;
    const std::string Path = Dir / "t.tac";
    Write(Path, Pattern(6080, 0));
    std::vector<pid_t> Pids;
    for (unsigned W = 1; W <= 6; ++W) {
        const pid_t Pid = fork();
        if (Pid == 0) {
            int Failed = 0;
            for (int I = 0; I < 40; ++I)
                if (!ErrorOf([&] { Write(Path, Pattern(6080, W)); }).empty())
                    ++Failed;
            _exit(Failed);
        }
        Pids.push_back(Pid);
    }
    for (pid_t Pid : Pids) {
        int Status = 0;
        waitpid(Pid, &Status, 0);
        EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0) << "failed writes: " << WEXITSTATUS(Status);
    }
    const Bytes Now = ReadBytes(Path);
    bool OneOfThem = false;
    for (unsigned W = 1; W <= 6; ++W)
        OneOfThem = OneOfThem || Now == Pattern(6080, W);
    EXPECT_TRUE(OneOfThem);
    EXPECT_EQ(ListDir(Dir.Path()), std::vector<std::string>{"t.tac"});
}

// ---- 9 and 10. Another program's lease or lock: one polling wait ----

// A child holding a read lease on Path that gives it up 400 ms after another
// program's open begins to break it; -1 where leases are not offered.
static pid_t HoldLease(const std::string& Path)
{
    int Ready[2];
    if (pipe(Ready) != 0)
        return -1;
    const pid_t Holder = fork();
    if (Holder == 0) {
        sigset_t Io;
        sigemptyset(&Io);
        sigaddset(&Io, SIGIO);
        sigprocmask(SIG_BLOCK, &Io, nullptr);
        const int Fd = open(Path.c_str(), O_RDONLY);
        const char Ok = fcntl(Fd, F_SETLEASE, F_RDLCK) == 0 ? 'y' : 'n';
        (void)!write(Ready[1], &Ok, 1);
        if (Ok != 'y')
            _exit(0);
        int Sig = 0;
        sigwait(&Io, &Sig); // the lease is being broken: let go a little later
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        fcntl(Fd, F_SETLEASE, F_UNLCK);
        _exit(0);
    }
    char Ok = 'n';
    const bool Told = read(Ready[0], &Ok, 1) == 1;
    close(Ready[0]);
    close(Ready[1]);
    if (!Told || Ok != 'y') {
        Reap(Holder);
        return -1;
    }
    return Holder;
}

// The write and the locked update both wait for a lease to be given up
// instead of failing at once; the hook hears of the wait and of its end.
TEST(FsFault, WritesWaitForAReadLeaseToBeGivenUp)
{
    TempDir Dir;
    const std::string Path = Dir / "t.tac";
    Write(Path, Pattern(6080, 1));
    const std::vector<std::function<void()>> Writes{
        [&] { Write(Path, Pattern(6080, 2)); },
        [&] { UpdateFileLocked(Path, 6080, [](std::vector<uint8_t>& B) { B = Pattern(6080, 3); }); },
    };
    unsigned Seed = 2;
    for (const std::function<void()>& W : Writes) {
        const pid_t Holder = HoldLease(Path);
        if (Holder < 0)
            GTEST_SKIP() << "leases are not offered here (fs.leases-enable)";
        std::vector<std::pair<double, bool>> Told;
        const TWaitHook Previous = SetWaitHook([&](const std::string&, double S, bool Ended) {
            Told.emplace_back(S, Ended);
            return true;
        });
        const Clock::time_point Begin = Clock::now();
        EXPECT_EQ(ErrorOf(W), "") << Seed;
        const auto Took = Clock::now() - Begin;
        SetWaitHook(Previous);
        Reap(Holder);
        EXPECT_GE(Took, std::chrono::milliseconds(300)) << Seed;
        EXPECT_EQ(ReadBytes(Path), Pattern(6080, Seed));
        ASSERT_FALSE(Told.empty()) << Seed;
        EXPECT_TRUE(Told.back().second) << Seed;
        ++Seed;
    }
}

// The hook hears of the wait; giving up is a quiet abort that writes nothing.
TEST(FsFault, WaitForALockCanBeGivenUp)
{
    TempDir Dir;
    const std::string Path = Dir / "t.tac";
    Write(Path, Pattern(6080, 1));
    const pid_t Holder = HoldLock(Path, 1500);
    int Polls = 0, Ends = 0;
    const TWaitHook Previous = SetWaitHook([&](const std::string& P, double S, bool Ended) {
        EXPECT_EQ(P, Path);
        Ended ? ++Ends : ++Polls;
        return S < 0.3;
    });
    const Clock::time_point Begin = Clock::now();
    EXPECT_EQ(ErrorKind([&] { Write(Path, Pattern(6080, 2)); }), "abort");
    EXPECT_EQ(ErrorKind([&] { UpdateFileLocked(Path, 6080, [](std::vector<uint8_t>& B) { B[0] ^= 1; }); }), "abort");
    EXPECT_LT(Clock::now() - Begin, std::chrono::milliseconds(1400));
    SetWaitHook(Previous);
    EXPECT_GT(Polls, 2);
    EXPECT_EQ(Ends, 2);
    EXPECT_EQ(ReadBytes(Path), Pattern(6080, 1));
    // Waited out, the write goes ahead.
    EXPECT_EQ(ErrorOf([&] { Write(Path, Pattern(6080, 3)); }), "");
    EXPECT_EQ(ReadBytes(Path), Pattern(6080, 3));
    Reap(Holder);
    EXPECT_EQ(ListDir(Dir.Path()), std::vector<std::string>{"t.tac"});
}

TEST(FsFault, ToolSaysOnceThatItWaitsAndCtrlCEndsTheWait)
{
    TempDir Dir;
    const std::string Path = Dir / "t.tac";
    WriteBytes(Path, TacticsLike(1));
    const std::string Said = "vorn-tac: waiting for " + Path +
                             ": another program holds it (Ctrl-C ends the wait, nothing is written)\n";
    pid_t Holder = HoldLock(Path, 800);
    TToolRun R = RunTool(Tac({"mirror", Path}));
    Reap(Holder);
    EXPECT_EQ(R.Exit, 0);
    EXPECT_EQ(R.Err, Said);
    EXPECT_EQ(ReadBytes(Path) == Mirrored(TacticsLike(1), {}), true);

    WriteBytes(Path, TacticsLike(1));
    Holder = HoldLock(Path, 3000);
    int ErrFd = -1;
    const pid_t Tool = Start(Tac({"new", "-f", Path}), ErrFd);
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    kill(Tool, SIGINT);
    R = Finish(Tool, ErrFd);
    kill(Holder, SIGKILL);
    Reap(Holder);
    EXPECT_EQ(R.Exit, 128 + SIGINT);
    EXPECT_EQ(R.Err, Said);
    EXPECT_EQ(ReadBytes(Path) == TacticsLike(1), true);
    EXPECT_EQ(ListDir(Dir.Path()), std::vector<std::string>{"t.tac"});
}

// ---- 11. In place, only the overwritten bytes are kept ----

TEST(FsFault, InPlaceWriteKeepsOnlyTheBytesItOverwrites)
{
    UNPRIVILEGED();
    TempDir Dir;
    const std::string Path = Dir / "big.bin";
    constexpr size_t Size = 96u << 20;
    {
        Bytes Big(Size, 7);
        WriteBytes(Path, Big);
    }
    ASSERT_EQ(link(Path.c_str(), (Dir / "link.bin").c_str()), 0);
    const int Status = InChild([&] {
        Bytes New(Size, 7);
        New[Size / 2] = 8;
        struct rusage Before;
        getrusage(RUSAGE_SELF, &Before);
        Write(Path, New);
        struct rusage After;
        getrusage(RUSAGE_SELF, &After);
        // Peak memory in KiB: the old file whole would add 96 MiB.
        return After.ru_maxrss - Before.ru_maxrss < 32 * 1024 ? 0 : 1;
    });
    EXPECT_EQ(Status, 0) << "the write held far more than the changed block";
    const Bytes Now = ReadBytes(Dir / "link.bin");
    EXPECT_EQ(Now.size(), Size);
    EXPECT_EQ(Now[Size / 2], 8);
}

// ---- 12. An append-only folder gets no temporary name ----

TEST(FsFault, AppendOnlyFolderIsLeftWithoutAStray)
{
    UNPRIVILEGED();
    NEED(append);
    const std::string Path = append + "/t.tac";
    const TFileState Before = StateOf(Path);
    for (bool Unnamed : {true, false}) {
        SetUnnamedTemporaries(Unnamed);
        const Bytes New = Pattern(6080, Unnamed ? 1 : 2);
        EXPECT_EQ(ErrorOf([&] { Write(Path, New); }), "");
        SetUnnamedTemporaries(true);
        ExpectSameFileWith(Before, Path, New);
        std::vector<std::string> Names = ListDir(append);
        Names.erase(std::remove_if(Names.begin(), Names.end(),
                                   [](const std::string& N) { return N.rfind("new", 0) == 0; }),
                    Names.end());
        EXPECT_EQ(Names, std::vector<std::string>{"t.tac"});
    }
    // A new file appears there whole, under its name only.
    const std::string New = append + "/new" + std::to_string(getpid()) + ".tac";
    Write(New, Pattern(100, 3));
    EXPECT_EQ(ReadBytes(New), Pattern(100, 3));
}

// ---- 13. The tool's messages say why, the system's words after its own ----

TEST(FsFault, ToolAddsTheSystemsWordsToAccessAndIoErrors)
{
    TempDir Dir;
    const std::string Sock = Dir / "sock";
    const int S = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un Addr{};
    Addr.sun_family = AF_UNIX;
    std::snprintf(Addr.sun_path, sizeof Addr.sun_path, "%s", Sock.c_str());
    ASSERT_EQ(bind(S, reinterpret_cast<sockaddr*>(&Addr), sizeof Addr), 0);
    TToolRun R = RunTool(Tac({"new", "-f", Sock}));
    close(S);
    EXPECT_EQ(R.Exit, 1);
    EXPECT_EQ(R.Err, "vorn-tac: " + Sock + ": I/O error 6 (No such device or address)\n");
    // Messages of their own get no system words (a missing folder is named).
    R = RunTool(Tac({"new", Dir / "no/such.tac"}));
    EXPECT_EQ(R.Err, "vorn-tac: " + (Dir / "no/such.tac") + ": the folder " + (Dir / "no") + " does not exist.\n");
    EXPECT_EQ(MessageWithSystemWords(EInOutError(5)), "File access denied");
    EXPECT_EQ(MessageWithSystemWords(InOutErrorFromErrno(EROFS, "")), "File access denied (Read-only file system)");
    EXPECT_EQ(MessageWithSystemWords(InOutErrorFromErrno(ENOSPC, "")), "Disk full");
    EXPECT_EQ(MessageWithSystemWords(InOutErrorFromErrno(EIO, "")), "I/O error 5 (Input/output error)");
}

TEST(FsFault, AFolderGivingIoErrorsIsNotCalledMissing)
{
    // As after a file system shut down: every look at the folder fails with
    // EIO. The message is the I/O error, not a folder said not to exist.
    NEED_STRACE();
    TempDir Dir;
    const std::string Sub = Dir / "sub";
    ASSERT_EQ(mkdir(Sub.c_str(), 0700), 0);
    const std::string File = Sub + "/x.tac";
    std::vector<std::string> Argv = Traced({"inject=all:error=EIO"}, {"new", File});
    Argv.insert(Argv.begin() + 1, {"-P", Sub, "-P", File});
    const TToolRun R = RunTool(Argv);
    EXPECT_EQ(R.Exit, 1);
    EXPECT_EQ(R.Err.find("does not exist"), std::string::npos) << R.Err;
    EXPECT_NE(R.Err.find("I/O error 5 (Input/output error)"), std::string::npos) << R.Err;
}

TEST(FsFault, ReadOnlyBindMountReadsAsSuch)
{
    NEED(ro);
    const std::string Path = ro + "/t.tac";
    const Bytes Before = ReadBytes(Path);
    for (const std::vector<std::string>& Args :
         std::vector<std::vector<std::string>>{{"new", "-f", Path}, {"mirror", Path}}) {
        const TToolRun R = RunTool(Tac(Args));
        EXPECT_EQ(R.Exit, 1);
        EXPECT_EQ(R.Err, "vorn-tac: " + Path + ": File access denied (Read-only file system)\n");
    }
    EXPECT_EQ(ReadBytes(Path), Before);
}

// ---- 14. Writers racing at the rename: each change lands once ----

namespace {

// A folder on each file system the tests write on: the test folder's own and
// every roomy one prepare-root.sh mounted. Removed with what is in them.
class TEveryFileSystem {
public:
    TEveryFileSystem()
    {
        FList.push_back({"test folder", FOwn.Path()});
        const std::map<std::string, std::string> P = Prepared();
        for (const char* Kind : {"tmpfs", "btrfs", "xfs", "ext4"}) {
            const auto It = P.find(Kind);
            if (It == P.end() || It->second.empty())
                continue;
            const std::string Dir = It->second + "/race" + std::to_string(getpid());
            if (mkdir(Dir.c_str(), 0700) == 0)
                FList.push_back({Kind, Dir});
        }
    }
    ~TEveryFileSystem()
    {
        for (size_t I = 1; I < FList.size(); ++I) {
            for (const std::string& N : ListDir(FList[I].second))
                unlink((FList[I].second + "/" + N).c_str());
            rmdir(FList[I].second.c_str());
        }
    }
    TEveryFileSystem(const TEveryFileSystem&) = delete;
    TEveryFileSystem& operator=(const TEveryFileSystem&) = delete;
    // Kind and folder.
    const std::vector<std::pair<std::string, std::string>>& List() const { return FList; }

private:
    TempDir FOwn;
    std::vector<std::pair<std::string, std::string>> FList;
};

// A disk 1 image with two tactics entries of nine-character names,
// abcde.tac and fghij.tac, each with its own data.
Bytes TwoEntryImage()
{
    Bytes B(901120, 0);
    const std::string Header("disk1.dsk", 9);
    std::copy(Header.begin(), Header.end(), B.begin() + 1024);
    B[1037] = 2;
    const auto Entry = [&](size_t At, const std::string& Name, unsigned Start, unsigned Seed) {
        std::copy(Name.begin(), Name.end(), B.begin() + static_cast<ptrdiff_t>(At));
        B[At + 12] = static_cast<unsigned char>(Start >> 8);
        B[At + 13] = static_cast<unsigned char>(Start & 0xFF);
        B[At + 14] = 0x17;
        B[At + 15] = 0xC0; // 6,080 bytes
        const Bytes Data = TacticsLike(Seed);
        std::copy(Data.begin(), Data.end(), B.begin() + static_cast<ptrdiff_t>(Start * 32));
    };
    Entry(1040, "abcde.tac", 64, 1);
    Entry(1056, "fghij.tac", 300, 2);
    return B;
}

// The tool's rename (of any kind) held 300 ms after it was done, the window
// in which a second writer reaches the file that now has the name.
std::vector<std::string> DelayedAtTheRename(const std::vector<std::string>& Args)
{
    return Traced({"inject=rename,renameat,renameat2:delay_exit=300000"}, Args);
}

// First runs Delayed under that delay, then Other 150 ms later.
std::pair<TToolRun, TToolRun> RaceAtTheRename(const std::vector<std::string>& Delayed,
                                              const std::vector<std::string>& Other)
{
    int ErrA = -1, ErrB = -1;
    const pid_t A = Start(DelayedAtTheRename(Delayed), ErrA);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    const pid_t B = Start(Tac(Other), ErrB);
    const TToolRun RB = Finish(B, ErrB);
    const TToolRun RA = Finish(A, ErrA);
    return {RA, RB};
}

} // namespace

// Two mirrors of one file, the first held just after its rename: both
// succeed and the file is mirrored twice, that is back as it was.
TEST(FsFault, MirrorsRacingAtTheRenameEachMirrorOnce)
{
    NEED_STRACE();
    TEveryFileSystem Every;
    for (const auto& [Kind, Dir] : Every.List()) {
        const std::string Path = Dir + "/m.tac";
        WriteBytes(Path, TacticsLike(5));
        for (int Round = 1; Round <= 2; ++Round) {
            const auto [A, B] = RaceAtTheRename({"mirror", Path}, {"mirror", Path});
            EXPECT_EQ(A.Exit, 0) << Kind << ": " << A.Err;
            EXPECT_EQ(B.Exit, 0) << Kind << ": " << B.Err;
            EXPECT_EQ(ReadBytes(Path) == TacticsLike(5), true) << Kind << ", round " << Round;
        }
        EXPECT_EQ(ListDir(Dir), std::vector<std::string>{"m.tac"}) << Kind;
    }
}

// An insertion and a put into one image, either held just after its
// rename: both succeed, and the image has each change once, as if they had
// run one after the other.
TEST(FsFault, InsertAndPutRacingAtTheRenameEachLandOnce)
{
    NEED_STRACE();
    TempDir Work;
    WriteBytes(Work / "new.tac", TacticsLike(7));
    WriteBytes(Work / "put.tac", TacticsLike(8));
    const std::vector<std::string> Insert{"insert", "IMAGE", "abcde.tac", Work / "new.tac", "xyz"};
    const std::vector<std::string> Put{"put", "IMAGE", "fghij.tac", Work / "put.tac"};
    const auto On = [](std::vector<std::string> Args, const std::string& Image) {
        Args[1] = Image;
        return Args;
    };
    // One after the other.
    WriteBytes(Work / "seq.adf", TwoEntryImage());
    ASSERT_EQ(RunTool(Tac(On(Insert, Work / "seq.adf"))).Exit, 0);
    ASSERT_EQ(RunTool(Tac(On(Put, Work / "seq.adf"))).Exit, 0);
    const Bytes Both = ReadBytes(Work / "seq.adf");
    TEveryFileSystem Every;
    for (const auto& [Kind, Dir] : Every.List()) {
        const std::string Image = Dir + "/disk1.adf";
        for (bool InsertHeld : {true, false}) {
            WriteBytes(Image, TwoEntryImage());
            const auto [A, B] = InsertHeld ? RaceAtTheRename(On(Insert, Image), On(Put, Image))
                                           : RaceAtTheRename(On(Put, Image), On(Insert, Image));
            const std::string Case = Kind + (InsertHeld ? ", insertion held" : ", put held");
            EXPECT_EQ(A.Exit, 0) << Case << ": " << A.Err;
            EXPECT_EQ(B.Exit, 0) << Case << ": " << B.Err;
            EXPECT_EQ(ReadBytes(Image) == Both, true) << Case;
        }
        EXPECT_EQ(ListDir(Dir), std::vector<std::string>{"disk1.adf"}) << Kind;
    }
}

// ---- 15. Creating through a link to a missing file ----

// Four creators of a name that is a link to a missing file, in an ordinary
// folder and in an append-only one: without -f each is refused and nothing
// is made; with -f each succeeds and the file is whole.
TEST(FsFault, CreatorsThroughADanglingLinkAreRefusedWithoutForce)
{
    TempDir Own;
    std::vector<std::string> Folders{Own.Path()};
    if (const std::string Append = Prepared()["append"]; !Append.empty() && access(Append.c_str(), W_OK) == 0)
        Folders.push_back(Append);
    const std::string Tag = std::to_string(getpid());
    for (const std::string& Dir : Folders) {
        // Named "new…": what an append-only folder keeps for ever is told
        // apart from strays that way.
        const std::string LinkName = "new-link-" + Tag + ".tac";
        const std::string TargetName = "new-missing-" + Tag + ".tac";
        const std::string Link = Dir + "/" + LinkName;
        const std::string Target = Dir + "/" + TargetName;
        ASSERT_EQ(symlink(TargetName.c_str(), Link.c_str()), 0) << Dir;
        for (bool Force : {false, true}) {
            std::vector<std::string> Args{"new", Link};
            if (Force)
                Args.insert(Args.begin() + 1, "-f");
            std::vector<std::pair<pid_t, int>> Runs;
            for (int I = 0; I < 4; ++I) {
                int Err = -1;
                const pid_t Pid = Start(Tac(Args), Err);
                Runs.push_back({Pid, Err});
            }
            for (const auto& [Pid, Err] : Runs) {
                const TToolRun R = Finish(Pid, Err);
                if (Force) {
                    EXPECT_EQ(R.Exit, 0) << Dir << ": " << R.Err;
                } else {
                    EXPECT_EQ(R.Exit, 1) << Dir;
                    EXPECT_EQ(R.Err, "vorn-tac: " + Link + ": the name is a link to a missing file; not writing "
                                                           "through it without --force (-f), which creates that file.\n");
                }
            }
            EXPECT_EQ(Exists(Target), Force) << Dir;
            if (Force) {
                EXPECT_EQ(ReadBytes(Target).size(), 6080u) << Dir;
            }
        }
        // The append-only folder holds what other tests made there too.
        std::vector<std::string> Names = ListDir(Dir);
        if (Dir != Own.Path())
            Names.erase(std::remove_if(Names.begin(), Names.end(),
                                       [&](const std::string& N) { return N != LinkName && N != TargetName; }),
                        Names.end());
        EXPECT_EQ(Names, (std::vector<std::string>{LinkName, TargetName})) << Dir;
    }
}
