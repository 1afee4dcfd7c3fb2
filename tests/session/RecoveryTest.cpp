// Unsaved work kept for after a crash: written, found only once its program
// has ended, damaged files put aside, the question's words, the schedule.
#include "SessionFixture.h"
#include "support/TestFiles.h"

#include "platform/Errors.h"
#include "session/Recovery.h"

#include <csignal>
#include <cstring>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Builds the record most tests keep: a fixed origin, name and save time, with Distinct()
// positions. Origin can be overridden so a test can point it at a real file on disk, as the
// question test does.
TRecoveryRecord Work(const std::string& Origin = "/home/pat/attack.tac")
{
    TRecoveryRecord R;
    R.Origin = Origin;
    R.Name = "attack.tac";
    R.SavedAt = 1797256920; // 14 Dec 2026 14:02 UTC
    R.Tactics = Distinct();
    return R;
}

// Returns the full path of the one entry in Folder whose name ends with Tail, or an empty string
// if there is none. A second match fails the test but still returns the last one found. A name
// must be longer than Tail, so a file named just the tail is not counted.
std::string OnlyFile(const std::string& Folder, const std::string& Tail)
{
    std::string Found;
    for (const std::string& N : ListDir(Folder))
        if (N.size() > Tail.size() && N.compare(N.size() - Tail.size(), Tail.size(), Tail) == 0) {
            EXPECT_TRUE(Found.empty()) << "more than one " << Tail;
            Found = Folder + "/" + N;
        }
    return Found;
}

// Sets TZ to UTC for as long as it lives, so the saved time is formatted in UTC. The destructor
// unsets TZ and calls tzset again, so later tests use the process default zone.
struct UtcZone {
    UtcZone()
    {
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    ~UtcZone()
    {
        ::unsetenv("TZ");
        ::tzset();
    }
};

} // namespace

TEST(Recovery, KeptWorkIsOfferedOnlyOnceItsProgramHasEnded)
{
    TempDir Dir;
    const std::string Folder = Dir / "state/vorn-ed/recovery";
    TRecoveryRecord R = Work();
    R.Entry = "ATTK.TAC";
    R.OriginSize = 901120;
    R.OriginMTimeNs = 123456789;
    {
        TRecoveryKeeper Keeper(Folder);
        Keeper.Keep(R);
        // The record is changed between the two Keep calls, so the second call must overwrite the
        // first file rather than add a second one; the single offer found later shows this.
        R.Tactics.At(3, 7) = Pt(1, 2);
        Keeper.Keep(R); // written again, same file
        ASSERT_TRUE(Keeper.Holding());
        // While the keeper is alive, its program still owns the file, so FindRecoveries offers
        // nothing.
        EXPECT_TRUE(FindRecoveries(Folder).empty()) << "offered while its program still works on it";
    }
    // The keeper has gone without a save or a discard, as at a crash.
    const auto Offers = FindRecoveries(Folder);
    ASSERT_EQ(Offers.size(), 1u);
    const TRecoveryRecord& Back = Offers[0].Record;
    EXPECT_EQ(Back.Origin, R.Origin);
    EXPECT_EQ(Back.Entry, R.Entry);
    EXPECT_EQ(Back.Name, R.Name);
    EXPECT_EQ(Back.SavedAt, R.SavedAt);
    EXPECT_EQ(Back.OriginSize, R.OriginSize);
    EXPECT_EQ(Back.OriginMTimeNs, R.OriginMTimeNs);
    // memcmp compares the positions byte for byte, so every position, including the one moved to
    // (1, 2), must have come back from disk.
    EXPECT_EQ(std::memcmp(&Back.Tactics, &R.Tactics, sizeof R.Tactics), 0);

    // Taken by one program, it is offered to no other; a discard removes it.
    TRecoveryKeeper Taker(Folder);
    // Adoption hands the file to Taker. The next FindRecoveries offers nothing, and Second's
    // attempt on the same path returns false.
    ASSERT_TRUE(AdoptRecovery(Taker, Offers[0].Path));
    EXPECT_TRUE(FindRecoveries(Folder).empty());
    TRecoveryKeeper Second(Folder);
    EXPECT_FALSE(AdoptRecovery(Second, Offers[0].Path));
    Taker.Discard();
    EXPECT_TRUE(ListDir(Folder).empty());
}

