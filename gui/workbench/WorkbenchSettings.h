// What the workbench remembers between runs: its size and place, the layout
// of its docks and toolbar, the zoom and its toggles. One file of the
// program's own, $XDG_CONFIG_HOME/vorn-ed/workbench.conf (~/.config when that
// is unset or not absolute), written only when the workbench closes. A file
// that is missing, unreadable, corrupt or unwritable is never an error: the
// workbench then opens as it does the first time, and forgets.
#pragma once

#include <QByteArray>

#include <string>
#include <vector>

constexpr size_t RecentLimit = 10;

struct TWorkbenchSettings {
    // Kept with the Qt version that made them and a checksum: read back only
    // when both verify.
    QByteArray Geometry; // QWidget::saveGeometry
    QByteArray Layout;   // QMainWindow::saveState: docks and toolbar
    double Zoom = 1;     // relative to the fitted view
    bool Ghost = false;
    bool Overview = true;
    // The files opened last, the latest first (at most RecentLimit).
    std::vector<std::string> Recent;
    bool operator==(const TWorkbenchSettings& O) const
    {
        return Geometry == O.Geometry && Layout == O.Layout && Zoom == O.Zoom && Ghost == O.Ghost
            && Overview == O.Overview && Recent == O.Recent;
    }
};

// The settings file's path; empty when neither XDG_CONFIG_HOME nor HOME
// gives an absolute folder.
std::string WorkbenchSettingsPath();

// The settings in a file's text, and the text for settings. A line that
// cannot be read is skipped; the rest still count.
TWorkbenchSettings ParseWorkbenchSettings(const std::string& Text);
std::string WorkbenchSettingsText(const TWorkbenchSettings& Settings);

// Reads the file; the defaults when it cannot be read.
TWorkbenchSettings LoadWorkbenchSettings();
// Writes the file (through the one write routine, making its folder when
// needed); false when that could not be done. Never raises. A name that is a
// link (or has other names) is written through only when the file it leads
// to is the workbench's settings; anything else there is neither read nor
// written. The recent files are not taken from Settings: the file's own list
// stays, as other windows keep it (NoteRecentFile).
bool SaveWorkbenchSettings(const TWorkbenchSettings& Settings);
// The words, said once a run, when the settings file's name leads to a file
// that is not the workbench's settings: they are then not kept. Else empty.
std::string SettingsNotKeptNotice();

// Puts a file (an absolute path; for an image entry "IMAGE#ENTRY") first in
// the recent list of the settings file, read, changed and written under the
// file's lock, so that two windows noting files at once lose neither. The
// link rule of SaveWorkbenchSettings applies. Never raises; false when the
// list could not be kept.
bool NoteRecentFile(const std::string& Path);

// A row of the recent list as a file and an entry: "IMAGE#ENTRY" (IMAGE a
// name holding ".adf" in any case) names an entry of an image; any other row
// is a file, Entry empty.
void SplitRecentFile(const std::string& Recent, std::string& File, std::string& Entry);
