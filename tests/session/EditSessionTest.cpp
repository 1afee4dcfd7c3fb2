// The rules of editing, on the edit session alone: no window, no Qt. A real
// tactics file in a temporary folder is opened, edited and saved.
#include "SessionFixture.h"
#include "platform/Errors.h"
#include "session/EditSession.h"
#include "support/TestFiles.h"
#include "tactics/Mirror.h"

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace {

class EditSessionTest : public ::testing::Test {
protected:
    // Writes T to a file (Name, in the test's folder) and opens a session on
    // it at "No Possession".
    void Open(const tTactics& T = Distinct(), const std::string& Name = "team.tac")
    {
        File = Dir / Name;
        Original = T;
        SaveTactics(File, T);
        Store = std::make_shared<TTacticsFileStore>(File);
        Session.Open(Store);
        Session.ChooseState(0);
    }
    tPitchPoint Shown(int Player) const { return Session.Working().At(Player, Session.Frame()); }
    // FFrameModified, FModified, FHasCopy.
    std::vector<bool> Flags() const { return {Session.FrameModified(), Session.Modified(), Session.HasCopy()}; }
    tTactics Saved() const
    {
        tTactics T;
        LoadTactics(File, T, /*Swap=*/true);
        return T;
    }
    void Drag(int Player, std::vector<tPitchPoint> Path)
    {
        Session.BeginDrag(Player);
        for (tPitchPoint P : Path)
            Session.DragTo(P);
        Session.EndDrag();
    }

    TempDir Dir;
    std::string File;
    tTactics Original;
    std::shared_ptr<TTacticsFileStore> Store;
    TEditSession Session;
};

using F = std::vector<bool>;

} // namespace

TEST_F(EditSessionTest, OpensOnTheFirstStateWithNothingToSave)
{
    TEditSession Fresh;
    EXPECT_FALSE(Fresh.IsOpen());
    EXPECT_EQ(Fresh.StateIndex(), -1);
    Open();
    EXPECT_EQ(Session.DisplayName(), "team.tac");
    EXPECT_EQ(Session.StateIndex(), 0);
    EXPECT_EQ(Session.Zone(), 1);
    EXPECT_EQ(Session.Frame(), 1);
    EXPECT_EQ(Session.ZoneCount(), 12);
    EXPECT_EQ(Flags(), (F{false, false, false}));
    EXPECT_TRUE(Session.Working() == Original);
    EXPECT_TRUE(Session.Tactics() == Original);

    // A file that cannot be read leaves a session as it was.
    WriteBytes(Dir / "short.tac", Bytes(6079, 0));
    EXPECT_THROW(Session.Open(std::make_shared<TTacticsFileStore>(Dir / "short.tac")), Exception);
    EXPECT_EQ(Session.DisplayName(), "team.tac");
    EXPECT_EQ(Session.Frame(), 1);
}

// The zone stays when the next state has it, else it becomes 1; every change
// of state or zone commits the frame on show.
TEST_F(EditSessionTest, ChoosingStatesAndZonesCommitsAndKeepsTheZone)
{
    Open();
    Session.ChooseZone(9);
    EXPECT_EQ(Session.Frame(), 9);
    Drag(1, {Pt(100, 100)});
    Session.ChooseState(3); // "Player 3 has Possession"
    EXPECT_EQ(Session.Zone(), 9);
    EXPECT_EQ(Session.Frame(), 45);
    EXPECT_EQ(Flags(), (F{false, true, false}));
    EXPECT_EQ(Session.Tactics().At(1, 9), Pt(100, 100));
    EXPECT_EQ(Session.PreviousFrame(), 9);
    Session.ChooseState(12); // "Defending Corners"
    EXPECT_EQ(Session.Zone(), 1);
    EXPECT_EQ(Session.Frame(), 145);
    EXPECT_EQ(Session.ZoneCount(), 2);
    // Out of range, or the zone on show: nothing.
    for (int Zone : {0, 3, 1}) {
        Session.ChooseZone(Zone);
        EXPECT_EQ(Session.Frame(), 145);
    }
    EXPECT_THROW(Session.ChooseState(18), ERangeError);
    Session.ShowFrame(9);
    EXPECT_EQ(Session.StateIndex(), 0);
    EXPECT_EQ(Session.Zone(), 9);
    EXPECT_EQ(Shown(1), Pt(100, 100));
    EXPECT_THROW(Session.ShowFrame(153), ERangeError);
}

