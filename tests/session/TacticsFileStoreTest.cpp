// Saving over a tactics file that another program changed since the store
// read it: the question, its answers, and the file's bytes after each. No
// window: the question is a plain function here.
#include "platform/Errors.h"
#include "session/EditSession.h"
#include "support/TestFiles.h"
#include "tactics/TacticsStore.h"

#include <cstdio>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

tTactics Filled(int Seed)
{
    tTactics T;
    for (int P = 1; P <= PlayerCount; ++P)
        for (int F = 1; F <= FrameCount; ++F)
            T.At(P, F) = {static_cast<int16_t>(P * 80 + F % 7 + Seed), static_cast<int16_t>(F * 9 + Seed)};
    return T;
}

Bytes FileBytes(const tTactics& Native)
{
    tTactics FileOrder = Native;
    SwapTactics(FileOrder);
    const auto* P = reinterpret_cast<const unsigned char*>(&FileOrder);
    return Bytes(P, P + sizeof FileOrder);
}

// Whether another program could take the file's lock now.
bool LockIsFree(const std::string& Path)
{
    const int Fd = ::open(Path.c_str(), O_RDONLY);
    if (Fd < 0)
        return true;
    const bool Free = flock(Fd, LOCK_EX | LOCK_NB) == 0;
    ::close(Fd);
    return Free;
}

class TacticsFileStoreTest : public ::testing::Test {
public:
    void SetUp() override
    {
        File = Dir / "Team.TAC";
        WriteBytes(File, FileBytes(Loaded));
        Store.Load(Shown);
    }

    // Another program's save: the bytes written in place, or a new file
    // renamed over the old one (as the write routine replaces files).
    void OtherWrites(const Bytes& Data, bool Rename = false)
    {
        if (!Rename) {
            WriteBytes(File, Data);
            return;
        }
        const std::string Copy = Dir / "other.tmp";
        WriteBytes(Copy, Data);
        ASSERT_EQ(std::rename(Copy.c_str(), File.c_str()), 0);
    }

    // The question, answered from Answers (No once they run out); Meanwhile
    // runs while the question is open, with its number from 1.
    TReplaceQuestion Asker()
    {
        return [this](const std::string& Name) {
            Asked.push_back(Name);
            EXPECT_TRUE(LockIsFree(File)) << "the file's lock is held while the user is asked";
            if (Meanwhile)
                Meanwhile(static_cast<int>(Asked.size()));
            if (Answers.empty())
                return false;
            const bool Yes = Answers.front();
            Answers.erase(Answers.begin());
            return Yes;
        };
    }

    TempDir Dir;
    std::string File;
    const tTactics Loaded = Filled(0);
    const tTactics Edited = Filled(1);
    const tTactics Other = Filled(2);
    const tTactics Third = Filled(3);
    tTactics Shown;
    TTacticsFileStore Store{Dir / "Team.TAC"};
    std::vector<std::string> Asked;
    std::vector<bool> Answers;
    std::function<void(int Question)> Meanwhile;
};

} // namespace

