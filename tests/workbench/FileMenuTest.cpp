// The workbench's File menu on a workbench opened by F6: its commands in
// their order, New, New From Template, Open and Open Recent handing a new
// document to the program's front door (here a recorder), and Export writing
// exactly the pictures vorn-tac render and vorn-tac sheet write.
#include "WorkbenchFixture.h"
#include "workbench/FileActions.h"
#include "workbench/WorkbenchSettings.h"

#include "tactics/Templates.h"

#include <QAction>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QSpinBox>

namespace {

class FileMenuTest : public WorkbenchFixture {
protected:
    void SetUp() override
    {
        WorkbenchFixture::SetUp();
        SetDocumentOpener({[this](const tTactics& Set) { NewSets.push_back(Set); },
                           [this](const std::string& File, const std::string& Entry) {
                               Opened.emplace_back(File, Entry);
                           }});
    }
    void TearDown() override
    {
        WorkbenchFixture::TearDown();
        SetDocumentOpener({});
    }
    TEditSession& S() const { return Editor->Session(); }
    void OpenBench()
    {
        Open(InSightTactics());
        PressF6(true);
    }
    QMenu* FileMenu() const
    {
        for (QAction* A : Bench->menuBar()->actions())
            if (A->text() == QLatin1String("&File"))
                return A->menu();
        return nullptr;
    }
    // The menu's items as text: "-" a separator, "Export: Picture..., Sheet..." a submenu.
    static QStringList Items(QMenu* Menu)
    {
        QStringList Texts;
        for (QAction* A : Menu->actions()) {
            if (A->isSeparator()) {
                Texts << QStringLiteral("-");
            } else if (A->menu() && A->menu()->objectName() == QLatin1String("mnuExport")) {
                QStringList Sub;
                for (QAction* S : A->menu()->actions())
                    Sub << S->text();
                Texts << A->text() + QStringLiteral(": ") + Sub.join(QStringLiteral(", "));
            } else {
                Texts << A->text();
            }
        }
        return Texts;
    }
    std::vector<tTactics> NewSets;
    std::vector<std::pair<std::string, std::string>> Opened;
};

} // namespace

