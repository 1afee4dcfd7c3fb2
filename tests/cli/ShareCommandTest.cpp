// share: files into links and links back into files, with the refusals of
// the other writing commands.
#include "CliRunner.h"

#include <sys/stat.h>

namespace {

// Returns the output up to its first newline, or the whole output if it has none.
std::string Line(const TRun& R)
{
    return R.Out.substr(0, R.Out.find('\n'));
}

// If stat fails, the zeroed struct makes this return 0.
ino_t Inode(const std::string& Path)
{
    struct stat St {};
    stat(Path.c_str(), &St);
    return St.st_ino;
}

} // namespace

TEST(CliShare, FilesGoIntoLinksAndComeBackByteForByte)
{
    TempDir Dir;
    const Bytes File = TacticsFileBytes(RandomTactics(3));
    // The name holds a non-ASCII letter and a space, which the link must percent-encode from
    // UTF-8: ü becomes %C3%BC and the space %20.
    WriteBytes(Dir / "Müller attack.tac", File);
    const TRun Fragment = RunTac({"share", Dir / "Müller attack.tac"});
    ASSERT_EQ(Fragment.Exit, 0) << Describe(Fragment);
    EXPECT_EQ(Fragment.Out.compare(0, 5, "#tac="), 0);
    EXPECT_EQ(Fragment.Out.substr(Fragment.Out.find('&')), "&name=M%C3%BCller%20attack.tac\n");
    // --page replaces the page's own fragment, "#x", with the tactic's fragment.
    const TRun Whole = RunTac({"share", "--page", "https://example.org/vorn.html#x", Dir / "Müller attack.tac"});
    EXPECT_EQ(Whole.Out, "https://example.org/vorn.html" + Fragment.Out);
    // Standard input has no name to give.
    const TRun Piped = RunTac({"share", "-"}, std::string(File.begin(), File.end()));
    // Standard input has no file name, so the link stops before the "&name=" part.
    EXPECT_EQ(Piped.Out, Fragment.Out.substr(0, Fragment.Out.find('&')) + "\n");

    // The fragment, the whole URL and the fragment without its leading '#' must all open to the
    // original bytes.
    for (const std::string& Link : {Line(Fragment), Line(Whole), Line(Fragment).substr(1)}) {
        const TRun Open = RunTac({"share", "--open", Link, "-o", Dir / "back.tac", "--force"});
        EXPECT_EQ(Open.Exit, 0) << Describe(Open);
        EXPECT_EQ(Open.Out + Open.Err, "");
        EXPECT_EQ(ReadBytes(Dir / "back.tac"), File);
    }
    const TRun ToStdout = RunTac({"share", "--open", Line(Fragment), "-o", "-"});
    EXPECT_EQ(ToStdout.Out, std::string(File.begin(), File.end()));
}

TEST(CliShare, BadLinksAndTakenFilesWriteNothing)
{
    TempDir Dir;
    const Bytes File = TacticsFileBytes(RandomTactics(4));
    WriteBytes(Dir / "a.tac", File);
    const std::string Link = Line(RunTac({"share", Dir / "a.tac"}));
    WriteBytes(Dir / "old.tac", Bytes(10, 0xEE));
    // The inode is kept to show that old.tac is never replaced by a new file.
    const ino_t Old = Inode(Dir / "old.tac");
    const struct {
        std::vector<std::string> Args;
        int Exit;
        std::string Err;
    } Rows[] = {
        {{"share", "--open", Link, "-o", Dir / "old.tac"}, 1,
         "vorn-tac: " + (Dir / "old.tac") + ": the file exists; give --force (-f) to replace it.\n"},
        {{"share", "--open", Link.substr(0, 40), "-o", Dir / "new.tac"}, 1,
         "vorn-tac: The link is damaged: its tactic cannot be decompressed (the link may have been cut short "
         "when it was copied).\n"},
        {{"share", "--open", "https://example.org/", "-o", Dir / "new.tac"}, 1,
         "vorn-tac: This is not a share link: it holds no tactic (no #tac= part).\n"},
        {{"share", "--open", "#tac=y0jNyclXKM8vyklRBAA", "-o", Dir / "new.tac"}, 1,
         "vorn-tac: The link's tactic is not a tactics file: it holds 12 bytes, not 6,080.\n"},
        {{"share", "--open", Link}, 2, "--open needs -o OUT.tac"},
        {{"share", "--open", Link, "-o", Dir / "new.tac", Dir / "a.tac"}, 2, "--open takes the link, and no FILE"},
        {{"share", Dir / "a.tac", "-o", Dir / "new.tac"}, 2, "-o and -f belong to --open LINK"},
        {{"share"}, 2, "too few arguments"},
        {{"share", Dir / "old.tac"}, 1, "is not a valid Tactics File"},
    };
    for (const auto& Row : Rows) {
        const TRun R = RunTac(Row.Args);
        EXPECT_EQ(R.Exit, Row.Exit) << Describe(R);
        EXPECT_NE(R.Err.find(Row.Err), std::string::npos) << Describe(R);
        EXPECT_EQ(R.Out, "");
    }
    EXPECT_EQ(ReadBytes(Dir / "old.tac"), Bytes(10, 0xEE));
    EXPECT_EQ(Inode(Dir / "old.tac"), Old);
    // Only the two files made by the test remain, so no refused run leaves new.tac or any other
    // file behind.
    EXPECT_EQ(ListDir(Dir.Path()), (std::vector<std::string>{"a.tac", "old.tac"}));
}
