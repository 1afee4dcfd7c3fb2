// animate: the real vorn-tac's GIF, read back by a decoder of its own
// (ImageMagick), picture by picture.
#include "CliRunner.h"

#include "render/PitchPainter.h"
#include "render/PlayPainter.h"
#include "tactics/GameStates.h"
#include "tactics/Animation.h"
#include "tactics/Glide.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QImage>
#include <QPainter>

namespace {

// Zone Z of "No Possession" moves the team 30 * Z units up and player 10
// also 20 * Z to the left; other states keep the default line-up.
tTactics ZoneShifted()
{
    tTactics T;
    FillDefaultTactics(T);
    for (int Z = 1; Z <= 12; ++Z)
        for (int P = 1; P <= PlayerCount; ++P) {
            tPitchPoint& Q = T.At(P, FrameOf(0, Z));
            Q.Y = static_cast<int16_t>(Q.Y - 30 * Z);
            if (P == 10)
                Q.X = static_cast<int16_t>(Q.X - 20 * Z);
        }
    return T;
}

// The delays of a GIF's pictures in hundredths of a second, as the decoder
// reads them.
std::vector<int> Delays(const std::string& Gif)
{
    const TRun R = RunProgram("identify", {"-format", "%T\n", Gif});
    EXPECT_EQ(R.Exit, 0) << Describe(R);
    std::vector<int> D;
    size_t Start = 0;
    for (size_t End; (End = R.Out.find('\n', Start)) != std::string::npos; Start = End + 1)
        D.push_back(std::stoi(R.Out.substr(Start, End - Start)));
    return D;
}

// Every picture of a GIF as the decoder composes it.
std::vector<QImage> Pictures(const std::string& Gif, const std::string& Folder)
{
    const TRun R = RunProgram("convert", {Gif, "-coalesce", Folder + "/p-%04d.png"});
    EXPECT_EQ(R.Exit, 0) << Describe(R);
    std::vector<QImage> Out;
    for (int I = 0;; ++I) {
        char Name[32];
        std::snprintf(Name, sizeof Name, "/p-%04d.png", I);
        const QImage Image(QString::fromLocal8Bit((Folder + Name).c_str()));
        if (Image.isNull())
            break;
        Out.push_back(Image.convertToFormat(QImage::Format_RGB32));
    }
    return Out;
}

QImage Loaded(const std::string& Path)
{
    return QImage(QString::fromLocal8Bit(Path.c_str())).convertToFormat(QImage::Format_RGB32);
}

// Pixel by pixel: the decoder's pictures carry a colour space of their own.
bool SamePixels(const QImage& A, const QImage& B)
{
    if (A.size() != B.size())
        return false;
    for (int Y = 0; Y < A.height(); ++Y)
        for (int X = 0; X < A.width(); ++X)
            if ((A.pixel(X, Y) & 0xFFFFFF) != (B.pixel(X, Y) & 0xFFFFFF))
                return false;
    return true;
}

QImage PaintedPlay(const tTactics& T, const TBallPlay& Play, int State, bool Ball)
{
    QImage Image(PitchViewWidth, PitchViewHeight, QImage::Format_RGB32);
    QPainter Painter(&Image);
    const TPointF B = Play.Ball();
    PaintPlayView(Painter, T, State, Play.Zone(), Play.Players(), Ball ? &B : nullptr, PitchViewWidth,
                  PitchViewHeight);
    return Image;
}

} // namespace

TEST(CliAnimate, HoldsBecomeDelaysAndTheGifLoops)
{
    TempDir Dir;
    SaveTactics(Dir / "t.tac", ZoneShifted());
    struct TCase {
        std::vector<std::string> Options;
        std::vector<int> Delays;
    };
    const TCase Cases[] = {
        {{"--path", "4"}, {52}}, // 0.5 s at 25 pictures a second: 13 pictures
        {{"--path", "4", "--fps", "20"}, {50}},
        {{"--path", "4", "--fps", "50", "--hold", "2"}, {200}},
        {{"--path", "3,3,3", "--fps", "10"}, {150}}, // the ball stays: three holds in one picture
        {{"--state", "Defending Goal Kick", "--fps", "10", "--hold", "0"}, {10}},
    };
    for (const TCase& C : Cases) {
        std::vector<std::string> Args{"animate", Dir / "t.tac", "-f", "-o", Dir / "a.gif"};
        Args.insert(Args.end(), C.Options.begin(), C.Options.end());
        const TRun R = RunTac(Args, "", "", /*NoDisplay=*/true);
        ASSERT_EQ(R.Exit, 0) << Describe(R);
        EXPECT_EQ(R.Out + R.Err, "");
        EXPECT_EQ(Delays(Dir / "a.gif"), C.Delays) << C.Options[1];
    }
    // Looping for ever: the application extension with a count of 0.
    const Bytes Gif = ReadBytes(Dir / "a.gif");
    const std::string Text(Gif.begin(), Gif.end());
    EXPECT_EQ(Text.substr(0, 6), "GIF89a");
    EXPECT_NE(Text.find(std::string("NETSCAPE2.0\x03\x01\x00\x00", 15)), std::string::npos);
}

