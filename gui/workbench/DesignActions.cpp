// The design aids' actions: made from the command table, enabled and checked
// as the session stands; their dialogs are in DesignDialogs.cpp, their marks
// over the pitch and the overview in DesignLayers.cpp.
#include "DesignActions.h"

#include "PitchCanvas.h"
#include "WorkbenchHost.h"
#include "scene/WorkbenchGeometry.h"
#include "ZoneOverview.h"
#include "session/EditSession.h"
#include "tactics/Pairs.h"
#include "widgets/CommandUi.h"
#include "widgets/Ui.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QStatusBar>

namespace {

constexpr int MessageMs = 8000;

} // namespace

TDesignActions::TDesignActions(TWorkbenchHost& Host)
    : QObject(&Host.HostWindow()), FWorkbench(Host), FSession(Host.HostSession())
{
    CreateActions();
    CreateLayers();
    FObserver = FSession.AddObserver([this](unsigned C) { Guarded([&] { SessionChanged(C); }); });
    SessionChanged(scModes | scAnchors | scSelection);
}

TDesignActions::~TDesignActions()
{
    FSession.RemoveObserver(FObserver);
    FWorkbench.HostPitch().viewport()->removeEventFilter(this);
    FWorkbench.HostOverview().removeEventFilter(this);
    delete FPitchLayer;
    delete FOverviewPins;
}

void TDesignActions::CreateActions()
{
    // The workbench makes the actions from the command table; the aids run
    // the ones that ask with dialogs of their own.
    using I = TCommandId;
    actNewFromTemplate = FWorkbench.HostAction(I::NewFromTemplate);
    actPairs = FWorkbench.HostAction(I::Pairs);
    actToggleAnchor = FWorkbench.HostAction(I::ToggleAnchor);
    actFillState = FWorkbench.HostAction(I::FillState);
    actCopyStateTo = FWorkbench.HostAction(I::CopyStateTo);
    actSwap = FWorkbench.HostAction(I::Swap);
    actSymmetric = FWorkbench.HostAction(I::Symmetric);
    actLiveFill = FWorkbench.HostAction(I::LiveFill);
    actGridOff = FWorkbench.HostAction(I::GridOff);
    actGrid16 = FWorkbench.HostAction(I::Grid16);
    actGrid32 = FWorkbench.HostAction(I::Grid32);
    actGrid64 = FWorkbench.HostAction(I::Grid64);
    actNextGrid = FWorkbench.HostAction(I::NextGrid);
    FWorkbench.HostSetCommandRun(I::Pairs, [this] { PairsClick(); });
    FWorkbench.HostSetCommandRun(I::CopyStateTo, [this] { CopyStateToClick(); });
    FWorkbench.HostSetCommandRun(I::Swap, [this] { SwapNow(); });

    FGridGroup = new QActionGroup(this);
    const std::pair<QAction*, int> Grids[] = {{actGridOff, 0}, {actGrid16, 16}, {actGrid32, 32}, {actGrid64, 64}};
    for (const auto& [A, Units] : Grids) {
        A->setData(Units);
        FGridGroup->addAction(A);
    }
}

QList<QAction*> TDesignActions::Actions() const
{
    return {actNewFromTemplate, actPairs, actToggleAnchor, actFillState, actCopyStateTo, actSwap,
            actSymmetric,       actLiveFill, actGridOff, actGrid16,    actGrid32,     actGrid64, actNextGrid};
}

QList<QPair<QString, QString>> TDesignActions::PointerRows()
{
    return {
        {tr("Ctrl+click"), tr("Add the player to the selection, or take him out of it")},
        {tr("Shift+drag"), tr("Select the players inside the band (from an empty spot)")},
        {tr("Drag a selected player"), tr("Move the whole selection")},
        {tr("Arrows, Shift+Arrows"), tr("Move the selection by 1 or 16 pitch units (while players are selected)")},
        {tr("Esc"), tr("Clear the selection")},
        {tr("Double-click a player"), tr("Type his X and Y")},
    };
}

void TDesignActions::Report(const QString& Message)
{
    FWorkbench.HostWindow().statusBar()->showMessage(Message, MessageMs);
}

void TDesignActions::SessionChanged(unsigned Changes)
{
    if (FSession.StateIndex() < 0)
        return;
    // Moves need nothing here: the pitch repaints where players moved, and
    // this layer over it with it, so a drag stays as cheap as without it.
    if (Changes & (scSelection | scModes | scFrame | scAnchors))
        FPitchLayer->update();
    if (Changes & (scAnchors | scFrame))
        FOverviewPins->update();
}
