/*
 * Tests the platform layer: error messages and their codes, path and case helpers, opening binary
 * files, whole-file writes that replace a file, and the rule for writing the program's own files
 * under the user's folders. CodeOf runs an action and turns an EInOutError into its code, 0 when
 * nothing throws, so each case states the code it expects: 2 for a missing file, 3 for a missing
 * folder, 5 for access refused, 100 for reading past the end. File tests work inside a TempDir and
 * check contents, mode, inode and the folder listing afterwards. Cases that need permissions to
 * bite run only when PermissionsApply says they do.
 */
#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "platform/OwnFiles.h"
#include "platform/FileWrite.h"
#include "platform/Paths.h"
#include "support/TestFiles.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Only EInOutError is caught; any other exception leaves the test.
int CodeOf(const std::function<void()>& Action)
{
    try {
        Action();
    } catch (const EInOutError& E) {
        return E.ErrorCode();
    }
    return 0;
}

} // namespace

TEST(Errors, MessagesAndFullStopRule)
{
    // Codes 2 and 101 have names of their own; any other unnamed code reads "I/O error N".
    EXPECT_EQ(EInOutError(2).what(), std::string("File not found"));
    EXPECT_EQ(EInOutError(101).what(), std::string("Disk full"));
    EXPECT_EQ(EInOutError(17).what(), std::string("I/O error 17"));
    // A full stop is added unless the text already ends in '.', '!' or ',', or is empty.
    EXPECT_EQ(ErrorBoxText("a.tac is not a valid Tactics File"), "a.tac is not a valid Tactics File.");
    EXPECT_EQ(ErrorBoxText("ADF File contains no files!"), "ADF File contains no files!");
    EXPECT_EQ(ErrorBoxText("done."), "done.");
    EXPECT_EQ(ErrorBoxText("ends in a comma,"), "ends in a comma,");
    EXPECT_EQ(ErrorBoxText("I/O error 17"), "I/O error 17.");
    EXPECT_EQ(ErrorBoxText(""), "");
    // printf-style %s substitution; the '!' inside the format is kept as written.
    EXPECT_EQ(FormatMessage("%s is not a valid ADF file of VORN! Disk 1", "/x/d.adf"),
              "/x/d.adf is not a valid ADF file of VORN! Disk 1");
}

// The system's words follow the plain words of a failure, also where more is
// said after them; messages of their own get none.
TEST(Errors, SystemWordsFollowThePlainWords)
{
    const std::string Damaged = ": the old contents could not be put back, the file may be damaged";
    const struct {
        EInOutError Error;
        std::string Shown;
    } Rows[] = {
        {InOutErrorFromErrno(EIO, ""), "I/O error 5 (Input/output error)"},
        {InOutErrorFromErrno(EROFS, ""), "File access denied (Read-only file system)"},
        {EInOutError(5, "I/O error 5" + Damaged, EIO), "I/O error 5 (Input/output error)" + Damaged},
        {EInOutError(5, "File access denied" + Damaged, EROFS), "File access denied (Read-only file system)" + Damaged},
        {EInOutError(5, "File access denied, said otherwise", EROFS), "File access denied, said otherwise"},
        {EInOutError(101, "Disk full" + Damaged, ENOSPC), "Disk full" + Damaged},
        {EInOutError(5), "File access denied"},
    };
    for (const auto& Row : Rows)
        EXPECT_EQ(MessageWithSystemWords(Row.Error), Row.Shown);
}

TEST(Paths, SplitTrimAndCase)
{
    // Paths split at the last '/': ExtractFilePath keeps the slash, ExtractFileDir drops it except
    // for the root "/".
    EXPECT_EQ(ExtractFileName("/home/u/Attack.TAC"), "Attack.TAC");
    EXPECT_EQ(ExtractFileName("Attack.TAC"), "Attack.TAC");
    EXPECT_EQ(ExtractFilePath("/home/u/a.tac"), "/home/u/");
    EXPECT_EQ(ExtractFilePath("a.tac"), "");
    EXPECT_EQ(ExtractFileDir("/home/u/a.tac"), "/home/u");
    EXPECT_EQ(ExtractFileDir("/a.tac"), "/");
    EXPECT_EQ(ExtractFileDir("a.tac"), "");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/home"), "/home/");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/"), "/");
    // An empty path stays empty instead of becoming "/".
    EXPECT_EQ(IncludeTrailingPathDelimiter(""), "");
    // Control characters such as \x01 are trimmed along with whitespace.
    EXPECT_EQ(Trim(" \t\r\n ab c \x01"), "ab c");
    EXPECT_EQ(Trim("   "), "");
    // Only ASCII letters change; bytes such as \xe9 pass as they are.
    EXPECT_EQ(AsciiUpperCase("ab.tac\xe9"), "AB.TAC\xe9");
    EXPECT_EQ(AsciiLowerCase("DISK1.ADF"), "disk1.adf");
    EXPECT_TRUE(AsciiSameText("Disk1.DSK", "disk1.dsk"));
    EXPECT_EQ(AnsiLowerCase("DISK1.ADF"), "disk1.adf");
    EXPECT_EQ(AnsiUpperCase("a.adf"), "A.ADF");
    // Undecodable bytes survive locale-aware case mapping.
    EXPECT_EQ(AnsiUpperCase(std::string("x\xff" "y")), std::string("X\xff" "Y"));
}

