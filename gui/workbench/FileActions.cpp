/*
 * Connects the File commands to the workbench. Creating and opening documents is left to a
 * TDocumentOpener held in a function-local static. SetDocumentOpener replaces it, and each command
 * reads it again through DocumentOpener() when it runs. The recent-files submenu is rebuilt from
 * the settings. Both exports share ExportTo, which asks for a path, confirms any replacement and
 * then writes the bytes that a callback renders.
 */
#include "FileActions.h"

#include "WorkbenchHost.h"
#include "WorkbenchSettings.h"
#include "platform/Errors.h"
#include "platform/FileWrite.h"
#include "platform/Paths.h"
#include "render/Pictures.h"
#include "render/PitchPainter.h"
#include "session/Commands.h"
#include "session/EditSession.h"
#include "tactics/Templates.h"
#include "widgets/CommandUi.h"
#include "widgets/Ui.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMainWindow>
#include <QMenu>
#include <QStatusBar>

#include <sys/stat.h>

namespace {

TDocumentOpener& Opener()
{
    // A function-local static is built on first use, so the opener exists before any caller
    // reaches it, whatever the static initialisation order.
    static TDocumentOpener Instance;
    return Instance;
}

const char* const OpenFilter = "Tactics files and disk images (*.tac *.TAC *.adf *.ADF);;Tactics files (*.tac *.TAC);;"
                               "Disk images (*.adf *.ADF);;All files (*)";
const char* const PictureFilter = "PNG pictures (*.png);;All files (*)";
constexpr int MessageMs = 8000;

bool Exists(const std::string& Path)
{
    struct stat Info {};
    // lstat does not follow symbolic links, so a link whose target is gone still counts as
    // existing.
    return ::lstat(Path.c_str(), &Info) == 0;
}

} // namespace

