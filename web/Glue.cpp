// The page's way into the core (embind): the disk image's operations on bytes
// held in memory, the edit session through the page's editor, and the
// picture's description for the canvas.
// Bytes cross as typed arrays copied in one piece (a string would be copied a
// byte at a time). Every call returns an object: its results, or "error" with
// the finished message as the desktop's error box shows it (and "notice" for
// the refusals the maintenance dialog shows as a notice).
#include "PageEditor.h"
#include "session/PitchKeys.h"

#include "diskimage/AdfImage.h"
#include "platform/Errors.h"
#include "platform/Latin1Text.h"
#include "scene/PitchScene.h"
#include "session/Commands.h"
#include "tactics/GameStates.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <algorithm>
#include <cstring>

using emscripten::val;

namespace {

std::vector<uint8_t> BytesOf(const val& Array)
{
    std::vector<uint8_t> Bytes(Array["length"].as<size_t>());
    val(emscripten::typed_memory_view(Bytes.size(), Bytes.data())).call<void>("set", Array);
    return Bytes;
}

val ArrayOf(const void* Data, size_t Size)
{
    // A view of the module's memory, copied into an array of its own.
    return val::global("Uint8Array").new_(emscripten::typed_memory_view(Size, static_cast<const uint8_t*>(Data)));
}

val Ok()
{
    val R = val::object();
    R.set("ok", true);
    return R;
}

// Success with bytes for the page: a tactics file or the image's new bytes.
val OkWithBytes(const void* Data, size_t Size)
{
    val R = Ok();
    R.set("bytes", ArrayOf(Data, Size));
    return R;
}

// The image's names are ISO 8859-1; the page shows UTF-8.
std::string Shown(const std::string& Latin1)
{
    return Latin1ToUtf8(Latin1);
}

std::string MessageNaming(std::string Message, const std::string& Latin1Name)
{
    if (!Latin1Name.empty()) {
        const size_t At = Message.find(Latin1Name);
        if (At != std::string::npos)
            Message.replace(At, Latin1Name.size(), Shown(Latin1Name));
    }
    return ErrorBoxText(Message);
}

// Runs Operation; a refusal becomes {error} with its finished message, the
// entry's name in it as the page lists it.
template <typename F>
val Guarded(const std::string& Latin1Name, F&& Operation)
{
    try {
        return Operation();
    } catch (const EMissingShortName& E) {
        val R = val::object();
        R.set("error", MessageNaming(E.what(), Latin1Name));
        R.set("notice", true);
        return R;
    } catch (const std::bad_alloc&) {
        val R = val::object();
        R.set("error", std::string("Out of memory."));
        return R;
    } catch (const std::exception& E) {
        val R = val::object();
        R.set("error", MessageNaming(E.what(), Latin1Name));
        return R;
    }
}

TAdfImageData ImageOf(const val& Bytes, const std::string& Path)
{
    TAdfImageData Image;
    Image.Path = Path;
    Image.Data = BytesOf(Bytes);
    return Image;
}

// The tactics entry at Index (0-based) of the list the page shows.
std::string EntryName(const TAdfImageData& Image, int Index)
{
    const std::vector<std::string> Names = ListTacticsEntries(Image);
    if (Index < 0 || static_cast<size_t>(Index) >= Names.size())
        throw ERangeError("Range check error");
    return Names[Index];
}

// A tactics file's bytes, checked as a file is loaded.
tTactics TacticsOf(const val& Bytes, const std::string& Path)
{
    const std::vector<uint8_t> Data = BytesOf(Bytes);
    if (Data.size() != TacticsFileSize)
        throw EFOpenError(FormatMessage("%s is not a valid Tactics File", Path));
    tTactics T;
    std::memcpy(&T, Data.data(), sizeof T);
    return T;
}

// ---- The image ----

val ListEntries(const val& Bytes, const std::string& Path)
{
    return Guarded("", [&] {
        const TAdfImageData Image = ImageOf(Bytes, Path);
        val Names = val::array();
        for (const std::string& N : ListTacticsEntries(Image))
            Names.call<void>("push", Shown(N));
        val R = Ok();
        R.set("names", Names);
        return R;
    });
}

val ExtractEntry(const val& Bytes, const std::string& Path, int Index)
{
    std::string Name;
    return Guarded(Name, [&] {
        const TAdfImageData Image = ImageOf(Bytes, Path);
        Name = EntryName(Image, Index);
        const tTactics T = ExtractTactics(Image, Name);
        return OkWithBytes(&T, sizeof T);
    });
}

// The maintenance dialog's Replace: the tactics file is checked first, then
// the short name, then the image and the entry; the image's new bytes.
val InsertEntry(const val& Bytes, const std::string& Path, int Index, const val& TacticsBytes,
                const std::string& TacticsPath, const std::string& ShortNameUtf8)
{
    std::string Name;
    return Guarded(Name, [&] {
        const TInsertion Insertion = PrepareInsertion(TacticsOf(TacticsBytes, TacticsPath), ShortNameUtf8);
        TAdfImageData Image = ImageOf(Bytes, Path);
        Name = EntryName(Image, Index);
        ApplyInsertion(Image, Name, Insertion.FileOrder, Insertion.ShortName);
        return OkWithBytes(Image.Data.data(), Image.Data.size());
    });
}

// The insertion's checks alone, as far as they come before its question: the
// tactics file, then the short name.
val CheckInsertion(const val& TacticsBytes, const std::string& TacticsPath, const std::string& ShortNameUtf8)
{
    return Guarded("", [&] {
        PrepareInsertion(TacticsOf(TacticsBytes, TacticsPath), ShortNameUtf8);
        return Ok();
    });
}

// Save of an entry: FileOrder written over the entry's data in Current (the
// image as it is now), which must still hold the entry as Opened (the image
// as it was read) held it.
val PutEntry(const val& Current, const val& Opened, const std::string& Path, int Index, const val& FileOrderBytes)
{
    std::string Name;
    return Guarded(Name, [&] {
        const TAdfImageData Before = ImageOf(Opened, Path);
        Name = EntryName(Before, Index);
        const TTacticsEntryState Expected = ReadTacticsEntry(Before, Name);
        TAdfImageData Image = ImageOf(Current, Path);
        const tTactics FileOrder = TacticsOf(FileOrderBytes, Name);
        ApplyPut(Image, Name, FileOrder, &Expected);
        return OkWithBytes(Image.Data.data(), Image.Data.size());
    });
}

// Whether an entry can be edited and put back: its bytes when it can.
val ReadEntry(const val& Bytes, const std::string& Path, int Index)
{
    std::string Name;
    return Guarded(Name, [&] {
        const TAdfImageData Image = ImageOf(Bytes, Path);
        Name = EntryName(Image, Index);
        const TTacticsEntryState State = ReadTacticsEntry(Image, Name);
        return OkWithBytes(&State.FileOrder, sizeof State.FileOrder);
    });
}

val CheckTactics(const val& Bytes, const std::string& Path)
{
    return Guarded("", [&] {
        TacticsOf(Bytes, Path);
        return Ok();
    });
}

// ---- Tables ----

val StateNames()
{
    val Names = val::array();
    for (const tGameStateData& S : GameStates)
        Names.call<void>("push", std::string(S.Name));
    return Names;
}

val Constants()
{
    val C = val::object();
    C.set("viewWidth", PitchViewWidth);
    C.set("viewHeight", PitchViewHeight);
    C.set("discRadius", DiscRadius);
    C.set("margin", PitchMargin);
    C.set("markingWidth", MarkingWidth);
    C.set("markRingWidth", MarkRingWidth);
    C.set("shirtNumberPixelSize", ShirtNumberPixelSize);
    C.set("ghostAlpha", GhostAlpha);
    // The pitch's keys: their codes (digits and Space as their characters).
    val Keys = val::object();
    Keys.set("Escape", int(pkEscape));
    Keys.set("ArrowLeft", int(pkLeft));
    Keys.set("ArrowRight", int(pkRight));
    Keys.set("ArrowUp", int(pkUp));
    Keys.set("ArrowDown", int(pkDown));
    C.set("pitchKeys", Keys);
    C.set("coarseStep", CoarseStep);
    val Colours = val::object();
    Colours.set("background", PitchBackgroundRgb);
    Colours.set("highlight", ZoneHighlightRgb);
    Colours.set("marking", MarkingRgb);
    Colours.set("border", ZoneBorderRgb);
    Colours.set("disc", DiscRgb);
    Colours.set("shirtNumber", ShirtNumberRgb);
    Colours.set("ghost", GhostRgb);
    Colours.set("mark", MarkRgb);
    C.set("colours", Colours);
    val Markings = val::array();
    for (const TMarking& M : PitchMarkings()) {
        val O = val::object();
        O.set("kind", std::string(M.Kind == TMarking::mkRect ? "rect" : M.Kind == TMarking::mkLine ? "line" : "ellipse"));
        O.set("x1", M.X1);
        O.set("y1", M.Y1);
        O.set("x2", M.X2);
        O.set("y2", M.Y2);
        Markings.call<void>("push", O);
    }
    C.set("markings", Markings);
    val Shirts = val::array();
    for (int P = 1; P <= PlayerCount; ++P)
        Shirts.call<void>("push", std::string(ShirtNumberText(P)));
    C.set("shirtNumbers", Shirts);
    return C;
}

val RectOf(const TRect& R)
{
    val O = val::object();
    O.set("left", R.Left);
    O.set("top", R.Top);
    O.set("right", R.Right);
    O.set("bottom", R.Bottom);
    return O;
}

val PointsOf(const tPitchPoint (&Points)[PlayerCount])
{
    // x0, y0, x1, y1, ...: one array for the ten centres.
    val A = val::array();
    for (const tPitchPoint P : Points) {
        A.call<void>("push", int(P.X));
        A.call<void>("push", int(P.Y));
    }
    return A;
}

// ---- The commands ----

val QuestionOf(const TCommandQuestion& Q)
{
    val O = val::object();
    O.set("text", Q.Text);
    val Buttons = val::array();
    Buttons.call<void>("push", std::string("yes"));
    Buttons.call<void>("push", std::string("no"));
    if (Q.Buttons == TCommandQuestion::YesNoCancel)
        Buttons.call<void>("push", std::string("cancel"));
    O.set("buttons", Buttons);
    O.set("default", std::string(Q.Default == TCommandQuestion::Yes ? "yes" : Q.Default == TCommandQuestion::No ? "no"
                                                                                                             : "cancel"));
    return O;
}

// The page's commands, in the table's order: name, the label its button
// shows, what the key list says, its keys ("Ctrl+Shift+Z", "F2") and its
// question (null: none).
val CommandTable()
{
    val A = val::array();
    for (const TCommand& C : Commands()) {
        if (!C.IsIn(cfPage))
            continue;
        val O = val::object();
        O.set("name", std::string(C.Name));
        std::string Label = C.EditorButton ? C.EditorButton : C.Label;
        Label.erase(std::remove(Label.begin(), Label.end(), '&'), Label.end());
        O.set("label", Label);
        // What the key list says: the description, else the button's label.
        O.set("what", C.Description ? std::string(C.Description) : Label);
        val Keys = val::array();
        for (const std::string& K : C.KeysIn(cfPage))
            Keys.call<void>("push", K);
        O.set("keys", Keys);
        O.set("question", C.Question ? QuestionOf(*C.Question) : val::null());
        A.call<void>("push", O);
    }
    return A;
}

// A question that belongs to no one command: "saveBeforeClosing", or
// "replaceChangedFile" about the file Name.
val Question(const std::string& Which, const std::string& Name)
{
    if (Which == "replaceChangedFile")
        return QuestionOf(ReplaceChangedFileQuestion(Name));
    if (Which == "saveBeforeClosing")
        return QuestionOf(SaveBeforeClosingQuestion());
    return val::null();
}

// The bits of a notice's kinds of change.
val NoticeKinds()
{
    val O = val::object();
    O.set("positions", unsigned(scPositions));
    O.set("frame", unsigned(scFrame));
    O.set("flags", unsigned(scFlags));
    O.set("selection", unsigned(scSelection));
    O.set("history", unsigned(scHistory));
    O.set("store", unsigned(scStore));
    O.set("modes", unsigned(scModes));
    return O;
}

// ---- The editor ----

class TWebEditor {
public:
    // Bytes: a tactics file's, checked first with checkTactics.
    TWebEditor(const val& Bytes, const std::string& Name) : FEditor(TacticsOf(Bytes, Name), Name) {}
    // A document kept nowhere yet (a template, a link, work brought back).
    TWebEditor(const val& Bytes, const std::string& Name, bool New) : FEditor(TacticsOf(Bytes, Name), Name, New) {}

