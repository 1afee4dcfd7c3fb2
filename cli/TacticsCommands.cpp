// The commands that work on tactics files alone, and the game states.
#include "CommandLine.h"
#include "Commands.h"
#include "Hints.h"
#include "Streams.h"

#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "platform/FileWrite.h"
#include "tactics/Common.h"
#include "tactics/GameStates.h"
#include "tactics/Mirror.h"
#include "tactics/Pairs.h"
#include "tactics/TacticsDiff.h"
#include "tactics/TacticsJson.h"
#include "tactics/Templates.h"

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

// A tactics set in JSON is about 60 KB; anything far beyond is not one, and
// reading it whole would only waste memory.
constexpr size_t MaxJsonSize = 16 * 1024 * 1024;

const TOptionSpec ForceOption{"force", 'f', false};

// Writes a new tactics file, or replaces one when forced.
void WriteTacticsFile(const std::string& Path, const tTactics& Tactics, bool Force)
{
    // Binary kind, so the write is refused when Path is standard output on a terminal.
    WriteNewOutput(Path, TacticsFileText(Tactics), TOutputKind::Binary, Force);
}

// The one place where vorn-tac rewrites a tactics file in place: the
// platform's locked read-modify-write.
void UpdateTacticsFile(const std::string& Path, const std::function<void(tTactics&)>& Change)
{
    // The whole file is read, changed and written back under the platform's lock. Anything but
    // exactly TacticsFileSize bytes is refused before Change runs. The bytes are turned to host
    // order before Change and back to file order by TacticsFileText after it.
    OnFile(Path, [&] {
        UpdateFileLocked(Path, TacticsFileSize, [&](std::vector<uint8_t>& Bytes) {
            if (Bytes.size() != TacticsFileSize)
                throw EFOpenError(FormatMessage("%s is not a valid Tactics File", Path));
            tTactics T;
            std::memcpy(&T, Bytes.data(), TacticsFileSize);
            ConvertTacticsByteOrder(T);
            Change(T);
            const std::string Text = TacticsFileText(T);
            Bytes.assign(Text.begin(), Text.end());
        });
    });
}

} // namespace

void ChangeTacticsFile(const TCommandLine& Cmd, const std::string& Source,
                       const std::function<void(tTactics&)>& Change)
{
    // -o naming FILE itself, by whatever name, is the same as no -o.
    const std::string Out = Cmd.Value("output", Source);
    // -o counts only when it names something other than Source. "mirror a.tac -o ./a.tac" acts as
    // no -o and changes a.tac in place. "-o -", or an -o naming standard output, always counts,
    // and so does any -o when Source is "-".
    const bool Output = Cmd.Has("output") && !(Source != "-" && !IsStandardOutput(Out) && SameFile(Source, Out));
    const std::string Target = Output ? Out : Source;
    CheckOutputTarget(Target, TOutputKind::Binary);
    // Only a named file that is not standard output is changed in place under the lock; otherwise
    // the tactics are loaded, changed and written to Target.
    if (!Output && Source != "-" && !IsStandardOutput(Source)) {
        UpdateTacticsFile(Source, Change);
        return;
    }
    tTactics T = LoadTacticsArg(Source);
    Change(T);
    // Only a separate -o target is checked for an existing file. Writing back to Source, which
    // here is "-" or standard output, is forced.
    if (Output)
        CheckNewFile(Target, Cmd.Has("force"));
    WriteTacticsFile(Target, T, !Output || Cmd.Has("force"));
}

tTactics LoadTacticsArg(const std::string& Path, bool Swap)
{
    // The argument is resolved before OnFile, so messages name what the user typed, with "standard
    // input" for "-".
    const std::string Real = InputPath(Path);
    tTactics T;
    OnFile(InputName(Path), [&] { LoadTactics(Real, T, Swap); });
    return T;
}

std::string TacticsFileText(const tTactics& Tactics)
{
    // Works on a copy so the caller's tactics stay in host order; the text is the struct's raw
    // bytes in file order.
    tTactics FileOrder = Tactics;
    ConvertTacticsByteOrder(FileOrder);
    return std::string(reinterpret_cast<const char*>(&FileOrder), sizeof FileOrder);
}