// Each operation's effect on the three flags, from a frame with and without
// an uncommitted change.
TEST_F(EditSessionTest, EveryOperationSetsTheFlagsByTheRules)
{
    struct Row {
        const char* Name;
        bool EditFirst; // drag a player before the operation
        bool CopyFirst;
        void (*Operation)(TEditSession&);
        F After; // FFrameModified, FModified, FHasCopy
    };
    const Row Rows[] = {
        {"copy", false, false, [](TEditSession& S) { S.CopyFrame(); }, {false, false, true}},
        {"copy after a drag", true, false, [](TEditSession& S) { S.CopyFrame(); }, {true, true, true}},
        {"paste without a copy", false, false, [](TEditSession& S) { S.PasteFrame(); }, {false, false, false}},
        {"paste of the same frame", false, true, [](TEditSession& S) { S.PasteFrame(); }, {true, true, true}},
        {"restore", true, false, [](TEditSession& S) { S.RestoreFrame(); }, {false, true, false}},
        {"other zone", true, false, [](TEditSession& S) { S.ChooseZone(2); }, {false, true, false}},
        {"same state", true, false, [](TEditSession& S) { S.ChooseState(0); }, {true, true, false}},
        {"other state", true, false, [](TEditSession& S) { S.ChooseState(5); }, {false, true, false}},
        {"save", true, false, [](TEditSession& S) { S.Save(); }, {false, false, false}},
        {"discard", true, false, [](TEditSession& S) { S.DiscardChanges(); }, {true, false, false}},
        {"nudge", false, false, [](TEditSession& S) { S.Nudge(2, 1, 0); }, {true, true, false}},
        {"nudge against the edge", false, false, [](TEditSession& S) { S.Nudge(1, 0, -5); }, {false, false, false}},
        {"mirror the frame", false, false, [](TEditSession& S) { S.MirrorFrame(); }, {true, true, false}},
        {"mirror the state", true, false, [](TEditSession& S) { S.MirrorState(); }, {false, true, false}},
        {"copy to the state", false, false, [](TEditSession& S) { S.CopyFrameToState(); }, {false, true, false}},
        {"press without a move", false, false, [](TEditSession& S) { S.BeginDrag(3); S.EndDrag(); },
         {false, false, false}},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        tTactics T = Distinct();
        T.At(1, 1) = Pt(300, 0); // on the goal line: cannot go further up
        Open(T);
        if (R.CopyFirst)
            Session.CopyFrame();
        if (R.EditFirst)
            Drag(2, {Pt(500, 500)});
        R.Operation(Session);
        EXPECT_EQ(Flags(), R.After);
        // FWorking differs from FTactics only in the frame on show, and only
        // while the frame is marked modified.
        for (int Frame = 1; Frame <= FrameCount; ++Frame)
            for (int P = 1; P <= PlayerCount; ++P)
                if (Frame != Session.Frame() || !Session.FrameModified()) {
                    ASSERT_EQ(Session.Working().At(P, Frame), Session.Tactics().At(P, Frame)) << Frame;
                }
    }
}

