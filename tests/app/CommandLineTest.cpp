/*
 * Tests what start-up does with the command line. FormCreate runs on the arguments inside Guarded,
 * as at start-up, and each test then checks which dialogs opened, which messages were asked and
 * whether the main window is visible. The fixture installs its own dialogs module and main form in
 * the globals and clears them afterwards. Every modal dialog is recorded by class name and
 * rejected, so no test waits on a user.
 */
#include "app/DataMod.h"
#include "app/Main.h"
#include "support/TestSupport.h"
#include "tactics/Common.h"

#include <sys/stat.h>

namespace {

class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        modDialogs = &Dialogs;
        frmMain = &Form;
    }
    void TearDown() override
    {
        frmMain = nullptr;
        modDialogs = nullptr;
    }

    // Runs the command line as start-up does: a failure goes to the error box.
    void Start(const std::vector<std::string>& Arguments)
    {
        Guarded([&] { Form.FormCreate(Arguments); });
        // Queued events are handled so that work start-up posts during FormCreate is done before
        // the checks.
        ProcessEvents();
    }

    tmodDialogs Dialogs;
    tfrmMain Form;
    TempDir Dir;
    MessageAnswers Messages;
    std::vector<std::string> Opened;
    ModalAnswers Modal{[this](QDialog& D) {
        Opened.push_back(D.metaObject()->className());
        return static_cast<int>(QDialog::Rejected);
    }};
};

} // namespace

TEST_F(CommandLineTest, NoArgumentShowsOnlyTheMainWindowLater)
{
    Start({});
    EXPECT_FALSE(Form.isVisible()) << "start-up shows it after the command line";
    EXPECT_TRUE(Opened.empty());
    EXPECT_TRUE(Messages.Asked.empty());
}

TEST_F(CommandLineTest, TacticsFileOpensTheEditorOverTheMainWindow)
{
    CreateTacticsFile(Dir / "Attack.TAC");
    // No message comes from the second argument, even though no such file exists.
    Start({Dir / "Attack.TAC", Dir / "ignored.adf"});
    EXPECT_TRUE(Form.isVisible());
    EXPECT_EQ(Opened, std::vector<std::string>{"tfrmEditor"});
    EXPECT_TRUE(Messages.Asked.empty());
}

TEST_F(CommandLineTest, UnusableFilesGiveTheErrorBoxAndTheMainWindowStays)
{
    // A folder whose name contains .adf, to show that the disk-image rule looks at the whole path
    // and not just the extension.
    ASSERT_EQ(mkdir((Dir / "saves.adf.d").c_str(), 0700), 0);
    const struct {
        std::string Argument;
        std::string Message;
    } Rows[] = {
        {Dir / "short.tac", Dir / "short.tac is not a valid Tactics File."},
        {Dir / "Disk1.ADF", Dir / "Disk1.ADF is not a valid ADF file of VORN! Disk 1."},
        // ".adf" anywhere in the path makes it a disk image.
        {Dir / "saves.adf.d/x.tac", Dir / "saves.adf.d/x.tac is not a valid ADF file of VORN! Disk 1."},
    };
    for (const auto& R : Rows) {
        // Every row's file gets the same 6079 bytes, and the last check compares them afterwards
        // to show nothing was written.
        WriteBytes(R.Argument, Bytes(6079));
        // Cleared for each row so the checks see only that row's message.
        Messages.Asked.clear();
        Start({R.Argument});
        EXPECT_TRUE(Form.isVisible());
        EXPECT_TRUE(Opened.empty()) << R.Argument;
        ASSERT_EQ(Messages.Asked.size(), 1u) << R.Argument;
        EXPECT_EQ(Messages.Asked[0].Caption, "VORN! Tactics Editor");
        EXPECT_EQ(Messages.Asked[0].Type, mtError);
        EXPECT_EQ(Messages.Texts()[0], R.Message);
        EXPECT_EQ(ReadBytes(R.Argument), Bytes(6079)) << "the file is left as it was";
    }
}
