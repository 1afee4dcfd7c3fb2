// Play mode of the workbench: a ball on the pitch that the user drags, and
// the team gliding to the frame of the zone under it, with short trails; a
// click on a player gives him the ball, a right-click gives it to the
// opposition, a click on an empty spot frees it; the set pieces are shown
// with the ball on its spot; Space replays the ball's path.
//
// It shows frames in the workbench only. The session, its frame on show, its
// flags and history stay as they were, and nothing is edited while it is on:
// the pitch is handed a copy of the set whose frame on show holds the players
// on their way, and the pointer goes to the play, not to the editing.
#pragma once

#include "session/PlayModel.h"

#include "session/EditSession.h"
#include "session/PointerController.h"

#include <QElapsedTimer>
#include <QObject>
#include <QRegion>
#include <QTimer>

#include <functional>

class QAction;
class QActionGroup;
class QMenu;
class QPainter;
class TWorkbenchHost;

// A set piece: a state of one zone or two, with the ball on its spot.
struct TSetPiece {
    const char* Name; // as the menu lists it
    int State;
    int Zone;
    TPointF Spot;
};
extern const TSetPiece SetPieces[];
extern const int SetPieceCount;

class TPlayMode : public QObject {
    Q_OBJECT
public:
    explicit TPlayMode(TWorkbenchHost& Host);
    ~TPlayMode() override;

    QAction* actPlay = nullptr;   // View > Play (P), the toolbar's button
    QAction* actReplay = nullptr; // Space while playing
    QMenu* SpeedMenu = nullptr;
    QMenu* SetPieceMenu = nullptr;
    QActionGroup* SpeedGroup = nullptr;

    // Adds the actions and submenus to the workbench's View menu.
    void AddToMenu(QMenu* View);

    bool Active() const { return FActive; }
    void Enter();
    void Leave();
    void SetSpeed(double Speed);
    // Shows set piece I of SetPieces (entering play mode first).
    void ShowSetPiece(int I);
    // Gives the ball to player 1..10 (his state, the ball at his feet).
    void GivePossession(int Player);
    // Another state chosen, or a zone clicked in the overview.
    void ChooseState(int StateIndex);
    void ChooseZone(int Zone);

    // The session changed while playing: the players head for the frame as
    // it is now.
    void SessionChanged(TSessionChanges Changes);
    void SetFindings(const std::vector<TTacticsFinding>& Findings);
    // A key on the pitch while playing (session/PitchKeys.h codes); true
    // when used: Esc stops playing, a shirt's digit gives him the ball.
    bool KeyDown(int Key, unsigned Mods);
    // The pointer while playing, as the play tool hands it on.
    void PointerPress(TPointerButton Button, QPointF At);
    void PointerMove(QPointF At, bool LeftHeld);
    void PointerRelease() { FBall.Release(); }

    // Moves the play on by Seconds and shows it, as a tick of the timer does.
    void StepBy(double Seconds);
    const TPlayModel& Model() const { return FModel; }
    // The ball's centre in the pitch's viewport pixels.
    QPointF BallViewportPoint() const;
    // Where a player of the moment shows, in viewport pixels.
    QPointF PlayerViewportPoint(int Player) const;
    bool TimerRunning() const { return FTimer.isActive(); }

    // The workbench follows: play mode entered, left (show the session's
    // frame again), and what is shown changed (state and zone).
    std::function<void()> OnEntered;
    std::function<void()> OnLeft;
    std::function<void(const QString& Where, const QString& Message)> OnShown;

private:
    void Tick();
    void Show();
    void Animate();
    QRegion PlayArea() const;
    void PaintUnder(QPainter& Painter);
    void PaintOver(QPainter& Painter);

    TWorkbenchHost& FBench;
    TEditSession& FSession;
    TPlayModel FModel;
    tTactics FMoment{}; // the session's set, its frame on show holding the players on their way
    bool FActive = false;
    TBallPointer FBall;      // the pointer's hold on the ball
    int FShownState = -1;
    int FShownZone = 0;
    QRegion FPainted;        // the pixels the last moment painted over the field
    // The pitch's layers under and over the players before play took them.
    std::function<void(QPainter&)> FEditUnder, FEditOver;
    QTimer FTimer;
    QElapsedTimer FClock;
    std::vector<TTacticsFinding> FFindings;
};
