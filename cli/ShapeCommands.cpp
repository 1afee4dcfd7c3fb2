// What a tactic does: its shape figures (stats), the shirts' roles, a blend
// of two tactics, and a match-up against another team. The figures are the
// core's; here they are only written out.
#include "CommandLine.h"
#include "Commands.h"
#include "Streams.h"

#include "tactics/Blend.h"
#include "tactics/GameStates.h"
#include "tactics/MatchUp.h"
#include "tactics/Roles.h"
#include "tactics/Shape.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

using TJson = nlohmann::ordered_json;

// Figures with one decimal, slopes with three, areas whole; never "-0.0".
double Decimals(double V, double Scale)
{
    // Rounding -0.04 at scale 10 gives -0.0, and adding 0.0 turns that into 0.0, so a zero shows
    // no minus sign.
    return std::round(V * Scale) / Scale + 0.0;
}
double One(double V) { return Decimals(V, 10); }
double Three(double V) { return Decimals(V, 1000); }
long long Whole(double V) { return std::llround(V); }

// JSON on one line, with a space after each colon and comma.
std::string Inline(const TJson& J)
{
    // Objects and arrays are rebuilt recursively so nested values stay on the same line; each key
    // is dumped as a JSON string so it is quoted and escaped, and ordered_json keeps the keys in
    // the order they were written.
    std::string S;
    if (J.is_object()) {
        for (auto It = J.begin(); It != J.end(); ++It)
            S += (S.empty() ? "" : ", ") + TJson(It.key()).dump() + ": " + Inline(It.value());
        return "{" + S + "}";
    }
    if (J.is_array()) {
        for (const TJson& V : J)
            S += (S.empty() ? "" : ", ") + Inline(V);
        return "[" + S + "]";
    }
    return J.dump();
}

std::string Format(const char* Pattern, double V)
{
    char Buffer[64];
    // Adding 0.0 turns an exact -0.0 into 0.0 before formatting; output longer than the buffer is
    // cut by snprintf.
    std::snprintf(Buffer, sizeof Buffer, Pattern, V + 0.0);
    return Buffer;
}

std::string Padded(const std::string& S, size_t Width)
{
    // Right-aligns with leading spaces, so Padded("7", 5) gives "    7". A string already as wide
    // or wider comes back unchanged, so the row grows rather than losing digits.
    return S.size() >= Width ? S : std::string(Width - S.size(), ' ') + S;
}

// GameStates is indexed by the frame's state number to get its name; figures keep one decimal and
// the hull area is a whole number.
TJson FrameJson(const TFrameShape& F)
{
    return TJson{{"frame", F.Frame},
                 {"state", GameStates[F.State].Name},
                 {"zone", F.Zone},
                 {"width", One(F.Width)},
                 {"length", One(F.Length)},
                 {"hull_area", Whole(F.HullArea)},
                 {"centroid", {One(F.Centroid.X), One(F.Centroid.Y)}},
                 {"stretch", One(F.Stretch)},
                 {"defence_line", One(F.DefenceLine)},
                 {"line_gaps", {One(F.LineGaps[0]), One(F.LineGaps[1])}},
                 {"biggest_hole", {{"x", One(F.Hole.X)}, {"y", One(F.Hole.Y)}, {"r", One(F.Hole.R)}}}};
}

TJson StateJson(const TStateShape& S)
{
    // Smoothness stays null when the state has none, as shift does when HasShift is false, so each
    // state's object has the same keys.
    TJson Smoothness = nullptr;
    if (!S.Smoothness.empty()) {
        Smoothness = TJson::array();
        for (double D : S.Smoothness)
            Smoothness.push_back(One(D));
    }
    return TJson{{"state", GameStates[S.State].Name},
                 {"zones", S.Zones},
                 {"shift", S.HasShift ? TJson{Three(S.ShiftX), Three(S.ShiftY)} : TJson(nullptr)},
                 {"smoothness", Smoothness}};
}

std::string StatsJson(const std::vector<const TFrameShape*>& Frames, const std::vector<const TStateShape*>& States)
{
    // Built by hand rather than dumped so that each frame and each state takes one line through
    // Inline, with a comma after every item but the last.
    std::string S = "{\n  \"format\": \"vorn-tactics-stats\",\n  \"version\": 1,\n  \"frames\": [\n";
    for (size_t I = 0; I < Frames.size(); ++I)
        S += "    " + Inline(FrameJson(*Frames[I])) + (I + 1 < Frames.size() ? ",\n" : "\n");
    S += "  ],\n  \"states\": [\n";
    for (size_t I = 0; I < States.size(); ++I)
        S += "    " + Inline(StateJson(*States[I])) + (I + 1 < States.size() ? ",\n" : "\n");
    return S + "  ]\n}\n";
}