TEST(Recovery, AKilledProgramLeavesItsWorkAndALiveOneKeepsIt)
{
    TempDir Dir;
    const std::string Folder = Dir.Path();
    // The pipe lets the parent wait until the child has finished Keep before it looks at the
    // folder.
    int Ready[2];
    ASSERT_EQ(::pipe(Ready), 0);
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
        TRecoveryKeeper Keeper(Folder);
        Keeper.Keep(Work());
        (void)!::write(Ready[1], "k", 1);
        // The child never returns, so its keeper's destructor never runs. Only the SIGKILL below
        // ends it, as a crash would.
        for (;;)
            ::pause();
    }
    char C;
    ASSERT_EQ(::read(Ready[0], &C, 1), 1);
    // The child is still alive here, so its file is not yet offered. After kill and waitpid have
    // reaped the child, the same folder yields one offer.
    EXPECT_TRUE(FindRecoveries(Folder).empty());
    ::kill(Child, SIGKILL);
    ::waitpid(Child, nullptr, 0);
    ::close(Ready[0]);
    ::close(Ready[1]);
    const auto Offers = FindRecoveries(Folder);
    ASSERT_EQ(Offers.size(), 1u);
    const TRecoveryRecord Expected = Work();
    EXPECT_EQ(std::memcmp(&Offers[0].Record.Tactics, &Expected.Tactics, sizeof(tTactics)), 0);
}

TEST(Recovery, DamagedFilesAreDescribedPutAsideAndNotOfferedAgain)
{
    struct Case {
        const char* What;
        void (*Spoil)(std::string& Bytes);
        const char* Said;
    };
    // The expected messages imply the tactics part is 6080 bytes: dropping the last byte reports
    // 6079 and adding one reports 6081. Flipping a bit 100 bytes from the end, or changing a
    // letter of the name, both report a checksum fault, so the name is covered by the checksum
    // too.
    const Case Cases[] = {
        {"another program's file", [](std::string& B) { B[0] = 'X'; }, "not written by this program"},
        {"cut short", [](std::string& B) { B.resize(B.size() - 1); }, "6079 bytes of tactics"},
        {"one byte more", [](std::string& B) { B += 'x'; }, "6081 bytes of tactics"},
        {"a position changed", [](std::string& B) { B[B.size() - 100] ^= 1; }, "checksum"},
        {"a name changed", [](std::string& B) { B[B.find("attack") + 1] = 'T'; }, "checksum"},
        {"the header only", [](std::string& B) { B.resize(B.find("checksum=")); }, "not written by this program"},
        {"empty", [](std::string& B) { B.clear(); }, "not written by this program"},
    };
    // Each case gets its own TempDir, so one case's damaged file cannot show up in the next.
    for (const Case& K : Cases) {
        SCOPED_TRACE(K.What);
        TempDir Dir;
        std::string Path;
        {
            TRecoveryKeeper Keeper(Dir.Path());
            Keeper.Keep(Work());
            // The path is taken while the keeper exists. Its destruction without save or discard
            // leaves the file behind to be spoiled.
            Path = Keeper.Path();
        }
        Bytes Raw = ReadBytes(Path);
        std::string S(Raw.begin(), Raw.end());
        K.Spoil(S);
        WriteBytes(Path, Bytes(S.begin(), S.end()));

        std::vector<std::string> Damaged;
        // The damaged file yields no offer. Instead, one message is added to Damaged, naming the
        // fault and the word "damaged".
        EXPECT_TRUE(FindRecoveries(Dir.Path(), &Damaged).empty());
        ASSERT_EQ(Damaged.size(), 1u);
        EXPECT_NE(Damaged[0].find(K.Said), std::string::npos) << Damaged[0];
        EXPECT_NE(Damaged[0].find("damaged"), std::string::npos) << Damaged[0];
        // Kept for a person to look at, byte for byte, and not offered again.
        const std::string Aside = OnlyFile(Dir / "damaged", ".vrec");
        ASSERT_FALSE(Aside.empty());
        EXPECT_EQ(ReadBytes(Aside), Bytes(S.begin(), S.end()));
        Damaged.clear();
        // A second scan finds nothing at all: the file has moved into the damaged folder, so it is
        // neither offered nor reported again.
        EXPECT_TRUE(FindRecoveries(Dir.Path(), &Damaged).empty());
        EXPECT_TRUE(Damaged.empty());
    }
}

