#include "ProblemsDock.h"

#include "widgets/Ui.h"

#include <QListWidget>
#include <QMainWindow>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace {

// Long enough to let a drag's moves run together, short enough to look live.
constexpr int SettleMs = 150;
// The narrowest the dock gets: room for this many characters of a line.
constexpr int LeastCharacters = 48;

} // namespace

TProblemsDock::TProblemsDock(QWidget* Parent) : QDockWidget(tr("Problems"), Parent)
{
    setObjectName(QStringLiteral("Problems"));
    FLater.setSingleShot(true);
    FLater.setInterval(SettleMs);
    connect(&FLater, &QTimer::timeout, this, [this] { Guarded([&] { Check(); }); });
}

void TProblemsDock::MakeList()
{
    // Made with the first check or the first showing, not with the window:
    // the window's first paint does not wait for a list it does not show.
    if (List)
        return;
    List = new QListWidget(this);
    List->setWordWrap(true);
    List->setToolTip(tr("What vorn-tac check finds in these tactics; click to show the frame"));
    setWidget(List);
    connect(List, &QListWidget::itemClicked, this, [this](QListWidgetItem* Item) {
        const int Row = List->row(Item);
        if (Row < 0 || Row >= static_cast<int>(FFindings.size()) || !OnGo)
            return;
        const TTacticsFinding& F = FFindings[Row];
        Guarded([&] { OnGo(F.Frame, F.Shirt >= 2 ? F.Shirt - 1 : 0); });
    });
}

void TProblemsDock::SetTactics(const tTactics* Tactics, bool Later)
{
    FTactics = Tactics;
    FDue = true;
    if (!Later)
        Check();
}

void TProblemsDock::CheckIfDue()
{
    if (FDue)
        Check();
}

void TProblemsDock::Changed()
{
    FLater.start();
}

QString TProblemsDock::LineOf(const TTacticsFinding& F)
{
    return QString::fromStdString(std::string(F.IsWarning() ? "warning: " : "note: ") + FindingText(F));
}

void TProblemsDock::Check()
{
    FLater.stop();
    FDue = false;
    MakeList();
    std::vector<TTacticsFinding> Now;
    if (FTactics)
        Now = CheckTactics(*FTactics);
    // Rebuilt only when the lines change, so that the list keeps its place.
    QStringList Lines;
    for (const TTacticsFinding& F : Now)
        Lines << LineOf(F);
    FFindings = std::move(Now);
    bool Same = List->count() == Lines.size();
    for (int I = 0; Same && I < Lines.size(); ++I)
        Same = List->item(I)->text() == Lines[I];
    if (!Same) {
        List->clear();
        for (int I = 0; I < Lines.size(); ++I) {
            auto* Item = new QListWidgetItem(Lines[I], List);
            Item->setForeground(FFindings[I].IsWarning() ? QColor(0xB0, 0x30, 0x00) : List->palette().text().color());
        }
        FitLines();
    }
    int Warnings = 0;
    for (const TTacticsFinding& F : FFindings)
        Warnings += F.IsWarning();
    setWindowTitle(Warnings ? tr("Problems (%1 warning%2)").arg(Warnings).arg(Warnings == 1 ? "" : "s")
                            : tr("Problems"));
    if (OnFindings)
        OnFindings(FFindings);
}

int TProblemsDock::WantedWidth() const
{
    if (!List)
        return 0;
    const QFontMetrics Metrics = List->fontMetrics();
    int Widest = Metrics.averageCharWidth() * LeastCharacters;
    for (int I = 0; I < List->count(); ++I)
        Widest = std::max(Widest, Metrics.horizontalAdvance(List->item(I)->text()));
    // The list's frame, its items' margins and a scroll bar beside them.
    const int Around = 2 * List->frameWidth() + 4 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, List)
        + List->verticalScrollBar()->sizeHint().width() + 8;
    int Wanted = Widest + Around;
    if (const QWidget* Window = parentWidget())
        Wanted = std::min(Wanted, Window->width() / 2);
    return Wanted;
}

void TProblemsDock::FitLines()
{
    auto* Window = qobject_cast<QMainWindow*>(parentWidget());
    if (!Window || !isVisible() || isFloating())
        return;
    const int Wanted = WantedWidth();
    if (width() < Wanted)
        Window->resizeDocks({this}, {Wanted}, Qt::Horizontal);
}

void TProblemsDock::showEvent(QShowEvent* Event)
{
    QDockWidget::showEvent(Event);
    MakeList();
    CheckIfDue();
    FitLines();
}