std::string StatsCsv(const std::vector<const TFrameShape*>& Frames)
{
    // One row per frame only, in header order; numbers carry one decimal except the hull area,
    // which is whole, and the state's name is written unquoted.
    std::string S = "frame,state,zone,width,length,hull_area,centroid_x,centroid_y,stretch,defence_line,"
                    "gap_defence_midfield,gap_midfield_attack,hole_x,hole_y,hole_r\n";
    for (const TFrameShape* F : Frames) {
        S += std::to_string(F->Frame) + "," + GameStates[F->State].Name + "," + std::to_string(F->Zone);
        for (double V : {F->Width, F->Length})
            S += Format(",%.1f", V);
        S += "," + std::to_string(Whole(F->HullArea));
        for (double V : {F->Centroid.X, F->Centroid.Y, F->Stretch, F->DefenceLine, F->LineGaps[0], F->LineGaps[1],
                         F->Hole.X, F->Hole.Y, F->Hole.R})
            S += Format(",%.1f", V);
        S += "\n";
    }
    return S;
}

// A table per state: one row per zone.
std::string StatsText(const std::vector<const TFrameShape*>& Frames, const std::vector<const TStateShape*>& States,
                      const TRoles& Roles)
{
    // Each line lists its players in the order Roles gives them, with role and shirt, the shirt
    // being index P plus one.
    std::string S = "Lines (from the \"No Possession\" means):";
    for (int L = 0; L < LineCount; ++L) {
        S += std::string(L ? ";" : "") + " " + LineName(TLine(L));
        for (int P : Roles.Lines[size_t(L)])
            S += " " + Roles.Role(P).Role + " " + std::to_string(P + 1);
    }
    S += "\n";
    for (const TStateShape* State : States) {
        S += std::string("\n") + GameStates[State->State].Name + " (state " + std::to_string(State->State) + ")";
        if (State->HasShift)
            S += ": shift " + Format("%.3f", State->ShiftX) + " across, " + Format("%.3f", State->ShiftY) +
                 " up and down";
        S += "\n zone frame  width length    hull  centroid x    y stretch defence  gaps d-m  m-a    hole x    y"
             "      r";
        S += State->Smoothness.empty() ? "\n" : "  smooth\n";
        // Every frame is scanned for each state and only that state's frames become rows, so rows
        // keep the order of Frames.
        for (const TFrameShape* F : Frames) {
            if (F->State != State->State)
                continue;
            S += Padded(std::to_string(F->Zone), 5) + Padded(std::to_string(F->Frame), 6) +
                 Padded(Format("%.1f", F->Width), 7) + Padded(Format("%.1f", F->Length), 7) +
                 Padded(std::to_string(Whole(F->HullArea)), 8) + Padded(Format("%.1f", F->Centroid.X), 11) +
                 Padded(Format("%.1f", F->Centroid.Y), 7) + Padded(Format("%.1f", F->Stretch), 8) +
                 Padded(Format("%.1f", F->DefenceLine), 8) + Padded(Format("%.1f", F->LineGaps[0]), 10) +
                 Padded(Format("%.1f", F->LineGaps[1]), 7) + Padded(Format("%.1f", F->Hole.X), 10) +
                 Padded(Format("%.1f", F->Hole.Y), 7) + Padded(Format("%.1f", F->Hole.R), 7);
            // Zones are numbered from 1, so zone 1 reads Smoothness[0]; the column appears only
            // when the header above added "smooth".
            if (!State->Smoothness.empty())
                S += Padded(Format("%.1f", State->Smoothness[size_t(F->Zone - 1)]), 8);
            S += "\n";
        }
    }
    return S;
}