TEST(Recovery, ALinkIsWrittenThroughOnlyToARecoveryFile)
{
    TempDir Dir;
    const std::string Notes = Dir / "notes.txt";
    WriteBytes(Notes, Bytes{'m', 'y', ' ', 'n', 'o', 't', 'e', 's'});
    TRecoveryKeeper Keeper(Dir / "rec");
    Keeper.Keep(Work());
    const std::string Path = Keeper.Path();

    // A link to one of ours (a dotfile manager's) is followed.
    const std::string Elsewhere = Dir / "elsewhere.vrec";
    // The recovery file is moved away and a symbolic link to it is put at its old path.
    ASSERT_EQ(::rename(Path.c_str(), Elsewhere.c_str()), 0);
    ASSERT_EQ(::symlink(Elsewhere.c_str(), Path.c_str()), 0);
    TRecoveryRecord R = Work();
    R.Tactics.At(1, 1) = Pt(5, 5);
    // Keep writes through the link into elsewhere.vrec, as the read-back of (5, 5) shows.
    Keeper.Keep(R);
    EXPECT_EQ(ReadRecoveryFile(Elsewhere).Tactics.At(1, 1), Pt(5, 5));

    // A link to anything else: both left alone, and the write says so.
    ASSERT_EQ(::unlink(Path.c_str()), 0);
    ASSERT_EQ(::symlink(Notes.c_str(), Path.c_str()), 0);
    // With the link pointing at a file that is not a recovery file, Keep throws EInOutError. The
    // notes keep their bytes and the link still points at them.
    EXPECT_THROW(Keeper.Keep(R), EInOutError);
    EXPECT_EQ(ReadBytes(Notes), (Bytes{'m', 'y', ' ', 'n', 'o', 't', 'e', 's'}));
    char Target[256] = {};
    ASSERT_GT(::readlink(Path.c_str(), Target, sizeof Target - 1), 0);
    EXPECT_EQ(std::string(Target), Notes);
}

TEST(Recovery, TheQuestionSaysWhenAndWhetherTheFileChangedSince)
{
    UtcZone Utc;
    TempDir Dir;
    const std::string File = Dir / "attack.tac";
    WriteBytes(File, Bytes(TacticsFileSize, 0));
    TRecoveryRecord R = Work(File);
    // StampOrigin is given the record's size and mtime fields. The first question, which has no
    // changed-on-disk sentence, shows they now match the file.
    StampOrigin(File, R.OriginSize, R.OriginMTimeNs);
    EXPECT_EQ(RecoveryQuestion(R), "attack.tac has unsaved work from 14 Dec 2026 14:02. Restore it?");

    // The file is rewritten one byte longer, so its size no longer matches the stamp.
    WriteBytes(File, Bytes(TacticsFileSize + 1, 0));
    EXPECT_TRUE(OriginChangedSince(R));
    EXPECT_EQ(RecoveryQuestion(R), "attack.tac has unsaved work from 14 Dec 2026 14:02. attack.tac has been "
                                   "changed on disk since then. Restore it?");

    // With no origin and no name, the question calls the work Untitled.
    R.Origin.clear(); // never saved anywhere
    R.Name.clear();
    EXPECT_EQ(RecoveryQuestion(R), "Untitled has unsaved work from 14 Dec 2026 14:02. Restore it?");
}

TEST(Recovery, WorkIsKeptSoonAfterTheLastChangeAndAtLeastEvery30Seconds)
{
    // A fresh schedule has nothing pending until Changed is called.
    TRecoverySchedule S;
    EXPECT_FALSE(S.Pending());
    S.Changed(1000);
    EXPECT_TRUE(S.Pending());
    EXPECT_LE(S.Due(), 1000 + 5000);
    // Changes every second for a minute: never more than 30 s unkept.
    int64_t LastKept = 1000;
    // A change arrives every 1000 ms. A delay counted only from the last change would never fall
    // due, so this checks that Due is also capped at 30000 ms after the last keep. The gap is
    // measured from the first change at 1000.
    for (int64_t T = 1000; T < 61000; T += 1000) {
        if (S.Pending() && S.Due() <= T) {
            EXPECT_LE(T - LastKept, 30000);
            S.Kept();
            LastKept = T;
        }
        S.Changed(T);
    }
    // At least one keep happened within the minute.
    EXPECT_GT(LastKept, 1000);
    S.Kept();
    EXPECT_FALSE(S.Pending());
}

