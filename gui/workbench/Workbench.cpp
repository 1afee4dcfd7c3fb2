#include "Workbench.h"

#include "AnimatedGifExport.h"
#include "DesignActions.h"
#include "FileActions.h"
#include "PickTactics.h"
#include "PitchCanvas.h"
#include "PitchTools.h"
#include "BlendDialog.h"
#include "MatchUpLayer.h"
#include "ShapeOverlays.h"
#include "PlayMode.h"
#include "ProblemsDock.h"
#include "ShapeDock.h"
#include "ShareActions.h"
#include "ZoneOverview.h"
#include "diskimage/AdfEntryStore.h"
#include "diskimage/AdfImage.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "tactics/TacticsDiff.h"
#include "widgets/CommandUi.h"
#include "widgets/Ui.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QDockWidget>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <sys/stat.h>

#include <cmath>
#include <utility>

namespace {

const char* const WorkbenchCaption = "VORN! Tactics Workbench";
constexpr double ZoomStep = 1.25;
// How long a message about several frames stays in the status bar.
constexpr int MessageMs = 8000;
const char* const TacticsFilter = "Tactics files (*.tac *.TAC);;All files (*)";

QString StateName(int StateIndex)
{
    return QString::fromLatin1(GameStates[StateIndex].Name);
}

bool NameTaken(const std::string& Path)
{
    struct stat Info {};
    return ::lstat(Path.c_str(), &Info) == 0;
}

// The toolbar's box of game states, as wide as its longest name. Its names
// never change, so its size, measured over every name the first time, is
// kept for the process: a workbench opened again does not measure them anew.
class TStateBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    QSize sizeHint() const override
    {
        // Kept only once it holds every state.
        if (count() != GameStateCount)
            return QComboBox::sizeHint();
        const QString Key = font().key() + QLatin1Char('|') + style()->name();
        auto Found = FSizes.constFind(Key);
        if (Found == FSizes.constEnd())
            Found = FSizes.insert(Key, QComboBox::sizeHint());
        return *Found;
    }
    // Sized to its contents, it asks for no less than its size.
    QSize minimumSizeHint() const override { return sizeHint(); }

private:
    static inline QHash<QString, QSize> FSizes; // by font and style
};

} // namespace

TWorkbench::TWorkbench(QWidget* Parent, std::shared_ptr<TEditSession> Session)
    : QMainWindow(Parent, Qt::Window), FSessionHold(std::move(Session)), FSession(*FSessionHold)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("Workbench"));
    // Save here, as in the editor, never overwrites another program's save
    // unasked, whoever opened the session.
    FSession.SetReplaceQuestion(AskReplaceChangedFile);
    Pitch = new TPitchCanvas(this);
    setCentralWidget(Pitch);
    Play = new TPlayMode(static_cast<TWorkbenchHost&>(*this));
    CreateActions();
    CreateMenus();
    CreateToolBar();
    CreateDocks();
    CreateStatusBar();

    FTools = std::make_unique<TPitchTools>(FSession, *Pitch, Play);
    Pitch->ActiveTool = [this] { return &FTools->Active(); };
    Pitch->Busy = [this] { return FTools->Pointer().DragPlayer() != 0 || FTools->Pointer().Banding(); };
    Pitch->OnPointer = [this](bool Inside, double X, double Y) {
        lblPointer->setText(Inside ? QStringLiteral("X %1, Y %2").arg(std::lround(X)).arg(std::lround(Y)) : QString());
    };
    Pitch->OnZoomChanged = [this] {
        actFit->setEnabled(Pitch->Zoom() != 1.0);
        actZoomOut->setEnabled(Pitch->Zoom() > 1.0);
        actZoomIn->setEnabled(Pitch->Zoom() < TPitchCanvas::MaxZoom);
    };
    Overview->OnZone = [this](int Zone) { Play->Active() ? Play->ChooseZone(Zone) : FSession.ChooseZone(Zone); };
    Play->OnEntered = [this] {
        // Play marks the findings.
        FinishOpening();
        FollowFlags();
        lblPlayer->clear();
    };
    Play->OnLeft = [this] {
        FollowFrame();
        FollowFlags();
        ShowPlayer();
    };
    Play->OnShown = [this](const QString& Where, const QString& Message) {
        lblWhere->setText(Where);
        Report(Message);
    };
    Problems->OnGo = [this](int Frame, int Player) {
        Play->Leave();
        FSession.ShowFrame(Frame);
        FSession.ChoosePlayer(Player);
    };
    Problems->OnFindings = [this](const std::vector<TTacticsFinding>& Findings) { Play->SetFindings(Findings); };
    // Checked right after the first paint, or when the dock is shown.
    Problems->SetTactics(&FSession.Working(), true);
    Design = new TDesignActions(static_cast<TWorkbenchHost&>(*this));
    new TFileActions(static_cast<TWorkbenchHost&>(*this));
    new TAnimatedGifExport(static_cast<TWorkbenchHost&>(*this));
    Design->SetPointer(&FTools->Pointer());
    InstallShareActions(*this);
    // The shape of the tactic: a blend, a match-up and the overlays.
    InstallBlendCommand(static_cast<TWorkbenchHost&>(*this));
    MatchUpView = new TMatchUpLayer(static_cast<TWorkbenchHost&>(*this));
    Overlays = new TShapeOverlays(static_cast<TWorkbenchHost&>(*this));
    Pitch->OnPaintUnder = [this](QPainter& P) {
        MatchUpView->Paint(P);
        Overlays->Paint(P);
    };
    FTools->OnEvents = [this](TPointerEvents Events) {
        if (Events & peReleased)
            ShowPlayer();
        if (Events & peBand)
            Design->PitchLayer()->update();
        if (Events & pePlace)
            Design->PlaceExactly(FTools->Pointer().PlacePlayer());
    };

    FOpenedWith = LoadWorkbenchSettings();
    ApplySettings(FOpenedWith);
    // The toolbar's box and buttons come after the saved layout: restoring it
    // shows the toolbar, which would lay out every button once more than
    // showing the window does.
    FillToolBar();
    FObserver = FSession.AddObserver([this](TSessionChanges C) { Guarded([&] { SessionChanged(C); }); });
    const std::string NotKept = SettingsNotKeptNotice();
    if (!NotKept.empty())
        statusBar()->showMessage(ToQ(NotKept));
    FollowFrame();
    FollowFlags();
    ShowPlayer();
    Pitch->setFocus();
    // The pitch's first paint says when the window has painted.
    Pitch->viewport()->installEventFilter(this);
}

