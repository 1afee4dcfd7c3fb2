/*
 * Runs the workbench's play mode: a ball the user moves on the pitch, with a model of the team
 * gliding after it, shown in the pitch, the zone overview and the state box. Enter saves the
 * pitch's paint layers and puts its own in their place, and Leave puts them back. Between the two,
 * the play tool's pointer and keys come to PointerPress, PointerMove and KeyDown, and each of
 * these changes the model and calls Animate. Animate shows the moment and runs the timer while the
 * model moves. Each Tick steps the model by the time passed, and Show repaints either the whole
 * view or only what moved.
 */
#include "PlayMode.h"

#include "PitchCanvas.h"
#include "WorkbenchHost.h"
#include "ZoneOverview.h"
#include "render/DesignMarks.h"
#include "render/PlayPainter.h"
#include "session/PitchKeys.h"
#include "tactics/Editing.h"
#include "widgets/Ui.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace {

constexpr int NoPossession = 0;
constexpr int OppositionHasPossession = 1;
// "Player N has Possession" for player 1..10 (shirt N = player + 1).
int PossessionState(int Player)
{
    // Player 3, say, gives state 4.
    return Player + 1;
}


// A tick longer than this (the machine was busy) counts as this long, so the
// team never leaps.
constexpr double LongestTick = 0.1;

} // namespace


TPlayMode::TPlayMode(TWorkbenchHost& Host)
    : QObject(&Host.HostWindow()), FBench(Host), FSession(Host.HostSession())
{
    QMainWindow& Bench = Host.HostWindow();
    actPlay = new QAction(tr("&Play"), &Bench);
    actPlay->setCheckable(true);
    actPlay->setShortcut(QKeySequence(Qt::Key_P));
    actPlay->setShortcutContext(Qt::WindowShortcut);
    actPlay->setToolTip(tr("Play: drag the ball and watch the team follow (P)"));
    // Checking or unchecking the action, by menu, button or P, is what turns play on and off.
    connect(actPlay, &QAction::toggled, this, [this](bool On) { Guarded([&] { On ? Enter() : Leave(); }); });
    Bench.addAction(actPlay);

    actReplay = new QAction(tr("&Replay Ball Path"), &Bench);
    actReplay->setShortcut(QKeySequence(Qt::Key_Space));
    actReplay->setShortcutContext(Qt::WindowShortcut);
    actReplay->setToolTip(tr("Play the ball's path since play began again; Space again pauses (Space)"));
    // Replay is usable only while playing; Enter and Leave switch it.
    actReplay->setEnabled(false);
    connect(actReplay, &QAction::triggered, this, [this] {
        Guarded([&] {
            if (FActive && FModel.ToggleReplay())
                Animate();
        });
    });
    Bench.addAction(actReplay);

    SpeedMenu = new QMenu(tr("Play &Speed"), &Bench);
    SpeedGroup = new QActionGroup(this);
    for (double S : PlaySpeeds) {
        QAction* A = SpeedMenu->addAction(S == DefaultGlideSpeed ? tr("%1 units a second (a fast run)").arg(S)
                                                                 : tr("%1 units a second").arg(S));
        A->setCheckable(true);
        // The group keeps one speed checked, the default one at the start.
        A->setChecked(S == DefaultGlideSpeed);
        A->setData(S);
        SpeedGroup->addAction(A);
        connect(A, &QAction::triggered, this, [this, S] { SetSpeed(S); });
    }

    SetPieceMenu = new QMenu(tr("Set Pi&eces"), &Bench);
    // Each item captures its own index, so it shows that entry of SetPieces.
    for (int I = 0; I < SetPieceCount; ++I)
        connect(SetPieceMenu->addAction(QString::fromLatin1(SetPieces[I].Name)), &QAction::triggered, this,
                [this, I] { Guarded([&] { ShowSetPiece(I); }); });

    // A precise timer keeps the steps near the screen's refresh interval.
    FTimer.setTimerType(Qt::PreciseTimer);
    connect(&FTimer, &QTimer::timeout, this, [this] { Guarded([&] { Tick(); }); });
}

TPlayMode::~TPlayMode() = default;

void TPlayMode::AddToMenu(QMenu* View)
{
    View->addAction(actPlay);
    View->addMenu(SpeedMenu);
    View->addMenu(SetPieceMenu);
    View->addAction(actReplay);
}

// ---------------------------------------------------------------------------
// On and off