// ---- A session's work kept, and a termination signal ----

#include "platform/FileWrite.h"
#include "platform/TerminationSignals.h"
#include "session/SessionRecovery.h"

namespace {

// A session opened on a real file holding Distinct(), with state 0 chosen. Now is the clock that
// TSessionRecovery reads through the lambda each test passes in.
struct SessionOnFile {
    TempDir Dir;
    std::string File = Dir / "attack.tac";
    std::string Folder = Dir / "state";
    TEditSession Session;
    int64_t Now = 0;
    SessionOnFile()
    {
        SaveTactics(File, Distinct());
        Session.Open(std::make_shared<TTacticsFileStore>(File));
        Session.ChooseState(0);
    }
    void Move(int Player, int X, int Y)
    {
        Session.BeginDrag(Player);
        Session.DragTo(Pt(X, Y));
        Session.EndDrag();
    }
    // Lists only the .vrec names in Folder, so other entries there are ignored.
    std::vector<std::string> Kept() const
    {
        std::vector<std::string> Files;
        for (const std::string& N : ListDir(Folder))
            if (N.size() > 5 && N.compare(N.size() - 5, 5, ".vrec") == 0)
                Files.push_back(N);
        return Files;
    }
};

} // namespace

TEST(SessionRecovery, KeepsTheWorkSoonAfterAChangeAndRemovesItOnSaveOrAtTheEnd)
{
    SessionOnFile S;
    {
        TSessionRecovery Recovery(S.Session, S.Folder, [&] { return S.Now; });
        Recovery.Tick();
        EXPECT_TRUE(S.Kept().empty()) << "nothing unsaved, nothing kept";
        S.Now = 1000;
        S.Move(4, 300, 400);
        // After a change at 1000, the keep falls due no later than 6000.
        EXPECT_LE(Recovery.NextDue(), 1000 + 5000);
        Recovery.Tick();
        EXPECT_TRUE(S.Kept().empty()) << "not before it is due";
        // The clock jumps straight to the due time, so the next Tick writes the file.
        S.Now = Recovery.NextDue();
        Recovery.Tick();
        ASSERT_EQ(S.Kept().size(), 1u);
        EXPECT_EQ(ReadRecoveryFile(Recovery.Keeper().Path()).Tactics.At(4, S.Session.Frame()), Pt(300, 400));
        // After a keep with no change since, NextDue reports -1, meaning nothing is pending.
        EXPECT_EQ(Recovery.NextDue(), -1);

        S.Session.Save();
        EXPECT_TRUE(S.Kept().empty()) << "a save removes it";
        S.Move(5, 100, 100);
        // KeepNow writes at once, whatever the schedule says.
        Recovery.KeepNow();
        EXPECT_EQ(S.Kept().size(), 1u);
        // Undo returns the session to its saved state, which removes the kept file without a save.
        S.Session.Undo(); // back to what was saved: nothing unsaved
        EXPECT_TRUE(S.Kept().empty());
        S.Move(5, 100, 100);
        Recovery.KeepNow();
        EXPECT_EQ(S.Kept().size(), 1u);
    }
    // The session ended the ordinary way: the person saved or threw the work away.
    EXPECT_TRUE(S.Kept().empty());
    // The whole folder is empty, so no damaged or other file is left either.
    EXPECT_TRUE(ListDir(S.Folder).empty());
}