int ParseStateArg(const std::string& S, const std::string& What)
{
    long long Index;
    // A number in range is tried first, then an exact game-state name. Failing both, the error
    // suggests the nearest name when NearestName finds one.
    if (ParseInt(S, 0, GameStateCount - 1, Index))
        return static_cast<int>(Index);
    const int Found = FindGameState(S);
    if (Found >= 0)
        return Found;
    std::vector<std::string> Names;
    for (int State = 0; State < GameStateCount; ++State)
        Names.push_back(GameStates[State].Name);
    const std::string Nearest = NearestName(S, Names);
    throw EUsage(What + " must be 0 to 17 or the name of a game state, not '" + S + "'" +
                 (Nearest.empty() ? "" : "; did you mean '" + Nearest + "'?"));
}

namespace {

std::string FormationList()
{
    std::string Out;
    // Each template takes two lines: its name padded to ten columns before its summary, then its
    // pairs under that summary.
    for (const TTemplateInfo& T : Templates)
        Out += std::string(T.Name) + std::string(10 - std::strlen(T.Name), ' ') + T.Summary + "\n" +
               std::string(10, ' ') + "pairs " + T.Pairs + "\n";
    return Out;
}

} // namespace

int CmdNew(const TArgs& Args)
{
    const TCommandLine Cmd(Args, {ForceOption, {"formation", 0, true}}, 0, 1);
    const std::string Formation = Cmd.Value("formation");
    // --formation list prints the templates and takes no FILE; any other use needs FILE.
    if (Formation == "list") {
        if (!Cmd.Positional().empty())
            throw EUsage("--formation list takes no FILE");
        WriteStdout(FormationList());
        return 0;
    }
    if (Cmd.Positional().empty())
        throw EUsage("too few arguments");
    const int Template = Cmd.Has("formation") ? FindTemplate(Formation) : -1;
    if (Cmd.Has("formation") && Template < 0)
        throw EUsage("unknown formation '" + Formation + "' ('vorn-tac new --formation list' shows them)");
    const std::string& Target = Cmd.Arg(0);
    // The target is checked before the tactics are built; without --formation the default tactics
    // are used.
    CheckOutputTarget(Target, TOutputKind::Binary);
    CheckNewFile(Target, Cmd.Has("force"));
    tTactics T;
    if (Template >= 0)
        T = MakeTemplate(Template);
    else
        FillDefaultTactics(T);
    WriteTacticsFile(Target, T, Cmd.Has("force"));
    return 0;
}

int CmdExport(const TArgs& Args)
{
    const TCommandLine Cmd(Args, {{"output", 'o', true}}, 1, 1);
    // Output defaults to standard output and, being text, may go to a terminal.
    WriteOutput(Cmd.Value("output", "-"), TacticsToJson(LoadTacticsArg(Cmd.Arg(0))), TOutputKind::Text);
    return 0;
}

int CmdImport(const TArgs& Args)
{
    const TCommandLine Cmd(Args, {ForceOption}, 2, 2);
    const std::string& Source = Cmd.Arg(0);
    const std::string& Target = Cmd.Arg(1);
    // A refused target fails before any JSON is read; at most MaxJsonSize bytes are read from
    // Source.
    CheckOutputTarget(Target, TOutputKind::Binary);
    const tTactics T = TacticsFromJson(ReadWholeInput(Source, MaxJsonSize), InputName(Source));
    // The input is checked first, as the dialog reads its file first.
    CheckNewFile(Target, Cmd.Has("force"));
    WriteTacticsFile(Target, T, Cmd.Has("force"));
    // Files may hold such positions, so they are written; the user may not
    // have meant them.
    PrintWarnings(OffPitchWarnings(T));
    return 0;
}

int CmdDiff(const TArgs& Args)
{
    const TCommandLine Cmd(Args, {{"quiet", 'q', false}}, 2, 2);
    // Two "-" arguments are refused before anything is read. InputPath would refuse the second one
    // only after the first had consumed standard input.
    if (Cmd.Arg(0) == "-" && Cmd.Arg(1) == "-")
        throw EUsage("standard input (\"-\") can be read only once");
    const tTactics A = LoadTacticsArg(Cmd.Arg(0));
    const tTactics B = LoadTacticsArg(Cmd.Arg(1));
    // The exit status is 0 when the files match and 1 when they differ, with or without --quiet.
    if (Cmd.Has("quiet"))
        return A == B ? 0 : 1;
    std::string Out;
    const std::vector<std::string> Lines = DiffTactics(A, B);
    for (const std::string& L : Lines)
        Out += L + "\n";
    WriteStdout(Out);
    return Lines.empty() ? 0 : 1;
}