TEST(CliAnimate, PicturesShowThePlayAndTheFirstIsRendersPicture)
{
    TempDir Dir;
    const tTactics T = ZoneShifted();
    SaveTactics(Dir / "t.tac", T);
    // The first picture without the ball: render's picture of zone 1, pixel
    // for pixel, also enlarged.
    for (const std::string Scale : {"1", "2"}) {
        ASSERT_EQ(RunTac({"render", Dir / "t.tac", "--zone", "1", "--scale", Scale, "-o", Dir / "r.png"}).Exit, 0);
        ASSERT_EQ(RunTac({"animate", Dir / "t.tac", "--path", "1,5", "--no-ball", "--scale", Scale, "-o",
                          Dir / ("n" + Scale + ".gif")})
                      .Exit,
                  0);
        QDir().mkpath(QString::fromStdString(Dir / ("n" + Scale)));
        const std::vector<QImage> P = Pictures(Dir / ("n" + Scale + ".gif"), Dir / ("n" + Scale));
        ASSERT_GT(P.size(), 2u);
        EXPECT_TRUE(SamePixels(P.front(), Loaded(Dir / "r.png"))) << "scale " << Scale;
    }

    // With the ball, every picture is the play's moment as the painter draws
    // it: held, the ball on its way, the team on its way, arrived.
    const TRun R = RunTac({"animate", Dir / "t.tac", "--path", "1,5", "--fps", "20", "-o", Dir / "b.gif"});
    ASSERT_EQ(R.Exit, 0) << Describe(R);
    QDir().mkpath(QString::fromStdString(Dir / "b"));
    const std::vector<QImage> P = Pictures(Dir / "b.gif", Dir / "b");
    const std::vector<int> D = Delays(Dir / "b.gif");
    ASSERT_EQ(P.size(), D.size());
    ASSERT_GT(P.size(), 10u);
    // The play stepped 20 times a second: each picture shows the moment it
    // starts at, and lasts until the picture changes.
    TBallPlay Play(T, 0, {1, 5}, DefaultGlideSpeed, 0.5);
    bool SawOnTheWay = false;
    for (size_t I = 0; I < P.size(); ++I) {
        EXPECT_TRUE(SamePixels(P[I], PaintedPlay(T, Play, 0, true))) << "picture " << I;
        const double X = Play.Players().At[9].X;
        EXPECT_LE(X, T.At(10, 1).X);
        EXPECT_GE(X, T.At(10, 5).X);
        SawOnTheWay = SawOnTheWay || (X < T.At(10, 1).X && X > T.At(10, 5).X);
        for (int Step = 0; Step < D[I] / 5; ++Step)
            Play.Advance(0.05);
    }
    EXPECT_TRUE(SawOnTheWay);
    EXPECT_TRUE(Play.Finished());
    // Held at the start and at the end; the ball moves in between.
    EXPECT_GE(D.front(), 50);
    EXPECT_GE(D.back(), 50);
    // The first picture with the ball differs from render's only round the
    // ball on zone 1's centre.
    ASSERT_EQ(RunTac({"render", Dir / "t.tac", "-o", Dir / "r1.png"}).Exit, 0);
    const QImage Render = Loaded(Dir / "r1.png");
    TPitchView View = MakePitchView(T, 0, 1, PitchViewWidth, PitchViewHeight);
    const QPointF Ball = BallInView(View, ZoneCentreInPitch(zlTwelve, 1));
    int Changed = 0;
    for (int Y = 0; Y < Render.height(); ++Y)
        for (int X = 0; X < Render.width(); ++X)
            if ((P.front().pixel(X, Y) & 0xFFFFFF) != (Render.pixel(X, Y) & 0xFFFFFF)) {
                ++Changed;
                EXPECT_LE(std::abs(X - Ball.x()), BallRadius + 1);
                EXPECT_LE(std::abs(Y - Ball.y()), BallRadius + 1);
            }
    EXPECT_GT(Changed, 10);
}

