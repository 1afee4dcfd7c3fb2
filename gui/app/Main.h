// The main window: a launcher for the five commands, and the command line.
#pragma once

#include "diskimage/AdfImage.h"

#include <QWidget>

#include <string>
#include <vector>

class QFrame;
class QLabel;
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

    void EditTactics(const std::string& FileName);
    void MaintainAdf(tAdfMode Mode, const std::string& ImageName);
    void CreateTacticsFile(const std::string& FileName);

    void btnCreateClick();
    void btnEditClick();
    void btnExtractClick();
    void btnInsertClick();
    void btnCloseClick();
};

extern tfrmMain* frmMain;

// The logo: 287 x 57 pixels.
QPixmap MakeLogo();
