/*
 * Shows measures of the frame on show in a two-column table, with one chosen measure across every
 * zone of the frame's state in a small picture of the pitch. The table, the combo box and the
 * picture are made only when the dock is first shown. Until then, and while the dock is hidden or
 * no state is on show, Refresh does nothing. Refresh runs when the session's positions or frame
 * change, when another figure is chosen and at each showing. The session observer is removed in
 * the destructor.
 */
#include "ShapeDock.h"

#include "render/ShapePainter.h"
#include "session/EditSession.h"
#include "tactics/GameStates.h"
#include "tactics/Roles.h"
#include "tactics/Shape.h"
#include "tactics/ZoneGeometry.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

// The state's zones as on the pitch, each filled with the colour of its
// value between the lowest and the highest of the state's (smoothness from
// 0), the value written in it and the zone on show outlined.
class TZoneGridPicture : public QWidget {
public:
    explicit TZoneGridPicture(QWidget* Parent) : QWidget(Parent)
    {
        setMinimumSize(120, 170);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    QSize sizeHint() const override { return {150, 215}; }
    bool hasHeightForWidth() const override { return true; }
    // Keeps the pitch's 912 by 1392 proportion: a width of 150 asks for 228.
    int heightForWidth(int W) const override { return W * 1392 / 912; }

    void Show(int StateIndex, int Zone, const std::vector<double>& Values, bool FromZero)
    {
        FState = StateIndex;
        FZone = Zone;
        FValues = Values;
        FFromZero = FromZero;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // Nothing is drawn before the first Show.
        if (FState < 0)
            return;
        QPainter P(this);
        const tZoneLayout Layout = GameStates[FState].Layout;
        const int Count = ZoneCountOf(Layout);
        // The pitch fitted in the widget, proportions kept.
        const double Scale = std::min(width() / 912.0, height() / 1392.0);
        // The pitch is centred in the spare width or height.
        const QRectF Pitch((width() - 912 * Scale) / 2, (height() - 1392 * Scale) / 2, 912 * Scale, 1392 * Scale);
        // With FromZero the scale starts at 0 even when every value is higher: values 20, 30 and
        // 40 colour 30 at 0.5, or at 0.75 from zero.
        double Low = FFromZero ? 0 : 1e300, High = -1e300;
        for (double V : FValues) {
            Low = std::min(Low, V);
            High = std::max(High, V);
        }
        // A zone's rectangle, its outer edges on the pitch's.
        const auto CellOf = [&](int Z) {
            const TRectF R = ZoneRectInPitch(Layout, Z);
            // A zone that reaches past the pitch is clipped to it.
            const double L = std::max(0.0, R.Left), T = std::max(0.0, R.Top);
            return QRectF(Pitch.left() + L * Scale, Pitch.top() + T * Scale, (std::min(912.0, R.Right) - L) * Scale,
                          (std::min(1392.0, R.Bottom) - T) * Scale);
        };
        P.setFont(font());
        for (int Z = 1; Z <= Count; ++Z) {
            const QRectF Cell = CellOf(Z);
            // A zone without a value is grey, with a dash.
            const bool Has = size_t(Z) <= FValues.size();
            const double V = Has ? FValues[size_t(Z - 1)] : 0;
            // When all values are equal (High not above Low), every zone takes colour 0.
            P.fillRect(Cell, Has ? FigureScaleColour(High > Low ? (V - Low) / (High - Low) : 0) : QColor(200, 200, 200));
            P.setPen(QColor(90, 90, 90));
            P.drawRect(Cell);
            P.setPen(Qt::black);
            // Adding 0.0 turns a negative zero into plus zero, so no "-0" shows; values are
            // rounded to whole numbers.
            P.drawText(Cell, Qt::AlignCenter, Has ? QString::number(V + 0.0, 'f', 0) : QStringLiteral("–"));
        }
        if (FZone >= 1 && FZone <= Count) {
            const QRectF Cell = CellOf(FZone);
            P.setPen(QPen(QColor(20, 60, 200), 3));
            P.setBrush(Qt::NoBrush);
            // Inset by half the pen's width, so that the 3-pixel outline lies inside the cell.
            P.drawRect(Cell.adjusted(1.5, 1.5, -1.5, -1.5));
        }
    }

private:
    int FState = -1;
    int FZone = 0;
    std::vector<double> FValues;
    bool FFromZero = false;
};

namespace {

QString One(double V)
{
    // One decimal, with a negative zero printed as 0.0.
    return QString::number(V + 0.0, 'f', 1);
}

} // namespace

TShapeDock::TShapeDock(TEditSession& Session, QWidget* Parent) : QDockWidget(tr("Shape"), Parent), FSession(Session)
{
    setObjectName(QStringLiteral("ShapeDock"));
    // Its item in the View menu, with a key of its own there.
    toggleViewAction()->setText(tr("Sh&ape"));
    // The table and the picture are made when the dock is first shown: most
    // windows open without it.
    FObserver = FSession.AddObserver([this](TSessionChanges C) {
        // Refresh returns at once while the dock is hidden or not yet built, so changes cost
        // nothing then.
        if (C & (scPositions | scFrame))
            Refresh();
    });
}

void TShapeDock::Build()
{
    // A later showing reuses what the first one made.
    if (Table)
        return;
    auto* Panel = new QWidget(this);
    Table = new QTableWidget(0, 2, Panel);
    Table->setHorizontalHeaderLabels({tr("Figure"), tr("Value")});
    Table->verticalHeader()->hide();
    // Rows are made a little taller than the text.
    Table->verticalHeader()->setDefaultSectionSize(Table->fontMetrics().height() + 6);
    Table->horizontalHeader()->setStretchLastSection(true);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->setSelectionMode(QAbstractItemView::NoSelection);
    Table->setFocusPolicy(Qt::NoFocus);
    auto* Column = new QVBoxLayout(Panel);
    Column->setContentsMargins(0, 0, 0, 0);
    Column->addWidget(Table, 1);
    auto* Row = new QHBoxLayout;
    auto* Caption = new QLabel(tr("&Zones by:"), Panel);
    cboFigure = new QComboBox(Panel);
    // The item order must match the gf values that Refresh compares currentIndex with.
    cboFigure->addItems({tr("Width"), tr("Length"), tr("Defence line"), tr("Smoothness")});
    Caption->setBuddy(cboFigure);
    Row->addWidget(Caption);
    Row->addWidget(cboFigure, 1);
    Column->addLayout(Row);
    Grid = new TZoneGridPicture(Panel);
    Grid->setToolTip(tr("The chosen figure in each zone of the state on show: deep red for the highest"));
    Column->addWidget(Grid);
    setWidget(Panel);
    // Made while the dock is being shown: shown with it.
    if (isVisible())
        Panel->show();
    // Connected after the items are added, so that filling the box does not call Refresh.
    connect(cboFigure, &QComboBox::currentIndexChanged, this, [this] { Refresh(); });
}

TShapeDock::~TShapeDock()
{
    // The observer's lambda holds this dock, so it is removed before the dock goes.
    FSession.RemoveObserver(FObserver);
}

void TShapeDock::showEvent(QShowEvent* Event)
{
    // Built before the base handler runs, so the new panel is there as the dock shows.
    Build();
    QDockWidget::showEvent(Event);
    Refresh();
}

void TShapeDock::Refresh()
{
    // With no state on show (index below 0), the last figures stay.
    if (!isVisible() || !Table || FSession.StateIndex() < 0)
        return;
    const tTactics& T = FSession.Working();
    const TRoles Roles = InferRoles(T);
    // Roles are inferred once and reused for every zone's frame below.
    const TFrameShape F = FrameShape(T, FSession.Frame(), Roles);
    const TStateShape S = StateShape(T, F.State);
    const auto Pair = [](double X, double Y) { return One(X) + QStringLiteral(", ") + One(Y); };
    // The smoothness row reads the zone on show, with F.Zone counted from 1; an empty list shows
    // none.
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
    // The zones of the state, by the chosen figure.
    const int Figure = cboFigure->currentIndex();
    FGridValues.clear();
    // Smoothness comes whole from the state's shape and is coloured from zero; the other figures
    // need each zone's frame measured.
    if (Figure == gfSmoothness) {
        FGridValues = S.Smoothness;
    } else {
        for (int Z = 1; Z <= ZoneCountOf(GameStates[F.State].Layout); ++Z) {
            // The zone on show reuses F instead of measuring it again.
            const TFrameShape Zone = Z == F.Zone ? F : FrameShape(T, FrameOf(F.State, Z), Roles);
            FGridValues.push_back(Figure == gfWidth ? Zone.Width : Figure == gfLength ? Zone.Length : Zone.DefenceLine);
        }
    }
    Grid->Show(F.State, F.Zone, FGridValues, Figure == gfSmoothness);
    Table->setRowCount(Rows.size());
    for (int R = 0; R < Rows.size(); ++R)
        for (int C = 0; C < 2; ++C) {
            const QString& Text = C == 0 ? Rows[R].first : Rows[R].second;
            QTableWidgetItem* Item = Table->item(R, C);
            // Items are made once and reused, and text is set only when it differs, so unchanged
            // cells are left alone.
            if (!Item) {
                Item = new QTableWidgetItem;
                Table->setItem(R, C, Item);
            }
            if (Item->text() != Text)
                Item->setText(Text);
        }
}
