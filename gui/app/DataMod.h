// The dialogs module: the program's three file dialogs, shared by the main
// window and the maintenance dialog, and ExecuteDialog, through which every
// file name the user picks passes.
#pragma once

#include <QFileDialog>
#include <QObject>

#include <memory>
#include <string>

// A file dialog with the rules the program asks of it: a folder that must
// exist, a file that must exist, and the question before an existing file is
// replaced (asked through the program's message dialogs).
class TFileDialog : public QFileDialog {
    Q_OBJECT
public:
    enum TOption { ofOverwritePrompt = 1, ofPathMustExist = 2, ofFileMustExist = 4 };

    TFileDialog(const QString& Title, const QStringList& Filters, const QString& DefaultExt,
                bool Save, int Options);

    void accept() override;

private:
    int FOptions;
};

// One of the module's dialogs, built when it is first used (Qt's file dialog
// takes tens of milliseconds to build, which start-up need not wait for) and
// then kept, with its last name and filter, for the rest of the run.
class TLazyFileDialog {
public:
    TLazyFileDialog(const char* Title, QStringList Filters, const char* DefaultExt, bool Save, int Options);
    ~TLazyFileDialog();

    TFileDialog* get();
    TFileDialog* operator->() { return get(); }
    operator QFileDialog*() { return get(); }

private:
    QString FTitle;
    QStringList FFilters;
    QString FDefaultExt;
    bool FSave;
    int FOptions;
    std::unique_ptr<TFileDialog> FDialog;
};

class tmodDialogs : public QObject {
    Q_OBJECT
public:
    tmodDialogs();
    ~tmodDialogs() override;

    TLazyFileDialog dlgCreate;  // save: "Save Tactics File As"
    TLazyFileDialog dlgADF;     // open: "Select Vorn! Disk1 ADF File"
    TLazyFileDialog dlgTactics; // open: "Select Tactics File"

    // Runs Dialog proposing FileName, after moving the current directory to
    // FileName's folder (silently kept when that fails). Returns whether the
    // user accepted; FileName comes back as the chosen full path, or after a
    // cancel unchanged.
    bool ExecuteDialog(QFileDialog* Dialog, std::string& FileName);

    // ExecuteDialog with dlgCreate to save a tactics file, dlgTactics to open
    // one: the maintenance dialog's picker.
    bool PickTacticsFile(bool Save, std::string& FileName);
};

// Created at start-up before the main window; lives until the program ends.
extern tmodDialogs* modDialogs;

// The folder ExecuteDialog moves to for a proposed name: the name's folder
// without its last separator, "/" for a file in the root folder, empty for a
// bare file name.
std::string DialogDirectoryPart(const std::string& FileName);
