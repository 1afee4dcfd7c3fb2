// new, export, import, diff, and what every command shares: help, version,
// usage errors, error messages.
#include "CliRunner.h"

#include "platform/Errors.h"
#include "tactics/GameStates.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Drives vorn-tac as a separate process through RunTac. Each test checks the exit status, standard
// output and standard error together, then the files left on disk, so a failing command is shown
// to write nothing. MakeJson builds the export format apart from the tool, and SetPlayer and
// SetFrame return mutators that break one field for the import tests. Usage errors exit 2. File
// and data errors exit 1, except under diff, which exits 2 for them and 1 when the files differ.
// Commands is the list the help text must name, each after a newline and two spaces.
const char* const Commands[] = {"new", "list", "extract", "insert", "render",
                                "sheet", "export", "import", "diff", "check"};

// The JSON of a set, built here independently of the tool, then changed by
// Mutate to make a broken one.
std::string MakeJson(const tTactics& T, const std::function<void(QJsonObject&, QJsonArray&)>& Mutate = {})
{
    QJsonArray Frames;
    for (int F = 1; F <= FrameCount; ++F) {
        int S, Z;
        // StateAndZoneOfFrame fills S and Z for frame F. S indexes GameStates for the state name
        // that import checks against the frame.
        StateAndZoneOfFrame(F, S, Z);
        QJsonArray Players;
        for (int P = 1; P <= PlayerCount; ++P)
            Players.append(QJsonObject{{"shirt", P + 1}, {"x", T.At(P, F).X}, {"y", T.At(P, F).Y}});
        Frames.append(QJsonObject{{"frame", F}, {"state", GameStates[S].Name}, {"zone", Z}, {"players", Players}});
    }
    QJsonObject Root{{"format", "vorn-tactics"}, {"version", 1}};
    // Mutate runs before the frames are stored in Root. It can change root keys and the frames
    // list, but it cannot drop the "frames" key: any value it sets there is overwritten.
    if (Mutate)
        Mutate(Root, Frames);
    Root["frames"] = Frames;
    return QJsonDocument(Root).toJson().toStdString();
}

// Changes one player's value in one frame (both 1-based, as in the file).
std::function<void(QJsonObject&, QJsonArray&)> SetPlayer(int Frame, int Index, const char* Key, QJsonValue V)
{
    return [=](QJsonObject&, QJsonArray& Frames) {
        // Qt JSON values come out as copies, so each level is read out, changed and written back
        // in turn. Changing P alone would leave Frames as it was.
        QJsonObject F = Frames[Frame - 1].toObject();
        QJsonArray Players = F["players"].toArray();
        QJsonObject P = Players[Index - 1].toObject();
        // An undefined V removes the key, which tests a missing field. A null QJsonValue is kept
        // and tests a field present but not a number.
        if (V.isUndefined())
            P.remove(QLatin1String(Key));
        else
            P[QLatin1String(Key)] = V;
        Players[Index - 1] = P;
        F["players"] = Players;
        Frames[Frame - 1] = F;
    };
}

std::function<void(QJsonObject&, QJsonArray&)> SetFrame(int Frame, const char* Key, QJsonValue V)
{
    return [=](QJsonObject&, QJsonArray& Frames) {
        // Same read, change and write-back pattern as SetPlayer, one level higher.
        QJsonObject F = Frames[Frame - 1].toObject();
        F[QLatin1String(Key)] = V;
        Frames[Frame - 1] = F;
    };
}

std::string Text(const Bytes& B)
{
    return std::string(B.begin(), B.end());
}

} // namespace

