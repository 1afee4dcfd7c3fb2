// The write routine on real file systems, as an unprivileged user meets them.
// What only root can set up (small mounted file systems, files of another
// user, a bind mount, a planted link) is made by prepare-root.sh and listed in
// its "ready" file; a test whose setting is missing skips and says why.
#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "support/TestFiles.h"
#include "FsCommon.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <random>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <thread>
#include <unistd.h>

TEST(FsWrite, MessagesOfSystemErrors)
{
    // Listed cases keep their messages; every other number reads as itself.
    EXPECT_EQ(InOutErrorFromErrno(EIO, "").what(), std::string("I/O error 5"));
    EXPECT_EQ(InOutErrorFromErrno(EXDEV, "").what(), std::string("I/O error 18"));
    EXPECT_EQ(InOutErrorFromErrno(100, "").what(), std::string("I/O error 100"));
    EXPECT_EQ(InOutErrorFromErrno(101, "").what(), std::string("I/O error 101"));
    EXPECT_EQ(InOutErrorFromErrno(106, "").what(), std::string("I/O error 106"));
    EXPECT_EQ(InOutErrorFromErrno(ENOSPC, "").what(), std::string("Disk full"));
    EXPECT_EQ(InOutErrorFromErrno(EACCES, "").what(), std::string("File access denied"));
    EXPECT_EQ(InOutErrorFromErrno(EMFILE, "").what(), std::string("Too many open files"));
}

TEST(FsWrite, HardLinkedFileStaysOneFileForBothNames)
{
    TempDir Dir;
    Write(Dir / "a.tac", Pattern(6080, 1));
    // The second name shares the inode, so reading b.tac after the write catches a write that
    // swapped in a new file instead of rewriting the shared one.
    ASSERT_EQ(link((Dir / "a.tac").c_str(), (Dir / "b.tac").c_str()), 0);
    const TFileState Before = StateOf(Dir / "a.tac");
    Write(Dir / "a.tac", Pattern(6080, 2));
    ExpectSameFileWith(Before, Dir / "a.tac", Pattern(6080, 2));
    EXPECT_EQ(ReadBytes(Dir / "b.tac"), Pattern(6080, 2));
    // Only the two names may remain in the folder; any leftover temporary would be reported as a
    // stray.
    EXPECT_EQ(Strays(Dir.Path(), {"a.tac", "b.tac"}), std::vector<std::string>{});
}

TEST(FsWrite, ReplaceKeepsModeAndAttributesAndLeavesNothing)
{
    TempDir Dir;
    const std::string Path = Dir / "a.tac";
    Write(Path, Pattern(6080, 1));
    // An uncommon mode, so a replacement created with some other mode shows up as a difference
    // from Before.
    chmod(Path.c_str(), 0604);
    // setxattr fails where the file system has no user attributes; the attribute check below is
    // then skipped rather than failed.
    const bool HasXattr = setxattr(Path.c_str(), "user.vorn", "kept", 4, 0) == 0;
    const TFileState Before = StateOf(Path);
    Write(Path, Pattern(6080, 3));
    const TFileState After = StateOf(Path);
    EXPECT_EQ(After.Content, Pattern(6080, 3));
    EXPECT_EQ(After.Mode, Before.Mode);
    EXPECT_EQ(After.Owner, Before.Owner);
    if (HasXattr) {
        // getxattr copies the 4 bytes with no terminator; the zero fill of the 8-byte buffer ends
        // the string for EXPECT_STREQ.
        char Value[8] = {};
        EXPECT_EQ(getxattr(Path.c_str(), "user.vorn", Value, sizeof Value), 4);
        EXPECT_STREQ(Value, "kept");
    }
    EXPECT_EQ(Strays(Dir.Path(), {"a.tac"}), std::vector<std::string>{});
}

TEST(FsWrite, LongNameAndNewFile)
{
    TempDir Dir;
    // 250 letters plus ".tac" give a 254-character name, one below the usual 255-byte name limit
    // on Linux, so a temporary made by adding to this name would not fit.
    const std::string Long = Dir / (std::string(250, 'n') + ".tac");
    Write(Long, Pattern(100, 1));
    Write(Long, Pattern(200, 2));
    EXPECT_EQ(ReadBytes(Long), Pattern(200, 2));
    // The setting is switched back before the checks, so a failed expectation does not leave it
    // off for later tests.
    SetUnnamedTemporaries(false);
    Write(Long, Pattern(300, 3));
    Write(Dir / "new.tac", Pattern(50, 4));
    SetUnnamedTemporaries(true);
    EXPECT_EQ(ReadBytes(Long), Pattern(300, 3));
    EXPECT_EQ(ReadBytes(Dir / "new.tac"), Pattern(50, 4));
    // Exactly two entries: the long file and the new one, with no temporary left beside them.
    EXPECT_EQ(ListDir(Dir.Path()).size(), 2u);
}