void TPlayMode::Enter()
{
    // With no state on show (index below 0) there is nothing to play, and a second Enter changes
    // nothing.
    if (FActive || FSession.StateIndex() < 0)
        return;
    // What the editing tool holds ends before the play tool takes over.
    FBench.HostPitch().PointerUp();
    FActive = true;
    // FMoment is a copy of the session's set; the gliding players are written into it, never into
    // the session.
    FMoment = FSession.Working();
    const int State = FSession.StateIndex();
    // The model starts in the session's state, with the ball on the centre of the session's zone,
    // and keeps the speed chosen before.
    FModel.Start(FSession.Working(), State, ZoneCentreInPitch(GameStates[State].Layout, FSession.Zone()),
                 FModel.Speed());
    FModel.SetFindings(FFindings);
    // -1 matches no state, so the first Show repaints the whole view.
    FShownState = -1;
    FPainted = QRegion();
    // The editing layers are kept so that Leave can restore them.
    FEditUnder = FBench.HostPitch().OnPaintUnder;
    FEditOver = FBench.HostPitch().OnPaintOver;
    FBench.HostPitch().OnPaintUnder = [this](QPainter& P) { PaintUnder(P); };
    FBench.HostPitch().OnPaintOver = [this](QPainter& P) { PaintOver(P); };
    FBench.HostPitch().SetGhost(nullptr, 0);
    FBench.HostPitch().SetMarkedPlayer(0);
    actReplay->setEnabled(true);
    {
        // With signals blocked, checking the action does not run the toggled handler again when
        // Enter came from elsewhere, such as a set piece.
        const QSignalBlocker Quiet(actPlay);
        actPlay->setChecked(true);
    }
    if (OnEntered)
        OnEntered();
    Show();
}

void TPlayMode::Leave()
{
    if (!FActive)
        return;
    FActive = false;
    // Any hold on the ball ends, and no tick follows the leaving.
    FBall.Release();
    FTimer.stop();
    FBench.HostPitch().OnPaintUnder = std::move(FEditUnder);
    FBench.HostPitch().OnPaintOver = std::move(FEditOver);
    // A moved-from std::function is valid but unspecified, so both are emptied.
    FEditUnder = nullptr;
    FEditOver = nullptr;
    actReplay->setEnabled(false);
    {
        const QSignalBlocker Quiet(actPlay);
        actPlay->setChecked(false);
    }
    if (OnLeft)
        OnLeft();
    // The whole view is updated, since the trails and the ball are painted no more.
    FBench.HostPitch().viewport()->update();
}

void TPlayMode::SetSpeed(double Speed)
{
    FModel.SetSpeed(Speed);
    // Each item's data holds the same value from PlaySpeeds, so an exact compare checks the item
    // of a speed set from elsewhere.
    for (QAction* A : SpeedGroup->actions())
        A->setChecked(A->data().toDouble() == Speed);
}

// ---------------------------------------------------------------------------
// What the user does

void TPlayMode::ShowSetPiece(int I)
{
    if (I < 0 || I >= SetPieceCount)
        return;
    // Enter may refuse when no state is on show, hence the check after it.
    Enter();
    if (!FActive)
        return;
    FModel.SetState(SetPieces[I].State, SetPieces[I].Spot);
    Animate();
}

void TPlayMode::GivePossession(int Player)
{
    // The ball at his feet: just below his disc, where it shows.
    const TPointF At = FModel.Players().At[Player - 1];
    const TWorkbenchLayout& L = FBench.HostPitch().Layout();
    const TRect& R = L.PitchRect;
    // Scale is viewport pixels per pitch unit. The offset of Radius + BallRadius - 2 pixels
    // becomes pitch units: a radius of 10, a ball radius of 5 and 0.5 pixels a unit put the ball
    // 13 pixels, or 26 units, below his centre.
    const double Scale = double(R.Bottom - R.Top) / (PitchBounds.Bottom - PitchBounds.Top);
    const TDiscSizes Z = DiscSizesFor(L.Radius);
    FModel.SetState(PossessionState(Player), {At.X, At.Y + (Z.Radius + Z.BallRadius - 2) / Scale});
    Animate();
}

void TPlayMode::ChooseState(int StateIndex)
{
    // An index out of range is ignored; otherwise the ball stays where it is while the state
    // changes.
    if (StateIndex < 0 || StateIndex >= GameStateCount)
        return;
    FModel.SetState(StateIndex, FModel.Ball());
    Animate();
}

void TPlayMode::ChooseZone(int Zone)
{
    // The zone is counted from 1 in the layout of the model's state; the ball goes to its centre
    // and the team follows.
    const tZoneLayout Layout = GameStates[FModel.State()].Layout;
    if (Zone < 1 || Zone > ZoneCountOf(Layout))
        return;
    FModel.MoveBall(ZoneCentreInPitch(Layout, Zone));
    Animate();
}

