// What the tool says and does for the usual mistakes and habits of its users:
// hints in its messages, short entry names typed back, the completion, mirror
// onto its own file, warnings for positions off the pitch, and the README's
// idiom for diff -q. Each runs the real executable on real files.
#include "CliRunner.h"

#include "tests/diskimage/ImageBuilder.h"

#include <chrono>
#include <cstdlib>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

std::string Text(const Bytes& B)
{
    return std::string(B.begin(), B.end());
}

TRun Shell(const std::string& Line, const std::string& Dir)
{
    return RunProgram("/bin/bash", {"-c", Line}, "", Dir);
}

std::string Folder(const std::string& Path)
{
    return Path.substr(0, Path.rfind('/'));
}

// The entries a short name is typed back to: a padded name as the insertion
// writes it, a padded name and a later entry of the unpadded one, and two
// padded names that read the same without padding.
TImageBuilder ShortNamesImage()
{
    TImageBuilder B;
    B.AddEntry("readme", 100, 500);
    B.AddTactics("att  .tac", 200, TacticsBytes(1));
    B.AddTactics("cd   .tac", 600, TacticsBytes(2));
    B.AddTactics("cd.tac", 1000, TacticsBytes(3));
    B.AddTactics("ef   .tac", 1400, TacticsBytes(4));
    B.AddTactics("ef  .tac", 1800, TacticsBytes(5));
    B.AddTactics("team1.tac", 2200, TacticsBytes(6));
    B.PutReference(300000, "[disk1]att  .tac");
    return B;
}

} // namespace

TEST(CliHints, MistakesGetMessagesThatSayWhatToDo)
{
    TempDir Dir;
    CreateTacticsFile(Dir / "team1.tac");
    ShortNamesImage().Save(Dir / "disk1.adf");
    WriteBytes(Dir / "bad.adf", Bytes(1000, 0));
    ASSERT_EQ(mkdir((Dir / "somefolder").c_str(), 0700), 0);
    const std::vector<std::string> Before = ListDir(Dir.Path());
    const Bytes Image = ReadBytes(Dir / "disk1.adf");
    struct TCase {
        std::vector<std::string> Args; // run in Dir
        int Exit;                      // as before the hints
        std::vector<std::string> Words;
    };
    const TCase Cases[] = {
        {{"lst", "disk1.adf"}, 2, {"unknown command 'lst'", "did you mean 'list'?"}},
        {{"exprot", "team1.tac"}, 2, {"did you mean 'export'?"}},
        {{"improt"}, 2, {"did you mean 'import'?"}},
        {{"mirorr", "team1.tac"}, 2, {"did you mean 'mirror'?"}},
        {{"ext"}, 2, {"did you mean 'extract'?"}},
        {{"help", "chek"}, 2, {"did you mean 'check'?"}},
        {{"frobnicate"}, 2, {"unknown command 'frobnicate'\n"}},
        {{"ex"}, 2, {"unknown command 'ex'\n"}}, // extract or export: no guess
        // The image after the entry or the file.
        {{"extract", "team1.tac", "disk1.adf", "x.tac"}, 1, {"team1.tac is not a disk image", "the image comes first"}},
        {{"extract", "-f", "team1.tac", "disk1.adf", "x.tac"}, 1, {"team1.tac is not a disk image"}},
        {{"insert", "team1.tac", "disk1.adf", "ATT.TAC", "new"}, 1, {"team1.tac is not a disk image", "insert IMAGE"}},
        {{"put", "team1.tac", "disk1.adf", "TEAM1.TAC"}, 1, {"team1.tac is not a disk image"}},
        // A broken image in its place keeps the windows' message.
        {{"extract", "bad.adf", "TEAM1.TAC", "x.tac"}, 1, {"bad.adf is not a valid ADF file of VORN! Disk 1."}},
        // A folder where a file belongs, read or written.
        {{"new", "somefolder"}, 1, {"vorn-tac: somefolder is a folder, not a file."}},
        {{"export", "somefolder"}, 1, {"somefolder is a folder"}},
        {{"mirror", "somefolder"}, 1, {"somefolder is a folder"}},
        {{"list", "somefolder"}, 1, {"somefolder is a folder"}},
        {{"extract", "-f", "disk1.adf", "TEAM1.TAC", "somefolder"}, 1, {"somefolder is a folder"}},
        {{"export", "team1.tac", "-o", "somefolder"}, 1, {"somefolder is a folder"}},
        // A folder that does not exist, named.
        {{"render", "team1.tac", "-o", "missing/deeper/x.png"}, 1,
         {"missing/deeper/x.png: the folder missing does not exist."}},
        {{"export", "team1.tac", "--output=nofolder/x.json"}, 1, {"the folder nofolder does not exist"}},
        {{"new", Dir / "gone/x.tac"}, 1, {"the folder " + (Dir / "gone") + " does not exist"}},
        {{"export", "nofolder/x.tac"}, 1, {"nofolder/x.tac: the folder nofolder does not exist"}},
        {{"export", "missing.tac"}, 1, {"vorn-tac: missing.tac: File not found."}},
        // A tactics file where JSON belongs, and JSON where a tactics file does.
        {{"import", "team1.tac", "x.tac"}, 1, {"team1.tac looks like a tactics file", "vorn-tac export team1.tac"}},
    };
    for (const TCase& C : Cases) {
        const TRun R = RunTac(C.Args, "", Dir.Path());
        std::string Line;
        for (const std::string& A : C.Args)
            Line += A + " ";
        EXPECT_EQ(R.Exit, C.Exit) << Line << Describe(R);
        EXPECT_EQ(R.Out, "") << Line;
        for (const std::string& W : C.Words)
            EXPECT_NE(R.Err.find(W), std::string::npos) << Line << "\nwants: " << W << "\ngot: " << R.Err;
        if (C.Args[0] == "frobnicate" || C.Args[0] == "ex")
            EXPECT_EQ(R.Err.find("did you mean"), std::string::npos) << R.Err;
    }
    EXPECT_EQ(ListDir(Dir.Path()), Before) << "no mistake writes a file";
    EXPECT_EQ(ReadBytes(Dir / "disk1.adf"), Image);

    // JSON given to a command that reads a tactics file.
    EXPECT_EQ(RunTac({"export", "team1.tac", "-o", "team1.json"}, "", Dir.Path()).Exit, 0);
    const TRun R = RunTac({"export", "team1.json"}, "", Dir.Path());
    EXPECT_EQ(R.Exit, 1);
    EXPECT_NE(R.Err.find("team1.json is not a valid Tactics File"), std::string::npos) << R.Err;
    EXPECT_NE(R.Err.find("vorn-tac import team1.json"), std::string::npos) << R.Err;
}