void TWorkbench::FinishOpening()
{
    if (FOpened)
        return;
    FOpened = true;
    Pitch->viewport()->removeEventFilter(this);
    Problems->CheckIfDue();
    for (std::function<void()>& Job : std::exchange(FAfterOpening, {}))
        Job();
}

void TWorkbench::AfterOpening(std::function<void()> Job)
{
    if (FOpened)
        Job();
    else
        FAfterOpening.push_back(std::move(Job));
}

TWorkbench::~TWorkbench()
{
    // Closed before it painted: its jobs are done all the same.
    for (std::function<void()>& Job : std::exchange(FAfterOpening, {}))
        Guarded([&] { Job(); });
    // The aids watch the session and this window's widgets: they go first.
    delete Design;
    Pitch->OnPaintUnder = nullptr;
    delete Overlays;
    delete MatchUpView;
    // Play mode is a child object that goes after this window has become a
    // plain widget: it must hear no more of the pitch's events by then.
    Pitch->ActiveTool = nullptr;
    Pitch->Busy = nullptr;
    FSession.RemoveObserver(FObserver);
    Pitch->OnPaintUnder = nullptr;
    Pitch->OnPaintOver = nullptr;
    FTools->Pointer().Cancel();
    SaveSettings();
    // The Shape dock watches the session, which may go with this window's
    // hold on it, before the children are deleted.
    delete Shape;
    Shape = nullptr;
}

// ---------------------------------------------------------------------------
// Actions, menus, toolbar, docks, status bar

