// The design aids of vorn-tac: pairs, the mirror with pairs, fill,
// copy-state and the formations of new, run as the real tool.
#include "CliRunner.h"

#include "tactics/Fill.h"
#include "tactics/GameStates.h"
#include "tactics/Mirror.h"
#include "tactics/Pairs.h"
#include "tactics/Templates.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Turns file bytes into the stdin text of a run, byte for byte, for commands given '-'.
std::string Text(const Bytes& B)
{
    return std::string(B.begin(), B.end());
}

Bytes BytesOf(const std::string& S)
{
    return Bytes(S.begin(), S.end());
}

// A usage error: exit status 2, the message and the command's usage line.
void ExpectUsageError(const TRun& R, const std::string& Message, const std::string& Usage)
{
    EXPECT_EQ(R.Exit, 2) << Describe(R);
    // All of stderr must match: the message after the 'vorn-tac: ' prefix, then the usage line,
    // and nothing else.
    EXPECT_EQ(R.Err, "vorn-tac: " + Message + "\nusage: vorn-tac " + Usage + "\n");
    EXPECT_EQ(R.Out, "");
}

// A 4-4-2 whose "Player 2 has Possession" differs from its mirror image, so
// that mirroring shows.
tTactics Lopsided()
{
    tTactics T = MakeTemplate(0);
    T.At(1, FrameOf(2, 1)) = {100, 200};
    T.At(4, FrameOf(13, 1)) = {300, 400};
    return T;
}

// The usage lines the tool prints after a usage error of these commands; they must match character
// for character.
const char* const MirrorUsage = "mirror [-f] FILE [-o OUT] [--state S] [--pairs P]";
const char* const FillUsage = "fill [-f] FILE --state S --anchors Z,Z,... [-o OUT]";
const char* const CopyUsage = "copy-state [-f] FILE FROM TO[,TO...] [-o OUT]";

} // namespace

TEST(CliDesign, PairsPrintsWhatTheFileSuggests)
{
    TempDir Dir;
    tTactics Default;
    FillDefaultTactics(Default);
    SaveTactics(Dir / "default.tac", Default);
    SaveTactics(Dir / "433.tac", MakeTemplate(1));
    TRun R = RunTac({"pairs", Dir / "default.tac"});
    EXPECT_EQ(R.Exit, 0) << Describe(R);
    EXPECT_EQ(R.Out, "2:11 3:10 4:9 5:8 6:7\n");
    // '-' makes pairs read the file from standard input.
    R = RunTac({"pairs", "-"}, Text(ReadBytes(Dir / "433.tac")));
    // A shirt paired with itself, such as 6:6 or 9:9, is printed like any other pair.
    EXPECT_EQ(R.Out, "2:3 4:5 6:6 7:8 9:9 10:11\n");

    R = RunTac({"pairs", "--json", Dir / "433.tac"});
    EXPECT_EQ(R.Exit, 0) << Describe(R);
    const QJsonObject Json = QJsonDocument::fromJson(QByteArray::fromStdString(R.Out)).object();
    // The JSON names the file exactly as it was given on the command line.
    EXPECT_EQ(Json["file"].toString().toStdString(), Dir / "433.tac");
    const QJsonArray Pairs = Json["pairs"].toArray();
    const int Expected[][2] = {{2, 3}, {4, 5}, {6, 6}, {7, 8}, {9, 9}, {10, 11}};
    ASSERT_EQ(Pairs.size(), 6);
    for (int I = 0; I < 6; ++I) {
        EXPECT_EQ(Pairs[I].toArray()[0].toInt(), Expected[I][0]);
        EXPECT_EQ(Pairs[I].toArray()[1].toInt(), Expected[I][1]);
    }

    // A file too short to be a tactics file fails with exit 1 and the 'not a valid Tactics File'
    // message, not with a usage error.
    WriteBytes(Dir / "short.tac", Bytes(6079, 0));
    R = RunTac({"pairs", Dir / "short.tac"});
    EXPECT_EQ(R.Exit, 1);
    EXPECT_EQ(R.Err, "vorn-tac: " + (Dir / "short.tac") + " is not a valid Tactics File.\n");
    ExpectUsageError(RunTac({"pairs"}), "pairs: too few arguments", "pairs [--json] FILE");
}

