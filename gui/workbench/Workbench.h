// The workbench: a large, resizable window on the same edit session as the
// editor that opened it. Its pitch is drawn at the window's size, its menus
// and toolbar are built from one set of actions, a dock shows every zone of
// the state, the status bar says where the user is, and another tactics set
// can be shown under the players for comparison. It keeps its size, docks,
// zoom and toggles in a settings file of its own.
#pragma once

#include "session/Commands.h"
#include "session/EditSession.h"
#include "tactics/TacticsDiff.h"
#include "WorkbenchHost.h"
#include "WorkbenchSettings.h"

#include <QMainWindow>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QToolBar;
class TDesignActions;
class TPitchCanvas;
class TPitchTools;
class TPlayMode;
class TProblemsDock;
class TShapeDock;
class TShapeOverlays;
class TMatchUpLayer;
class TZoneOverview;

class TWorkbench : public QMainWindow, private TWorkbenchHost {
    Q_OBJECT
    // What its parts see of it.
    QMainWindow& HostWindow() override { return *this; }
    TEditSession& HostSession() override { return FSession; }
    TPitchCanvas& HostPitch() override { return *Pitch; }
    TZoneOverview& HostOverview() override { return *Overview; }
    QComboBox& HostStates() override { return *cboState; }
    QAction* HostAction(TCommandId Id) override { return Action(Id); }
    void HostSetCommandRun(TCommandId Id, std::function<void()> Run) override { SetCommandRun(Id, std::move(Run)); }
    void HostRunCommand(TCommandId Id) override { RunCommand(Id); }

public:
    // A view of Session, which it shares with the window that opened it;
    // parented to that window (the editor, which runs modally: a window
    // without a parent would take no input) but not modal.
    TWorkbench(QWidget* Parent, std::shared_ptr<TEditSession> Session);
    ~TWorkbench() override;

    // The actions, as the menus, the toolbar and the key list show them.
    QAction* actSave = nullptr;
    QAction* actSaveAs = nullptr;
    QAction* actClose = nullptr;
    QAction* actUndo = nullptr;
    QAction* actRedo = nullptr;
    QAction* actCopyFrame = nullptr;
    QAction* actPasteFrame = nullptr;
    QAction* actRestoreFrame = nullptr;
    QAction* actMirrorFrame = nullptr;
    QAction* actMirrorState = nullptr;
    QAction* actCopyToAllZones = nullptr;
    QAction* actZoomIn = nullptr;
    QAction* actZoomOut = nullptr;
    QAction* actFit = nullptr;
    QAction* actGhost = nullptr;
    QAction* actOverview = nullptr;
    QAction* actCompare = nullptr;
    QAction* actCompareByShirt = nullptr; // checked: the compared set met shirt for shirt, not by pairs
    QAction* actProblems = nullptr;
    QAction* actKeys = nullptr;
    QAction* actAbout = nullptr;

    TPitchCanvas* Pitch = nullptr;
    TZoneOverview* Overview = nullptr;
    // The design aids: their actions, the layers over the pitch and the
    // overview, and the presses with Ctrl or Shift and double clicks.
    TDesignActions* Design = nullptr;
    QDockWidget* OverviewDock = nullptr;
    TProblemsDock* Problems = nullptr;
    TShapeDock* Shape = nullptr; // the frame's shape figures (View > Shape)
    TShapeOverlays* Overlays = nullptr; // hull, lines, hole and fill mesh over the pitch
    TMatchUpLayer* MatchUpView = nullptr; // another team against ours (View > Match-up With)
    TPlayMode* Play = nullptr;
    // The tools that take the pitch's pointer and keys.
    TPitchTools& Tools() { return *FTools; }
    QComboBox* cboState = nullptr;
    QLabel* lblWhere = nullptr;   // state, zone and frame
    QLabel* lblPointer = nullptr; // the pointer in pitch units
    QLabel* lblPlayer = nullptr;  // the chosen or dragged player
    QLabel* lblCompare = nullptr; // what differs from the compared set

    TEditSession& Session() const { return FSession; }