TEST(FileAccess, ErrorCodesOfOpen)
{
    TempDir Dir;
    EXPECT_EQ(CodeOf([&] { TBinaryFile F(Dir / "missing.tac", TBinaryFile::TMode::ReadOnly); }), 2);
    EXPECT_EQ(CodeOf([&] { TBinaryFile F(Dir / "nofolder/a.tac", TBinaryFile::TMode::ReadOnly); }), 3);
    // Opening a folder as a file gives 5, access refused.
    EXPECT_EQ(CodeOf([&] { TBinaryFile F(Dir.Path(), TBinaryFile::TMode::ReadOnly); }), 5);
    EXPECT_EQ(CodeOf([&] { TBinaryFile F(Dir / "nofolder/a.tac", TBinaryFile::TMode::CreateOrEmpty); }), 3);
    // A pipe named like a file is refused at once instead of waiting for a
    // writer, and never replaced by a file.
    ASSERT_EQ(mkfifo((Dir / "pipe.adf").c_str(), 0600), 0);
    // Opening the fifo for reading or writing returns 5 at once instead of blocking until a writer
    // appears.
    EXPECT_EQ(CodeOf([&] { TBinaryFile F(Dir / "pipe.adf", TBinaryFile::TMode::ReadOnly); }), 5);
    EXPECT_EQ(CodeOf([&] { TBinaryFile F(Dir / "pipe.adf", TBinaryFile::TMode::ReadWrite); }), 5);
    const unsigned char Byte = 0;
    // A whole-file write refuses the fifo too, so it is never replaced by a regular file.
    EXPECT_EQ(CodeOf([&] { WriteFileWhole(Dir / "pipe.adf", &Byte, 1); }), 5);
    // Mode bits bind only some users, so this case runs just where PermissionsApply holds.
    if (PermissionsApply()) {
        WriteBytes(Dir / "ro", {1});
        chmod((Dir / "ro").c_str(), 0444);
        EXPECT_EQ(CodeOf([&] { TBinaryFile F(Dir / "ro", TBinaryFile::TMode::ReadWrite); }), 5);
    }
}

TEST(FileAccess, ShortReadIsReadBeyondEnd)
{
    TempDir Dir;
    WriteBytes(Dir / "f", {1, 2, 3});
    TBinaryFile F(Dir / "f", TBinaryFile::TMode::ReadOnly);
    EXPECT_EQ(F.Size(), 3);
    F.Seek(1);
    unsigned char Buf[4];
    // After seeking to 1 only two bytes remain; asking for four fails with code 100.
    EXPECT_EQ(CodeOf([&] { F.BlockRead(Buf, 4); }), 100);
}

TEST(AtomicWrite, ReplacesKeepsModeAndLeavesNoTemporary)
{
    TempDir Dir;
    const std::string Path = Dir / "t.tac";
    WriteBytes(Path, {9, 9, 9, 9, 9});
    chmod(Path.c_str(), 0640);
    const unsigned char Data[3] = {1, 2, 3};
    // The write replaces the contents while the earlier mode 0640 survives and no temporary file
    // is left beside it.
    WriteFileWhole(Path, Data, 3);
    EXPECT_EQ(ReadBytes(Path), (Bytes{1, 2, 3}));
    struct stat St;
    ASSERT_EQ(stat(Path.c_str(), &St), 0);
    EXPECT_EQ(St.st_mode & 0777, 0640u);
    EXPECT_EQ(ListDir(Dir.Path()), std::vector<std::string>{"t.tac"});
}

TEST(AtomicWrite, FollowsSymbolicLinks)
{
    TempDir Dir;
    WriteBytes(Dir / "real", {0});
    // A relative link; the write must go to its target and leave the link itself in place.
    ASSERT_EQ(symlink("real", (Dir / "link").c_str()), 0);
    const unsigned char Data[2] = {7, 8};
    WriteFileWhole(Dir / "link", Data, 2);
    struct stat St;
    ASSERT_EQ(lstat((Dir / "link").c_str(), &St), 0);
    EXPECT_TRUE(S_ISLNK(St.st_mode));
    EXPECT_EQ(ReadBytes(Dir / "real"), (Bytes{7, 8}));
}

