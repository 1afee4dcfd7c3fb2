// The workbench on its own, the way a player starts: from the command line
// (vorn-ed --workbench [FILE] [--entry NAME]), from the start page, and from
// the workbench's own File menu (New, New From Template, Open, Open Recent).
// Each document opens in a workbench window of its own, with a session that
// the window owns and whose unsaved work is kept for after a crash.
#pragma once

#include "session/Recovery.h"
#include "tactics/Common.h"

#include <QWidget>

#include <string>
#include <vector>

class QListWidget;
class TWorkbench;

// Opens a tactics file, or an entry of a disk image (a name holding ".adf"
// in any case; without Entry the person picks one), in a workbench of its
// own. Work an ended program left unsaved for it is offered back first.
// Null when the person gave up or the file could not be opened (the error
// box has said why).
TWorkbench* OpenInWorkbench(const std::string& File, const std::string& Entry = {});
// A new document holding Set, "Untitled" until it is saved: Save asks for a
// name.
TWorkbench* NewInWorkbench(const tTactics& Set);
// Asks for a file (a tactics file or an image) and opens it.
TWorkbench* OpenChosenInWorkbench(QWidget* Parent);
// Reopens the work of an ended program as an unsaved document.
TWorkbench* RestoreInWorkbench(const TRecoveryOffer& Offer);

// The window shown by vorn-ed --workbench without a file: the templates with
// a picture each, Open…, the recent files with a picture each (missing ones
// marked) and the unsaved work of programs that ended. Choosing one opens it
// in a workbench and closes the page.
class TStartPage : public QWidget {
    Q_OBJECT
public:
    TStartPage();

    QListWidget* lstTemplates = nullptr;
    QListWidget* lstRecent = nullptr;
    QListWidget* lstUnsaved = nullptr;

    // Opens the template, recent file or unsaved work of a row.
    void OpenTemplate(int Row);
    void OpenRecent(int Row);
    void OpenUnsaved(int Row);
    void DiscardUnsaved(int Row);

private:
    void FillRecent();
    void FillUnsaved();
    std::vector<TRecoveryOffer> FOffers;
    std::vector<std::string> FRecent;
};

// Makes the workbenches' File menu (New, New From Template, Open, Open
// Recent) open documents here, each in a workbench of its own.
void InstallFrontDoor();

// Runs vorn-ed --workbench with the arguments after it: opens the file or
// the start page. False (after saying why on standard error) for a wrong
// command line.
bool StartWorkbenchAlone(const std::vector<std::string>& Arguments);