bool TPlayMode::KeyDown(int Key, unsigned Mods)
{
    // A key with any modifier is left to others.
    if (Mods != 0)
        return false;
    if (Key == pkEscape) {
        Leave();
        return true;
    }
    if (Key >= '0' && Key <= '9') {
        // The shirt's digit, as in editing: 0 for 10, 1 for 11.
        GivePossession(PlayerOfDigit(Key - '0'));
        return true;
    }
    return false;
}

void TPlayMode::SessionChanged(TSessionChanges Changes)
{
    // Only changes of positions or of the frame send the players to the frame as it is now.
    if (!FActive || !(Changes & (scPositions | scFrame)))
        return;
    FMoment = FSession.Working();
    FModel.SetTactics(FSession.Working());
    // This forces a full repaint in Show.
    FShownState = -1;
    Animate();
}

void TPlayMode::SetFindings(const std::vector<TTacticsFinding>& Findings)
{
    FFindings = Findings;
    // The findings are kept here too, so that a later Enter hands them to the new run of the
    // model.
    FModel.SetFindings(Findings);
}

void TPlayMode::PointerPress(TPointerButton Button, QPointF At)
{
    if (!FActive)
        return;
    const QPointF Ball = BallViewportPoint();
    const double Radius = DiscSizesFor(FBench.HostPitch().Layout().Radius).BallRadius;
    // The press is judged against the ball's disc in viewport pixels, with the ball's radius at
    // the pitch's disc size.
    switch (FBall.Press(Button, At.x(), At.y(), {Ball.x(), Ball.y()}, Radius, FBench.HostPitch().Mapping(), FMoment,
                        FModel.Frame())) {
    // GivePossession animates on its own, hence return rather than break; any other answer changes
    // nothing.
    case TBallAction::ToPlayer: GivePossession(FBall.Player()); return;
    case TBallAction::ToOpposition: FModel.SetState(OppositionHasPossession, FModel.Ball()); break;
    case TBallAction::Free: FModel.SetState(NoPossession, FModel.Ball()); break;
    default: return;
    }
    Animate();
}

void TPlayMode::PointerMove(QPointF At, bool LeftHeld)
{
    if (!FActive)
        return;
    // Only a move of the held ball changes anything.
    if (FBall.Move(At.x(), At.y(), LeftHeld, FBench.HostPitch().Mapping()) != TBallAction::Moved)
        return;
    FModel.MoveBall(FBall.Ball());
    Animate();
}

// ---------------------------------------------------------------------------
// Time and painting

void TPlayMode::Animate()
{
    Show();
    // The timer does not run while the model is still, and a running timer is not restarted.
    if (!FModel.Moving() || FTimer.isActive())
        return;
    // At the screen's refresh rate; the pointer's events run in between.
    const QScreen* Screen = FBench.HostWindow().screen();
    // With no screen, or a refresh rate of 1 or less, 60 Hz is used: 60 gives lround(16.67) = 17
    // ms, and the floor of 1 ms holds above 2000 Hz.
    const double Rate = Screen && Screen->refreshRate() > 1 ? Screen->refreshRate() : 60.0;
    FTimer.start(std::max(1, static_cast<int>(std::lround(1000.0 / Rate))));
    // The first tick is measured from here.
    FClock.start();
}

void TPlayMode::Tick()
{
    // restart answers the milliseconds since the last start and begins counting again; a 250 ms
    // stall steps the model by only 0.1 s.
    const double Seconds = std::min(LongestTick, FClock.restart() / 1000.0);
    StepBy(Seconds);
    // The timer ends with the glide, and the next Animate starts it again.
    if (!FModel.Moving())
        FTimer.stop();
}

void TPlayMode::StepBy(double Seconds)
{
    if (!FActive)
        return;
    FModel.Step(Seconds);
    Show();
}

