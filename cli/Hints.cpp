/*
 * Builds the tool's failure hints and warnings. HintedMessage first sorts the arguments with
 * SplitArgs. It then tries its checks in a fixed order (an image given out of place, a missing
 * extract entry, a folder or missing folder behind a named file, JSON and tactics files swapped)
 * and returns the first hint that applies, or the message unchanged. NearestName picks a candidate
 * by a unique prefix or by an edit distance that counts adjacent swaps as one edit. MatchEntryName
 * and StoredEntryName match typed entry names against padded stored ones and fall back to the
 * typed name on any failure. The warning builders collect lines, and PrintWarnings caps how many
 * reach standard error.
 */
#include "Hints.h"

#include "Names.h"
#include "Streams.h"

#include "diskimage/AdfImage.h"
#include "platform/FileIO.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cerrno>
#include <sys/stat.h>

namespace {

// Edit distance with swapped neighbours counted as one edit ("exprot").
size_t Distance(const std::string& A, const std::string& B)
{
    std::vector<std::vector<size_t>> D(A.size() + 1, std::vector<size_t>(B.size() + 1));
    for (size_t I = 0; I <= A.size(); ++I)
        D[I][0] = I;
    for (size_t J = 0; J <= B.size(); ++J)
        D[0][J] = J;
    for (size_t I = 1; I <= A.size(); ++I)
        for (size_t J = 1; J <= B.size(); ++J) {
            const size_t Cost = A[I - 1] == B[J - 1] ? 0 : 1;
            D[I][J] = std::min({D[I - 1][J] + 1, D[I][J - 1] + 1, D[I - 1][J - 1] + Cost});
            // An adjacent swap costs one edit from two steps back, so "exprot" against "export"
            // gives 1 instead of 2.
            if (I > 1 && J > 1 && A[I - 1] == B[J - 2] && A[I - 2] == B[J - 1])
                D[I][J] = std::min(D[I][J], D[I - 2][J - 2] + 1);
        }
    return D[A.size()][B.size()];
}

bool IsRegularFile(const std::string& Path)
{
    struct stat St;
    return stat(Path.c_str(), &St) == 0 && S_ISREG(St.st_mode);
}

// Whether the system says that nothing is there: a folder it cannot read
// (an I/O error, no permission) is not a missing one.
bool IsMissing(const std::string& Path)
{
    struct stat St;
    // ENOTDIR covers a path component that is a file; any other stat failure, such as EACCES, does
    // not count as missing, so MissingFolder stops there.
    return stat(Path.c_str(), &St) != 0 && (errno == ENOENT || errno == ENOTDIR);
}

bool IsDiskImage(const std::string& Path)
{
    // A path that is not a regular file is refused before it is read. After that, any exception
    // from reading or validating means the file is not an image.
    if (!IsRegularFile(Path))
        return false;
    try {
        ValidateAdfImage(ReadAdfImage(Path, false));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool EndsWithAdf(const std::string& Path)
{
    // The name must be longer than 4, so ".adf" alone does not count; the suffix is compared in
    // upper case.
    return Path.size() > 4 && AsciiUpperCase(Path.substr(Path.size() - 4)) == ".ADF";
}

// The first bytes of a file, at most Count.
std::string Head(const std::string& Path, size_t Count)
{
    std::string Bytes;
    if (FILE* F = std::fopen(Path.c_str(), "rb")) {
        Bytes.resize(Count);
        // The buffer shrinks to what fread returned, so a short file gives fewer bytes and a file
        // that cannot be opened gives "".
        Bytes.resize(std::fread(&Bytes[0], 1, Count, F));
        std::fclose(F);
    }
    return Bytes;
}

off_t FileSize(const std::string& Path)
{
    struct stat St;
    return stat(Path.c_str(), &St) == 0 ? St.st_size : -1;
}

bool LooksLikeJson(const std::string& Path)
{
    const std::string Start = Head(Path, 64);
    const size_t First = Start.find_first_not_of(" \t\r\n");
    // Only the first 64 bytes count: leading whitespace and then '{' or '[' means JSON, while an
    // empty or all-blank head does not.
    return First != std::string::npos && (Start[First] == '{' || Start[First] == '[');
}

bool LooksLikeTacticsFile(const std::string& Path)
{
    // A tactics file is recognised by its exact size alone, unless its text starts like JSON.
    return FileSize(Path) == TacticsFileSize && !LooksLikeJson(Path);
}

// The options of every command that take a value apart ("-o OUT").
bool TakesValue(const std::string& Option)
{
    static const char* const Valued[] = {"-o", "--output", "--state", "--zone", "--frame", "--scale"};
    return std::find_if(std::begin(Valued), std::end(Valued), [&](const char* V) { return Option == V; }) !=
           std::end(Valued);
}

// The positional arguments, and every file name given (option values too).
void SplitArgs(const TArgs& Args, TArgs& Positional, TArgs& Names)
{
    bool Options = true;
    for (size_t I = 0; I < Args.size(); ++I) {
        const std::string& A = Args[I];
        if (Options && A == "--") {
            Options = false;
        } else if (Options && A.size() > 1 && A[0] == '-') {
            // A valued option followed by an argument takes that argument as a name and skips it
            // as a positional. "--output=x" and "-ox" yield their attached value, and a trailing
            // "-o" yields nothing.
            if (TakesValue(A) && I + 1 < Args.size())
                Names.push_back(Args[++I]);
            else if (A.compare(0, 9, "--output=") == 0)
                Names.push_back(A.substr(9));
            else if (A.size() > 2 && A[1] == 'o')
                Names.push_back(A.substr(2));
        } else {
            Positional.push_back(A);
            Names.push_back(A);
        }
    }
}

// The first folder on the way to Path that does not exist, or "" when its
// folder exists.
std::string MissingFolder(const std::string& Path)
{
    std::string Missing;
    // The walk goes up while each folder is missing and keeps the last one found, the missing
    // folder nearest the root. The check for "/" ends the walk there whatever ExtractFileDir
    // returns for it.
    for (std::string Dir = ExtractFileDir(Path); !Dir.empty() && IsMissing(Dir); Dir = ExtractFileDir(Dir)) {
        Missing = Dir;
        if (Dir == "/")
            break;
    }
    return Missing;
}

bool StartsWith(const std::string& S, const std::string& Prefix)
{
    return S.compare(0, Prefix.size(), Prefix) == 0;
}

bool IsImageCommand(const std::string& Name)
{
    return Name == "extract" || Name == "insert" || Name == "put";
}

std::string FileHint(const std::string& Name, const std::string& Message)
{
    // Standard input or output and empty names are never looked up on disk.
    if (Name == "-" || Name.empty())
        return "";
    // A file hint is given only when the message starts by naming this file, so a failure about
    // another file is left alone.
    const bool Named = StartsWith(Message, Name + ": ") || StartsWith(Message, Name + " is not a valid");
    if (!Named)
        return "";
    // An existing folder is reported before any missing parent folder is looked for.
    if (DirectoryExists(Name))
        return Name + " is a folder, not a file";
    const std::string Missing = MissingFolder(Name);
    if (!Missing.empty())
        return Name + ": the folder " + Missing + " does not exist";
    return "";
}

// The image's tactics entries, as list prints them, for a message on an
// entry that is not there ("" when the image cannot be listed).
std::string EntriesOf(const std::string& Image)
{
    std::vector<std::string> Names;
    try {
        Names = ListTacticsEntries(Image);
    } catch (const std::exception&) {
        return "";
    }
    // A later entry of a name already listed cannot be reached by it.
    std::vector<std::string> Seen;
    // This keeps the first occurrence of each name in list order.
    for (const std::string& Name : Names)
        if (std::find(Seen.begin(), Seen.end(), Name) == Seen.end())
            Seen.push_back(Name);
    Names.swap(Seen);
    constexpr size_t Shown = 30;
    std::string S;
    // At most 30 names are listed and the rest counted: 35 distinct entries print 30 and then "
    // and 5 more".
    for (size_t I = 0; I < Names.size() && I < Shown; ++I) {
        const std::string Name = PrintableName(Names[I]);
        // A name made only of upper-case letters, digits, '.', '_' and '-' prints bare; any other,
        // such as a padded name with spaces, is quoted.
        const bool Plain = Name.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-") == std::string::npos;
        S += (I ? ", " : "") + (Plain ? Name : "'" + Name + "'");
    }
    if (Names.size() > Shown)
        S += " and " + std::to_string(Names.size() - Shown) + " more";
    return S;
}

} // namespace

std::string NearestName(const std::string& Typed, const std::vector<std::string>& Names)
{
    const auto Lower = [](std::string S) {
        std::transform(S.begin(), S.end(), S.begin(), [](unsigned char C) { return std::tolower(C); });
        return S;
    };
    const std::string Key = Lower(Typed);
    // A beginning of one name (and no other's) is that name.
    const auto Begins = [&](const std::string& Name) { return Key.size() >= 2 && StartsWith(Lower(Name), Key); };
    // The prefix rule needs at least two typed characters and exactly one name starting with them:
    // "li" picks "list" only if no other name begins with "li".
    if (std::count_if(Names.begin(), Names.end(), Begins) == 1)
        return *std::find_if(Names.begin(), Names.end(), Begins);
    std::string Best;
    // Starting at 3 admits only distances 0 to 2, and the strict comparison keeps the earliest
    // name on a tie.
    size_t BestDistance = 3;
    for (const std::string& Name : Names) {
        const size_t D = Distance(Key, Lower(Name));
        // Close enough to be meant: at most two edits, fewer than half the name.
        if (D < BestDistance && 2 * D < Name.size()) {
            Best = Name;
            BestDistance = D;
        }
    }
    return Best;
}

std::string NearestCommand(const std::string& Typed)
{
    // "help" is a candidate alongside the command table.
    std::vector<std::string> Names{"help"};
    for (size_t I = 0; I < CommandCount; ++I)
        Names.push_back(Commands[I].Name);
    return NearestName(Typed, Names);
}

std::string HintedMessage(const TCommand& C, const TArgs& Args, const std::string& Message)
{
    TArgs Positional, Names;
    SplitArgs(Args, Positional, Names);
    const std::string Name = C.Name;

    // The image given after the entry or the file.
    if (IsImageCommand(Name) && Positional.size() >= 2 && Positional[0] != "-" && !IsDiskImage(Positional[0]) &&
        std::any_of(Positional.begin() + 1, Positional.end(),
                    [](const std::string& P) { return IsDiskImage(P) || EndsWithAdf(P); }))
        return Positional[0] + " is not a disk image: the image comes first (" + Program + " " + C.Usage + ")";

    // An entry that is not there: the ones that are.
    if (Name == "extract" && StartsWith(Message, "Cannot find Tactics file ") && !Positional.empty() &&
        Positional[0] != "-") {
        // A listing failure gives "", and the message then goes on to the later checks unchanged.
        const std::string Entries = EntriesOf(Positional[0]);
        if (!Entries.empty())
            return Message + "; its tactics entries: " + Entries;
    }

    // Names also holds option values such as OUT, so a missing output folder is hinted too; the
    // first name that yields a hint wins.
    for (const std::string& N : Names) {
        const std::string Hint = FileHint(N, Message);
        if (!Hint.empty())
            return Hint;
    }

    // A tactics file where JSON belongs, and the other way round.
    if (!Positional.empty() && Positional[0] != "-" && IsRegularFile(Positional[0])) {
        const std::string& In = Positional[0];
        if (Name == "import" && LooksLikeTacticsFile(In))
            return In + " looks like a tactics file, not JSON: '" + Program + " export " + In +
                   "' writes its JSON, and import reads that back";
        // For the commands that read a tactics file, a file that is not tactics-sized and starts
        // like JSON gets the hint appended to the original message.
        if ((Name == "export" || Name == "mirror" || Name == "render" || Name == "sheet" || Name == "diff" ||
             Name == "stats" || Name == "roles" || Name == "blend" || Name == "matchup") &&
            FileSize(In) != TacticsFileSize && LooksLikeJson(In))
            return Message + " (it looks like JSON: '" + Program + " import " + In +
                   " FILE' writes a tactics file from it)";
    }
    return Message;
}

std::string UnpaddedEntryName(const std::string& UpperName)
{
    std::string S = UpperName;
    const size_t Tac = S.find(".TAC");
    if (Tac == std::string::npos)
        return S;
    // This steps back over the spaces just before the first ".TAC" and erases them, so "ATT  .TAC"
    // becomes "ATT.TAC"; a name without ".TAC" comes back as is.
    size_t Start = Tac;
    while (Start > 0 && S[Start - 1] == ' ')
        --Start;
    return S.erase(Start, Tac - Start);
}

std::string MatchEntryName(const std::vector<std::string>& UpperNames, const std::string& Selected)
{
    // An exact match wins over a padding match, so a name stored both ways resolves to the
    // spelling typed.
    if (std::find(UpperNames.begin(), UpperNames.end(), Selected) != UpperNames.end())
        return Selected;
    const std::string Unpadded = UnpaddedEntryName(Selected);
    for (const std::string& N : UpperNames)
        if (UnpaddedEntryName(N) == Unpadded)
            return N;
    return Selected;
}

std::string StoredEntryName(const std::string& ImagePath, const std::string& Selected)
{
    try {
        // Any failure to read the image leaves Selected as typed, so the operation itself reports
        // the problem.
        return StoredEntryName(ReadAdfImage(ImagePath, false), Selected);
    } catch (const std::exception&) {
        return Selected;
    }
}

std::string StoredEntryName(const TAdfImageData& Image, const std::string& Selected)
{
    try {
        return MatchEntryName(ListTacticsEntries(Image), Selected);
    } catch (const std::exception&) {
        return Selected;
    }
}

namespace {

std::string Position(const tPitchPoint& P)
{
    return std::to_string(P.X) + "," + std::to_string(P.Y);
}

} // namespace

std::vector<std::string> OffPitchWarnings(const tTactics& Tactics)
{
    std::vector<std::string> Lines;
    // Frames form the outer loop, so warnings come in frame order. Frames print 1-based, and
    // player index P prints as shirt P + 2, so index 0 is shirt 2.
    for (int F = 0; F < FrameCount; ++F)
        for (int P = 0; P < PlayerCount; ++P) {
            const tPitchPoint& Pt = Tactics.Points[P][F];
            if (Pt.X < PitchBounds.Left || Pt.X > PitchBounds.Right || Pt.Y < PitchBounds.Top ||
                Pt.Y > PitchBounds.Bottom)
                Lines.push_back("frame " + std::to_string(F + 1) + ", shirt " + std::to_string(P + 2) + ": " +
                                Position(Pt) + " lies off the pitch (x 0 to 912, y 0 to 1392); written as given");
        }
    return Lines;
}

std::vector<std::string> OutsidePictureWarnings(const tTactics& Tactics, int Frame, const TRect& PitchRect, int W,
                                                int H)
{
    std::vector<std::string> Lines;
    for (int P = 0; P < PlayerCount; ++P) {
        // Frame is 1-based here, unlike F above. A player is outside when its mapped centre is not
        // within 0..W-1 by 0..H-1.
        const tPitchPoint& Pt = Tactics.Points[P][Frame - 1];
        // Mapped as the painter maps it.
        const tPitchPoint V = MapPoint(Pt, PitchBounds, PitchRect);
        const int X = V.X, Y = V.Y;
        if (X < 0 || X >= W || Y < 0 || Y >= H)
            Lines.push_back("frame " + std::to_string(Frame) + ", shirt " + std::to_string(P + 2) + " at " +
                            Position(Pt) + " falls outside the picture");
    }
    return Lines;
}

void PrintWarnings(const std::vector<std::string>& Lines, size_t Max)
{
    // With 25 lines and Max 20, twenty lines print, then "and 5 more".
    for (size_t I = 0; I < Lines.size() && I < Max; ++I)
        std::fprintf(stderr, "%s: warning: %s\n", Program, Lines[I].c_str());
    if (Lines.size() > Max)
        std::fprintf(stderr, "%s: warning: and %zu more\n", Program, Lines.size() - Max);
}
