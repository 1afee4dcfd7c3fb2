// The workbench's File menu: New, New From Template, Open, Open Recent,
// Export (a picture of the frame on show, a sheet of every frame) and Quit.
// Save, Save As and Close are the window's own.
//
// A workbench shows one document. New and Open give the new document a
// workbench window of its own, through the program's front door (the
// document opener, set by the program at its start): the window the command
// came from keeps its document, whether it runs alone or was opened by F6
// on the editor's. Without an opener (a workbench built into a test of its
// own) New, New From Template, Open and Open Recent are off.
#pragma once

#include "tactics/Common.h"

#include <QObject>

#include <functional>
#include <string>

class QAction;
class QMenu;
class QWidget;
class TWorkbenchHost;

struct TDocumentOpener {
    // Opens Set as a new document, "Untitled" until saved.
    std::function<void(const tTactics& Set)> New;
    // Opens a tactics file, or an entry of a disk image (Entry empty: the
    // person picks one).
    std::function<void(const std::string& File, const std::string& Entry)> Open;
};

// Asks with the program's file dialog for a tactics file or a disk image to
// open; false on Cancel.
bool AskForFileToOpen(QWidget* Parent, std::string& Path);

// The opener every workbench's File menu uses; the last one set.
void SetDocumentOpener(TDocumentOpener Opener);
const TDocumentOpener& DocumentOpener();

class TFileActions : public QObject {
    Q_OBJECT
public:
    explicit TFileActions(TWorkbenchHost& Host);

    // Open Recent's submenu: the recent files of the settings file as they
    // are when it opens, the missing ones marked and off.
    QMenu* RecentMenu() const { return FRecent; }
    void FillRecent();

    // The commands, as the actions run them.
    void NewClick();
    void NewFromTemplateClick();
    void OpenClick();
    void ExportPictureClick();
    void ExportSheetClick();

private:
    // Asks for the picture's file and writes Bytes there, asking before it
    // replaces a file.
    void ExportTo(const QString& Title, const std::function<std::string()>& Bytes);

    TWorkbenchHost& FWorkbench;
    QMenu* FRecent = nullptr;
};