TEST(CliTool, VersionAndHelp)
{
    TRun R = RunTac({"--version"});
    EXPECT_EQ(R.Exit, 0);
    // The expected version comes from the build macro, so the test follows the project's version.
    EXPECT_EQ(R.Out, std::string("vorn-tac ") + VORN_PROJECT_VERSION + "\n");
    EXPECT_EQ(R.Err, "");

    for (const char* Arg : {"--help", "-h"}) {
        R = RunTac({Arg});
        EXPECT_EQ(R.Exit, 0) << Describe(R);
        EXPECT_EQ(R.Out.rfind("usage: vorn-tac COMMAND", 0), 0u) << R.Out;
        for (const char* C : Commands)
            EXPECT_NE(R.Out.find(std::string("\n  ") + C + " "), std::string::npos) << C;
    }
    // Help wins over everything else on the command's line, and writes nothing.
    TempDir Dir;
    for (const char* C : Commands) {
        // --help comes after a file argument and before an unknown option, yet it still wins: exit
        // 0, the command's own usage, and nothing is created in Dir.
        R = RunTac({C, Dir / "a", "--help", "--bogus"});
        EXPECT_EQ(R.Exit, 0) << C << Describe(R);
        EXPECT_EQ(R.Out.rfind(std::string("usage: vorn-tac ") + C + " ", 0), 0u) << R.Out;
        EXPECT_EQ(R.Err, "");
    }
    EXPECT_TRUE(ListDir(Dir.Path()).empty());
}

TEST(CliTool, WrongCommandLinesAreUsageErrors)
{
    TempDir Dir;
    const std::string Tac = Dir / "a.tac";
    CreateTacticsFile(Tac);
    // Kept to show at the end that no failing command touched a.tac.
    const Bytes Before = ReadBytes(Tac);
    const std::string Png = Dir / "o.png";
    struct TCase {
        std::vector<std::string> Args;
        std::string Message; // the first line of standard error
        std::string Usage;   // the second
    };
    // Each case breaks one rule of the command line. Message and Usage must be the whole of
    // standard error, as two lines.
    const TCase Cases[] = {
        {{"frobnicate"}, "vorn-tac: unknown command 'frobnicate'", "usage: vorn-tac COMMAND [ARGUMENTS] (see --help)"},
        {{"new"}, "vorn-tac: new: too few arguments", "usage: vorn-tac new [-f] [--formation NAME] FILE"},
        {{"new", Tac, Tac}, "vorn-tac: new: too many arguments", "usage: vorn-tac new [-f] [--formation NAME] FILE"},
        {{"export", Tac, "--bogus"}, "vorn-tac: export: unknown option --bogus", "usage: vorn-tac export FILE [-o OUT.json]"},
        {{"export", Tac, "-o"}, "vorn-tac: export: -o needs a value", "usage: vorn-tac export FILE [-o OUT.json]"},
        {{"export", Tac, "-o", Png, "-o", Png}, "vorn-tac: export: -o is given twice", "usage: vorn-tac export FILE [-o OUT.json]"},
        {{"list", "--all=yes", "x.adf"}, "vorn-tac: list: --all takes no value", "usage: vorn-tac list [--all] [--json] IMAGE"},
        {{"diff", Tac}, "vorn-tac: diff: too few arguments", "usage: vorn-tac diff [--quiet] A B"},
        {{"import", Tac}, "vorn-tac: import: too few arguments", "usage: vorn-tac import [-f] IN.json FILE"},
        {{"insert", "x.adf", "A.TAC", Tac, "abcdef"}, "vorn-tac: insert: NAME must be at most five characters",
         "usage: vorn-tac insert IMAGE ENTRY FILE NAME"},
        {{"sheet", Tac}, "vorn-tac: sheet: -o OUT.png is required", "usage: vorn-tac sheet FILE -o OUT.png"},
    };
    // Every render case shares this usage line, so its cases list only the text after "vorn-tac:
    // render: ".
    const std::string RenderUsage = "usage: vorn-tac render FILE -o OUT.png [--state S] [--zone Z] [--frame F] [--scale K]";
    // The --zone range follows the state: 1 to 12 without --state, 1 to 2 for Taking Corners, 1 to
    // 1 for state 16. A --state of 18 fails because only 0 to 17 and the state names are accepted.
    const std::vector<std::pair<std::vector<std::string>, std::string>> RenderCases = {
        {{"render", Tac}, "-o OUT.png is required"},
        {{"render", Tac, "-o", Png, "--frame", "3", "--state", "1"}, "--frame cannot be given with --state or --zone"},
        {{"render", Tac, "-o", Png, "--frame", "153"}, "--frame must be a whole number from 1 to 152"},
        {{"render", Tac, "-o", Png, "--zone", "13"}, "--zone must be a whole number from 1 to 12"},
        {{"render", Tac, "-o", Png, "--state", "Taking Corners", "--zone", "3"}, "--zone must be a whole number from 1 to 2"},
        {{"render", Tac, "-o", Png, "--state=16", "--zone=2"}, "--zone must be a whole number from 1 to 1"},
        {{"render", Tac, "-o", Png, "--state", "18"}, "--state must be 0 to 17 or the name of a game state, not '18'"},
        {{"render", Tac, "-o", Png, "--state", "Nobody"}, "--state must be 0 to 17 or the name of a game state, not 'Nobody'"},
        {{"render", Tac, "-o", Png, "--scale", "0"}, "--scale must be a whole number from 1 to 16"},
        {{"render", Tac, "-o", Png, "--scale", "2x"}, "--scale must be a whole number from 1 to 16"},
    };
    std::vector<TCase> All(std::begin(Cases), std::end(Cases));
    for (const auto& C : RenderCases)
        All.push_back({C.first, "vorn-tac: render: " + C.second, RenderUsage});
    for (const TCase& C : All) {
        const TRun R = RunTac(C.Args);
        EXPECT_EQ(R.Exit, 2) << C.Message << Describe(R);
        EXPECT_EQ(R.Err, C.Message + "\n" + C.Usage + "\n");
        EXPECT_EQ(R.Out, "");
    }
    EXPECT_EQ(ReadBytes(Tac), Before);
    // No case wrote o.png or any other file next to a.tac.
    EXPECT_EQ(ListDir(Dir.Path()), std::vector<std::string>{"a.tac"});
}