TEST(FsWrite, StickyFolderFileOfAnotherUserIsWrittenInPlace)
{
    UNPRIVILEGED();
    NEED(sticky);
    // Once NEED has passed, sticky holds the prepared folder's path from the ready file.
    const std::string Path = sticky + "/other.tac";
    const TFileState Before = StateOf(Path);
    Write(Path, Pattern(6080, 5));
    ExpectSameFileWith(Before, Path, Pattern(6080, 5));
    // planted.tac belongs to the same prepared folder, so it is not counted as a stray here.
    EXPECT_EQ(Strays(sticky, {"other.tac", "planted.tac"}), std::vector<std::string>{});
}

TEST(FsWrite, GroupWritableFileOfAnotherMemberKeepsOwnerAndGroup)
{
    UNPRIVILEGED();
    NEED(group);
    const std::string Path = group + "/shared.tac";
    const TFileState Before = StateOf(Path);
    // If the file belonged to the test user, the test would not exercise keeping another member's
    // ownership.
    ASSERT_NE(Before.Owner, geteuid());
    Write(Path, Pattern(6080, 6));
    ExpectSameFileWith(Before, Path, Pattern(6080, 6));
    EXPECT_EQ(Strays(group, {"shared.tac"}), std::vector<std::string>{});
}

TEST(FsWrite, BindMountedFileIsWrittenInPlace)
{
    UNPRIVILEGED();
    NEED(bind);
    // Here bind is the mounted file itself, not a folder.
    const TFileState Before = StateOf(bind);
    Write(bind, Pattern(6080, 7));
    ExpectSameFileWith(Before, bind, Pattern(6080, 7));
}

TEST(FsWrite, LinkPlantedInStickyFolderIsNotFollowed)
{
    UNPRIVILEGED();
    NEED(planted);
    std::ifstream Setting("/proc/sys/fs/protected_symlinks");
    int On = 0;
    // An unreadable setting counts as off, as does any value other than 1.
    if (!(Setting >> On) || On != 1)
        GTEST_SKIP() << "fs.protected_symlinks is off on this machine (tests do not change it): the "
                        "system would follow the link for anyone";
    const std::string victim = Prepared()["victim"];
    const TFileState Before = StateOf(victim);
    EXPECT_EQ(ErrorOf([&] { Write(planted, Pattern(6080, 8)); }), "File access denied");
    // The victim's state must be unchanged, so the refused write neither followed the link nor
    // touched its target.
    EXPECT_EQ(StateOf(victim) == Before, true);
}

TEST_F(SmallFs, NoRoomForACopyRewritesInPlace)
{
    UNPRIVILEGED();
    NEED(small);
    const std::string Dir = Folder(small);
    const std::string Path = Dir + "/image.adf";
    Write(Path, Pattern(600 * 1024, 1));
    const TFileState Before = StateOf(Path);
    Write(Path, Pattern(600 * 1024, 2));
    // Same file and new content: the second 600 KB write went into the existing file instead of
    // into a copy beside it.
    ExpectSameFileWith(Before, Path, Pattern(600 * 1024, 2));
    EXPECT_EQ(Strays(Dir, {"image.adf"}), std::vector<std::string>{});
}

