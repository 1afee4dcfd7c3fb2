/*
 * Offers the animation choices for a tactics set in a dialog, then asks for a file and writes an
 * animated GIF there. Each time a field changes, the dialog works out the pictures again to show
 * their count, size and length, and enables Export only when the choices are valid.
 * TAnimatedGifExport takes the host's AnimatedGif command. Its Run shows the dialog, then a file
 * dialog, asks before replacing a file, paints the GIF under the hourglass cursor, writes it and
 * reports in the status bar. The dialog keeps a reference to the set that Run copied, so the
 * summary and the painting use the same snapshot.
 */
#include "AnimatedGifExport.h"

#include "WorkbenchHost.h"
#include "platform/Errors.h"
#include "platform/FileWrite.h"
#include "platform/Paths.h"
#include "render/AnimatedGif.h"
#include "scene/PitchScene.h"
#include "session/Commands.h"
#include "session/EditSession.h"
#include "tactics/GameStates.h"
#include "widgets/CommandUi.h"
#include "widgets/Ui.h"
#include "workbench/PitchCanvas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>

#include <cmath>
#include <sys/stat.h>

namespace {

// How long, in milliseconds, the "Wrote" message stays in the status bar.
constexpr int MessageMs = 5000;

// The document's name with .gif in place of its extension.
std::string GifNameFor(const std::string& DocumentName)
{
    std::string Name = DocumentName.empty() ? std::string("Untitled") : DocumentName;
    const size_t Dot = Name.rfind('.');
    // Dot > 0 keeps a name that starts with a dot whole: ".plays" gives ".plays.gif", and
    // "match.tac" gives "match.gif". An empty name gives "Untitled.gif".
    if (Dot != std::string::npos && Dot > 0)
        Name.erase(Dot);
    return Name + ".gif";
}

bool NameTaken(const std::string& Path)
{
    struct stat St;
    // lstat reports any existing entry, including a directory or a symlink whose target is
    // missing, so any of these counts as taken.
    return lstat(Path.c_str(), &St) == 0;
}

} // namespace