namespace {

std::string Padded(std::string S, size_t Width)
{
    // Pads on the right and never shortens S.
    if (S.size() < Width)
        S.resize(Width, ' ');
    return S;
}

// The twelve zones drawn as they lie in the view, from the core's grid.
std::string ZoneGridPicture()
{
    const std::string Indent(14, ' ');
    std::string Border = Indent + "+";
    for (int C = 1; C <= ZoneColumnsOf(zlTwelve); ++C)
        Border += "--------+";
    Border += "\n";
    std::string S = Border;
    for (int R = 1; R <= ZoneRowsOf(zlTwelve); ++R) {
        S += Indent + "|";
        for (int C = 1; C <= ZoneColumnsOf(zlTwelve); ++C) {
            const std::string Zone = std::to_string(ZoneAtCell(zlTwelve, C, R));
            // Each cell is eight characters under its "--------+" border: the zone number
            // right-aligned in five, then three spaces, so zone 12 gives "   12   |".
            S += std::string(5 - Zone.size(), ' ') + Zone + "   |";
        }
        S += "\n" + Border;
    }
    return S;
}

std::string ZoneGrid()
{
    return "Where the zones lie, the pitch drawn as the editor and render show it. The\n"
           "team defends the goal at the bottom (its kick-off half) and attacks upwards.\n"
           "\n"
           "               attacking: the opponents' goal\n" +
           ZoneGridPicture() +
           "                 defending: the team's goal\n"
           "\n"
           "Two zones (corners): zone " +
           std::to_string(ZoneAtCell(zlHalves, 1, 1)) + " is the left half, zone " +
           std::to_string(ZoneAtCell(zlHalves, 2, 1)) +
           " the right half.\n"
           "One zone (goal kicks, kick-offs): the whole pitch.\n";
}

} // namespace

int CmdStates(const TArgs& Args)
{
    const TCommandLine Cmd(Args, {}, 0, 0);
    std::string Out = "state  name                        zones  frames\n";
    for (int S = 0; S < GameStateCount; ++S) {
        const tGameStateData& G = GameStates[S];
        const int Zones = ZoneCountOf(G.Layout);
        // A state with several zones spans consecutive frames; a first frame of 5 with 12 zones
        // shows "5 to 16 (zone 1 to 12)".
        std::string Frames = std::to_string(G.FirstFrame);
        if (Zones > 1)
            Frames += " to " + std::to_string(G.FirstFrame + Zones - 1) + " (zone 1 to " + std::to_string(Zones) + ")";
        Out += Padded(std::to_string(S), 7) + Padded(G.Name, 28) + Padded(std::to_string(Zones), 7) + Frames + "\n";
    }
    Out += std::string("\nThe frame of a state and zone is the state's first frame + zone - 1.\n\n") + ZoneGrid();
    WriteStdout(Out);
    return 0;
}

namespace {

std::optional<TPairs> PairsArg(const TCommandLine& Cmd)
{
    if (!Cmd.Has("pairs"))
        return std::nullopt;
    try {
        return ParsePairs(Cmd.Value("pairs"));
    } catch (const ERangeError& E) {
        // A malformed --pairs value becomes a usage error that carries the parser's message.
        throw EUsage(std::string("--pairs: ") + E.what());
    }
}

} // namespace

int CmdMirror(const TArgs& Args)
{
    const TCommandLine Cmd(Args, {{"output", 'o', true}, {"state", 0, true}, {"pairs", 0, true}, ForceOption}, 1, 1);
    // State -1 stands for every state, so MirrorTactics is used instead of MirrorState.
    const int State = Cmd.Has("state") ? ParseStateArg(Cmd.Value("state")) : -1;
    const std::optional<TPairs> Given = PairsArg(Cmd);
    ChangeTacticsFile(Cmd, Cmd.Arg(0), [&](tTactics& T) {
        // Inferred from the file as it is read: under the lock, when in place.
        const TPairs Pairs = Given ? *Given : InferPairs(T);
        if (State < 0)
            MirrorTactics(T, Pairs);
        else
            MirrorState(T, State, Pairs);
    });
    return 0;
}