bool AskForFileToOpen(QWidget* Parent, std::string& Path)
{
    QFileDialog Dialog(Parent, QObject::tr("Open Tactics"));
    Dialog.setOption(QFileDialog::DontUseNativeDialog);
    Dialog.setFileMode(QFileDialog::ExistingFile);
    Dialog.setNameFilter(QString::fromLatin1(OpenFilter));
    // Cancel or an empty selection returns false and leaves Path as it was.
    if (RunModal(Dialog) != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return false;
    Path = FromQ(Dialog.selectedFiles().first());
    return true;
}

void SetDocumentOpener(TDocumentOpener Opener)
{
    ::Opener() = std::move(Opener);
}

const TDocumentOpener& DocumentOpener()
{
    return Opener();
}

TFileActions::TFileActions(TWorkbenchHost& Host) : QObject(&Host.HostWindow()), FWorkbench(Host)
{
    using I = TCommandId;
    FWorkbench.HostSetCommandRun(I::New, [this] { NewClick(); });
    FWorkbench.HostSetCommandRun(I::NewFromTemplate, [this] { NewFromTemplateClick(); });
    FWorkbench.HostSetCommandRun(I::Open, [this] { OpenClick(); });
    // Open Recent only carries the submenu set below; running the command itself does nothing.
    FWorkbench.HostSetCommandRun(I::OpenRecent, [] {});
    FWorkbench.HostSetCommandRun(I::ExportPicture, [this] { ExportPictureClick(); });
    FWorkbench.HostSetCommandRun(I::ExportSheet, [this] { ExportSheetClick(); });
    FWorkbench.HostSetCommandRun(I::Quit, [] { QApplication::closeAllWindows(); });

    FRecent = new QMenu(&FWorkbench.HostWindow());
    FRecent->setObjectName(QStringLiteral("mnuRecent"));
    QAction* Recent = FWorkbench.HostAction(I::OpenRecent);
    Recent->setMenu(FRecent);
    // The submenu is rebuilt each time it opens, so its entries and missing marks follow the
    // current settings and files.
    connect(FRecent, &QMenu::aboutToShow, this, [this] { Guarded([&] { FillRecent(); }); });
    // Enabled only if both callbacks are already set when this constructor runs, so the opener has
    // to be installed first.
    const bool CanOpen = DocumentOpener().New && DocumentOpener().Open;
    for (I Id : {I::New, I::NewFromTemplate, I::Open, I::OpenRecent})
        FWorkbench.HostAction(Id)->setEnabled(CanOpen);
    FillRecent();
}

void TFileActions::FillRecent()
{
    FRecent->clear();
    const std::vector<std::string> Recent = LoadWorkbenchSettings().Recent;
    if (Recent.empty()) {
        FRecent->addAction(tr("No recent files"))->setEnabled(false);
        return;
    }
    int Number = 0;
    for (const std::string& R : Recent) {
        std::string File, Entry;
        SplitRecentFile(R, File, Entry);
        const bool Missing = !Exists(File);
        ++Number;
        QString Label = ToQ(Entry.empty() ? ExtractFileName(File) : Entry + " in " + ExtractFileName(File));
        // A literal & would otherwise be read as a mnemonic marker; doubling it shows it as typed.
        Label.replace(QLatin1Char('&'), QLatin1String("&&"));
        // The first nine entries get mnemonics 1 to 9; the tenth is written 1&0, so its key is 0.
        if (Number < 10)
            Label = QStringLiteral("&%1 %2").arg(Number).arg(Label);
        else
            Label = QStringLiteral("1&0 %1").arg(Label);
        if (Missing)
            Label += tr(" (missing)");
        QAction* A = FRecent->addAction(Label);
        A->setToolTip(ToQ(File));
        A->setStatusTip(ToQ(File));
        A->setEnabled(!Missing && DocumentOpener().Open);
        // File and Entry are captured by value because the loop's strings are gone before the
        // action is triggered.
        connect(A, &QAction::triggered, this, [File, Entry] { Guarded([&] { DocumentOpener().Open(File, Entry); }); });
    }
}

void TFileActions::NewClick()
{
    if (!DocumentOpener().New)
        return;
    tTactics Set;
    FillDefaultTactics(Set);
    DocumentOpener().New(Set);
}

void TFileActions::NewFromTemplateClick()
{
    if (!DocumentOpener().New)
        return;
    // The formations, 4-4-2 first and chosen: Enter takes it.
    QInputDialog Ask(&FWorkbench.HostWindow());
    Ask.setWindowTitle(tr("New From Template"));
    Ask.setLabelText(tr("Formation:"));
    QStringList Items;
    // One combo item is made per template, in the order of Templates, so an item's position in
    // Items is the template index used below.
    for (const TTemplateInfo& T : Templates)
        Items << QStringLiteral("%1 \u2014 %2").arg(QLatin1String(T.Name), QLatin1String(T.Summary));
    Ask.setComboBoxItems(Items);
    Ask.setComboBoxEditable(false);
    Ask.setTextValue(Items.front());
    if (RunModal(Ask) != QDialog::Accepted)
        return;
    // indexOf maps the chosen text back to that index; a text not in the list gives -1 and nothing
    // is created.
    const int Index = static_cast<int>(Items.indexOf(Ask.textValue()));
    if (Index >= 0)
        DocumentOpener().New(MakeTemplate(Index));
}

void TFileActions::OpenClick()
{
    if (!DocumentOpener().Open)
        return;
    std::string Path;
    if (AskForFileToOpen(&FWorkbench.HostWindow(), Path))
        DocumentOpener().Open(Path, {});
}

void TFileActions::ExportTo(const QString& Title, const std::function<std::string()>& Bytes)
{
    QFileDialog Dialog(&FWorkbench.HostWindow(), Title);
    Dialog.setOption(QFileDialog::DontUseNativeDialog);
    Dialog.setNameFilter(QString::fromLatin1(PictureFilter));
    Dialog.setAcceptMode(QFileDialog::AcceptSave);
    Dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog's own overwrite question is turned off; the check below asks instead, and only
    // when the path exists.
    Dialog.setOption(QFileDialog::DontConfirmOverwrite);
    Dialog.setDefaultSuffix(QStringLiteral("png"));
    if (RunModal(Dialog) != QDialog::Accepted || Dialog.selectedFiles().isEmpty())
        return;
    const std::string Path = FromQ(Dialog.selectedFiles().first());
    if (Exists(Path) && Ask(ReplaceExistingFileQuestion(ExtractFileName(Path))) != mrYes)
        return;
    // The bytes are rendered only after the path is chosen and any replacement confirmed.
    const std::string Data = Bytes();
    // Through the one write routine: a failed write leaves the file as it was.
    try {
        WriteFileWhole(Path, Data.data(), Data.size());
    } catch (const EAbort&) {
        // An abort passes through unchanged; any other failure is rethrown with the file's name
        // added.
        throw;
    } catch (const std::exception& E) {
        throw Exception("Cannot write " + ExtractFileName(Path) + ": " + E.what());
    }
    FWorkbench.HostWindow().statusBar()->showMessage(tr("Exported %1").arg(ToQ(Path)), MessageMs);
}

void TFileActions::ExportPictureClick()
{
    // The scale of the picture, as the tool's render --scale: 1 is the
    // editor's view, pixel for pixel.
    QInputDialog Scale(&FWorkbench.HostWindow());
    Scale.setWindowTitle(tr("Export Picture"));
    Scale.setLabelText(tr("Scale (1 is the editor's view, %1 by %2 pixels):").arg(PitchViewWidth).arg(PitchViewHeight));
    Scale.setInputMode(QInputDialog::IntInput);
    Scale.setIntRange(1, MaxPictureScale);
    Scale.setIntValue(1);
    if (RunModal(Scale) != QDialog::Accepted)
        return;
    const int Times = Scale.intValue();
    const TEditSession& S = FWorkbench.HostSession();
    // The set, state and zone are copied now. The render lambda takes them by reference, which
    // holds because ExportTo calls it before returning.
    const tTactics Set = S.Working();
    const int State = S.StateIndex(), Zone = S.Zone();
    ExportTo(tr("Export Picture"), [&] { return PictureBytes(FramePicture(Set, State, Zone, Times), "png"); });
}

void TFileActions::ExportSheetClick()
{
    const tTactics Set = FWorkbench.HostSession().Working();
    ExportTo(tr("Export Sheet"), [&] { return PictureBytes(SheetPicture(Set), "png"); });
}