void TWorkbench::CreateActions()
{
    // Every command of the workbench, from the table: label, keys, tooltip.
    FActions.assign(Commands().size(), nullptr);
    FRuns.assign(Commands().size(), nullptr);
    for (const TCommand& C : Commands()) {
        if (!C.IsIn(cfWorkbench) || C.Id == TCommandId::Play || C.Id == TCommandId::Replay)
            continue;
        QAction* A = MakeCommandAction(C, cfWorkbench, this);
        if (C.Checked)
            A->setCheckable(true);
        const TCommandId Id = C.Id;
        connect(A, &QAction::triggered, this, [this, Id] { Guarded([&] { RunCommand(Id); }); });
        addAction(A);
        FActions[static_cast<size_t>(Id)] = A;
    }
    using I = TCommandId;
    actSave = Action(I::Save);
    actSaveAs = Action(I::SaveAs);
    actClose = Action(I::Close);
    actUndo = Action(I::Undo);
    actRedo = Action(I::Redo);
    actCopyFrame = Action(I::CopyFrame);
    actPasteFrame = Action(I::PasteFrame);
    actRestoreFrame = Action(I::RestoreFrame);
    actMirrorFrame = Action(I::MirrorFrame);
    actMirrorState = Action(I::MirrorState);
    actCopyToAllZones = Action(I::CopyToAllZones);
    actZoomIn = Action(I::ZoomIn);
    actZoomOut = Action(I::ZoomOut);
    actFit = Action(I::Fit);
    actGhost = Action(I::Ghost);
    actOverview = Action(I::Overview);
    actCompare = Action(I::Compare);
    actProblems = Action(I::Problems);
    actKeys = Action(I::Keys);
    actAbout = Action(I::About);

    // The view's own commands.
    SetCommandRun(I::SaveAs, [this] { SaveAsClick(); });
    SetCommandRun(I::Close, [this] { close(); });
    SetCommandRun(I::ZoomIn, [this] { Pitch->ZoomBy(ZoomStep, Pitch->ZoomAnchor()); });
    SetCommandRun(I::ZoomOut, [this] { Pitch->ZoomBy(1 / ZoomStep, Pitch->ZoomAnchor()); });
    SetCommandRun(I::Fit, [this] { Pitch->Fit(); });
    actGhost->setCheckable(true);
    connect(actGhost, &QAction::toggled, this, [this] { Guarded([&] { ShowGhost(); }); });
    SetCommandRun(I::Ghost, [] {});
    SetCommandRun(I::Compare, [this] { CompareClick(); });
    actCompare->setCheckable(true);
    // Beside Compare in the View menu: the compared set's players met shirt
    // for shirt, not through the two sets' pairs.
    actCompareByShirt = new QAction(tr("Compare &By Shirt"), this);
    actCompareByShirt->setCheckable(true);
    actCompareByShirt->setToolTip(tr("Set each shirt against the same shirt of the compared set, not against the "
                                     "player in the same place of its pairs"));
    connect(actCompareByShirt, &QAction::toggled, this, [this] { Guarded([&] { FollowCompare(); }); });
    // The docks' toggles are connected where the docks are made.
    SetCommandRun(I::Overview, [] {});
    SetCommandRun(I::Problems, [] {});
    SetCommandRun(I::Keys, [this] { ShowKeys(); });
    SetCommandRun(I::About, [this] { ShowAbout(); });
}

QAction* TWorkbench::Action(TCommandId Id) const
{
    return FActions.at(static_cast<size_t>(Id));
}

void TWorkbench::SetCommandRun(TCommandId Id, std::function<void()> Run)
{
    FRuns.at(static_cast<size_t>(Id)) = std::move(Run);
}

void TWorkbench::RunCommand(TCommandId Id)
{
    // A new document has no file yet: Save asks for its name.
    if (Id == TCommandId::Save && FSession.Store() && !FSession.Store()->HasPlace())
        Id = TCommandId::SaveAs;
    if (Id == TCommandId::Save || Id == TCommandId::SaveAs) {
        // A failed save says which file, why in plain words, and what to do.
        const std::string Name = FSession.DisplayName();
        const std::string Path = FSession.Store() ? FSession.Store()->OriginPath() : std::string();
        try {
            RunCommandAsIs(Id);
        } catch (const EAbort&) {
            throw;
        } catch (const std::exception& E) {
            throw Exception(SaveFailedMessage(Name, Path, E));
        }
        return;
    }
    RunCommandAsIs(Id);
}

void TWorkbench::RunCommandAsIs(TCommandId Id)
{
    const TCommand& C = Command(Id);
    if (C.EndsPointer(cfWorkbench))
        Pitch->PointerUp();
    if (const std::function<void()>& Run = FRuns.at(static_cast<size_t>(Id))) {
        Run();
        return;
    }
    if (!C.Run)
        return;
    // A question is asked only when there is something to do.
    if (C.Question && (!C.IsEnabled(FSession) || Ask(*C.Question) != mrYes))
        return;
    C.Run(FSession);
    if (C.Message)
        Report(ToQ(C.Message(FSession)));
}

