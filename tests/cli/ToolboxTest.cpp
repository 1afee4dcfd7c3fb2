// vorn-tac among the shell's tools: standard streams, file names in errors,
// names in the image's encoding, no Qt for commands that paint nothing, and
// the conventions a shell user expects.
#include "CliRunner.h"

#include "platform/Errors.h"
#include "tactics/Mirror.h"
#include "tests/diskimage/ImageBuilder.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

std::string Text(const Bytes& B)
{
    return std::string(B.begin(), B.end());
}

Bytes BytesOf(const std::string& S)
{
    return Bytes(S.begin(), S.end());
}

// Runs a shell command line in Dir; TAC names the tool.
TRun Shell(const std::string& Line, const std::string& Dir, const std::string& Input = "")
{
    // The line runs under sh -c, so pipes, redirections such as >&- and $(printf ...)
    // substitutions are handled by the shell. The tool's path is bound once to the variable TAC,
    // so the lines write "$TAC". With plain sh, a pipeline's exit status is its last command's, so
    // a failure earlier in a pipe shows up only in the error text or the files it leaves behind.
    return RunProgram("/bin/sh", {"-c", "TAC='" VORN_TAC_PATH "'; " + Line}, Input, Dir);
}

// Runs the tool under a locale.
TRun RunTacIn(const char* Locale, const std::vector<std::string>& Args)
{
    // The locale is set through env for the child alone, so this test process keeps its own
    // locale; env then runs the tool with the remaining arguments.
    std::vector<std::string> All{std::string("LC_ALL=") + Locale, VORN_TAC_PATH};
    All.insert(All.end(), Args.begin(), Args.end());
    return RunProgram("/usr/bin/env", All);
}

// An image with names the game writes in ISO 8859-1: an e acute, a C1
// control character (taken by terminals as the start of a command) and DEL.
TImageBuilder Latin1Image()
{
    TImageBuilder B;
    // Each entry gets distinct contents TacticsBytes(N), so an extraction can be matched to its
    // entry by N. Starts count 32-byte units: the round-trip test overwrites at 1800 * 32.
    B.AddTactics("caf\xE9.tac", 200, TacticsBytes(1));
    B.AddTactics("x\x9By.tac", 600, TacticsBytes(2));
    B.AddTactics("d\x7F.tac", 1000, TacticsBytes(3));
    B.AddTactics("teamone.tac", 1400, TacticsBytes(4));
    return B;
}

} // namespace

TEST(CliToolbox, CommandsThatPaintNothingLoadNoQt)
{
    // ldd prints the shared libraries the binary would load. Finding libc shows that the listing
    // worked, so the missing "Qt" means none of Qt's libraries are linked at all.
    const TRun R = RunProgram("/usr/bin/ldd", {VORN_TAC_PATH});
    ASSERT_EQ(R.Exit, 0) << Describe(R);
    EXPECT_NE(R.Out.find("libc.so"), std::string::npos) << R.Out;
    EXPECT_EQ(R.Out.find("Qt"), std::string::npos) << R.Out;
}