    val State() const
    {
        val S = val::object();
        S.set("state", FEditor.StateIndex());
        S.set("zone", FEditor.Zone());
        S.set("frame", FEditor.Frame());
        S.set("zoneCount", FEditor.ZoneCount());
        S.set("modified", FEditor.Modified());
        S.set("frameModified", FEditor.FrameModified());
        S.set("hasCopy", FEditor.HasCopy());
        S.set("canUndo", FEditor.CanUndo());
        S.set("canRedo", FEditor.CanRedo());
        S.set("ghost", FEditor.Ghost());
        // Each command of the page: whether it can run, and a toggle's state.
        val Enabled = val::object();
        val Checked = val::object();
        for (const TCommand& C : Commands())
            if (C.IsIn(cfPage)) {
                Enabled.set(C.Name, FEditor.CommandEnabled(C.Name));
                Checked.set(C.Name, FEditor.CommandChecked(C.Name));
            }
        S.set("enabled", Enabled);
        S.set("checked", Checked);
        S.set("keyPlayer", FEditor.KeyPlayer());
        S.set("dragging", FEditor.DragPlayer() > 0);
        return S;
    }

    // The field's description: changes only with the state and zone.
    val Field() const
    {
        return Guarded("", [&] {
            const TPitchFieldScene S = DescribePitchField(FEditor.View());
            val O = Ok();
            O.set("width", S.Width);
            O.set("height", S.Height);
            O.set("highlight", S.Highlight ? RectOf(S.HighlightRect) : val::null());
            O.set("offsetX", S.OffsetX);
            O.set("offsetY", S.OffsetY);
            O.set("scaleX", S.ScaleX);
            O.set("scaleY", S.ScaleY);
            val Borders = val::array();
            for (const TSceneLine& L : S.Borders) {
                Borders.call<void>("push", L.X1);
                Borders.call<void>("push", L.Y1);
                Borders.call<void>("push", L.X2);
                Borders.call<void>("push", L.Y2);
            }
            O.set("borders", Borders);
            return O;
        });
    }