TEST_F(SmallFs, SparseImageOnAFullFileSystemIsRefusedWhole)
{
    UNPRIVILEGED();
    NEED(small);
    const std::string Dir = Folder(small);
    const std::string Path = Dir + "/image.adf";
    // 880 KB of which only the first and last blocks take room.
    const int Fd = open(Path.c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(Fd, 0);
    Bytes Old(901120, 0);
    for (size_t I = 0; I < 4096; ++I)
        Old[I] = Old[Old.size() - 1 - I] = static_cast<unsigned char>(I);
    // Only these two blocks are written, so the middle of the 901120-byte file is a hole that
    // reads as zeros and takes no room.
    ASSERT_EQ(pwrite(Fd, Old.data(), 4096, 0), 4096);
    ASSERT_EQ(pwrite(Fd, Old.data() + Old.size() - 4096, 4096, static_cast<off_t>(Old.size() - 4096)), 4096);
    close(Fd);
    // Fill uses up the remaining free space, so filling the holes would need blocks the file
    // system no longer has.
    Fill(Dir + "/filler");
    // Without write permission on the folder no temporary can be created there, which leaves only
    // rewriting in place.
    chmod(Dir.c_str(), 0500); // no copy beside it either
    const TFileState Before = StateOf(Path);
    ASSERT_EQ(Before.Content, Old);
    Bytes New = Pattern(Old.size(), 9); // writes into every hole
    EXPECT_EQ(ErrorOf([&] { Write(Path, New); }), "Disk full");
    // The whole file must be unchanged: none of its bytes may be rewritten before the lack of room
    // is found.
    EXPECT_EQ(StateOf(Path) == Before, true);
    // The folder is made writable again before the stray check.
    chmod(Dir.c_str(), 0700);
    EXPECT_EQ(Strays(Dir, {"filler", "image.adf"}), std::vector<std::string>{});
}

TEST_F(SmallFs, NoFreeInodeRewritesInPlaceAndRefusesANewFile)
{
    UNPRIVILEGED();
    NEED(inodes);
    const std::string Dir = Folder(inodes);
    Write(Dir + "/a.tac", Pattern(6080, 1));
    for (int I = 0; I < 10; ++I)
        close(open((Dir + "/f" + std::to_string(I)).c_str(), O_CREAT | O_WRONLY, 0600));
    const TFileState Before = StateOf(Dir + "/a.tac");
    Write(Dir + "/a.tac", Pattern(6080, 2));
    ExpectSameFileWith(Before, Dir + "/a.tac", Pattern(6080, 2));
    // A new file needs an inode of its own, so it is refused and no name may be left behind.
    EXPECT_EQ(ErrorOf([&] { Write(Dir + "/new.tac", Pattern(10, 1)); }), "Disk full");
    EXPECT_FALSE(Exists(Dir + "/new.tac"));
}

TEST(FsWrite, FileSizeLimitIsDiskFullAndChangesNothing)
{
    TempDir Dir;
    const std::string Path = Dir / "big.png";
    Write(Path, Pattern(10000, 1));
    const TFileState Before = StateOf(Path);
    for (bool Unnamed : {true, false}) {
        std::string Message;
        // Going past RLIMIT_FSIZE raises SIGXFSZ, whose default action ends the process; the
        // child's nonzero status covers that as well as a wrong message.
        const int Status = InChild([&] {
            SetUnnamedTemporaries(Unnamed);
            // 50000 bytes soft and hard: the old 10000-byte file fits, while the 200000-byte new
            // content does not.
            struct rlimit Limit = {50000, 50000};
            setrlimit(RLIMIT_FSIZE, &Limit);
            return ErrorOf([&] { Write(Path, Pattern(200000, 2)); }) == "Disk full" ? 0 : 1;
        });
        EXPECT_EQ(Status, 0) << "the program ended or gave another message; unnamed " << Unnamed;
        EXPECT_EQ(StateOf(Path) == Before, true);
        EXPECT_EQ(Strays(Dir.Path(), {"big.png"}), std::vector<std::string>{});
    }
}

TEST(FsWrite, DescriptorLimitLeavesOldOrNewAndNothingElse)
{
    TempDir Dir;
    const std::string Path = Dir / "a.tac";
    Write(Path, Pattern(6080, 1));
    for (rlim_t Spare = 0; Spare < 4; ++Spare) {
        const int Status = InChild([&] {
            // Only Spare descriptors beyond the lowest free one.
            const int Next = dup(0);
            close(Next);
            // For example, with Next 3 and Spare 2 the limit is 5, so only descriptors 3 and 4 can
            // be opened; with Spare 0 no new descriptor can be opened at all.
            struct rlimit Limit = {static_cast<rlim_t>(Next) + Spare, static_cast<rlim_t>(Next) + Spare};
            setrlimit(RLIMIT_NOFILE, &Limit);
            const std::string E = ErrorOf([&] { Write(Path, Pattern(6080, 2)); });
            // 0 is success, 1 is the expected refusal, and 2 is any other message.
            return E.empty() ? 0 : E == "Too many open files" ? 1 : 2;
        });
        EXPECT_LT(Status, 2) << Spare;
        const Bytes Now = ReadBytes(Path);
        // On success the file must hold the new bytes; on refusal it must hold the old ones.
        EXPECT_TRUE(Now == Pattern(6080, Status == 0 ? 2 : 1)) << Spare;
        EXPECT_EQ(Strays(Dir.Path(), {"a.tac"}), std::vector<std::string>{});
        // Puts the old content back so each round starts from the same file.
        Write(Path, Pattern(6080, 1));
    }
}

TEST(FsWrite, ConcurrentUpdatesAreNeverLost)
{
    TempDir Dir;
    const std::string Path = Dir / "count";
    Write(Path, Bytes(8, 0));
    constexpr int Rounds = 150;
    auto Updater = [&] {
        for (int I = 0; I < Rounds; ++I)
            UpdateFileLocked(Path, 8, [](std::vector<uint8_t>& B) {
                uint64_t N;
                std::memcpy(&N, B.data(), 8);
                ++N;
                std::memcpy(B.data(), &N, 8);
            });
        return 0;
    };
    std::vector<pid_t> Children;
    for (int C = 0; C < 2; ++C) {
        const pid_t Pid = fork();
        if (Pid == 0)
            _exit(Updater());
        Children.push_back(Pid);
    }
    for (pid_t Pid : Children) {
        int Status = 0;
        waitpid(Pid, &Status, 0);
        EXPECT_TRUE(WIFEXITED(Status) && WEXITSTATUS(Status) == 0);
    }
    uint64_t N;
    const Bytes B = ReadBytes(Path);
    std::memcpy(&N, B.data(), 8);
    EXPECT_EQ(N, 2u * Rounds);
    EXPECT_EQ(Strays(Dir.Path(), {"count"}), std::vector<std::string>{});
}

TEST(FsWrite, FailuresPartWayPutTheOldBytesBack)
{
    struct Case {
        const char* Name;
        bool InPlace;
        TFileStep Step;
        int FailAt; // the FailAt-th step of that kind fails
        size_t PartCount; // bytes let through first
        int Errno;
        const char* Message;
    };
    // FailAt 1 means the first step of that kind. An empty Message means the write must succeed: a
    // replace that hits ENOSPC part way ends up rewriting the file in place.
    const Case Cases[] = {
        {"replace: disk full part way, so rewritten in place", false, TFileStep::Write, 1, 1000, ENOSPC, ""},
        {"replace: write EIO", false, TFileStep::Write, 1, 500, EIO, "I/O error 5"},
        {"replace: sync EIO", false, TFileStep::Sync, 1, 0, EIO, "I/O error 5"},
        {"in place: write stops part way", true, TFileStep::Write, 1, 300000, EIO, "I/O error 5"},
        {"in place: first write fails", true, TFileStep::Write, 1, 0, ENOSPC, "Disk full"},
        {"in place: sync EIO", true, TFileStep::Sync, 1, 0, EIO, "I/O error 5"},
    };
    for (const Case& C : Cases) {
        // When permissions do not bind, a read-only folder would not force an in-place write, so
        // those cases are skipped.
        if (C.InPlace && !PermissionsApply())
            continue;
        TempDir Dir;
        const std::string Sub = Dir / "d";
        mkdir(Sub.c_str(), 0700);
        const std::string Path = Sub + "/image.adf";
        Write(Path, Pattern(901120, 1));
        if (C.InPlace)
            chmod(Sub.c_str(), 0500);
        const TFileState Before = StateOf(Path);
        int Seen = 0;
        // The hook is called for each step and returns 0 to let it pass. On the chosen step it
        // caps Count at PartCount and returns the errno; for example, "replace: write EIO" lets at
        // most 500 bytes through and then fails with EIO.
        const TFileFault Previous = SetFileFault([&](TFileStep Step, size_t& Count) {
            if (Step != C.Step)
                return 0;
            if (++Seen != C.FailAt)
                return 0;
            Count = std::min(Count, C.PartCount);
            return C.Errno;
        });
        Bytes New = Pattern(901120, 2);
        const std::string Message = ErrorOf([&] { Write(Path, New); });
        // The previous hook is put back before the checks, so later cases and tests run without
        // this fault.
        SetFileFault(Previous);
        EXPECT_EQ(Message, C.Message) << C.Name;
        // A non-empty message means the write failed, and the file must then be exactly as before.
        if (*C.Message)
            EXPECT_EQ(StateOf(Path) == Before, true) << C.Name;
        else
            ExpectSameFileWith(Before, Path, New);
        // Write permission is restored so the stray check and the TempDir cleanup can work in the
        // folder.
        chmod(Sub.c_str(), 0700);
        EXPECT_EQ(Strays(Sub, {"image.adf"}), std::vector<std::string>{}) << C.Name;
    }
}

TEST(FsWrite, PipesAndDevices)
{
    TempDir Dir;
    const std::string Fifo = Dir / "pipe";
    ASSERT_EQ(mkfifo(Fifo.c_str(), 0600), 0);
    // No reader: refused at once.
    EXPECT_EQ(ErrorOf([&] { Write(Fifo, Pattern(10, 1)); }), "File access denied");
    // With a reader, the bytes go through, more than the pipe holds at once.
    const Bytes Big = Pattern(300000, 2);
    Bytes Got;
    std::thread Reader([&] {
        const int Fd = open(Fifo.c_str(), O_RDONLY);
        char Buf[65536];
        ssize_t N;
        while ((N = read(Fd, Buf, sizeof Buf)) > 0)
            Got.insert(Got.end(), Buf, Buf + N);
        close(Fd);
    });
    std::string Error;
    // Until the reader thread has opened the pipe, Write is refused as above; retrying 200 times
    // with 5 ms pauses allows about one second.
    for (int Try = 0; Try < 200; ++Try) {
        Error = ErrorOf([&] { Write(Fifo, Big); });
        if (Error.empty())
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(Error, "");
    // The reader may still be opening: make sure it sees an end.
    close(open(Fifo.c_str(), O_WRONLY | O_NONBLOCK));
    Reader.join();
    EXPECT_EQ(Got.size(), Big.size());
    // /dev/null accepts any bytes, and writing to it must create nothing beside it.
    EXPECT_EQ(ErrorOf([&] { Write("/dev/null", Big); }), "");
    // Only the pipe remains; none of the writes left a temporary in the folder.
    EXPECT_EQ(ListDir(Dir.Path()), std::vector<std::string>{"pipe"});
}

TEST(FsWrite, KilledWriterNeverLeavesAStrayOrAMixedFile)
{
    TempDir Dir;
    const std::string Path = Dir / "image.adf";
    const Bytes A = Pattern(901120, 1);
    const Bytes B = Pattern(901120, 2);
    Write(Path, A);
    // A fixed seed makes the kill delays the same from run to run.
    std::mt19937 Random(12345);
    struct Kind {
        int Signal;
        bool Unnamed;
    };
    // SIGKILL with unnamed temporaries; Ctrl-C and termination with named ones,
    // which the program removes itself.
    const Kind Kinds[] = {{SIGKILL, true}, {SIGINT, false}, {SIGTERM, false}, {SIGTERM, true}};
    for (const Kind& K : Kinds) {
        for (int Round = 0; Round < 40; ++Round) {
            const pid_t Pid = fork();
            if (Pid == 0) {
                SetUnnamedTemporaries(K.Unnamed);
                // The child never leaves this loop, so it ends only by the signal.
                for (int I = 0;; ++I)
                    Write(Path, I % 2 ? A : B);
            }
            // A random delay of up to 20 ms makes the signal land at different points in a write.
            std::this_thread::sleep_for(std::chrono::microseconds(Random() % 20000));
            kill(Pid, K.Signal);
            int Status = 0;
            waitpid(Pid, &Status, 0);
            const Bytes Now = ReadBytes(Path);
            // Whatever the moment of the kill, the file holds all of one version and nothing
            // mixed.
            EXPECT_TRUE(Now == A || Now == B) << "signal " << K.Signal << " round " << Round;
            std::vector<std::string> Left = Strays(Dir.Path(), {"image.adf"});
            if (K.Signal == SIGKILL && Left == std::vector<std::string>{".image.adf.vorn~"}) {
                // Killed between naming the new file and renaming it (two
                // system calls): the next write of the file takes the name
                // back.
                Write(Path, Now);
                Left = Strays(Dir.Path(), {"image.adf"});
            }
            // For signals other than SIGKILL, any leftover at all fails the round.
            EXPECT_EQ(Left, std::vector<std::string>{}) << "signal " << K.Signal << " round " << Round;
        }
    }
}
