#include "DesignActions.h"

#include "PitchCanvas.h"
#include "WorkbenchHost.h"
#include "scene/WorkbenchGeometry.h"
#include "ZoneOverview.h"
#include "platform/Paths.h"
#include "render/DesignMarks.h"
#include "session/EditSession.h"
#include "session/PointerController.h"
#include "tactics/Editing.h"
#include "tactics/Pairs.h"
#include "widgets/CommandUi.h"
#include "widgets/Ui.h"

#include <QAction>
#include <QActionGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QVBoxLayout>


#include <cmath>

namespace {

constexpr int MessageMs = 8000;
constexpr unsigned SelectionRgb = 0x00FFFF;
constexpr unsigned GridRgb = 0xFFFFFF;
// The corner of a zone's picture that holds its pin.
constexpr int PinArea = 16;

QString StateName(int StateIndex)
{
    return QString::fromLatin1(GameStates[StateIndex].Name);
}

} // namespace

// The layer over the pitch: grid lines while the grid is on, the mirror axis
// while symmetric editing is, a ring round every selected player, the band
// while one is drawn. It takes no pointer
// events; the pitch under it repaints it with every change it paints.
class TPitchLayer : public QWidget {
public:
    TPitchLayer(TDesignActions& Owner, QWidget* Parent) : QWidget(Parent), FOwner(Owner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(Parent->rect());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        TEditSession& S = FOwner.FSession;
        if (S.StateIndex() < 0)
            return;
        TPitchCanvas& Pitch = FOwner.FWorkbench.HostPitch();
        QPainter P(this);
        if (S.Grid() > 0) {
            P.setPen(QPen(QColor(qRed(GridRgb), qGreen(GridRgb), qBlue(GridRgb), 80), 1));
            for (int X = PitchBounds.Left; X <= PitchBounds.Right; X += S.Grid()) {
                const double V = Pitch.ViewportPointOf({static_cast<int16_t>(X), 0}).x();
                P.drawLine(QPointF(V, Pitch.ViewportPointOf({0, 0}).y()),
                           QPointF(V, Pitch.ViewportPointOf({0, static_cast<int16_t>(PitchBounds.Bottom)}).y()));
            }
            for (int Y = PitchBounds.Top; Y <= PitchBounds.Bottom; Y += S.Grid()) {
                const double V = Pitch.ViewportPointOf({0, static_cast<int16_t>(Y)}).y();
                P.drawLine(QPointF(Pitch.ViewportPointOf({0, 0}).x(), V),
                           QPointF(Pitch.ViewportPointOf({static_cast<int16_t>(PitchBounds.Right), 0}).x(), V));
            }
        }
        // The mirror axis and the anchors' pins, as the editor draws them,
        // at the size of the workbench's discs; while playing the pitch
        // shows the play, and they rest.
        if (FOwner.FEditing) {
            const TWorkbenchLayout& L = Pitch.Layout();
            TPitchView View;
            View.PitchRect = L.PitchRect;
            View.ZoneCount = L.ZoneCount;
            std::copy(std::begin(L.Zones), std::end(L.Zones), std::begin(View.Zones));
            View.Radius = L.Radius;
            TDesignMarks Marks;
            Marks.MirrorAxis = S.Symmetric();
            for (int Zone = 1; Zone <= L.ZoneCount; ++Zone)
                if (S.IsAnchor(S.StateIndex(), Zone))
                    Marks.AnchorZones |= 1u << Zone;
            P.save();
            P.translate(Pitch.Origin());
            PaintDesignMarks(P, View, Marks);
            P.restore();
        }
        const TDiscSizes Z = DiscSizesFor(Pitch.Layout().Radius);
        P.setRenderHint(QPainter::Antialiasing);
        P.setPen(QPen(QColor::fromRgb(SelectionRgb), Z.SelectionWidth));
        P.setBrush(Qt::NoBrush);
        for (int Player : S.Selection()) {
            const QPointF C = Pitch.ViewportPointOf(DrawablePoint(S.Working().At(Player, S.Frame())));
            P.drawEllipse(C, Z.Radius + Z.SelectionGap, Z.Radius + Z.SelectionGap);
        }
        if (FOwner.Banding()) {
            P.setPen(QPen(QColor::fromRgb(SelectionRgb), 1, Qt::DashLine));
            P.drawRect(FOwner.Band());
        }
    }

private:
    TDesignActions& FOwner;
};