TEST(CliToolbox, DashIsStandardInputOrOutputEverywhere)
{
    TempDir Dir;
    const tTactics T = RandomTactics(21);
    const Bytes Tac = TacticsFileBytes(T);
    WriteBytes(Dir / "a.tac", Tac);
    tTactics Default;
    FillDefaultTactics(Default);
    // The image is written before the cases so that its bytes can be fed as standard input, and so
    // the last check can show that no case altered it.
    const std::string Image = Latin1Image().Save(Dir / "disk1.adf");
    // The reference JSON comes from exporting by path; exporting the same bytes from "-" must give
    // identical text.
    const std::string Json = RunTac({"export", Dir / "a.tac"}).Out;
    const Bytes ImageBytes = ReadBytes(Image);
    struct TCase {
        std::vector<std::string> Args;
        std::string Input;
        Bytes Out;
    };
    // Each case gives the arguments, what goes to standard input, and the exact bytes expected on
    // standard output. In the check case, substr(Image.size()) drops the leading image path from
    // check's normal output and puts "standard input" in its place, so that output must start with
    // the file's name.
    const TCase Cases[] = {
        {{"new", "-"}, "", TacticsFileBytes(Default)},
        {{"import", Dir / "a.json", "-"}, "", Tac},
        {{"import", "-", "-"}, Json, Tac},
        {{"extract", Image, "teamone.tac", "-"}, "", TacticsBytes(4)},
        {{"extract", "-", "teamone.tac", "-"}, Text(ImageBytes), TacticsBytes(4)},
        {{"extract", Image, "teamone.tac", "/dev/stdout"}, "", TacticsBytes(4)},
        {{"export", "-"}, Text(Tac), BytesOf(Json)},
        {{"export", "-", "-o", "-"}, Text(Tac), BytesOf(Json)},
        {{"diff", "-", Dir / "a.tac"}, Text(Tac), {}},
        {{"list", "-"}, Text(ImageBytes), BytesOf(RunTac({"list", Image}).Out)},
        {{"check", "-"}, Text(ImageBytes), BytesOf("standard input" + RunTac({"check", Image}).Out.substr(Image.size()))},
    };
    // a.json must exist before the import case runs. It holds exactly the exported text, so
    // importing it must rebuild a.tac byte for byte.
    WriteBytes(Dir / "a.json", BytesOf(Json));
    for (const TCase& C : Cases) {
        // Every case runs inside Dir, so a case that wrote a file literally named "-" would show
        // up in the directory listing at the end.
        const TRun R = RunTac(C.Args, C.Input, Dir.Path());
        EXPECT_EQ(R.Exit, C.Args[0] == "check" ? 1 : 0) << C.Args[0] << Describe(R); // names under nine
        // Apart from warnings, standard error must stay empty even when data comes from or goes to
        // "-".
        EXPECT_EQ(WithoutWarnings(R.Err), "") << C.Args[0];
        EXPECT_EQ(BytesOf(R.Out), C.Out) << C.Args[0] << " " << C.Args.back();
    }
    // One standard input per command.
    const TRun Twice = RunTac({"diff", "-", "-"}, Text(Tac), Dir.Path());
    // Giving "-" twice is refused with status 2, as the other argument-level refusals in these
    // tests are, and before either side is compared.
    EXPECT_EQ(Twice.Exit, 2) << Describe(Twice);
    // rfind(..., 0) == 0 checks for a prefix: the message must open the error output, and usage
    // text may follow it.
    EXPECT_EQ(Twice.Err.rfind("vorn-tac: diff: standard input (\"-\") can be read only once\n", 0), 0u) << Twice.Err;
    // A short standard input is not a tactics file, and says so.
    const TRun Short = RunTac({"export", "-"}, "abc", Dir.Path());
    // Three bytes are too short for a tactics file. The error names the source as "standard
    // input", not as "-".
    EXPECT_EQ(Short.Exit, 1);
    EXPECT_EQ(Short.Err, "vorn-tac: standard input is not a valid Tactics File.\n");
    // Only the three files made here may remain, so no case left a stray or temporary file behind.
    EXPECT_EQ(ListDir(Dir.Path()), (std::vector<std::string>{"a.json", "a.tac", "disk1.adf"}));
    EXPECT_EQ(ReadBytes(Image), ImageBytes);
}

TEST(CliToolbox, JsonPipelineThroughJq)
{
    TempDir Dir;
    tTactics T = RandomTactics(22);
    WriteBytes(Dir / "a.tac", TacticsFileBytes(T));
    // Move shirt 7 of frame 12 with jq, back to a tactics file on standard output.
    const TRun R = Shell("\"$TAC\" export a.tac | jq '(.frames[] | select(.frame == 12) | .players[] | "
                         "select(.shirt == 7)) |= (.x = 100 | .y = 200)' | \"$TAC\" import - - > b.tac",
                         Dir.Path());
    // The pipeline's status is that of the final import, so the exact bytes of b.tac below are
    // what catch a failure earlier in the pipe.
    ASSERT_EQ(R.Exit, 0) << Describe(R);
    EXPECT_EQ(WithoutWarnings(R.Err), "");
    // The expected set moves the slot At(6, 12), the one the test pairs with the JSON's frame 12,
    // shirt 7, to the same 100, 200 the jq filter writes.
    T.At(6, 12) = {100, 200};
    EXPECT_EQ(ReadBytes(Dir / "b.tac"), TacticsFileBytes(T));
    EXPECT_EQ(ListDir(Dir.Path()), (std::vector<std::string>{"a.tac", "b.tac"}));
}

