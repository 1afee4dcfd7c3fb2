#include "TacticsJson.h"

#include "GameStates.h"

#include "platform/Errors.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <set>
#include <string_view>
#include <vector>

namespace {

using TJson = nlohmann::json;

const char* const FormatName = "vorn-tactics";
constexpr int FormatVersion = 1;

std::string Quoted(const std::string& S)
{
    std::string R = "\"";
    for (char C : S) {
        if (C == '"' || C == '\\')
            R += '\\';
        R += C;
    }
    return R + "\"";
}

std::string FrameLabel(int Frame)
{
    return "frame " + std::to_string(Frame);
}

std::string ShirtLabel(int Frame, int Shirt)
{
    return FrameLabel(Frame) + ", shirt " + std::to_string(Shirt);
}

// The member Key of an object, or nullptr when it has none.
const TJson* Member(const TJson& Object, const char* Key)
{
    const auto It = Object.find(Key);
    return It == Object.end() ? nullptr : &*It;
}

// Fails with the source's name in front, so the user knows which file.
class TJsonReader {
public:
    explicit TJsonReader(const std::string& SourceName) : FSource(SourceName) {}

    [[noreturn]] void Fail(const std::string& What) const
    {
        throw EFOpenError(FSource + ": " + What);
    }

    // A whole number within Min..Max, or a failure naming Where and Key.
    long long Integer(const TJson& Object, const char* Key, long long Min, long long Max,
                      const std::string& Where, const std::string& RangeText) const
    {
        const TJson* V = Member(Object, Key);
        const std::string Prefix = Where + ": \"" + Key + "\"";
        if (!V)
            Fail(Prefix + " is missing");
        if (!V->is_number())
            Fail(Prefix + " is not a number");
        const double D = V->get<double>();
        if (D != std::floor(D))
            Fail(Prefix + " is not a whole number");
        if (D < static_cast<double>(Min) || D > static_cast<double>(Max))
            Fail(Prefix + " is " + NumberText(D) + ", " + RangeText);
        return static_cast<long long>(D);
    }

private:
    static std::string NumberText(double D)
    {
        if (std::fabs(D) < 1e15)
            return std::to_string(static_cast<long long>(D));
        char Buffer[32];
        std::snprintf(Buffer, sizeof Buffer, "%g", D);
        return Buffer;
    }

    std::string FSource;
};

std::string ParseErrorPlace(const std::string& Text, size_t Offset)
{
    int Line = 1, Column = 1;
    for (size_t I = 0; I < Offset && I < Text.size(); ++I) {
        if (Text[I] == '\n') {
            ++Line;
            Column = 1;
        } else {
            ++Column;
        }
    }
    return "line " + std::to_string(Line) + ", column " + std::to_string(Column);
}

// Follows the parse to find a key repeated inside one object (the parsed
// value keeps only the last, which would hide the mistake) and to know what
// was left open when the text ends early.
class TStructureTracker {
public:
    // One step of the path to a value: a member's key or an element's index.
    struct TStep {
        bool IsKey;
        std::string Key;
        size_t Index;
    };

    bool Event(TJson::parse_event_t Event, const TJson& Parsed)
    {
        using E = TJson::parse_event_t;
        switch (Event) {
        case E::object_start:
        case E::array_start:
            CountElement();
            FOpen.push_back({Event == E::object_start, {}, {}, 0});
            break;
        case E::object_end:
        case E::array_end:
            FOpen.pop_back();
            break;
        case E::key:
            Key(Parsed.get<std::string>());
            break;
        case E::value:
            CountElement();
            break;
        }
        return true;
    }

    bool HasRepeat() const { return FRepeated; }
    // Where the object holding the repeated key lies, and the key.
    const std::vector<TStep>& RepeatPath() const { return FRepeatPath; }
    const std::string& RepeatKey() const { return FRepeatKey; }
    // What the text left open at its end: "object", "array" or "".
    std::string Innermost() const
    {
        return FOpen.empty() ? "" : FOpen.back().IsObject ? "object" : "array";
    }
    // Where the value being read lies, as a path ("/frames/0/frame").
    std::string Current() const
    {
        // A list's open element is counted already; its next value is not.
        std::string Where;
        for (size_t I = 0; I < FOpen.size(); ++I) {
            const TOpen& O = FOpen[I];
            Where += "/" + (O.IsObject ? O.LastKey : std::to_string(I + 1 < FOpen.size() ? O.Count - 1 : O.Count));
        }
        return Where.empty() ? "the top level" : Where;
    }

private:
    struct TOpen {
        bool IsObject;
        std::set<std::string> Keys;
        std::string LastKey;
        size_t Count; // elements of an array so far
    };