    // For a window that owns its document although its parent is a modal
    // window (the classic editor), so as to take input there: it asks about
    // unsaved changes as a workbench alone does, and stays open, without a
    // parent, when that window closes.
    void KeepBeyondParent();

    // What the window's first paint does not show is done right after it
    // (the tactics check behind the Problems dock, the jobs given to
    // AfterOpening); this does it now if it is still to come.
    void FinishOpening();
    // Runs Job right after the window's first paint (at once if that has
    // passed; at the latest when the window goes).
    void AfterOpening(std::function<void()> Job);

    // The action of a command of the table; null for one the workbench
    // does not show.
    QAction* Action(TCommandId Id) const;
    // Runs a command as its action does: ends a drag where the table says
    // so, then the workbench's own way of running it (set here), else the
    // table's, after its question, with its message in the status bar.
    void RunCommand(TCommandId Id);
    // RunCommand without the workbench's own wording of a failed save.
    void RunCommandAsIs(TCommandId Id);
    void SetCommandRun(TCommandId Id, std::function<void()> Run);

    // The commands, as the actions run them.
    void SaveClick();
    void SaveAsClick();
    void RestoreFrameClick();
    void MirrorFrameClick();
    void MirrorStateClick();
    void CopyToAllZonesClick();
    void CompareClick();
    void ShowKeys();
    void ShowAbout();
    // Shows Other under the players (read-only), named Name in the status
    // bar; null: compare off.
    void SetCompare(std::unique_ptr<tTactics> Other, const std::string& Name = {});
    const tTactics* Compared() const { return FCompare.get(); }
    // "Compared with NAME: N frames of STATE differ, M of the file".
    static QString CompareText(const std::string& Name, const tTactics& Mine, const tTactics& Other, int StateIndex,
                               const TCounterparts& Counterparts = SameShirts());

    // Every key of the workbench, as the Keys command lists them.
    QString KeysText() const;
    // The title for the session's name and flags.
    QString TitleText() const;
    // What the settings file would keep now.
    TWorkbenchSettings CurrentSettings() const;

protected:
    void closeEvent(QCloseEvent* Event) override;
    bool event(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void CreateActions();
    void CreateMenus();
    void CreateToolBar(); // the toolbar, empty
    void FillToolBar();   // the state box and the buttons
    void CreateDocks();
    void CreateStatusBar();
    void ApplySettings(const TWorkbenchSettings& Settings);
    void SaveSettings();
    // The session changed: follow it.
    void SessionChanged(TSessionChanges Changes);
    void FollowFrame();
    void FollowPositions();
    void FollowFlags();
    // The commands' actions: enabled and checked as the session stands.
    void FollowCommands();
    void ShowPlayer();
    void ShowGhost();
    // The compared set's counterparts, rings and summary, after a new set or
    // a change of how players are matched.
    void FollowCompare();
    // A change of several frames, with a message saying what it did.
    void Report(const QString& Message);
    // Asks for a file with the program's file dialog; false on Cancel.
    bool PickFile(const QString& Title, const QString& Filter, bool ForSaving, std::string& Path);

    // Held as long as the window lives: it may outlive its opener's fields.
    std::shared_ptr<TEditSession> FSessionHold;
    TEditSession& FSession;
    int FObserver = 0;
    QToolBar* FToolBar = nullptr;
    std::unique_ptr<tTactics> FCompare;
    std::string FCompareName;
    TCounterparts FCounterparts = SameShirts(); // who each player meets in FCompare
    tPitchPoint FShown[PlayerCount] = {}; // the positions the pitch shows
    int FShownFrame = 0;
    TWorkbenchSettings FOpenedWith; // the settings the window opened with
    bool FSettingsSaved = false;
    bool FOwnsDocument = false; // asks before closing with unsaved changes
    bool FOpened = false;       // FinishOpening has run
    std::vector<std::function<void()>> FAfterOpening;
    // The pitch's tools (Edit, Select, Play) and its pointer.
    std::unique_ptr<TPitchTools> FTools;
    std::vector<QAction*> FActions;             // by command id
    std::vector<std::function<void()>> FRuns;   // the workbench's own, by id
};
