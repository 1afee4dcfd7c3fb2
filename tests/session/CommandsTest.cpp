// The command table: each command's rules once, on a session over a set held
// in memory. The windows' and the page's tests check only that their
// buttons, menus and keys reach these commands.
#include "SessionFixture.h"
#include "platform/Errors.h"
#include "support/TestFiles.h"
#include "session/Commands.h"
#include "session/EditSession.h"
#include "tactics/TacticsStore.h"

#include <gtest/gtest.h>
#include <cerrno>
#include <functional>
#include <sys/stat.h>

#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

class CommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Store = MemoryStore(Distinct());
        Session.Open(Store);
        Session.ChooseState(0);
    }
    bool Enabled(TCommandId Id) const { return Command(Id).IsEnabled(Session); }
    void Run(TCommandId Id) { Command(Id).Run(Session); }
    std::string Message(TCommandId Id) const { return Command(Id).Message(Session); }

    std::shared_ptr<TTacticsMemoryStore> Store;
    TEditSession Session;
};

// The table is in the order of its ids, names each command once, and no key
// of a face runs two commands.
TEST_F(CommandsTest, EachCommandAndEachKeyOnce)
{
    std::set<std::string> Names;
    for (size_t I = 0; I < Commands().size(); ++I) {
        const TCommand& C = Commands()[I];
        EXPECT_EQ(static_cast<size_t>(C.Id), I) << C.Name;
        EXPECT_EQ(&Command(C.Id), &C);
        EXPECT_TRUE(Names.insert(C.Name).second) << C.Name;
        EXPECT_EQ(CommandNamed(C.Name), &C);
        EXPECT_NE(C.Faces, 0u) << C.Name;
    }
    for (TCommandFace Face : {cfEditor, cfWorkbench, cfPage}) {
        std::map<std::string, std::string> Owner;
        for (const TCommand& C : Commands()) {
            if (!C.IsIn(Face))
                continue;
            for (const std::string& K : C.KeysIn(Face)) {
                EXPECT_TRUE(Owner.emplace(K, C.Name).second)
                    << K << " runs " << Owner[K] << " and " << C.Name << " in face " << Face;
            }
        }
    }
    EXPECT_EQ(CommandNamed("nothing"), nullptr);
}

// Keys by face: the page leaves Ctrl+C, Ctrl+V and Ctrl+R to the browser,
// the editor's buttons have their accelerators instead of shortcuts.
TEST_F(CommandsTest, KeysByFace)
{
    struct Row {
        TCommandFace Face;
        const char* Key;
        const char* Runs; // null: nothing
    };
    const Row Rows[] = {
        {cfWorkbench, "Ctrl+C", "copyFrame"}, {cfPage, "Ctrl+C", nullptr},       {cfEditor, "Ctrl+C", nullptr},
        {cfWorkbench, "Ctrl+R", "restoreFrame"}, {cfPage, "Ctrl+R", nullptr},    {cfWorkbench, "Ctrl+S", "save"},
        {cfPage, "Ctrl+S", "save"},             {cfEditor, "Ctrl+S", nullptr},   {cfEditor, "Ctrl+Y", "redo"},
        {cfPage, "Ctrl+Shift+Z", "redo"},       {cfEditor, "F6", "workbench"},   {cfWorkbench, "F6", nullptr},
        {cfPage, "F5", "ghost"},                {cfEditor, "Shift+F8", "fillState"}, {cfPage, "F8", "toggleAnchor"},
        {cfWorkbench, "Ctrl++", "zoomIn"},      {cfWorkbench, "Ctrl+G", "nextGrid"}, {cfPage, "F1", "keys"},
        // The File menu's keys are the workbench's; a browser keeps its own.
        {cfWorkbench, "Ctrl+N", "newFromTemplate"}, {cfWorkbench, "Ctrl+O", "open"}, {cfPage, "Ctrl+O", nullptr},
        {cfWorkbench, "Ctrl+Q", "quit"},        {cfPage, "Ctrl+N", nullptr},     {cfEditor, "Ctrl+O", nullptr},
        // The page: the workbench's keys, but none that a browser keeps for
        // itself, and no way to a workbench it already is.
        {cfPage, "F7", "symmetric"},            {cfPage, "Shift+F8", "fillState"}, {cfPage, "P", "play"},
        {cfPage, "Ctrl+Shift+P", nullptr},      {cfPage, "Ctrl+Alt+P", "pairs"},   {cfWorkbench, "Ctrl+Alt+P", nullptr},
        {cfPage, "Ctrl+Shift+C", nullptr},      {cfPage, "Ctrl+Alt+C", "copyStateTo"}, {cfPage, "F6", nullptr},
        {cfPage, "Ctrl+0", "fit"},              {cfPage, "Space", "replay"},
        // The browser keeps Ctrl+N: New From Template is Alt+N on the page.
        {cfPage, "Alt+N", "newFromTemplate"},        {cfWorkbench, "Alt+N", nullptr},
    };
    for (const Row& R : Rows) {
        const TCommand* C = CommandForKey(R.Face, R.Key);
        EXPECT_EQ(C ? std::string(C->Name) : std::string("-"), R.Runs ? std::string(R.Runs) : std::string("-"))
            << R.Key << " in face " << R.Face;
    }
}