TEST(CliAnimate, SameBytesEveryTimeAndStandardOutput)
{
    TempDir Dir;
    SaveTactics(Dir / "t.tac", ZoneShifted());
    const std::vector<std::string> Options{"--path", "9,10,6,2", "--fps", "10", "--speed", "800"};
    std::vector<std::string> A{"animate", Dir / "t.tac", "-o", Dir / "1.gif"};
    A.insert(A.end(), Options.begin(), Options.end());
    ASSERT_EQ(RunTac(A).Exit, 0);
    A[3] = Dir / "2.gif";
    ASSERT_EQ(RunTac(A).Exit, 0);
    EXPECT_EQ(ReadBytes(Dir / "1.gif"), ReadBytes(Dir / "2.gif"));
    A[3] = "-";
    const TRun R = RunTac(A);
    ASSERT_EQ(R.Exit, 0);
    const Bytes Gif = ReadBytes(Dir / "1.gif");
    EXPECT_EQ(R.Out, std::string(Gif.begin(), Gif.end()));
    // Another rate or speed is another animation.
    A[3] = Dir / "3.gif";
    A.back() = "400";
    ASSERT_EQ(RunTac(A).Exit, 0);
    EXPECT_NE(ReadBytes(Dir / "1.gif"), ReadBytes(Dir / "3.gif"));
}

TEST(CliAnimate, Refusals)
{
    TempDir Dir;
    SaveTactics(Dir / "t.tac", ZoneShifted());
    WriteBytes(Dir / "old.gif", Bytes{'o', 'l', 'd'});
    const std::string Usage = "usage: vorn-tac animate FILE -o OUT.gif [--state S] [--path Z,Z,...] [--scale K] "
                              "[--fps N] [--speed U] [--hold SECONDS] [--no-ball]\n";
    struct TCase {
        std::vector<std::string> Args;
        int Exit;
        std::string Err;
    };
    const TCase Cases[] = {
        {{"--path", "1,13"}, 2,
         "vorn-tac: animate: --path: '13' is not a zone of \"No Possession\" (1 to 12)\n" + Usage},
        {{"--state", "12", "--path", "3"}, 2,
         "vorn-tac: animate: --path: '3' is not a zone of \"Defending Corners\" (1 to 2)\n" + Usage},
        {{"--path", "1,,2"}, 2, "vorn-tac: animate: --path: '' is not a zone of \"No Possession\" (1 to 12)\n" + Usage},
        {{"--fps", "30"}, 2,
         "vorn-tac: animate: --fps must be 10, 20, 25 or 50 (a GIF's delays are hundredths of a second)\n" + Usage},
        {{"--fps", "0"}, 2,
         "vorn-tac: animate: --fps must be 10, 20, 25 or 50 (a GIF's delays are hundredths of a second)\n" + Usage},
        {{"--fps", "5000"}, 2,
         "vorn-tac: animate: --fps must be 10, 20, 25 or 50 (a GIF's delays are hundredths of a second)\n" + Usage},
        {{"--hold", "1,5"}, 2, "vorn-tac: animate: --hold must be a number of seconds from 0 to 60\n" + Usage},
        {{"--hold", "-1"}, 2, "vorn-tac: animate: --hold must be a number of seconds from 0 to 60\n" + Usage},
        {{"--speed", "10", "--hold", "60"}, 2,
         "vorn-tac: animate: the animation would last over 600 seconds; give a higher --speed, a shorter --hold or "
         "fewer zones\n" + Usage},
    };
    for (const TCase& C : Cases) {
        std::vector<std::string> Args{"animate", Dir / "t.tac", "-o", Dir / "new.gif"};
        Args.insert(Args.end(), C.Args.begin(), C.Args.end());
        const TRun R = RunTac(Args);
        EXPECT_EQ(R.Exit, C.Exit) << Describe(R);
        EXPECT_EQ(R.Err, C.Err);
        EXPECT_FALSE(Exists(Dir / "new.gif"));
    }
    // The GIF is named with -o: a second file is not taken for it.
    TRun R = RunTac({"animate", Dir / "t.tac", Dir / "old.gif"});
    EXPECT_EQ(R.Exit, 2);
    EXPECT_EQ(R.Err, "vorn-tac: animate: name the GIF with -o: vorn-tac animate " + (Dir / "t.tac") + " -o " +
                         (Dir / "old.gif") + "\n" + Usage);
    EXPECT_EQ(ReadBytes(Dir / "old.gif"), (Bytes{'o', 'l', 'd'}));
    // An existing picture is replaced as render and sheet replace theirs;
    // -f is still taken.
    for (const std::vector<std::string>& Args :
         {std::vector<std::string>{"animate", Dir / "t.tac", "-o", Dir / "old.gif", "--path", "1"},
          std::vector<std::string>{"animate", "-f", Dir / "t.tac", "-o", Dir / "old.gif", "--path", "1,2"}}) {
        WriteBytes(Dir / "old.gif", Bytes{'o', 'l', 'd'});
        R = RunTac(Args);
        EXPECT_EQ(R.Exit, 0) << Describe(R);
        const Bytes Gif = ReadBytes(Dir / "old.gif");
        EXPECT_EQ(std::string(Gif.begin(), Gif.begin() + std::min<size_t>(6, Gif.size())), "GIF89a") << Args[1];
    }
    // Standard output may be a pipe, never a terminal ("script" gives the
    // tool one).
    R = RunProgram("script", {"-qec", std::string(VORN_TAC_PATH) + " animate '" + (Dir / "t.tac") + "' -o -",
                              "/dev/null"});
    EXPECT_EQ(R.Exit, 2) << Describe(R);
    EXPECT_NE(R.Out.find("binary output would go to the terminal"), std::string::npos) << R.Out;
    // No tactics file, no GIF.
    R = RunTac({"animate", Dir / "missing.tac", "-o", Dir / "new.gif"});
    EXPECT_EQ(R.Exit, 1);
    EXPECT_EQ(R.Err, "vorn-tac: " + (Dir / "missing.tac") + ": File not found.\n");
    EXPECT_EQ(ListDir(Dir.Path()), (std::vector<std::string>{"old.gif", "t.tac"}));
}