void TWorkbench::CreateMenus()
{
    // Each menu's commands, a separator between groups; the play mode's
    // items and the grid's submenu have their places in View.
    using I = TCommandId;
    struct TItem {
        enum { Command, Separator, PlayItems, GridMenu, ExportMenu } Kind;
        I Id;
    };
    const auto C = [](I Id) { return TItem{TItem::Command, Id}; };
    const TItem Sep{TItem::Separator, I::Save};
    const std::pair<const char*, std::vector<TItem>> Menus[] = {
        {"&File",
         {C(I::New), C(I::NewFromTemplate), C(I::Open), C(I::OpenRecent), Sep, C(I::Save), C(I::SaveAs), Sep,
          C(I::CopyShareLink), C(I::OpenLink), Sep,
          {TItem::ExportMenu, I::ExportPicture}, Sep, C(I::Close), C(I::Quit)}},
        {"&Edit",
         {C(I::Undo), C(I::Redo), Sep, C(I::CopyFrame), C(I::PasteFrame), C(I::RestoreFrame), Sep, C(I::MirrorFrame),
          C(I::MirrorState), C(I::CopyToAllZones), Sep, C(I::Pairs), C(I::ToggleAnchor), C(I::FillState),
          C(I::CopyStateTo), C(I::Swap), Sep, C(I::BlendWith)}},
        {"&View",
         {C(I::ZoomIn), C(I::ZoomOut), C(I::Fit), Sep, C(I::Ghost), C(I::Overview), C(I::Problems), C(I::Compare), C(I::MatchUp),
          Sep, C(I::ShowHull), C(I::ShowLines), C(I::ShowHole), C(I::ShowMesh), Sep,
          {TItem::PlayItems, I::Play}, Sep, C(I::Symmetric), C(I::LiveFill), {TItem::GridMenu, I::NextGrid}}},
        {"&Help", {C(I::Keys), C(I::About)}},
    };
    for (const auto& [Title, Items] : Menus) {
        QMenu* Menu = menuBar()->addMenu(tr(Title));
        for (const TItem& Item : Items) {
            switch (Item.Kind) {
            case TItem::Command: Menu->addAction(Action(Item.Id)); break;
            case TItem::Separator: Menu->addSeparator(); break;
            case TItem::PlayItems: Play->AddToMenu(Menu); break;
            case TItem::ExportMenu: {
                // The pictures the tool writes, from the frame or the set on show,
                // and the play as an animated GIF.
                QMenu* Export = Menu->addMenu(tr("&Export"));
                Export->setObjectName(QStringLiteral("mnuExport"));
                Export->addActions({Action(I::ExportPicture), Action(I::ExportSheet), Action(I::AnimatedGif)});
                break;
            }
            case TItem::GridMenu: {
                QMenu* Grid = Menu->addMenu(tr("&Grid"));
                Grid->addActions({Action(I::GridOff), Action(I::Grid16), Action(I::Grid32), Action(I::Grid64)});
                Grid->addSeparator();
                Grid->addAction(Action(I::NextGrid));
                break;
            }
            }
        }
    }
}

void TWorkbench::CreateToolBar()
{
    QToolBar* Bar = addToolBar(tr("Tools"));
    Bar->setObjectName(QStringLiteral("Tools"));
    Bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    Bar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
    FToolBar = Bar;
}

void TWorkbench::FillToolBar()
{
    QToolBar* Bar = FToolBar;
    cboState = new TStateBox(Bar);
    cboState->setToolTip(tr("Game state"));
    for (const tGameStateData& State : GameStates)
        cboState->addItem(QString::fromLatin1(State.Name));
    cboState->setFocusPolicy(Qt::ClickFocus);
    connect(cboState, &QComboBox::activated, this,
            [this](int Row) { Guarded([&] { Play->Active() ? Play->ChooseState(Row) : FSession.ChooseState(Row); }); });
    Bar->addWidget(cboState);
    Bar->addSeparator();
    using I = TCommandId;
    const std::vector<std::vector<I>> Groups = {
        {I::Save, I::Undo, I::Redo},
        {I::CopyFrame, I::PasteFrame, I::RestoreFrame, I::MirrorFrame, I::MirrorState, I::CopyToAllZones},
        {I::ZoomIn, I::ZoomOut, I::Fit, I::Ghost, I::Compare}};
    for (const std::vector<I>& Group : Groups) {
        for (I Id : Group)
            Bar->addAction(Action(Id));
        Bar->addSeparator();
    }
    Bar->addAction(Play->actPlay);
}