// Whether a command can run follows the session at once.
TEST_F(CommandsTest, EnabledFollowsTheSession)
{
    using I = TCommandId;
    const auto Expect = [&](std::map<I, bool> Want, const char* When) {
        for (const auto& [Id, On] : Want)
            EXPECT_EQ(Enabled(Id), On) << Command(Id).Name << " " << When;
    };
    Expect({{I::Save, false}, {I::RestoreFrame, false}, {I::PasteFrame, false}, {I::Undo, false}, {I::Redo, false},
            {I::CopyFrame, true}, {I::SaveAs, true}, {I::Swap, false}, {I::CopyStateTo, true}},
           "when opened");
    Session.Nudge(3, 5, 0);
    Expect({{I::Save, true}, {I::RestoreFrame, true}, {I::Undo, true}, {I::Redo, false}}, "after a nudge");
    Run(I::CopyFrame);
    Expect({{I::PasteFrame, true}}, "after Copy Frame");
    Run(I::Undo);
    Expect({{I::Save, false}, {I::Undo, false}, {I::Redo, true}}, "after Undo");
    Session.SetSelection({2, 5});
    Expect({{I::Swap, true}}, "with two selected");
    Session.SetSelection({2});
    Expect({{I::Swap, false}}, "with one selected");

    // No set open: nothing runs.
    TEditSession Empty;
    for (const TCommand& C : Commands())
        EXPECT_FALSE(C.IsEnabled(Empty)) << C.Name;
}

// Before any document is open, a face offers only the commands that make or
// open one, list the kept work, or are the program's own help; every command
// that works on a set needs one.
TEST_F(CommandsTest, CommandsWithoutADocument)
{
    std::set<std::string> Without;
    for (const TCommand& C : Commands()) {
        if (!C.NeedsDocument)
            Without.insert(C.Name);
        if (C.Edits || C.Run || C.Checked || C.Question) {
            EXPECT_TRUE(C.NeedsDocument) << C.Name;
        }
    }
    EXPECT_EQ(Without, (std::set<std::string>{"new", "newFromTemplate", "open", "openRecent", "openLink", "recover",
                                              "quit", "keys", "about"}));
    // Those that work on the document on show, the page's Share Link and
    // Save As among them.
    for (TCommandId Id : {TCommandId::SaveAs, TCommandId::ShareLink, TCommandId::CopyShareLink,
                          TCommandId::AnimatedGif, TCommandId::ExportPicture, TCommandId::Compare, TCommandId::Close})
        EXPECT_TRUE(Command(Id).NeedsDocument) << Command(Id).Name;
}

// The session's toggles read their state from it; running one flips it.
TEST_F(CommandsTest, TogglesAndGrid)
{
    using I = TCommandId;
    for (I Id : {I::Symmetric, I::LiveFill, I::ToggleAnchor}) {
        const TCommand& C = Command(Id);
        ASSERT_TRUE(C.Checked && C.Run) << C.Name;
        EXPECT_FALSE(C.Checked(Session)) << C.Name;
        C.Run(Session);
        EXPECT_TRUE(C.Checked(Session)) << C.Name;
        C.Run(Session);
        EXPECT_FALSE(C.Checked(Session)) << C.Name;
    }
    const std::pair<I, int> Grids[] = {{I::Grid16, 16}, {I::Grid32, 32}, {I::Grid64, 64}, {I::GridOff, 0}};
    for (const auto& [Id, Units] : Grids) {
        Run(Id);
        EXPECT_EQ(Session.Grid(), Units);
        for (const auto& [Other, OtherUnits] : Grids)
            EXPECT_EQ(Command(Other).Checked(Session), Other == Id) << Command(Other).Name;
    }
    for (int Want : {16, 32, 64, 0, 16}) {
        Run(I::NextGrid);
        EXPECT_EQ(Session.Grid(), Want);
    }
}