TEST(CliDesign, MirrorUsesTheInferredPairsUnlessTold)
{
    TempDir Dir;
    const tTactics T = Lopsided();
    SaveTactics(Dir / "a.tac", T);
    struct Row {
        std::vector<std::string> Options;
        std::function<void(tTactics&)> Expected;
    };
    // Each lambda applies the library's own mirror to a copy of T, and the tool's output must
    // equal those bytes. The rows show that the default uses the pairs inferred from the file.
    // 'none' mirrors with no pairs, and a pair may be written either way round and separated by
    // spaces after '='. --state takes a name or a number.
    const Row Rows[] = {
        {{}, [](tTactics& M) { MirrorTactics(M, ParsePairs("2:3 4:5 6:7 8:9 10:11")); }},
        {{"--pairs", "none"}, [](tTactics& M) { MirrorTactics(M); }},
        {{"--pairs", "2:3,10:11"}, [](tTactics& M) { MirrorTactics(M, ParsePairs("2:3,10:11")); }},
        {{"--pairs=3:2 5:4"}, [](tTactics& M) { MirrorTactics(M, ParsePairs("2:3,4:5")); }},
        {{"--state", "Player 2 has Possession"}, [](tTactics& M) { MirrorState(M, 2, TemplatePairs(0)); }},
        {{"--state", "2", "--pairs", "none"}, [](tTactics& M) { MirrorState(M, 2); }},
        {{"--state", "Defending Corners", "--pairs", "5:6"},
         [](tTactics& M) { MirrorState(M, 12, ParsePairs("5:6")); }},
    };
    for (const Row& R : Rows) {
        // -f is needed because b.tac exists from the second row on.
        std::vector<std::string> Args{"mirror", Dir / "a.tac", "-f", "-o", Dir / "b.tac"};
        Args.insert(Args.end(), R.Options.begin(), R.Options.end());
        const TRun Run = RunTac(Args);
        EXPECT_EQ(Run.Exit, 0) << Describe(Run);
        tTactics Want = T;
        R.Expected(Want);
        // Args.back() labels a failure with the row's last option.
        EXPECT_EQ(ReadBytes(Dir / "b.tac"), TacticsFileBytes(Want)) << Args.back();
        // The source stays unchanged whenever -o names another file.
        EXPECT_EQ(ReadBytes(Dir / "a.tac"), TacticsFileBytes(T));
    }
    // "Player 2 has Possession" mirrored goes to shirt 3's state.
    TRun R = RunTac({"mirror", "--state", "2", "-"}, Text(TacticsFileBytes(T)));
    // The run above reads '-' and, with no -o, prints the mirrored set to standard output; it is
    // compared with a mirror of a copy.
    tTactics Out = T;
    // MirrorState returns the state it wrote: state 2 mirrored lands in state 3, the state of
    // shirt 3 under pair 2:3.
    EXPECT_EQ(MirrorState(Out, 2, TemplatePairs(0)), 3);
    EXPECT_EQ(BytesOf(R.Out), TacticsFileBytes(Out));
    // The {100, 200} that Lopsided put at P 1 in state 2 shows up at P 2 in state 3, with y kept
    // and x now 812, which is 912 − 100.
    EXPECT_EQ(Out.At(2, FrameOf(3, 9)), (tPitchPoint{812, 200}));

    // In place, twice: the file comes back.
    ASSERT_EQ(RunTac({"mirror", Dir / "a.tac"}).Exit, 0);
    // The first mirror must change the bytes, or the round trip would prove nothing.
    EXPECT_NE(ReadBytes(Dir / "a.tac"), TacticsFileBytes(T));
    ASSERT_EQ(RunTac({"mirror", Dir / "a.tac"}).Exit, 0);
    EXPECT_EQ(ReadBytes(Dir / "a.tac"), TacticsFileBytes(T));

    // Pairs that cannot be: a usage error, nothing written.
    const std::pair<std::string, std::string> Bad[] = {
        {"2:3,3:4", "shirt 3 is named in more than one pair"},
        {"12:2", "shirt 12 in '12:2' is not one of 2 to 11"},
        {"2-3", "'2-3' is not a pair of shirts A:B"},
        {"", "no pairs given: name pairs A:B of shirts 2 to 11, or none"},
        {"2:3,", "'2:3,' has a comma with no pair after it"},
    };
    // Each bad --pairs value is a usage error whose message names the fault in the value.
    for (const auto& [Pairs, Message] : Bad)
        ExpectUsageError(RunTac({"mirror", Dir / "a.tac", "--pairs", Pairs}), "mirror: --pairs: " + Message,
                         MirrorUsage);
    EXPECT_EQ(ReadBytes(Dir / "a.tac"), TacticsFileBytes(T));
    // Only a.tac and b.tac remain: the refused runs left no temporary or partial file behind.
    EXPECT_EQ(ListDir(Dir.Path()), (std::vector<std::string>{"a.tac", "b.tac"}));
}