// An entry out of the image, edited with jq, and back over the same entry:
// only its data change, its name and the references stay.
TEST(CliToolbox, EntryRoundTripThroughAPipe)
{
    TempDir Dir;
    tTactics T = RandomTactics(23);
    TImageBuilder B = Latin1Image();
    const Bytes Before = TacticsFileBytes(T);
    B.AddTactics("team1.tac", 1800, Before);
    // The reference at 300000 names the entry by disk and name, and put must leave it unchanged
    // byte for byte.
    B.PutReference(300000, "[disk1]team1.tac");
    B.Save(Dir / "d.adf");
    const TRun R = Shell("\"$TAC\" extract d.adf team1.tac - | \"$TAC\" export - | jq '(.frames[] | "
                         "select(.frame == 12) | .players[] | select(.shirt == 7)) |= (.x = 100 | .y = 200)' | "
                         "\"$TAC\" import - - | \"$TAC\" put d.adf team1.tac -",
                         Dir.Path());
    ASSERT_EQ(R.Exit, 0) << Describe(R);
    // A successful put prints nothing on either stream.
    EXPECT_EQ(R.Out + WithoutWarnings(R.Err), "");
    T.At(6, 12) = {100, 200};
    const Bytes After = TacticsFileBytes(T);
    // This makes sure the edit really changed the data, so the byte comparison below can tell a
    // rewrite from a no-op.
    ASSERT_NE(After, Before);
    Bytes Expected = B.Image;
    // The expected image is the builder's image with only the entry's data replaced at its start,
    // 1800 * 32 bytes in. The directory, the other entries and the reference all stay as built.
    std::copy(After.begin(), After.end(), Expected.begin() + 1800 * 32);
    EXPECT_EQ(ReadBytes(Dir / "d.adf"), Expected);
    EXPECT_EQ(ListDir(Dir.Path()), std::vector<std::string>{"d.adf"});
}

TEST(CliToolbox, ErrorsNameTheFile)
{
    TempDir Dir;
    CreateTacticsFile(Dir / "a.tac");
    const std::string Image = Latin1Image().Save(Dir / "disk1.adf");
    struct TCase {
        std::string Line; // run by the shell in Dir
        std::string Err;
        int Exit;
    };
    // Each case runs in Dir through the shell. A missing file is status 2 for diff but 1 for
    // insert. ">&-" closes standard output, so the first write fails with errno 9 (EBADF), and the
    // message names "standard output".
    const TCase Cases[] = {
        {"\"$TAC\" diff a.tac missing.tac", "vorn-tac: missing.tac: File not found.\n", 2},
        {"\"$TAC\" list /tmp", "vorn-tac: /tmp is a folder, not a file.\n", 1},
        {"\"$TAC\" insert disk1.adf teamone.tac nofile.tac abc", "vorn-tac: nofile.tac: File not found.\n", 1},
        {"\"$TAC\" list disk1.adf >&-", "vorn-tac: standard output: I/O error 9 (Bad file descriptor)\n", 1},
        {"\"$TAC\" new - >&-", "vorn-tac: standard output: I/O error 9 (Bad file descriptor)\n", 1},
    };
    for (const TCase& C : Cases) {
        const TRun R = Shell(C.Line, Dir.Path());
        EXPECT_EQ(R.Exit, C.Exit) << C.Line << Describe(R);
        EXPECT_EQ(R.Err, C.Err) << C.Line;
    }
    // No case creates a file; for example, insert's new name abc never reaches the disk.
    EXPECT_EQ(ListDir(Dir.Path()), (std::vector<std::string>{"a.tac", "disk1.adf"}));
}