    void CountElement()
    {
        if (!FOpen.empty() && !FOpen.back().IsObject)
            ++FOpen.back().Count;
    }

    void Key(const std::string& Name)
    {
        TOpen& Top = FOpen.back();
        Top.LastKey = Name;
        if (Top.Keys.insert(Name).second || FRepeated)
            return;
        FRepeated = true;
        FRepeatKey = Name;
        for (size_t I = 0; I + 1 < FOpen.size(); ++I)
            FRepeatPath.push_back(FOpen[I].IsObject ? TStep{true, FOpen[I].LastKey, 0}
                                                    : TStep{false, "", FOpen[I].Count - 1});
    }

    std::vector<TOpen> FOpen;
    bool FRepeated = false;
    std::vector<TStep> FRepeatPath;
    std::string FRepeatKey;
};

// How deep lists and objects may nest. A tactics set needs five levels; the
// limit is met while parsing, before the nested values are built, so a file
// of nothing but brackets costs no more memory than its text.
constexpr int MaxNesting = 64;

struct TTooDeep {};

// The offset of the first bracket opening a level deeper than MaxNesting.
// Only called once the parser has read that far, so the strings before it
// are sound.
size_t TooDeepOffset(const std::string& Text)
{
    int Depth = 0;
    bool InString = false;
    for (size_t I = 0; I < Text.size(); ++I) {
        const char C = Text[I];
        if (InString) {
            if (C == '\\')
                ++I;
            else if (C == '"')
                InString = false;
        } else if (C == '"') {
            InString = true;
        } else if (C == '[' || C == '{') {
            if (++Depth > MaxNesting)
                return I;
        } else if (C == ']' || C == '}') {
            --Depth;
        }
    }
    return Text.size();
}

TJson Parse(const TJsonReader& R, const std::string& Text, TStructureTracker& Tracker)
{
    // The parser takes a NUL byte for the end of the text; what follows one
    // would be ignored unseen, so the value must end before it.
    const size_t Nul = Text.find('\0');
    const std::string_view Parsed = std::string_view(Text).substr(0, Nul);
    try {
        TJson Doc = TJson::parse(Parsed.begin(), Parsed.end(), [&](int Depth, TJson::parse_event_t Event, TJson& Value) {
            using E = TJson::parse_event_t;
            if ((Event == E::object_start || Event == E::array_start) && Depth >= MaxNesting)
                throw TTooDeep{};
            return Tracker.Event(Event, Value);
        });
        if (Nul != std::string::npos)
            R.Fail("not valid JSON: unexpected NUL byte; expected end of input at " + ParseErrorPlace(Text, Nul));
        return Doc;
    } catch (const TTooDeep&) {
        R.Fail("not valid JSON: lists and objects nested deeper than " + std::to_string(MaxNesting) + " levels at " +
               ParseErrorPlace(Text, TooDeepOffset(Text)));
    } catch (const TJson::parse_error& E) {
        if (Nul != std::string::npos && E.byte >= Parsed.size())
            R.Fail("not valid JSON: unexpected NUL byte at " + ParseErrorPlace(Text, Nul));
        const std::string What = E.what();
        std::string Why = What.substr(What.find(" - ") == std::string::npos ? 0 : What.find(" - ") + 3);
        if (What.find("missing closing quote") != std::string::npos)
            Why = "unterminated string";
        else if (What.find("unexpected end of input") != std::string::npos && !Tracker.Innermost().empty())
            Why = "unterminated " + Tracker.Innermost();
        R.Fail("not valid JSON: " + Why + " at " + ParseErrorPlace(Text, E.byte == 0 ? 0 : E.byte - 1));
    } catch (const TJson::out_of_range&) {
        // The one refusal of the parser that is not a parse error: a number
        // too large for a double.
        R.Fail("not valid JSON: a number out of range at " + Tracker.Current());
    }
}

// The value a step of a path leads to, or nullptr where the document has
// another shape than the path (a key of a list, an index of an object).
const TJson* Follow(const TJson* Value, const TStructureTracker::TStep& Step)
{
    if (!Value)
        return nullptr;
    if (Step.IsKey)
        return Value->is_object() ? Member(*Value, Step.Key.c_str()) : nullptr;
    return Value->is_array() && Step.Index < Value->size() ? &(*Value)[Step.Index] : nullptr;
}

// A frame entry is named by its frame number when that is sound, else by its
// place in the list; a player by its shirt, else by its place.
std::string FrameEntryLabel(const TJson& Entry, size_t Index, bool NumberSound)
{
    const TJson* F = Entry.is_object() ? Member(Entry, "frame") : nullptr;
    if (NumberSound && F && F->is_number_integer() && F->get<long long>() >= 1 && F->get<long long>() <= FrameCount)
        return FrameLabel(static_cast<int>(F->get<long long>()));
    return "entry " + std::to_string(Index + 1) + " of \"frames\"";
}

std::string PlayerEntryLabel(const TJson& Entry, size_t Index, bool ShirtSound)
{
    const TJson* S = Entry.is_object() ? Member(Entry, "shirt") : nullptr;
    if (ShirtSound && S && S->is_number_integer() && S->get<long long>() >= 2 && S->get<long long>() <= PlayerCount + 1)
        return "shirt " + std::to_string(S->get<long long>());
    return "player " + std::to_string(Index + 1);
}

// A key given twice in one object is refused like any other mistake, saying
// where: the root, a frame, or a player of a frame.
void RefuseRepeatedKey(const TJsonReader& R, const TJson& Doc, const TStructureTracker& Tracker)
{
    if (!Tracker.HasRepeat())
        return;
    using TStep = TStructureTracker::TStep;
    const std::vector<TStep>& Path = Tracker.RepeatPath();
    const std::string& Key = Tracker.RepeatKey();
    const std::string Repeated = "\"" + Key + "\" appears twice";
    const auto Is = [&](size_t I, const char* Name) { return Path.size() > I && Path[I].IsKey && Path[I].Key == Name; };
    if (Path.empty())
        R.Fail(Repeated);
    // A frame and a player are named as the other refusals name them where
    // the repeat lies in a list of frames or of players; elsewhere, whatever
    // the document's shape, by the path.
    const auto IsIndex = [&](size_t I) { return Path.size() > I && !Path[I].IsKey; };
    const TJson* Entry = Path.size() >= 2 ? Follow(Follow(&Doc, Path[0]), Path[1]) : nullptr;
    if (Is(0, "frames") && IsIndex(1) && Entry && Path.size() == 2)
        R.Fail(FrameEntryLabel(*Entry, Path[1].Index, Key != "frame") + ": " + Repeated);
    const TJson* Player = Path.size() == 4 ? Follow(Follow(Entry, Path[2]), Path[3]) : nullptr;
    if (Is(0, "frames") && IsIndex(1) && Is(2, "players") && IsIndex(3) && Player)
        R.Fail(FrameEntryLabel(*Entry, Path[1].Index, true) + ", " +
               PlayerEntryLabel(*Player, Path[3].Index, Key != "shirt") + ": " + Repeated);
    std::string Where;
    for (const TStep& S : Path)
        Where += "/" + (S.IsKey ? S.Key : std::to_string(S.Index));
    R.Fail(Where + ": " + Repeated);
}

void ReadPlayers(const TJsonReader& R, const TJson& FrameObject, int Frame, tTactics& Tactics)
{
    const TJson* Players = Member(FrameObject, "players");
    if (!Players || !Players->is_array())
        R.Fail(FrameLabel(Frame) + ": \"players\" is " + (!Players ? "missing" : "not a list"));
    bool Seen[PlayerCount + 2] = {};
    int Index = 0;
    for (const TJson& Player : *Players) {
        ++Index;
        if (!Player.is_object())
            R.Fail(FrameLabel(Frame) + ": player " + std::to_string(Index) + " of \"players\" is not an object");
        const int Shirt = static_cast<int>(R.Integer(Player, "shirt", 2, PlayerCount + 1,
                                                     FrameLabel(Frame) + ", player " + std::to_string(Index),
                                                     "not a shirt number 2 to 11"));
        if (Seen[Shirt])
            R.Fail(ShirtLabel(Frame, Shirt) + " appears twice");
        Seen[Shirt] = true;
        const std::string Where = ShirtLabel(Frame, Shirt);
        const char* Range = "outside the signed 16-bit range -32768 to 32767";
        const auto X = static_cast<int16_t>(R.Integer(Player, "x", -32768, 32767, Where, Range));
        const auto Y = static_cast<int16_t>(R.Integer(Player, "y", -32768, 32767, Where, Range));
        Tactics.At(Shirt - 1, Frame) = {X, Y};
    }
    for (int Shirt = 2; Shirt <= PlayerCount + 1; ++Shirt)
        if (!Seen[Shirt])
            R.Fail(ShirtLabel(Frame, Shirt) + " is missing");
}

// "state" and "zone" only describe the frame; a mismatch means the file was
// edited in a way the frame number does not follow, so it is refused.
void CheckStateAndZone(const TJsonReader& R, const TJson& FrameObject, int Frame)
{
    int State, Zone;
    StateAndZoneOfFrame(Frame, State, Zone);
    const TJson* StateValue = Member(FrameObject, "state");
    if (StateValue && !(StateValue->is_string() && StateValue->get<std::string>() == GameStates[State].Name))
        R.Fail(FrameLabel(Frame) + ": \"state\" is not " + Quoted(GameStates[State].Name));
    if (Member(FrameObject, "zone"))
        R.Integer(FrameObject, "zone", Zone, Zone, FrameLabel(Frame), "not " + std::to_string(Zone));
}

} // namespace