TEST(CliDesign, FillComputesAStateFromItsAnchors)
{
    TempDir Dir;
    const tTactics T = RandomTactics(5);
    SaveTactics(Dir / "a.tac", T);
    struct Row {
        std::string State;
        std::string Anchors;
        int StateIndex;
        std::vector<int> Zones;
    };
    // State names match in any case, and anchors may come in any order: '12,1,6' gives zones {1,
    // 6, 12}.
    const Row Rows[] = {
        {"0", "1,4,9,12", 0, {1, 4, 9, 12}},
        {"Opposition has Possession", "12,1,6", 1, {1, 6, 12}},
        {"Player 7 has Possession", "5,8", 7, {5, 8}},
        {"taking corners", "2", 13, {2}},
        {"Taking Kick-off", "1", 17, {1}},
    };
    for (const Row& R : Rows) {
        const TRun Run = RunTac({"fill", Dir / "a.tac", "--state", R.State, "--anchors", R.Anchors, "-f", "-o",
                                 Dir / "b.tac"});
        EXPECT_EQ(Run.Exit, 0) << Describe(Run);
        tTactics Want = T;
        // The expected bytes come from the library's FillState on the same random set, so the tool
        // must fill with exactly these anchors.
        FillState(Want, R.StateIndex, R.Zones);
        EXPECT_EQ(ReadBytes(Dir / "b.tac"), TacticsFileBytes(Want)) << R.State;
    }
    EXPECT_EQ(ReadBytes(Dir / "a.tac"), TacticsFileBytes(T));
    // In place, and through a pipe.
    ASSERT_EQ(RunTac({"fill", Dir / "a.tac", "--state", "0", "--anchors", "1,4,9,12"}).Exit, 0);
    tTactics Want = T;
    FillState(Want, 0, {1, 4, 9, 12});
    EXPECT_EQ(ReadBytes(Dir / "a.tac"), TacticsFileBytes(Want));
    // From '-' with no -o, the filled set goes to standard output.
    const TRun Piped = RunTac({"fill", "-", "--state", "3", "--anchors", "7"}, Text(TacticsFileBytes(T)));
    Want = T;
    FillState(Want, 3, {7});
    EXPECT_EQ(BytesOf(Piped.Out), TacticsFileBytes(Want));

    const Bytes Before = ReadBytes(Dir / "a.tac");
    const std::string A = Dir / "a.tac";
    // Each row must give exit 2 and leave a.tac untouched. The zone limits depend on the state, 1
    // to 12 for state 0 and 1 to 2 for Defending Corners. An empty item, a trailing comma or a
    // word that is not a number is refused.
    const std::pair<std::vector<std::string>, std::string> Bad[] = {
        {{"fill", A, "--state", "0"}, "--state and --anchors are required"},
        {{"fill", A, "--anchors", "1"}, "--state and --anchors are required"},
        {{"fill", A, "--state", "0", "--anchors", "1,13"}, "Zone 13 is not a zone of No Possession (1 to 12)"},
        {{"fill", A, "--state", "0", "--anchors", "-1"}, "Zone -1 is not a zone of No Possession (1 to 12)"},
        {{"fill", A, "--state", "12", "--anchors", "3"}, "Zone 3 is not a zone of Defending Corners (1 to 2)"},
        {{"fill", A, "--state", "0", "--anchors", "1,,4"},
         "--anchors must be zones of the state separated by commas, not ''"},
        {{"fill", A, "--state", "0", "--anchors", "1,4,"},
         "--anchors must be zones of the state separated by commas, not ''"},
        {{"fill", A, "--state", "0", "--anchors", "x"},
         "--anchors must be zones of the state separated by commas, not 'x'"},
        {{"fill", A, "--state", "Nobody", "--anchors", "1"},
         "--state must be 0 to 17 or the name of a game state, not 'Nobody'"},
        // A name mistyped gets the name meant, in any case.
        {{"fill", A, "--state", "taking corner", "--anchors", "1,4"},
         "--state must be 0 to 17 or the name of a game state, not 'taking corner'; did you mean 'Taking Corners'?"},
        {{"fill", A, "--state", "PLAYER 2 HAS POSESSION", "--anchors", "1,4"},
         "--state must be 0 to 17 or the name of a game state, not 'PLAYER 2 HAS POSESSION'; did you mean 'Player 2 "
         "has Possession'?"},
        {{"fill", A, "--state", "defending kick-off", "--anchors", "1,0"},
         "Zone 0 is not a zone of Defending Kick-off (1 to 1)"},
    };
    for (const auto& [Args, Message] : Bad)
        ExpectUsageError(RunTac(Args), "fill: " + Message, FillUsage);
    EXPECT_EQ(ReadBytes(Dir / "a.tac"), Before);
    // An existing -o target without -f is a plain failure, exit 1, and not a usage error.
    const TRun Exists = RunTac({"fill", A, "--state", "0", "--anchors", "1", "-o", Dir / "b.tac"});
    EXPECT_EQ(Exists.Exit, 1);
    EXPECT_EQ(Exists.Err, "vorn-tac: " + (Dir / "b.tac") + ": the file exists; give --force (-f) to replace it.\n");
    // The refused write created no new file next to the other two.
    EXPECT_EQ(ListDir(Dir.Path()), (std::vector<std::string>{"a.tac", "b.tac"}));
}