TEST(CliToolbox, NamesAreShownAndTypedAsUtf8)
{
    TempDir Dir;
    const std::string Image = Latin1Image().Save(Dir / "disk1.adf");
    TRun R = RunTac({"list", Image});
    EXPECT_EQ(R.Exit, 0) << Describe(R);
    // Plain list upper-cases each name and turns the ISO 8859-1 e acute into UTF-8 (C3 A9). The C1
    // control and DEL are shown as a backslash escape, whose x stays lower-case.
    EXPECT_EQ(R.Out, "CAF\xC3\xA9.TAC\nX\\x9BY.TAC\nD\\x7F.TAC\nTEAMONE.TAC\n");
    R = RunTac({"list", "--all", Image});
    // With --all, each row gives the position, the name as stored (lower case), the start and the
    // size, separated by tabs; every entry built here shows a size of 6080.
    EXPECT_EQ(R.Out, "1\tcaf\xC3\xA9.tac\t200\t6080\n2\tx\\x9By.tac\t600\t6080\n3\td\\x7F.tac\t1000\t6080\n"
                     "4\tteamone.tac\t1400\t6080\n");
    // Every listed name types back, in any locale.
    const std::pair<const char*, uint8_t> Typed[] = {
        {"caf\xC3\xA9.tac", 1}, {"CAF\xC3\xA9.TAC", 1}, {"x\\x9by.tac", 2}, {"X\\x9BY.TAC", 2}, {"d\\x7F.tac", 3}};
    for (const auto& T : Typed)
        for (const char* Locale : {"C", "C.UTF-8"}) {
            // Upper or lower case, and either case of hex digits in an escape, find the same entry
            // under both the C and the UTF-8 locale.
            R = RunTacIn(Locale, {"extract", Image, T.first, "-"});
            EXPECT_EQ(R.Exit, 0) << T.first << Describe(R);
            EXPECT_EQ(BytesOf(R.Out), TacticsBytes(T.second)) << T.first << " " << Locale;
        }
    // A name no entry can hold, and bytes that are not UTF-8.
    R = RunTac({"extract", Image, "\xE2\x82\xAC.tac", "-"});
    EXPECT_EQ(R.Err, "vorn-tac: Cannot find Tactics file \xE2\x82\xAC.tac in ADF File; its tactics entries: "
                     "'CAF\xC3\xA9.TAC', 'X\\x9BY.TAC', 'D\\x7F.TAC', TEAMONE.TAC.\n");
    // printf '\351' passes a single raw byte E9, which is not valid UTF-8, so the argument is
    // refused as a usage error with status 2.
    R = Shell("\"$TAC\" extract disk1.adf \"$(printf 'caf\\351.tac')\" -", Dir.Path());
    EXPECT_EQ(R.Exit, 2);
    EXPECT_EQ(R.Err.rfind("vorn-tac: extract: ENTRY is not UTF-8 text\n", 0), 0u) << R.Err;
    // Messages show an entry's name as list does, never its raw bytes.
    TImageBuilder Bad = Latin1Image();
    // The added entry has a size of 6079, not the 6080 the valid entries show, and its name mixes
    // a C1 control with a raw e acute.
    Bad.AddEntry("z\x9B\xE9.tac", 2000, 6079);
    Bad.Save(Image);
    // The typed name spells the C1 control as an escape and the e acute as UTF-8. The error then
    // shows the name in list's form.
    R = RunTac({"extract", Image, "z\\x9B\xC3\xA9.tac", "-"});
    EXPECT_EQ(R.Err, "vorn-tac: ADF File Z\\x9B\xC3\xA9.TAC is an invalid Tactics file.\n");
}

