// The maintenance dialog: lists the tactics entries of the game's disk image
// and extracts one into a tactics file or replaces one by a tactics file. The
// work itself is done by the core in AdfImage.h.
#pragma once

#include "diskimage/AdfImage.h"
#include "widgets/ListBox.h"
#include "widgets/Widgets.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>

#include <functional>

#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QFrame;
class TBinaryFile;

// How the dialog asks the user for a tactics file: in extract mode (Save
// true) with the rules of a save dialog, in insert mode with those of an open
// dialog for an existing file. FileName is proposed; the result says whether
// the user accepted, and FileName then holds the chosen full path (after a
// cancel it is unchanged).
using TFilePicker = std::function<bool(bool Save, std::string& FileName)>;

// The picker a dialog uses when its caller hands it none: the program's file
// dialogs register theirs for as long as they exist (nullptr removes it).
void SetDefaultFilePicker(TFilePicker Picker);

// "AddBackslash": Path with one separator appended unless it is empty or
// already ends in one.
std::string AddBackslash(const std::string& Path);

// An entry name made safe to append to a folder: path separators and control
// characters become '_', and so does a whole name "." or "..".
std::string SafeFileNamePart(const std::string& Name);

// The key that opens the editor on the selected entry, as a double-click does
// (Return stays the action button's).
constexpr int EditEntryKey = Qt::Key_F4;

class tfrmADF : public QDialog {
    Q_OBJECT
public:
    // Throws (and nothing is shown) when the image cannot be used.
    // Picker chooses the file of the "..." button; without one, the default.
    tfrmADF(QWidget* AOwner, const std::string& ImagePath, tAdfMode Mode, TFilePicker Picker = nullptr);
    ~tfrmADF() override;

    QFrame* pnlADF;
    QLabel* lblADF;
    TListBox* lstADF;
    QFrame* bvlSeparator;
    QLabel* lblFilename;
    QPushButton* btnAction;
    QPushButton* btnCancel;
    QLineEdit* edtFilename;
    QPushButton* btnPick;
    QLabel* lblShortName;
    TLowerCaseEdit* edtShortName;

    void OpenImage(TBinaryFile& File, bool ForWriting);
    void ReadDirectory(TBinaryFile& File, std::vector<tFatEntry>& Entries, int& Count);
    void FillTacticsList();
    void ApplyMode();
    void UpdateShortName();

    void lstADFClick(QObject* Sender);
    void edtFilenameChange(QObject* Sender);
    void btnPickClick(QObject* Sender);
    void btnActionClick(QObject* Sender);
    // A double-click on an entry, or EditEntryKey: the editor on that entry's
    // data, saved back into the image in place. The dialog stays as it was.
    void lstADFDblClick(QObject* Sender);

    tAdfMode FMode;
    std::string FImagePath;

private:
    void BuildForm();
    // The entry name of the selected item, bytes as stored in the image.
    std::string SelectedName() const;

    // The listed names as the image holds them; the items show them decoded.
    std::vector<std::string> FNames;
    TFilePicker FPicker;
};