// FTactics is a reference, so the dialog must not outlive the caller's set; in Run, the local copy
// outlives the dialog.
TAnimatedGifDialog::TAnimatedGifDialog(QWidget* Parent, const tTactics& Tactics, int State)
    : QDialog(Parent), FTactics(Tactics)
{
    setWindowTitle(tr("Export Animated GIF"));
    auto* Form = new QFormLayout(this);
    cboState = new QComboBox(this);
    cboState->setObjectName(QStringLiteral("cboState"));
    for (const tGameStateData& S : GameStates)
        cboState->addItem(QString::fromLatin1(S.Name));
    // State must index GameStates; Run clamps a negative index to 0.
    cboState->setCurrentIndex(State);
    Form->addRow(tr("&State:"), cboState);
    edtPath = new QLineEdit(this);
    edtPath->setObjectName(QStringLiteral("edtPath"));
    edtPath->setToolTip(tr("The zones the ball is played through, in order, separated by commas"));
    Form->addRow(tr("&Path (zones):"), edtPath);
    cboFps = new QComboBox(this);
    cboFps->setObjectName(QStringLiteral("cboFps"));
    for (int Fps : AnimationRates)
        cboFps->addItem(QString::number(Fps), Fps);
    cboFps->setCurrentIndex(cboFps->findData(TAnimationChoices{}.Fps));
    Form->addRow(tr("Pictures a se&cond:"), cboFps);
    spnSpeed = new QSpinBox(this);
    spnSpeed->setObjectName(QStringLiteral("spnSpeed"));
    spnSpeed->setRange(AnimationMinSpeed, AnimationMaxSpeed);
    spnSpeed->setValue(static_cast<int>(DefaultGlideSpeed));
    spnSpeed->setSuffix(tr(" pitch units a second"));
    Form->addRow(tr("Spee&d:"), spnSpeed);
    spnHold = new QDoubleSpinBox(this);
    spnHold->setObjectName(QStringLiteral("spnHold"));
    spnHold->setRange(0, AnimationMaxHoldSeconds);
    spnHold->setDecimals(2);
    spnHold->setSingleStep(0.1);
    spnHold->setValue(TAnimationChoices{}.Hold);
    spnHold->setSuffix(tr(" s"));
    spnHold->setToolTip(tr("How long the ball rests on each zone of the path"));
    Form->addRow(tr("&Hold:"), spnHold);
    spnScale = new QSpinBox(this);
    spnScale->setObjectName(QStringLiteral("spnScale"));
    spnScale->setRange(1, AnimationMaxScale);
    spnScale->setPrefix(QStringLiteral("\u00d7"));
    Form->addRow(tr("Sc&ale:"), spnScale);
    chkBall = new QCheckBox(tr("Show the &ball"), this);
    chkBall->setObjectName(QStringLiteral("chkBall"));
    chkBall->setChecked(true);
    // An empty label puts the checkbox in the field column, in line with the other fields.
    Form->addRow(QString(), chkBall);
    lblSummary = new QLabel(this);
    lblSummary->setObjectName(QStringLiteral("lblSummary"));
    lblSummary->setWordWrap(true);
    Form->addRow(lblSummary);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(tr("&Export..."));
    Form->addRow(Buttons);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    // StateChosen runs before the signals are connected, so filling in the path here calls
    // Summarise once. Later, a change of state calls Summarise twice: once through textChanged and
    // once directly.
    StateChosen();
    connect(cboState, &QComboBox::currentIndexChanged, this, [this] { Guarded([&] { StateChosen(); }); });
    connect(edtPath, &QLineEdit::textChanged, this, [this] { Guarded([&] { Summarise(); }); });
    connect(cboFps, &QComboBox::currentIndexChanged, this, [this] { Guarded([&] { Summarise(); }); });
    connect(spnSpeed, &QSpinBox::valueChanged, this, [this] { Guarded([&] { Summarise(); }); });
    connect(spnHold, &QDoubleSpinBox::valueChanged, this, [this] { Guarded([&] { Summarise(); }); });
    connect(spnScale, &QSpinBox::valueChanged, this, [this] { Guarded([&] { Summarise(); }); });
    connect(chkBall, &QCheckBox::toggled, this, [this] { Guarded([&] { Summarise(); }); });
}

// A new state plays every one of its zones in order.
void TAnimatedGifDialog::StateChosen()
{
    // Choosing a state replaces any path the user has typed.
    edtPath->setText(ToQ(AnimationPathText(DefaultAnimationChoices(cboState->currentIndex()).Path)));
    Summarise();
}

// What the choices make, or why they make nothing; Export only for a GIF.
void TAnimatedGifDialog::Summarise()
{
    QString Text;
    bool Ok = false;
    // Only the two expected errors become summary text; any other exception leaves Summarise and
    // goes to the Guarded caller.
    try {
        const TAnimationChoices C = Choices();
        const std::vector<TAnimationPicture> Pictures = AnimationPictures(FTactics, C);
        int Cs = 0;
        // Delays are in hundredths of a second: three pictures of 50 give 150, shown as "1.50
        // seconds".
        for (const TAnimationPicture& P : Pictures)
            Cs += P.DelayCs;
        Text = (Pictures.size() == 1 ? tr("1 picture") : tr("%1 pictures").arg(Pictures.size())) +
               tr(" of %1 \u00d7 %2 pixels, %3 seconds")
                   .arg(PitchViewWidth * C.Scale)
                   .arg(PitchViewHeight * C.Scale)
                   .arg(Cs / 100.0, 0, 'f', 2);
        Ok = true;
    } catch (const EAnimationTooLong&) {
        Text = ToQ(AnimationTooLongMessage());
    } catch (const ERangeError& E) {
        Text = ToQ(E.what());
    }
    lblSummary->setText(Text);
    // Export is enabled only while Choices() and AnimationPictures() succeed, so an accepted
    // dialog had valid choices when it was last summarised.
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(Ok);
}