    val Players() const
    {
        return Guarded("", [&] {
            const TPitchPlayersScene S = DescribePitchPlayers(FEditor.View());
            val O = Ok();
            O.set("centres", PointsOf(S.Centres));
            O.set("dottedRim", S.Rim == TDiscRim::Dotted);
            O.set("ghosts", S.Ghosts ? PointsOf(S.GhostCentres) : val::null());
            O.set("marked", S.MarkedPlayer);
            return O;
        });
    }

    val Zones() const
    {
        val A = val::array();
        for (int Z = 1; Z <= FEditor.ZoneCount(); ++Z)
            A.call<void>("push", RectOf(FEditor.ZoneRect(Z)));
        return A;
    }

    // The positions of player 1..10 in a frame, as x0, y0, x1, y1, ...
    val Positions(int Frame) const
    {
        return Guarded("", [&] {
            if (Frame < 1 || Frame > FrameCount)
                throw ERangeError("Range check error");
            val A = val::array();
            for (int P = 1; P <= PlayerCount; ++P) {
                A.call<void>("push", int(FEditor.Position(P, Frame).X));
                A.call<void>("push", int(FEditor.Position(P, Frame).Y));
            }
            val O = Ok();
            O.set("positions", A);
            return O;
        });
    }

    template <typename F>
    val Do(F&& Action)
    {
        return Guarded("", [&] {
            Action();
            return Ok();
        });
    }