TEST(CliToolbox, ShortNamesAreTheSameBytesInEveryLocale)
{
    TempDir Dir;
    TImageBuilder B;
    B.AddTactics("teamone.tac", 200, TacticsBytes(1));
    WriteBytes(Dir / "mine.tac", TacticsBytes(9));
    struct TCase {
        std::string Name;
        // Each accepted name is lower-cased, turned into ISO 8859-1 and padded with spaces to five
        // characters before ".tac". For example, "Éqi" becomes E9 'q' 'i' ' ' ' ' ".tac", nine
        // bytes.
        std::string Written; // the nine bytes of the new name, "" when refused
        std::string Err;
    };
    const std::string CannotWrite =
        " cannot be written in VORN!: use letters, digits and Western European characters only.\n";
    const TCase Cases[] = {
        {"abcd\xC3\xA9", "abcd\xE9.tac", ""},
        {"\xC3\x89qi", "\xE9qi  .tac", ""},
        {"\xC5\xB8x", "\xFFx   .tac", ""}, // Y with diaeresis lower-cases into ISO 8859-1
        {"a\nb", "", "vorn-tac: The name a\\x0Ab" + CannotWrite},
        {"a\xC2\x9B" "b", "", "vorn-tac: The name a\\xC2\\x9Bb" + CannotWrite},
    };
    for (const TCase& C : Cases)
        for (const char* Locale : {"C", "C.UTF-8"}) {
            // The image is saved again for each case and locale, so every insert starts from the
            // same image with teamone.tac as entry 0.
            const std::string Image = B.Save(Dir / "disk1.adf");
            const TRun R = RunTacIn(Locale, {"insert", Image, "teamone.tac", Dir / "mine.tac", C.Name});
            EXPECT_EQ(R.Err, C.Err) << C.Name << " " << Locale;
            const Bytes After = ReadBytes(Image);
            if (C.Written.empty()) {
                EXPECT_EQ(R.Exit, 1);
                EXPECT_EQ(After, B.Image);
                continue;
            }
            EXPECT_EQ(R.Exit, 0) << Describe(R);
            // Only the first nine bytes at entry 0's offset are compared: the new name as stored.
            EXPECT_EQ(Text(Bytes(After.begin() + EntryOffsetOf(0), After.begin() + EntryOffsetOf(0) + 9)), C.Written)
                << C.Name << " " << Locale;
        }
    // Bytes that are not UTF-8 (the shell passes them as they are).
    B.Save(Dir / "disk1.adf");
    // printf '\377' passes a single byte FF. The message shows it as U+00FF in UTF-8 (C3 BF), and
    // the image is left untouched.
    const TRun Raw = Shell("\"$TAC\" insert disk1.adf teamone.tac mine.tac \"$(printf 'ab\\377')\"", Dir.Path());
    EXPECT_EQ(Raw.Exit, 1);
    EXPECT_EQ(Raw.Err, "vorn-tac: The name ab\xC3\xBF" + CannotWrite);
    EXPECT_EQ(ReadBytes(Dir / "disk1.adf"), B.Image);

    // What was inserted as "café" is found again by its typed name.
    const std::string Image = B.Save(Dir / "disk1.adf");
    ASSERT_EQ(RunTac({"insert", Image, "teamone.tac", Dir / "mine.tac", "caf\xC3\xA9"}).Exit, 0);
    // The name was stored padded to five characters, so typing it back needs the padding space
    // before ".tac".
    const TRun R = RunTac({"extract", Image, "caf\xC3\xA9 .tac", "-"});
    EXPECT_EQ(R.Exit, 0) << Describe(R);
    EXPECT_EQ(BytesOf(R.Out), TacticsBytes(9));
}