TEST(CliDesign, CopyStateToStatesWithTheSameZones)
{
    TempDir Dir;
    const tTactics T = RandomTactics(6);
    SaveTactics(Dir / "a.tac", T);
    struct Row {
        std::string From, To;
        int FromIndex;
        std::vector<int> ToIndices;
    };
    // TO mixes numbers, names and ranges A-B in one comma list and keeps the order given: 'Player
    // 2 has Possession,1,11' gives {2, 1, 11}. A state is copied only to states with as many
    // zones.
    const Row Rows[] = {
        {"0", "2-11", 0, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"No Possession", "Player 2 has Possession,1,11", 0, {2, 1, 11}},
        {"Taking Corners", "Defending Corners", 13, {12}},
        {"15", "14,16-17", 15, {14, 16, 17}},
    };
    for (const Row& R : Rows) {
        const TRun Run = RunTac({"copy-state", Dir / "a.tac", R.From, R.To, "-f", "-o", Dir / "b.tac"});
        EXPECT_EQ(Run.Exit, 0) << Describe(Run);
        tTactics Want = T;
        CopyState(Want, R.FromIndex, R.ToIndices);
        EXPECT_EQ(ReadBytes(Dir / "b.tac"), TacticsFileBytes(Want)) << R.From << " " << R.To;
    }
    // Without -o, copy-state rewrites a.tac itself.
    ASSERT_EQ(RunTac({"copy-state", Dir / "a.tac", "0", "1"}).Exit, 0);
    tTactics Want = T;
    CopyState(Want, 0, {1});
    EXPECT_EQ(ReadBytes(Dir / "a.tac"), TacticsFileBytes(Want));

    const Bytes Before = ReadBytes(Dir / "a.tac");
    const std::string A = Dir / "a.tac";
    // A range that reaches a state with a different zone count fails as a whole: '2-13' includes
    // 12, Defending Corners, and the message names that state. A reversed range such as '5-3' is
    // not read as a range.
    const std::pair<std::vector<std::string>, std::string> Bad[] = {
        {{"copy-state", A, "0", "12"},
         "No Possession cannot be copied to Defending Corners: it has 12 zones, Defending Corners 2"},
        {{"copy-state", A, "0", "2-13"},
         "No Possession cannot be copied to Defending Corners: it has 12 zones, Defending Corners 2"},
        {{"copy-state", A, "0", "x"}, "TO must be 0 to 17 or the name of a game state, not 'x'"},
        {{"copy-state", A, "0", "5-3"}, "TO must be 0 to 17 or the name of a game state, not '5-3'"},
        {{"copy-state", A, "18", "1"}, "FROM must be 0 to 17 or the name of a game state, not '18'"},
        {{"copy-state", A, "0"}, "too few arguments"},
    };
    for (const auto& [Args, Message] : Bad)
        ExpectUsageError(RunTac(Args), "copy-state: " + Message, CopyUsage);
    // None of the refused commands altered the file.
    EXPECT_EQ(ReadBytes(Dir / "a.tac"), Before);
}