TEST(SessionRecovery, ATerminationSignalKeepsTheWorkAndEndsAsTheSignalWould)
{
    SessionOnFile S;
    const pid_t Child = ::fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
        // The clock always reads 0, so only the signal path below can keep the work.
        TSessionRecovery Recovery(S.Session, S.Folder, [] { return 0; });
        S.Move(2, 456, 789);
        const int Fd = CatchTerminationSignals();
        ::kill(::getpid(), SIGTERM);
        // The loop polls until the caught SIGTERM is taken. It then writes every live session's
        // work through the static KeepAll before ending, so the parent sees a death by SIGTERM.
        for (;;) {
            if (const int Sig = TakeTerminationSignal()) {
                TSessionRecovery::KeepAll();
                EndAsSignal(Sig);
            }
            (void)Fd;
            ::usleep(1000);
        }
    }
    int Status = 0;
    ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
    ASSERT_TRUE(WIFSIGNALED(Status)) << Status;
    EXPECT_EQ(WTERMSIG(Status), SIGTERM);

    // The next start offers the work back; restored, it is unsaved until saved.
    const auto Offers = FindRecoveries(S.Folder);
    ASSERT_EQ(Offers.size(), 1u);
    EXPECT_EQ(Offers[0].Record.Name, "attack.tac");
    EXPECT_EQ(Offers[0].Record.Origin, S.File);
    // The origin was not written after the stamp, so the question will not say it changed.
    EXPECT_FALSE(OriginChangedSince(Offers[0].Record));
    TEditSession Next;
    Next.Open(std::make_shared<TTacticsFileStore>(S.File));
    Next.ChooseState(0);
    TSessionRecovery Recovery(Next, S.Folder, [] { return 0; });
    // Restore loads the kept positions into the working copy only, which is why the session is
    // modified and the file on disk still differs.
    ASSERT_TRUE(Recovery.Restore(Offers[0]));
    EXPECT_TRUE(Next.Modified());
    EXPECT_EQ(Next.Working().At(2, Next.Frame()), Pt(456, 789));
    tTactics OnDisk;
    LoadTactics(S.File, OnDisk, true);
    EXPECT_NE(OnDisk.At(2, Next.Frame()), Pt(456, 789)) << "the user's file is untouched until saved";
    EXPECT_TRUE(FindRecoveries(S.Folder).empty()) << "taken by this program";
    Next.Save();
    LoadTactics(S.File, OnDisk, true);
    EXPECT_EQ(OnDisk.At(2, Next.Frame()), Pt(456, 789));
    // Saving removes the adopted recovery file, leaving the folder empty.
    EXPECT_TRUE(ListDir(S.Folder).empty());
}

TEST(SessionRecovery, ATerminationSignalDuringAWriteWaitsForTheWriteToEnd)
{
    // The program catches the signal itself (to keep its work first): the
    // write in progress goes on to its end, and only then does the program
    // hear of the signal. With and without unnamed temporary files.
    for (const bool Unnamed : {true, false}) {
        SCOPED_TRACE(Unnamed ? "unnamed copy" : "named copy");
        TempDir Dir;
        const std::string File = Dir / "team.tac";
        WriteBytes(File, Bytes(TacticsFileSize, 1));
        const pid_t Child = ::fork();
        ASSERT_GE(Child, 0);
        if (Child == 0) {
            CatchTerminationSignals();
            SetUnnamedTemporaries(Unnamed);
            // -1 marks that the fault hook has not run yet, so SIGTERM is sent exactly once, at
            // the first step of the write.
            int HeardDuring = -1;
            // The hook returns 0 to let each step go on; the full new bytes checked at the end
            // show the write completed. Inside the write, TakeTerminationSignal must report 0,
            // because the signal has not reached the program yet.
            SetFileFault([&](TFileStep, size_t&) {
                if (HeardDuring < 0) {
                    ::kill(::getpid(), SIGTERM);
                    HeardDuring = TakeTerminationSignal();
                }
                return 0;
            });
            const Bytes New(TacticsFileSize, 2);
            WriteFileWhole(File, New.data(), New.size());
            // The hook is cleared before the second take, so that take runs after the write has
            // ended.
            SetFileFault({});
            const int HeardAfter = TakeTerminationSignal();
            ::_exit(HeardDuring == 0 && HeardAfter == SIGTERM ? 0 : 10 + HeardDuring);
        }
        int Status = 0;
        ASSERT_EQ(::waitpid(Child, &Status, 0), Child);
        ASSERT_TRUE(WIFEXITED(Status)) << "ended by signal " << WTERMSIG(Status);
        EXPECT_EQ(WEXITSTATUS(Status), 0);
        // The signal arrived mid-write, yet the file holds all of the new bytes and no temporary
        // copy is left.
        EXPECT_EQ(ReadBytes(File), Bytes(TacticsFileSize, 2));
        EXPECT_EQ(ListDir(Dir.Path()), std::vector<std::string>{"team.tac"}) << "no temporary file left";
    }
}