TAnimationChoices TAnimatedGifDialog::Choices() const
{
    TAnimationChoices C = DefaultAnimationChoices(cboState->currentIndex());
    // simplified() and then removing spaces turns "1, 2 ,3" into "1,2,3". The path is checked
    // against the state from the defaults, and "Path" names the field in an ERangeError.
    C.Path = ParseAnimationPath(FromQ(edtPath->text().simplified().remove(QLatin1Char(' '))), C.State, "Path");
    // The rate comes from the item's data, not from its text.
    C.Fps = cboFps->currentData().toInt();
    C.Speed = spnSpeed->value();
    C.Hold = spnHold->value();
    C.Scale = spnScale->value();
    C.Ball = chkBall->isChecked();
    return C;
}

// The export is parented to the host window, so it lives as long as the window; the command lambda
// captures this.
TAnimatedGifExport::TAnimatedGifExport(TWorkbenchHost& Host) : QObject(&Host.HostWindow()), FHost(Host)
{
    Host.HostSetCommandRun(TCommandId::AnimatedGif, [this] { Run(); });
}

void TAnimatedGifExport::Run()
{
    // The canvas is told the pointer is up before modal windows take over input.
    FHost.HostPitch().PointerUp();
    TEditSession& Session = FHost.HostSession();
    // The set as it stands, the frame on show with its changes.
    const tTactics Tactics = Session.Working();
    TAnimatedGifDialog Dialog(&FHost.HostWindow(), Tactics, std::max(0, Session.StateIndex()));
    if (RunModal(Dialog) != QDialog::Accepted)
        return;
    // The choices are read once, after OK, and used both for the pictures and for the painting.
    const TAnimationChoices Choices = Dialog.Choices();

    QFileDialog Files(&FHost.HostWindow(), tr("Export Animated GIF"));
    Files.setOption(QFileDialog::DontUseNativeDialog);
    Files.setNameFilter(tr("Animated GIF (*.gif)"));
    Files.setAcceptMode(QFileDialog::AcceptSave);
    Files.setFileMode(QFileDialog::AnyFile);
    // The file dialog's own overwrite question is switched off; replacing a file is asked below
    // through Ask instead.
    Files.setOption(QFileDialog::DontConfirmOverwrite);
    Files.setDefaultSuffix(QStringLiteral("gif"));
    // A set with no store has no origin, so the file dialog opens in its default directory.
    const std::string Origin = Session.Store() ? Session.Store()->OriginPath() : std::string();
    if (!Origin.empty())
        Files.setDirectory(ToQ(ExtractFilePath(Origin)));
    Files.selectFile(ToQ(GifNameFor(Session.DisplayName())));
    // Cancelling, or closing with no file chosen, writes nothing.
    if (RunModal(Files) != QDialog::Accepted || Files.selectedFiles().isEmpty())
        return;
    const std::string Path = FromQ(Files.selectedFiles().first());
    // An existing file is replaced only on a Yes answer.
    if (NameTaken(Path) && Ask(ReplaceExistingFileQuestion(ExtractFileName(Path))) != mrYes)
        return;

    std::string Gif;
    {
        THourglass Wait;
        // The pictures are worked out again from the same snapshot and choices, as in the summary.
        Gif = PaintAnimatedGif(Tactics, Choices, AnimationPictures(Tactics, Choices));
    }
    try {
        WriteFileWhole(Path, Gif.data(), Gif.size());
    } catch (const std::exception& E) {
        // A write failure is thrown again with the file's name in front, for the top-level
        // handler.
        throw Exception("Cannot write " + ExtractFileName(Path) + ": " + E.what());
    }
    FHost.HostWindow().statusBar()->showMessage(tr("Wrote %1").arg(ToQ(Path)), MessageMs);
}
