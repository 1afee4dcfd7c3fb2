#include "DataMod.h"

#include "maintenance/ADF.h"

#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "platform/Paths.h"
#include "widgets/Ui.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>

tmodDialogs* modDialogs = nullptr;

TFileDialog::TFileDialog(const QString& Title, const QStringList& Filters, const QString& DefaultExt,
                         bool Save, int Options)
    : QFileDialog(nullptr, Title), FOptions(Options)
{
    // Qt's own dialog on every desktop, so the rules below always apply and
    // the dialog keeps its state between uses.
    setOption(QFileDialog::DontUseNativeDialog, true);
    // The replace question is asked by accept() below, through the program's
    // message dialogs.
    setOption(QFileDialog::DontConfirmOverwrite, true);
    setAcceptMode(Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    setFileMode((Options & ofFileMustExist) ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    setNameFilters(Filters);
    setDefaultSuffix(DefaultExt);
    setSizeGripEnabled(true);
}

void TFileDialog::accept()
{
    const QStringList Files = selectedFiles();
    if (Files.isEmpty())
        return;
    const QFileInfo Info(Files.first());
    if (Info.isDir()) {
        // Typing or choosing a folder opens it.
        QFileDialog::accept();
        return;
    }
    const QString Name = QDir::toNativeSeparators(Info.filePath());
    if ((FOptions & ofPathMustExist) && !Info.absoluteDir().exists()) {
        MessageDlg(Name + QStringLiteral("\nPath does not exist.\nCheck the path and try again."),
                   mtInformation, mbOK);
        return;
    }
    if ((FOptions & ofFileMustExist) && !Info.exists()) {
        MessageDlg(Name + QStringLiteral("\nFile not found.\nCheck the file name and try again."),
                   mtInformation, mbOK);
        return;
    }
    if ((FOptions & ofOverwritePrompt) && Info.exists() &&
        MessageDlg(Name + QStringLiteral(" already exists.\nDo you want to replace it?"), mtConfirmation,
                   mbYesNo) != mrYes)
        return;
    QFileDialog::accept();
}

TLazyFileDialog::TLazyFileDialog(const char* Title, QStringList Filters, const char* DefaultExt, bool Save,
                                 int Options)
    : FTitle(QString::fromLatin1(Title)), FFilters(std::move(Filters)), FDefaultExt(QString::fromLatin1(DefaultExt)),
      FSave(Save), FOptions(Options)
{
}

TLazyFileDialog::~TLazyFileDialog() = default;

TFileDialog* TLazyFileDialog::get()
{
    if (!FDialog)
        FDialog = std::make_unique<TFileDialog>(FTitle, FFilters, FDefaultExt, FSave, FOptions);
    return FDialog.get();
}

namespace {

const QString AllFiles = QStringLiteral("All Files (*)");
const QString TacticsFiles = QStringLiteral("Vorn! Tactics Files (*.tac)");

} // namespace

tmodDialogs::tmodDialogs()
    : dlgCreate("Save Tactics File As", {TacticsFiles, AllFiles}, "tac", true,
                TFileDialog::ofOverwritePrompt | TFileDialog::ofPathMustExist),
      dlgADF("Select Vorn! Disk1 ADF File", {QStringLiteral("ADF Disk Image Files (*.adf)"), AllFiles}, "", false,
             TFileDialog::ofPathMustExist | TFileDialog::ofFileMustExist),
      dlgTactics("Select Tactics File", {TacticsFiles, AllFiles}, "", false,
                 TFileDialog::ofPathMustExist | TFileDialog::ofFileMustExist)
{
    // A maintenance dialog opened without a picker of its own uses these.
    SetDefaultFilePicker([this](bool Save, std::string& FileName) { return PickTacticsFile(Save, FileName); });
}

tmodDialogs::~tmodDialogs()
{
    SetDefaultFilePicker(nullptr);
}

bool tmodDialogs::PickTacticsFile(bool Save, std::string& FileName)
{
    return ExecuteDialog(Save ? dlgCreate.get() : dlgTactics.get(), FileName);
}

std::string DialogDirectoryPart(const std::string& FileName)
{
    return ExtractFileDir(FileName);
}

bool tmodDialogs::ExecuteDialog(QFileDialog* Dialog, std::string& FileName)
{
    // The proposal replaces what the dialog held from its last use; Qt's
    // selectFile ignores an empty name, so an empty proposal empties the
    // name box itself (a new command never inherits an earlier name).
    if (FileName.empty()) {
        if (auto* NameBox = Dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            NameBox->clear();
    } else {
        Dialog->selectFile(ToQ(FileName));
    }
    if (!FileName.empty()) {
        // A folder that cannot be entered is no reason to stop: the dialog
        // opens all the same.
        try {
            SetCurrentDir(DialogDirectoryPart(FileName));
        } catch (const Exception&) {
        }
    }
    // The filter chosen when the user accepts is offered first next time; a
    // cancel leaves it as it was.
    const QString Filter = Dialog->selectedNameFilter();
    if (RunModal(*Dialog) == QDialog::Accepted) {
        const QStringList Files = Dialog->selectedFiles();
        if (!Files.isEmpty()) {
            FileName = FromQ(Files.first());
            return true;
        }
    }
    Dialog->selectNameFilter(Filter);
    return false;
}