// T: a plain decimal number from 0 to 1 ("0.25", ".5", "1").
double ParseFactor(const std::string& Text)
{
    const size_t Dot = Text.find('.');
    // Only digits and at most one dot, with at least one digit and at most 20 characters, pass
    // this test: "-0.5", "1e-1", " .5" and "." all fail it.
    const bool Plain = !Text.empty() && Text.size() <= 20 &&
                       Text.find_first_not_of("0123456789.") == std::string::npos &&
                       Text.find_first_of("0123456789") != std::string::npos &&
                       (Dot == std::string::npos || Text.find('.', Dot + 1) == std::string::npos);
    // Text that is not plain becomes -1, so IsBlendFactor's test and the one message below cover
    // both kinds of bad input.
    const double T = Plain ? std::strtod(Text.c_str(), nullptr) : -1;
    if (!IsBlendFactor(T))
        throw EUsage("-t must be a number from 0 to 1, not '" + Text + "'");
    return T;
}

} // namespace

// Reads one tactics file, keeps only the frames and states of one --state when it is given, and
// writes them as text, JSON or CSV.
int CmdStats(const TArgs& Args)
{
    const TCommandLine Cmd(Args, {{"state", 0, true}, {"json", 0, false}, {"csv", 0, false}}, 1, 1);
    if (Cmd.Has("json") && Cmd.Has("csv"))
        throw EUsage("--json and --csv cannot be given together");
    const int Only = Cmd.Has("state") ? ParseStateArg(Cmd.Value("state")) : -1;
    const TShapeReport R = AnalyseShape(LoadTacticsArg(Cmd.Arg(0)));
    // These are pointers into R, which lives until the function returns, so the filtered lists
    // copy no figures.
    std::vector<const TFrameShape*> Frames;
    for (const TFrameShape& F : R.Frames)
        if (Only < 0 || F.State == Only)
            Frames.push_back(&F);
    std::vector<const TStateShape*> States;
    for (const TStateShape& S : R.States)
        if (Only < 0 || S.State == Only)
            States.push_back(&S);
    // CSV gets frames only; the per-state shift and smoothness appear only in JSON and text.
    WriteStdout(Cmd.Has("json")  ? StatsJson(Frames, States)
                : Cmd.Has("csv") ? StatsCsv(Frames)
                                 : StatsText(Frames, States, R.Roles));
    return 0;
}

int CmdRoles(const TArgs& Args)
{
    const TCommandLine Cmd(Args, {{"json", 0, false}}, 1, 1);
    const TRoles R = InferRoles(LoadTacticsArg(Cmd.Arg(0)));
    // The JSON is built by hand, one player object per line through Inline, joined by ",\n" with
    // nothing before the first.
    if (Cmd.Has("json")) {
        std::string List;
        for (int P = 1; P <= PlayerCount; ++P)
            List += std::string(P > 1 ? ",\n" : "") + "    " +
                    Inline(TJson{{"shirt", P + 1}, {"role", R.Role(P).Role}, {"line", LineName(R.Role(P).Line)}});
        WriteStdout("{\n  \"roles\": [\n" + List + "\n  ]\n}\n");
        return 0;
    }
    // Each line left to right: role and shirt.
    std::string Out;
    for (int L = 0; L < LineCount; ++L) {
        std::string Line = LineName(TLine(L));
        // resize pads a short line name to ten columns and cuts a longer one, as it does each item
        // to nine.
        Line.resize(10, ' ');
        for (int P : R.Lines[size_t(L)]) {
            std::string Item = R.Role(P).Role + " " + std::to_string(P + 1);
            Item.resize(9, ' ');
            Line += Item;
        }
        // The trailing spaces left by the last item's padding are dropped, so each printed line
        // ends at its last item.
        while (!Line.empty() && Line.back() == ' ')
            Line.pop_back();
        Out += Line + "\n";
    }
    WriteStdout(Out);
    return 0;
}

int CmdBlend(const TArgs& Args)
{
    const TCommandLine Cmd(Args, {{"output", 'o', true}, {"factor", 't', true}, {"force", 'f', false}}, 2, 2);
    if (!Cmd.Has("factor"))
        throw EUsage("-t T is required");
    // The factor is checked before any file is read, so a bad -t fails without touching the input.
    const double T = ParseFactor(Cmd.Value("factor"));
    if (Cmd.Arg(0) == "-" && Cmd.Arg(1) == "-")
        throw EUsage("standard input (\"-\") can be read only once");
    // B is read first; A is then loaded and changed inside ChangeTacticsFile, which also receives
    // Cmd with its -o and -f.
    const tTactics B = LoadTacticsArg(Cmd.Arg(1));
    ChangeTacticsFile(Cmd, Cmd.Arg(0), [&](tTactics& A) { BlendTactics(A, B, T); });
    return 0;
}