// What the commands do and what they say after.
TEST_F(CommandsTest, RunsAndMessages)
{
    using I = TCommandId;
    Run(I::CopyFrame);
    EXPECT_EQ(Message(I::CopyFrame), "Copied frame 1");
    Run(I::MirrorFrame);
    EXPECT_EQ(Message(I::MirrorFrame), "Mirrored frame 1");
    EXPECT_TRUE(Session.FrameModified());
    Run(I::MirrorState);
    EXPECT_EQ(Message(I::MirrorState), "Mirrored the 12 zones of No Possession");
    Run(I::CopyToAllZones);
    EXPECT_EQ(Message(I::CopyToAllZones), "Copied frame 1 to the 11 other zones of No Possession");
    Session.SetAnchor(0, 1, true);
    Run(I::FillState);
    EXPECT_EQ(Message(I::FillState), "Filled No Possession from 1 anchor zone");

    Session.SetSelection({2, 5});
    const tPitchPoint Two = Session.Working().At(2, Session.Frame());
    const tPitchPoint Five = Session.Working().At(5, Session.Frame());
    Run(I::Swap);
    EXPECT_EQ(Session.Working().At(2, Session.Frame()), Five);
    EXPECT_EQ(Session.Working().At(5, Session.Frame()), Two);
    EXPECT_EQ(Message(I::Swap), "Swapped shirts 3 and 6");

    Run(I::Save);
    EXPECT_EQ(Message(I::Save), "Saved team.tac");
    EXPECT_EQ(Store->SaveCount(), 1);
    EXPECT_FALSE(Session.Modified());
    tTactics Native = Store->FileOrder();
    ConvertTacticsByteOrder(Native);
    EXPECT_TRUE(Native == Session.Tactics());

    Session.Nudge(4, 0, 7);
    Run(I::RestoreFrame);
    EXPECT_FALSE(Session.FrameModified());
    EXPECT_EQ(CopiedStateMessage(Session, 1), "Copied No Possession to 1 state");
    EXPECT_EQ(CopiedStateMessage(Session, 3), "Copied No Possession to 3 states");
    EXPECT_EQ(SavedAsMessage("/t/a.tac"), "Saved as /t/a.tac");
}

// The questions, once for every face.
TEST_F(CommandsTest, Questions)
{
    const TCommandQuestion* Restore = Command(TCommandId::RestoreFrame).Question;
    ASSERT_NE(Restore, nullptr);
    EXPECT_EQ(Restore, &RestoreFrameQuestion());
    EXPECT_EQ(Restore->Text, "Do you really want to restore this Frame?");
    EXPECT_EQ(Restore->Buttons, TCommandQuestion::YesNo);
    EXPECT_EQ(SaveBeforeClosingQuestion().Text, "Do you want to save changes before closing?");
    EXPECT_EQ(SaveBeforeClosingQuestion().Buttons, TCommandQuestion::YesNoCancel);
    EXPECT_EQ(ReplaceChangedFileQuestion("a.tac").Text,
              "a.tac has changed on disk since it was opened. Replace it with the editor's tactics?");
    EXPECT_EQ(ReplaceExistingFileQuestion("a.tac").Text, "a.tac already exists.\nDo you want to replace it?");
    for (const TCommand& C : Commands()) {
        if (C.Id != TCommandId::RestoreFrame) {
            EXPECT_EQ(C.Question, nullptr) << C.Name;
        }
    }
}

TEST(CommandLabels, PlainLabelAndWhat)
{
    EXPECT_EQ(Command(TCommandId::SaveAs).PlainLabel(), "Save As");
    EXPECT_EQ(Command(TCommandId::RestoreFrame).PlainLabel(), "Restore Frame");
    EXPECT_EQ(Command(TCommandId::Undo).What(), "Undo the last change");
    EXPECT_EQ(Command(TCommandId::Redo).What(), "Redo");
}

} // namespace

TEST(SaveFailedMessage, NamesTheFileTheCauseInPlainWordsAndTheWayOut)
{
    TempDir Dir;
    const std::string ReadOnly = Dir / "attack.tac";
    WriteBytes(ReadOnly, Bytes(TacticsFileSize, 0));
    ::chmod(ReadOnly.c_str(), 0444);
    const std::string SaveAs = " Use Save As... to keep your work in another file.";
    struct Row {
        const char* What;
        std::string Path;
        std::function<void()> Raise;
        std::string Said;
        bool NeedsPermissions;
    };
    const Row Rows[] = {
        {"a read-only file", ReadOnly, [] { throw EInOutError(5, "File access denied", EACCES); },
         "Cannot save attack.tac: the file is read-only." + SaveAs, true},
        {"a read-only disk", ReadOnly, [] { throw EInOutError(30, "I/O error 30", EROFS); },
         "Cannot save attack.tac: the disk it is on can only be read." + SaveAs, false},
        {"a full disk", ReadOnly, [] { throw EInOutError(101); },
         "Cannot save attack.tac: the disk is full. Make some room, or use Save As... to keep your work on another disk.",
         false},
        {"a folder gone", Dir / "gone/attack.tac", [] { throw EInOutError(2); },
         "Cannot save attack.tac: its folder no longer exists." + SaveAs, false},
        {"anything else keeps the system's words", ReadOnly, [] { throw EInOutError(5, "I/O error 5 (Input/output error)", EIO); },
         "Cannot save attack.tac: I/O error 5 (Input/output error)." + SaveAs, false},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.What);
        if (R.NeedsPermissions && !PermissionsApply())
            continue;
        try {
            R.Raise();
        } catch (const std::exception& E) {
            EXPECT_EQ(SaveFailedMessage("attack.tac", R.Path, E), R.Said);
        }
    }
}
