/*
 * Converts tactics to and from a versioned JSON text. Writing builds the text by hand: one object
 * per frame, with its state and zone as description, and one line per player. Reading parses with
 * Qt's JSON classes and checks the format and version. It then checks each frame entry through a
 * TJsonReader, whose every failure carries the source name in front, and ReadPlayers fills in the
 * positions. Entries may come in any order and keys not looked at are ignored, but each frame, and
 * within it each shirt, must appear exactly once.
 */
#include "TacticsJson.h"

#include "platform/Errors.h"
#include "tactics/GameStates.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cmath>

namespace {

const char* const FormatName = "vorn-tactics";
constexpr int FormatVersion = 1;

std::string Quoted(const std::string& S)
{
    // Escapes only double quotes and backslashes; other characters are copied as they are.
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

// Fails with the source's name in front, so the user knows which file.
class TJsonReader {
public:
    explicit TJsonReader(const std::string& SourceName) : FSource(SourceName) {}

    [[noreturn]] void Fail(const std::string& What) const
    {
        throw EFOpenError(FSource + ": " + What);
    }

    // A whole number within Min..Max, or a failure naming Where and Key.
    long long Integer(const QJsonObject& Object, const char* Key, long long Min, long long Max,
                      const std::string& Where, const std::string& RangeText) const
    {
        const QJsonValue V = Object.value(QLatin1String(Key));
        const std::string Prefix = Where + ": \"" + Key + "\"";
        if (V.isUndefined())
            Fail(Prefix + " is missing");
        if (!V.isDouble())
            Fail(Prefix + " is not a number");
        const double D = V.toDouble();
        // 2.5 is refused here; 3.0 passes and is returned as 3.
        if (D != std::floor(D))
            Fail(Prefix + " is not a whole number");
        // The value is shown as an integer when its size is below 1e15, where the cast is exact,
        // and otherwise in QByteArray's number form. An x of 40000 gives "is 40000, outside the
        // signed 16-bit range -32768 to 32767".
        if (D < static_cast<double>(Min) || D > static_cast<double>(Max)) {
            const std::string Shown = std::fabs(D) < 1e15 ? std::to_string(static_cast<long long>(D))
                                                          : QByteArray::number(D).toStdString();
            Fail(Prefix + " is " + Shown + ", " + RangeText);
        }
        return static_cast<long long>(D);
    }

private:
    std::string FSource;
};

std::string ParseErrorPlace(const std::string& Text, int Offset)
{
    int Line = 1, Column = 1;
    for (int I = 0; I < Offset && I < static_cast<int>(Text.size()); ++I) {
        if (Text[I] == '\n') {
            ++Line;
            Column = 1;
        } else {
            ++Column;
        }
    }
    return "line " + std::to_string(Line) + ", column " + std::to_string(Column);
}

void ReadPlayers(const TJsonReader& R, const QJsonObject& FrameObject, int Frame, tTactics& Tactics)
{
    const QJsonValue Players = FrameObject.value(QLatin1String("players"));
    if (!Players.isArray())
        R.Fail(FrameLabel(Frame) + ": \"players\" is " + (Players.isUndefined() ? "missing" : "not a list"));
    // Seen is indexed by shirt number, 2 to PlayerCount + 1, hence PlayerCount + 2 entries. A
    // shirt already seen is refused, and any shirt not seen is reported after the loop, lowest
    // first.
    bool Seen[PlayerCount + 2] = {};
    int Index = 0;
    for (const QJsonValue& P : Players.toArray()) {
        ++Index;
        if (!P.isObject())
            R.Fail(FrameLabel(Frame) + ": player " + std::to_string(Index) + " of \"players\" is not an object");
        const QJsonObject Player = P.toObject();
        const int Shirt = static_cast<int>(R.Integer(Player, "shirt", 2, PlayerCount + 1,
                                                     FrameLabel(Frame) + ", player " + std::to_string(Index),
                                                     "not a shirt number 2 to 11"));
        if (Seen[Shirt])
            R.Fail(ShirtLabel(Frame, Shirt) + " appears twice");
        Seen[Shirt] = true;
        const std::string Where = ShirtLabel(Frame, Shirt);
        const char* Range = "outside the signed 16-bit range -32768 to 32767";
        // The range check in Integer guarantees the value fits int16_t.
        const auto X = static_cast<int16_t>(R.Integer(Player, "x", -32768, 32767, Where, Range));
        const auto Y = static_cast<int16_t>(R.Integer(Player, "y", -32768, 32767, Where, Range));
        // Shirt S is stored at player index S - 1, just as TacticsToJson writes player P as shirt
        // P + 1.
        Tactics.At(Shirt - 1, Frame) = {X, Y};
    }
    for (int Shirt = 2; Shirt <= PlayerCount + 1; ++Shirt)
        if (!Seen[Shirt])
            R.Fail(ShirtLabel(Frame, Shirt) + " is missing");
}

// "state" and "zone" only describe the frame; a mismatch means the file was
// edited in a way the frame number does not follow, so it is refused.
void CheckStateAndZone(const TJsonReader& R, const QJsonObject& FrameObject, int Frame)
{
    int State, Zone;
    StateAndZoneOfFrame(Frame, State, Zone);
    const QJsonValue StateValue = FrameObject.value(QLatin1String("state"));
    // Both keys may be left out; when present, they must match the state and zone that the frame
    // number gives.
    if (!StateValue.isUndefined() && StateValue.toString().toStdString() != GameStates[State].Name)
        R.Fail(FrameLabel(Frame) + ": \"state\" is not " + Quoted(GameStates[State].Name));
    if (!FrameObject.value(QLatin1String("zone")).isUndefined())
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
    QJsonParseError Error;
    const QJsonDocument Doc =
        QJsonDocument::fromJson(QByteArray(Text.data(), static_cast<qsizetype>(Text.size())), &Error);
    if (Error.error != QJsonParseError::NoError)
        R.Fail("not valid JSON: " + Error.errorString().toStdString() + " at " +
               ParseErrorPlace(Text, Error.offset));
    if (!Doc.isObject())
        R.Fail("not a tactics object");
    const QJsonObject Root = Doc.object();
    if (Root.value(QLatin1String("format")).toString() != QLatin1String(FormatName))
        R.Fail("\"format\" is not " + Quoted(FormatName));
    const QJsonValue Version = Root.value(QLatin1String("version"));
    // The version must be a JSON number equal to 1, so 1.0 passes and "1" does not.
    if (!Version.isDouble() || Version.toDouble() != FormatVersion)
        R.Fail("\"version\" is not " + std::to_string(FormatVersion) + ", the only version known");
    const QJsonValue Frames = Root.value(QLatin1String("frames"));
    if (!Frames.isArray())
        R.Fail(std::string("\"frames\" is ") + (Frames.isUndefined() ? "missing" : "not a list"));

    // Tactics starts zeroed, and every position is overwritten because the checks below require
    // every frame and shirt.
    tTactics Tactics{};
    bool Seen[FrameCount + 1] = {};
    int Index = 0;
    for (const QJsonValue& F : Frames.toArray()) {
        ++Index;
        const std::string Where = "entry " + std::to_string(Index) + " of \"frames\"";
        if (!F.isObject())
            R.Fail(Where + " is not an object");
        const QJsonObject FrameObject = F.toObject();
        // The frame number is read and checked for repeats before the entry's state, zone and
        // players, so later errors can name the frame.
        const int Frame =
            static_cast<int>(R.Integer(FrameObject, "frame", 1, FrameCount, Where, "not a frame number 1 to 152"));
        if (Seen[Frame])
            R.Fail(FrameLabel(Frame) + " appears twice");
        Seen[Frame] = true;
        CheckStateAndZone(R, FrameObject, Frame);
        ReadPlayers(R, FrameObject, Frame, Tactics);
    }
    // Missing frames are reported only after every entry has passed, lowest first.
    for (int Frame = 1; Frame <= FrameCount; ++Frame)
        if (!Seen[Frame])
            R.Fail(FrameLabel(Frame) + " is missing");
    return Tactics;
}
