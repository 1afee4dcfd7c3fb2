/*
 * Builds the one table of editor commands and the questions and messages the session shows around
 * them. MakeCommands lays the entries out in TCommandId order, and Commands keeps the table for
 * the life of the program. Command reads an entry by the id's index and checks that order;
 * CommandNamed and CommandForKey search the table by name, or by key within a face. Each entry
 * carries its labels, keys, the faces it appears in, per-face keys, and callbacks that test,
 * change or describe a TEditSession. The remaining functions build question and status texts,
 * among them the reason a save failed.
 */
#include "Commands.h"

#include "EditSession.h"
#include "platform/Errors.h"
#include "tactics/GameStates.h"
#include "tactics/Pairs.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <stdexcept>
#include <unistd.h>

namespace {

using S = const TEditSession&;

// A negative index, which IsEnabled treats as no state, reads the first entry, GameStates[0], so a
// message can still be built.
std::string StateName(int StateIndex)
{
    return GameStates[StateIndex < 0 ? 0 : StateIndex].Name;
}

// Adds an s unless N is exactly 1: Plural(0, "state") gives "0 states" and Plural(1, "state")
// gives "1 state".
std::string Plural(int N, const char* Word)
{
    return std::to_string(N) + " " + Word + (N == 1 ? "" : "s");
}

// RestoreFrameQuestion and SaveBeforeClosingQuestion hand out references to these two, which live
// as long as the program.
const TCommandQuestion RestoreQuestion{"Do you really want to restore this Frame?", TCommandQuestion::YesNo,
                                       TCommandQuestion::Yes};
const TCommandQuestion SaveBeforeClosing{"Do you want to save changes before closing?", TCommandQuestion::YesNoCancel,
                                         TCommandQuestion::Yes};

// Face masks for the entries: All names every face, and Desktop leaves out the page, the browser
// face.
constexpr unsigned All = cfEditor | cfWorkbench | cfPage;
constexpr unsigned Desktop = cfEditor | cfWorkbench;
// The workbench and the page, which is the workbench in a browser.
constexpr unsigned Bench = cfWorkbench | cfPage;

// The entries must stay in TCommandId order, because Command reads an entry by the id's index. An
// entry placed out of order makes Command throw for every id from that point on.
std::vector<TCommand> MakeCommands()
{
    using I = TCommandId;
    // Grid entries differ only in their unit count. One lambda tests whether the session's grid
    // equals Units, and the other sets it: Grid(I::Grid32, ...) tests Grid() == 32 and calls
    // SetGrid(32).
    const auto Grid = [](I Id, const char* Name, const char* Label, int Units) {
        return TCommand{Id, Name, Label, nullptr, nullptr, {}, Bench, 0, {}, true, 0, nullptr,
                        [Units](S Session) { return Session.Grid() == Units; }, nullptr,
                        [Units](TEditSession& Session) { Session.SetGrid(Units); }, nullptr};
    };
    // Fields by position: id, name, label, a label of the editor's own or null, a description or
    // null (What then falls back to the label), keys, the faces the entry is in, the faces that
    // use the entry's own keys, and those own keys. NewFromTemplate shows how the last three
    // combine: the page uses Alt+N and the workbench keeps Ctrl+N.
    std::vector<TCommand> C = {
        // File. New and Open make a document of their own (in a window of its
        // own on the desktop); a browser keeps Ctrl+N and Ctrl+O for itself.
        {I::New, "new", "&New", nullptr, "A new document: the default line-up, untitled until saved", {},
         cfWorkbench | cfPage, 0, {}, false, cfWorkbench, nullptr, nullptr, nullptr, nullptr, nullptr, false},
        {I::NewFromTemplate, "newFromTemplate", "New From &Template...", nullptr,
         "A new document from a formation, untitled until saved", {"Ctrl+N"}, cfWorkbench | cfPage, cfPage, {"Alt+N"},
         false, cfWorkbench | cfPage, nullptr, nullptr, nullptr, nullptr, nullptr, false},
        {I::Open, "open", "&Open...", nullptr, "Open a tactics file, or a tactics entry of a disk image", {"Ctrl+O"},
         cfWorkbench | cfPage, cfPage, {}, false, cfWorkbench, nullptr, nullptr, nullptr, nullptr, nullptr, false},
        {I::OpenRecent, "openRecent", "Open &Recent", nullptr, "Open one of the last ten files opened", {},
         cfWorkbench, 0, {}, false, cfWorkbench, nullptr, nullptr, nullptr, nullptr, nullptr, false},
        // The editor's Save Changes has no shortcut (its accelerator is
        // Alt+S, and Enter presses it); the page keeps Ctrl+S.
        {I::Save, "save", "&Save", "&Save Changes", nullptr, {"Ctrl+S"}, All, cfEditor, {}, true, 0,
         // A new document kept nowhere yet can always be saved (under a name).
         [](S Session) { return Session.Modified() || (Session.Store() && !Session.Store()->HasPlace()); }, nullptr,
         nullptr, [](TEditSession& Session) { Session.Save(); },
         [](S Session) { return "Saved " + Session.DisplayName(); }},
        {I::SaveAs, "saveAs", "Save &As...", nullptr, nullptr, {"Ctrl+Shift+S"}, cfWorkbench | cfPage, 0, {}, true,
         cfWorkbench | cfPage, nullptr, nullptr, nullptr, nullptr, nullptr},
        {I::ExportPicture, "exportPicture", "&Picture...", nullptr, "Export a picture of the frame on show", {},
         cfWorkbench | cfPage, 0, {}, false, cfWorkbench, nullptr, nullptr, nullptr, nullptr, nullptr},
        {I::ExportSheet, "exportSheet", "&Sheet...", nullptr, "Export a sheet of every frame", {},
         cfWorkbench | cfPage, 0, {}, false, cfWorkbench, nullptr, nullptr, nullptr, nullptr, nullptr},
        // Export: the play as a looping GIF, with the tool's choices.
        {I::AnimatedGif, "animatedGif", "Animated &GIF...", nullptr, "Export the play as an animated GIF", {},
         cfWorkbench | cfPage, 0, {}, false, cfWorkbench | cfPage, nullptr, nullptr, nullptr, nullptr, nullptr},
        // Share links: the document on show as a link (the workbench copies
        // it; the page shows it, ready to copy, and copies it where the
        // browser lets it), and a link's tactic as a new document.
        {I::CopyShareLink, "copyShareLink", "Copy Share &Link", nullptr,
         "Copy a link that holds the whole tactic, for the page or vorn-tac share --open", {}, cfWorkbench, 0, {},
         false, cfWorkbench, nullptr, nullptr, nullptr, nullptr, nullptr},
        {I::ShareLink, "shareLink", "S&hare Link...", nullptr, "Show and copy a link that holds the whole tactic", {},
         cfPage, 0, {}, false, cfPage, nullptr, nullptr, nullptr, nullptr, nullptr},
        {I::OpenLink, "openLink", "Open &Link...", nullptr, "Open the tactic of a share link as a new document", {},
         cfWorkbench | cfPage, 0, {}, false, cfWorkbench | cfPage, nullptr, nullptr, nullptr, nullptr, nullptr, false},
        // The browser's kept copies of unsaved work (the desktop offers its
        // own at the start).
        {I::Recover, "recover", "Reco&ver...", nullptr, "List the unsaved work this browser keeps, to restore or discard",
         {}, cfPage, 0, {}, false, cfPage, nullptr, nullptr, nullptr, nullptr, nullptr, false},
        // Esc closes the editor, as Exit does.
        {I::Close, "close", "&Close", "E&xit", nullptr, {"Ctrl+W"}, Desktop, cfEditor, {}, false, cfEditor, nullptr,
         nullptr, nullptr, nullptr, nullptr},
        {I::Quit, "quit", "&Quit", nullptr, "Close every window, asking about unsaved changes", {"Ctrl+Q"},
         cfWorkbench, 0, {}, false, cfWorkbench, nullptr, nullptr, nullptr, nullptr, nullptr, false},
        // Edit
        {I::Undo, "undo", "&Undo", nullptr, "Undo the last change", {"Ctrl+Z"}, All, 0, {}, true, cfEditor | cfPage,
         [](S Session) { return Session.History().CanUndo(); }, nullptr, nullptr,
         [](TEditSession& Session) { Session.Undo(); }, nullptr},
        {I::Redo, "redo", "&Redo", nullptr, nullptr, {"Ctrl+Shift+Z", "Ctrl+Y"}, All, 0, {}, true, cfEditor | cfPage,
         [](S Session) { return Session.History().CanRedo(); }, nullptr, nullptr,
         [](TEditSession& Session) { Session.Redo(); }, nullptr},
        // The page leaves Ctrl+C, Ctrl+V and Ctrl+R to the browser.
        {I::CopyFrame, "copyFrame", "&Copy Frame", "&Copy Frame", "Copy the ten positions of the frame on show",
         {"Ctrl+C"}, All, cfEditor | cfPage, {}, true, 0, nullptr, nullptr, nullptr,
         [](TEditSession& Session) { Session.CopyFrame(); },
         [](S Session) { return "Copied frame " + std::to_string(Session.Frame()); }},
        {I::PasteFrame, "pasteFrame", "&Paste Frame", "&Paste Frame",
         "Paste the copied positions into the frame on show", {"Ctrl+V"}, All, cfEditor | cfPage, {}, true, cfEditor | cfPage,
         [](S Session) { return Session.HasCopy(); }, nullptr, nullptr,
         [](TEditSession& Session) { Session.PasteFrame(); }, nullptr},
        {I::RestoreFrame, "restoreFrame", "R&estore Frame", "&Restore Frame", nullptr, {"Ctrl+R"}, All,
         cfEditor | cfPage, {}, true, All, [](S Session) { return Session.FrameModified(); }, nullptr,
         &RestoreQuestion, [](TEditSession& Session) { Session.RestoreFrame(); }, nullptr},
        {I::MirrorFrame, "mirrorFrame", "&Mirror Frame", nullptr,
         "Mirror the frame left to right: each shirt takes his partner's mirror image", {"F2"}, All, 0, {}, true,
         All, nullptr, nullptr, nullptr, [](TEditSession& Session) { Session.MirrorFrame(); },
         [](S Session) { return "Mirrored frame " + std::to_string(Session.Frame()); }},
        {I::MirrorState, "mirrorState", "Mirror &State", nullptr,
         "Mirror the game state: each zone takes the mirror image of the zone opposite; "
         "Player N has Possession is written into (and shown in) his partner's state",
         {"F3"}, All, 0, {}, true, All, nullptr, nullptr, nullptr,
         [](TEditSession& Session) { Session.MirrorState(); },
         [](S Session) {
             // A state of 12 zones gives "Mirrored the 12 zones of " followed by the state's name
             // from StateName.
             return "Mirrored the " + std::to_string(Session.ZoneCount()) + " zones of "
                 + StateName(Session.StateIndex());
         }},
        {I::CopyToAllZones, "copyToAllZones", "Copy Frame to &All Zones", nullptr,
         "Copy the frame to every zone of its game state", {"F4"}, All, 0, {}, true, All, nullptr, nullptr,
         nullptr, [](TEditSession& Session) { Session.CopyFrameToState(); },
         [](S Session) {
             // The zone on show is not counted. A state of 12 zones reads "to the 11 other zones",
             // one of 2 zones "to the 1 other zone", and one of a single zone "to the 0 other
             // zones".
             const int Others = Session.ZoneCount() - 1;
             return "Copied frame " + std::to_string(Session.Frame()) + " to the " + std::to_string(Others)
                 + " other zone" + (Others == 1 ? "" : "s") + " of " + StateName(Session.StateIndex());
         }},
        // Browsers keep Ctrl+Shift+P (a private window) for themselves.
        {I::Pairs, "pairs", "Pa&irs...", nullptr, nullptr, {"Ctrl+Shift+P"}, Bench, cfPage, {"Ctrl+Alt+P"}, true, Bench,
         nullptr, nullptr, nullptr, nullptr, nullptr},
        {I::ToggleAnchor, "toggleAnchor", "&Anchor Zone", nullptr,
         "Mark the zone as an anchor for Fill, or unmark it (a pin in its corner)", {"F8"}, All, 0, {}, true, 0,
         nullptr, [](S Session) { return Session.IsAnchor(Session.StateIndex(), Session.Zone()); }, nullptr,
         [](TEditSession& Session) { Session.ToggleAnchor(); }, nullptr},
        {I::FillState, "fillState", "&Fill State", nullptr,
         "Fill the game state: every other zone computed from the anchor zones", {"Shift+F8"}, All, 0, {}, true,
         All, nullptr, nullptr, nullptr, [](TEditSession& Session) { Session.FillState(); },
         [](S Session) {
             // The count is the anchor zones of the current state, so Plural gives "from 1 anchor
             // zone" or "from 3 anchor zones".
             const int Anchors = static_cast<int>(Session.Anchors(Session.StateIndex()).size());
             return "Filled " + StateName(Session.StateIndex()) + " from " + Plural(Anchors, "anchor zone");
         }},
        // A browser's Ctrl+Shift+C picks an element to inspect.
        {I::CopyStateTo, "copyStateTo", "Copy State &To...", nullptr, nullptr, {"Ctrl+Shift+C"}, Bench, cfPage,
         {"Ctrl+Alt+C"}, true, Bench,
         [](S Session) { return !TEditSession::StatesLike(Session.StateIndex()).empty(); }, nullptr,
         nullptr, nullptr, nullptr},
        {I::Swap, "swap", "S&wap Positions", nullptr, nullptr, {"Ctrl+Shift+X"}, Bench, 0, {}, true, Bench,
         [](S Session) { return Session.Selection().size() == 2; }, nullptr, nullptr,
         [](TEditSession& Session) {
             // A copy, so the two indices stay fixed while SwapPositions changes the session; with
             // any count other than two, nothing is swapped.
             const std::vector<int> Chosen = Session.Selection();
             if (Chosen.size() == 2)
                 Session.SwapPositions(Chosen[0], Chosen[1]);
         },
         [](S Session) {
             // Selection holds zero-based indices and shirts count from 1, so indices 0 and 3 read
             // "Swapped shirts 1 and 4". Any count other than two gives an empty message.
             const std::vector<int>& Chosen = Session.Selection();
             return Chosen.size() != 2 ? std::string()
                                       : "Swapped shirts " + std::to_string(Chosen[0] + 1) + " and "
                     + std::to_string(Chosen[1] + 1);
         }},
        // View
        {I::ZoomIn, "zoomIn", "Zoom &In", nullptr, nullptr, {"Ctrl++", "Ctrl+="}, Bench, 0, {}, false, 0,
         nullptr, nullptr, nullptr, nullptr, nullptr},
        {I::ZoomOut, "zoomOut", "Zoom &Out", nullptr, nullptr, {"Ctrl+-"}, Bench, 0, {}, false, 0, nullptr,
         nullptr, nullptr, nullptr, nullptr},
        {I::Fit, "fit", "&Fit", nullptr, nullptr, {"Ctrl+0"}, Bench, 0, {}, false, 0, nullptr, nullptr, nullptr,
         nullptr, nullptr},
        {I::Ghost, "ghost", "&Ghost", nullptr, "Ghost on or off: the frame shown before, faintly under this one",
         {"F5"}, All, 0, {}, false, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
        {I::Overview, "overview", "&Zone Overview", nullptr, nullptr, {"Ctrl+Shift+O"}, Bench, 0, {}, false, 0,
         nullptr, nullptr, nullptr, nullptr, nullptr},
        {I::Problems, "problems", "P&roblems", nullptr, nullptr, {"Ctrl+Shift+E"}, Bench, 0, {}, false, 0,
         nullptr, nullptr, nullptr, nullptr, nullptr},
        {I::Compare, "compare", "Compare &With...", nullptr, nullptr, {"Ctrl+K"}, Bench, 0, {}, false,
         Bench, nullptr, nullptr, nullptr, nullptr, nullptr},
        // Shape: a blend with another set, a match-up against one, and the
        // overlays of the frame's shape.
        {I::BlendWith, "blendWith", "&Blend With...", nullptr,
         "Blend with another tactics set: each position moved part of the way to its own there", {},
         cfWorkbench | cfPage, 0, {}, true, cfWorkbench | cfPage, nullptr, nullptr, nullptr, nullptr, nullptr},
        {I::MatchUp, "matchUp", "Match-&up With...", nullptr,
         "Match-up on or off: another team's tactics against this one, and the part of the pitch each side holds",
         {}, cfWorkbench | cfPage, 0, {}, false, cfWorkbench | cfPage, nullptr, nullptr, nullptr, nullptr, nullptr},
        {I::ShowHull, "showHull", "Convex &Hull", nullptr, "The players' convex hull on or off", {},
         cfWorkbench | cfPage, 0, {}, false, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
        {I::ShowLines, "showLines", "&Team Lines", nullptr,
         "The defence, midfield and attack lines on or off, at each line's mean depth", {}, cfWorkbench | cfPage, 0, {},
         false, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
        {I::ShowHole, "showHole", "&Biggest Hole", nullptr,
         "The biggest hole behind the ball on or off: the largest circle with no player in it", {},
         cfWorkbench | cfPage, 0, {}, false, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
        {I::ShowMesh, "showMesh", "Fill &Mesh", nullptr,
         "The fill mesh on or off: the triangles between the anchors (or all the zones), with each zone's "
         "smoothness",
         {}, cfWorkbench | cfPage, 0, {}, false, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
        {I::Play, "play", "&Play", nullptr, "Play: drag the ball and watch the team follow", {"P"}, Bench, 0,
         {}, false, 0, nullptr, nullptr, nullptr, nullptr, nullptr},
        {I::Replay, "replay", "&Replay Ball Path", nullptr, nullptr, {"Space"}, Bench, 0, {}, false, 0, nullptr,
         nullptr, nullptr, nullptr, nullptr},
        {I::Symmetric, "symmetric", "&Symmetric",
         nullptr,
         "Symmetric editing on or off: every move also puts the partner's mirror image in the mirrored zone "
         "(a dashed line down the middle while on)",
         {"F7"}, All, 0, {}, true, cfEditor | cfPage, nullptr, [](S Session) { return Session.Symmetric(); }, nullptr,
         [](TEditSession& Session) { Session.SetSymmetric(!Session.Symmetric()); }, nullptr},
        {I::LiveFill, "liveFill", "&Live Fill", nullptr, nullptr, {"Ctrl+F8"}, Bench, 0, {}, true, 0, nullptr,
         [](S Session) { return Session.LiveFill(); }, nullptr,
         [](TEditSession& Session) { Session.SetLiveFill(!Session.LiveFill()); }, nullptr},
        Grid(I::GridOff, "gridOff", "Grid &Off", 0),
        Grid(I::Grid16, "grid16", "Grid &16", 16),
        Grid(I::Grid32, "grid32", "Grid &32", 32),
        Grid(I::Grid64, "grid64", "Grid &64", 64),
        {I::NextGrid, "nextGrid", "&Next Grid", nullptr, nullptr, {"Ctrl+G"}, Bench, 0, {}, true, 0, nullptr,
         nullptr, nullptr, [](TEditSession& Session) { Session.SetGrid(NextGrid(Session.Grid())); }, nullptr},
        // Help
        {I::Keys, "keys", "&Keys", nullptr, "This list of keys", {"F1"}, All, 0, {}, false, All, nullptr, nullptr,
         nullptr, nullptr, nullptr, false},
        {I::About, "about", "&About", nullptr, nullptr, {}, Bench, 0, {}, false, Bench, nullptr, nullptr,
         nullptr, nullptr, nullptr, false},
        // The editor's way to the workbench.
        {I::Workbench, "workbench", "&Workbench", nullptr, "The workbench: a large window on the same tactics", {"F6"},
         cfEditor, 0, {}, false, cfEditor, nullptr, nullptr, nullptr, nullptr, nullptr},
    };
    return C;
}

} // namespace

// Drops every ampersand and one trailing ellipsis: "Save &As..." becomes "Save As", and "&Keys"
// becomes "Keys". Label is read up to its terminator; every entry in the table has one.
std::string TCommand::PlainLabel() const
{
    std::string Text;
    for (const char* P = Label; *P; ++P)
        if (*P != '&')
            Text += *P;
    // Requiring a size above 3 leaves a label that is only "..." as it is instead of emptying it.
    if (Text.size() > 3 && Text.compare(Text.size() - 3, 3, "...") == 0)
        Text.erase(Text.size() - 3);
    return Text;
}

// Save has no description, so it reads "Save"; Undo has one and reads "Undo the last change".
std::string TCommand::What() const
{
    return Description ? std::string(Description) : PlainLabel();
}

// OwnKeysIn is a face mask, and a face in it uses OwnKeys in place of the shared Keys. Open has
// cfPage in the mask and no own keys, so on the page it has no key and Ctrl+O stays with the
// browser.
const std::vector<std::string>& TCommand::KeysIn(TCommandFace Face) const
{
    return (OwnKeysIn & Face) ? OwnKeys : Keys;
}

// With no open session, or with a negative state index, every command is disabled whatever its own
// test says. Otherwise an entry without a test is enabled.
bool TCommand::IsEnabled(const TEditSession& Session) const
{
    if (!Session.IsOpen() || Session.StateIndex() < 0)
        return false;
    return !Enabled || Enabled(Session);
}

// A function-local static is built once on the first call, so the pointers and references the
// lookups below return stay valid for the program's life.
const std::vector<TCommand>& Commands()
{
    static const std::vector<TCommand> Table = MakeCommands();
    return Table;
}

// The id's integer value is the index, and the entry found must carry that same id. An id past the
// end of the table, or a mismatch, throws std::logic_error instead of returning a wrong command.
const TCommand& Command(TCommandId Id)
{
    const std::vector<TCommand>& Table = Commands();
    const size_t Index = static_cast<size_t>(Id);
    // The table is in the order of the ids.
    if (Index >= Table.size() || Table[Index].Id != Id)
        throw std::logic_error("command table out of order");
    return Table[Index];
}

// A linear search over the entry names, such as "saveAs": the first match in table order wins, and
// an unknown name gives null.
const TCommand* CommandNamed(const std::string& Name)
{
    for (const TCommand& C : Commands())
        if (Name == C.Name)
            return &C;
    return nullptr;
}

// An entry counts only in the faces it is in, and then only with the keys that face uses. When two
// entries share a key in one face, the first in table order wins; a key with no entry gives null.
// On the page, "Ctrl+N" does not reach NewFromTemplate, whose page key is Alt+N.
const TCommand* CommandForKey(TCommandFace Face, const std::string& Key)
{
    for (const TCommand& C : Commands()) {
        if (!C.IsIn(Face))
            continue;
        const std::vector<std::string>& Keys = C.KeysIn(Face);
        if (std::find(Keys.begin(), Keys.end(), Key) != Keys.end())
            return &C;
    }
    return nullptr;
}

const TCommandQuestion& RestoreFrameQuestion()
{
    return RestoreQuestion;
}

const TCommandQuestion& SaveBeforeClosingQuestion()
{
    return SaveBeforeClosing;
}

// Save, Discard and Cancel name the buttons of the three-answer question, with Yes as its default.
TCommandQuestion SaveChangesQuestion(const std::string& Name)
{
    return {"Save changes to " + Name + " before closing?", TCommandQuestion::YesNoCancel, TCommandQuestion::Yes,
            {"Save", "Discard", "Cancel"}};
}

// The caller's text, usually from KeptWorkText, is asked with Restore and Discard as the names of
// the two answers.
TCommandQuestion KeptWorkQuestion(const std::string& Text)
{
    return {Text, TCommandQuestion::YesNo, TCommandQuestion::Yes, {"Restore", "Discard"}};
}

// SavedAt is seconds since the epoch, shown in local time as day, month abbreviation, four-digit
// year and 24-hour hours and minutes.
std::string KeptWorkText(const std::string& Name, long long SavedAt, bool ChangedOnDisk)
{
    static const char* const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const time_t T = static_cast<time_t>(SavedAt);
    // Local starts zeroed, so its fields hold defined values even when localtime_r fails, and
    // tm_mon % 12 keeps the month index inside Months.
    struct tm Local {};
    ::localtime_r(&T, &Local);
    char When[64];
    std::snprintf(When, sizeof When, "%d %s %d %02d:%02d", Local.tm_mday, Months[Local.tm_mon % 12],
                  Local.tm_year + 1900, Local.tm_hour, Local.tm_min);
    const std::string Shown = Name.empty() ? "Untitled" : Name;
    std::string Q = Shown + " has unsaved work from " + When + ".";
    if (ChangedOnDisk)
        Q += " " + Shown + " has been changed on disk since then.";
    // For "a.tac" changed on disk, the text reads "a.tac has unsaved work from <when>. a.tac has
    // been changed on disk since then. Restore it?"; an empty name shows as Untitled.
    return Q + " Restore it?";
}

TCommandQuestion ReplaceChangedFileQuestion(const std::string& Name)
{
    return {Name + " has changed on disk since it was opened. Replace it with the editor's tactics?",
            TCommandQuestion::YesNo, TCommandQuestion::Yes};
}

// The line break puts the question on a line of its own beneath the file name.
TCommandQuestion ReplaceExistingFileQuestion(const std::string& FileName)
{
    return {FileName + " already exists.\nDo you want to replace it?", TCommandQuestion::YesNo,
            TCommandQuestion::Yes};
}

// A function-local static, so the returned reference stays valid for the whole run.
const std::string& SwapNeedsTwoMessage()
{
    static const std::string Text = "Select two players to swap (Ctrl+click each)";
    return Text;
}

std::string SavedAsMessage(const std::string& Path)
{
    return "Saved as " + Path;
}

std::string CopiedStateMessage(const TEditSession& Session, int States)
{
    return "Copied " + StateName(Session.StateIndex()) + " to " + Plural(States, "state");
}

std::string PairsMessage(const TEditSession& Session)
{
    return "Pairs for this session: " + PairsText(Session.Pairs());
}

// Steps through 0, 16, 32, 64 and back to 0. Any other value is doubled instead, so 8 gives 16,
// and 128 gives 256, which never comes back to 64.
int NextGrid(int Units)
{
    return Units == 0 ? 16 : Units == 64 ? 0 : Units * 2;
}

// Picks a cause the user can act on from the system error an EInOutError carries, or from its own
// error code when the system error is 0. Any other exception shows its own text. Every result
// except the full-disk one ends with the Save As hint.
std::string SaveFailedMessage(const std::string& Name, const std::string& Path, const std::exception& Error)
{
    const std::string SaveAs = " Use Save As... to keep your work in another file.";
    std::string Cause;
    const auto* Io = dynamic_cast<const EInOutError*>(&Error);
    const int Errno = Io ? Io->SystemError() : 0;
    // The folder is Path up to its last slash. A path without a slash gives an empty folder, and
    // so does "/a.tac", where the slash sits at index 0.
    const std::string Folder = Path.substr(0, Path.rfind('/') == std::string::npos ? 0 : Path.rfind('/'));
    // Permission errors are told apart by probing the disk as it is now. A file that exists but
    // cannot be written is read-only; otherwise an unwritable folder is named; otherwise the
    // system refused for its own reasons. EROFS is reported first, without any probing.
    if (Io && ((Errno == 0 && Io->ErrorCode() == 5) || Errno == EACCES || Errno == EPERM || Errno == EROFS)) {
        if (Errno == EROFS)
            Cause = "the disk it is on can only be read";
        else if (!Path.empty() && ::access(Path.c_str(), F_OK) == 0 && ::access(Path.c_str(), W_OK) != 0)
            Cause = "the file is read-only";
        else if (!Folder.empty() && ::access(Folder.c_str(), W_OK) != 0)
            Cause = "its folder " + Folder + " cannot be written to";
        else
            Cause = "the system does not allow it";
    } else if (Io && ((Errno == 0 && Io->ErrorCode() == 101) || Errno == ENOSPC || Errno == EDQUOT)) {
        // A full disk or a used-up quota gets a message of its own, which suggests another disk in
        // place of the usual hint.
        return "Cannot save " + Name + ": the disk is full. Make some room, or use Save As... to keep your work "
               "on another disk.";
    } else if (Io && ((Errno == 0 && (Io->ErrorCode() == 2 || Io->ErrorCode() == 3)) || Errno == ENOENT || Errno == ENOTDIR)) {
        Cause = "its folder no longer exists";
    } else {
        Cause = Error.what();
        // Trailing dots are stripped so the sentence ends with the single dot added below: "Bad
        // format." becomes "Bad format".
        while (!Cause.empty() && Cause.back() == '.')
            Cause.pop_back();
    }
    return "Cannot save " + Name + ": " + Cause + "." + SaveAs;
}
