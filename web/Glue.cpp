// The page's way into the core (embind): the disk image's operations on bytes
// held in memory, the edit session through the page's editor, and the
// picture's description for the canvas.
// Bytes cross as typed arrays copied in one piece (a string would be copied a
// byte at a time). Every call returns an object: its results, or "error" with
// the finished message as the desktop's error box shows it (and "notice" for
// the refusals the maintenance dialog shows as a notice).
#include "PageEditor.h"
#include "ShapeGlue.h"
#include "session/PitchKeys.h"

#include "diskimage/AdfImage.h"
#include "platform/Errors.h"
#include "platform/Latin1Text.h"
#include "scene/PitchScene.h"
#include "scene/PlayScene.h"
#include "scene/SheetScene.h"
#include "session/Commands.h"
#include "tactics/Editing.h"
#include "tactics/Animation.h"
#include "tactics/GameStates.h"
#include "tactics/Pairs.h"
#include "tactics/TacticsCheck.h"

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

val CheckTacticsBytes(const val& Bytes, const std::string& Path)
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

val RectOf(const TRect& R);

val Constants()
{
    val C = val::object();
    C.set("viewWidth", PitchViewWidth);
    C.set("viewHeight", PitchViewHeight);
    // The pitch in its own units (X 0..pitchWidth, Y 0..pitchHeight).
    C.set("pitchWidth", PitchBounds.Right - PitchBounds.Left);
    C.set("pitchHeight", PitchBounds.Bottom - PitchBounds.Top);
    C.set("discRadius", DiscRadius);
    C.set("margin", PitchMargin);
    C.set("markingWidth", MarkingWidth);
    C.set("markRingWidth", MarkRingWidth);
    C.set("shirtNumberPixelSize", ShirtNumberPixelSize);
    C.set("ghostAlpha", GhostAlpha);
    C.set("ballRadius", BallRadius);
    val ZoneCounts = val::array();
    for (const tGameStateData& S : GameStates)
        ZoneCounts.call<void>("push", ZoneCountOf(S.Layout));
    C.set("zoneCounts", ZoneCounts);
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
    Colours.set("ball", BallRgb);
    Colours.set("ballRim", BallRimRgb);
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
    C.set("pitchBounds", RectOf(PitchBounds));
    // The pitch's keys as the key lists show them: one line a row.
    // The rows in order, each with its keys once ("Arrows" for the four,
    // "0-9" for the shirts' digits).
    std::vector<std::pair<std::string, std::vector<std::string>>> Rows;
    for (const TPitchKey& K : PitchKeys()) {
        const std::string What = K.Row ? K.Row : K.Name;
        const std::string Key = std::string(K.Mods & pmCtrl ? "Ctrl+" : "") + (K.Mods & pmShift ? "Shift+" : "")
            + (K.Key == pkEscape ? "Esc" : K.Key == pkSpace ? "Space" : K.Key >= pkLeft ? "Arrows"
               : K.Key >= '0' && K.Key <= '9' ? "0-9" : std::string(1, char(K.Key)));
        auto Row = std::find_if(Rows.begin(), Rows.end(), [&](const auto& R) { return R.first == What; });
        if (Row == Rows.end())
            Rows.push_back({What, {Key}});
        else if (std::find(Row->second.begin(), Row->second.end(), Key) == Row->second.end())
            Row->second.push_back(Key);
    }
    val KeyRows = val::array();
    for (const auto& [What, Keys] : Rows) {
        val O = val::object();
        O.set("what", What);
        std::string Text;
        for (const std::string& K : Keys)
            Text += (Text.empty() ? "" : ", ") + K;
        O.set("keys", Text);
        KeyRows.call<void>("push", O);
    }
    C.set("pitchKeyRows", KeyRows);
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

val IntsOf(const std::vector<int>& Values)
{
    val A = val::array();
    for (int V : Values)
        A.call<void>("push", V);
    return A;
}

// The selecting band's corners (x1, y1, x2, y2), view pixels; null none.
val BandOf(const TPointerController& P)
{
    if (!P.Banding())
        return val::null();
    val Band = val::array();
    for (double V : {P.BandFrom().X, P.BandFrom().Y, P.BandTo().X, P.BandTo().Y})
        Band.call<void>("push", V);
    return Band;
}

// The speeds of play, pitch units a second, and the default.
val PlaySpeedList()
{
    val A = val::array();
    for (double S : PlaySpeeds)
        A.call<void>("push", S);
    return A;
}

// The set pieces of play, by name, in menu order.
val SetPieceNames()
{
    val A = val::array();
    for (int I = 0; I < SetPieceCount; ++I)
        A.call<void>("push", std::string(SetPieces[I].Name));
    return A;
}

// The bits of the pointer's events.
val PointerEventKinds()
{
    val O = val::object();
    O.set("grabbed", unsigned(peGrabbed));
    O.set("released", unsigned(peReleased));
    O.set("zone", unsigned(peZone));
    O.set("band", unsigned(peBand));
    O.set("selection", unsigned(peSelection));
    O.set("place", unsigned(pePlace));
    return O;
}

// The field's description into O, as the canvas draws it.
void SetField(val& O, const TPitchFieldScene& S)
{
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
}

// ---- The sheet ----

// Every frame of Tactics on one picture, laid out as the tool's sheet:
// {width, height, labelHeight, cells: [{x, y (the label's top left), name,
// caption, field, centres, dottedRim}]}, in pixels.
val SheetOf(const tTactics& Tactics)
{
    const std::vector<TSheetCell> Cells = SheetLayout();
    val R = val::object();
    R.set("width", SheetWidth());
    R.set("height", SheetHeight(Cells));
    R.set("labelHeight", SheetLabelHeight);
    val List = val::array();
    for (const TSheetCell& C : Cells) {
        const TPitchFrame Frame = MakePitchFrame(Tactics, C.State, C.Zone, PitchViewWidth, PitchViewHeight);
        val O = val::object();
        O.set("x", SheetCellX(C));
        O.set("y", SheetCellY(C));
        O.set("name", std::string(GameStates[C.State].Name));
        O.set("caption", SheetCellCaption(C));
        val F = val::object();
        SetField(F, DescribePitchField(Frame));
        O.set("field", F);
        const TPitchPlayersScene Players = DescribePitchPlayers(Frame);
        O.set("centres", PointsOf(Players.Centres));
        O.set("dottedRim", Players.Rim == TDiscRim::Dotted);
        List.call<void>("push", O);
    }
    R.set("cells", List);
    return R;
}

// ---- The animated GIF ----

// The page's choices {state, path: "1,5,9", fps, speed, hold: "0.5", scale,
// ball}, read by the core's rules; a refusal says which field and why.
TAnimationChoices AnimationChoicesOf(const val& Choices)
{
    const int State = Choices["state"].as<int>();
    TAnimationChoices C = DefaultAnimationChoices(State);
    C.Path = ParseAnimationPath(Choices["path"].as<std::string>(), State, "Path");
    const auto Whole = [&](const char* Key, const char* Name, int Min, int Max) {
        const double V = Choices[Key].as<double>();
        if (!(V >= Min && V <= Max) || V != static_cast<int>(V))
            throw ERangeError(std::string(Name) + " must be a whole number from " + std::to_string(Min) + " to " +
                              std::to_string(Max));
        return static_cast<int>(V);
    };
    C.Fps = Choices["fps"].as<int>();
    if (!IsAnimationRate(C.Fps))
        throw ERangeError("Pictures a second must be 10, 20, 25 or 50");
    C.Speed = Whole("speed", "Speed", AnimationMinSpeed, AnimationMaxSpeed);
    C.Hold = ParseAnimationSeconds(Choices["hold"].as<std::string>(), "Hold");
    C.Scale = Whole("scale", "Scale", 1, AnimationMaxScale);
    C.Ball = Choices["ball"].as<bool>();
    return C;
}

// The pictures of the animation of Tactics, as the tool's `animate` cuts
// them, each described for the canvas in pixels of the view: {width,
// height, scale, fields: the field of each zone shown, by zone, pictures:
// [{zone, centres, dottedRim, ball: [x, y] or null, delay: hundredths}]}.
val AnimationOf(const tTactics& Tactics, const val& Choices)
{
    TAnimationChoices C;
    std::vector<TAnimationPicture> Pictures;
    try {
        C = AnimationChoicesOf(Choices);
        Pictures = AnimationPictures(Tactics, C);
    } catch (const EAnimationTooLong&) {
        throw Exception(AnimationTooLongMessage());
    }
    val R = Ok();
    R.set("width", PitchViewWidth);
    R.set("height", PitchViewHeight);
    R.set("scale", C.Scale);
    val Fields = val::object();
    val List = val::array();
    tTactics Moment = Tactics;
    for (const TAnimationPicture& P : Pictures) {
        // The players on their way are a frame of a copy, as the desktop
        // paints them.
        const TPitchFrame Frame = MakePitchFrame(Moment, C.State, P.Zone, PitchViewWidth, PitchViewHeight);
        StorePositions(P.Players, Moment, Frame.Frame);
        if (Fields[std::to_string(P.Zone)].isUndefined()) {
            val F = val::object();
            SetField(F, DescribePitchField(Frame));
            Fields.set(std::to_string(P.Zone), F);
        }
        const TPitchPlayersScene Players = DescribePitchPlayers(Frame);
        val O = val::object();
        O.set("zone", P.Zone);
        O.set("centres", PointsOf(Players.Centres));
        O.set("dottedRim", Players.Rim == TDiscRim::Dotted);
        if (C.Ball) {
            const TPointF B = BallInViewPixels(Frame.PitchRect, P.Ball);
            val Ball = val::array();
            Ball.call<void>("push", B.X);
            Ball.call<void>("push", B.Y);
            O.set("ball", Ball);
        } else {
            O.set("ball", val::null());
        }
        O.set("delay", P.DelayCs);
        List.call<void>("push", O);
    }
    R.set("fields", Fields);
    R.set("pictures", List);
    return R;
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
// shows, what the key list says, its keys ("Ctrl+Shift+Z", "F2"), whether it
// needs a document open and its question (null: none).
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
        // The menus' label: the workbench's, "..." kept.
        std::string MenuLabel = C.Label;
        MenuLabel.erase(std::remove(MenuLabel.begin(), MenuLabel.end(), '&'), MenuLabel.end());
        O.set("menuLabel", MenuLabel);
        O.set("edits", C.Edits);
        // Off while the page shows no document.
        O.set("needsDocument", C.NeedsDocument);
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
                Enabled.set(C.Name, FEditor.CommandEnabled(C));
                Checked.set(C.Name, FEditor.CommandChecked(C));
            }
        S.set("enabled", Enabled);
        S.set("checked", Checked);
        S.set("keyPlayer", FEditor.KeyPlayer());
        S.set("dragging", FEditor.DragPlayer() > 0);
        // The design aids as the session holds them.
        const TEditSession& Session = FEditor.Session();
        S.set("selection", IntsOf(Session.Selection()));
        S.set("anchors", IntsOf(Session.Anchors(Session.StateIndex())));
        S.set("symmetric", Session.Symmetric());
        S.set("liveFill", Session.LiveFill());
        S.set("grid", Session.Grid());
        S.set("pairs", PairsText(Session.Pairs()));
        S.set("inferredPairs", PairsText(Session.InferredPairs()));
        S.set("statesLike", IntsOf(TEditSession::StatesLike(Session.StateIndex())));
        S.set("band", BandOf(FEditor.Pointer()));
        S.set("comparing", FEditor.Comparing());
        S.set("playing", FEditor.Playing());
        if (FEditor.Playing()) {
            // What play shows: its state, zone and frame in place of the session's.
            const TPlayModel& Play = FEditor.Play();
            S.set("state", Play.State());
            S.set("zone", Play.Zone());
            S.set("frame", Play.Frame());
            S.set("zoneCount", ZoneCountOf(GameStates[Play.State()].Layout));
        }
        return S;
    }

    // ---- The pointer as the workbench has it

    // Button: 0 left, 1 middle, 2 right; Mods as the pitch's keys (Shift 1,
    // Ctrl 2, Alt 4); OtherButtons: another button already down.
    val Press(int Button, unsigned Mods, bool OtherButtons, bool Double, double X, double Y)
    {
        TPointerPress P;
        P.Button = Button == 0 ? TPointerButton::Left : Button == 2 ? TPointerButton::Right
                 : Button == 1 ? TPointerButton::Middle : TPointerButton::Other;
        P.OtherButtons = OtherButtons;
        P.Shift = (Mods & pmShift) != 0;
        P.Ctrl = (Mods & (pmCtrl | pmMeta)) != 0;
        P.Alt = (Mods & pmAlt) != 0;
        P.Double = Double;
        return Events([&] { return FEditor.Press(P, X, Y); });
    }
    // With what a drag's repaint needs, so that it needs no state().
    val Move(double X, double Y)
    {
        val R = Events([&] { return FEditor.Move(X, Y); });
        R.set("zone", FEditor.Zone());
        R.set("frameModified", FEditor.FrameModified());
        return R;
    }
    val Release(double X, double Y) { return Events([&] { return FEditor.Release(X, Y); }); }

    // ---- The design aids' dialogs

    val SetPairs(const std::string& Text) { return Do([&] { FEditor.SetPairs(Text); }); }
    val CopyStateTo(const val& States)
    {
        const std::vector<int> To = emscripten::vecFromJSArray<int>(States);
        val R = Do([&] { FEditor.CopyStateTo(To); });
        if (R["error"].isUndefined())
            R.set("message", CopiedStateMessage(FEditor.Session(), static_cast<int>(To.size())));
        return R;
    }
    val SetPosition(int Player, int X, int Y) { return Do([&] { FEditor.SetPosition(Player, X, Y); }); }
    val GoTo(int Frame, int Shirt) { return Do([&] { FEditor.GoTo(Frame, Shirt); }); }

    // The check's findings: {text as the tool prints it, warning, frame, shirt}.
    val Problems() const
    {
        val A = val::array();
        for (const TTacticsFinding& F : FEditor.Findings()) {
            val O = val::object();
            O.set("text", std::string(F.IsWarning() ? "warning: " : "note: ") + FindingText(F));
            O.set("warning", F.IsWarning());
            O.set("frame", F.Frame);
            O.set("shirt", F.Shirt);
            A.call<void>("push", O);
        }
        return A;
    }

    // ---- Compare With

    // Bytes: another tactics file's (or an image entry's), file order.
    val SetCompare(const val& Bytes, const std::string& Name)
    {
        return Do([&] {
            tTactics T = TacticsOf(Bytes, Name);
            ConvertTacticsByteOrder(T);
            FEditor.SetCompare(T);
        });
    }
    val ClearCompare() { return Do([&] { FEditor.ClearCompare(); }); }
    // Blend With: Bytes another file's; State -1 for the whole set.
    val BlendWith(const val& Bytes, const std::string& Name, double T, int State)
    {
        return Do([&] {
            tTactics B = TacticsOf(Bytes, Name);
            ConvertTacticsByteOrder(B);
            FEditor.BlendWith(B, T, State);
        });
    }
    // The compared set's players in the frame on show, as the view draws
    // them; null when nothing is compared.
    // ---- Play

    val PlayStep(double Seconds) { return Do([&] { FEditor.PlayStep(Seconds); }); }
    val PlayPress(int Button, double X, double Y) { return Do([&] { FEditor.PlayPress(Button, X, Y); }); }
    val PlayMove(double X, double Y, bool LeftHeld) { return Do([&] { FEditor.PlayMove(X, Y, LeftHeld); }); }
    val PlayRelease() { return Do([&] { FEditor.PlayRelease(); }); }
    val GivePossession(int Player) { return Do([&] { FEditor.GivePossession(Player); }); }
    val SetPiece(int Index) { return Do([&] { FEditor.ShowSetPiece(Index); }); }
    val PlayState(int StateIndex) { return Do([&] { FEditor.PlayState(StateIndex); }); }
    val PlayZone(int Zone) { return Do([&] { FEditor.PlayZone(Zone); }); }
    val SetPlaySpeed(double Speed) { return Do([&] { FEditor.SetPlaySpeed(Speed); }); }
    double PlaySpeed() const { return FEditor.Play().Speed(); }

    // Play as the page follows it: {ball: [x, y] view pixels, moving,
    // replaying}; marks() has the ball and trails as drawn.
    val PlayScene() const
    {
        val O = val::object();
        if (!FEditor.Playing())
            return val::null();
        const TPlayModel& Play = FEditor.Play();
        const TPointF Ball = FEditor.InView(Play.Ball());
        val B = val::array();
        B.call<void>("push", Ball.X);
        B.call<void>("push", Ball.Y);
        O.set("ball", B);
        O.set("moving", Play.Moving());
        O.set("replaying", Play.Replaying());
        return O;
    }

    // The marks beside the frame, view pixels: {under, over}, each a
    // Float64Array of 13 numbers a shape (PitchCanvas.marks reads them), and
    // {underLabels, overLabels}: the words of each layer's texts.
    val Marks() const
    {
        return Guarded("", [&] {
            const TMarksScene S = FEditor.Marks();
            val O = Ok();
            const auto Layer = [](const std::vector<TMarkShape>& Shapes) {
                std::vector<double> A;
                for (const TMarkShape& M : Shapes)
                    A.insert(A.end(), {double(M.Kind), M.X1, M.Y1, M.X2, M.Y2, double(M.Rgb), M.Alpha, M.Width,
                                       double(M.Dash), double(M.Gap), M.Filled ? double(M.FillRgb) : -1.0,
                                       double(M.RoundCap), double(M.Smooth)});
                return val::global("Float64Array").new_(emscripten::typed_memory_view(A.size(), A.data()));
            };
            // A text's words, one a Text shape of the layer, in its order.
            const auto Labels = [](const std::vector<TMarkShape>& Shapes) {
                val A = val::array();
                for (const TMarkShape& M : Shapes)
                    if (M.Kind == TMarkShape::Text)
                        A.call<void>("push", M.Label);
                return A;
            };
            O.set("under", Layer(S.Under));
            O.set("over", Layer(S.Over));
            O.set("underLabels", Labels(S.Under));
            O.set("overLabels", Labels(S.Over));
            return O;
        });
    }

    // The field's description: changes only with the state and zone.
    val Field() const
    {
        return Guarded("", [&] {
            val O = Ok();
            SetField(O, DescribePitchField(FEditor.View()));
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

    // The zones of the state on show (in play, of the state playing).
    val Zones() const
    {
        const TPitchFrame V = FEditor.View();
        val A = val::array();
        for (int Z = 1; Z <= V.ZoneCount; ++Z)
            A.call<void>("push", RectOf(V.Zones[Z]));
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
    val Events(F&& Action)
    {
        TPointerEvents E = 0;
        val R = Guarded("", [&] {
            E = Action();
            return Ok();
        });
        R.set("events", E);
        R.set("place", FEditor.Pointer().PlacePlayer());
        return R;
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
            const bool Ran = FEditor.RunCommand(Name);
            R.set("ran", Ran);
            // What the status line says after it, as on the desktop.
            const TCommand* C = CommandNamed(Name);
            if (Ran && C && C->Message)
                R.set("message", C->Message(FEditor.Session()));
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
    // The Shape panel's figures of the working set (shapeFigures).
    val ShapeFigures(int Frame, bool AllZones) const { return ShapeFiguresOf(FEditor.Working(), Frame, AllZones); }

    // The animation of the set as shown (AnimationOf).
    val Animation(const val& Choices) const
    {
        return Guarded("", [&] { return AnimationOf(FEditor.Working(), Choices); });
    }

    // Every frame of the set as shown, for the sheet (SheetOf).
    val Sheet() const { return SheetOf(FEditor.Working()); }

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
    function("checkTactics", &CheckTacticsBytes);
    function("stateNames", &StateNames);
    function("constants", &Constants);
    function("commands", &CommandTable);
    function("question", &Question);
    function("noticeKinds", &NoticeKinds);
    function("setPieces", &SetPieceNames);
    function("playSpeeds", &PlaySpeedList);
    constant("defaultPlaySpeed", DefaultGlideSpeed);
    function("pointerEvents", &PointerEventKinds);
    class_<TWebEditor>("Editor")
        .constructor<const val&, const std::string&>()
        .constructor<const val&, const std::string&, bool>()
        .function("workingBytes", &TWebEditor::WorkingBytes)
        .function("restoreWork", &TWebEditor::RestoreWork)
        .function("state", &TWebEditor::State)
        .function("field", &TWebEditor::Field)
        .function("players", &TWebEditor::Players)
        .function("marks", &TWebEditor::Marks)
        .function("zones", &TWebEditor::Zones)
        .function("positions", &TWebEditor::Positions)
        .function("selectState", &TWebEditor::SelectState)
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
        .function("shapeFigures", &TWebEditor::ShapeFigures)
        .function("sheet", &TWebEditor::Sheet)
        .function("listen", &TWebEditor::Listen)
        .function("press", &TWebEditor::Press)
        .function("move", &TWebEditor::Move)
        .function("release", &TWebEditor::Release)
        .function("setPairs", &TWebEditor::SetPairs)
        .function("copyStateTo", &TWebEditor::CopyStateTo)
        .function("setPosition", &TWebEditor::SetPosition)
        .function("goTo", &TWebEditor::GoTo)
        .function("problems", &TWebEditor::Problems)
        .function("setCompare", &TWebEditor::SetCompare)
        .function("clearCompare", &TWebEditor::ClearCompare)
        .function("blendWith", &TWebEditor::BlendWith)
        .function("playStep", &TWebEditor::PlayStep)
        .function("playPress", &TWebEditor::PlayPress)
        .function("playMove", &TWebEditor::PlayMove)
        .function("playRelease", &TWebEditor::PlayRelease)
        .function("givePossession", &TWebEditor::GivePossession)
        .function("setPiece", &TWebEditor::SetPiece)
        .function("playState", &TWebEditor::PlayState)
        .function("playZone", &TWebEditor::PlayZone)
        .function("playScene", &TWebEditor::PlayScene)
        .function("setPlaySpeed", &TWebEditor::SetPlaySpeed)
        .function("playSpeed", &TWebEditor::PlaySpeed)
        .function("animation", &TWebEditor::Animation);
}
