#include "ShapeDock.h"

#include "session/EditSession.h"
#include "tactics/Roles.h"
#include "tactics/Shape.h"

#include <QHeaderView>
#include <QTableWidget>

namespace {

QString One(double V)
{
    return QString::number(V + 0.0, 'f', 1);
}

} // namespace

TShapeDock::TShapeDock(TEditSession& Session, QWidget* Parent) : QDockWidget(tr("Shape"), Parent), FSession(Session)
{
    setObjectName(QStringLiteral("ShapeDock"));
    Table = new QTableWidget(0, 2, this);
    Table->setHorizontalHeaderLabels({tr("Figure"), tr("Value")});
    Table->verticalHeader()->hide();
    Table->verticalHeader()->setDefaultSectionSize(Table->fontMetrics().height() + 6);
    Table->horizontalHeader()->setStretchLastSection(true);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setSelectionMode(QAbstractItemView::NoSelection);
    Table->setFocusPolicy(Qt::NoFocus);
    setWidget(Table);
    FObserver = FSession.AddObserver([this](TSessionChanges C) {
        if (C & (scPositions | scFrame))
            Refresh();
    });
}

TShapeDock::~TShapeDock()
{
    FSession.RemoveObserver(FObserver);
}

void TShapeDock::showEvent(QShowEvent* Event)
{
    QDockWidget::showEvent(Event);
    Refresh();
}

void TShapeDock::Refresh()
{
    if (!isVisible() || FSession.StateIndex() < 0)
        return;
    const tTactics& T = FSession.Working();
    const TFrameShape F = FrameShape(T, FSession.Frame(), InferRoles(T));
    const TStateShape S = StateShape(T, F.State);
    const auto Pair = [](double X, double Y) { return One(X) + QStringLiteral(", ") + One(Y); };
    QList<QPair<QString, QString>> Rows{
        {tr("Width"), One(F.Width)},
        {tr("Length"), One(F.Length)},
        {tr("Hull area"), QString::number(qRound64(F.HullArea))},
        {tr("Centroid"), Pair(F.Centroid.X, F.Centroid.Y)},
        {tr("Stretch"), One(F.Stretch)},
        {tr("Defence line"), One(F.DefenceLine)},
        {tr("Line gaps"), Pair(F.LineGaps[0], F.LineGaps[1])},
        {tr("Biggest hole"), Pair(F.Hole.X, F.Hole.Y) + tr(", r ") + One(F.Hole.R)},
        {tr("Shift"), S.HasShift ? QString::number(S.ShiftX + 0.0, 'f', 3) + QStringLiteral(", ") +
                                       QString::number(S.ShiftY + 0.0, 'f', 3)
                                 : tr("none")},
        {tr("Smoothness"), S.Smoothness.empty() ? tr("none") : One(S.Smoothness[size_t(F.Zone - 1)])},
    };
    Table->setRowCount(Rows.size());
    for (int R = 0; R < Rows.size(); ++R)
        for (int C = 0; C < 2; ++C) {
            const QString& Text = C == 0 ? Rows[R].first : Rows[R].second;
            QTableWidgetItem* Item = Table->item(R, C);
            if (!Item) {
                Item = new QTableWidgetItem;
                Table->setItem(R, C, Item);
            }
            if (Item->text() != Text)
                Item->setText(Text);
        }
}