// Pins over the zone overview: one in the corner of each anchor's picture.
class TOverviewPins : public QWidget {
public:
    TOverviewPins(TDesignActions& Owner, QWidget* Parent) : QWidget(Parent), FOwner(Owner)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(Parent->rect());
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        TEditSession& S = FOwner.FSession;
        if (S.StateIndex() < 0)
            return;
        QPainter P(this);
        P.setRenderHint(QPainter::Antialiasing);
        for (int Zone = 1; Zone <= FOwner.FWorkbench.HostOverview().ZoneCount(); ++Zone) {
            if (!S.IsAnchor(S.StateIndex(), Zone))
                continue;
            const QRect R = FOwner.PinRect(Zone);
            const QPointF Head(R.left() + R.width() / 2.0, R.top() + 5.5);
            P.setPen(QPen(QColor::fromRgb(ZoneBorderRgb), 1.5));
            P.drawLine(Head, QPointF(Head.x(), R.bottom() - 1));
            P.setBrush(QColor::fromRgb(AnchorPinRgb));
            P.drawEllipse(Head, 4, 4);
        }
    }

private:
    TDesignActions& FOwner;
};

TDesignActions::TDesignActions(TWorkbenchHost& Host)
    : QObject(&Host.HostWindow()), FWorkbench(Host), FSession(Host.HostSession())
{
    CreateActions();
    FPitchLayer = new TPitchLayer(*this, FWorkbench.HostPitch().viewport());
    FPitchLayer->show();
    FOverviewPins = new TOverviewPins(*this, &FWorkbench.HostOverview());
    FOverviewPins->show();
    FWorkbench.HostPitch().viewport()->installEventFilter(this);
    FWorkbench.HostOverview().installEventFilter(this);
    FWorkbench.HostOverview().setToolTip(tr("Click a zone to show it; click the top left corner of its picture to pin it "
                                       "as an anchor for Fill State, or to unpin it"));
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

// ---------------------------------------------------------------------------
// Commands

void TDesignActions::FillStateClick()
{
    FWorkbench.HostRunCommand(TCommandId::FillState);
}

void TDesignActions::SwapClick()
{
    FWorkbench.HostRunCommand(TCommandId::Swap);
}

void TDesignActions::SwapNow()
{
    const TCommand& Swap = Command(TCommandId::Swap);
    if (!Swap.IsEnabled(FSession)) {
        MessageDlg(SwapNeedsTwoMessage(), mtInformation, mbOK);
        return;
    }
    // The message names the shirts the selection still holds after.
    Swap.Run(FSession);
    Report(ToQ(Swap.Message(FSession)));
}

void TDesignActions::PairsClick()
{
    FWorkbench.HostPitch().PointerUp();
    QDialog Dialog(&FWorkbench.HostWindow());
    Dialog.setWindowTitle(tr("Pairs"));
    auto* Layout = new QVBoxLayout(&Dialog);
    Layout->addWidget(new QLabel(tr("Partners on the other flank, as shirt:shirt; a shirt not named is his own "
                                    "partner, \"none\" makes everyone his own.\nInferred from No Possession: %1")
                                     .arg(ToQ(PairsText(FSession.InferredPairs()))),
                                 &Dialog));
    auto* Edit = new QLineEdit(ToQ(PairsText(FSession.Pairs())), &Dialog);
    Edit->setObjectName(QStringLiteral("edtPairs"));
    Layout->addWidget(Edit);
    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &Dialog);
    QPushButton* Inferred = Buttons->addButton(tr("&Inferred"), QDialogButtonBox::ResetRole);
    connect(Inferred, &QPushButton::clicked, Edit,
            [&] { Edit->setText(ToQ(PairsText(FSession.InferredPairs()))); });
    // A text that is no pairs is said and the dialog stays open.
    connect(Buttons, &QDialogButtonBox::accepted, &Dialog, [&] {
        Guarded([&] {
            ParsePairs(FromQ(Edit->text()));
            Dialog.accept();
        });
    });
    connect(Buttons, &QDialogButtonBox::rejected, &Dialog, &QDialog::reject);
    Layout->addWidget(Buttons);
    if (RunModal(Dialog) != QDialog::Accepted)
        return;
    FSession.SetPairs(ParsePairs(FromQ(Edit->text())));
    Report(ToQ(PairsMessage(FSession)));
}

void TDesignActions::CopyStateToClick()
{
    FWorkbench.HostPitch().PointerUp();
    const std::vector<int> Like = TEditSession::StatesLike(FSession.StateIndex());
    if (Like.empty())
        return;
    QDialog Dialog(&FWorkbench.HostWindow());
    Dialog.setWindowTitle(tr("Copy State To"));
    auto* Layout = new QVBoxLayout(&Dialog);
    Layout->addWidget(new QLabel(tr("Copy every zone of %1 to:").arg(StateName(FSession.StateIndex())), &Dialog));
    auto* List = new QListWidget(&Dialog);
    List->setObjectName(QStringLiteral("lstStates"));
    for (int S : Like) {
        auto* Item = new QListWidgetItem(StateName(S), List);
        Item->setFlags(Item->flags() | Qt::ItemIsUserCheckable);
        Item->setCheckState(Qt::Unchecked);
        Item->setData(Qt::UserRole, S);
    }
    Layout->addWidget(List);
    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &Dialog);
    connect(Buttons, &QDialogButtonBox::accepted, &Dialog, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, &Dialog, &QDialog::reject);
    Layout->addWidget(Buttons);
    if (RunModal(Dialog) != QDialog::Accepted)
        return;
    std::vector<int> To;
    for (int I = 0; I < List->count(); ++I)
        if (List->item(I)->checkState() == Qt::Checked)
            To.push_back(List->item(I)->data(Qt::UserRole).toInt());
    if (To.empty())
        return;
    FSession.CopyStateTo(To);
    Report(ToQ(CopiedStateMessage(FSession, static_cast<int>(To.size()))));
}