TEST(CliTactics, NewWritesTheDefaultLineUpAsCreateDoes)
{
    TempDir Dir;
    // core.tac is the reference the new command must match byte for byte.
    CreateTacticsFile(Dir / "core.tac");
    // Ten bytes of 0xEE are not a tactics file. The refusal below rests on the file existing, not
    // on what it holds.
    WriteBytes(Dir / "old.tac", Bytes(10, 0xEE));
    // An existing file is refused, named, and kept; --force replaces it.
    const TRun Refused = RunTac({"new", Dir / "old.tac"});
    EXPECT_EQ(Refused.Exit, 1) << Describe(Refused);
    EXPECT_EQ(Refused.Err, "vorn-tac: " + (Dir / "old.tac") + ": the file exists; give --force (-f) to replace it.\n");
    EXPECT_EQ(ReadBytes(Dir / "old.tac"), Bytes(10, 0xEE));
    for (const char* Name : {"new.tac", "old.tac", "-dash.tac"}) {
        // A name starting with '-' needs "--" so it is read as a file, so that run uses a relative
        // name in Dir and no --force, since the file does not exist yet. new.tac does not exist
        // either, so --force changes nothing there. old.tac is the case that is replaced.
        const TRun R = Name[0] == '-' ? RunTac({"new", "--", Name}, "", Dir.Path())
                                          : RunTac({"new", "--force", Dir / Name});
        EXPECT_EQ(R.Exit, 0) << Describe(R);
        // Success prints nothing on either stream.
        EXPECT_EQ(R.Out + R.Err, "");
        EXPECT_EQ(ReadBytes(Dir / Name), ReadBytes(Dir / "core.tac")) << Name;
    }
}