    val SelectState(int I) { return Do([&] { FEditor.SelectState(I); }); }
    val MouseDown(bool LeftAlone, int X, int Y) { return Do([&] { FEditor.MouseDown(LeftAlone, X, Y); }); }
    val MouseMove(int X, int Y) { return Do([&] { FEditor.MouseMove(X, Y); }); }
    val MouseUp() { return Do([&] { FEditor.MouseUp(); }); }
    val PitchKey(int Key, unsigned Mods)
    {
        bool Used = false;
        val R = Do([&] { Used = FEditor.PitchKey(Key, Mods); });
        R.set("used", Used);
        return R;
    }
    // A command of the table by its name; "ran" false: the page's own.
    val Run(const std::string& Name)
    {
        return Guarded("", [&] {
            val R = Ok();
            R.set("ran", FEditor.RunCommand(Name));
            return R;
        });
    }
    val ChoosePlayer(int P) { return Do([&] { FEditor.ChoosePlayer(P); }); }
    val ClearKeyPlayer() { return Do([&] { FEditor.ClearKeyPlayer(); }); }
    val Nudge(int DX, int DY) { return Do([&] { FEditor.Nudge(DX, DY); }); }
    val NeighbourZone(int DC, int DR) { return Do([&] { FEditor.NeighbourZone(DC, DR); }); }
    val MarkSaved() { return Do([&] { FEditor.MarkSaved(); }); }
    val Discard() { return Do([&] { FEditor.Discard(); }); }

