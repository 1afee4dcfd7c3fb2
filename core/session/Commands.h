// The commands of the edit session, each written once: its name, its label
// as the windows and the page show it, its keys, whether it can run on the
// session as it stands, the question it asks first, the message it leaves
// and what it does. The editor window, the workbench and the browser page
// build their buttons, menus, toolbars, keys and key lists from this table;
// each face decides only where a command sits (which button, which menu).
//
// Keys are written in one portable form, "Ctrl+Shift+Z", "F2", "Shift+F8",
// "Ctrl++" (Ctrl with the plus key), "Space", "P": the form the desktop
// reads its shortcuts in and the page matches its key events against.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

class TEditSession;

// The faces that show commands.
enum TCommandFace : unsigned {
    cfEditor = 1u << 0,    // the editor window
    cfWorkbench = 1u << 1, // the workbench
    cfPage = 1u << 2,      // the browser page
};

enum class TCommandId {
    New,
    NewFromTemplate,
    Open,
    OpenRecent,
    Save,
    SaveAs,
    ExportPicture,
    ExportSheet,
    AnimatedGif,
    CopyShareLink,
    ShareLink,
    OpenLink,
    Recover,
    Close,
    Quit,
    Undo,
    Redo,
    CopyFrame,
    PasteFrame,
    RestoreFrame,
    MirrorFrame,
    MirrorState,
    CopyToAllZones,
    Pairs,
    ToggleAnchor,
    FillState,
    CopyStateTo,
    Swap,
    ZoomIn,
    ZoomOut,
    Fit,
    Ghost,
    Overview,
    Problems,
    Compare,
    BlendWith,
    MatchUp,
    ShowHull,
    ShowLines,
    ShowHole,
    ShowMesh,
    Play,
    Replay,
    Symmetric,
    LiveFill,
    GridOff,
    Grid16,
    Grid32,
    Grid64,
    NextGrid,
    Keys,
    About,
    Workbench,
};

// A question asked before a command runs (or before a window closes): its
// text, its buttons and the button Enter presses.
struct TCommandQuestion {
    enum TButtons { YesNo, YesNoCancel };
    enum TAnswer { Yes, No, Cancel };
    std::string Text;
    TButtons Buttons = YesNo;
    TAnswer Default = Yes;
    // The buttons' own words in place of Yes, No (and Cancel), for windows
    // of our own ("Save", "Discard", "Cancel"); empty: Yes, No, Cancel.
    std::vector<std::string> Labels = {};
};

struct TCommand {
    TCommandId Id;
    // The name the page calls it by ("restoreFrame").
    const char* Name;
    // The label of menus and toolbars, its accelerator marked with '&'.
    const char* Label;
    // The editor window's button text, fixed with its accelerator, for the
    // commands that are buttons there; null elsewhere.
    const char* EditorButton;
    // What the key lists say it does, where they say more than the label;
    // null: the label.
    const char* Description;
    // The desktop's shortcuts; the first is the one a tooltip names.
    std::vector<std::string> Keys;
    // Faces that show it.
    unsigned Faces;
    // Faces whose keys differ from the desktop's (a browser keeps some keys
    // for itself; a button of the editor has its accelerator instead), and
    // those keys.
    unsigned OwnKeysIn;
    std::vector<std::string> OwnKeys;
    // It changes the set or saves it: off while the workbench plays.
    bool Edits;
    // Faces that end a drag going on before it runs.
    unsigned EndsPointerIn;
    // Whether it can run now; null: whenever a set is open.
    std::function<bool(const TEditSession&)> Enabled;
    // A toggle's state in the session; null: no toggle of the session (a
    // view's own toggles are the view's).
    std::function<bool(const TEditSession&)> Checked;
    // The question asked first; null pointer: none.
    const TCommandQuestion* Question;
    // What it does to the session; null: the face's own (a dialog, a view).
    std::function<void(TEditSession&)> Run;
    // What the status line says after it ran; null: nothing.
    std::function<std::string(const TEditSession&)> Message;
    // It works on the document on show, so a face showing none (the page
    // before anything is opened) offers it off. The others make or open a
    // document, list kept work, or are the program's own help and quitting.
    bool NeedsDocument = true;

    // The label without its '&' and without "...".
    std::string PlainLabel() const;
    // What the key lists say: the description, else the plain label.
    std::string What() const;
    // The keys in Face: its own where it has them, else the desktop's.
    const std::vector<std::string>& KeysIn(TCommandFace Face) const;
    bool IsIn(TCommandFace Face) const { return (Faces & Face) != 0; }
    bool EndsPointer(TCommandFace Face) const { return (EndsPointerIn & Face) != 0; }
    bool IsEnabled(const TEditSession& Session) const;
};

// Every command, in the order of the workbench's menus.
const std::vector<TCommand>& Commands();
const TCommand& Command(TCommandId Id);
// The command the page calls Name; null when there is none.
const TCommand* CommandNamed(const std::string& Name);
// The command whose keys in Face hold Key ("Ctrl+Z"); null none.
const TCommand* CommandForKey(TCommandFace Face, const std::string& Key);

// The editing questions and messages, for every face that asks or says them.
const TCommandQuestion& RestoreFrameQuestion();
const TCommandQuestion& SaveBeforeClosingQuestion();
// The workbench alone, closing with unsaved changes: Save, Discard, Cancel.
TCommandQuestion SaveChangesQuestion(const std::string& Name);
// Work an ended program left unsaved (Text says whose and when): Restore,
// the default, or Discard.
TCommandQuestion KeptWorkQuestion(const std::string& Text);
// What that question says: "attack.tac has unsaved work from 14 Dec 2026
// 14:02. Restore it?" (SavedAt in seconds since 1970, shown in local time),
// saying so when the file changed on disk since.
std::string KeptWorkText(const std::string& Name, long long SavedAt, bool ChangedOnDisk);
// Save found the file changed by another program since it was opened.
TCommandQuestion ReplaceChangedFileQuestion(const std::string& Name);
// Save As or New From Template picked the name of a file that exists.
TCommandQuestion ReplaceExistingFileQuestion(const std::string& FileName);
// What the workbench and the page say when a save fails: the file, the cause
// in plain words and the way out ("Cannot save attack.tac: the file is
// read-only. Use Save As... to keep your work in another file."). Path is the
// file the save wrote to (empty when none), Error what the save raised.
std::string SaveFailedMessage(const std::string& Name, const std::string& Path, const std::exception& Error);
// Swap Positions without two players selected.
const std::string& SwapNeedsTwoMessage();
std::string SavedAsMessage(const std::string& Path);
std::string CopiedStateMessage(const TEditSession& Session, int States);
std::string PairsMessage(const TEditSession& Session);

// The next grid after Units: off, 16, 32, 64, off...
int NextGrid(int Units);