TEST(CliTactics, FileErrorsGiveTheWindowsMessages)
{
    TempDir Dir;
    const std::string Short = Dir / "short.tac";
    WriteBytes(Short, Bytes(6079, 0));
    CreateTacticsFile(Dir / "good.tac");
    struct TCase {
        std::vector<std::string> Args;
        std::string Err;
        int Exit;
    };
    // The same faults exit 1 under export, new and import but 2 under diff, where exit 1 means the
    // files differ.
    const TCase Cases[] = {
        {{"export", Dir / "missing.tac"}, "vorn-tac: " + (Dir / "missing.tac") + ": File not found.\n", 1},
        {{"export", Short}, "vorn-tac: " + Short + " is not a valid Tactics File.\n", 1},
        // Where the message alone would leave the user guessing, it says what is wrong.
        {{"new", Dir / "no/such/folder.tac"},
         "vorn-tac: " + (Dir / "no/such/folder.tac") + ": the folder " + (Dir / "no") + " does not exist.\n", 1},
        {{"new", Dir.Path()}, "vorn-tac: " + Dir.Path() + " is a folder, not a file.\n", 1},
        {{"export", Dir / "good.tac", "-o", Dir / "nofolder/x.json"},
         "vorn-tac: " + (Dir / "nofolder/x.json") + ": the folder " + (Dir / "nofolder") + " does not exist.\n", 1},
        {{"import", Dir / "missing.json", Dir / "x.tac"}, "vorn-tac: " + (Dir / "missing.json") + ": File not found.\n", 1},
        {{"diff", Dir / "good.tac", Short}, "vorn-tac: " + Short + " is not a valid Tactics File.\n", 2},
        {{"diff", Dir / "missing.tac", Dir / "good.tac"}, "vorn-tac: " + (Dir / "missing.tac") + ": File not found.\n", 2},
    };
    for (const TCase& C : Cases) {
        const TRun R = RunTac(C.Args);
        EXPECT_EQ(R.Exit, C.Exit) << C.Err << Describe(R);
        EXPECT_EQ(R.Err, C.Err);
        EXPECT_EQ(R.Out, "");
    }
    // No failing command left a file behind, not the JSON and not x.tac.
    EXPECT_EQ(ListDir(Dir.Path()), (std::vector<std::string>{"good.tac", "short.tac"}));
}

TEST(CliTactics, ExportImportRoundTripIsExactForRandomFiles)
{
    TempDir Dir;
    // Twelve random sets, so a fault in one field's range is unlikely to go unseen.
    for (unsigned Seed = 1; Seed <= 12; ++Seed) {
        const tTactics T = RandomTactics(Seed);
        const Bytes Original = TacticsFileBytes(T);
        WriteBytes(Dir / "a.tac", Original);

        // Standard output and -o give the same text, and it is the JSON the
        // format describes.
        const TRun Out = RunTac({"export", Dir / "a.tac"});
        ASSERT_EQ(Out.Exit, 0) << Describe(Out);
        const TRun ToFile = RunTac({"export", Dir / "a.tac", "-o", Dir / "a.json"});
        ASSERT_EQ(ToFile.Exit, 0) << Describe(ToFile);
        EXPECT_EQ(ToFile.Out + ToFile.Err, "");
        // Writing with -o gives exactly the bytes printed on standard output.
        EXPECT_EQ(Text(ReadBytes(Dir / "a.json")), Out.Out);
        // Compared as parsed documents, so only the values count and layout such as indentation
        // does not.
        EXPECT_EQ(QJsonDocument::fromJson(QByteArray::fromStdString(Out.Out)),
                  QJsonDocument::fromJson(QByteArray::fromStdString(MakeJson(T))))
            << Seed;

        // Back from the file, and from standard input.
        TRun R = RunTac({"import", "--force", Dir / "a.json", Dir / "b.tac"});
        ASSERT_EQ(R.Exit, 0) << Describe(R);
        EXPECT_EQ(ReadBytes(Dir / "b.tac"), Original) << Seed;
        // "-" reads the exported text from standard input. c.tac does not exist yet, so -f changes
        // nothing there.
        R = RunTac({"import", "-f", "-", Dir / "c.tac"}, Out.Out);
        ASSERT_EQ(R.Exit, 0) << Describe(R);
        EXPECT_EQ(ReadBytes(Dir / "c.tac"), Original) << Seed;
    }
}