TEST(AtomicWrite, RefusalsChangeNothing)
{
    TempDir Dir;
    const unsigned char Data[2] = {7, 8};
    // A missing folder gives 3 and a folder as target gives 5, with nothing created.
    EXPECT_EQ(CodeOf([&] { WriteFileWhole(Dir / "no/such.tac", Data, 2); }), 3);
    EXPECT_EQ(CodeOf([&] { WriteFileWhole(Dir.Path(), Data, 2); }), 5);
    if (!PermissionsApply())
        GTEST_SKIP() << "permissions do not apply to this user";
    const std::string Path = Dir / "ro.tac";
    WriteBytes(Path, {1, 2, 3});
    chmod(Path.c_str(), 0444);
    EXPECT_EQ(CodeOf([&] { WriteFileWhole(Path, Data, 2); }), 5);
    // The refused write leaves the old contents and no stray file.
    EXPECT_EQ(ReadBytes(Path), (Bytes{1, 2, 3}));
    EXPECT_EQ(ListDir(Dir.Path()), std::vector<std::string>{"ro.tac"});
}

TEST(AtomicWrite, ReadOnlyFolderIsRewrittenInPlace)
{
    if (!PermissionsApply())
        GTEST_SKIP() << "permissions do not apply to this user";
    TempDir Dir;
    const std::string Sub = Dir / "ro";
    ASSERT_EQ(mkdir(Sub.c_str(), 0700), 0);
    WriteBytes(Sub + "/f", {1, 2, 3, 4});
    struct stat Before;
    ASSERT_EQ(stat((Sub + "/f").c_str(), &Before), 0);
    // Mode 0500 lets nothing new be made in the folder, so no copy can go beside the file.
    chmod(Sub.c_str(), 0500);
    // No copy can be made beside the file, but the file itself may be written.
    const unsigned char Data[2] = {7, 8};
    WriteFileWhole(Sub + "/f", Data, 2);
    EXPECT_EQ(ReadBytes(Sub + "/f"), (Bytes{7, 8}));
    struct stat After;
    ASSERT_EQ(stat((Sub + "/f").c_str(), &After), 0);
    // The same inode shows the file was written in place rather than replaced by a renamed copy.
    EXPECT_EQ(After.st_ino, Before.st_ino);
    EXPECT_EQ(ListDir(Sub), std::vector<std::string>{"f"});
    // Restores write access so the TempDir can be removed.
    chmod(Sub.c_str(), 0700);
}

// The rule for the program's own files under the user's folders: a link, or a
// file with other names, is written through only when it leads to a regular
// file that reads as the program's own of that kind.
TEST(OwnFiles, ALinkIsWrittenThroughOnlyToTheProgramsOwnFile)
{
    TempDir Dir;
    // A file counts as the program's own when its text starts with "# mine\n".
    const auto Own = [](const std::string& Text) { return Text.rfind("# mine\n", 0) == 0; };
    const size_t MaxSize = 64;
    WriteBytes(Dir / "own", Bytes{'#', ' ', 'm', 'i', 'n', 'e', '\n', 'x', '=', '1', '\n'});
    WriteBytes(Dir / "notes", Bytes{'d', 'e', 'a', 'r', ' ', 'd', 'i', 'a', 'r', 'y', '\n'});
    Bytes Large{'#', ' ', 'm', 'i', 'n', 'e', '\n'};
    // Starts like an own file but is one byte over MaxSize.
    Large.resize(MaxSize + 1, 'x');
    WriteBytes(Dir / "large", Large);
    ASSERT_EQ(::mkdir((Dir / "folder").c_str(), 0700), 0);
    ASSERT_EQ(::mkfifo((Dir / "fifo").c_str(), 0600), 0);
    WriteBytes(Dir / "plain", Bytes{'?'});
    WriteBytes(Dir / "twice-own", Bytes{'#', ' ', 'm', 'i', 'n', 'e', '\n'});
    // Hard links give both files a second name: the own one may still be written, the notes may
    // not.
    ASSERT_EQ(::link((Dir / "twice-own").c_str(), (Dir / "twice-own-too").c_str()), 0);
    ASSERT_EQ(::link((Dir / "notes").c_str(), (Dir / "notes-too").c_str()), 0);
    struct Row {
        const char* Name;
        const char* LinksTo; // null: the name is not a link
        bool MayWrite;
    };
    const Row Rows[] = {
        {"missing", nullptr, true},
        {"plain", nullptr, true}, // the program's name for its file: replaced whatever it holds
        {"to-own", "own", true},
        {"to-link-to-own", "to-own", true},
        {"to-notes", "notes", false},
        {"dangling", "nowhere", false},
        {"to-folder", "folder", false},
        {"to-large", "large", false},
        {"to-fifo", "fifo", false}, // and no wait for a writer
        {"to-null", "/dev/null", false},
        {"fifo", nullptr, false},
        {"folder", nullptr, false},
        {"twice-own", nullptr, true},
        {"notes-too", nullptr, false},
    };
    for (const Row& R : Rows) {
        if (R.LinksTo) {
            // Each link is made just before its check.
            ASSERT_EQ(::symlink(R.LinksTo, (Dir / R.Name).c_str()), 0) << R.Name;
        }
        EXPECT_EQ(MayWriteOwnFile(Dir / R.Name, MaxSize, Own), R.MayWrite) << R.Name;
    }
    // An empty path is refused.
    EXPECT_FALSE(MayWriteOwnFile("", MaxSize, Own));
}