void TDesignActions::PlaceExactly(int Player)
{
    FWorkbench.HostPitch().PointerUp();
    const tPitchPoint At = FSession.Working().At(Player, FSession.Frame());
    const TRect Bounds = EditBounds(FSession.Frame());
    QDialog Dialog(&FWorkbench.HostWindow());
    Dialog.setWindowTitle(tr("Place Shirt %1").arg(Player + 1));
    auto* Form = new QFormLayout(&Dialog);
    const auto Box = [&](const char* Name, int Low, int High, int Value) {
        auto* Spin = new QSpinBox(&Dialog);
        Spin->setObjectName(QLatin1String(Name));
        Spin->setRange(Low, High);
        Spin->setValue(Value);
        return Spin;
    };
    // The kick-offs keep the lower half, as a drag does.
    QSpinBox* X = Box("spnX", Bounds.Left, Bounds.Right, At.X);
    QSpinBox* Y = Box("spnY", Bounds.Top, Bounds.Bottom, At.Y);
    Form->addRow(tr("&X (0 to 912):"), X);
    Form->addRow(Bounds.Top > 0 ? tr("&Y (696 to 1392 at kick-offs):") : tr("&Y (0 to 1392):"), Y);
    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &Dialog);
    connect(Buttons, &QDialogButtonBox::accepted, &Dialog, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, &Dialog, &QDialog::reject);
    Form->addRow(Buttons);
    if (RunModal(Dialog) != QDialog::Accepted)
        return;
    FSession.SetPosition(Player, {static_cast<int16_t>(X->value()), static_cast<int16_t>(Y->value())});
}

// ---------------------------------------------------------------------------
// The pointer and keys on the pitch

int TDesignActions::PlayerAtViewport(QPointF At) const
{
    return FPointer ? FPointer->PlayerAt(At.x(), At.y()) : 0;
}

bool TDesignActions::Banding() const
{
    return FPointer && FPointer->Banding();
}

QRectF TDesignActions::Band() const
{
    if (!FPointer)
        return QRectF();
    const TPointF A = FPointer->BandFrom();
    const TPointF B = FPointer->BandTo();
    return QRectF(QPointF(A.X, A.Y), QPointF(B.X, B.Y)).normalized();
}

QRect TDesignActions::PinRect(int Zone) const
{
    const QRect Thumb = FWorkbench.HostOverview().ThumbRect(Zone);
    return QRect(Thumb.topLeft(), QSize(PinArea, PinArea));
}

void TDesignActions::SetEditing(bool Editing)
{
    if (Editing == FEditing)
        return;
    FEditing = Editing;
    // The marks belong to the session's frame: none over the play.
    FPitchLayer->update();
    if (Editing)
        SessionChanged(scFrame | scAnchors | scModes | scSelection);
}

bool TDesignActions::eventFilter(QObject* Watched, QEvent* Event)
{
    // The layer over the pitch follows the pitch's size; the pins over the
    // overview take their presses.
    if (Watched == FWorkbench.HostPitch().viewport() && Event->type() == QEvent::Resize)
        FPitchLayer->setGeometry(FWorkbench.HostPitch().viewport()->rect());
    if (!FEditing || Watched != &FWorkbench.HostOverview())
        return QObject::eventFilter(Watched, Event);
    bool Used = false;
    Guarded([&] { Used = OverviewEvent(Event); });
    return Used || QObject::eventFilter(Watched, Event);
}

bool TDesignActions::OverviewEvent(QEvent* Event)
{
    if (Event->type() == QEvent::Resize || Event->type() == QEvent::Show) {
        FOverviewPins->setGeometry(FWorkbench.HostOverview().rect());
        FOverviewPins->raise();
        return false;
    }
    if (Event->type() != QEvent::MouseButtonPress)
        return false;
    auto* E = static_cast<QMouseEvent*>(Event);
    if (E->button() != Qt::LeftButton)
        return false;
    for (int Zone = 1; Zone <= FWorkbench.HostOverview().ZoneCount(); ++Zone)
        if (PinRect(Zone).contains(E->position().toPoint())) {
            FSession.SetAnchor(FSession.StateIndex(), Zone, !FSession.IsAnchor(FSession.StateIndex(), Zone));
            return true;
        }
    return false;
}