void TWorkbench::CreateDocks()
{
    OverviewDock = new QDockWidget(tr("Zone Overview"), this);
    OverviewDock->setObjectName(QStringLiteral("ZoneOverview"));
    // At the sides, so that the pitch keeps the window's height.
    OverviewDock->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    Overview = new TZoneOverview(OverviewDock);
    OverviewDock->setWidget(Overview);
    addDockWidget(Qt::RightDockWidgetArea, OverviewDock);
    // The dock's own toggle, with the menu's text and key.
    QAction* Toggle = OverviewDock->toggleViewAction();
    actOverview->setCheckable(true);
    actOverview->setChecked(true);
    connect(actOverview, &QAction::triggered, OverviewDock, &QDockWidget::setVisible);
    connect(Toggle, &QAction::toggled, actOverview, &QAction::setChecked);

    // Problems: off until asked for; the dock layout remembers it.
    Problems = new TProblemsDock(this);
    Problems->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    addDockWidget(Qt::RightDockWidgetArea, Problems);
    Problems->hide();
    actProblems->setCheckable(true);
    connect(actProblems, &QAction::triggered, Problems, &QDockWidget::setVisible);
    connect(Problems->toggleViewAction(), &QAction::toggled, actProblems, &QAction::setChecked);

    // Shape: off until asked for, from the View menu.
    Shape = new TShapeDock(FSession, this);
    Shape->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    addDockWidget(Qt::RightDockWidgetArea, Shape);
    Shape->hide();
    for (QObject* Menu : actProblems->associatedObjects())
        if (auto* View = qobject_cast<QMenu*>(Menu)) {
            View->insertAction(actCompare, Shape->toggleViewAction());
            const QList<QAction*> Items = View->actions();
            const qsizetype After = Items.indexOf(actCompare) + 1;
            View->insertAction(After < Items.size() ? Items[After] : nullptr, actCompareByShirt);
        }
}

void TWorkbench::CreateStatusBar()
{
    lblWhere = new QLabel(this);
    lblPointer = new QLabel(this);
    lblPlayer = new QLabel(this);
    lblCompare = new QLabel(this);
    // Wide enough for their longest texts, so that a drag changes their
    // text without laying out the bar again.
    lblPointer->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("X -00000, Y -00000")));
    lblPlayer->setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Dragging shirt 11 at -00000, -00000")));
    statusBar()->addPermanentWidget(lblCompare);
    statusBar()->addPermanentWidget(lblPlayer);
    statusBar()->addPermanentWidget(lblPointer);
    statusBar()->addPermanentWidget(lblWhere);
}

// ---------------------------------------------------------------------------
// Settings

void TWorkbench::ApplySettings(const TWorkbenchSettings& S)
{
    if (S.Geometry.isEmpty() || !restoreGeometry(S.Geometry)) {
        // The first time: most of the screen, the pitch as tall as it goes.
        const QRect Screen = (parentWidget() ? parentWidget()->screen() : screen())->availableGeometry();
        resize(Screen.width() * 3 / 4, Screen.height() * 9 / 10);
        move(Screen.center() - rect().center());
    }
    if (!S.Layout.isEmpty())
        restoreState(S.Layout);
    OverviewDock->setVisible(S.Overview);
    actOverview->setChecked(S.Overview);
    actGhost->setChecked(S.Ghost);
    Pitch->SetZoom(S.Zoom, QRectF(Pitch->viewport()->rect()).center());
    Pitch->OnZoomChanged();
}

TWorkbenchSettings TWorkbench::CurrentSettings() const
{
    TWorkbenchSettings S;
    S.Geometry = saveGeometry();
    S.Layout = saveState();
    S.Zoom = Pitch->Zoom();
    S.Ghost = actGhost->isChecked();
    S.Overview = !OverviewDock->isHidden();
    return S;
}

void TWorkbench::SaveSettings()
{
    if (FSettingsSaved)
        return;
    FSettingsSaved = true;
    TWorkbenchSettings Now = CurrentSettings();
    Now.Recent = FOpenedWith.Recent;
    // Nothing changed since the window opened: the file stays as it is (it
    // may hold a newer window's settings), and no write waits on the disk.
    if (Now == FOpenedWith)
        return;
    // Nothing to tell if it fails: the next opening starts afresh.
    SaveWorkbenchSettings(Now);
}