TEST(CliTactics, ImportRefusesBrokenJsonSayingWhereAndWritesNothing)
{
    TempDir Dir;
    const tTactics T = RandomTactics(99);
    const std::string Target = Dir / "target.tac";
    // A different set is written to Target before each case, so any write to it would show.
    const Bytes Kept = TacticsFileBytes(RandomTactics(7));
    using TMutate = std::function<void(QJsonObject&, QJsonArray&)>;
    struct TCase {
        std::string Json;
        std::string Message; // after "vorn-tac: <file>: "
    };
    const auto Json = [&](TMutate M) { return MakeJson(T, M); };
    // Worked cases: F[7] = F[4] puts frame 5's entry at index 7, so frame 5 appears twice while
    // frame 8 is gone, and the duplicate is what is reported. removeAt(40) drops frame 41. Shirt 2
    // given to player 6 repeats player 1's shirt. A null shirt is "not a number", while a removed
    // one is "missing". 1e300 is printed as 1e+300.
    const std::vector<TCase> Cases = {
        {"{\"format\": \"vorn-tactics\",", "not valid JSON: unterminated object at line 1, column 27"},
        {"[1, 2]", "not a tactics object"},
        {Json([](QJsonObject& R, QJsonArray&) { R["format"] = "tactics"; }), "\"format\" is not \"vorn-tactics\""},
        {Json([](QJsonObject& R, QJsonArray&) { R["version"] = 2; }), "\"version\" is not 1, the only version known"},
        {Json([](QJsonObject&, QJsonArray& F) { F.removeLast(); }), "frame 152 is missing"},
        {Json([](QJsonObject&, QJsonArray& F) { F.removeAt(40); }), "frame 41 is missing"},
        {Json([](QJsonObject&, QJsonArray& F) { F[7] = F[4]; }), "frame 5 appears twice"},
        {Json(SetFrame(3, "frame", 0)), "entry 3 of \"frames\": \"frame\" is 0, not a frame number 1 to 152"},
        {Json(SetFrame(3, "frame", 153)), "entry 3 of \"frames\": \"frame\" is 153, not a frame number 1 to 152"},
        {Json(SetFrame(3, "frame", "3")), "entry 3 of \"frames\": \"frame\" is not a number"},
        {Json(SetFrame(150, "zone", 2)), "frame 150: \"zone\" is 2, not 1"},
        {Json(SetFrame(146, "state", "Taking Corners")), "frame 146: \"state\" is not \"Defending Corners\""},
        {Json(SetFrame(9, "players", 7)), "frame 9: \"players\" is not a list"},
        {Json(SetPlayer(12, 6, "shirt", 2)), "frame 12, shirt 2 appears twice"},
        {Json(SetPlayer(12, 6, "shirt", QJsonValue(QJsonValue::Undefined))), "frame 12, player 6: \"shirt\" is missing"},
        {Json(SetPlayer(12, 6, "shirt", QJsonValue())), "frame 12, player 6: \"shirt\" is not a number"},
        {Json(SetPlayer(12, 6, "shirt", 12)), "frame 12, player 6: \"shirt\" is 12, not a shirt number 2 to 11"},
        {Json([](QJsonObject&, QJsonArray& F) {
             QJsonObject O = F[99].toObject();
             QJsonArray P = O["players"].toArray();
             // Index 5 of frame 100's players holds shirt 7, which is what the message names.
             P.removeAt(5);
             O["players"] = P;
             F[99] = O;
         }),
         "frame 100, shirt 7 is missing"},
        {Json(SetPlayer(77, 6, "x", 32768)), "frame 77, shirt 7: \"x\" is 32768, outside the signed 16-bit range -32768 to 32767"},
        {Json(SetPlayer(77, 10, "y", -32769)), "frame 77, shirt 11: \"y\" is -32769, outside the signed 16-bit range -32768 to 32767"},
        {Json(SetPlayer(1, 1, "y", 1e300)), "frame 1, shirt 2: \"y\" is 1e+300, outside the signed 16-bit range -32768 to 32767"},
        {Json(SetPlayer(77, 6, "x", 1.5)), "frame 77, shirt 7: \"x\" is not a whole number"},
        {Json(SetPlayer(77, 6, "x", "12")), "frame 77, shirt 7: \"x\" is not a number"},
        {Json(SetPlayer(77, 6, "y", QJsonValue(QJsonValue::Undefined))), "frame 77, shirt 7: \"y\" is missing"},
    };
    for (const TCase& C : Cases) {
        WriteBytes(Dir / "in.json", Bytes(C.Json.begin(), C.Json.end()));
        WriteBytes(Target, Kept);
        // Target exists and no --force is given, yet the JSON fault is the error reported, and
        // Target keeps its bytes.
        TRun R = RunTac({"import", Dir / "in.json", Target});
        EXPECT_EQ(R.Exit, 1) << C.Message << Describe(R);
        EXPECT_EQ(R.Err, "vorn-tac: " + ErrorBoxText(Dir / "in.json" + ": " + C.Message) + "\n");
        EXPECT_EQ(ReadBytes(Target), Kept) << C.Message;
        // From standard input the message names "standard input", and the new target must not
        // appear.
        R = RunTac({"import", "-", Dir / "new.tac"}, C.Json);
        EXPECT_EQ(R.Err, "vorn-tac: " + ErrorBoxText("standard input: " + C.Message) + "\n");
        EXPECT_FALSE(Exists(Dir / "new.tac"));
    }
    // Only the two files the test wrote itself remain.
    EXPECT_EQ(ListDir(Dir.Path()), (std::vector<std::string>{"in.json", "target.tac"}));

    // Order of frames and players and the descriptive fields are free.
    const std::string Shuffled = Json([](QJsonObject&, QJsonArray& F) {
        QJsonArray Reversed;
        for (int I = F.size() - 1; I >= 0; --I) {
            QJsonObject O = F[I].toObject();
            O.remove("state");
            O.remove("zone");
            QJsonArray P = O["players"].toArray(), Back;
            for (int J = P.size() - 1; J >= 0; --J)
                Back.append(P[J]);
            O["players"] = Back;
            Reversed.append(O);
        }
        F = Reversed;
    });
    const TRun R = RunTac({"import", "--force", "-", Target}, Shuffled);
    EXPECT_EQ(R.Exit, 0) << Describe(R);
    EXPECT_EQ(ReadBytes(Target), TacticsFileBytes(T));
}