TEST(CliHints, ShortNamesAreTypedBack)
{
    TempDir Dir;
    const TImageBuilder B = ShortNamesImage();
    const std::string Image = B.Save(Dir / "disk1.adf");
    // list shows the names as stored.
    TRun R = RunTac({"list", Image});
    EXPECT_EQ(R.Out, "ATT  .TAC\nCD   .TAC\nCD.TAC\nEF   .TAC\nEF  .TAC\nTEAM1.TAC\n");
    const struct {
        const char* Typed;
        uint8_t Seed;
    } Rows[] = {
        {"att.tac", 1},    {"ATT.TAC", 1}, {"att  .tac", 1}, {"att .tac", 1},
        {"cd.tac", 3},     // an entry of the name itself comes first
        {"cd   .tac", 2},  // and the padded one is reached as stored
        {"ef.tac", 4},     // the first of two that read the same
        {"ef  .tac", 5},   // each reached as stored
        {"team1.tac", 6},
    };
    for (const auto& Row : Rows) {
        R = RunTac({"extract", Image, Row.Typed, "-"});
        EXPECT_EQ(R.Exit, 0) << Row.Typed << Describe(R);
        EXPECT_EQ(R.Out, Text(TacticsBytes(Row.Seed))) << Row.Typed;
    }
    R = RunTac({"extract", Image, "gh.tac", "-"});
    EXPECT_EQ(R.Exit, 1);
    // The entries that are there are named, as list prints them.
    EXPECT_EQ(R.Err, "vorn-tac: Cannot find Tactics file GH.TAC in ADF File; its tactics entries: 'ATT  .TAC', "
                     "'CD   .TAC', CD.TAC, 'EF   .TAC', 'EF  .TAC', TEAM1.TAC.\n");

    // put and insert reach the padded entry too.
    WriteBytes(Dir / "new.tac", TacticsBytes(9));
    R = RunTac({"put", Image, "att.tac", Dir / "new.tac"});
    ASSERT_EQ(R.Exit, 0) << Describe(R);
    Bytes Expected = B.Image;
    const Bytes Nine = TacticsBytes(9);
    std::copy(Nine.begin(), Nine.end(), Expected.begin() + 200 * 32);
    EXPECT_EQ(ReadBytes(Image), Expected);
    R = RunTac({"insert", Image, "att.tac", Dir / "new.tac", "zz"});
    ASSERT_EQ(R.Exit, 0) << Describe(R);
    R = RunTac({"list", Image});
    EXPECT_EQ(R.Out, "ZZ   .TAC\nCD   .TAC\nCD.TAC\nEF   .TAC\nEF  .TAC\nTEAM1.TAC\n");
    EXPECT_EQ(Text(ReadBytes(Image)).substr(300000, 17), std::string("[disk1]zz   .tac\0", 17));

    // A short name typed back: insert under it, then extract by it.
    R = RunTac({"insert", Image, "TEAM1.TAC", Dir / "new.tac", "att"});
    ASSERT_EQ(R.Exit, 0) << Describe(R);
    R = RunTac({"extract", Image, "att.tac", Dir / "x.tac"});
    EXPECT_EQ(R.Exit, 0) << Describe(R);
    EXPECT_EQ(ReadBytes(Dir / "x.tac"), Nine);
}