void TWorkbench::closeEvent(QCloseEvent* Event)
{
    // A workbench on its own owns its document: unsaved changes are saved,
    // thrown away or kept open, as the person says. (Opened from the editor,
    // the editor asks when it closes.)
    if ((!parentWidget() || FOwnsDocument) && FSession.Modified()) {
        bool Keep = false;
        Guarded([&] {
            switch (Ask(SaveChangesQuestion(FSession.DisplayName()))) {
            case mrYes:
                SaveClick();
                Keep = FSession.Modified();
                break;
            case mrNo: FSession.DiscardChanges(); break;
            default: Keep = true;
            }
        });
        if (Keep || FSession.Modified()) {
            Event->ignore();
            return;
        }
    }
    Guarded([&] {
        FTools->Pointer().Cancel();
        SaveSettings();
    });
    Event->accept();
}

void TWorkbench::KeepBeyondParent()
{
    FOwnsDocument = true;
    if (parentWidget())
        parentWidget()->installEventFilter(this);
}

bool TWorkbench::eventFilter(QObject* Watched, QEvent* Event)
{
    // The pitch paints for the first time: the rest of the opening comes
    // once the whole window has painted.
    if (!FOpened && Watched == Pitch->viewport() && Event->type() == QEvent::Paint) {
        Watched->removeEventFilter(this);
        QTimer::singleShot(0, this, [this] { Guarded([&] { FinishOpening(); }); });
    }
    // The parent is closing (it hides before its children go): this window
    // leaves it, where it is, and stays.
    if (FOwnsDocument && Watched == parentWidget() && Event->type() == QEvent::Hide) {
        Watched->removeEventFilter(this);
        const QRect Place = geometry();
        setParent(nullptr, windowFlags());
        setGeometry(Place);
        show();
    }
    return QMainWindow::eventFilter(Watched, Event);
}

bool TWorkbench::event(QEvent* Event)
{
    // A modal window over the workbench, or losing the active window, ends
    // a drag or sweep as a release would.
    if (Event->type() == QEvent::WindowBlocked || Event->type() == QEvent::WindowDeactivate)
        Guarded([this] { Pitch->PointerUp(); });
    return QMainWindow::event(Event);
}

// ---------------------------------------------------------------------------
// Following the session

void TWorkbench::SessionChanged(TSessionChanges C)
{
    if (FSession.StateIndex() < 0)
        return;
    if (C & scPositions)
        Problems->Changed();
    if (C & (scSelection | scModes | scAnchors))
        FollowCommands();
    if (Play->Active()) {
        // The pitch shows the play; the rest follows the session.
        Play->SessionChanged(C);
        if (C & scPositions)
            Overview->Refresh();
        if (C & (scFlags | scHistory | scFrame | scStore))
            FollowFlags();
        return;
    }
    if (C & scFrame)
        FollowFrame();
    else if (C & scPositions)
        FollowPositions();
    if (C & (scFlags | scHistory | scFrame | scStore))
        FollowFlags();
    if (C & (scSelection | scFrame | scPositions))
        ShowPlayer();
}

void TWorkbench::FollowFrame()
{
    if (FSession.StateIndex() < 0)
        return;
    const int State = FSession.StateIndex();
    {
        const QSignalBlocker Quiet(cboState);
        cboState->setCurrentIndex(State);
    }
    Pitch->ShowFrame(FSession.Working(), State, FSession.Zone());
    Overview->ShowState(FSession.Working(), State, FSession.Zone());
    FShownFrame = FSession.Frame();
    for (int P = 1; P <= PlayerCount; ++P)
        FShown[P - 1] = FSession.Working().At(P, FShownFrame);
    ShowGhost();
    lblWhere->setText(QStringLiteral("%1 \u00b7 zone %2 \u00b7 frame %3")
                          .arg(StateName(State))
                          .arg(FSession.Zone())
                          .arg(FSession.Frame()));
    if (FCompare)
        lblCompare->setText(CompareText(FCompareName, FSession.Working(), *FCompare, State, FCounterparts));
}

void TWorkbench::FollowPositions()
{
    // Only the players that moved are repainted, over the kept field; the
    // overview redraws the pictures whose frames changed.
    int Moved = 0;
    int Count = 0;
    tPitchPoint Before{};
    for (int P = 1; P <= PlayerCount; ++P) {
        const tPitchPoint Now = FSession.Working().At(P, FShownFrame);
        if (Now != FShown[P - 1]) {
            ++Count;
            Moved = P;
            Before = FShown[P - 1];
            FShown[P - 1] = Now;
        }
    }
    if (Count == 1)
        Pitch->PlayerMoved(Moved, Before);
    else if (Count > 1)
        Pitch->PlayersChanged();
    Overview->Refresh();
    if (FCompare)
        lblCompare->setText(
            CompareText(FCompareName, FSession.Working(), *FCompare, FSession.StateIndex(), FCounterparts));
}

