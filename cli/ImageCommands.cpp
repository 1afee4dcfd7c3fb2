// The commands on disk images: the same operations the maintenance dialog
// runs, without the questions.
#include "CommandLine.h"
#include "Commands.h"
#include "Names.h"
#include "Streams.h"

#include "diskimage/AdfImage.h"
#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "platform/Latin1Text.h"
#include "platform/Paths.h"
#include "tactics/Common.h"

#include <nlohmann/json.hpp>

#include <map>

namespace {


using TJson = nlohmann::json;

// The name the dialog would have selected: upper-cased like its list. Only a
// tactics entry may be chosen, as in the dialog's list, so that no other file
// of the game is overwritten by a name that happens to match.
std::string SelectedEntry(const std::string& Typed)
{
    const std::string Upper = AsciiUpperCase(TypedEntryName(Typed));
    if (!IsTacticsEntryName(Upper))
        throw ERangeError(FormatMessage("Cannot find Tactics file %s in ADF File", PrintableName(Upper)));
    return Upper;
}

// Runs an operation of the core on the image: its input/output errors name
// the image, and the entry's name in its messages (the image's bytes) is
// shown as list prints it.
template <typename F>
auto OnImage(const std::string& Image, const std::string& Selected, F&& Operation) -> decltype(Operation())
{
    try {
        return OnFile(InputName(Image), std::forward<F>(Operation));
    } catch (const ERangeError& E) {
        std::string Message = E.what();
        const size_t At = Selected.empty() ? std::string::npos : Message.find(Selected);
        if (At != std::string::npos)
            Message.replace(At, Selected.size(), PrintableName(Selected));
        throw ERangeError(Message);
    }
}

// JSON for a terminal as well as for programs: names in UTF-8, and the
// characters a terminal would take as commands written as \u escapes.
std::string JsonText(const TJson& Value)
{
    const std::string Raw = Value.dump(2, ' ', false, TJson::error_handler_t::replace);
    std::string R;
    for (size_t I = 0; I < Raw.size(); ++I) {
        const unsigned char C = static_cast<unsigned char>(Raw[I]);
        if (C == 0x7F || (C == 0xC2 && I + 1 < Raw.size() && static_cast<unsigned char>(Raw[I + 1]) <= 0x9F)) {
            const unsigned Code = C == 0x7F ? 0x7F : static_cast<unsigned char>(Raw[++I]);
            char Buf[8];
            std::snprintf(Buf, sizeof Buf, "\\u%04x", Code);
            R += Buf;
        } else {
            R += static_cast<char>(C);
        }
    }
    return R + "\n";
}

// What stops an entry, as the text and the JSON of check say it.
std::vector<std::string> Problems(const TTacticsEntryCheck& C)
{
    std::vector<std::string> P;
    if (!C.SizeIsTactics)
        P.push_back("size is not 6080");
    if (!C.DataInside)
        P.push_back("data reach past the end of the image");
    if (C.DataOverDirectory)
        P.push_back("data lie over the directory");
    if (!C.NineCharacters)
        P.push_back(C.Name.size() < ReplaceableNameLength ? "name shorter than nine characters"
                                                          : "name longer than nine characters");
    return P;
}

struct TCheckRow {
    size_t Position;
    size_t HiddenBy; // an earlier entry of the same name, 0 if none
    TTacticsEntryCheck Check;

    bool Extractable() const { return HiddenBy == 0 && Check.SizeIsTactics && Check.DataInside; }
    bool Replaceable() const { return Extractable() && Check.Replaceable; }
};

std::string CheckLine(const TCheckRow& Row)
{
    const TTacticsEntryCheck& C = Row.Check;
    std::string S = "entry " + std::to_string(Row.Position) + " " + PrintableName(C.Name) + ": size " +
                    std::to_string(C.Size) + ", data " + (C.DataInside ? "inside" : "outside") +
                    " the image, name of " + std::to_string(C.Name.size()) + " characters, " +
                    std::to_string(C.References) + (C.References == 1 ? " reference" : " references");
    if (Row.HiddenBy != 0)
        return S + ": cannot be extracted or replaced (entry " + std::to_string(Row.HiddenBy) + " has the same name)";
    if (Row.Replaceable())
        return S + (C.NineCharacters ? ": ok" : ": ok (references are padded with zero bytes when replaced)");
    std::string Listed;
    for (const std::string& P : Problems(C))
        Listed += (Listed.empty() ? "" : ", ") + P;
    return S + ": cannot be " + (Row.Extractable() ? "replaced" : "extracted or replaced") + " (" + Listed + ")";
}

TJson CheckJson(const TCheckRow& Row)
{
    const TTacticsEntryCheck& C = Row.Check;
    return TJson{{"position", Row.Position},
                 {"name", Latin1ToUtf8(C.Name)},
                 {"start", C.Start},
                 {"size", C.Size},
                 {"data_inside", C.DataInside},
                 {"data_over_directory", C.DataOverDirectory},
                 {"name_length", C.Name.size()},
                 {"references", C.References},
                 {"hidden_by", Row.HiddenBy == 0 ? TJson(nullptr) : TJson(Row.HiddenBy)},
                 {"extractable", Row.Extractable()},
                 {"replaceable", Row.Replaceable()},
                 {"problems", Row.HiddenBy == 0 ? Problems(C) : std::vector<std::string>{"hidden by an earlier entry of the same name"}}};
}

} // namespace

