// Play mode and the Problems dock of the workbench: the play model stepped by
// hand, then the window driven by real pointer and key events. Play mode
// must leave the session, the editor, the history and the flags as they
// were; the Problems dock must say what `vorn-tac check` says.
#include "WorkbenchFixture.h"
#include "workbench/DesignActions.h"
#include "workbench/PitchCanvas.h"
#include "workbench/PlayMode.h"
#include "session/PlayModel.h"
#include "workbench/ProblemsDock.h"
#include "workbench/Workbench.h"
#include "workbench/ZoneOverview.h"
#include "render/PlayPainter.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>

#include <cmath>
#include <cstdlib>

namespace {

double Dist(TPointF A, TPointF B)
{
    return std::hypot(A.X - B.X, A.Y - B.Y);
}

// Twelve zones of No Possession each with the team in its own place, every
// player a good way from the others; players stand further up the pitch the
// further up the zone lies.
tTactics ShiftingTactics()
{
    tTactics T;
    FillDefaultTactics(T);
    for (int S = 0; S < GameStateCount; ++S) {
        const tZoneLayout L = GameStates[S].Layout;
        for (int Z = 1; Z <= ZoneCountOf(L); ++Z) {
            const TPointF C = ZoneCentreInPitch(L, Z);
            for (int P = 1; P <= PlayerCount; ++P) {
                const int X = 60 + (P - 1) * 88 + int(C.X / 20);
                const int Y = std::clamp(int(C.Y) / 2 + 500 + (P % 3) * 90, 0, 1392);
                T.At(P, FrameOf(S, Z)) = Pt(X, S >= 16 ? std::max(Y, 700) : Y);
            }
        }
    }
    return T;
}

// ---------------------------------------------------------------------------
// The model, without a window

TEST(PlayModel, TheBallsZoneChoosesTheFrameAndTheTeamGlidesThereInOneTime)
{
    const tTactics T = ShiftingTactics();
    TPlayModel M;
    M.Start(T, 0, ZoneCentreInPitch(zlTwelve, 1));
    EXPECT_EQ(M.Zone(), 1);
    EXPECT_FALSE(M.Moving());
    const TTeamPositions From = FramePositions(T, FrameOf(0, 1));
    const TTeamPositions To = FramePositions(T, FrameOf(0, 12));

    M.MoveBall(ZoneCentreInPitch(zlTwelve, 12));
    EXPECT_EQ(M.Zone(), 12);
    EXPECT_EQ(M.Frame(), 12);
    ASSERT_TRUE(M.Gliding());
    const TGlide G = MakeGlide(From, To, DefaultGlideSpeed);
    ASSERT_GT(G.Duration, 0.2);
    M.Step(G.Duration / 2);
    // Half the time: every player half way (the easing is symmetric).
    for (int P = 0; P < PlayerCount; ++P) {
        const TPointF Mid{(From.At[P].X + To.At[P].X) / 2, (From.At[P].Y + To.At[P].Y) / 2};
        EXPECT_LT(Dist(M.Players().At[P], Mid), 1e-6) << P;
    }
    M.Step(G.Duration);
    for (int P = 0; P < PlayerCount; ++P) {
        EXPECT_EQ(M.Players().At[P].X, To.At[P].X);
        EXPECT_EQ(M.Players().At[P].Y, To.At[P].Y);
    }
    EXPECT_FALSE(M.Gliding());
    // The trails fade out, then nothing moves.
    M.Step(TrailSeconds + 0.01);
    EXPECT_FALSE(M.Moving());
}

TEST(PlayModel, ANewZoneMidGlideRedirectsFromWherePlayersAre)
{
    const tTactics T = ShiftingTactics();
    TPlayModel M;
    M.Start(T, 0, ZoneCentreInPitch(zlTwelve, 1));
    M.MoveBall(ZoneCentreInPitch(zlTwelve, 12));
    M.Step(0.1);
    const TTeamPositions Where = M.Players();
    M.MoveBall(ZoneCentreInPitch(zlTwelve, 6));
    EXPECT_EQ(M.Zone(), 6);
    // No leap: the new glide starts where they stood.
    for (int P = 0; P < PlayerCount; ++P)
        EXPECT_LT(Dist(M.Players().At[P], Where.At[P]), 1e-9);
    M.Step(10);
    const TTeamPositions Six = FramePositions(T, FrameOf(0, 6));
    for (int P = 0; P < PlayerCount; ++P)
        EXPECT_EQ(M.Players().At[P].X, Six.At[P].X);
}

TEST(PlayModel, AJumpTheCheckWarnsAboutDrawsThatPlayersTrailRed)
{
    tTactics T = ShiftingTactics();
    // Shirt 5 runs 700 units between zones 1 and 2 (neighbours: one above
    // the other); zone 5 lies beside zone 1.
    T.At(4, FrameOf(0, 1)) = Pt(100, 1300);
    T.At(4, FrameOf(0, 2)) = Pt(100, 600);
    TPlayModel M;
    M.Start(T, 0, ZoneCentreInPitch(zlTwelve, 1));
    M.SetFindings(CheckTactics(T));
    M.MoveBall(ZoneCentreInPitch(zlTwelve, 2));
    for (int P = 1; P <= PlayerCount; ++P)
        EXPECT_EQ(M.Jumping(P), P == 4) << P;
    M.Step(0.05);
    M.Step(0.05);
    ASSERT_FALSE(M.Trail(4).empty());
    EXPECT_TRUE(M.Trail(4).back().Jump);
    EXPECT_FALSE(M.Trail(3).back().Jump);
    // Zones 2 and 5 touch at a corner only: no neighbours, no red.
    M.Step(10);
    M.MoveBall(ZoneCentreInPitch(zlTwelve, 5));
    for (int P = 1; P <= PlayerCount; ++P)
        EXPECT_FALSE(M.Jumping(P)) << P;
}

TEST(PlayModel, SpaceReplaysThePathFromItsStartAndPauses)
{
    const tTactics T = ShiftingTactics();
    TPlayModel M;
    M.Start(T, 0, ZoneCentreInPitch(zlTwelve, 1));
    EXPECT_FALSE(M.ToggleReplay()); // nothing to replay yet
    M.Step(0.2);
    M.MoveBall(ZoneCentreInPitch(zlTwelve, 2));
    M.Step(0.2);
    M.SetState(3, ZoneCentreInPitch(zlTwelve, 6)); // Player 3 has Possession
    M.Step(30); // a long wait is replayed short
    M.MoveBall(ZoneCentreInPitch(zlTwelve, 10));
    M.Step(10);
    ASSERT_EQ(M.Path().size(), 4u);

    ASSERT_TRUE(M.ToggleReplay());
    EXPECT_TRUE(M.Replaying());
    EXPECT_EQ(M.State(), 0);
    EXPECT_EQ(M.Zone(), 1);
    EXPECT_FALSE(M.Gliding()); // at rest on the start
    std::vector<std::pair<int, int>> Seen{{0, 1}};
    // Paused: nothing moves.
    M.Step(0.1);
    ASSERT_TRUE(M.ToggleReplay());
    EXPECT_TRUE(M.ReplayPaused());
    const TPointF Ball = M.Ball();
    M.Step(5);
    EXPECT_EQ(M.Ball().X, Ball.X);
    EXPECT_EQ(M.Ball().Y, Ball.Y);
    ASSERT_TRUE(M.ToggleReplay());
    for (int I = 0; I < 200 && M.Replaying(); ++I) {
        M.Step(1.0 / 60);
        if (Seen.back() != std::make_pair(M.State(), M.Zone()))
            Seen.push_back({M.State(), M.Zone()});
    }
    EXPECT_FALSE(M.Replaying());
    // The ball ran from zone 1 to 2 on its way, as it did; the possession
    // came with the ball; the long wait took at most ReplayMaxPause.
    ASSERT_GE(Seen.size(), 4u);
    EXPECT_EQ(Seen[1], std::make_pair(0, 2));
    EXPECT_EQ(Seen[Seen.size() - 2], std::make_pair(3, 6));
    EXPECT_EQ(Seen.back(), std::make_pair(3, 10));
    // The path is kept: it can be replayed again.
    EXPECT_EQ(M.Path().size(), 4u);
}

TEST(PlayModel, EverySetPieceSpotLiesOnThePitchInItsZone)
{
    ASSERT_EQ(SetPieceCount, 8);
    for (int I = 0; I < SetPieceCount; ++I) {
        const TSetPiece& S = SetPieces[I];
        SCOPED_TRACE(S.Name);
        EXPECT_GE(S.State, 12);
        EXPECT_EQ(BallZone(GameStates[S.State].Layout, S.Spot), S.Zone);
        EXPECT_TRUE(S.Spot.X >= 0 && S.Spot.X <= 912 && S.Spot.Y >= 0 && S.Spot.Y <= 1392);
        // Taking ones at the opponents' end (the top), defending at ours.
        const std::string Name = S.Name;
        const bool Taking = Name.rfind("Taking", 0) == 0;
        if (Name.find("Corner") != std::string::npos || Name.find("Goal Kick") != std::string::npos) {
            // A corner is taken at the goal attacked, a goal kick at the goal defended.
            const bool AtTop = S.Spot.Y < 696;
            EXPECT_EQ(AtTop, (Name.find("Corner") != std::string::npos) == Taking);
        }
    }
}

// ---------------------------------------------------------------------------
// The window

class PlayTest : public WorkbenchFixture {
protected:
    void OpenBench() { PressF6(true, QSize(900, 1000)); }
    QWidget* View() const { return Bench->Pitch->viewport(); }
    TPlayMode& Play() const { return *Bench->Play; }
    // Drags the ball with the pointer to a pitch point, in steps.
    void DragBallTo(TPointF To, int Steps = 6)
    {
        const QPoint From = Play().BallViewportPoint().toPoint();
        TPitchView V;
        V.PitchRect = Bench->Pitch->Layout().PitchRect;
        const QPointF Target = BallInView(V, To) + QPointF(Bench->Pitch->Origin());
        QTest::mousePress(View(), Qt::LeftButton, {}, From);
        for (int I = 1; I <= Steps; ++I)
            QTest::mouseMove(View(), (QPointF(From) + (Target - QPointF(From)) * I / Steps).toPoint());
        QTest::mouseRelease(View(), Qt::LeftButton, {}, Target.toPoint());
    }

};

// Everything play mode must leave alone.
struct TSnapshot {
    tTactics Working, Committed, EditorWorking;
    int State, Zone, Frame, EditorFrame, Chosen;
    bool Modified, FrameModified, HasCopy, CanUndo, CanRedo;
    std::vector<bool> Buttons;
    Bytes File;
    bool operator==(const TSnapshot& O) const
    {
        return Working == O.Working && Committed == O.Committed && EditorWorking == O.EditorWorking
            && State == O.State && Zone == O.Zone && Frame == O.Frame && EditorFrame == O.EditorFrame
            && Chosen == O.Chosen && Modified == O.Modified && FrameModified == O.FrameModified
            && HasCopy == O.HasCopy && CanUndo == O.CanUndo && CanRedo == O.CanRedo && Buttons == O.Buttons
            && File == O.File;
    }
};

TEST_F(PlayTest, PlayingLeavesTheSessionTheEditorTheHistoryAndTheFlagsAsTheyWere)
{
    Open(ShiftingTactics(), "play.tac");
    OpenBench();
    TEditSession& S = Editor->Session();
    // An unsaved edit, a copy and a chosen player first, so that there are
    // flags and history to keep.
    S.ChooseZone(4);
    S.Nudge(3, 10, -10);
    S.CopyFrame();
    S.Nudge(3, 5, 5);
    S.Undo();
    S.ChoosePlayer(2);
    const auto Snap = [&] {
        return TSnapshot{S.Working(), S.Tactics(), Editor->FWorking, S.StateIndex(), S.Zone(), S.Frame(),
                         Editor->FFrame, S.ChosenPlayer(), S.Modified(), S.FrameModified(), S.HasCopy(),
                         S.History().CanUndo(), S.History().CanRedo(), Buttons(), ReadBytes(File)};
    };
    const TSnapshot Before = Snap();
    ASSERT_TRUE(Before.Modified && Before.CanUndo && Before.CanRedo && Before.HasCopy);

    QTest::keyClick(Bench.data(), Qt::Key_P);
    ASSERT_TRUE(Play().Active());
    EXPECT_TRUE(Bench->Play->actPlay->isChecked());
    // Nothing edits while playing.
    for (QAction* A : {Bench->actUndo, Bench->actRedo, Bench->actPasteFrame, Bench->actCopyFrame,
                       Bench->actMirrorFrame, Bench->actMirrorState, Bench->actCopyToAllZones, Bench->actSave,
                       Bench->actRestoreFrame})
        EXPECT_FALSE(A->isEnabled()) << A->text().toStdString();
    DragBallTo(ZoneCentreInPitch(zlTwelve, 9));
    Play().StepBy(0.3);
    QTest::mouseClick(View(), Qt::LeftButton, {}, Play().PlayerViewportPoint(5).toPoint());
    QTest::mouseClick(View(), Qt::RightButton, {}, QPoint(20, 20));
    Play().StepBy(0.2);
    Bench->Play->SetPieceMenu->actions()[0]->trigger();
    for (Qt::Key Key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_3, Qt::Key_Space})
        QTest::keyClick(Bench->Pitch, Key);
    for (auto [Key, Mods] : std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>{
             {Qt::Key_Z, Qt::ControlModifier},
             {Qt::Key_V, Qt::ControlModifier},
             {Qt::Key_F2, {}},
             {Qt::Key_F4, {}},
             {Qt::Key_S, Qt::ControlModifier}})
        QTest::keyClick(Bench.data(), Key, Mods);
    Play().StepBy(5);
    // The editor beside shows what it showed.
    EXPECT_EQ(Snap(), Before);
    EXPECT_NE(Bench->Pitch->Frame(), S.Frame());