TEST_F(EditSessionTest, CopyPasteAndRestore)
{
    Open();
    // The copy takes the frame as shown, uncommitted drag included.
    Drag(4, {Pt(10, 20)});
    Session.CopyFrame();
    Session.ChooseZone(5);
    Session.PasteFrame();
    for (int P = 1; P <= PlayerCount; ++P)
        EXPECT_EQ(Shown(P), P == 4 ? Pt(10, 20) : Original.At(P, 1)) << P;
    EXPECT_EQ(Flags(), (F{true, true, true}));
    // Restore brings back the frame's own positions; FModified stays.
    Session.RestoreFrame();
    for (int P = 1; P <= PlayerCount; ++P)
        EXPECT_EQ(Shown(P), Original.At(P, 5));
    EXPECT_EQ(Flags(), (F{false, true, true}));

    // After a save, Restore returns to the saved positions, not the file's
    // first ones.
    Session.ChooseZone(1);
    Session.Save();
    EXPECT_TRUE(Saved() == Session.Tactics());
    Drag(4, {Pt(600, 600)});
    Session.RestoreFrame();
    EXPECT_EQ(Shown(4), Pt(10, 20));
    // The copy lives on across states.
    Session.ChooseState(16);
    Session.PasteFrame();
    EXPECT_EQ(Shown(4), Pt(10, 20));
}

// A drag is kept on the pitch, and at the kick-offs below the halfway line;
// it is one undo step from its first move to its end.
TEST_F(EditSessionTest, DragsClampAndAreOneStepEach)
{
    Open();
    struct Row { int State; tPitchPoint To; tPitchPoint Stored; };
    const Row Rows[] = {
        {0, Pt(-5, 2000), Pt(0, 1392)},   {0, Pt(1000, -1), Pt(912, 0)},
        {0, Pt(456, 696), Pt(456, 696)},  {16, Pt(100, 10), Pt(100, 696)},
        {17, Pt(950, 695), Pt(912, 696)}, {17, Pt(10, 697), Pt(10, 697)},
        {14, Pt(100, 10), Pt(100, 10)},
    };
    for (const Row& R : Rows) {
        Session.ChooseState(R.State);
        const size_t Steps = Session.History().Count();
        const tPitchPoint Before = Shown(7);
        Drag(7, {Pt(300, 300), Pt(301, 900), R.To});
        EXPECT_EQ(Shown(7), R.Stored) << R.State;
        EXPECT_EQ(Session.History().Count(), Steps + 1);
        Session.Undo();
        EXPECT_EQ(Shown(7), Before);
        Session.Redo();
        EXPECT_EQ(Shown(7), R.Stored);
    }
    // A drag that ends where it began leaves no step, but the flags are set.
    Session.Save();
    const size_t Steps = Session.History().Count();
    const tPitchPoint Here = Shown(3);
    Drag(3, {Pt(1, 1), Here});
    EXPECT_EQ(Session.History().Count(), Steps);
    EXPECT_EQ(Flags(), (F{true, true, false}));
    EXPECT_THROW(Session.BeginDrag(11), ERangeError);
    // Moves without a drag store nothing.
    Session.DragTo(Pt(5, 5));
    EXPECT_EQ(Shown(3), Here);
}