// Off a terminal, a run expected to take over 10 seconds says once at its
// start how many pictures of what size it makes and about how long it takes
// (the short runs above keep standard error empty). The run is ended once the
// line has come.
TEST(CliAnimate, ALongRunSaysItsSizeAndEstimateAtItsStart)
{
    TempDir Dir;
    SaveTactics(Dir / "t.tac", ZoneShifted());
    QProcess P;
    P.setReadChannel(QProcess::StandardError);
    P.start(VORN_TAC_PATH, {"animate", QString::fromStdString(Dir / "t.tac"), "-o", QString::fromStdString(Dir / "a.gif"),
                            "--scale", "16", "--fps", "50", "--hold", "5"});
    ASSERT_TRUE(P.waitForStarted());
    QByteArray Err;
    QElapsedTimer Clock;
    Clock.start();
    while (!Err.contains('\n') && Clock.elapsed() < 120000 && P.state() == QProcess::Running) {
        P.waitForReadyRead(1000);
        Err += P.readAllStandardError();
    }
    P.kill();
    P.waitForFinished();
    Err += P.readAllStandardError();
    const QRegularExpression Line("^vorn-tac: animate: [0-9]+ pictures of 4064 x 5856 pixels, about [0-9]+ seconds\n$");
    EXPECT_TRUE(Line.match(QString::fromUtf8(Err)).hasMatch()) << Err.toStdString();
    EXPECT_FALSE(Exists(Dir / "a.gif"));
}

// The tool's pictures and delays are the core's animation's, which the
// workbench and the page draw too.
TEST(CliAnimate, PicturesAndDelaysAreTheCoresAnimation)
{
    TempDir Dir;
    const tTactics T = ZoneShifted();
    SaveTactics(Dir / "t.tac", T);
    struct TCase {
        std::vector<std::string> Options;
        int State;
        std::vector<int> Path;
        int Fps;
        double Speed, Hold;
        bool Ball;
    };
    const TCase Cases[] = {
        {{}, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 25, 400, 0.5, true},
        {{"--path", "9,10,6,2", "--fps", "10", "--speed", "800", "--hold", "0.3"}, 0, {9, 10, 6, 2}, 10, 800, 0.3, true},
        {{"--path", "1,12", "--fps", "50", "--speed", "120", "--no-ball"}, 0, {1, 12}, 50, 120, 0.5, false},
        {{"--state", "12", "--fps", "20", "--hold", "0"}, 12, {1, 2}, 20, 400, 0, true},
    };
    for (const TCase& C : Cases) {
        std::vector<std::string> Args{"animate", Dir / "t.tac", "-o", Dir / "a.gif"};
        Args.insert(Args.end(), C.Options.begin(), C.Options.end());
        const TRun R = RunTac(Args, "", "", /*NoDisplay=*/true);
        ASSERT_EQ(R.Exit, 0) << Describe(R);
        TAnimationChoices A = DefaultAnimationChoices(C.State);
        A.Path = C.Path;
        A.Fps = C.Fps;
        A.Speed = C.Speed;
        A.Hold = C.Hold;
        A.Ball = C.Ball;
        std::vector<int> Want;
        for (const TAnimationPicture& P : AnimationPictures(T, A))
            Want.push_back(P.DelayCs);
        EXPECT_EQ(Delays(Dir / "a.gif"), Want) << (C.Options.empty() ? "defaults" : C.Options[1]);
    }
}