TEST_F(FileMenuTest, TheMenuHoldsEveryCommandOfAFileInOrder)
{
    OpenBench();
    QMenu* Menu = FileMenu();
    ASSERT_NE(Menu, nullptr);
    EXPECT_EQ(Items(Menu), (QStringList{"&New", "New From &Template...", "&Open...", "Open &Recent", "-", "&Save",
                                        "Save &As...", "-", "Copy Share &Link", "Open &Link...", "-", "&Export: &Picture..., &Sheet..., Animated &GIF...", "-", "&Close",
                                        "&Quit"}));
    for (TCommandId Id : {TCommandId::New, TCommandId::NewFromTemplate, TCommandId::Open, TCommandId::OpenRecent,
                          TCommandId::ExportPicture, TCommandId::ExportSheet, TCommandId::Quit})
        EXPECT_TRUE(Bench->Action(Id)->isEnabled()) << Command(Id).Name;
    EXPECT_EQ(Bench->Action(TCommandId::Open)->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
    EXPECT_EQ(Bench->Action(TCommandId::Quit)->shortcut(), QKeySequence(QStringLiteral("Ctrl+Q")));
}

// Without a front door (a workbench built alone) there is nowhere for a new
// document to go: the commands that make one are off.
TEST_F(FileMenuTest, WithoutAFrontDoorNewAndOpenAreOff)
{
    SetDocumentOpener({});
    OpenBench();
    for (TCommandId Id : {TCommandId::New, TCommandId::NewFromTemplate, TCommandId::Open, TCommandId::OpenRecent})
        EXPECT_FALSE(Bench->Action(Id)->isEnabled()) << Command(Id).Name;
}

// Ctrl+N lists the formations, 4-4-2 first and chosen: Enter takes it, and
// the new document goes to the front door; the session on show is untouched.
// New gives the default line-up; Open the chosen file.
TEST_F(FileMenuTest, NewFromTemplateNewAndOpenHandANewDocumentToTheFrontDoor)
{
    OpenBench();
    int Asked = 0;
    {
        ModalAnswers Enter([&](QDialog& D) {
            ++Asked;
            auto* Ask = qobject_cast<QInputDialog*>(&D);
            EXPECT_NE(Ask, nullptr);
            if (!Ask)
                return int(QDialog::Rejected);
            EXPECT_EQ(Ask->comboBoxItems().size(), TemplateCount);
            EXPECT_TRUE(Ask->comboBoxItems().front().startsWith(QLatin1String("4-4-2")));
            EXPECT_EQ(Ask->textValue(), Ask->comboBoxItems().front());
            return int(QDialog::Accepted); // Enter: the chosen one
        });
        QTest::keyClick(Bench.data(), Qt::Key_N, Qt::ControlModifier);
    }
    EXPECT_EQ(Asked, 1);
    ASSERT_EQ(NewSets.size(), 1u);
    EXPECT_TRUE(NewSets[0] == MakeTemplate(0));
    EXPECT_TRUE(S().Working() == InSightTactics());
    EXPECT_FALSE(S().Modified());

    Bench->Action(TCommandId::New)->trigger();
    ASSERT_EQ(NewSets.size(), 2u);
    tTactics Default;
    FillDefaultTactics(Default);
    EXPECT_TRUE(NewSets[1] == Default);

    const std::string Other = Dir / "other.tac";
    WriteBytes(Other, FileImage(MakeTemplate(2)));
    {
        ModalAnswers Files([&](QDialog& D) { return TypeIntoFileDialog(D, Other); });
        QTest::keyClick(Bench.data(), Qt::Key_O, Qt::ControlModifier);
    }
    ASSERT_EQ(Opened.size(), 1u);
    EXPECT_EQ(Opened[0], std::make_pair(Other, std::string()));
    {
        ModalAnswers Cancel([](QDialog&) { return int(QDialog::Rejected); });
        Bench->Action(TCommandId::NewFromTemplate)->trigger();
        Bench->Action(TCommandId::Open)->trigger();
    }
    EXPECT_EQ(NewSets.size(), 2u);
    EXPECT_EQ(Opened.size(), 1u);
}

// Open Recent lists the settings file's recent files, the latest first and
// numbered; a missing one is marked and off; choosing one opens it (an
// image's entry as that entry).
TEST_F(FileMenuTest, OpenRecentListsTheRecentFilesAndMarksMissingOnes)
{
    const std::string Here = Dir / "here.tac", Gone = Dir / "gone.tac", Image = Dir / "disk.adf";
    WriteBytes(Here, FileImage(MakeTemplate(0)));
    WriteBytes(Image, Bytes(901120, 0));
    NoteRecentFile(Gone);
    NoteRecentFile(Image + "#ATTACK.TAC");
    NoteRecentFile(Here);
    OpenBench();
    auto* Files = Bench->findChild<TFileActions*>();
    ASSERT_NE(Files, nullptr);
    Files->FillRecent();
    const QList<QAction*> Rows = Files->RecentMenu()->actions();
    struct Row {
        const char* Text;
        bool Enabled;
    };
    const Row Expected[] = {{"&1 here.tac", true}, {"&2 ATTACK.TAC in disk.adf", true}, {"&3 gone.tac (missing)", false}};
    ASSERT_EQ(Rows.size(), 3);
    for (int I = 0; I < 3; ++I) {
        EXPECT_EQ(Rows[I]->text(), QLatin1String(Expected[I].Text));
        EXPECT_EQ(Rows[I]->isEnabled(), Expected[I].Enabled) << Expected[I].Text;
    }
    Rows[1]->trigger();
    Rows[0]->trigger();
    ASSERT_EQ(Opened.size(), 2u);
    EXPECT_EQ(Opened[0], std::make_pair(Image, std::string("ATTACK.TAC")));
    EXPECT_EQ(Opened[1], std::make_pair(Here, std::string()));

    // An empty list says so.
    unsetenv("XDG_CONFIG_HOME");
    setenv("HOME", (Dir / "nobody").c_str(), 1);
    Files->FillRecent();
    ASSERT_EQ(Files->RecentMenu()->actions().size(), 1);
    EXPECT_EQ(Files->RecentMenu()->actions()[0]->text(), "No recent files");
    EXPECT_FALSE(Files->RecentMenu()->actions()[0]->isEnabled());
}

// Export writes what the tool writes: Picture the frame on show at the
// chosen scale as vorn-tac render, Sheet every frame as vorn-tac sheet; a
// file that is there is replaced only after Yes.
TEST_F(FileMenuTest, ExportWritesThePicturesTheToolWrites)
{
    OpenBench();
    S().ChooseState(3);
    S().ChooseZone(2);
    struct Case {
        TCommandId Id;
        int Scale; // 0: no scale asked
        QStringList Tool;
    };
    const Case Cases[] = {
        {TCommandId::ExportPicture, 3, {"render", "--state", "3", "--zone", "2", "--scale", "3"}},
        {TCommandId::ExportPicture, 1, {"render", "--state", "3", "--zone", "2"}},
        {TCommandId::ExportSheet, 0, {"sheet"}},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Tool.join(QLatin1Char(' ')).toStdString());
        const std::string Mine = Dir / "mine.png", Tools = Dir / "tool.png";
        std::remove(Mine.c_str());
        {
            ModalAnswers Answer([&](QDialog& D) {
                if (auto* Scale = qobject_cast<QInputDialog*>(&D)) {
                    EXPECT_NE(C.Scale, 0);
                    EXPECT_EQ(Scale->intMaximum(), 16);
                    Scale->setIntValue(C.Scale);
                    return int(QDialog::Accepted);
                }
                return TypeIntoFileDialog(D, Mine);
            });
            Bench->Action(C.Id)->trigger();
        }
        QProcess Tool;
        Tool.start(QStringLiteral(VORN_TAC_PATH),
                   QStringList(C.Tool) << ToQ(File) << QStringLiteral("-o") << ToQ(Tools));
        ASSERT_TRUE(Tool.waitForFinished(30000));
        ASSERT_EQ(Tool.exitCode(), 0) << Tool.readAllStandardError().toStdString();
        const Bytes Written = ReadBytes(Mine);
        EXPECT_FALSE(Written.empty());
        EXPECT_TRUE(Written == ReadBytes(Tools)) << "the picture differs from the tool's";

        // There already: No keeps it, Yes replaces it.
        WriteBytes(Mine, Bytes(3, 'x'));
        for (int Answer : {int(mrNo), int(mrYes)}) {
            MessageAnswers Replace({Answer});
            ModalAnswers Dialogs([&](QDialog& D) {
                if (qobject_cast<QInputDialog*>(&D))
                    return int(QDialog::Accepted);
                return TypeIntoFileDialog(D, Mine);
            });
            Bench->Action(C.Id)->trigger();
            ASSERT_EQ(Replace.Asked.size(), 1u);
            EXPECT_EQ(Replace.Asked[0].Text, "mine.png already exists.\nDo you want to replace it?");
            EXPECT_EQ(ReadBytes(Mine) == Bytes(3, 'x'), Answer == mrNo);
        }
    }
}

