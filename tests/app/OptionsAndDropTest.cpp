// The editor's two options (--help, --version) on the real program, files
// dropped onto the main window, which open as the command line opens them,
// and the tooltips of the maintenance dialog's list.
#include "app/DataMod.h"
#include "app/Main.h"
#include "maintenance/ADF.h"
#include "support/TestSupport.h"
#include "tactics/Common.h"
#include "tests/diskimage/ImageBuilder.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QListWidget>
#include <QMimeData>
#include <QProcess>
#include <QProcessEnvironment>
#include <QToolTip>
#include <QUrl>

namespace {

#ifdef VORN_ED_PATH
struct TEdRun {
    int Exit = -1; // -1: still running when stopped, so a window was open
    std::string Out;
    std::string Err;
};

// Runs the editor with no display at all: an option answered without a
// window exits at once; anything that opens a window fails or waits.
TEdRun RunEd(const QStringList& Args, const std::string& Cwd, const char* Platform)
{
    QProcess P;
    QProcessEnvironment Env = QProcessEnvironment::systemEnvironment();
    for (const char* Name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        Env.remove(QString::fromLatin1(Name));
    if (Platform)
        Env.insert(QStringLiteral("QT_QPA_PLATFORM"), QString::fromLatin1(Platform));
    P.setProcessEnvironment(Env);
    P.setWorkingDirectory(QString::fromStdString(Cwd));
    P.start(QStringLiteral(VORN_ED_PATH), Args);
    TEdRun R;
    if (!P.waitForStarted(30000))
        return R;
    P.closeWriteChannel();
    if (P.waitForFinished(3000) && P.exitStatus() == QProcess::NormalExit)
        R.Exit = P.exitCode();
    else {
        P.kill();
        P.waitForFinished();
    }
    R.Out = P.readAllStandardOutput().toStdString();
    R.Err = P.readAllStandardError().toStdString();
    return R;
}
#endif

class DropTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        modDialogs = &Dialogs;
        frmMain = &Form;
        Form.show();
    }
    void TearDown() override
    {
        frmMain = nullptr;
        modDialogs = nullptr;
    }

    // Drags Data over the window and drops it there, as the window system
    // delivers a drop: an enter event, then the drop; then lets the open run.
    // Returns whether the window accepted the drag.
    bool Drop(const QMimeData& Data)
    {
        const QPoint At(168, 164);
        QDragEnterEvent Enter(At, Qt::CopyAction | Qt::LinkAction, &Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Form, &Enter);
        if (!Enter.isAccepted())
            return false;
        QDropEvent DropEvent(QPointF(At), Qt::CopyAction | Qt::LinkAction, &Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Form, &DropEvent);
        EXPECT_TRUE(DropEvent.isAccepted());
        ProcessEvents();
        return true;
    }
    bool DropFiles(const std::vector<std::string>& Paths)
    {
        QMimeData Data;
        QList<QUrl> Urls;
        for (const std::string& P : Paths)
            Urls << QUrl::fromLocalFile(ToQ(P));
        Data.setUrls(Urls);
        return Drop(Data);
    }

    tmodDialogs Dialogs;
    tfrmMain Form;
    TempDir Dir;
    MessageAnswers Messages;
    // Every modal window opened, by class, with the maintenance dialog's mode
    // and caption; each is closed at once.
    std::vector<std::string> Opened;
    ModalAnswers Modal{[this](QDialog& D) {
        std::string What = D.metaObject()->className();
        if (auto* A = dynamic_cast<tfrmADF*>(&D))
            What += std::string(A->FMode == amExtract ? " extract " : " insert ") + FromQ(A->windowTitle());
        Opened.push_back(What);
        return static_cast<int>(QDialog::Rejected);
    }};
};

} // namespace

#ifdef VORN_ED_PATH
TEST(EditorOptions, HelpAndVersionAnswerOnStandardOutputWithoutAWindow)
{
    TempDir Dir;
    // No platform at all: a window could not even be tried.
    TEdRun R = RunEd({"--help"}, Dir.Path(), nullptr);
    EXPECT_EQ(R.Exit, 0) << R.Err;
    EXPECT_EQ(R.Out.rfind("usage: vorn-ed [FILE]\n", 0), 0u) << R.Out;
    EXPECT_NE(R.Out.find(".adf"), std::string::npos) << R.Out;
    EXPECT_EQ(R.Err, "");
    R = RunEd({"--version", "x.tac"}, Dir.Path(), nullptr);
    EXPECT_EQ(R.Exit, 0) << R.Err;
    EXPECT_EQ(R.Out, "vorn-ed " VORN_VERSION "\n");
    EXPECT_EQ(R.Err, "");
    // Only as the first argument: after a file they are ignored as every
    // further argument is, and "--" makes a file of "--help".
    for (const QStringList& Args : {QStringList{"--", "--help"}, QStringList{"x.tac", "--help"}}) {
        R = RunEd(Args, Dir.Path(), "offscreen");
        EXPECT_EQ(R.Exit, -1) << Args.join(' ').toStdString() << ": the error box waits for the user";
        EXPECT_EQ(R.Out, "") << Args.join(' ').toStdString();
    }
}
#endif

