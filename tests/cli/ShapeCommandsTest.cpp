// stats, roles, blend and matchup run as the real tool: what they print is
// what the core computes, in the forms the help describes.
#include "CliRunner.h"

#include "render/MatchUpPainter.h"
#include "render/PitchPainter.h"
#include "tactics/Blend.h"
#include "tactics/GameStates.h"
#include "tactics/MatchUp.h"
#include "tactics/Roles.h"
#include "tactics/Shape.h"
#include "tactics/Templates.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include <cmath>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Turns file bytes into the text passed as the tool's standard input.
std::string Text(const Bytes& B)
{
    return std::string(B.begin(), B.end());
}

// A parse failure is recorded without stopping the test, and the empty object returned makes every
// later key lookup fail instead of crashing.
QJsonObject Json(const TRun& R)
{
    QJsonParseError Error;
    const QJsonDocument Doc = QJsonDocument::fromJson(QByteArray::fromStdString(R.Out), &Error);
    EXPECT_EQ(Error.error, QJsonParseError::NoError) << R.Out;
    return Doc.object();
}

// Only lines that end in a newline are kept, so "a\nb" gives just "a"; a tool output missing its
// final newline shows up as a short count.
std::vector<std::string> Lines(const std::string& Text)
{
    std::vector<std::string> R;
    size_t Start = 0;
    for (size_t End; (End = Text.find('\n', Start)) != std::string::npos; Start = End + 1)
        R.push_back(Text.substr(Start, End - Start));
    return R;
}

// rfind with start 0 is a prefix test: standard error must begin with the message and then a usage
// line. Exit 2 marks a usage error, and nothing may reach standard output.
void ExpectUsageError(const TRun& R, const std::string& Message)
{
    EXPECT_EQ(R.Exit, 2) << Describe(R);
    EXPECT_EQ(R.Err.rfind("vorn-tac: " + Message + "\nusage: vorn-tac ", 0), 0u) << R.Err;
    EXPECT_EQ(R.Out, "");
}

// Rounds to the precision the tool prints: Round(1.2345, 10) is 1.2, and Scale 1000 keeps three
// decimals.
double Round(double V, double Scale)
{
    return std::round(V * Scale) / Scale;
}

} // namespace

