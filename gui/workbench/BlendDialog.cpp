/*
 * Previews and applies a blend of the edited set towards another set. InstallBlendCommand picks
 * the other set and then runs TBlendDialog modally. While the dialog is open, each slider move or
 * scope change rebuilds FPreview from the session's working set and draws it on the pitch. Closing
 * the dialog with either button puts the session's own set back on the pitch. Only after OK does
 * the command read T and Scope from the dialog, which is still alive, and pass them to the
 * session's BlendWith.
 */
#include "BlendDialog.h"

#include "PickTactics.h"
#include "PitchCanvas.h"
#include "WorkbenchHost.h"
#include "session/Commands.h"
#include "session/EditSession.h"
#include "tactics/Blend.h"
#include "tactics/GameStates.h"
#include "widgets/Ui.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMainWindow>
#include <QRadioButton>
#include <QSlider>
#include <QStatusBar>
#include <QVBoxLayout>

#include <cstring>
#include <memory>

namespace {

// Counts frames, not players: the break leaves the inner loop at the first player who differs, so
// a frame with three moved players adds 1. Frames and players are both numbered from 1.
int ChangedFrames(const tTactics& A, const tTactics& B)
{
    int N = 0;
    for (int F = 1; F <= FrameCount; ++F)
        for (int P = 1; P <= PlayerCount; ++P)
            if (A.At(P, F) != B.At(P, F)) {
                ++N;
                break;
            }
    return N;
}

} // namespace

TBlendDialog::TBlendDialog(TWorkbenchHost& Host, const tTactics& Other, const std::string& Name)
    : QDialog(&Host.HostWindow()), FHost(Host), FOther(Other)
{
    setObjectName(QStringLiteral("BlendDialog"));
    setWindowTitle(tr("Blend With"));
    TEditSession& S = Host.HostSession();
    auto* Layout = new QVBoxLayout(this);
    auto* Intro = new QLabel(tr("Move each position of this set part of the way to its place in %1:").arg(ToQ(Name)),
                             this);
    Intro->setWordWrap(true);
    Layout->addWidget(Intro);
    auto* Row = new QHBoxLayout;
    auto* From = new QLabel(tr("This set"), this);
    sldT = new QSlider(Qt::Horizontal, this);
    sldT->setRange(0, Steps);
    sldT->setSingleStep(1);
    sldT->setPageStep(10);
    sldT->setTickInterval(10);
    sldT->setTickPosition(QSlider::TicksBelow);
    sldT->setMinimumWidth(260);
    sldT->setValue(Steps / 2);
    sldT->setAccessibleName(tr("Blend factor"));
    auto* To = new QLabel(ToQ(Name), this);
    Row->addWidget(From);
    Row->addWidget(sldT, 1);
    Row->addWidget(To);
    Layout->addLayout(Row);
    lblT = new QLabel(this);
    lblT->setAlignment(Qt::AlignCenter);
    Layout->addWidget(lblT);
    rbWhole = new QRadioButton(tr("The &whole set (every state)"), this);
    rbState = new QRadioButton(
        tr("Only the &state on show (%1)").arg(QString::fromLatin1(GameStates[S.StateIndex()].Name)), this);
    rbWhole->setChecked(true);
    Layout->addWidget(rbWhole);
    Layout->addWidget(rbState);
    lblChanges = new QLabel(this);
    Layout->addWidget(lblChanges);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Layout->addWidget(Buttons);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(sldT, &QSlider::valueChanged, this, [this] { Guarded([&] { UpdatePreview(); }); });
    // Only rbWhole is connected: the two radio buttons share a parent and are auto-exclusive, so
    // checking either one toggles rbWhole as well.
    connect(rbWhole, &QRadioButton::toggled, this, [this] { Guarded([&] { UpdatePreview(); }); });
    // The first preview is drawn here, because the setValue above ran before the slider's signal
    // was connected.
    UpdatePreview();
}

TBlendDialog::~TBlendDialog()
{
    ShowSession();
}

double TBlendDialog::T() const
{
    // The slider's value over Steps: 37 gives 0.37, and the two ends give exactly 0 and 1.
    return double(sldT->value()) / Steps;
}

int TBlendDialog::Scope() const
{
    return rbState->isChecked() ? FHost.HostSession().StateIndex() : -1;
}

void TBlendDialog::UpdatePreview()
{
    const TEditSession& S = FHost.HostSession();
    lblT->setText(tr("T = %1").arg(QString::number(T(), 'f', 2)));
    // Each preview starts again from the working set, so blends never pile up across slider moves.
    FPreview = S.Working();
    if (Scope() < 0)
        BlendTactics(FPreview, FOther, T());
    else
        BlendState(FPreview, FOther, T(), Scope());
    const int N = ChangedFrames(S.Working(), FPreview);
    lblChanges->setText(N == 1 ? tr("1 frame changes") : tr("%1 frames change").arg(N));
    FHost.HostPitch().ShowFrame(FPreview, S.StateIndex(), S.Zone());
}

void TBlendDialog::ShowSession()
{
    const TEditSession& S = FHost.HostSession();
    FHost.HostPitch().ShowFrame(S.Working(), S.StateIndex(), S.Zone());
}

void TBlendDialog::done(int Result)
{
    // The pitch is restored before the dialog closes, so neither OK nor Cancel leaves the preview
    // on show; the destructor does it again for a dialog destroyed without done.
    ShowSession();
    QDialog::done(Result);
}

void InstallBlendCommand(TWorkbenchHost& Host)
{
    Host.HostSetCommandRun(TCommandId::BlendWith, [&Host] {
        TEditSession& S = Host.HostSession();
        if (S.StateIndex() < 0)
            return;
        tTactics Other{};
        std::string Name;
        if (!PickOtherTactics(&Host.HostWindow(), QObject::tr("Blend With"), Other, Name))
            return;
        TBlendDialog Dialog(Host, Other, Name);
        // The dialog object still exists after RunModal returns, so T and Scope below read the
        // values the user left on it.
        if (RunModal(Dialog) != QDialog::Accepted)
            return;
        const double T = Dialog.T();
        const int Scope = Dialog.Scope();
        S.BlendWith(Other, T, Scope);
        const QString Where = Scope < 0 ? QObject::tr("the whole set")
                                        : QString::fromLatin1(GameStates[Scope].Name);
        Host.HostWindow().statusBar()->showMessage(
            QObject::tr("Blended %1 with %2 at T = %3").arg(Where, ToQ(Name), QString::number(T, 'f', 2)), 8000);
    });
}