TEST(CliToolbox, JsonWithARepeatedKeyIsRefusedSayingWhere)
{
    TempDir Dir;
    CreateTacticsFile(Dir / "a.tac");
    const std::string Json = RunTac({"export", Dir / "a.tac"}).Out;
    struct TCase {
        std::string From, To; // the first occurrence of From becomes To
        std::string Message;
    };
    const TCase Cases[] = {
        {"{\"shirt\": 2, \"x\": 0,", "{\"shirt\": 2, \"x\": 0, \"x\": 123,", "frame 1, shirt 2: \"x\" appears twice"},
        {"{\"shirt\": 3,", "{\"shirt\": 3, \"shirt\": 4,", "frame 1, player 2: \"shirt\" appears twice"},
        {"\"frames\": [", "\"frames\": 5, \"frames\": [", "\"frames\" appears twice"},
        {"\"zone\": 1,", "\"zone\": 1, \"zone\": 1,", "frame 1: \"zone\" appears twice"},
        {"{\"frame\": 1,", "{\"frame\": 1, \"frame\": 2,", "entry 1 of \"frames\": \"frame\" appears twice"},
    };
    for (const TCase& C : Cases) {
        std::string Broken = Json;
        // Only the first occurrence of From is replaced, so exactly one key is doubled. The
        // message places it by frame and shirt, by player position when the doubled key is the
        // shirt itself, or by its place in "frames".
        Broken.replace(Broken.find(C.From), C.From.size(), C.To);
        const TRun R = RunTac({"import", "-", Dir / "b.tac"}, Broken);
        EXPECT_EQ(R.Exit, 1) << C.Message;
        EXPECT_EQ(R.Err, "vorn-tac: standard input: " + C.Message + ".\n");
    }
    // Every refused import stops before writing, so the output file never appears.
    EXPECT_FALSE(Exists(Dir / "b.tac"));
}

TEST(CliToolbox, ConventionsOfTheShell)
{
    TempDir Dir;
    CreateTacticsFile(Dir / "a.tac");
    tTactics T;
    FillDefaultTactics(T);
    T.At(1, 1) = {1, 1};
    SaveTactics(Dir / "b.tac", T);

    // With no arguments, the usage goes to standard error with status 2, and nothing goes to
    // standard output.
    TRun R = RunTac({});
    EXPECT_EQ(R.Exit, 2);
    EXPECT_EQ(R.Out, "");
    EXPECT_NE(R.Err.find("commands: new list extract insert"), std::string::npos) << R.Err;
    for (const std::vector<std::string>& Args : std::vector<std::vector<std::string>>{{"-V"}, {"--version"}}) {
        R = RunTac(Args);
        EXPECT_EQ(R.Out, std::string("vorn-tac ") + VORN_PROJECT_VERSION + "\n");
    }
    R = RunTac({"help", "diff"});
    EXPECT_EQ(R.Exit, 0);
    // "help diff" prints the same text as "diff --help", with the usage line first.
    EXPECT_EQ(R.Out, RunTac({"diff", "--help"}).Out);
    EXPECT_EQ(R.Out.rfind("usage: vorn-tac diff [--quiet] A B\n", 0), 0u);
    R = RunTac({"help", "nothing"});
    EXPECT_EQ(R.Exit, 2);

    // diff --quiet says it by the exit status only.
    for (const char* Quiet : {"--quiet", "-q"}) {
        // b.tac differs from a.tac in frame 1, so --quiet gives status 1 with nothing printed, and
        // comparing a.tac with itself gives 0.
        R = RunTac({"diff", Quiet, Dir / "a.tac", Dir / "b.tac"});
        EXPECT_EQ(R.Exit, 1);
        EXPECT_EQ(R.Out + R.Err, "");
        EXPECT_EQ(RunTac({"diff", Quiet, Dir / "a.tac", Dir / "a.tac"}).Exit, 0);
    }
    // -oFILE, -o FILE and --output=FILE are one option.
    const std::string Json = RunTac({"export", Dir / "a.tac"}).Out;
    for (const std::vector<std::string>& Args : std::vector<std::vector<std::string>>{
             {"-o" + (Dir / "x1.json")}, {"-o", Dir / "x2.json"}, {"--output=" + (Dir / "x3.json")},
             {"--output", Dir / "x4.json"}}) {
        std::vector<std::string> All{"export", Dir / "a.tac"};
        All.insert(All.end(), Args.begin(), Args.end());
        // Each spelling writes to its own file, so the check below proves that every form took
        // effect, not just the last one.
        R = RunTac(All);
        EXPECT_EQ(R.Exit, 0) << Describe(R);
    }
    for (const char* Name : {"x1.json", "x2.json", "x3.json", "x4.json"})
        EXPECT_EQ(Text(ReadBytes(Dir / Name)), Json) << Name;

    // The states and where their zones lie.
    R = RunTac({"states"});
    EXPECT_EQ(R.Exit, 0);
    // The zone diagram's rows must match the twelve-zone layout read from the top: 12 8 4 first
    // and 9 5 1 last.
    EXPECT_NE(R.Out.find("14     Defending Goal Kick         1      150\n"), std::string::npos) << R.Out;
    EXPECT_NE(R.Out.find("|   12   |    8   |    4   |"), std::string::npos);
    EXPECT_NE(R.Out.find("|    9   |    5   |    1   |"), std::string::npos);
}