// Nesting is refused while the text is read, before the nested values are
// built: 16 MB of "[" (under the size limit) costs about what its text does.
// The peak is the child's own (ru_maxrss from wait4), so a sanitizer build of
// the tests is measured apart from the tool it runs.
TEST(CliTactics, DeepJsonIsRefusedWithLittleMemory)
{
    TempDir Dir;
    // 16 << 20 is 16,777,216 bytes, all '['.
    WriteBytes(Dir / "deep.json", Bytes(16u << 20, '['));
    // The child execs the tool directly, so the usage that wait4 returns is the tool's own and not
    // the test's.
    const pid_t Child = fork();
    ASSERT_GE(Child, 0);
    if (Child == 0) {
        // Output is sent to /dev/null so a long message cannot fill a pipe and block the child.
        const int Null = open("/dev/null", O_WRONLY);
        dup2(Null, 1);
        dup2(Null, 2);
        execl(VORN_TAC_PATH, "vorn-tac", "import", (Dir / "deep.json").c_str(), (Dir / "out.tac").c_str(),
              static_cast<char*>(nullptr));
        // If exec fails, exit 127 makes the status check below fail.
        _exit(127);
    }
    int Status = 0;
    rusage Usage{};
    ASSERT_EQ(wait4(Child, &Status, 0, &Usage), Child);
    ASSERT_TRUE(WIFEXITED(Status));
    EXPECT_EQ(WEXITSTATUS(Status), 1);
    // Refused before the nesting costs memory: a few times the file's size
    // (the address sanitizer's shadow and quarantine several times more); it
    // took gigabytes when the depth was not capped.
#if defined(__SANITIZE_ADDRESS__)
    constexpr long PeakKiB = 1024 * 1024;
#else
    // ru_maxrss is in KiB, so this is 256 MiB, sixteen times the file's size.
    constexpr long PeakKiB = 256 * 1024;
#endif
    EXPECT_LT(Usage.ru_maxrss, PeakKiB) << "peak resident size in KiB";
    EXPECT_FALSE(Exists(Dir / "out.tac"));
    // The 65th '[' goes past 64 levels, so the error is at column 65 and the ']' is never reached.
    const TRun R = RunTac({"import", "-", Dir / "out.tac"}, std::string(100, '[') + "]");
    EXPECT_EQ(R.Err, "vorn-tac: standard input: not valid JSON: lists and objects nested deeper than 64 levels at line 1, "
                     "column 65.\n");
}

