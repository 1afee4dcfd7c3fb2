// The workbench on its own: opening a file or an image entry, the start page's
// templates, the recent list, and unsaved work offered back.
#include "app/FrontDoor.h"
#include "platform/FileIO.h"
#include "session/Recovery.h"
#include "support/TestSupport.h"
#include "tactics/Templates.h"
#include "workbench/FileActions.h"
#include "workbench/Workbench.h"
#include "workbench/WorkbenchSettings.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QListWidget>
#include <QPointer>

#include <cstdlib>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class FrontDoorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Keep("XDG_CONFIG_HOME", Config);
        Keep("XDG_STATE_HOME", State);
        setenv("XDG_CONFIG_HOME", (Dir / "config").c_str(), 1);
        setenv("XDG_STATE_HOME", (Dir / "state").c_str(), 1);
        File = Dir / "attack.tac";
        SaveTactics(File, MakeTemplate(1));
    }
    void TearDown() override
    {
        std::vector<QPointer<QWidget>> Windows;
        for (QWidget* W : QApplication::topLevelWidgets())
            if (qobject_cast<TWorkbench*>(W) || W->objectName() == QLatin1String("StartPage"))
                Windows.emplace_back(W);
        for (const QPointer<QWidget>& W : Windows)
            delete W.data();
        SetDocumentOpener({});
        Restore("XDG_CONFIG_HOME", Config);
        Restore("XDG_STATE_HOME", State);
    }
    static void Keep(const char* Name, std::string& Saved) { Saved = getenv(Name) ? getenv(Name) : "\x01"; }
    static void Restore(const char* Name, const std::string& Saved)
    {
        if (Saved == "\x01")
            unsetenv(Name);
        else
            setenv(Name, Saved.c_str(), 1);
    }
    std::string Config, State;
    TempDir Dir;
    std::string File;
};

// Work on File kept by a program that then ended without saving it.
void LeaveWork(const std::string& File, const tTactics& Work)
{
    TRecoveryRecord R;
    R.Origin = ExpandFileName(File);
    R.Name = "attack.tac";
    R.SavedAt = 1797256920;
    StampOrigin(File, R.OriginSize, R.OriginMTimeNs);
    R.Tactics = Work;
    TRecoveryKeeper Keeper(RecoveryFolder());
    Keeper.Keep(R);
}

bool SameSet(const tTactics& A, const tTactics& B)
{
    return std::memcmp(&A, &B, sizeof A) == 0;
}

} // namespace

TEST_F(FrontDoorTest, AFileOpensInAWorkbenchOfItsOwnAndIsNotedAsRecent)
{
    TWorkbench* W = OpenInWorkbench(File);
    ASSERT_NE(W, nullptr);
    EXPECT_TRUE(W->isVisible());
    EXPECT_EQ(W->parentWidget(), nullptr);
    EXPECT_TRUE(SameSet(W->Session().Tactics(), MakeTemplate(1)));
    EXPECT_EQ(W->Session().DisplayName(), "attack.tac");
    // Noted right after the window's first paint.
    QTRY_VERIFY(!LoadWorkbenchSettings().Recent.empty());
    const auto Recent = LoadWorkbenchSettings().Recent;
    ASSERT_FALSE(Recent.empty());
    EXPECT_EQ(Recent.front(), File);
}

TEST_F(FrontDoorTest, TheStartPageListsTheTemplatesAndOpensOneAsANewDocument)
{
    auto* Page = new TStartPage;
    Page->show();
    ASSERT_EQ(Page->lstTemplates->count(), TemplateCount);
    EXPECT_EQ(Page->lstTemplates->item(0)->text(), "4-4-2");
    EXPECT_EQ(Page->lstTemplates->currentRow(), 0);
    EXPECT_FALSE(Page->lstTemplates->item(0)->icon().isNull());
    Page->OpenTemplate(0);
    TWorkbench* W = nullptr;
    for (QWidget* T : QApplication::topLevelWidgets())
        if (auto* B = qobject_cast<TWorkbench*>(T))
            W = B;
    ASSERT_NE(W, nullptr);
    EXPECT_TRUE(SameSet(W->Session().Tactics(), MakeTemplate(0)));
    EXPECT_EQ(W->Session().DisplayName(), "Untitled");
    EXPECT_FALSE(W->Session().Store()->HasPlace());
}