TEST(CliToolbox, JsonListAndCheck)
{
    TempDir Dir;
    TImageBuilder B = Latin1Image();
    // A second entry with the same name comes later, so lookups by name reach entry 4 and check
    // reports this one as hidden by it.
    B.AddTactics("teamone.tac", 2000, TacticsBytes(5)); // hidden by entry 4
    const std::string Image = B.Save(Dir / "disk1.adf");
    TRun R = RunTac({"list", "--json", Image});
    EXPECT_EQ(R.Exit, 0);
    const QJsonArray Names = QJsonDocument::fromJson(QByteArray::fromStdString(R.Out)).array();
    ASSERT_EQ(Names.size(), 5);
    EXPECT_EQ(Names[0].toString(), QString::fromUtf8("CAF\xC3\xA9.TAC"));
    EXPECT_EQ(Names[1].toString(), QString::fromUcs4(U"X\u009BY.TAC"));
    EXPECT_EQ(R.Out.find("\xC2\x9B"), std::string::npos) << "a C1 control reached the output raw";
    R = RunTac({"list", "--all", "--json", Image});
    const QJsonArray All = QJsonDocument::fromJson(QByteArray::fromStdString(R.Out)).array();
    ASSERT_EQ(All.size(), 5);
    // With --all, the name is the stored one, lower case with a real DEL character rather than
    // list's escaped form.
    EXPECT_EQ(All[2].toObject(), (QJsonObject{{"position", 3}, {"name", "d\x7F.tac"}, {"start", 1000}, {"size", 6080}}));

    R = RunTac({"check", "--json", Image});
    // The image can be read but has problems, so check gives status 1 with "ok" false. An
    // unreadable image gives 2.
    EXPECT_EQ(R.Exit, 1);
    const QJsonObject Check = QJsonDocument::fromJson(QByteArray::fromStdString(R.Out)).object();
    EXPECT_EQ(Check["directory_entries"].toInt(), 5);
    EXPECT_EQ(Check["tactics_entries"].toInt(), 5);
    EXPECT_EQ(Check["ok"].toBool(), false);
    const QJsonArray Entries = Check["entries"].toArray();
    ASSERT_EQ(Entries.size(), 5);
    EXPECT_EQ(Entries[3].toObject()["replaceable"].toBool(), true);
    EXPECT_EQ(Entries[4].toObject()["hidden_by"].toInt(), 4);
    EXPECT_EQ(Entries[4].toObject()["extractable"].toBool(), false);
    EXPECT_EQ(Entries[0].toObject()["problems"].toArray(), (QJsonArray{"name shorter than nine characters"}));
    // An image that cannot be read at all.
    WriteBytes(Dir / "bad.adf", Bytes(100, 0));
    EXPECT_EQ(RunTac({"check", "--json", Dir / "bad.adf"}).Exit, 2);
}