TEST(CliShape, StatsPrintsTheCoresFiguresAsJsonCsvAndTables)
{
    TempDir Dir;
    // A formation template and a random tactic are both checked against AnalyseShape on the same
    // file.
    const tTactics Sets[] = {MakeTemplate(4), RandomTactics(9)};
    for (const tTactics& T : Sets) {
        SaveTactics(Dir / "t.tac", T);
        const TShapeReport Want = AnalyseShape(T);
        TRun R = RunTac({"stats", "--json", Dir / "t.tac"});
        ASSERT_EQ(R.Exit, 0) << Describe(R);
        const QJsonObject O = Json(R);
        EXPECT_EQ(O["format"].toString(), "vorn-tactics-stats");
        EXPECT_EQ(O["version"].toInt(), 1);
        const QJsonArray Frames = O["frames"].toArray();
        ASSERT_EQ(Frames.size(), FrameCount);
        for (int F = 0; F < FrameCount; ++F) {
            const QJsonObject J = Frames[F].toObject();
            const TFrameShape& S = Want.Frames[size_t(F)];
            // Each frame object must hold exactly eleven keys, so an added or dropped field fails
            // even if the checked ones agree.
            EXPECT_EQ(J.keys().size(), 11);
            EXPECT_EQ(J["frame"].toInt(), F + 1);
            EXPECT_EQ(J["state"].toString().toStdString(), GameStates[S.State].Name);
            EXPECT_EQ(J["zone"].toInt(), S.Zone);
            EXPECT_DOUBLE_EQ(J["width"].toDouble(), Round(S.Width, 10));
            EXPECT_DOUBLE_EQ(J["length"].toDouble(), Round(S.Length, 10));
            // Hull area is printed as a whole number, while the other lengths keep one decimal.
            EXPECT_DOUBLE_EQ(J["hull_area"].toDouble(), std::round(S.HullArea));
            EXPECT_DOUBLE_EQ(J["centroid"].toArray()[0].toDouble(), Round(S.Centroid.X, 10));
            EXPECT_DOUBLE_EQ(J["centroid"].toArray()[1].toDouble(), Round(S.Centroid.Y, 10));
            EXPECT_DOUBLE_EQ(J["stretch"].toDouble(), Round(S.Stretch, 10));
            EXPECT_DOUBLE_EQ(J["defence_line"].toDouble(), Round(S.DefenceLine, 10));
            EXPECT_DOUBLE_EQ(J["line_gaps"].toArray()[1].toDouble(), Round(S.LineGaps[1], 10));
            EXPECT_DOUBLE_EQ(J["biggest_hole"].toObject()["r"].toDouble(), Round(S.Hole.R, 10));
        }
        const QJsonArray States = O["states"].toArray();
        ASSERT_EQ(States.size(), GameStateCount);
        for (int S = 0; S < GameStateCount; ++S) {
            const QJsonObject J = States[S].toObject();
            const TStateShape& W = Want.States[size_t(S)];
            EXPECT_EQ(J["state"].toString().toStdString(), GameStates[S].Name);
            EXPECT_EQ(J["zones"].toInt(), W.Zones);
            // Shift and smoothness appear only for states the core gives a shift; for the rest
            // they must be JSON null, not absent and not zero.
            if (W.HasShift) {
                EXPECT_DOUBLE_EQ(J["shift"].toArray()[0].toDouble(), Round(W.ShiftX, 1000));
                EXPECT_DOUBLE_EQ(J["shift"].toArray()[1].toDouble(), Round(W.ShiftY, 1000));
                ASSERT_EQ(J["smoothness"].toArray().size(), 12);
                EXPECT_DOUBLE_EQ(J["smoothness"].toArray()[4].toDouble(), Round(W.Smoothness[4], 10));
            } else {
                EXPECT_TRUE(J["shift"].isNull());
                EXPECT_TRUE(J["smoothness"].isNull());
            }
        }
    }
    // One state; a row per frame; a table with a row per zone.
    SaveTactics(Dir / "t.tac", MakeTemplate(0));
    // "-" reads the file from standard input, and --state accepts a name in any letter case;
    // corners have two frames, the second being 148.
    TRun R = RunTac({"stats", "--json", "--state", "Taking Corners", "-"}, Text(ReadBytes(Dir / "t.tac")));
    ASSERT_EQ(R.Exit, 0) << Describe(R);
    QJsonObject O = Json(R);
    ASSERT_EQ(O["frames"].toArray().size(), 2);
    EXPECT_EQ(O["frames"].toArray()[1].toObject()["frame"].toInt(), 148);
    ASSERT_EQ(O["states"].toArray().size(), 1);
    R = RunTac({"stats", "--csv", Dir / "t.tac"});
    ASSERT_EQ(R.Exit, 0) << Describe(R);
    const std::vector<std::string> Csv = Lines(R.Out);
    // One header row plus one row per frame, so row 152 is frame 152.
    ASSERT_EQ(Csv.size(), size_t(FrameCount) + 1);
    EXPECT_EQ(Csv[0], "frame,state,zone,width,length,hull_area,centroid_x,centroid_y,stretch,defence_line,"
                      "gap_defence_midfield,gap_midfield_attack,hole_x,hole_y,hole_r");
    EXPECT_EQ(Csv[152], "152,Defending Kick-off,1,632.0,250.0,132620,456.0,948.0,208.9,332.0,165.0,65.0,181.8,"
                        "1392.0,354.5");
    R = RunTac({"stats", "--state", "0", Dir / "t.tac"});
    ASSERT_EQ(R.Exit, 0) << Describe(R);
    const std::vector<std::string> Table = Lines(R.Out);
    // For one state, the table's third line gives the shift with three decimals and its fifth line
    // starts the first zone's row.
    ASSERT_EQ(Table.size(), 16u) << R.Out;
    EXPECT_EQ(Table[2], "No Possession (state 0): shift 0.300 across, 0.470 up and down");
    EXPECT_EQ(Table[4].substr(0, 11), "    1     1");

    ExpectUsageError(RunTac({"stats", "--json", "--csv", Dir / "t.tac"}),
                     "stats: --json and --csv cannot be given together");
    ExpectUsageError(RunTac({"stats", "--state", "18", Dir / "t.tac"}),
                     "stats: --state must be 0 to 17 or the name of a game state, not '18'");
    // A file of a hundred zero bytes is a failed read, exit 1, not a usage error.
    WriteBytes(Dir / "short.tac", Bytes(100, 0));
    R = RunTac({"stats", Dir / "short.tac"});
    EXPECT_EQ(R.Exit, 1);
    EXPECT_EQ(R.Err, "vorn-tac: " + (Dir / "short.tac") + " is not a valid Tactics File.\n");
}