// An undo or redo that lands on the point of the last save or load clears
// FModified, the next one away sets it again; nothing else clears it.
TEST_F(EditSessionTest, UndoBackToTheSavedPointHasNothingToSave)
{
    Open();
    Drag(1, {Pt(11, 11)});
    Session.ChooseZone(2);
    Drag(1, {Pt(22, 22)});
    EXPECT_TRUE(Session.Modified());
    Session.Undo();
    EXPECT_TRUE(Session.Modified());
    Session.Undo(); // back at the load
    EXPECT_EQ(Session.Frame(), 1);
    EXPECT_FALSE(Session.Modified());
    EXPECT_TRUE(Session.FrameModified()) << "the undo is a change of the frame on show";
    Session.Redo();
    EXPECT_TRUE(Session.Modified());
    Session.Redo();
    Session.Save();
    EXPECT_FALSE(Session.Modified());
    Session.Undo();
    EXPECT_TRUE(Session.Modified());
    Session.Redo(); // back at the save
    EXPECT_FALSE(Session.Modified());
    EXPECT_TRUE(Session.Working() == Saved());

    // An identical paste still sets the flag; undoing it is undoing the step
    // before it, which leaves the saved point.
    Session.CopyFrame();
    Session.PasteFrame();
    EXPECT_TRUE(Session.Modified());
    Session.Undo();
    EXPECT_TRUE(Session.Modified());
    Session.Redo();
    EXPECT_FALSE(Session.Modified());

    // A state mirrored and undone: the saved point again.
    Session.MirrorState();
    Session.Undo();
    EXPECT_FALSE(Session.Modified());
    EXPECT_FALSE(Session.FrameModified());

    // Undone past the save, a new edit drops the saved point: no undo or
    // redo reaches it again.
    Session.Undo();
    Session.Nudge(5, 3, 3);
    for (int I = 0; I < 4; ++I) {
        Session.Undo();
        EXPECT_TRUE(Session.Modified()) << I;
    }
    for (int I = 0; I < 4; ++I) {
        Session.Redo();
        EXPECT_TRUE(Session.Modified()) << I;
    }
}

// A few hundred random edits over every state; undone they give back the
// file's bytes, redone the edited ones. After every undo and redo the flag
// says whether the session stands on the saved point.
TEST_F(EditSessionTest, RandomEditsUndoneAndRedoneByteForByte)
{
    std::mt19937 Random(20240611);
    auto Pick = [&](int N) { return static_cast<int>(Random() % static_cast<unsigned>(N)); };
    tTactics T;
    for (int P = 1; P <= PlayerCount; ++P)
        for (int F = 1; F <= FrameCount; ++F)
            T.At(P, F) = Pt(Pick(913), Pick(1393));
    Open(T);
    const Bytes Before = ReadBytes(File);
    int Edits = 0;
    for (int I = 0; I < 600; ++I) {
        switch (Pick(10)) {
        case 0: Session.ChooseState(Pick(GameStateCount)); break;
        case 1: Session.ChooseZone(1 + Pick(Session.ZoneCount())); break;
        case 2:
        case 3: {
            const int P = 1 + Pick(PlayerCount);
            std::vector<tPitchPoint> Path;
            for (int M = Pick(4); M >= 0; --M)
                Path.push_back(Pt(Pick(1100) - 100, Pick(1600) - 100));
            Drag(P, Path);
            ++Edits;
            break;
        }
        case 4:
            Session.CopyFrame();
            Session.ChooseZone(1 + Pick(Session.ZoneCount()));
            Session.PasteFrame();
            ++Edits;
            break;
        case 5: Session.Nudge(1 + Pick(PlayerCount), Pick(33) - 16, Pick(33) - 16); ++Edits; break;
        case 6: Session.MirrorFrame(); ++Edits; break;
        case 7: Pick(2) ? Session.MirrorState() : Session.CopyFrameToState(); ++Edits; break;
        case 8: Session.RestoreFrame(); break;
        case 9: Pick(2) ? Session.Undo() : Session.Redo(); break;
        }
    }
    ASSERT_GT(Edits, 300);
    Session.Save();
    const Bytes Edited = ReadBytes(File);
    ASSERT_NE(Edited, Before);
    size_t Undone = 0;
    while (Session.Undo()) {
        ++Undone;
        ASSERT_NE(Session.Modified(), Session.History().AtSaved());
    }
    ASSERT_GT(Undone, 200u);
    EXPECT_TRUE(Session.Modified()) << "the saved point is the end, not the load";
    Session.Save();
    EXPECT_EQ(ReadBytes(File), Before);
    for (size_t I = 0; I < Undone; ++I) {
        ASSERT_TRUE(Session.Redo());
        ASSERT_NE(Session.Modified(), Session.History().AtSaved());
    }
    Session.Save();
    EXPECT_EQ(ReadBytes(File), Edited);
}