TEST(CliToolbox, PictureFormatFollowsTheName)
{
    TempDir Dir;
    CreateTacticsFile(Dir / "a.tac");
    for (const char* Name : {"a.png", "a.bmp", "a.JPG"}) {
        // Render is asked to paint with no display present. Whatever the extension, the picture
        // must come out at 254 x 366.
        const TRun R = RunTac({"render", Dir / "a.tac", "-o", Dir / Name}, "", "", /*NoDisplay=*/true);
        EXPECT_EQ(R.Exit, 0) << Name << Describe(R);
        const QImage Got(QString::fromStdString(Dir / Name));
        EXPECT_EQ(Got.size(), QSize(254, 366)) << Name;
    }
    EXPECT_EQ(Text(ReadBytes(Dir / "a.bmp")).substr(0, 2), "BM");
    TRun R = RunTac({"render", Dir / "a.tac", "-o", "-"}, "", "", /*NoDisplay=*/true);
    EXPECT_EQ(R.Exit, 0);
    // With "-", the picture goes to standard output as PNG, byte for byte the same as the a.png
    // written by name.
    EXPECT_EQ(R.Out.substr(0, 8), "\x89PNG\r\n\x1A\n");
    EXPECT_EQ(BytesOf(R.Out), ReadBytes(Dir / "a.png"));
    R = RunTac({"sheet", Dir / "a.tac", "-o", Dir / "a.xyz"});
    // An unknown extension is a usage error, refused before anything is written.
    EXPECT_EQ(R.Exit, 2);
    EXPECT_EQ(R.Err.rfind("vorn-tac: sheet: pictures of type .xyz cannot be written (known: ", 0), 0u) << R.Err;
    EXPECT_FALSE(Exists(Dir / "a.xyz"));
}

TEST(CliToolbox, MirrorRewritesOrWritesElsewhere)
{
    TempDir Dir;
    tTactics T;
    FillDefaultTactics(T);
    T.At(1, 1) = {100, 200};   // No Possession, zone 1
    T.At(2, 145) = {10, 20};   // Defending Corners, zone 1
    SaveTactics(Dir / "a.tac", T);
    // The tool mirrors with the pairs it finds in the file.
    const TPairs Pairs = InferPairs(T);
    tTactics Whole = T;
    MirrorTactics(Whole, Pairs);
    tTactics Corners = T;
    MirrorState(Corners, 12, Pairs);

    TRun R = RunTac({"mirror", Dir / "a.tac", "-o", Dir / "b.tac"});
    EXPECT_EQ(R.Exit, 0) << Describe(R);
    EXPECT_EQ(ReadBytes(Dir / "b.tac"), TacticsFileBytes(Whole));
    EXPECT_EQ(ReadBytes(Dir / "a.tac"), TacticsFileBytes(T));
    // The second run finds b.tac from the first and refuses, because --force was not given.
    R = RunTac({"mirror", Dir / "a.tac", "-o", Dir / "b.tac"});
    EXPECT_EQ(R.Exit, 1);
    EXPECT_EQ(R.Err, "vorn-tac: " + (Dir / "b.tac") + ": the file exists; give --force (-f) to replace it.\n");
    // Mirroring only "Defending Corners" from standard input writes the result to standard output.
    R = RunTac({"mirror", "--state", "Defending Corners", "-"}, Text(TacticsFileBytes(T)));
    EXPECT_EQ(BytesOf(R.Out), TacticsFileBytes(Corners));
    // Without -o the file itself, and twice gives it back.
    ASSERT_EQ(RunTac({"mirror", Dir / "a.tac"}).Exit, 0);
    EXPECT_EQ(ReadBytes(Dir / "a.tac"), TacticsFileBytes(Whole));
    // Mirroring is its own inverse with these pairs, so a second run in place restores the
    // original bytes.
    ASSERT_EQ(RunTac({"mirror", Dir / "a.tac"}).Exit, 0);
    EXPECT_EQ(ReadBytes(Dir / "a.tac"), TacticsFileBytes(T));
    // A position with no mirror image: refused, the file untouched.
    T.At(3, 7) = {-32000, 0};
    SaveTactics(Dir / "far.tac", T);
    R = RunTac({"mirror", Dir / "far.tac"});
    EXPECT_EQ(R.Exit, 1);
    EXPECT_NE(R.Err.find("-32000"), std::string::npos) << R.Err;
    EXPECT_EQ(ReadBytes(Dir / "far.tac"), TacticsFileBytes(T));
    EXPECT_EQ(ListDir(Dir.Path()), (std::vector<std::string>{"a.tac", "b.tac", "far.tac"}));
}
