// check on tactics files: the findings of the real vorn-tac, its exit status
// and its JSON.
#include "CliRunner.h"

#include "tactics/Common.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <functional>

namespace {

// Runs the real vorn-tac check on tactics sets built in memory and compares its text, exit status
// and JSON with what each planted fault should give. Clean builds a set whose only finding is the
// asymmetry note. Each case changes a few positions through tTactics::At(player, frame), where the
// player index is one below the shirt, then saves the set and runs the tool. Lines splits standard
// output so the asymmetry line, which comes last, can be checked apart from the rest. Warnings
// give exit 1, notes alone exit 0, and unreadable files or bad options exit 2 with nothing on
// standard output.
tPitchPoint P(int X, int Y) { return {static_cast<int16_t>(X), static_cast<int16_t>(Y)}; }

// Nothing to say but that it is symmetric: the players 88 units apart in
// their own half, every frame, shirts 2 and 11, 3 and 10, ... level.
tTactics Clean()
{
    tTactics T;
    // Every frame holds the same positions, so no player moves between zones and no jump can be
    // found.
    for (int F = 1; F <= FrameCount; ++F)
        for (int Q = 1; Q <= PlayerCount; ++Q)
            T.At(Q, F) = P(60 + 88 * (Q - 1), 900 + (std::min(Q, 11 - Q) % 3) * 100);
    return T;
}

// The exact last line for Clean. Only the clean case compares it whole, because every planted
// fault changes the asymmetry value.
const std::string Symmetric = "note: asymmetry 0.0 units: the mean distance of a position from its counterpart in "
                              "the mirror image with the pairs 2:11 3:10 4:9 5:8 6:7 (symmetric)";

std::string Text(const Bytes& B)
{
    return std::string(B.begin(), B.end());
}

std::vector<std::string> Lines(const std::string& Text)
{
    std::vector<std::string> R;
    size_t Start = 0;
    // Only text ended by a newline becomes a line, so a final piece without one is dropped. Empty
    // output gives an empty vector, which the test guards before calling back().
    for (size_t End; (End = Text.find('\n', Start)) != std::string::npos; Start = End + 1)
        R.push_back(Text.substr(Start, End - Start));
    return R;
}

} // namespace

TEST(CliTacticsCheck, EachFindingOnAPlantedFault)
{
    // Dir is also the working directory of each run, so the relative "t.tac" is the name the
    // summary line prints.
    TempDir Dir;
    struct TCase {
        const char* Name;
        std::function<void(tTactics&)> Plant;
        std::vector<std::string> Expected; // standard output, line by line, but the asymmetry
        int Exit;
    };
    // Each fault passes one limit. An x of -1 is off the pitch. Shirts 2 and 3 are 20 units apart,
    // under 24. Moving shirt 3 up by 600 from its y of 1100 leaves 500 at frame 148, a jump of 600
    // from frame 147. Ten players put on y 1376 at x 0, 101, 202, ... at frame 150 give only a
    // note, so that case still exits 0.
    const TCase Cases[] = {
        {"clean", [](tTactics&) {}, {"t.tac: tactics file, 0 warnings, 1 note"}, 0},
        {"off the pitch", [](tTactics& T) { T.At(4, 45) = P(-1, 700); },
         {"t.tac: tactics file, 1 warning, 1 note",
          "warning: frame 45 (Player 3 has Possession, zone 9), shirt 5: off the pitch at (-1, 700)"},
         1},
        {"kick-off", [](tTactics& T) { T.At(3, 151) = P(300, 695); },
         {"t.tac: tactics file, 1 warning, 1 note",
          "warning: frame 151 (Taking Kick-off, zone 1), shirt 4: in the opponents' half at (300, 695) at a "
          "kick-off"},
         1},
        {"too close", [](tTactics& T) { T.At(1, 7) = P(60, 900); T.At(2, 7) = P(60, 920); },
         {"t.tac: tactics file, 1 warning, 1 note",
          "warning: frame 7 (No Possession, zone 7), shirts 2 and 3: 20 units apart (under 24)"},
         1},
        {"jump", [](tTactics& T) { T.At(2, 148) = P(T.At(2, 147).X, T.At(2, 147).Y - 600); },
         {"t.tac: tactics file, 1 warning, 1 note",
          "warning: Taking Corners, zone 1 (frame 147) to zone 2 (frame 148), shirt 3: jumps 600 units between "
          "neighbouring zones (over 500)"},
         1},
        {"default line-up",
         [](tTactics& T) {
             for (int Q = 1; Q <= PlayerCount; ++Q)
                 T.At(Q, 150) = P(101 * (Q - 1), 1376);
         },
         {"t.tac: tactics file, 0 warnings, 2 notes",
          "note: frame 150 (Defending Goal Kick, zone 1): still the default line-up"},
         0},
    };
    for (const TCase& C : Cases) {
        SCOPED_TRACE(C.Name);
        tTactics T = Clean();
        C.Plant(T);
        // The same name is overwritten by every case, so each run sees only that case's set.
        SaveTactics(Dir / "t.tac", T);
        const TRun R = RunTac({"check", "t.tac"}, "", Dir.Path());
        EXPECT_EQ(R.Exit, C.Exit) << Describe(R);
        std::vector<std::string> Got = Lines(R.Out);
        // The asymmetry comes last, always.
        ASSERT_FALSE(Got.empty());
        // The asymmetry line is taken off first so that Expected can list the remaining lines in
        // order.
        const std::string Asymmetry = Got.back();
        Got.pop_back();
        EXPECT_EQ(Got, C.Expected);
        if (std::string(C.Name) == "clean")
            EXPECT_EQ(Asymmetry, Symmetric);
        else
            EXPECT_EQ(Asymmetry.rfind("note: asymmetry ", 0), 0u) << Asymmetry;
        // Findings go only to standard output; the error stream stays empty even when the exit is
        // 1.
        EXPECT_EQ(R.Err, "");
    }
}