const std::vector<TOptionSpec>& MatchupOptions()
{
    static const std::vector<TOptionSpec> Options{{"state", 0, true},  {"zone", 0, true}, {"their-ball", 0, true},
                                                  {"json", 0, false},  {"output", 'o', true},
                                                  {"scale", 0, true}};
    return Options;
}

int MatchupCommand(const TArgs& Args, const TMatchupPainter& Paint)
{
    // Checks run in this order: required options, state, zone, their ball, scale, the
    // standard-input pair and the output's Check. All of them come before either tactics file is
    // read, so a bad argument fails without reading any input.
    const TCommandLine Cmd(Args, MatchupOptions(), 2, 2);
    if (!Cmd.Has("state") || !Cmd.Has("zone"))
        throw EUsage("--state and --zone are required");
    const int State = ParseStateArg(Cmd.Value("state"));
    // The zone's bounds are 1 and the zone count of the chosen state's layout.
    const int Zone = Cmd.IntValue("zone", 1, ZoneCountOf(GameStates[State].Layout), 1);
    const int Defending = FindGameState("Opposition has Possession");
    if (Cmd.Has("their-ball") && State != Defending)
        throw EUsage("--their-ball is for \"Opposition has Possession\" only");
    // This is 0 when --their-ball is absent, and 0 is written as null in the JSON.
    const int TheirBall = Cmd.IntValue("their-ball", 2, PlayerCount + 1, 0);
    const int Scale = Cmd.IntValue("scale", 1, 16, 1);
    if (Cmd.Has("scale") && !Cmd.Has("output"))
        throw EUsage("--scale needs -o OUT.png");
    if (Cmd.Arg(0) == "-" && Cmd.Arg(1) == "-")
        throw EUsage("standard input (\"-\") can be read only once");
    const std::string Out = Cmd.Value("output");
    if (Cmd.Has("output"))
        Paint.Check(Out);
    const tTactics Ours = LoadTacticsArg(Cmd.Arg(0));
    const tTactics Theirs = LoadTacticsArg(Cmd.Arg(1));
    const TMatchUp M = MatchUp(Ours, Theirs, State, Zone, TheirBall);
    if (Cmd.Has("output"))
        Paint.Paint(Ours, M, Out, Scale);
    // When the picture goes to standard output, nothing else is written, so the PNG bytes are not
    // mixed with text.
    if (Cmd.Has("output") && IsStandardOutput(Out))
        return 0;
    if (Cmd.Has("json")) {
        // Theirs is taken as 1 minus ours after rounding, so the pair adds up to 1: ours 0.6666
        // gives 0.667 and theirs 0.333. The halves are handled the same way.
        const double S = Three(M.Whole.Ours);
        TJson J{{"ours", S},
                {"theirs", Three(1 - S)},
                {"our_half", {{"ours", Three(M.OurHalf.Ours)}, {"theirs", Three(1 - Three(M.OurHalf.Ours))}}},
                {"their_half", {{"ours", Three(M.TheirHalf.Ours)}, {"theirs", Three(1 - Three(M.TheirHalf.Ours))}}},
                {"frame", M.OurFrame},
                {"their_state", GameStates[M.TheirState].Name},
                {"their_zone", M.TheirZone},
                {"their_frame", M.TheirFrame},
                {"their_ball", M.TheirBall == 0 ? TJson(nullptr) : TJson(M.TheirBall)}};
        WriteStdout(J.dump(2) + "\n");
        return 0;
    }
    // The text uses the match-up's own Theirs figures, so 0.6666 prints as "66.7 %".
    auto Percent = [](double V) { return Format("%.1f %%", 100 * V); };
    std::string Text = std::string("ours:   ") + GameStates[State].Name + ", zone " + std::to_string(Zone) + " (frame " +
                       std::to_string(M.OurFrame) + ")\ntheirs: " + GameStates[M.TheirState].Name + ", zone " +
                       std::to_string(M.TheirZone) + " (frame " + std::to_string(M.TheirFrame) +
                       "), turned half round\n\nnearer to     the pitch   our half  their half\n";
    Text += "our players " + Padded(Percent(M.Whole.Ours), 11) + Padded(Percent(M.OurHalf.Ours), 11) +
            Padded(Percent(M.TheirHalf.Ours), 12) + "\n";
    Text += "theirs      " + Padded(Percent(M.Whole.Theirs), 11) + Padded(Percent(M.OurHalf.Theirs), 11) +
            Padded(Percent(M.TheirHalf.Theirs), 12) + "\n";
    WriteStdout(Text);
    return 0;
}