int CmdList(const TArgs& Args)
{
    const TCommandLine Cmd(Args, {{"all", 0, false}, {"json", 0, false}}, 1, 1);
    const std::string& Image = Cmd.Arg(0);
    const std::string Real = InputPath(Image);
    const bool Json = Cmd.Has("json");
    std::string Out;
    TJson List = TJson::array();
    if (Cmd.Has("all")) {
        const std::vector<TAdfEntry> Entries = OnImage(Image, "", [&] { return ListAdfEntries(Real); });
        for (size_t I = 0; I < Entries.size(); ++I) {
            const TAdfEntry& E = Entries[I];
            if (Json)
                List.push_back({{"position", I + 1}, {"name", Latin1ToUtf8(E.Name)}, {"start", E.Start}, {"size", E.Size}});
            else
                Out += std::to_string(I + 1) + "\t" + PrintableName(E.Name) + "\t" + std::to_string(E.Start) + "\t" +
                       std::to_string(E.Size) + "\n";
        }
    } else {
        for (const std::string& Name : OnImage(Image, "", [&] { return ListTacticsEntries(Real); })) {
            if (Json)
                List.push_back(Latin1ToUtf8(Name));
            else
                Out += PrintableName(Name) + "\n";
        }
    }
    WriteStdout(Json ? JsonText(List) : Out);
    return 0;
}

int CmdExtract(const TArgs& Args)
{
    const TCommandLine Cmd(Args, {{"force", 'f', false}}, 3, 3);
    const std::string& Image = Cmd.Arg(0);
    const std::string& Target = Cmd.Arg(2);
    CheckOutputTarget(Target, TOutputKind::Binary);
    const std::string Selected = SelectedEntry(Cmd.Arg(1));
    const std::string Real = InputPath(Image);
    const tTactics Data = OnImage(Image, Selected, [&] { return ExtractTacticsEntry(Real, Selected); });
    CheckNewFile(Target, Cmd.Has("force"));
    // Replacing the image by its own entry would destroy the disk.
    if (!IsStandardOutput(Target) && SameFile(Real, Target))
        throw EFileError(Target + ": " + InOutErrorMessage(5));
    WriteOutput(Target, std::string(reinterpret_cast<const char*>(&Data), sizeof Data), TOutputKind::Binary);
    return 0;
}

int CmdInsert(const TArgs& Args)
{
    const TCommandLine Cmd(Args, {}, 4, 4);
    const std::string& Image = Cmd.Arg(0);
    if (Image == "-")
        throw EUsage("IMAGE cannot be standard input: the image is changed in place");
    CheckShortNameLength(Cmd.Arg(3));
    const std::string Selected = SelectedEntry(Cmd.Arg(1));
    // The dialog's order: the file is read and checked first, then the name.
    const tTactics FileOrder = LoadTacticsArg(Cmd.Arg(2), /*Swap=*/false);
    const std::string ShortName = ShortNameText(Cmd.Arg(3));
    if (ShortName.empty())
        throw ERangeError("Please give the Tactics a name that will be used in VORN!");
    OnImage(Image, Selected, [&] { InsertTactics(Image, Selected, FileOrder, ShortName); });
    return 0;
}

int CmdCheck(const TArgs& Args)
{
    const TCommandLine Cmd(Args, {{"json", 0, false}}, 1, 1);
    const std::string& Image = Cmd.Arg(0);
    const std::string Real = InputPath(Image);
    // One reading of the image; the core says which entry hides which.
    const TAdfImageData Data = OnImage(Image, "", [&] { return ReadAdfImage(Real, false); });
    const std::vector<TAdfEntry> Entries = OnImage(Image, "", [&] { return ListAdfEntries(Data); });
    const std::vector<TTacticsEntryCheck> Checks = OnImage(Image, "", [&] { return CheckTacticsEntries(Data); });
    std::vector<TCheckRow> Rows;
    size_t Bad = 0;
    for (const TTacticsEntryCheck& C : Checks) {
        Rows.push_back({C.Position, C.HiddenBy, C});
        Bad += !Rows.back().Replaceable();
    }
    if (Cmd.Has("json")) {
        TJson List = TJson::array();
        for (const TCheckRow& Row : Rows)
            List.push_back(CheckJson(Row));
        WriteStdout(JsonText(TJson{{"image", InputName(Image)},
                                   {"directory_entries", Entries.size()},
                                   {"tactics_entries", Rows.size()},
                                   {"unusable", Bad},
                                   {"ok", Bad == 0},
                                   {"entries", List}}));
        return Bad == 0 ? 0 : 1;
    }
    std::string Out = InputName(Image) + ": VORN! disk 1 image, " + std::to_string(Entries.size()) +
                      " directory entries inside the image, " + std::to_string(Checks.size()) + " tactics entries\n";
    for (const TCheckRow& Row : Rows)
        Out += CheckLine(Row) + "\n";
    Out += Bad == 0 ? "every tactics entry can be extracted and replaced\n"
                    : std::to_string(Bad) + " of " + std::to_string(Checks.size()) +
                          " tactics entries cannot be extracted or replaced\n";
    WriteStdout(Out);
    return Bad == 0 ? 0 : 1;
}