void TWorkbench::FollowFlags()
{
    setWindowTitle(TitleText());
    setWindowModified(false);
    FollowCommands();
    if (Design)
        Design->SetEditing(!Play->Active());
}

void TWorkbench::FollowCommands()
{
    // Nothing is edited or saved while playing.
    const bool Editing = !Play->Active();
    for (const TCommand& C : Commands()) {
        QAction* A = FActions[static_cast<size_t>(C.Id)];
        if (!A)
            continue;
        if (C.Edits)
            A->setEnabled(Editing && C.IsEnabled(FSession));
        if (C.Checked && FSession.StateIndex() >= 0)
            A->setChecked(C.Checked(FSession));
    }
}

void TWorkbench::ShowPlayer()
{
    const int Chosen = FSession.ChosenPlayer();
    Pitch->SetMarkedPlayer(Chosen);
    const int Dragging = FTools->Dragging();
    const int Player = Dragging ? Dragging : Chosen;
    if (Player < 1) {
        lblPlayer->clear();
        return;
    }
    const tPitchPoint P = FSession.Working().At(Player, FSession.Frame());
    lblPlayer->setText(QStringLiteral("%1 shirt %2 at %3, %4")
                           .arg(Dragging ? tr("Dragging") : tr("Chosen"))
                           .arg(Player + 1)
                           .arg(P.X)
                           .arg(P.Y));
}

void TWorkbench::ShowGhost()
{
    const int Previous = FSession.PreviousFrame();
    Pitch->SetGhost(actGhost->isChecked() && Previous > 0 ? &FSession.Working() : nullptr, Previous);
}

QString TWorkbench::TitleText() const
{
    return QStringLiteral("%1%2 \u2014 %3")
        .arg(ToQ(FSession.DisplayName()), FSession.Modified() ? QStringLiteral("*") : QString(),
             QString::fromLatin1(WorkbenchCaption));
}

void TWorkbench::Report(const QString& Message)
{
    statusBar()->showMessage(Message, MessageMs);
}

// ---------------------------------------------------------------------------
// Commands

void TWorkbench::SaveClick()
{
    RunCommand(TCommandId::Save);
}