// A window the front door opens over the classic editor, which runs modally,
// is the editor's so that it takes input; it owns its document all the same:
// it asks before closing with unsaved changes, and stays when the editor
// closes.
TEST_F(FileMenuTest, AWindowOpenedOverTheEditorOutlivesIt)
{
    Open(InSightTactics());
    auto Session = std::make_shared<TEditSession>(std::make_shared<TNewDocumentStore>(MakeTemplate(0)));
    Session->ChooseState(0);
    QPointer<TWorkbench> Own = new TWorkbench(Editor.get(), Session);
    Own->KeepBeyondParent();
    Own->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Own.data()));
    Editor->close();
    ProcessEvents();
    ASSERT_TRUE(Own);
    EXPECT_EQ(Own->parentWidget(), nullptr);
    EXPECT_TRUE(Own->isVisible());
    Editor.reset();
    ASSERT_TRUE(Own) << "gone with the editor";

    Session->Nudge(3, 16, 0);
    {
        MessageAnswers Cancel({2});
        Own->close();
        ASSERT_EQ(Cancel.Asked.size(), 1u);
        EXPECT_EQ(Cancel.Asked[0].Text, "Save changes to Untitled before closing?");
    }
    EXPECT_TRUE(Own->isVisible());
    {
        MessageAnswers Discard({1});
        Own->close();
    }
    ProcessEvents();
    EXPECT_FALSE(Own);
}
