// The main window: a launcher for the five commands, and the command line.
#pragma once

#include "diskimage/AdfImage.h"

#include <QWidget>

#include <string>
#include <vector>

class QDragEnterEvent;
class QDropEvent;
class QFrame;
class QLabel;
class QMimeData;
class QPushButton;

class tfrmMain : public QWidget {
    Q_OBJECT
public:
    tfrmMain();

    QFrame* pnlMenu;
    QPushButton* btnEdit;
    QPushButton* btnExtract;
    QPushButton* btnInsert;
    QPushButton* btnClose;
    QFrame* pnlLogo;
    QLabel* imgLogo;
    QPushButton* btnCreate;
    QLabel* lblMessage;

    // Handles the command line (the program's arguments after its name): the
    // first argument opens the editor, or for a name containing ".adf" in any
    // letter case the maintenance dialog in extract mode.
    void FormCreate(const std::vector<std::string>& Arguments);
    // Opens a file as the command line opens its argument.
    void OpenFile(const std::string& FileName);

    void EditTactics(const std::string& FileName);
    void MaintainAdf(tAdfMode Mode, const std::string& ImageName);
    void CreateTacticsFile(const std::string& FileName);

    void btnCreateClick();
    void btnEditClick();
    void btnExtractClick();
    void btnInsertClick();
    void btnCloseClick();

protected:
    // A file dropped onto the window (a tactics file or a disk image) opens
    // as the command line would open it.
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;
};

// The local file a drag carries (the first of several), or "" for none.
std::string DroppedFile(const QMimeData* Data);

extern tfrmMain* frmMain;

// The logo: 287 x 57 pixels (mown stripes, a touchline and the name), kept
// as a picture among the program's resources.
QPixmap MakeLogo();