TEST_F(FrontDoorTest, RecentFilesOfTwoProgramsAreMergedAndMissingOnesMarked)
{
    // Two programs note files at the same moment, many times over.
    const pid_t Child = fork();
    ASSERT_GE(Child, 0);
    for (int I = 0; I < 20; ++I)
        NoteRecentFile((Dir / (Child == 0 ? "child" : "parent")) + std::to_string(I % 4) + ".tac");
    if (Child == 0)
        _exit(0);
    int Status = 0;
    waitpid(Child, &Status, 0);
    const auto Recent = LoadWorkbenchSettings().Recent;
    EXPECT_EQ(Recent.size(), 8u);
    for (int I = 0; I < 4; ++I) {
        EXPECT_NE(std::find(Recent.begin(), Recent.end(), (Dir / "child") + std::to_string(I) + ".tac"), Recent.end());
        EXPECT_NE(std::find(Recent.begin(), Recent.end(), (Dir / "parent") + std::to_string(I) + ".tac"), Recent.end());
    }
    // The page shows them, the missing ones marked; the list keeps ten.
    for (int I = 0; I < 12; ++I)
        NoteRecentFile(Dir / ("more" + std::to_string(I) + ".tac"));
    NoteRecentFile(File);
    TStartPage Page;
    ASSERT_EQ(Page.lstRecent->count(), 10);
    EXPECT_EQ(Page.lstRecent->item(0)->text(), "attack.tac");
    EXPECT_EQ(Page.lstRecent->item(1)->text(), "more11.tac (missing)");
}

TEST_F(FrontDoorTest, WorkLeftByAnEndedProgramIsOfferedWhenItsFileOpens)
{
    tTactics Work = MakeTemplate(1);
    Work.At(3, 1) = {100, 200};
    LeaveWork(File, Work); // the program ended without saving

    {
        MessageAnswers Answers({1}); // Discard
        TWorkbench* W = OpenInWorkbench(File);
        ASSERT_NE(W, nullptr);
        EXPECT_EQ(Answers.Asked.size(), 1u);
        EXPECT_FALSE(W->Session().Modified());
        EXPECT_TRUE(FindRecoveries(RecoveryFolder()).empty()) << "a discard removes the kept work";
        delete W;
    }
    // Left once more by an ended program, and this time restored.
    LeaveWork(File, Work);
    MessageAnswers Answers({0}); // Restore
    TWorkbench* W = OpenInWorkbench(File);
    ASSERT_NE(W, nullptr);
    ASSERT_EQ(Answers.Asked.size(), 1u);
    EXPECT_NE(Answers.Asked[0].Text.toStdString().find("attack.tac has unsaved work from "), std::string::npos);
    EXPECT_EQ(Answers.Asked[0].Choices, (QStringList{"Restore", "Discard"}));
    EXPECT_EQ(Answers.Asked[0].Default, 0);
    EXPECT_TRUE(W->Session().Modified());
    EXPECT_TRUE(SameSet(W->Session().Working(), Work));
    tTactics OnDisk;
    LoadTactics(File, OnDisk, true);
    EXPECT_TRUE(SameSet(OnDisk, MakeTemplate(1))) << "restored work is unsaved until saved";
}

TEST_F(FrontDoorTest, ANewDocumentIsSavedUnderANameAndAskedAboutBeforeClosing)
{
    TWorkbench* W = NewInWorkbench(MakeTemplate(0));
    ASSERT_NE(W, nullptr);
    ASSERT_TRUE(W->Action(TCommandId::Save)->isEnabled()) << "Save takes a new document even unchanged";
    // Ctrl+S asks for a name and writes exactly the template's file.
    const std::string Target = Dir / "new442.tac";
    {
        ModalAnswers Files([&](QDialog& D) { return TypeIntoFileDialog(D, Target); });
        W->Action(TCommandId::Save)->trigger();
    }
    const std::string Expected = Dir / "expected.tac";
    SaveTactics(Expected, MakeTemplate(0));
    EXPECT_EQ(ReadBytes(Target), ReadBytes(Expected));
    EXPECT_EQ(W->Session().DisplayName(), "new442.tac");
    EXPECT_FALSE(W->Session().Modified());
    EXPECT_EQ(LoadWorkbenchSettings().Recent.at(0), Target) << "saved under a name, it is a recent file";

    // Unsaved changes: Cancel keeps the window, Discard closes it, the file as saved.
    W->Session().Nudge(3, 16, 0);
    ASSERT_TRUE(W->Session().Modified());
    QPointer<TWorkbench> Window(W);
    {
        MessageAnswers Answers({2});
        W->close();
        ASSERT_EQ(Answers.Asked.size(), 1u);
        EXPECT_EQ(Answers.Asked[0].Text, "Save changes to new442.tac before closing?");
        EXPECT_EQ(Answers.Asked[0].Choices, (QStringList{"Save", "Discard", "Cancel"}));
        EXPECT_EQ(Answers.Asked[0].Default, 0);
    }
    ProcessEvents();
    ASSERT_TRUE(Window);
    EXPECT_TRUE(W->isVisible());
    {
        MessageAnswers Answers({1});
        W->close();
    }
    ProcessEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(Window) << "closed and gone";
    EXPECT_EQ(ReadBytes(Target), ReadBytes(Expected));
}