TEST(CliShape, RolesOfEveryFormation)
{
    TempDir Dir;
    const char* const Expected[TemplateCount] = {
        "defence   LB 2     LCB 4    RCB 5    RB 3\n"
        "midfield  LM 6     LCM 8    RCM 9    RM 7\n"
        "attack    LS 10    RS 11\n",
        "defence   LB 2     LCB 4    RCB 5    RB 3\n"
        "midfield  LCM 7    CM 6     RCM 8\n"
        "attack    LW 10    ST 9     RW 11\n",
        "defence   LCB 4    CB 6     RCB 5\n"
        "midfield  LWB 2    LCM 7    CM 9     RCM 8    RWB 3\n"
        "attack    LS 10    RS 11\n",
        "defence   LWB 2    LCB 4    CB 6     RCB 5    RWB 3\n"
        "midfield  LCM 7    CM 9     RCM 8\n"
        "attack    LS 10    RS 11\n",
        "defence   LB 2     LCB 4    RCB 5    RB 3\n"
        "midfield  LDM 6    RDM 7    LAM 8    AM 10    RAM 9\n"
        "attack    ST 11\n",
    };
    // Each template must print its roles by line, left to right, and the JSON must name the same
    // role and line as InferRoles for every player.
    for (int I = 0; I < TemplateCount; ++I) {
        SCOPED_TRACE(Templates[I].Name);
        SaveTactics(Dir / "t.tac", MakeTemplate(I));
        TRun R = RunTac({"roles", Dir / "t.tac"});
        EXPECT_EQ(R.Exit, 0) << Describe(R);
        EXPECT_EQ(R.Out, Expected[I]);
        R = RunTac({"roles", "--json", "-"}, Text(ReadBytes(Dir / "t.tac")));
        const QJsonArray Roles = Json(R)["roles"].toArray();
        ASSERT_EQ(Roles.size(), PlayerCount);
        const TRoles Want = InferRoles(MakeTemplate(I));
        for (int P = 1; P <= PlayerCount; ++P) {
            const QJsonObject J = Roles[P - 1].toObject();
            // Player index P is printed as shirt P + 1, so index 1 is shirt 2.
            EXPECT_EQ(J["shirt"].toInt(), P + 1);
            EXPECT_EQ(J["role"].toString().toStdString(), Want.Role(P).Role);
            EXPECT_EQ(J["line"].toString().toStdString(), LineName(Want.Role(P).Line));
        }
    }
    ExpectUsageError(RunTac({"roles"}), "roles: too few arguments");
}

TEST(CliShape, BlendWritesWhatTheCoreBlendsUnderMirrorsRules)
{
    TempDir Dir;
    const tTactics A = MakeTemplate(0), B = RandomTactics(3);
    SaveTactics(Dir / "a.tac", A);
    SaveTactics(Dir / "b.tac", B);
    const struct {
        const char* T;
        double Factor;
    } Rows[] = {{"0", 0}, {"1", 1}, {"0.5", 0.5}, {".25", 0.25}, {"1.000", 1}};
    for (const auto& Row : Rows) {
        const TRun R = RunTac({"blend", "-f", Dir / "a.tac", Dir / "b.tac", "-t", Row.T, "-o", Dir / "c.tac"});
        ASSERT_EQ(R.Exit, 0) << Describe(R);
        tTactics Want = A;
        BlendTactics(Want, B, Row.Factor);
        EXPECT_EQ(ReadBytes(Dir / "c.tac"), TacticsFileBytes(Want)) << Row.T;
    }
    // The last row blended with factor 1, so the output must be B's file byte for byte.
    EXPECT_EQ(ReadBytes(Dir / "c.tac"), TacticsFileBytes(B));
    // In place, through a second name of the file: both names keep
    // meaning the one file. Standard input to standard output.
    ASSERT_EQ(link((Dir / "a.tac").c_str(), (Dir / "also.tac").c_str()), 0);
    TRun R = RunTac({"blend", Dir / "also.tac", Dir / "b.tac", "--factor=0.75"});
    ASSERT_EQ(R.Exit, 0) << Describe(R);
    struct stat Linked {};
    ASSERT_EQ(stat((Dir / "a.tac").c_str(), &Linked), 0);
    EXPECT_EQ(Linked.st_nlink, 2u);
    tTactics Want = A;
    BlendTactics(Want, B, 0.75);
    EXPECT_EQ(ReadBytes(Dir / "a.tac"), TacticsFileBytes(Want));
    // Factor 0 from standard input to standard output must give A's bytes back unchanged.
    R = RunTac({"blend", "-", Dir / "b.tac", "-t", "0"}, Text(TacticsFileBytes(A)));
    EXPECT_EQ(R.Out, Text(TacticsFileBytes(A)));

    // Refusals change nothing.
    const Bytes Kept = ReadBytes(Dir / "a.tac");
    // Out-of-range, signed, non-numeric, doubly dotted, empty, exponent and NaN texts are each
    // refused as usage errors.
    for (const char* T : {"2", "-0.5", "abc", "0.5.1", "", "1e-1", "nan"})
        ExpectUsageError(RunTac({"blend", Dir / "a.tac", Dir / "b.tac", "-t", T}),
                         std::string("blend: -t must be a number from 0 to 1, not '") + T + "'");
    ExpectUsageError(RunTac({"blend", Dir / "a.tac", Dir / "b.tac"}), "blend: -t T is required");
    ExpectUsageError(RunTac({"blend", "-", "-", "-t", "1"}), "blend: standard input (\"-\") can be read only once");
    // c.tac exists from the rows above, so without --force the tool refuses with exit 1.
    R = RunTac({"blend", Dir / "a.tac", Dir / "b.tac", "-t", "1", "-o", Dir / "c.tac"});
    EXPECT_EQ(R.Exit, 1);
    EXPECT_NE(R.Err.find("the file exists"), std::string::npos) << R.Err;
    // A missing second file fails with exit 1, and a.tac keeps the bytes saved before the
    // refusals.
    R = RunTac({"blend", Dir / "a.tac", Dir / "missing.tac", "-t", "1"});
    EXPECT_EQ(R.Exit, 1);
    EXPECT_EQ(ReadBytes(Dir / "a.tac"), Kept);
}