bool TWorkbench::PickFile(const QString& Title, const QString& Filter, bool ForSaving, std::string& Path)
{
    QFileDialog Dialog(this, Title);
    Dialog.setOption(QFileDialog::DontUseNativeDialog);
    Dialog.setNameFilter(Filter);
    Dialog.setAcceptMode(ForSaving ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    Dialog.setFileMode(ForSaving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The question about replacing a file is the program's own.
    Dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (ForSaving)
        Dialog.setDefaultSuffix(QStringLiteral("tac"));
    if (RunModal(Dialog) != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return false;
    Path = FromQ(Dialog.selectedFiles().first());
    return true;
}

void TWorkbench::SaveAsClick()
{
    std::string Path;
    if (!PickFile(tr("Save Tactics As"), QString::fromLatin1(TacticsFilter), true, Path))
        return;
    if (NameTaken(Path) && Ask(ReplaceExistingFileQuestion(ExtractFileName(Path))) != mrYes)
        return;
    FSession.SaveAs(std::make_shared<TTacticsFileStore>(Path));
    // Saved under a name, it is one of the recent files from now on.
    NoteRecentFile(FSession.Store()->OriginPath());
    Report(ToQ(SavedAsMessage(Path)));
}

void TWorkbench::RestoreFrameClick()
{
    RunCommand(TCommandId::RestoreFrame);
}

void TWorkbench::MirrorFrameClick()
{
    RunCommand(TCommandId::MirrorFrame);
}

void TWorkbench::MirrorStateClick()
{
    RunCommand(TCommandId::MirrorState);
}

void TWorkbench::CopyToAllZonesClick()
{
    RunCommand(TCommandId::CopyToAllZones);
}

void TWorkbench::CompareClick()
{
    // The action is a toggle: on asks for a set, off hides it.
    if (FCompare) {
        SetCompare(nullptr);
        return;
    }
    actCompare->setChecked(false);
    auto Other = std::make_unique<tTactics>();
    std::string Name;
    if (!PickOtherTactics(this, tr("Compare With"), *Other, Name))
        return;
    SetCompare(std::move(Other), Name);
}

void TWorkbench::SetCompare(std::unique_ptr<tTactics> Other, const std::string& Name)
{
    FCompare = std::move(Other);
    FCompareName = Name;
    {
        const QSignalBlocker Quiet(actCompare);
        actCompare->setChecked(FCompare != nullptr);
    }
    FollowCompare();
}

void TWorkbench::FollowCompare()
{
    // Who meets whom is read when the set is chosen or the choice changes.
    FCounterparts = !FCompare || actCompareByShirt->isChecked() ? SameShirts()
                                                                : CounterpartsByPairs(FSession.Working(), *FCompare);
    Pitch->SetCompare(FCompare.get(), FCounterparts);
    lblCompare->setText(FCompare && FSession.StateIndex() >= 0
                            ? CompareText(FCompareName, FSession.Working(), *FCompare, FSession.StateIndex(),
                                          FCounterparts)
                            : QString());
}

QString TWorkbench::CompareText(const std::string& Name, const tTactics& Mine, const tTactics& Other, int StateIndex,
                                const TCounterparts& Counterparts)
{
    return ToQ(CompareSummary(Name, Mine, Other, StateIndex, Counterparts));
}

QString TWorkbench::KeysText() const
{
    // A table of two columns, keys and what they do, built from the actions.
    const auto Row = [](const QString& Keys, const QString& What) {
        return QStringLiteral("<tr><td style=\"padding-right:12px\"><b>%1</b></td><td>%2</td></tr>")
            .arg(Keys.toHtmlEscaped(), What.toHtmlEscaped());
    };
    const auto Heading = [](const QString& Text) {
        return QStringLiteral("<tr><td colspan=\"2\"><br><i>%1</i></td></tr>").arg(Text.toHtmlEscaped());
    };
    QString Table = QStringLiteral("<table cellspacing=\"0\" cellpadding=\"1\">");
    Table += Heading(tr("Menus and toolbar"));
    for (const TCommand& C : Commands())
        if (C.IsIn(cfWorkbench) && !C.KeysIn(cfWorkbench).empty())
            Table += Row(::KeysText(C.KeysIn(cfWorkbench)), ToQ(C.PlainLabel()));
    Table += Row(tr("Ctrl+wheel"), tr("Zoom about the pointer"));
    Table += Heading(tr("In the pitch"));
    Table += Row(tr("2 to 9, 0, 1"), tr("Choose the player by shirt number (0 for 10, 1 for 11)"));
    Table += Row(tr("Space, Shift+Space"), tr("Choose the next or the previous player"));
    Table += Row(tr("Esc"), tr("Choose no player"));
    Table += Row(tr("Arrows"), tr("Move the chosen player by one pitch unit"));
    Table += Row(tr("Shift+Arrows"), tr("Move the chosen player by 16 pitch units"));
    Table += Row(tr("Ctrl+Arrows"), tr("Choose the neighbouring zone"));
    Table += Row(tr("Left button"), tr("Drag a player; elsewhere, choose the zone under the pointer"));
    for (const auto& [Keys, What] : TDesignActions::PointerRows())
        Table += Row(Keys, What);
    Table += Heading(tr("Playing (P)"));
    Table += Row(tr("Drag the ball"), tr("The team glides to the frame of the zone under the ball"));
    Table += Row(tr("Left button on a player, 2 to 9, 0, 1"), tr("He has the ball: Player N has Possession"));
    Table += Row(tr("Right button"), tr("Opposition has Possession"));
    Table += Row(tr("Left button elsewhere"), tr("No Possession"));
    Table += Row(tr("Space"), tr("Play the ball's path since play began again; again to pause"));
    Table += Row(tr("Esc"), tr("Stop playing"));
    Table += QStringLiteral("</table>");
    return Table + tr("<p>The editor beside this window shows the same tactics; its keys work there.</p>");
}

void TWorkbench::ShowKeys()
{
    MessageDlg(QStringLiteral("Keys"), KeysText(), mtInformation, mbOK);
}

void TWorkbench::ShowAbout()
{
    MessageDlg(QStringLiteral("%1 %2\n\nThe large window on the tactics the editor has open.\n\n"
                              "MIT License. Copyright (c) 2026 The VORN! Tactics Editor developers.")
                   .arg(QString::fromLatin1(WorkbenchCaption), QStringLiteral(VORN_VERSION)),
               mtInformation, mbOK);
}