TEST_F(DropTest, DroppedFilesOpenAsTheCommandLineOpensThem)
{
    CreateTacticsFile(Dir / "Attack.TAC");
    TImageBuilder B;
    B.AddTactics("team1.tac", 200, TacticsBytes(1));
    B.Save(Dir / "Disk1.ADF");
    WriteBytes(Dir / "short.tac", Bytes(6079));

    EXPECT_TRUE(DropFiles({Dir / "Attack.TAC"}));
    EXPECT_EQ(Opened, std::vector<std::string>{"tfrmEditor"});
    Opened.clear();
    // Of several, the first, as of several arguments.
    EXPECT_TRUE(DropFiles({Dir / "Disk1.ADF", Dir / "Attack.TAC"}));
    EXPECT_EQ(Opened, std::vector<std::string>{"tfrmADF extract ADF Maintenance - [disk1.adf]"});
    EXPECT_TRUE(Messages.Asked.empty());
    Opened.clear();
    // A file that cannot be opened: the error box, and the window stays.
    EXPECT_TRUE(DropFiles({Dir / "short.tac"}));
    EXPECT_TRUE(Opened.empty());
    ASSERT_EQ(Messages.Texts(), std::vector<std::string>{Dir / "short.tac is not a valid Tactics File."});
    EXPECT_EQ(Messages.Asked[0].Type, mtError);
    EXPECT_TRUE(Form.isVisible());
}

TEST_F(DropTest, OnlyLocalFilesAreTaken)
{
    QMimeData Text;
    Text.setText(QStringLiteral("/etc/passwd"));
    EXPECT_FALSE(Drop(Text));
    QMimeData Remote;
    Remote.setUrls({QUrl(QStringLiteral("https://example.invalid/a.tac"))});
    EXPECT_FALSE(Drop(Remote));
    EXPECT_TRUE(Opened.empty());
    EXPECT_TRUE(Messages.Asked.empty());
}

TEST(MaintenanceToolTips, EachEntryTellsItsNameSizeAndWhyItCannotBeUsed)
{
    TempDir Dir;
    TImageBuilder B;
    B.AddTactics("team1.tac", 200, TacticsBytes(1));
    B.AddTactics("ab.tac", 600, TacticsBytes(2));
    B.AddEntry("x.tac", 1000, 6079);
    B.AddTactics("team1.tac", 1400, TacticsBytes(3));
    B.AddTactics("<b>bold.tac", 1800, TacticsBytes(4));
    B.AddTactics("longname.tac", 2200, TacticsBytes(5));
    const Bytes Before = B.Image;
    B.Save(Dir / "disk1.adf");
    tfrmADF Dialog(nullptr, Dir / "disk1.adf", amExtract);
    Dialog.show();
    const std::string Rows[][3] = {
        {"TEAM1.TAC", "6080 bytes", ""},
        {"AB.TAC", "6080 bytes", "cannot be replaced (name shorter than nine characters)"},
        {"X.TAC", "6079 bytes", "cannot be extracted or replaced (size is not 6080, name shorter than nine characters)"},
        {"TEAM1.TAC", "6080 bytes", "cannot be extracted or replaced (entry 1 has the same name)"},
        {"&lt;B&gt;BOLD.TAC", "6080 bytes", ""}, // longer names are replaced, padded
        {"LONGNAME.TAC", "6080 bytes", ""},
    };
    ASSERT_EQ(Dialog.lstADF->count(), 6);
    for (int I = 0; I < 6; ++I) {
        QListWidgetItem* Item = Dialog.lstADF->item(I);
        // The list's looks stay: the item shows the name as before.
        EXPECT_EQ(FromQ(Item->text()), I == 4 ? "<B>BOLD.TAC" : Rows[I][0]);
        std::string Expected = "<p style='white-space:pre'>" + Rows[I][0] + "<br>" + Rows[I][1] + "<br>"
            + (Rows[I][2].empty() ? "Double-click or F4: edit this entry inside the ADF file" : Rows[I][2]);
        EXPECT_EQ(FromQ(Item->toolTip()), Expected + "</p>");
    }
    // The pointer resting on an entry shows its tooltip.
    Dialog.lstADF->scrollToItem(Dialog.lstADF->item(1));
    const QRect Cell = Dialog.lstADF->visualItemRect(Dialog.lstADF->item(1));
    QHelpEvent Help(QEvent::ToolTip, Cell.center(), Dialog.lstADF->viewport()->mapToGlobal(Cell.center()));
    QApplication::sendEvent(Dialog.lstADF->viewport(), &Help);
    EXPECT_EQ(QToolTip::text(), Dialog.lstADF->item(1)->toolTip());
    QToolTip::hideText();
    EXPECT_EQ(ReadBytes(Dir / "disk1.adf"), Before);
}