void TPlayMode::Show()
{
    if (!FActive)
        return;
    const int State = FModel.State();
    const int Zone = FModel.Zone();
    // The model's players are written into FMoment's frame on show, which the pitch draws.
    StorePositions(FModel.Players(), FMoment, FModel.Frame());
    if (State != FShownState || Zone != FShownZone) {
        FShownState = State;
        FShownZone = Zone;
        FBench.HostPitch().ShowFrame(FMoment, State, Zone);
        FBench.HostOverview().ShowState(FSession.Working(), State, Zone);
        {
            // Blocked so that setting the state box does not emit its change signal as if a state
            // had been chosen.
            const QSignalBlocker Quiet(FBench.HostStates());
            FBench.HostStates().setCurrentIndex(State);
        }
        if (OnShown)
            OnShown(QStringLiteral("Playing \u00b7 %1 \u00b7 zone %2 \u00b7 frame %3")
                        .arg(QString::fromLatin1(GameStates[State].Name))
                        .arg(Zone)
                        .arg(FModel.Frame()),
                    QString::fromLatin1(GameStates[State].Name));
        // The whole view is painted afresh; what this moment paints is what
        // the next one must clear.
        FBench.HostPitch().viewport()->update();
        FPainted = PlayArea();
        return;
    }
    // Only what the moment covers now and covered before.
    const QRegion Now = PlayArea();
    FBench.HostPitch().viewport()->update(Now.united(FPainted));
    FPainted = Now;
}

QPointF TPlayMode::BallViewportPoint() const
{
    TPitchView View;
    View.PitchRect = FBench.HostPitch().Layout().PitchRect;
    // BallInView places a pitch point in the pitch's rectangle, and the pitch's origin turns that
    // into viewport pixels.
    return BallInView(View, FModel.Ball()) + QPointF(FBench.HostPitch().Origin());
}

QPointF TPlayMode::PlayerViewportPoint(int Player) const
{
    // Player counts from 1.
    const TPointF P = FModel.Players().At[Player - 1];
    TPitchView View;
    View.PitchRect = FBench.HostPitch().Layout().PitchRect;
    return BallInView(View, P) + QPointF(FBench.HostPitch().Origin());
}

QRegion TPlayMode::PlayArea() const
{
    TPitchView View;
    View.PitchRect = FBench.HostPitch().Layout().PitchRect;
    const QPointF O(FBench.HostPitch().Origin());
    const auto Box = [&](TPointF A, TPointF B, int Reach) {
        const QPointF P = BallInView(View, A) + O, Q = BallInView(View, B) + O;
        // Reach is added on every side, with one more on the right and bottom: points (10,20) and
        // (30,25) with reach 4 cover x 6 to 34 and y 16 to 29, inclusive.
        return QRectF(P, Q).normalized().toAlignedRect().adjusted(-Reach, -Reach, Reach + 1, Reach + 1);
    };
    QRegion Area;
    const TTeamPositions Now = FModel.Players();
    // The disc with its shirt number, and the trail's line (a red one a
    // pixel wider, smoothed), each a little over a whole pixel out from where
    // it is drawn, as the positions a frame holds are rounded. No ring goes
    // round a player while playing: the chosen player's and the ghosts' are
    // off, the selection's stay with the session's frame. The compared
    // set's lines end at the players: with a set compared, the rings' reach.
    const TDiscSizes Z = DiscSizesFor(FBench.HostPitch().Layout().Radius);
    // Without a comparison, a radius of 10 and a trail width of 4 give max(10, 3) + 3 = 13 pixels.
    const int DiscReach = FBench.HostPitch().Comparing() ? Z.Reach
                                                         : std::max(Z.Radius, (Z.TrailWidth + 2) / 2) + 3;
    // A trail bends where the team was sent elsewhere mid-glide: every point
    // of it counts, not only its ends.
    for (int P = 1; P <= PlayerCount; ++P) {
        TPointF Low = Now.At[P - 1], High = Low;
        for (const TTrailPoint& T : FModel.Trail(P)) {
            Low = {std::min(Low.X, T.At.X), std::min(Low.Y, T.At.Y)};
            High = {std::max(High.X, T.At.X), std::max(High.Y, T.At.Y)};
        }
        Area += Box(Low, High, DiscReach);
    }
    // The ball's box is its centre grown by its radius and 2 pixels.
    Area += Box(FModel.Ball(), FModel.Ball(), Z.BallRadius + 2);
    return Area;
}

void TPlayMode::PaintUnder(QPainter& Painter)
{
    // The trails, fading with age, under the discs, as the marks describe them.
    TPitchFrame View;
    View.PitchRect = FBench.HostPitch().Layout().PitchRect;
    View.Radius = FBench.HostPitch().Layout().Radius;
    TMarksRequest Q;
    Q.Play = &FModel;
    // Only the layer under the players is painted here; the ball goes over them in PaintOver.
    PaintMarks(Painter, DescribeMarks(View, Q).Under, Painter.font());
}

void TPlayMode::PaintOver(QPainter& Painter)
{
    TPitchView View;
    View.PitchRect = FBench.HostPitch().Layout().PitchRect;
    View.Radius = FBench.HostPitch().Layout().Radius;
    PaintBall(Painter, View, FModel.Ball());
}
