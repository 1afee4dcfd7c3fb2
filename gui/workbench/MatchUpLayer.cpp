/*
 * Keeps the match-up view in step with the edit session. The constructor adds a hidden status-bar
 * label, makes the MatchUp command a checkable toggle that calls Run, and registers a session
 * observer. Run either drops their set or asks for one with PickOtherTactics. SetTheirs stores the
 * set, sets the check mark without emitting signals, and calls Refresh. Refresh computes FMatchUp
 * from the working set, state and zone, updates the label and repaints the pitch, where Paint
 * draws the cells and their players from that stored result.
 */
#include "MatchUpLayer.h"

#include "PickTactics.h"
#include "PitchCanvas.h"
#include "ShapeOverlays.h"
#include "WorkbenchHost.h"
#include "render/MatchUpPainter.h"
#include "session/Commands.h"
#include "session/EditSession.h"
#include "widgets/Ui.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QSignalBlocker>
#include <QStatusBar>

namespace {

QString Percent(double Fraction)
{
    // Adding 0.0 turns a negative zero into plain zero, so it never prints with a minus sign; for
    // example, 0.5234 gives "52.3%".
    return QString::number(100 * Fraction + 0.0, 'f', 1) + QLatin1Char('%');
}

} // namespace

TMatchUpLayer::TMatchUpLayer(TWorkbenchHost& Host)
    : QObject(&Host.HostWindow()), FHost(Host), FSession(Host.HostSession())
{
    lblShares = new QLabel(&Host.HostWindow());
    lblShares->setObjectName(QStringLiteral("MatchUpShares"));
    lblShares->hide();
    Host.HostWindow().statusBar()->addPermanentWidget(lblShares);
    FHost.HostAction(TCommandId::MatchUp)->setCheckable(true);
    FHost.HostSetCommandRun(TCommandId::MatchUp, [this] { Run(); });
    // Recomputes only while their set is loaded, and only when positions or the frame changed;
    // other session changes leave the stored match-up as it is.
    FObserver = FSession.AddObserver([this](TSessionChanges C) {
        if (FTheirs && (C & (scPositions | scFrame)))
            Guarded([&] { Refresh(); });
    });
}

TMatchUpLayer::~TMatchUpLayer()
{
    // Unregisters so the session no longer calls back into this layer once it is gone.
    FSession.RemoveObserver(FObserver);
}

void TMatchUpLayer::Run()
{
    // A toggle: on asks for their set, off puts it away.
    if (FTheirs) {
        SetTheirs(nullptr);
        return;
    }
    // Unchecks first so that a cancelled pick leaves the item off; SetTheirs ticks it again when a
    // set was read.
    FHost.HostAction(TCommandId::MatchUp)->setChecked(false);
    auto Theirs = std::make_unique<tTactics>();
    std::string Name;
    if (PickOtherTactics(&FHost.HostWindow(), tr("Match-up With"), *Theirs, Name))
        SetTheirs(std::move(Theirs), Name);
}

void TMatchUpLayer::SetTheirs(std::unique_ptr<tTactics> Theirs, const std::string& Name)
{
    FTheirs = std::move(Theirs);
    FName = Name;
    {
        QAction* A = FHost.HostAction(TCommandId::MatchUp);
        // The blocker stops the check-mark change from emitting signals back into the command.
        const QSignalBlocker Quiet(A);
        A->setChecked(FTheirs != nullptr);
    }
    Refresh();
}

QString TMatchUpLayer::SharesText(const std::string& Name, const TMatchUp& M)
{
    return tr("Match-up with %1: ours %2, theirs %3 \u00b7 our half %4 / %5 \u00b7 their half %6 / %7")
        .arg(ToQ(Name), Percent(M.Whole.Ours), Percent(M.Whole.Theirs), Percent(M.OurHalf.Ours),
             Percent(M.OurHalf.Theirs), Percent(M.TheirHalf.Ours), Percent(M.TheirHalf.Theirs));
}

void TMatchUpLayer::Refresh()
{
    // A negative state index means no state is on show yet, so nothing is computed and the label
    // hides.
    FHas = FTheirs && FSession.StateIndex() >= 0;
    if (FHas)
        FMatchUp = MatchUp(FSession.Working(), *FTheirs, FSession.StateIndex(), FSession.Zone());
    lblShares->setVisible(FHas);
    lblShares->setText(FHas ? SharesText(FName, FMatchUp) : QString());
    // Repaints the whole viewport so the cells and players drawn by Paint follow the new result.
    FHost.HostPitch().viewport()->update();
}

void TMatchUpLayer::Paint(QPainter& Painter) const
{
    if (!FHas)
        return;
    const TPitchView View = OverlayView(FHost.HostPitch());
    PaintMatchUpCells(Painter, View, FMatchUp);
    PaintTheirPlayers(Painter, View, FMatchUp);
}