TEST_F(TacticsFileStoreTest, ASaveReplacesAChangedFileOnlyWhenTheUserSaysSo)
{
    enum Outcome { Written, GivenUp };
    struct Row {
        const char* What;
        std::function<void(TacticsFileStoreTest&)> Before;
        std::vector<bool> Answers;
        std::function<void(TacticsFileStoreTest&, int Question)> Meanwhile;
        size_t Questions;
        Outcome Result;
        std::function<Bytes(TacticsFileStoreTest&)> After;
    };
    const auto Is = [](const tTactics& T) { return [T](TacticsFileStoreTest&) { return FileBytes(T); }; };
    const Row Rows[] = {
        {"untouched", nullptr, {}, nullptr, 0, Written, Is(Edited)},
        {"rewritten with the same bytes", [](auto& T) { T.OtherWrites(FileBytes(T.Loaded)); }, {}, nullptr, 0,
         Written, Is(Edited)},
        {"rewritten in place, Yes", [](auto& T) { T.OtherWrites(FileBytes(T.Other)); }, {true}, nullptr, 1,
         Written, Is(Edited)},
        {"replaced by a rename, Yes", [](auto& T) { T.OtherWrites(FileBytes(T.Other), true); }, {true}, nullptr,
         1, Written, Is(Edited)},
        {"rewritten in place, No", [](auto& T) { T.OtherWrites(FileBytes(T.Other)); }, {false}, nullptr, 1, GivenUp,
         Is(Other)},
        {"replaced by a rename, No", [](auto& T) { T.OtherWrites(FileBytes(T.Other), true); }, {false}, nullptr, 1,
         GivenUp, Is(Other)},
        {"cut short, No", [](auto& T) { T.OtherWrites(Bytes(100, 7)); }, {false}, nullptr, 1, GivenUp,
         [](auto&) { return Bytes(100, 7); }},
        {"emptied, Yes", [](auto& T) { T.OtherWrites(Bytes()); }, {true}, nullptr, 1, Written, Is(Edited)},
        {"grown by a byte, Yes",
         [](auto& T) {
             Bytes Longer = FileBytes(T.Loaded);
             Longer.push_back(0);
             T.OtherWrites(Longer);
         },
         {true}, nullptr, 1, Written, Is(Edited)},
        {"deleted", [](auto& T) { ASSERT_EQ(::unlink(T.File.c_str()), 0); }, {}, nullptr, 0, Written, Is(Edited)},
        {"changed again while asked, Yes twice", [](auto& T) { T.OtherWrites(FileBytes(T.Other)); }, {true, true},
         [](auto& T, int Q) {
             if (Q == 1)
                 T.OtherWrites(FileBytes(T.Third), true);
         },
         2, Written, Is(Edited)},
        {"changed again while asked, then No", [](auto& T) { T.OtherWrites(FileBytes(T.Other)); }, {true, false},
         [](auto& T, int Q) {
             if (Q == 1)
                 T.OtherWrites(FileBytes(T.Third));
         },
         2, GivenUp, Is(Third)},
        {"deleted while asked, Yes", [](auto& T) { T.OtherWrites(FileBytes(T.Other)); }, {true},
         [](auto& T, int) { ASSERT_EQ(::unlink(T.File.c_str()), 0); }, 1, Written, Is(Edited)},
        {"deleted while asked, No", [](auto& T) { T.OtherWrites(FileBytes(T.Other)); }, {false},
         [](auto& T, int) { ASSERT_EQ(::unlink(T.File.c_str()), 0); }, 1, GivenUp, nullptr},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.What);
        WriteBytes(File, FileBytes(Loaded));
        TTacticsFileStore Fresh(File);
        Fresh.Load(Shown);
        ASSERT_TRUE(Shown == Loaded);
        if (R.Before)
            R.Before(*this);
        Asked.clear();
        Answers = R.Answers;
        Meanwhile = R.Meanwhile ? [this, &R](int Q) { R.Meanwhile(*this, Q); } : std::function<void(int)>();
        const Outcome Got = [&] {
            try {
                Fresh.SaveAsking(Edited, Asker());
                return Written;
            } catch (const EAbort&) {
                return GivenUp;
            }
        }();
        EXPECT_EQ(Got, R.Result);
        EXPECT_EQ(Asked, std::vector<std::string>(R.Questions, "team.tac"));
        if (R.After)
            EXPECT_EQ(ReadBytes(File), R.After(*this));
        else
            EXPECT_FALSE(Exists(File)) << "No writes nothing";
        EXPECT_EQ(ListDir(Dir.Path()), R.After ? std::vector<std::string>{"Team.TAC"} : std::vector<std::string>{})
            << "nothing else is left";
        if (!R.After)
            WriteBytes(File, FileBytes(Loaded));
    }
}

TEST_F(TacticsFileStoreTest, EachSaveComparesWithWhatTheLastOneWrote)
{
    Answers = {true};
    OtherWrites(FileBytes(Other));
    Store.SaveAsking(Edited, Asker());
    ASSERT_EQ(Asked.size(), 1u);

    // Its own save is what the file should hold now: no question.
    Store.SaveAsking(Third, Asker());
    EXPECT_EQ(Asked.size(), 1u);
    EXPECT_EQ(ReadBytes(File), FileBytes(Third));

    // A No leaves the store comparing with its own last save still.
    OtherWrites(FileBytes(Other));
    EXPECT_THROW(Store.SaveAsking(Edited, Asker()), EAbort);
    OtherWrites(FileBytes(Third));
    Store.SaveAsking(Edited, Asker());
    EXPECT_EQ(Asked.size(), 2u);
    EXPECT_EQ(ReadBytes(File), FileBytes(Edited));
}