TEST(CliHints, CompletionFindsTheImageAfterOptionsAndQuotesPaddedNames)
{
    const char* const Library = "/usr/share/bash-completion/bash_completion";
    if (access(Library, R_OK) != 0)
        GTEST_SKIP() << "the bash-completion package is not installed";
    TempDir Dir;
    ShortNamesImage().Save(Dir / "disk1.adf");
    TImageBuilder Odd; // names a shell would expand, were they expanded
    Odd.AddTactics("${home}.tac", 200, TacticsBytes(1));
    Odd.AddTactics("a'b.tac", 600, TacticsBytes(2));
    Odd.Save(Dir / "odd.adf");
    // COMP_WORDS and COMP_CWORD set by hand, as bash sets them on Tab.
    const auto Complete = [&](const std::string& Words) {
        const std::string Line = "PATH='" + Folder(VORN_TAC_PATH) + "':$PATH; source " + Library +
                                 "; source '" VORN_SOURCE_DIR "/data/vorn-tac.bash-completion'; COMP_WORDS=(" +
                                 Words + "); COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMP_LINE=\"${COMP_WORDS[*]}\"; "
                                 "COMP_POINT=${#COMP_LINE}; _vorn_tac; ((${#COMPREPLY[@]})) && printf '%s\\n' \"${COMPREPLY[@]}\"; true";
        const TRun R = Shell(Line, Dir.Path());
        EXPECT_EQ(R.Exit, 0) << Describe(R);
        return R.Out;
    };
    const struct {
        std::string Words;
        std::string Offered;
    } Rows[] = {
        {"vorn-tac extract disk1.adf TE", "TEAM1.TAC\n"},
        {"vorn-tac extract -f disk1.adf TE", "TEAM1.TAC\n"},
        {"vorn-tac extract --force disk1.adf te", "TEAM1.TAC\n"},
        {"vorn-tac put -- disk1.adf te", "TEAM1.TAC\n"},
        {"vorn-tac insert disk1.adf at", "'ATT  .TAC'\n"},
        {"vorn-tac insert disk1.adf \\'at", "ATT  .TAC'\n"}, // a quote already open, closed
        {"vorn-tac extract disk1.adf C", "'CD   .TAC'\nCD.TAC\n"},
        {"vorn-tac extract -f disk1.adf ATT.TAC ''", ""},
        {"vorn-tac extract odd.adf ''", "'${HOME}.TAC'\nA\\'B.TAC\n"},
        {"vorn-tac lis", "list\n"},
        {"vorn-tac share --o", "--open\n--output\n"},
    };
    for (const auto& Row : Rows)
        EXPECT_EQ(Complete(Row.Words), Row.Offered) << Row.Words;
}

