// The commands on disk images: the same operations the maintenance dialog
// runs, without the questions.
#include "CommandLine.h"
#include "Commands.h"
#include "Hints.h"
#include "Names.h"
#include "Streams.h"

#include "diskimage/AdfImage.h"
#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "platform/Latin1Text.h"
#include "platform/Paths.h"
#include "tactics/Common.h"
#include "tactics/TacticsCheck.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {


using TJson = nlohmann::json;

// Runs Operation, showing the entry's name in its messages (the image's
// bytes) as list prints it.
template <typename F>
auto NamingEntry(const std::string& Selected, F&& Operation) -> decltype(Operation())
{
    try {
        return Operation();
    } catch (const ERangeError& E) {
        std::string Message = E.what();
        const size_t At = Selected.empty() ? std::string::npos : Message.find(Selected);
        if (At != std::string::npos)
            Message.replace(At, Selected.size(), PrintableName(Selected));
        throw ERangeError(Message);
    }
}

// The tactics entry typed on the command line, selected by the core's rule,
// as the dialog's list offers it: upper-cased, and only a tactics entry, so
// that no other file of the game is reached by a name that happens to match.
// A name typed without the padding of the game's short names ("ATT.TAC" for
// "ATT  .TAC") stands for the padded one when the image has no entry of its
// own name.
std::string TypedSelection(const std::string& Typed)
{
    const std::string Name = TypedEntryName(Typed);
    return NamingEntry(AsciiUpperCase(Name), [&] { return TacticsEntrySelection(Name); });
}

std::string SelectedEntry(const std::string& Typed, const std::string& RealImage)
{
    return StoredEntryName(RealImage, TypedSelection(Typed));
}

// The same chosen from the image as a change reads it under its lock, so that
// it is read once; Selected becomes the entry's stored name, for messages.
TEntryChoice StoredEntryChoice(std::string& Selected)
{
    return [&Selected](const TAdfImageData& Data) { return Selected = StoredEntryName(Data, Selected); };
}

// Runs an operation of the core on the image: its input/output errors name
// the image, and the entry's name in its messages as list prints it.
template <typename F>
auto OnImage(const std::string& Image, const std::string& Selected, F&& Operation) -> decltype(Operation())
{
    return NamingEntry(Selected, [&] { return OnFile(InputName(Image), std::forward<F>(Operation)); });
}

// IMAGE of a command that changes it: a file, replaced in place.
void RefuseStandardInputImage(const std::string& Image)
{
    if (Image == "-")
        throw EUsage("IMAGE cannot be standard input: the image is changed in place");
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
    return TacticsEntryProblems(C);
}

// Every operation by name reaches the first entry of a name: a later one can
// be neither extracted nor replaced, whatever its data.
bool Extractable(const TTacticsEntryCheck& C)
{
    return C.HiddenBy == 0 && C.Extractable;
}

bool Replaceable(const TTacticsEntryCheck& C)
{
    return C.HiddenBy == 0 && C.Replaceable;
}

std::string CheckLine(const TTacticsEntryCheck& C)
{
    std::string S = "entry " + std::to_string(C.Position) + " " + PrintableName(C.Name) + ": size " +
                    std::to_string(C.Size) + ", data " + (C.DataInside ? "inside" : "outside") +
                    " the image, name of " + std::to_string(C.Name.size()) + " characters, " +
                    std::to_string(C.References) + (C.References == 1 ? " reference" : " references");
    return S + ": " + TacticsEntryVerdict(C);
}

TJson CheckJson(const TTacticsEntryCheck& C)
{
    return TJson{{"position", C.Position},
                 {"name", Latin1ToUtf8(C.Name)},
                 {"start", C.Start},
                 {"size", C.Size},
                 {"data_inside", C.DataInside},
                 {"data_over_directory", C.DataOverDirectory},
                 {"name_length", C.Name.size()},
                 {"references", C.References},
                 {"hidden_by", C.HiddenBy == 0 ? TJson(nullptr) : TJson(C.HiddenBy)},
                 {"extractable", Extractable(C)},
                 {"replaceable", Replaceable(C)},
                 {"problems", C.HiddenBy == 0 ? Problems(C) : std::vector<std::string>{"hidden by an earlier entry of the same name"}}};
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
    const std::string Real = InputPath(Image);
    const std::string Selected = SelectedEntry(Cmd.Arg(1), Real);
    const tTactics Data = OnImage(Image, Selected, [&] { return ExtractTacticsEntry(Real, Selected); });
    CheckNewFile(Target, Cmd.Has("force"));
    if (!IsStandardOutput(Target))
        OnFile(Target, [&] { RefuseExtractionOverImage(Real, Target); });
    WriteNewOutput(Target, std::string(reinterpret_cast<const char*>(&Data), sizeof Data), TOutputKind::Binary,
                   Cmd.Has("force"));
    return 0;
}