TEST(CliTacticsCheck, LimitStandardInputAndJson)
{
    TempDir Dir;
    tTactics T = Clean();
    // Three faults: shirt 3 moved up 600 at frame 148, and shirt 6 at frame 2 moved up 550, from y
    // 1100 to 550.
    T.At(2, 148) = P(T.At(2, 147).X, T.At(2, 147).Y - 600);
    T.At(5, 2) = P(T.At(5, 1).X, T.At(5, 1).Y - 550);
    // Shirt 8 at frame 152 gets y -3, off the pitch.
    T.At(7, 152) = P(500, -3);
    SaveTactics(Dir / "t.tac", T);
    // The jumps largest first; a limit above them leaves the position only.
    TRun R = RunTac({"check", Dir / "t.tac"});
    ASSERT_EQ(R.Exit, 1) << Describe(R);
    const std::vector<std::string> All = Lines(R.Out);
    ASSERT_EQ(All.size(), 7u) << R.Out; // the summary, one position, four jumps (frame 2 has three neighbours), the asymmetry
    // The position warning comes before the jumps, and the jumps are ordered by size: the 600 is
    // at index 2 and the 550s end at index 5.
    EXPECT_NE(All[1].find("off the pitch at (500, -3)"), std::string::npos);
    EXPECT_NE(All[2].find("jumps 600 units"), std::string::npos);
    EXPECT_NE(All[5].find("jumps 550 units"), std::string::npos);
    // A 600 jump does not exceed a limit of 600, which leaves one warning. "-" reads the same
    // bytes from standard input, which the summary names "standard input".
    R = RunTac({"check", "--max-jump", "600", "-"}, Text(TacticsFileBytes(T)));
    EXPECT_EQ(R.Exit, 1);
    EXPECT_EQ(Lines(R.Out).front(), "standard input: tactics file, 1 warning, 1 note");
    // A negative limit is a usage error, exit 2.
    EXPECT_EQ(RunTac({"check", "--max-jump=-1", Dir / "t.tac"}).Exit, 2);

    R = RunTac({"check", "--json", Dir / "t.tac"});
    EXPECT_EQ(R.Exit, 1);
    QJsonParseError Error;
    const QJsonDocument Doc = QJsonDocument::fromJson(QByteArray::fromStdString(R.Out), &Error);
    ASSERT_EQ(Error.error, QJsonParseError::NoError) << R.Out;
    const QJsonObject O = Doc.object();
    EXPECT_EQ(O["kind"].toString(), "tactics");
    EXPECT_EQ(O["warnings"].toInt(), 5);
    EXPECT_EQ(O["notes"].toInt(), 1);
    EXPECT_EQ(O["ok"].toBool(), false);
    // Without --max-jump the limit reported is 500.
    EXPECT_EQ(O["max_jump"].toInt(), 500);
    const QJsonArray Findings = O["findings"].toArray();
    // Five warnings and the asymmetry note, in the same order as the text lines.
    ASSERT_EQ(Findings.size(), 6);
    const QJsonObject Off = Findings[0].toObject();
    EXPECT_EQ(Off["severity"].toString(), "warning");
    EXPECT_EQ(Off["kind"].toString(), "off-pitch");
    EXPECT_EQ(Off["frame"].toInt(), 152);
    EXPECT_EQ(Off["state"].toInt(), 16);
    EXPECT_EQ(Off["state_name"].toString(), "Defending Kick-off");
    EXPECT_EQ(Off["zone"].toInt(), 1);
    EXPECT_EQ(Off["shirt"].toInt(), 8);
    EXPECT_EQ(Off["y"].toInt(), -3);
    const QJsonObject Jump = Findings[1].toObject();
    EXPECT_EQ(Jump["kind"].toString(), "jump");
    EXPECT_EQ(Jump["frame"].toInt(), 147);
    EXPECT_EQ(Jump["to_frame"].toInt(), 148);
    EXPECT_EQ(Jump["to_zone"].toInt(), 2);
    EXPECT_DOUBLE_EQ(Jump["distance"].toDouble(), 600);
    // text is the printed line without its severity prefix, which ties the JSON to the text
    // output.
    EXPECT_EQ(Jump["text"].toString().toStdString(), All[2].substr(std::string("warning: ").size()));
    const QJsonObject Asymmetry = Findings[5].toObject();
    EXPECT_EQ(Asymmetry["severity"].toString(), "note");
    EXPECT_EQ(Asymmetry["kind"].toString(), "asymmetry");
    EXPECT_GT(Asymmetry["mean_distance"].toDouble(), 0);
    EXPECT_GT(Asymmetry["largest_distance"].toDouble(), 500);
    EXPECT_TRUE(Asymmetry["pairs"].isString());
    EXPECT_EQ(Asymmetry["text"].toString().toStdString(), All[6].substr(std::string("note: ").size()));

    // A new file: notes only, exit 0; its JSON says ok.
    ASSERT_EQ(RunTac({"new", Dir / "new.tac"}).Exit, 0);
    R = RunTac({"check", "--json", Dir / "new.tac"});
    EXPECT_EQ(R.Exit, 0);
    const QJsonObject New = QJsonDocument::fromJson(QByteArray::fromStdString(R.Out)).object();
    // A new set holds the default line-up in every frame. That gives one note for each of the 152
    // frames plus the asymmetry note, 153 in all.
    EXPECT_EQ(New["notes"].toInt(), 153);
    EXPECT_EQ(New["ok"].toBool(), true);
    // The first finding concerns a frame and carries no shirt.
    EXPECT_TRUE(New["findings"].toArray()[0].toObject()["shirt"].isNull());
}

