// The design aids' commands that ask first: fill, swap, pairs, copying a
// state and exact placement, with the dialogs they ask in.
#include "DesignActions.h"

#include "PitchCanvas.h"
#include "WorkbenchHost.h"
#include "scene/WorkbenchGeometry.h"
#include "session/EditSession.h"
#include "tactics/Pairs.h"
#include "widgets/CommandUi.h"
#include "widgets/Ui.h"

#include <QDialog>
#include <QMainWindow>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// GameStates is indexed directly, so StateIndex must be a valid state and never negative.
QString StateName(int StateIndex)
{
    return QString::fromLatin1(GameStates[StateIndex].Name);
}

} // namespace

// ---------------------------------------------------------------------------
// Commands

void TDesignActions::FillStateClick()
{
    // Goes through the host's command table, so this call and the menu action run the same code.
    FWorkbench.HostRunCommand(TCommandId::FillState);
}

void TDesignActions::SwapClick()
{
    // The host runs the Swap command, which CreateActions routed to SwapNow, so this call ends up
    // there.
    FWorkbench.HostRunCommand(TCommandId::Swap);
}

void TDesignActions::SwapNow()
{
    const TCommand& Swap = Command(TCommandId::Swap);
    // When the command is not enabled for the session, a message box explains why and nothing
    // changes.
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
    // Releases the pitch's pointer before the modal dialog takes input; the other dialogs here do
    // the same.
    FWorkbench.HostPitch().PointerUp();
    QDialog Dialog(&FWorkbench.HostWindow());
    Dialog.setWindowTitle(tr("Pairs"));
    auto* Layout = new QVBoxLayout(&Dialog);
    Layout->addWidget(new QLabel(tr("Partners on the other flank, as shirt:shirt; a shirt not named is his own "
                                    "partner, \"none\" makes everyone his own.\nInferred from No Possession: %1")
                                     .arg(ToQ(PairsText(FSession.InferredPairs()))),
                                 &Dialog));
    // The edit starts with the session's current pairs as text, and the label above shows the
    // inferred pairs for comparison.
    auto* Edit = new QLineEdit(ToQ(PairsText(FSession.Pairs())), &Dialog);
    Edit->setObjectName(QStringLiteral("edtPairs"));
    Layout->addWidget(Edit);
    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &Dialog);
    // The Inferred button only replaces the edit's text; the session is not touched until OK.
    QPushButton* Inferred = Buttons->addButton(tr("&Inferred"), QDialogButtonBox::ResetRole);
    connect(Inferred, &QPushButton::clicked, Edit,
            [&] { Edit->setText(ToQ(PairsText(FSession.InferredPairs()))); });
    // A text that is no pairs is said and the dialog stays open.
    connect(Buttons, &QDialogButtonBox::accepted, &Dialog, [&] {
        Guarded([&] {
            // This parse only checks the text: its result is dropped, and the text is parsed again
            // after the dialog closes.
            ParsePairs(FromQ(Edit->text()));
            Dialog.accept();
        });
    });
    connect(Buttons, &QDialogButtonBox::rejected, &Dialog, &QDialog::reject);
    Layout->addWidget(Buttons);
    if (RunModal(Dialog) != QDialog::Accepted)
        return;
    // The edit's text cannot change once the dialog is accepted, so this parse sees the text
    // already checked above.
    FSession.SetPairs(ParsePairs(FromQ(Edit->text())));
    Report(ToQ(PairsMessage(FSession)));
}

void TDesignActions::CopyStateToClick()
{
    FWorkbench.HostPitch().PointerUp();
    // Only states the session reports as like the one on show are offered; when there are none, no
    // dialog appears.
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
        // Each row carries its state index in UserRole, so checked rows map back to states without
        // relying on their names.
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
    // OK with nothing checked changes nothing and reports nothing.
    if (To.empty())
        return;
    FSession.CopyStateTo(To);
    Report(ToQ(CopiedStateMessage(FSession, static_cast<int>(To.size()))));
}

void TDesignActions::PlaceExactly(int Player)
{
    FWorkbench.HostPitch().PointerUp();
    const tPitchPoint At = FSession.Working().At(Player, FSession.Frame());
    // EditBounds gives the range a drag allows in this frame, and the spin boxes take it as their
    // limits. No value outside it can be entered, and a current place outside it is shown clamped.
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
    // The Y label depends on whether the bounds start above 0, which is how kick-off frames are
    // told apart here.
    Form->addRow(Bounds.Top > 0 ? tr("&Y (696 to 1392 at kick-offs):") : tr("&Y (0 to 1392):"), Y);
    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &Dialog);
    connect(Buttons, &QDialogButtonBox::accepted, &Dialog, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, &Dialog, &QDialog::reject);
    Form->addRow(Buttons);
    if (RunModal(Dialog) != QDialog::Accepted)
        return;
    // Runs only on OK; the two spin values become the player's new place through the session.
    FSession.SetPosition(Player, {static_cast<int16_t>(X->value()), static_cast<int16_t>(Y->value())});
}
