// render and sheet: the same pixels as the editor's painting function.
#include "CliRunner.h"

#include "render/PitchPainter.h"
#include "tactics/GameStates.h"

#include <QImage>
#include <QPainter>

namespace {

// Builds the expected picture the way the editor paints it: the pitch view is always made at 254
// by 366 and the painter is scaled, so Scale 2 gives a 508 by 732 image whose pixels must match
// the tool's PNG exactly.
QImage Painted(const tTactics& T, int State, int Zone, int Scale)
{
    QImage Image(254 * Scale, 366 * Scale, QImage::Format_RGB32);
    QPainter Painter(&Image);
    Painter.scale(Scale, Scale);
    PaintPitchView(Painter, MakePitchView(T, State, Zone, 254, 366));
    return Image;
}

// Converts to RGB32 so that QImage equality compares like formats with Painted; a file that cannot
// be read gives a null image, which then fails the size check rather than matching.
QImage Loaded(const std::string& Path)
{
    return QImage(QString::fromLocal8Bit(Path.c_str())).convertToFormat(QImage::Format_RGB32);
}

// Players on and around the pitch, two of them on the same spot.
tTactics Spread()
{
    // Coordinates come out from -30 to 949 across and -30 to 1429 along, so some players stand off
    // the pitch; for player 1 in frame 1, X = (97 + 31) % 980 - 30 = 98 and Y = (151 + 57) % 1460
    // - 30 = 178.
    tTactics T = RandomTactics(5);
    for (int F = 1; F <= FrameCount; ++F)
        for (int P = 1; P <= PlayerCount; ++P)
            T.At(P, F) = {static_cast<int16_t>((P * 97 + F * 31) % 980 - 30),
                          static_cast<int16_t>((P * 151 + F * 57) % 1460 - 30)};
    // Two players share one spot and one sits at the int16 extremes, so the painting of overlaps
    // and of far off-pitch points is compared too.
    T.At(3, 1) = T.At(4, 1) = {456, 696};
    T.At(10, 1) = {-32768, 32767};
    return T;
}

} // namespace

TEST(CliPictures, RenderPaintsWhatTheEditorShows)
{
    TempDir Dir;
    const tTactics T = Spread();
    SaveTactics(Dir / "t.tac", T);
    struct TCase {
        std::vector<std::string> Options;
        int State, Zone, Scale;
    };
    // Each case pairs command-line options with the state, zone and scale the picture must match.
    // With no option the tool paints state 0, zone 1. State names are matched case-insensitively,
    // and --frame picks a state and zone: frame 45 is state 3 zone 9, frame 146 is state 12 zone
    // 2, and frame 151 is state 17 zone 1.
    const TCase Cases[] = {
        {{}, 0, 1, 1},
        {{"--zone", "12"}, 0, 12, 1},
        {{"--state", "13", "--zone", "2"}, 13, 2, 1},
        {{"--state", "taking corners", "--zone=1"}, 13, 1, 1},
        {{"--state", "Defending Goal Kick"}, 14, 1, 1},
        {{"--frame", "45", "--scale", "2"}, 3, 9, 2},
        {{"--frame", "151"}, 17, 1, 1},
        {{"--frame=146", "--scale=3"}, 12, 2, 3},
    };
    for (const TCase& C : Cases) {
        std::vector<std::string> Args{"render", Dir / "t.tac", "-o", Dir / "out.png"};
        Args.insert(Args.end(), C.Options.begin(), C.Options.end());
        // No display, no platform asked for: the tool needs neither.
        const TRun R = RunTac(Args, "", "", /*NoDisplay=*/true);
        ASSERT_EQ(R.Exit, 0) << Describe(R);
        // Anything on standard output, or on standard error beyond warnings, counts as a failure.
        EXPECT_EQ(R.Out + WithoutWarnings(R.Err), "");
        const QImage Got = Loaded(Dir / "out.png");
        ASSERT_EQ(Got.size(), QSize(254 * C.Scale, 366 * C.Scale));
        EXPECT_TRUE(Got == Painted(T, C.State, C.Zone, C.Scale)) << C.State << " " << C.Zone << " " << C.Scale;
    }
}

TEST(CliPictures, SheetShowsEveryFrameUnderItsState)
{
    TempDir Dir;
    const tTactics T = Spread();
    SaveTactics(Dir / "t.tac", T);
    const TRun R = RunTac({"sheet", Dir / "t.tac", "-o", Dir / "sheet.png"}, "", "", /*NoDisplay=*/true);
    ASSERT_EQ(R.Exit, 0) << Describe(R);
    const QImage Sheet = Loaded(Dir / "sheet.png");
    // Twelve columns; a row per twelve-zone state, the set pieces together on
    // a last row; each frame under a 30-pixel label, 8 pixels apart.
    ASSERT_EQ(Sheet.size(), QSize(8 + 12 * (254 + 8), 8 + 13 * (30 + 366 + 8)));
    struct TCell {
        int State, Zone, Row, Column;
    };
    const TCell Cells[] = {{0, 1, 0, 0}, {1, 12, 1, 11}, {11, 5, 11, 4}, {12, 2, 12, 1},
                           {13, 1, 12, 2}, {15, 1, 12, 5}, {17, 1, 12, 7}};
    for (const TCell& C : Cells) {
        // A cell's picture starts past the 8-pixel margin and its 30-pixel label; state 12 zone 2
        // in row 12, column 1 starts at x = 8 + 262 = 270 and y = 8 + 12 × 404 + 30 = 4886.
        const QImage Cell = Sheet.copy(8 + C.Column * 262, 8 + C.Row * 404 + 30, 254, 366);
        EXPECT_TRUE(Cell == Painted(T, C.State, C.Zone, 1)) << C.State << " " << C.Zone;
    }
}

TEST(CliPictures, BadInputWritesNoPicture)
{
    TempDir Dir;
    // A hundred bytes cannot pass as a tactics file, so both commands must fail with exit 1 before
    // creating the output file.
    WriteBytes(Dir / "bad.tac", Bytes(100, 1));
    for (const char* Command : {"render", "sheet"}) {
        const TRun R = RunTac({Command, Dir / "bad.tac", "-o", Dir / "out.png"});
        EXPECT_EQ(R.Exit, 1);
        EXPECT_EQ(R.Err, "vorn-tac: " + (Dir / "bad.tac") + " is not a valid Tactics File.\n");
        EXPECT_FALSE(Exists(Dir / "out.png"));
    }
}