TEST(CliTacticsCheck, UnreadableOrNeither)
{
    TempDir Dir;
    // 6,079 bytes is one byte short of the 6,080 a tactics file must have.
    WriteBytes(Dir / "short.tac", Bytes(6079, 0));
    WriteBytes(Dir / "notes.txt", Bytes(20000, 'x'));
    struct TCase {
        std::vector<std::string> Args;
        std::string Err;
    };
    // Every case fails with exit 2 and a message on standard error. With --json no JSON is printed
    // either. --max-jump given for a file that is not a tactics file is a usage error, so the
    // usage line follows.
    const TCase Cases[] = {
        {{"check", Dir / "missing.tac"}, "vorn-tac: " + (Dir / "missing.tac") + ": File not found.\n"},
        {{"check", Dir / "short.tac"},
         "vorn-tac: " + (Dir / "short.tac") + " is neither a tactics file of 6,080 bytes nor a disk image of VORN! "
                                              "disk 1.\n"},
        {{"check", "--json", Dir / "notes.txt"},
         "vorn-tac: " + (Dir / "notes.txt") + " is neither a tactics file of 6,080 bytes nor a disk image of VORN! "
                                              "disk 1.\n"},
        {{"check", "--max-jump", "300", Dir / "notes.txt"},
         "vorn-tac: check: --max-jump applies to tactics files only\nusage: vorn-tac check [--json] [--max-jump U] "
         "FILE\n"},
    };
    for (const TCase& C : Cases) {
        const TRun R = RunTac(C.Args);
        EXPECT_EQ(R.Exit, 2) << Describe(R);
        EXPECT_EQ(R.Err, C.Err);
        // Standard output stays empty in every case.
        EXPECT_EQ(R.Out, "");
    }
}