std::string TacticsToJson(const tTactics& Tactics)
{
    std::string S;
    S.reserve(80 * 1024);
    S += "{\n  \"format\": " + Quoted(FormatName) + ",\n  \"version\": " + std::to_string(FormatVersion) +
         ",\n  \"frames\": [\n";
    for (int Frame = 1; Frame <= FrameCount; ++Frame) {
        int State, Zone;
        StateAndZoneOfFrame(Frame, State, Zone);
        S += "    {\"frame\": " + std::to_string(Frame) + ", \"state\": " + Quoted(GameStates[State].Name) +
             ", \"zone\": " + std::to_string(Zone) + ", \"players\": [\n";
        for (int P = 1; P <= PlayerCount; ++P) {
            const tPitchPoint Pt = Tactics.At(P, Frame);
            S += "      {\"shirt\": " + std::to_string(P + 1) + ", \"x\": " + std::to_string(Pt.X) +
                 ", \"y\": " + std::to_string(Pt.Y) + "}" + (P < PlayerCount ? ",\n" : "\n");
        }
        S += std::string("    ]}") + (Frame < FrameCount ? ",\n" : "\n");
    }
    S += "  ]\n}\n";
    return S;
}

tTactics TacticsFromJson(const std::string& Text, const std::string& SourceName)
{
    const TJsonReader R(SourceName);
    TStructureTracker Tracker;
    const TJson Doc = Parse(R, Text, Tracker);
    RefuseRepeatedKey(R, Doc, Tracker);
    if (!Doc.is_object())
        R.Fail("not a tactics object");
    const TJson* Format = Member(Doc, "format");
    if (!Format || !Format->is_string() || Format->get<std::string>() != FormatName)
        R.Fail("\"format\" is not " + Quoted(FormatName));
    const TJson* Version = Member(Doc, "version");
    if (!Version || !Version->is_number() || Version->get<double>() != FormatVersion)
        R.Fail("\"version\" is not " + std::to_string(FormatVersion) + ", the only version known");
    const TJson* Frames = Member(Doc, "frames");
    if (!Frames || !Frames->is_array())
        R.Fail(std::string("\"frames\" is ") + (!Frames ? "missing" : "not a list"));

    tTactics Tactics{};
    bool Seen[FrameCount + 1] = {};
    int Index = 0;
    for (const TJson& FrameObject : *Frames) {
        ++Index;
        const std::string Where = "entry " + std::to_string(Index) + " of \"frames\"";
        if (!FrameObject.is_object())
            R.Fail(Where + " is not an object");
        const int Frame =
            static_cast<int>(R.Integer(FrameObject, "frame", 1, FrameCount, Where, "not a frame number 1 to 152"));
        if (Seen[Frame])
            R.Fail(FrameLabel(Frame) + " appears twice");
        Seen[Frame] = true;
        CheckStateAndZone(R, FrameObject, Frame);
        ReadPlayers(R, FrameObject, Frame, Tactics);
    }
    for (int Frame = 1; Frame <= FrameCount; ++Frame)
        if (!Seen[Frame])
            R.Fail(FrameLabel(Frame) + " is missing");
    return Tactics;
}
