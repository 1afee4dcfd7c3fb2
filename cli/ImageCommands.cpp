// The commands on disk images: the same operations the maintenance dialog
// runs, without the questions.
#include "CommandLine.h"
#include "Commands.h"

#include "diskimage/AdfImage.h"
#include "platform/Errors.h"
#include "platform/Paths.h"
#include "tactics/Common.h"

#include <cwchar>

namespace {

// Names come from the image: control characters (a tab or a newline would
// break the line format, an escape sequence would reach the terminal) and the
// backslash itself are shown as \xNN.
std::string Printable(const std::string& Name)
{
    static const char Hex[] = "0123456789ABCDEF";
    std::string R;
    for (unsigned char C : Name) {
        if (C < 0x20 || C == 0x7F || C == '\\') {
            R += "\\x";
            R += Hex[C >> 4];
            R += Hex[C & 15];
        } else {
            R += static_cast<char>(C);
        }
    }
    return R;
}

// Characters, not bytes, as the dialog's field counts them.
size_t CharacterCount(const std::string& S)
{
    std::mbstate_t State{};
    size_t Count = 0;
    for (size_t I = 0; I < S.size(); ++Count) {
        const size_t N = std::mbrlen(S.data() + I, S.size() - I, &State);
        if (N == static_cast<size_t>(-1) || N == static_cast<size_t>(-2) || N == 0) {
            State = std::mbstate_t{};
            ++I;
        } else {
            I += N;
        }
    }
    return Count;
}

std::string CheckLine(const TTacticsEntryCheck& C)
{
    std::string S = "entry " + std::to_string(C.Position) + " " + Printable(C.Name) + ": size " +
                    std::to_string(C.Size) + ", data " + (C.DataInside ? "inside" : "outside") +
                    " the image, name of " + std::to_string(C.Name.size()) + " characters, " +
                    std::to_string(C.References) + (C.References == 1 ? " reference" : " references");
    std::string Problems;
    if (!C.SizeIsTactics)
        Problems += ", size is not 6080";
    if (!C.DataInside)
        Problems += ", data reach past the end of the image";
    if (C.DataOverDirectory)
        Problems += ", data lie over the directory";
    if (!C.NineCharacters)
        Problems += C.Name.size() < ReplaceableNameLength ? ", name shorter than nine characters"
                                                          : ", name longer than nine characters";
    if (C.HiddenBy != 0)
        return S + ": cannot be extracted or replaced (entry " + std::to_string(C.HiddenBy) +
               " has the same name)";
    const bool Extractable = C.Extractable;
    if (Extractable && C.Replaceable)
        S += C.NineCharacters ? ": ok" : ": ok (references are padded with zero bytes when replaced)";
    else
        S += std::string(": cannot be ") + (Extractable ? "replaced" : "extracted or replaced") + " (" +
             Problems.substr(2) + ")";
    return S;
}

} // namespace

int CmdList(const TArgs& Args)
{
    const TCommandLine Cmd(Args, {{"--all", false}}, 1, 1);
    std::string Out;
    if (Cmd.Has("--all")) {
        const std::vector<TAdfEntry> Entries = ListAdfEntries(Cmd.Arg(0));
        for (size_t I = 0; I < Entries.size(); ++I)
            Out += std::to_string(I + 1) + "\t" + Printable(Entries[I].Name) + "\t" +
                   std::to_string(Entries[I].Start) + "\t" + std::to_string(Entries[I].Size) + "\n";
    } else {
        for (const std::string& Name : ListTacticsEntries(Cmd.Arg(0)))
            Out += Printable(Name) + "\n";
    }
    WriteStdout(Out);
    return 0;
}

int CmdExtract(const TArgs& Args)
{
    const TCommandLine Cmd(Args, {}, 3, 3);
    ExtractTactics(Cmd.Arg(0), TacticsEntrySelection(Cmd.Arg(1)), Cmd.Arg(2));
    return 0;
}

int CmdInsert(const TArgs& Args)
{
    const TCommandLine Cmd(Args, {}, 4, 4);
    const std::string ShortName = AnsiLowerCase(Trim(Cmd.Arg(3)));
    if (CharacterCount(ShortName) > ShortNameLength)
        throw EUsage("NAME must be at most five characters");
    // The dialog's preparation: the file is read and checked first, then the
    // name, written one byte a character as the dialog writes it.
    const TInsertion Insertion = PrepareInsertion(Cmd.Arg(2), ShortName);
    InsertTactics(Cmd.Arg(0), TacticsEntrySelection(Cmd.Arg(1)), Insertion.FileOrder, Insertion.ShortName);
    return 0;
}

int CmdCheck(const TArgs& Args)
{
    const TCommandLine Cmd(Args, {}, 1, 1);
    const std::string& Image = Cmd.Arg(0);
    const TAdfImageData Data = ReadAdfImage(Image, false);
    const std::vector<TAdfEntry> Entries = ListAdfEntries(Data);
    const std::vector<TTacticsEntryCheck> Checks = CheckTacticsEntries(Data);
    std::string Out = Image + ": VORN! disk 1 image, " + std::to_string(Entries.size()) +
                      " directory entries inside the image, " + std::to_string(Checks.size()) +
                      " tactics entries\n";
    size_t Bad = 0;
    for (const TTacticsEntryCheck& C : Checks) {
        if (C.HiddenBy != 0 || !(C.Extractable && C.Replaceable))
            ++Bad;
        Out += CheckLine(C) + "\n";
    }
    Out += Bad == 0 ? "every tactics entry can be extracted and replaced\n"
                    : std::to_string(Bad) + " of " + std::to_string(Checks.size()) +
                          " tactics entries cannot be extracted or replaced\n";
    WriteStdout(Out);
    return Bad == 0 ? 0 : 1;
}