TEST_F(EditSessionTest, AFailedSaveOrMirrorKeepsEverything)
{
    // The file's folder is moved away under the session: the save cannot be
    // written.
    const std::string Folder = Dir / "folder";
    ASSERT_EQ(::mkdir(Folder.c_str(), 0700), 0);
    Open(Distinct(), "folder/team.tac");
    Drag(2, {Pt(40, 40)});
    ASSERT_EQ(::rename(Folder.c_str(), (Dir / "moved").c_str()), 0);
    EXPECT_THROW(Session.Save(), Exception);
    EXPECT_EQ(Flags(), (F{false, true, false})) << "the commit stands: nothing of the frame to restore";
    EXPECT_EQ(Session.Tactics().At(2, 1), Pt(40, 40)) << "the frame on show was committed first";
    EXPECT_TRUE(Session.Working() == Session.Tactics());
    tTactics OnDisk;
    LoadTactics(Dir / "moved/team.tac", OnDisk, true);
    EXPECT_TRUE(OnDisk == Original);

    // A position whose mirror image does not fit (one the file holds; the
    // editing rules never store it): an error, nothing changed.
    tTactics Odd = Distinct();
    Odd.At(3, 1) = Pt(-32000, 0);
    Open(Odd);
    const tTactics Held = Session.Working();
    const size_t Steps = Session.History().Count();
    EXPECT_THROW(Session.MirrorFrame(), ERangeError);
    EXPECT_THROW(Session.MirrorState(), ERangeError);
    EXPECT_TRUE(Session.Working() == Held);
    EXPECT_EQ(Session.History().Count(), Steps);
}

// Views hear once per operation what it changed, and may come and go.
TEST_F(EditSessionTest, ObserversHearWhatChangedOncePerOperation)
{
    Open();
    std::vector<TSessionChanges> Heard;
    const int Id = Session.AddObserver([&](TSessionChanges C) { Heard.push_back(C); });
    struct Row {
        const char* Name;
        void (*Operation)(TEditSession&);
        TSessionChanges Changes; // 0: nobody is told
    };
    const Row Rows[] = {
        {"first drag move", [](TEditSession& S) { S.BeginDrag(1); S.DragTo(Pt(5, 5)); }, scPositions | scFlags},
        {"next drag move", [](TEditSession& S) { S.DragTo(Pt(6, 6)); }, scPositions},
        {"end of the drag", [](TEditSession& S) { S.EndDrag(); }, scHistory},
        {"other zone", [](TEditSession& S) { S.ChooseZone(4); }, scFrame | scPositions | scFlags},
        {"same zone", [](TEditSession& S) { S.ChooseZone(4); }, 0},
        {"first copy", [](TEditSession& S) { S.CopyFrame(); }, scFlags},
        {"second copy", [](TEditSession& S) { S.CopyFrame(); }, 0},
        {"a player chosen", [](TEditSession& S) { S.ChoosePlayer(3); }, scSelection},
        {"undo", [](TEditSession& S) { S.Undo(); }, scFrame | scPositions | scFlags | scHistory},
        {"save", [](TEditSession& S) { S.Save(); }, scFlags | scHistory},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Name);
        Heard.clear();
        R.Operation(Session);
        if (R.Changes == 0) {
            EXPECT_TRUE(Heard.empty());
        } else {
            ASSERT_EQ(Heard.size(), 1u);
            EXPECT_EQ(Heard[0], R.Changes);
        }
    }
    // An observer that leaves while it is told, and one that stays.
    int Other = 0;
    int Leaving = 0;
    Leaving = Session.AddObserver([&](TSessionChanges) { Session.RemoveObserver(Leaving); });
    Session.AddObserver([&](TSessionChanges) { ++Other; });
    Session.RemoveObserver(Id);
    Heard.clear();
    Session.ChooseZone(5);
    Session.ChooseZone(6);
    EXPECT_TRUE(Heard.empty());
    EXPECT_EQ(Other, 2);
}
