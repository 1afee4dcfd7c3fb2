/*
 * Tests the file dialogs through ExecuteDialog with a scripted user. ModalAnswers runs a function
 * in place of each modal dialog, and MessageAnswers records each message box and answers them in
 * turn. The fixture installs its own tmodDialogs as modDialogs and restores the current directory,
 * which ExecuteDialog moves to the folder of a proposed name. The cases cover set-up, cancelling,
 * the save dialog's suffix and overwrite question, existence checks, the state carried between
 * uses, and that the dialogs leave no settings behind. A last test runs the built program to check
 * how it treats a Qt option among its arguments.
 */
#include "app/DataMod.h"
#include "platform/FileIO.h"
#include "support/TestSupport.h"
#include "tactics/Common.h"

#include <QFileDialog>
#include <QLineEdit>

#include <sys/stat.h>

namespace {

// Restores the process's current directory, which the dialogs module moves.
class DialogsTest : public ::testing::Test {
protected:
    void SetUp() override { modDialogs = &Dialogs; }
    void TearDown() override
    {
        SetCurrentDir(StartDir);
        modDialogs = nullptr;
    }

    // Taken when the fixture is built, before any test can move the directory.
    std::string StartDir = GetCurrentDir();
    tmodDialogs Dialogs;
    TempDir Dir;
};

// A user who types Name into the dialog and presses its accept button.
TModalRunner TypeAndAccept(const std::string& Name)
{
    // Name is captured by value because the runner is called after the argument it came from may
    // be gone.
    return [Name](QDialog& D) {
        return TypeIntoFileDialog(D, Name);
    };
}

int Cancel(QDialog& D)
{
    // reject sets the result to Rejected, and ExecuteDialog treats that as a cancel.
    D.reject();
    return D.result();
}

} // namespace

TEST(DialogDirectory, FolderOfAProposedName)
{
    // A bare name and an empty name both have an empty folder part, while a file at the root keeps
    // "/" as its folder.
    const std::pair<const char*, const char*> Rows[] = {
        {"/home/u/Attack.tac", "/home/u"},
        {"/attack.tac", "/"},
        {"attack.tac", ""},
        {"sub/attack.tac", "sub"},
        {"", ""},
    };
    for (const auto& R : Rows)
        EXPECT_EQ(DialogDirectoryPart(R.first), R.second) << R.first;
}

