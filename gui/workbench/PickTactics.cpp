/*
 * Picks another tactics set from disk. A non-native open dialog picks one existing file. A path
 * containing ".ADF" in any case counts as a disk image, whose tactics entries are offered in a
 * fixed list; any other path is loaded as a tactics file. Tactics and Name are written only after
 * the read has finished.
 */
#include "PickTactics.h"

#include "diskimage/AdfEntryStore.h"
#include "diskimage/AdfImage.h"
#include "platform/Paths.h"
#include "tactics/TacticsStore.h"
#include "widgets/Ui.h"

#include <QFileDialog>
#include <QInputDialog>

const char* const OtherTacticsFilter = "Tactics files and disk images (*.tac *.TAC *.adf *.ADF);;All files (*)";

namespace {

bool IsImagePath(const std::string& Path)
{
    // Upper-casing matches ".adf" in any case, and the match is anywhere in the path, not only at
    // its end: "x.adf.bak" also counts as an image.
    return AnsiUpperCase(Path).find(".ADF") != std::string::npos;
}

} // namespace

bool PickOtherTactics(QWidget* Parent, const QString& Title, tTactics& Tactics, std::string& Name)
{
    QFileDialog Files(Parent, Title);
    Files.setOption(QFileDialog::DontUseNativeDialog);
    Files.setNameFilter(QString::fromLatin1(OtherTacticsFilter));
    Files.setAcceptMode(QFileDialog::AcceptOpen);
    Files.setFileMode(QFileDialog::ExistingFile);
    // Cancel, or an accept with no file selected, returns false and leaves Tactics and Name
    // untouched.
    if (RunModal(Files) != QDialog::Accepted || Files.selectedFiles().isEmpty())
        return false;
    const std::string Path = FromQ(Files.selectedFiles().first());
    // Reads into a local set so that a load which raises an error leaves the caller's Tactics as
    // it was.
    tTactics Read{};
    if (IsImagePath(Path)) {
        const std::vector<std::string> Entries = ListTacticsEntries(Path);
        QInputDialog Ask(Parent);
        Ask.setWindowTitle(Title);
        Ask.setLabelText(QObject::tr("Tactics in %1:").arg(ToQ(ExtractFileName(Path))));
        QStringList Items;
        for (const std::string& E : Entries)
            Items << ToQ(E);
        Ask.setComboBoxItems(Items);
        Ask.setComboBoxEditable(false);
        if (RunModal(Ask) != QDialog::Accepted)
            return false;
        TAdfEntryStore Store(Path, FromQ(Ask.textValue()));
        Store.Load(Read);
        Name = Store.DisplayName();
    } else {
        LoadTactics(Path, Read, /*Swap=*/true);
        Name = ExtractFileName(Path);
    }
    Tactics = Read;
    return true;
}
