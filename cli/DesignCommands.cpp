// The design aids: the pairs a file suggests, fill between anchor zones, and
// copying a state to others.
#include "CommandLine.h"
#include "Commands.h"
#include "Streams.h"

#include "platform/Errors.h"
#include "tactics/Fill.h"
#include "tactics/GameStates.h"
#include "tactics/Pairs.h"

#include <nlohmann/json.hpp>

#include <climits>

namespace {

const TOptionSpec ForceOption{"force", 'f', false};
const TOptionSpec OutputOption{"output", 'o', true};

std::vector<std::string> Split(const std::string& List)
{
    std::vector<std::string> Items;
    size_t At = 0;
    while (true) {
        const size_t Comma = List.find(',', At);
        Items.push_back(List.substr(At, Comma == std::string::npos ? std::string::npos : Comma - At));
        if (Comma == std::string::npos)
            return Items;
        At = Comma + 1;
    }
}

// TO: states separated by commas, each a position, a name, or a run of
// positions "A-B" (no name has digits on both sides of a hyphen).
std::vector<int> StatesNamed(const std::string& List)
{
    std::vector<int> States;
    for (const std::string& Item : Split(List)) {
        const size_t Dash = Item.find('-');
        long long First, Last;
        if (Dash != std::string::npos && ParseInt(Item.substr(0, Dash), 0, GameStateCount - 1, First) &&
            ParseInt(Item.substr(Dash + 1), 0, GameStateCount - 1, Last) && First <= Last) {
            for (long long S = First; S <= Last; ++S)
                States.push_back(static_cast<int>(S));
            continue;
        }
        States.push_back(ParseStateArg(Item, "TO"));
    }
    return States;
}

// The core's own check of a command's numbers, run before the file is read:
// what it refuses is a wrong command line.
template <typename F>
void CheckedAsUsage(F&& Check)
{
    try {
        Check();
    } catch (const ERangeError& E) {
        throw EUsage(E.what());
    }
}

} // namespace

int CmdPairs(const TArgs& Args)
{
    const TCommandLine Cmd(Args, {{"json", 0, false}}, 1, 1);
    const TPairs Pairs = InferPairs(LoadTacticsArg(Cmd.Arg(0)));
    if (!Cmd.Has("json")) {
        WriteStdout(PairsText(Pairs) + "\n");
        return 0;
    }
    // One pair a line's worth: [[2, 3], [4, 5], ...] on one line.
    std::string List;
    for (int P = 1; P <= PlayerCount; ++P)
        if (Pairs.Partner(P) >= P)
            List += std::string(List.empty() ? "" : ", ") + "[" + std::to_string(P + 1) + ", " +
                    std::to_string(Pairs.Partner(P) + 1) + "]";
    const std::string File =
        nlohmann::json(InputName(Cmd.Arg(0))).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    WriteStdout("{\n  \"file\": " + File + ",\n  \"pairs\": [" + List + "]\n}\n");
    return 0;
}

int CmdFill(const TArgs& Args)
{
    const TCommandLine Cmd(Args, {OutputOption, {"state", 0, true}, {"anchors", 0, true}, ForceOption}, 1, 1);
    if (!Cmd.Has("state") || !Cmd.Has("anchors"))
        throw EUsage("--state and --anchors are required");
    const int State = ParseStateArg(Cmd.Value("state"));
    std::vector<int> Anchors;
    for (const std::string& Item : Split(Cmd.Value("anchors"))) {
        long long Zone;
        // Only whole numbers here; the state's own range is the fill's to say.
        if (!ParseInt(Item, INT_MIN, INT_MAX, Zone))
            throw EUsage("--anchors must be zones of the state separated by commas, not '" + Item + "'");
        Anchors.push_back(static_cast<int>(Zone));
    }
    CheckedAsUsage([&] {
        tTactics Probe{};
        FillState(Probe, State, Anchors);
    });
    ChangeTacticsFile(Cmd, Cmd.Arg(0), [&](tTactics& T) { FillState(T, State, Anchors); });
    return 0;
}

int CmdCopyState(const TArgs& Args)
{
    const TCommandLine Cmd(Args, {OutputOption, ForceOption}, 3, 3);
    const int From = ParseStateArg(Cmd.Arg(1), "FROM");
    const std::vector<int> To = StatesNamed(Cmd.Arg(2));
    CheckedAsUsage([&] {
        tTactics Probe{};
        CopyState(Probe, From, To);
    });
    ChangeTacticsFile(Cmd, Cmd.Arg(0), [&](tTactics& T) { CopyState(T, From, To); });
    return 0;
}