// A pipe given by name (/dev/stdin, <(...), a FIFO) is read as standard input
// is; a FIFO named as the output is written straight through, and refused at
// once, saying why, when no program reads it.
TEST(CliTactics, PipesByNameAreReadAsStandardInputAndWrittenThrough)
{
    TempDir Dir;
    ASSERT_EQ(RunTac({"new", Dir / "t.tac"}).Exit, 0);
    // t.tac and t.json are the references each pipe row must reproduce.
    ASSERT_EQ(RunTac({"export", Dir / "t.tac", "-o", Dir / "t.json"}).Exit, 0);
    ASSERT_EQ(mkfifo((Dir / "in").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo((Dir / "out").c_str(), 0600), 0);
    const auto Bash = [&](const std::string& Line) {
        // TAC holds the tool's path in single quotes so each line can write "$TAC". Every line
        // runs in Dir, so the names are relative.
        return RunProgram("/bin/bash", {"-c", "TAC='" VORN_TAC_PATH "'; " + Line}, "", Dir.Path());
    };
    const struct {
        std::string Line;
        std::string Made; // the tactics file written, "" for none
    } Rows[] = {
        {"\"$TAC\" import <(cat t.json) a.tac", "a.tac"},
        {"cat t.json | \"$TAC\" import /dev/stdin b.tac", "b.tac"},
        {"cat t.json > in & \"$TAC\" import in c.tac", "c.tac"},
        {"\"$TAC\" diff <(cat t.tac) /dev/stdin < t.tac", ""},
        {"\"$TAC\" export <(cat t.tac) | cmp - t.json", ""},
    };
    for (const auto& Row : Rows) {
        const TRun R = Bash(Row.Line);
        EXPECT_EQ(R.Exit, 0) << Row.Line << Describe(R);
        EXPECT_EQ(R.Out + R.Err, "") << Row.Line;
        if (!Row.Made.empty())
            EXPECT_EQ(ReadBytes(Dir / Row.Made), ReadBytes(Dir / "t.tac")) << Row.Line;
    }
    // Nobody reads the FIFO: refused at once, nothing waits.
    TRun R = RunTac({"new", Dir / "out"});
    EXPECT_EQ(R.Exit, 1);
    EXPECT_EQ(R.Err, "vorn-tac: " + (Dir / "out") + ": no program reads this pipe; start the one that reads it first.\n");
    // A reader (here the shell, holding it open): the bytes go through.
    R = Bash("exec 3<>out; \"$TAC\" new out && head -c 6080 <&3 | cmp - t.tac");
    EXPECT_EQ(R.Exit, 0) << Describe(R);
    EXPECT_EQ(R.Out + R.Err, "");
}

TEST(CliTactics, DiffPrintsOneLinePerChangedPlayer)
{
    TempDir Dir;
    tTactics A;
    FillDefaultTactics(A);
    SaveTactics(Dir / "a.tac", A);
    struct TCase {
        std::function<void(tTactics&)> Change;
        std::string Out;
    };
    // Lines come out by frame, then by shirt, not in the order of the changes: frame 152 is
    // changed first and printed last. The old values are the default line-up's, x = 101 × (shirt -
    // 2) at y 1376, e.g. 505 for shirt 7 and 909 for shirt 11.
    const TCase Cases[] = {
        {[](tTactics&) {}, ""},
        {[](tTactics& T) { T.At(6, 12) = {120, 200}; },
         "frame 12, No Possession, zone 12, shirt 7: 505,1376 -> 120,200\n"},
        {[](tTactics& T) {
             T.At(10, 152) = {-32768, 32767};
             T.At(1, 150) = {0, 0};
             T.At(2, 150) = {101, 1375};
             T.At(1, 146) = {5, 1376};
         },
         "frame 146, Defending Corners, zone 2, shirt 2: 0,1376 -> 5,1376\n"
         "frame 150, Defending Goal Kick, zone 1, shirt 2: 0,1376 -> 0,0\n"
         "frame 150, Defending Goal Kick, zone 1, shirt 3: 101,1376 -> 101,1375\n"
         "frame 152, Defending Kick-off, zone 1, shirt 11: 909,1376 -> -32768,32767\n"},
    };
    for (const TCase& C : Cases) {
        tTactics B = A;
        C.Change(B);
        SaveTactics(Dir / "b.tac", B);
        const TRun R = RunTac({"diff", Dir / "a.tac", Dir / "b.tac"});
        // diff exits 0 for equal files and 1 when any line is printed.
        EXPECT_EQ(R.Exit, C.Out.empty() ? 0 : 1) << Describe(R);
        EXPECT_EQ(R.Out, C.Out);
        EXPECT_EQ(R.Err, "");
    }
    // Every position of two random sets differs: 1,520 lines.
    WriteBytes(Dir / "r.tac", TacticsFileBytes(RandomTactics(1)));
    const TRun R = RunTac({"diff", Dir / "a.tac", Dir / "r.tac"});
    EXPECT_EQ(R.Exit, 1);
    // 152 frames times 10 players gives 1,520 lines.
    EXPECT_EQ(std::count(R.Out.begin(), R.Out.end(), '\n'), 1520);
}

TEST(CliTactics, WritesAreAtomic)
{
    // When permissions do not stop this user, read-only files could be written and the test would
    // prove nothing.
    if (!PermissionsApply())
        GTEST_SKIP() << "file permissions do not apply to this user";
    TempDir Dir;
    CreateTacticsFile(Dir / "a.tac");
    WriteBytes(Dir / "ro.tac", TacticsFileBytes(RandomTactics(3)));
    WriteBytes(Dir / "ro.json", Bytes{'{', '}'});
    chmod((Dir / "ro.tac").c_str(), 0444);
    chmod((Dir / "ro.json").c_str(), 0444);
    // The same JSON is given on standard input to every run; only import reads it.
    const std::string Json = MakeJson(RandomTactics(4));
    for (const std::vector<std::string>& Args : std::vector<std::vector<std::string>>{
             {"new", "-f", Dir / "ro.tac"},
             {"import", "-f", "-", Dir / "ro.tac"},
             {"export", Dir / "a.tac", "-o", Dir / "ro.json"}}) {
        const TRun R = RunTac(Args, Json);
        EXPECT_EQ(R.Exit, 1) << Args[0];
        // Each write fails with the access message and exit 1 before the read-only target changes.
        EXPECT_EQ(R.Err, "vorn-tac: " + Args.back() + ": File access denied (Permission denied)\n");
    }
    EXPECT_EQ(ReadBytes(Dir / "ro.tac"), TacticsFileBytes(RandomTactics(3)));
    EXPECT_EQ(ReadBytes(Dir / "ro.json"), (Bytes{'{', '}'}));
    // Besides the targets keeping their bytes, no temporary or partial file is left in the folder.
    EXPECT_EQ(ListDir(Dir.Path()), (std::vector<std::string>{"a.tac", "ro.json", "ro.tac"}));
}