TEST_F(DialogsTest, DialogsAsConfigured)
{
    EXPECT_EQ(Dialogs.dlgCreate->windowTitle(), "Save Tactics File As");
    EXPECT_EQ(Dialogs.dlgADF->windowTitle(), "Select Vorn! Disk1 ADF File");
    EXPECT_EQ(Dialogs.dlgTactics->windowTitle(), "Select Tactics File");
    EXPECT_EQ(Dialogs.dlgCreate->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(Dialogs.dlgADF->fileMode(), QFileDialog::ExistingFile);
    EXPECT_EQ(Dialogs.dlgCreate->nameFilters().first(), "Vorn! Tactics Files (*.tac)");
    EXPECT_EQ(Dialogs.dlgADF->nameFilters().first(), "ADF Disk Image Files (*.adf)");
    EXPECT_EQ(Dialogs.dlgCreate->defaultSuffix(), "tac");
    // The open dialog adds no suffix, so a typed name is looked for exactly as typed.
    EXPECT_TRUE(Dialogs.dlgTactics->defaultSuffix().isEmpty());
}

TEST_F(DialogsTest, CancelKeepsTheNameAndMovesOnlyToAnExistingFolder)
{
    ModalAnswers User(Cancel);
    MessageAnswers Messages;

    // Neither an empty name nor a bare name has a folder, so the current directory does not
    // change.
    std::string Name;
    EXPECT_FALSE(Dialogs.ExecuteDialog(Dialogs.dlgTactics, Name));
    EXPECT_EQ(Name, "");
    EXPECT_EQ(GetCurrentDir(), StartDir);

    Name = "bare.tac";
    EXPECT_FALSE(Dialogs.ExecuteDialog(Dialogs.dlgTactics, Name));
    EXPECT_EQ(Name, "bare.tac");
    EXPECT_EQ(GetCurrentDir(), StartDir);

    // A folder that does not exist is not moved to, and the name comes back unchanged.
    Name = Dir / "missing/x.tac";
    EXPECT_FALSE(Dialogs.ExecuteDialog(Dialogs.dlgTactics, Name));
    EXPECT_EQ(Name, Dir / "missing/x.tac");
    EXPECT_EQ(GetCurrentDir(), StartDir);

    Name = Dir / "x.tac";
    EXPECT_FALSE(Dialogs.ExecuteDialog(Dialogs.dlgTactics, Name));
    EXPECT_EQ(Name, Dir / "x.tac");
    EXPECT_EQ(GetCurrentDir(), Dir.Path()) << "the folder of a proposed name becomes the current one";

    EXPECT_TRUE(Messages.Asked.empty());
}

TEST_F(DialogsTest, SaveDialogAddsTheExtensionAndAsksBeforeReplacing)
{
    // The first overwrite question is answered No and the second Yes.
    MessageAnswers Messages({mrNo, mrYes});
    {
        ModalAnswers User(TypeAndAccept(Dir / "new"));
        std::string Name;
        EXPECT_TRUE(Dialogs.ExecuteDialog(Dialogs.dlgCreate, Name));
        // The default suffix turns the typed "new" into new.tac; no file of that name exists, so
        // nothing is asked.
        EXPECT_EQ(Name, Dir / "new.tac");
        EXPECT_TRUE(Messages.Asked.empty());
    }
    WriteBytes(Dir / "old.tac", {1});
    ModalAnswers User(TypeAndAccept(Dir / "old.tac"));
    std::string Name;
    EXPECT_FALSE(Dialogs.ExecuteDialog(Dialogs.dlgCreate, Name)) << "declining keeps the dialog open";
    EXPECT_EQ(Name, "");
    // The second run gets Yes to the same question and returns the name.
    EXPECT_TRUE(Dialogs.ExecuteDialog(Dialogs.dlgCreate, Name));
    EXPECT_EQ(Name, Dir / "old.tac");
    ASSERT_EQ(Messages.Asked.size(), 2u);
    EXPECT_EQ(Messages.Asked[0].Type, mtConfirmation);
    EXPECT_EQ(Messages.Asked[0].Buttons, mbYesNo);
    EXPECT_NE(Messages.Texts()[0].find("already exists"), std::string::npos);
}

TEST_F(DialogsTest, OpenDialogsAcceptOnlyExistingFiles)
{
    MessageAnswers Messages;
    WriteBytes(Dir / "disk1.adf", {0});
    {
        ModalAnswers User(TypeAndAccept(Dir / "nothing.adf"));
        std::string Name;
        // Each refused name raises one message box; Messages lives for the whole test, so the
        // counts add up across the blocks.
        EXPECT_FALSE(Dialogs.ExecuteDialog(Dialogs.dlgADF, Name));
        EXPECT_EQ(Messages.Asked.size(), 1u);
    }
    {
        ModalAnswers User(TypeAndAccept(Dir / "nofolder/x.tac"));
        std::string Name;
        EXPECT_FALSE(Dialogs.ExecuteDialog(Dialogs.dlgCreate, Name)) << "the folder of a typed name must exist";
        EXPECT_EQ(Messages.Asked.size(), 2u);
    }
    ModalAnswers User(TypeAndAccept(Dir / "disk1.adf"));
    std::string Name;
    EXPECT_TRUE(Dialogs.ExecuteDialog(Dialogs.dlgADF, Name));
    EXPECT_EQ(Name, Dir / "disk1.adf");
}

TEST_F(DialogsTest, AnEmptyProposalEmptiesTheNameBoxOfTheLastUse)
{
    WriteBytes(Dir / "old.tac", {0});
    {
        ModalAnswers User(TypeAndAccept(Dir / "old.tac"));
        std::string Name;
        // This first accepted use leaves old.tac in the dialog's name box.
        ASSERT_TRUE(Dialogs.ExecuteDialog(Dialogs.dlgTactics, Name));
    }
    QString Shown = QStringLiteral("?");
    ModalAnswers User([&](QDialog& D) {
        // The name box is found by its object name and read as the dialog opens, before anything
        // is pressed.
        Shown = D.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        // The result is set to Rejected first, so if accept does nothing with an empty box the
        // dialog still reports Rejected.
        D.setResult(QDialog::Rejected);
        QMetaObject::invokeMethod(&D, "accept", Qt::DirectConnection); // Enter at once
        return D.result();
    });
    std::string Name;
    EXPECT_FALSE(Dialogs.ExecuteDialog(Dialogs.dlgTactics, Name)) << "nothing to accept";
    EXPECT_EQ(Shown, QString());
    EXPECT_EQ(Name, "");
}

TEST_F(DialogsTest, FilterChoiceSurvivesAcceptButNotCancel)
{
    WriteBytes(Dir / "a.tac", {0});
    const QString All = QStringLiteral("All Files (*)");
    const QString Tac = QStringLiteral("Vorn! Tactics Files (*.tac)");
    // The tactics filter is selected to begin with.
    EXPECT_EQ(Dialogs.dlgTactics->selectedNameFilter(), Tac);
    {
        ModalAnswers User([&](QDialog& D) {
            auto& F = dynamic_cast<QFileDialog&>(D);
            F.selectNameFilter(All);
            return Cancel(D);
        });
        std::string Name;
        Dialogs.ExecuteDialog(Dialogs.dlgTactics, Name);
    }
    // The filter chosen before cancelling has been put back.
    EXPECT_EQ(Dialogs.dlgTactics->selectedNameFilter(), Tac);
    ModalAnswers User([&](QDialog& D) {
        auto& F = dynamic_cast<QFileDialog&>(D);
        F.selectNameFilter(All);
        return TypeAndAccept(Dir / "a.tac")(D);
    });
    std::string Name;
    EXPECT_TRUE(Dialogs.ExecuteDialog(Dialogs.dlgTactics, Name));
    // After an accept, the filter the user chose stays selected for the next use.
    EXPECT_EQ(Dialogs.dlgTactics->selectedNameFilter(), All);
}

TEST(ProgramSettings, EveryDialogUsedAndNothingKeptInHome)
{
    // HOME and the configuration folder the tests run with, and a private
    // HOME from here on (the shared one may change under other programs).
    const char* HomeVar = std::getenv("HOME");
    const std::string Home = HomeVar ? HomeVar : "";
    const char* XdgVar = std::getenv("XDG_CONFIG_HOME");
    const bool HadXdg = XdgVar != nullptr;
    const std::string Xdg = XdgVar ? XdgVar : "";
    // Qt's configuration folder is XDG_CONFIG_HOME when that is set, otherwise HOME/.config;
    // QtProject.conf there is checked before and after the run.
    const std::string Config = !Xdg.empty() ? Xdg : Home + "/.config";
    struct stat Conf {};
    const bool HadConf = stat((Config + "/QtProject.conf").c_str(), &Conf) == 0;
    TempDir PrivateHome;
    // Both variables point into the private home, so any settings written end up where the test
    // can see them.
    setenv("HOME", PrivateHome.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", (PrivateHome / ".config").c_str(), 1);
    TempDir Dir;
    CreateTacticsFile(Dir / "a.tac");
    const std::string StartDir = GetCurrentDir();
    {
        tmodDialogs Dialogs;
        modDialogs = &Dialogs;
        ModalAnswers User([&](QDialog& D) { return TypeIntoFileDialog(D, Dir / "a.tac"); });
        // Yes to every question, such as replacing a.tac in the save dialog.
        MessageAnswers Messages({mrYes, mrYes, mrYes});
        // Each of the three dialogs is run once with a.tac proposed.
        for (QFileDialog* D : {Dialogs.dlgCreate.get(), Dialogs.dlgADF.get(), Dialogs.dlgTactics.get()}) {
            std::string Name = Dir / "a.tac";
            Dialogs.ExecuteDialog(D, Name);
        }
        modDialogs = nullptr;
        // ExecuteDialog moved the current directory to Dir, so it is put back here.
        SetCurrentDir(StartDir);
    } // the dialogs are destroyed here, where Qt would save their state
    // The private home must be left entirely empty, without even an empty .config folder.
    EXPECT_EQ(ListDir(PrivateHome.Path()), std::vector<std::string>{});
    struct stat After {};
    EXPECT_EQ(stat((Config + "/QtProject.conf").c_str(), &After) == 0, HadConf);
    if (HadConf) {
        // A configuration file that already existed must not have been rewritten: its modification
        // time is unchanged.
        EXPECT_EQ(After.st_mtime, Conf.st_mtime);
    }
    // The environment is put back as it was, with XDG_CONFIG_HOME unset if it had no value before.
    setenv("HOME", Home.c_str(), 1);
    if (HadXdg)
        setenv("XDG_CONFIG_HOME", Xdg.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");
}

#ifdef VORN_ED_PATH
TEST(ProgramArguments, QtOptionsAreTheProgramsFile)
{
    // "-style x.tac": Qt would take both as its own option; the program takes
    // "-style" as its file (none here: an error box waits for the user).
    TempDir Dir;
    const std::string Err = Dir / "stderr";
    // offscreen lets the program start without a display, timeout kills it after 3 seconds since
    // it waits on an error box, and its stderr is written to a file in Dir.
    const std::string Command = "cd '" + Dir.Path() + "' && QT_QPA_PLATFORM=offscreen timeout -s KILL 3 '" +
                                VORN_ED_PATH + "' -style x.tac 2>'" + Err + "'";
    (void)std::system(Command.c_str());
    const Bytes Output = ReadBytes(Err);
    const std::string Text(Output.begin(), Output.end());
    // stderr must not mention style at all, so nothing reported the argument as an option.
    EXPECT_EQ(Text.find("style"), std::string::npos) << Text;
}
#endif