TEST_F(TacticsFileStoreTest, WithoutAQuestionAChangedFileIsRefused)
{
    OtherWrites(FileBytes(Other));
    try {
        Store.Save(Edited);
        ADD_FAILURE() << "the changed file was written";
    } catch (const EAbort&) {
        ADD_FAILURE() << "refused without a word";
    } catch (const Exception& E) {
        EXPECT_EQ(std::string(E.what()), File + " has changed since it was opened: nothing was written");
    }
    EXPECT_EQ(ReadBytes(File), FileBytes(Other));

    // Untouched since the last look, it saves as ever.
    OtherWrites(FileBytes(Loaded));
    Store.Save(Edited);
    EXPECT_EQ(ReadBytes(File), FileBytes(Edited));
}

TEST_F(TacticsFileStoreTest, AFileTheStoreNeverReadIsWrittenWithoutComparing)
{
    // A store that never loaded (a new name to save to) writes as any save
    // of a new name does, whatever another store wrote there before.
    const std::string Elsewhere = Dir / "elsewhere.tac";
    WriteBytes(Elsewhere, FileBytes(Other));
    TTacticsFileStore New(Elsewhere);
    New.SaveAsking(Edited, Asker());
    EXPECT_EQ(ReadBytes(Elsewhere), FileBytes(Edited));
    WriteBytes(Elsewhere, FileBytes(Other));
    TTacticsFileStore Another(Elsewhere);
    Another.SaveAsking(Third, Asker());
    EXPECT_EQ(ReadBytes(Elsewhere), FileBytes(Third));
    EXPECT_TRUE(Asked.empty());

    // From then on each compares with what it wrote.
    WriteBytes(Elsewhere, FileBytes(Other));
    EXPECT_THROW(New.SaveAsking(Edited, Asker()), EAbort);
    EXPECT_EQ(Asked.size(), 1u);
}

TEST_F(TacticsFileStoreTest, AnUntouchedFileStaysTheSameFile)
{
    // A second link and a mode of its own: the write goes through the file,
    // as a save always did.
    const std::string Link = Dir / "link.tac";
    ASSERT_EQ(::link(File.c_str(), Link.c_str()), 0);
    ASSERT_EQ(::chmod(File.c_str(), 0640), 0);
    struct stat Before;
    ASSERT_EQ(::stat(File.c_str(), &Before), 0);
    Store.SaveAsking(Edited, Asker());
    struct stat After;
    ASSERT_EQ(::stat(File.c_str(), &After), 0);
    EXPECT_EQ(After.st_ino, Before.st_ino);
    EXPECT_EQ(After.st_nlink, 2u);
    EXPECT_EQ(After.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadBytes(Link), FileBytes(Edited));
    EXPECT_TRUE(Asked.empty());

    // A read-only file is refused as before, whatever it holds.
    if (PermissionsApply()) {
        ASSERT_EQ(::chmod(File.c_str(), 0444), 0);
        try {
            Store.SaveAsking(Loaded, Asker());
            ADD_FAILURE() << "a read-only file was written";
        } catch (const EInOutError& E) {
            EXPECT_STREQ(E.what(), "File access denied");
        }
        EXPECT_EQ(ReadBytes(File), FileBytes(Edited));
    }
}

// The session's side: a No leaves the editing where it was, a later Yes
// saves it.
TEST_F(TacticsFileStoreTest, TheSessionKeepsItsWorkWhenTheUserSaysNo)
{
    TEditSession Session(std::make_shared<TTacticsFileStore>(File));
    Session.SetReplaceQuestion(Asker());
    Session.ChooseState(0);
    Session.BeginDrag(2);
    Session.DragTo({400, 500});
    Session.EndDrag();
    Session.BeginDrag(3);
    Session.DragTo({300, 600}); // a drag still going on
    const tTactics Working = Session.Working();
    OtherWrites(FileBytes(Other), true);

    EXPECT_THROW(Session.Save(), EAbort);
    EXPECT_EQ(Asked, std::vector<std::string>{"team.tac"});
    EXPECT_TRUE(Session.Modified());
    EXPECT_FALSE(Session.FrameModified()) << "the frame was committed before the question, and stays so";
    EXPECT_TRUE(Session.Tactics() == Working);
    EXPECT_FALSE(Session.History().AtSaved());
    EXPECT_TRUE(Session.Working() == Working);
    EXPECT_EQ(ReadBytes(File), FileBytes(Other));

    Session.EndDrag();
    Answers = {true};
    Session.Save();
    EXPECT_FALSE(Session.Modified());
    EXPECT_TRUE(Session.History().AtSaved());
    EXPECT_EQ(ReadBytes(File), FileBytes(Working));
    EXPECT_EQ(Asked.size(), 2u);
}
