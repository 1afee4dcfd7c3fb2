// check on a tactics file: the core's findings, one a line or as JSON.
#include "CommandLine.h"
#include "Commands.h"
#include "Streams.h"

#include "tactics/GameStates.h"
#include "tactics/TacticsCheck.h"

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

using TJson = nlohmann::json;

TJson FindingJson(const TTacticsFinding& F, int MaxJump)
{
    TJson J{{"severity", F.IsWarning() ? "warning" : "note"},
            {"kind", FindingKindName(F.Kind)},
            {"state", F.State},
            {"state_name", GameStates[F.State].Name},
            {"zone", F.Zone},
            {"frame", F.Frame},
            {"shirt", F.Shirt == 0 ? TJson(nullptr) : TJson(F.Shirt)},
            {"text", FindingText(F, MaxJump)}};
    switch (F.Kind) {
    case TFindingKind::OffPitch:
    case TFindingKind::KickOffHalf:
        J["x"] = F.Position.X;
        J["y"] = F.Position.Y;
        break;
    case TFindingKind::TooClose:
        J["other_shirt"] = F.OtherShirt;
        J["distance"] = std::round(F.Distance * 10) / 10;
        break;
    case TFindingKind::Jump:
        J["to_zone"] = F.OtherZone;
        J["to_frame"] = F.OtherFrame;
        J["distance"] = std::round(F.Distance * 10) / 10;
        break;
    case TFindingKind::DefaultLineUp:
        break;
    case TFindingKind::SwappedSides:
        J["other_shirt"] = F.OtherShirt;
        J["role"] = F.Role;
        J["other_role"] = F.OtherRole;
        J["line"] = F.Line;
        break;
    case TFindingKind::Asymmetry:
        J["mean_distance"] = std::round(F.Mean * 10) / 10;
        J["largest_distance"] = std::round(F.Largest * 10) / 10;
        J["pairs"] = F.Pairs;
        break;
    }
    return J;
}

// Adds "s" unless N is 1: "0 notes", "1 warning", "2 warnings".
std::string Count(size_t N, const char* One)
{
    return std::to_string(N) + " " + One + (N == 1 ? "" : "s");
}

} // namespace

// Real is the already resolved path to open, while Path only names the file in messages. The exit
// status is 1 when any warning is found; notes alone leave it at 0.
int CheckTacticsFile(const std::string& Path, const std::string& Real, bool Json, int MaxJump)
{
    tTactics T;
    OnFile(InputName(Path), [&] { LoadTactics(Real, T, true); });
    const std::vector<TTacticsFinding> Findings = CheckTactics(T, MaxJump);
    size_t Warnings = 0;
    for (const TTacticsFinding& F : Findings)
        Warnings += F.IsWarning() ? 1 : 0;
    const size_t Notes = Findings.size() - Warnings;
    if (Json) {
        TJson List = TJson::array();
        for (const TTacticsFinding& F : Findings)
            List.push_back(FindingJson(F, MaxJump));
        const TJson Out{{"file", InputName(Path)}, {"kind", "tactics"}, {"max_jump", MaxJump},
                        {"warnings", Warnings},    {"notes", Notes},    {"ok", Warnings == 0},
                        {"findings", List}};
        // The replace handler makes nlohmann write invalid UTF-8 in names as U+FFFD instead of
        // throwing; dump(2) indents by two spaces.
        WriteStdout(Out.dump(2, ' ', false, TJson::error_handler_t::replace) + "\n");
    } else {
        std::string Out = InputName(Path) + ": tactics file, " + Count(Warnings, "warning") + ", " +
                          Count(Notes, "note") + "\n";
        for (const TTacticsFinding& F : Findings)
            Out += std::string(F.IsWarning() ? "warning: " : "note: ") + FindingText(F, MaxJump) + "\n";
        WriteStdout(Out);
    }
    return Warnings == 0 ? 0 : 1;
}