namespace {

std::vector<TWorkbench*> Workbenches()
{
    std::vector<TWorkbench*> Found;
    for (QWidget* T : QApplication::topLevelWidgets())
        if (auto* B = qobject_cast<TWorkbench*>(T); B && B->isVisible())
            Found.push_back(B);
    return Found;
}

// A key pressed in the window, made the active one first as a click on it
// would (window-wide shortcuts go to the active window).
void KeyIn(QWidget* Window, Qt::Key Key)
{
    Window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window));
    QTest::keyClick(Window, Key, Qt::ControlModifier);
}

TWorkbench* WorkbenchNamed(const std::string& Name)
{
    for (TWorkbench* B : Workbenches())
        if (B->Session().DisplayName() == Name)
            return B;
    return nullptr;
}

} // namespace

// The File menu of a workbench alone: Ctrl+N with Enter and Ctrl+O each open
// a document in a window of its own, and the window they came from keeps its
// document, unsaved changes and all. The opened file heads the recent list.
TEST_F(FrontDoorTest, TheFileMenuOpensEachDocumentInAWindowOfItsOwn)
{
    InstallFrontDoor();
    TWorkbench* W = OpenInWorkbench(File);
    ASSERT_NE(W, nullptr);
    W->Session().Nudge(3, 16, 0);
    {
        ModalAnswers Enter([](QDialog&) { return int(QDialog::Accepted); });
        KeyIn(W, Qt::Key_N);
    }
    TWorkbench* New = WorkbenchNamed("Untitled");
    ASSERT_NE(New, nullptr);
    EXPECT_NE(New, W);
    EXPECT_EQ(New->parentWidget(), nullptr);
    EXPECT_TRUE(SameSet(New->Session().Tactics(), MakeTemplate(0)));
    EXPECT_TRUE(W->isVisible());
    EXPECT_TRUE(W->Session().Modified()) << "the first window keeps its work";

    const std::string Other = Dir / "other.tac";
    SaveTactics(Other, MakeTemplate(3));
    {
        ModalAnswers Files([&](QDialog& D) { return TypeIntoFileDialog(D, Other); });
        KeyIn(W, Qt::Key_O);
    }
    TWorkbench* Opened = WorkbenchNamed("other.tac");
    ASSERT_NE(Opened, nullptr);
    EXPECT_TRUE(SameSet(Opened->Session().Tactics(), MakeTemplate(3)));
    EXPECT_EQ(Workbenches().size(), 3u);
    // A document open already is shown again, not opened twice.
    {
        ModalAnswers Files([&](QDialog& D) { return TypeIntoFileDialog(D, File); });
        KeyIn(New, Qt::Key_O);
    }
    EXPECT_EQ(Workbenches().size(), 3u);
    EXPECT_TRUE(W->Session().Modified());
    EXPECT_TRUE(QTest::qWaitForWindowActive(W)) << "the window of the document is brought up";
    Opened->FinishOpening();
    const auto Recent = LoadWorkbenchSettings().Recent;
    ASSERT_GE(Recent.size(), 2u);
    EXPECT_EQ(Recent[0], Other);
    EXPECT_EQ(Recent[1], File);
}

// Quit closes every window, asking about each document with unsaved
// changes: Cancel keeps that one open, Discard lets everything close.
TEST_F(FrontDoorTest, QuitAsksAboutEachUnsavedDocument)
{
    InstallFrontDoor();
    TWorkbench* W = OpenInWorkbench(File);
    TWorkbench* New = NewInWorkbench(MakeTemplate(2));
    ASSERT_TRUE(W && New);
    W->Session().Nudge(3, 16, 0);
    QPointer<TWorkbench> Changed(W);
    {
        MessageAnswers Cancel({2});
        KeyIn(New, Qt::Key_Q);
        ASSERT_EQ(Cancel.Asked.size(), 1u);
        EXPECT_EQ(Cancel.Asked[0].Text, "Save changes to attack.tac before closing?");
    }
    ProcessEvents();
    ASSERT_TRUE(Changed);
    EXPECT_TRUE(Changed->isVisible());
    {
        MessageAnswers Discard({1});
        KeyIn(Changed.data(), Qt::Key_Q);
        EXPECT_EQ(Discard.Asked.size(), 1u);
    }
    ProcessEvents();
    EXPECT_TRUE(Workbenches().empty());
    tTactics OnDisk;
    LoadTactics(File, OnDisk, true);
    EXPECT_TRUE(SameSet(OnDisk, MakeTemplate(1))) << "discarded, not saved";
}