    val SaveBytes()
    {
        return Guarded("", [&] {
            const tTactics T = FEditor.SaveBytes();
            return OkWithBytes(&T, sizeof T);
        });
    }

    // The working set's bytes, nothing committed: what is kept for later.
    val WorkingBytes() const
    {
        const tTactics T = FEditor.WorkingFileOrder();
        return ArrayOf(&T, sizeof T);
    }
    val RestoreWork(const val& Bytes) { return Do([&] { FEditor.RestoreWork(TacticsOf(Bytes, "")); }); }

    std::string ReadoutAt(int X, int Y) const { return FEditor.ReadoutAt(X, Y); }

    // Callback hears every change of the session as it happens:
    // {changes: the kinds' bits (noticeKinds), frames: the frames whose
    // positions changed, players: bit P for a player who moved in the frame
    // on show}.
    void Listen(val Callback)
    {
        FEditor.Observe([Callback](const TSessionNotice& N) {
            val O = val::object();
            O.set("changes", N.Changes);
            val Frames = val::array();
            for (int F : N.Frames)
                Frames.call<void>("push", F);
            O.set("frames", Frames);
            O.set("players", N.Players);
            Callback(O);
        });
    }

private:
    TPageEditor FEditor;
};

} // namespace

EMSCRIPTEN_BINDINGS(vorn)
{
    using namespace emscripten;
    function("listEntries", &ListEntries);
    function("extractEntry", &ExtractEntry);
    function("readEntry", &ReadEntry);
    function("insertEntry", &InsertEntry);
    function("checkInsertion", &CheckInsertion);
    function("putEntry", &PutEntry);
    function("checkTactics", &CheckTactics);
    function("stateNames", &StateNames);
    function("constants", &Constants);
    function("commands", &CommandTable);
    function("question", &Question);
    function("noticeKinds", &NoticeKinds);
    class_<TWebEditor>("Editor")
        .constructor<const val&, const std::string&>()
        .constructor<const val&, const std::string&, bool>()
        .function("workingBytes", &TWebEditor::WorkingBytes)
        .function("restoreWork", &TWebEditor::RestoreWork)
        .function("state", &TWebEditor::State)
        .function("field", &TWebEditor::Field)
        .function("players", &TWebEditor::Players)
        .function("zones", &TWebEditor::Zones)
        .function("positions", &TWebEditor::Positions)
        .function("selectState", &TWebEditor::SelectState)
        .function("mouseDown", &TWebEditor::MouseDown)
        .function("mouseMove", &TWebEditor::MouseMove)
        .function("mouseUp", &TWebEditor::MouseUp)
        .function("pitchKey", &TWebEditor::PitchKey)
        .function("run", &TWebEditor::Run)
        .function("choosePlayer", &TWebEditor::ChoosePlayer)
        .function("clearKeyPlayer", &TWebEditor::ClearKeyPlayer)
        .function("nudge", &TWebEditor::Nudge)
        .function("neighbourZone", &TWebEditor::NeighbourZone)
        .function("saveBytes", &TWebEditor::SaveBytes)
        .function("markSaved", &TWebEditor::MarkSaved)
        .function("discard", &TWebEditor::Discard)
        .function("readoutAt", &TWebEditor::ReadoutAt)
        .function("listen", &TWebEditor::Listen);
}