// A command that rewrites FILE reads it under its lock: what another program
// wrote while holding the lock is what gets changed, not lost.
TEST(CliDesign, InPlaceRewritesWaitForTheFilesLock)
{
    TempDir Dir;
    const tTactics Old = MakeTemplate(3), New = Lopsided();
    SaveTactics(Dir / "a.tac", Old);
    SaveTactics(Dir / "new.tac", New);
    struct Row {
        std::string Command;
        std::function<void(tTactics&)> Change;
    };
    const Row Rows[] = {
        {"copy-state a.tac 0 1", [](tTactics& T) { CopyState(T, 0, {1}); }},
        {"fill a.tac --state 0 --anchors 1,4,9,12", [](tTactics& T) { FillState(T, 0, {1, 4, 9, 12}); }},
        {"mirror a.tac --pairs 2:3", [](tTactics& T) { MirrorTactics(T, ParsePairs("2:3")); }},
    };
    for (const Row& R : Rows) {
        // a.tac is reset on each row because the previous row rewrote it. In the script below,
        // flock holds the lock on a.tac for one second and then overwrites the file with new.tac.
        // vorn-tac starts 0.3 s in, so it meets the lock while it is held. The script saves
        // vorn-tac's status before wait, so the shell exits with that status.
        SaveTactics(Dir / "a.tac", Old);
        // The holder writes new.tac over a.tac, in place, before it lets go.
        const TRun Run = RunProgram("/bin/sh",
                                    {"-c", "flock a.tac -c 'sleep 1; cat new.tac > a.tac' & sleep 0.3; '" VORN_TAC_PATH
                                           "' " + R.Command + "; status=$?; wait; exit $status"},
                                    "", Dir.Path());
        EXPECT_EQ(Run.Exit, 0) << Describe(Run);
        // The result must be New with the change applied; a tool that had read a.tac before the
        // lock was freed would have built on Old.
        tTactics Want = New;
        R.Change(Want);
        EXPECT_EQ(ReadBytes(Dir / "a.tac"), TacticsFileBytes(Want)) << R.Command;
    }
}

TEST(CliDesign, NewWritesAFormationOrTheDefaultLineUp)
{
    TempDir Dir;
    // Each template, written under its own name, must equal MakeTemplate(I) byte for byte, and the
    // pairs the tool infers from it must equal the template's listed pairs.
    for (int I = 0; I < TemplateCount; ++I) {
        const std::string File = Dir / (std::string(Templates[I].Name) + ".tac");
        const TRun R = RunTac({"new", "--formation", Templates[I].Name, File});
        EXPECT_EQ(R.Exit, 0) << Describe(R);
        const Bytes Written = ReadBytes(File);
        EXPECT_EQ(Written, TacticsFileBytes(MakeTemplate(I))) << Templates[I].Name;
        // The pairs the tool finds in it are the formation's.
        EXPECT_EQ(RunTac({"pairs", File}).Out, std::string(Templates[I].Pairs) + "\n");
        tTactics T;
        LoadTactics(File, T, true);
        // In frames 151 and 152, every player of every formation must be at HalfwayLineY or beyond
        // it in y.
        for (int F : {151, 152})
            for (int Pl = 1; Pl <= PlayerCount; ++Pl)
                EXPECT_GE(T.At(Pl, F).Y, HalfwayLineY) << Templates[I].Name << " frame " << F;
    }
    tTactics Default;
    FillDefaultTactics(Default);
    // With no --formation, new writes the default line-up, and '-' sends it to standard output.
    TRun R = RunTac({"new", "-"});
    EXPECT_EQ(BytesOf(R.Out), TacticsFileBytes(Default));
    R = RunTac({"new", "--formation", "3-5-2", "-"});
    EXPECT_EQ(BytesOf(R.Out), TacticsFileBytes(MakeTemplate(2)));

    // 'list' prints each template's name followed by a space, and a line ending in 'pairs ' with
    // that template's pairs.
    R = RunTac({"new", "--formation", "list"});
    EXPECT_EQ(R.Exit, 0) << Describe(R);
    for (int I = 0; I < TemplateCount; ++I) {
        EXPECT_NE(R.Out.find(std::string(Templates[I].Name) + " "), std::string::npos) << R.Out;
        EXPECT_NE(R.Out.find(std::string("pairs ") + Templates[I].Pairs + "\n"), std::string::npos) << R.Out;
    }
    const char* const Usage = "new [-f] [--formation NAME] FILE";
    ExpectUsageError(RunTac({"new", "--formation", "4-4-3", Dir / "x.tac"}),
                     "new: unknown formation '4-4-3' ('vorn-tac new --formation list' shows them)", Usage);
    ExpectUsageError(RunTac({"new", "--formation", "list", Dir / "x.tac"}), "new: --formation list takes no FILE",
                     Usage);
    ExpectUsageError(RunTac({"new", "--formation", "4-4-2"}), "new: too few arguments", Usage);
    // 4-3-3.tac already exists from the loop (template 1), so writing 4-4-2 over it without -f
    // fails with exit 1 and keeps the 4-3-3 bytes.
    R = RunTac({"new", "--formation", "4-4-2", Dir / "4-3-3.tac"});
    EXPECT_EQ(R.Exit, 1);
    EXPECT_EQ(ReadBytes(Dir / "4-3-3.tac"), TacticsFileBytes(MakeTemplate(1)));
    // Neither the usage errors nor the refused overwrite created a file.
    EXPECT_EQ(ListDir(Dir.Path()).size(), 5u);
}