    QTest::keyClick(Bench.data(), Qt::Key_P);
    EXPECT_FALSE(Play().Active());
    EXPECT_EQ(Snap(), Before);
    // The workbench shows the session's frame as before, its tools back.
    EXPECT_EQ(Bench->Pitch->StateIndex(), S.StateIndex());
    EXPECT_EQ(Bench->Pitch->Frame(), S.Frame());
    EXPECT_EQ(Bench->cboState->currentIndex(), S.StateIndex());
    EXPECT_EQ(Bench->Overview->Zone(), S.Zone());
    EXPECT_TRUE(Bench->actUndo->isEnabled());
    EXPECT_TRUE(Bench->actRedo->isEnabled());
    EXPECT_TRUE(Bench->lblWhere->text().startsWith(QStringLiteral("No Possession \u00b7 zone 4")));
    // And editing works again.
    QTest::keyClick(Bench.data(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(S.History().CanUndo());
}

TEST_F(PlayTest, DraggingTheBallChoosesTheZoneUnderItAndThePlayersGlideOnATimer)
{
    Open(ShiftingTactics());
    OpenBench();
    Editor->Session().ChooseZone(1);
    Bench->Play->actPlay->trigger();
    ASSERT_TRUE(Play().Active());
    EXPECT_EQ(Bench->Pitch->Zone(), 1);
    const tTactics T = ShiftingTactics();
    const TTeamPositions From = FramePositions(T, FrameOf(0, 1));
    const TTeamPositions To = FramePositions(T, FrameOf(0, 12));

    // Zone by zone under the ball's centre, each zone shown as the ball
    // crosses into it.
    DragBallTo(ZoneCentreInPitch(zlTwelve, 5), 3);
    EXPECT_EQ(Play().Model().Zone(), 5);
    EXPECT_EQ(Bench->Pitch->Zone(), 5);
    DragBallTo(ZoneCentreInPitch(zlTwelve, 12), 3);
    EXPECT_EQ(Play().Model().Zone(), 12);
    EXPECT_EQ(Bench->Pitch->Zone(), 12);
    EXPECT_EQ(Bench->Pitch->Frame(), 12);
    EXPECT_EQ(Bench->Overview->Zone(), 12);
    EXPECT_TRUE(Bench->lblWhere->text().contains(QStringLiteral("zone 12")));
    EXPECT_TRUE(Play().TimerRunning());
    // The timer moves the team on while the pointer is free; between ticks
    // the players stand between their two positions.
    QTest::qWait(60);
    const TTeamPositions Mid = Play().Model().Players();
    int Between = 0;
    for (int P = 0; P < PlayerCount; ++P)
        Between += Dist(Mid.At[P], From.At[P]) > 1 && Dist(Mid.At[P], To.At[P]) > 1;
    EXPECT_GT(Between, 0);
    QTRY_VERIFY_WITH_TIMEOUT(!Play().Model().Moving(), 8000);
    EXPECT_FALSE(Play().TimerRunning());
    // At rest, the pitch shows the zone's frame exactly.
    for (int P = 1; P <= PlayerCount; ++P)
        EXPECT_EQ(Play().PlayerViewportPoint(P), Bench->Pitch->ViewportPointOf(T.At(P, 12))) << P;
}

TEST_F(PlayTest, ClicksChooseWhoHasTheBall)
{
    Open(ShiftingTactics());
    OpenBench();
    QTest::keyClick(Bench.data(), Qt::Key_P);
    Play().StepBy(1);
    // A click on shirt 7: Player 7 has Possession, the ball at his feet.
    const QPointF Seven = Play().PlayerViewportPoint(6);
    QTest::mouseClick(View(), Qt::LeftButton, {}, Seven.toPoint());
    EXPECT_EQ(Play().Model().State(), 7);
    EXPECT_EQ(GameStates[Play().Model().State()].Name, std::string("Player 7 has Possession"));
    const TDiscSizes Sizes = DiscSizesFor(Bench->Pitch->Layout().Radius);
    EXPECT_LT(QLineF(Play().BallViewportPoint(), Seven).length(), Sizes.Radius + Sizes.BallRadius);
    EXPECT_EQ(Bench->cboState->currentIndex(), 7);
    EXPECT_EQ(Bench->statusBar()->currentMessage(), QStringLiteral("Player 7 has Possession"));
    // A press on the ball at his feet takes the ball, not the player.
    const TPointF Spot = ZoneCentreInPitch(zlTwelve, 3);
    DragBallTo(Spot);
    EXPECT_EQ(Play().Model().State(), 7);
    EXPECT_LT(Dist(Play().Model().Ball(), Spot), 3);
    EXPECT_EQ(Play().Model().Zone(), 3);
    // Right-click: the opposition; a click on an empty spot: nobody.
    Play().StepBy(5);
    QTest::mouseClick(View(), Qt::RightButton, {}, Play().PlayerViewportPoint(2).toPoint());
    EXPECT_EQ(Play().Model().State(), 1);
    const QPoint Empty = (Bench->Pitch->ViewportPointOf(Pt(456, 30))).toPoint();
    QTest::mouseClick(View(), Qt::LeftButton, {}, Empty);
    EXPECT_EQ(Play().Model().State(), 0);
    EXPECT_LT(Dist(Play().Model().Ball(), Spot), 3); // the ball stays where it lies
    // Digits give the ball as they choose players in editing: 0 is shirt 10.
    QTest::keyClick(Bench->Pitch, Qt::Key_0);
    EXPECT_EQ(Play().Model().State(), 10);
    EXPECT_EQ(Editor->Session().StateIndex(), 0);
}

TEST_F(PlayTest, TheSetPieceMenuShowsEachWithTheBallOnItsSpot)
{
    Open(ShiftingTactics());
    OpenBench();
    const QList<QAction*> Items = Bench->Play->SetPieceMenu->actions();
    ASSERT_EQ(Items.size(), SetPieceCount);
    for (int I = 0; I < SetPieceCount; ++I) {
        SCOPED_TRACE(SetPieces[I].Name);
        EXPECT_EQ(Items[I]->text(), QString::fromLatin1(SetPieces[I].Name));
        // The first turns play mode on.
        Items[I]->trigger();
        ASSERT_TRUE(Play().Active());
        EXPECT_EQ(Play().Model().State(), SetPieces[I].State);
        EXPECT_EQ(Play().Model().Zone(), SetPieces[I].Zone);
        EXPECT_EQ(Play().Model().Ball().X, SetPieces[I].Spot.X);
        EXPECT_EQ(Play().Model().Ball().Y, SetPieces[I].Spot.Y);
        EXPECT_EQ(Bench->Pitch->StateIndex(), SetPieces[I].State);
        EXPECT_EQ(Bench->Pitch->Frame(), FrameOf(SetPieces[I].State, SetPieces[I].Zone));
        Play().StepBy(10);
        for (int P = 1; P <= PlayerCount; ++P)
            EXPECT_EQ(Play().PlayerViewportPoint(P),
                      Bench->Pitch->ViewportPointOf(Editor->Session().Working().At(P, Bench->Pitch->Frame())));
    }
    EXPECT_EQ(Editor->Session().StateIndex(), 0);
}

TEST_F(PlayTest, SpaceReplaysOnlyInPlayMode)
{
    Open(ShiftingTactics());
    OpenBench();
    TEditSession& S = Editor->Session();
    S.ChoosePlayer(1);
    QTest::keyClick(Bench->Pitch, Qt::Key_Space);
    EXPECT_EQ(S.ChosenPlayer(), 2); // Space chooses the next player when editing
    QTest::keyClick(Bench.data(), Qt::Key_P);
    DragBallTo(ZoneCentreInPitch(zlTwelve, 2));
    Play().StepBy(2);
    DragBallTo(ZoneCentreInPitch(zlTwelve, 10));
    Play().StepBy(2);
    QTest::keyClick(Bench->Pitch, Qt::Key_Space);
    EXPECT_TRUE(Play().Model().Replaying());
    EXPECT_EQ(Play().Model().Zone(), 1);
    EXPECT_EQ(Bench->Pitch->Zone(), 1);
    QTest::keyClick(Bench->Pitch, Qt::Key_Space);
    EXPECT_TRUE(Play().Model().ReplayPaused());
    QTest::keyClick(Bench->Pitch, Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(!Play().Model().Replaying(), 10000);
    EXPECT_EQ(Play().Model().Zone(), 10);
    EXPECT_EQ(S.ChosenPlayer(), 2);
}

// What the screen shows of the pitch now (the window's backing store, as
// the last paints left it), beside a fresh paint of the whole view.
static QImage OnScreen(QWidget* View)
{
    const QPoint At = View->mapTo(View->window(), QPoint(0, 0));
    return View->screen()
        ->grabWindow(View->window()->winId(), At.x(), At.y(), View->width(), View->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

static QImage FreshPaint(QWidget* View)
{
    return View->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

TEST_F(PlayTest, AReplayLeavesThePitchExactlyAsAFreshPaint)
{
    // A ball thrown from zone 1 to the border of zones 3 and 4, then the
    // throw replayed: every moment on screen is what a whole repaint shows,
    // and at rest nothing of the ball or the trails is left behind.
    Open(ShiftingTactics());
    OpenBench();
    Editor->Session().ChooseZone(1);
    QTest::keyClick(Bench.data(), Qt::Key_P);
    ASSERT_TRUE(Play().Active());
    // Thrown by hand: time passes between the pointer's moves, so that the
    // replay carries the ball across the zones' borders and on.
    const TRectF Z3 = ZoneRectInPitch(zlTwelve, 3);
    const QPoint From = Play().BallViewportPoint().toPoint();
    TPitchView V;
    V.PitchRect = Bench->Pitch->Layout().PitchRect;
    const QPointF To = BallInView(V, {(Z3.Left + Z3.Right) / 2, Z3.Top + 3}) + QPointF(Bench->Pitch->Origin());
    QTest::mousePress(View(), Qt::LeftButton, {}, From);
    constexpr int Steps = 12;
    for (int I = 1; I <= Steps; ++I) {
        Play().StepBy(0.03);
        QTest::mouseMove(View(), (QPointF(From) + (To - QPointF(From)) * I / Steps).toPoint());
    }
    QTest::mouseRelease(View(), Qt::LeftButton, {}, To.toPoint());
    for (int I = 0; I < 40; ++I) {
        Play().StepBy(0.05);
        QCoreApplication::processEvents();
    }
    QTest::keyClick(Bench->Pitch, Qt::Key_Space);
    ASSERT_TRUE(Play().Model().Replaying());
    int Checked = 0;
    for (int I = 0; I < 200 && Play().Model().Moving(); ++I) {
        Play().StepBy(0.03);
        QCoreApplication::processEvents();
        if (I % 5 == 0) {
            // The window paints at its own pace: waited for, as the eye
            // waits; a trace left behind never goes.
            QTRY_VERIFY_WITH_TIMEOUT(OnScreen(View()) == FreshPaint(View()), 2000);
            ++Checked;
        }
    }
    EXPECT_FALSE(Play().Model().Moving());
    EXPECT_GT(Checked, 3);
    QTRY_VERIFY_WITH_TIMEOUT(OnScreen(View()) == FreshPaint(View()), 2000);
}

TEST_F(PlayTest, TheProblemsDockSaysWhatTheToolSaysFollowsEditsAndGoesToTheFrame)
{
    tTactics T = ShiftingTactics();
    T.At(3, 40) = Pt(-20, 700); // off the pitch: Player 3 has Possession, zone 4, shirt 4
    Open(T, "problems.tac");
    OpenBench();
    Bench->actProblems->trigger();
    ASSERT_TRUE(Bench->Problems->isVisible());
    const auto ToolSays = [&] {
        QProcess Check;
        Check.start(QStringLiteral(VORN_TAC_PATH), {QStringLiteral("check"), ToQ(File)});
        EXPECT_TRUE(Check.waitForFinished(20000));
        QStringList Lines = QString::fromUtf8(Check.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        Lines.removeFirst(); // the summary
        return Lines;
    };
    const auto DockSays = [&] {
        QStringList Lines;
        for (int I = 0; I < Bench->Problems->List->count(); ++I)
            Lines << Bench->Problems->List->item(I)->text();
        return Lines;
    };
    EXPECT_EQ(DockSays(), ToolSays());
    ASSERT_TRUE(DockSays().first().startsWith(QStringLiteral("warning: frame 40")));

    // An edit puts shirts 2 and 3 on each other's feet: the dock follows.
    TEditSession& S = Editor->Session();
    S.BeginDrag(1);
    S.DragTo(S.Working().At(2, S.Frame()));
    S.EndDrag();
    QTRY_VERIFY(DockSays().contains(QStringLiteral("warning: frame 1 (No Possession, zone 1), shirts 2 and 3: 0 units apart (under 24)")));
    Click(Editor->btnSave);
    QTRY_COMPARE(DockSays(), ToolSays());

    // A click goes to the frame and chooses the player.
    const int Row = static_cast<int>(DockSays().indexOf(QRegularExpression(QStringLiteral("warning: frame 40 .*"))));
    ASSERT_GE(Row, 0);
    QListWidget* L = Bench->Problems->List;
    QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, L->visualItemRect(L->item(Row)).center());
    EXPECT_EQ(S.Frame(), 40);
    EXPECT_EQ(S.ChosenPlayer(), 3);
    EXPECT_EQ(Bench->Pitch->Frame(), 40);
    EXPECT_EQ(Editor->FFrame, 40);
    // From play mode too: it ends play.
    QTest::keyClick(Bench.data(), Qt::Key_P);
    QTest::mouseClick(L->viewport(), Qt::LeftButton, {}, L->visualItemRect(L->item(0)).center());
    EXPECT_FALSE(Play().Active());
}

} // namespace

// The design aids are edits too: while playing, their commands are off and a
// Ctrl+click on a player selects nobody; afterwards they are back.
TEST_F(PlayTest, DesignAidsRestWhilePlaying)
{
    Open(ShiftingTactics());
    OpenBench();
    ASSERT_TRUE(Bench->Design->actFillState->isEnabled());
    QTest::keyClick(Bench.data(), Qt::Key_P);
    Play().StepBy(1);
    EXPECT_FALSE(Bench->Design->actFillState->isEnabled());
    EXPECT_FALSE(Bench->Design->actSymmetric->isEnabled());
    QTest::mouseClick(View(), Qt::LeftButton, Qt::ControlModifier, Play().PlayerViewportPoint(3).toPoint());
    EXPECT_TRUE(Editor->Session().Selection().empty());
    EXPECT_FALSE(Editor->Session().Modified());
    QTest::keyClick(Bench.data(), Qt::Key_P);
    EXPECT_TRUE(Bench->Design->actFillState->isEnabled());
    EXPECT_TRUE(Bench->Design->actSymmetric->isEnabled());
}