TEST(CliShape, MatchupSharesAndPicture)
{
    TempDir Dir;
    const tTactics Ours = MakeTemplate(0), Theirs = MakeTemplate(3);
    SaveTactics(Dir / "ours.tac", Ours);
    SaveTactics(Dir / "theirs.tac", Theirs);
    const struct {
        std::vector<std::string> Options;
        int State, Zone, TheirBall;
    } Rows[] = {
        {{"--state", "0", "--zone", "6"}, 0, 6, 0},
        {{"--state", "Opposition has Possession", "--zone", "2"}, 1, 2, 0},
        {{"--state", "1", "--zone", "2", "--their-ball", "9"}, 1, 2, 9},
        {{"--state", "Taking Corners", "--zone", "2"}, 13, 2, 0},
    };
    for (const auto& Row : Rows) {
        std::vector<std::string> Args{"matchup", Dir / "ours.tac", Dir / "theirs.tac", "--json"};
        Args.insert(Args.end(), Row.Options.begin(), Row.Options.end());
        const TRun R = RunTac(Args);
        ASSERT_EQ(R.Exit, 0) << Describe(R);
        // TheirBall 0 stands for the case where --their-ball is not given, so the core call
        // matches each row's options.
        const TMatchUp M = MatchUp(Ours, Theirs, Row.State, Row.Zone, Row.TheirBall);
        const QJsonObject O = Json(R);
        EXPECT_DOUBLE_EQ(O["ours"].toDouble(), Round(M.Whole.Ours, 1000));
        // The two shares of the whole pitch must sum to 1 within rounding.
        EXPECT_NEAR(O["ours"].toDouble() + O["theirs"].toDouble(), 1, 1e-12);
        EXPECT_DOUBLE_EQ(O["our_half"].toObject()["ours"].toDouble(), Round(M.OurHalf.Ours, 1000));
        EXPECT_DOUBLE_EQ(O["their_half"].toObject()["theirs"].toDouble(), Round(M.TheirHalf.Theirs, 1000));
        EXPECT_EQ(O["their_frame"].toInt(), M.TheirFrame);
        EXPECT_EQ(O["their_state"].toString().toStdString(), GameStates[M.TheirState].Name);
    }
    // ours.tac is a relative name that resolves against Dir, which is passed as the third
    // argument. Their file comes from standard input.
    TRun R = RunTac({"matchup", "ours.tac", "-", "--state", "0", "--zone", "6"}, Text(ReadBytes(Dir / "theirs.tac")),
                    Dir.Path());
    ASSERT_EQ(R.Exit, 0) << Describe(R);
    EXPECT_EQ(Lines(R.Out)[0], "ours:   No Possession, zone 6 (frame 6)");
    // Their side is matched from the mirrored zone, 6 on ours against 7 on theirs, and the line
    // reports that it was turned.
    EXPECT_EQ(Lines(R.Out)[1], "theirs: No Possession, zone 7 (frame 7), turned half round");

    // The picture: our frame as render paints it, the cells and their team
    // over it, pixel for pixel what the painting functions give.
    R = RunTac({"matchup", Dir / "ours.tac", Dir / "theirs.tac", "--state", "1", "--zone", "3", "-o",
                Dir / "m.png", "--scale", "2"},
               "", "", true);
    ASSERT_EQ(R.Exit, 0) << Describe(R);
    const QImage Got = QImage(QString::fromStdString(Dir / "m.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(Got.size(), QSize(508, 732));
    QImage Want(508, 732, QImage::Format_RGB32);
    // The expected picture is our state 1, zone 3 view with the match-up painted over it at scale
    // 2, the same size as the tool's PNG.
    const TMatchUp M = MatchUp(Ours, Theirs, 1, 3);
    {
        QPainter Painter(&Want);
        Painter.scale(2, 2);
        PaintMatchUp(Painter, MakePitchView(Ours, 1, 3, 254, 366), M);
    }
    EXPECT_TRUE(Got == Want);
    // Their discs are there in their colour, ours in ours.
    const tPitchPoint Their = MapPoint({int16_t(M.Theirs[4].X), int16_t(M.Theirs[4].Y)}, PitchBounds,
                                       PitchRectOf(254, 366));
    EXPECT_EQ(Got.pixel(2 * Their.X - 16, 2 * Their.Y) & 0xFFFFFF, TheirDiscRgb);
    // To standard output: PNG bytes and nothing else.
    R = RunTac({"matchup", Dir / "ours.tac", Dir / "theirs.tac", "--state", "1", "--zone", "3", "-o", "-",
                "--scale", "2"});
    ASSERT_EQ(R.Exit, 0) << Describe(R);
    // With "-o -", standard output must hold exactly the PNG bytes written to m.png.
    EXPECT_EQ(R.Out, Text(ReadBytes(Dir / "m.png")));

    // Both --state and --zone are required. --zone must be 1 to 12. --their-ball is allowed only
    // with state 1 and must be a shirt from 2 to 11.
    ExpectUsageError(RunTac({"matchup", Dir / "ours.tac", Dir / "theirs.tac", "--state", "0"}),
                     "matchup: --state and --zone are required");
    ExpectUsageError(RunTac({"matchup", Dir / "ours.tac", Dir / "theirs.tac", "--state", "0", "--zone", "13"}),
                     "matchup: --zone must be a whole number from 1 to 12");
    ExpectUsageError(
        RunTac({"matchup", Dir / "ours.tac", Dir / "theirs.tac", "--state", "0", "--zone", "1", "--their-ball", "3"}),
        "matchup: --their-ball is for \"Opposition has Possession\" only");
    ExpectUsageError(RunTac({"matchup", Dir / "ours.tac", Dir / "theirs.tac", "--state", "1", "--zone", "1",
                             "--their-ball", "1"}),
                     "matchup: --their-ball must be a whole number from 2 to 11");
    // This run exits 2, not the 1 that a missing file gives elsewhere, and no file with the
    // unknown extension is created.
    R = RunTac({"matchup", Dir / "ours.tac", Dir / "missing.tac", "--state", "0", "--zone", "1", "-o",
                Dir / "x.unknown"});
    EXPECT_EQ(R.Exit, 2) << Describe(R);
    EXPECT_FALSE(Exists(Dir / "x.unknown"));
}

TEST(CliShape, CheckNotesPartnersOnEachOthersSide)
{
    TempDir Dir;
    tTactics T = MakeTemplate(1);
    // The centre backs of frame 7 a little past each other: no jump, not too
    // close.
    const int Middle = (T.At(3, 7).X + T.At(4, 7).X) / 2;
    T.At(3, 7).X = int16_t(Middle + 15);
    T.At(4, 7).X = int16_t(Middle - 15);
    SaveTactics(Dir / "t.tac", T);
    const TRun R = RunTac({"check", Dir / "t.tac"});
    EXPECT_EQ(R.Exit, 0) << Describe(R);
    const std::vector<std::string> Out = Lines(R.Out);
    // The check passes with exit 0, and the note appears as the second of three output lines.
    ASSERT_EQ(Out.size(), 3u) << R.Out;
    EXPECT_EQ(Out[1], "note: frame 7 (No Possession, zone 7), shirt 4 (LCB) stands right of his partner, shirt 5 "
                      "(RCB), in the defence");
}
