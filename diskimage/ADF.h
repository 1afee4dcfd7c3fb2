// The maintenance dialog: lists the tactics entries of the game's disk image
// and extracts one into a tactics file or replaces one by a tactics file. The
// work itself is done by the core in AdfImage.h.
#pragma once

#include "AdfImage.h"
#include "platform/ListBox.h"
#include "platform/Widgets.h"

#include <QDialog>
#include <QLineEdit>
#include <QListWidget>

#include <string>
#include <vector>

class QLabel;
class QPushButton;
class QFrame;
class TBinaryFile;

// "AddBackslash": Path with one separator appended unless it is empty or
// already ends in one.
std::string AddBackslash(const std::string& Path);

// An entry name made safe to append to a folder: path separators and control
// characters become '_', and so does a whole name "." or "..".
std::string SafeFileNamePart(const std::string& Name);

class tfrmADF : public QDialog {
    Q_OBJECT
public:
    // Throws (and nothing is shown) when the image cannot be used.
    tfrmADF(QWidget* AOwner, const std::string& ImagePath, tAdfMode Mode);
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

    tAdfMode FMode;
    std::string FImagePath;

private:
    void BuildForm();
    // The entry name of the selected item, bytes as stored in the image.
    std::string SelectedName() const;

    // The listed names as the image holds them; the items show them decoded.
    std::vector<std::string> FNames;
};