namespace {

// An interactive bash on a terminal of its own, typed at as a person types:
// readline, the completion and history expansion act as they do for a user.
class TTypedShell {
public:
    explicit TTypedShell(const std::string& Dir)
    {
        FChild = forkpty(&FTerminal, nullptr, nullptr, nullptr);
        if (FChild == 0) {
            if (chdir(Dir.c_str()) != 0)
                _exit(127);
            setenv("HOME", Dir.c_str(), 1);
            setenv("TERM", "dumb", 1);
            setenv("INPUTRC", "/dev/null", 1);
            setenv("HISTFILE", "/dev/null", 1);
            setenv("PS1", "$ ", 1);
            setenv("PATH", (Folder(VORN_TAC_PATH) + ":" + std::getenv("PATH")).c_str(), 1);
            execl("/bin/bash", "bash", "--norc", "--noprofile", "-i", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~TTypedShell()
    {
        if (FChild > 0) {
            kill(FChild, SIGKILL);
            waitpid(FChild, nullptr, 0);
        }
        if (FTerminal >= 0)
            close(FTerminal);
    }
    bool Started() const { return FChild > 0; }

    // Types Keys, then a line that prints a marker, and waits for the marker:
    // whatever the keys ran has ended by then.
    void Type(const std::string& Keys)
    {
        const std::string Marker = "typed-" + std::to_string(++FCount);
        Send(Keys + "echo typed-$((" + std::to_string(FCount) + "))\r");
        const auto Until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (FScreen.find(Marker + "\r\n") == std::string::npos && std::chrono::steady_clock::now() < Until) {
            pollfd P{FTerminal, POLLIN, 0};
            if (poll(&P, 1, 100) > 0) {
                char Buffer[4096];
                const ssize_t N = read(FTerminal, Buffer, sizeof Buffer);
                if (N <= 0)
                    break;
                FScreen.append(Buffer, static_cast<size_t>(N));
            }
        }
    }
    const std::string& Screen() const { return FScreen; }

private:
    void Send(const std::string& Keys)
    {
        for (size_t Done = 0; Done < Keys.size();) {
            const ssize_t N = write(FTerminal, Keys.data() + Done, Keys.size() - Done);
            if (N <= 0)
                return;
            Done += static_cast<size_t>(N);
        }
    }

    int FTerminal = -1;
    pid_t FChild = -1;
    int FCount = 0;
    std::string FScreen;
};

} // namespace

// Tab on an entry name inside an open quote, then Enter: the name reaches
// the tool as it is, and nothing in it is run or expanded by the shell.
TEST(CliHints, CompletionInsideAnOpenQuoteThenEnterTakesTheNameAsItIs)
{
    const char* const Library = "/usr/share/bash-completion/bash_completion";
    if (access(Library, R_OK) != 0)
        GTEST_SKIP() << "the bash-completion package is not installed";
    TempDir Dir;
    TImageBuilder Evil;
    const struct {
        std::string Name;  // in the image
        std::string Typed; // before Tab
        std::string Out;   // the file extracted
    } Rows[] = {
        {"$(>p).tac", "\"$(>p", "o1"},   // a substitution
        {"`>q`.tac", "\"`>", "o2"},      // the old form of it
        {"a\"b!c.tac", "\"a\\\"", "o3"}, // a quote and a history expansion
        {"\\$x.tac", "\"\\\\", "o4"},    // a backslash
        {"d'$(>r).tac", "'d", "o5"},     // a quote inside '
        {"e!f.tac", "'e", "o6"},
    };
    uint16_t Start = 200;
    for (const auto& Row : Rows) {
        Evil.AddTactics(Row.Name, Start, TacticsBytes(Start / 200));
        Start += 400;
    }
    Evil.Save(Dir / "evil.adf");
    TTypedShell Shell(Dir.Path());
    ASSERT_TRUE(Shell.Started());
    Shell.Type(std::string("source ") + Library + "; source '" VORN_SOURCE_DIR "/data/vorn-tac.bash-completion'\r");
    for (const auto& Row : Rows)
        // A blank after Tab: readline adds none where the word holds a backquote.
        Shell.Type("vorn-tac extract evil.adf " + Row.Typed + "\t " + Row.Out + "\r");
    for (const auto& Row : Rows)
        EXPECT_TRUE(Exists(Dir / Row.Out)) << Row.Name << "\n" << Shell.Screen();
    // What a substitution would have made.
    for (const char* Made : {"p", "P", "q", "Q", "r", "R"})
        EXPECT_FALSE(Exists(Dir / Made)) << Made << "\n" << Shell.Screen();
}

TEST(CliHints, MirrorOntoItsOwnFileRewritesIt)
{
    TempDir Dir;
    tTactics T;
    FillDefaultTactics(T);
    T.At(3, 12) = {100, 200};
    WriteBytes(Dir / "a.tac", TacticsFileBytes(T));
    ASSERT_EQ(link((Dir / "a.tac").c_str(), (Dir / "same.tac").c_str()), 0);
    WriteBytes(Dir / "other.tac", TacticsFileBytes(T));
    struct stat Before {};
    ASSERT_EQ(stat((Dir / "a.tac").c_str(), &Before), 0);
    const Bytes Once = ReadBytes(Dir / "a.tac");
    // What mirror FILE writes.
    WriteBytes(Dir / "b.tac", Once);
    ASSERT_EQ(RunTac({"mirror", Dir / "b.tac"}).Exit, 0);
    const Bytes Mirrored = ReadBytes(Dir / "b.tac");
    ASSERT_NE(Mirrored, Once);

    TRun R = RunTac({"mirror", "a.tac", "-o", "a.tac"}, "", Dir.Path());
    EXPECT_EQ(R.Exit, 0) << Describe(R);
    EXPECT_EQ(ReadBytes(Dir / "a.tac"), Mirrored);
    // Another name of the same file (a hard link, a path through ".").
    R = RunTac({"mirror", "a.tac", "-o", "./same.tac"}, "", Dir.Path());
    EXPECT_EQ(R.Exit, 0) << Describe(R);
    EXPECT_EQ(ReadBytes(Dir / "a.tac"), Once);
    struct stat After {};
    ASSERT_EQ(stat((Dir / "a.tac").c_str(), &After), 0);
    EXPECT_EQ(After.st_ino, Before.st_ino);
    EXPECT_EQ(After.st_nlink, 2u);
    // Another file is still refused unless forced.
    R = RunTac({"mirror", "a.tac", "-o", "other.tac"}, "", Dir.Path());
    EXPECT_EQ(R.Exit, 1);
    EXPECT_NE(R.Err.find("other.tac: the file exists"), std::string::npos) << R.Err;
    EXPECT_EQ(ReadBytes(Dir / "other.tac"), Once);
}

TEST(CliHints, PositionsOffThePitchAreWrittenWithAWarning)
{
    TempDir Dir;
    tTactics T;
    FillDefaultTactics(T);
    // The pitch's edges are on it.
    T.At(1, 1) = {0, 0};
    T.At(2, 1) = {912, 1392};
    T.At(6, 12) = {-5, 1376};   // shirt 7 of frame 12
    T.At(1, 100) = {300, 1393}; // shirt 2 of frame 100
    WriteBytes(Dir / "a.tac", TacticsFileBytes(T));
    ASSERT_EQ(RunTac({"export", "a.tac", "-o", "a.json"}, "", Dir.Path()).Exit, 0);
    TRun R = RunTac({"import", "a.json", "b.tac"}, "", Dir.Path());
    EXPECT_EQ(R.Exit, 0) << Describe(R);
    EXPECT_EQ(R.Err, "vorn-tac: warning: frame 12, shirt 7: -5,1376 lies off the pitch (x 0 to 912, y 0 to 1392); "
                     "written as given\n"
                     "vorn-tac: warning: frame 100, shirt 2: 300,1393 lies off the pitch (x 0 to 912, y 0 to 1392); "
                     "written as given\n");
    EXPECT_EQ(ReadBytes(Dir / "b.tac"), TacticsFileBytes(T));

    // Many: the first twenty and a count of the rest.
    WriteBytes(Dir / "r.tac", TacticsFileBytes(RandomTactics(5)));
    ASSERT_EQ(RunTac({"export", "r.tac", "-o", "r.json"}, "", Dir.Path()).Exit, 0);
    R = RunTac({"import", "r.json", "r2.tac"}, "", Dir.Path());
    EXPECT_EQ(R.Exit, 0) << Describe(R);
    EXPECT_EQ(static_cast<size_t>(std::count(R.Err.begin(), R.Err.end(), '\n')), 21u) << R.Err;
    EXPECT_NE(R.Err.find("vorn-tac: warning: and "), std::string::npos) << R.Err;
    EXPECT_EQ(ReadBytes(Dir / "r2.tac"), ReadBytes(Dir / "r.tac"));

    // A picture: only a player that falls outside it is named.
    T.At(6, 12) = {-100, 700};
    WriteBytes(Dir / "a.tac", TacticsFileBytes(T));
    R = RunTac({"render", "a.tac", "-o", "f12.png", "--frame", "12"}, "", Dir.Path(), /*NoDisplay=*/true);
    EXPECT_EQ(R.Exit, 0) << Describe(R);
    EXPECT_EQ(R.Err, "vorn-tac: warning: frame 12, shirt 7 at -100,700 falls outside the picture\n");
    EXPECT_TRUE(Exists(Dir / "f12.png"));
    R = RunTac({"render", "a.tac", "-o", "f1.png", "--frame", "1"}, "", Dir.Path(), /*NoDisplay=*/true);
    EXPECT_EQ(R.Exit, 0) << Describe(R);
    EXPECT_EQ(R.Err, "") << "the pitch's edges lie inside the picture";
    R = RunTac({"sheet", "a.tac", "-o", "s.png"}, "", Dir.Path(), /*NoDisplay=*/true);
    EXPECT_EQ(R.Exit, 0) << Describe(R);
    EXPECT_EQ(R.Err, "vorn-tac: warning: frame 12, shirt 7 at -100,700 falls outside the picture\n");

    // Where the coordinates are documented.
    R = RunTac({"help", "export"});
    for (const char* Words : {"912", "1392", "left touchline", "own goal line"})
        EXPECT_NE(R.Out.find(Words), std::string::npos) << Words << "\n" << R.Out;
}

TEST(CliHints, TheReadmesDiffIdiomTellsTroubleFromChange)
{
    // The README's line, run as written, on equal files, changed files and a
    // missing file.
    std::string Idiom;
    {
        const Bytes Readme = ReadBytes(VORN_SOURCE_DIR "/README.md");
        const std::string S = Text(Readme);
        const size_t At = S.find("vorn-tac diff -q ");
        ASSERT_NE(At, std::string::npos);
        Idiom = S.substr(At, S.find('\n', At) - At);
    }
    TempDir Dir;
    tTactics T;
    FillDefaultTactics(T);
    const auto Run = [&](const Bytes& Old, bool Missing) {
        WriteBytes(Dir / "attack.tac", TacticsFileBytes(T));
        if (Missing)
            unlink((Dir / "old.tac").c_str());
        else
            WriteBytes(Dir / "old.tac", Old);
        return Shell("PATH='" + Folder(VORN_TAC_PATH) + "':$PATH; " + Idiom, Dir.Path());
    };
    tTactics Changed = T;
    Changed.At(1, 1) = {1, 1};
    const TRun Same = Run(TacticsFileBytes(T), false);
    const TRun Differ = Run(TacticsFileBytes(Changed), false);
    const TRun Trouble = Run({}, true);
    EXPECT_EQ(Same.Out, "same\n") << Idiom << Describe(Same);
    EXPECT_EQ(Differ.Out, "changed\n") << Idiom << Describe(Differ);
    EXPECT_EQ(Trouble.Out, "") << Idiom << Describe(Trouble);
    EXPECT_NE(Trouble.Err.find("old.tac: File not found"), std::string::npos) << Trouble.Err;
    EXPECT_NE(Trouble.Err.find("diff failed"), std::string::npos) << Trouble.Err;
}