int CmdInsert(const TArgs& Args)
{
    const TCommandLine Cmd(Args, {}, 4, 4);
    const std::string& Image = Cmd.Arg(0);
    RefuseStandardInputImage(Image);
    CheckShortNameLength(Cmd.Arg(3));
    std::string Selected = TypedSelection(Cmd.Arg(1));
    // The dialog's order: the file is read and checked first, then the name.
    const TInsertion Insertion = PrepareTypedInsertion(LoadTacticsArg(Cmd.Arg(2), /*Swap=*/false), Cmd.Arg(3));
    OnImage(Image, Selected,
            [&] { InsertTactics(Image, StoredEntryChoice(Selected), Insertion.FileOrder, Insertion.ShortName); });
    return 0;
}

int CmdPut(const TArgs& Args)
{
    const TCommandLine Cmd(Args, {}, 3, 3);
    const std::string& Image = Cmd.Arg(0);
    RefuseStandardInputImage(Image);
    std::string Selected = TypedSelection(Cmd.Arg(1));
    const tTactics FileOrder = LoadTacticsArg(Cmd.Arg(2), /*Swap=*/false);
    OnImage(Image, Selected, [&] { PutTactics(Image, StoredEntryChoice(Selected), FileOrder); });
    return 0;
}

namespace {

// A file named as an image keeps the image's own messages when it is none.
bool NamedAsImage(const std::string& Path)
{
    const std::string Name = AsciiLowerCase(ExtractFileName(Path));
    return Name.size() > 4 && Name.compare(Name.size() - 4, 4, ".adf") == 0;
}

} // namespace

int CmdCheck(const TArgs& Args)
{
    const TCommandLine Cmd(Args, {{"json", 0, false}, {"max-jump", 0, true}}, 1, 1);
    const std::string& Image = Cmd.Arg(0);
    const std::string Real = InputPath(Image);
    // Told apart by size: a tactics file has exactly its 6,080 bytes, which
    // no image has.
    if (OnFile(InputName(Image), [&] { return FileSizeOf(Real); }) == TacticsFileSize)
        return CheckTacticsFile(Image, Real, Cmd.Has("json"), Cmd.IntValue("max-jump", 0, 100000, DefaultMaxJump));
    if (Cmd.Has("max-jump"))
        throw EUsage("--max-jump applies to tactics files only");
    // One reading of the image; the core says which entry hides which.
    TAdfImageData Data;
    try {
        Data = OnImage(Image, "", [&] { return ReadAdfImage(Real, false); });
    } catch (const EFOpenError&) {
        if (NamedAsImage(Image))
            throw;
        throw EFOpenError(InputName(Image) + " is neither a tactics file of 6,080 bytes nor a disk image of "
                                             "VORN! disk 1");
    }
    const std::vector<TAdfEntry> Entries = OnImage(Image, "", [&] { return ListAdfEntries(Data); });
    const std::vector<TTacticsEntryCheck> Checks = OnImage(Image, "", [&] { return CheckTacticsEntries(Data); });
    const size_t Bad = static_cast<size_t>(
        std::count_if(Checks.begin(), Checks.end(), [](const TTacticsEntryCheck& C) { return !Replaceable(C); }));
    if (Cmd.Has("json")) {
        TJson List = TJson::array();
        for (const TTacticsEntryCheck& C : Checks)
            List.push_back(CheckJson(C));
        WriteStdout(JsonText(TJson{{"image", InputName(Image)},
                                   {"directory_entries", Entries.size()},
                                   {"tactics_entries", Checks.size()},
                                   {"unusable", Bad},
                                   {"ok", Bad == 0},
                                   {"entries", List}}));
        return Bad == 0 ? 0 : 1;
    }
    std::string Out = InputName(Image) + ": VORN! disk 1 image, " + std::to_string(Entries.size()) +
                      " directory entries inside the image, " + std::to_string(Checks.size()) + " tactics entries\n";
    for (const TTacticsEntryCheck& C : Checks)
        Out += CheckLine(C) + "\n";
    Out += Bad == 0 ? "every tactics entry can be extracted and replaced\n"
                    : std::to_string(Bad) + " of " + std::to_string(Checks.size()) +
                          " tactics entries cannot be extracted or replaced\n";
    WriteStdout(Out);
    return Bad == 0 ? 0 : 1;
}
