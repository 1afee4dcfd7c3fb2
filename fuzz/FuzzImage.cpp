/*
 * Turns fuzz input into a disk image and reads the game's directory from it without the program's
 * code, so each target can check the program's results and errors against it. DecodeImage builds
 * the image and ReadOracle fills a TOracle with its header and entries. ExpectedOpen,
 * OracleDataProblems and OracleNameProblems decide which refusals go into a TRefusals, and Outcome
 * checks whatever the operation threw against them. ExpectInsertion writes a successful insertion
 * into an image.
 */
#include "FuzzImage.h"

#include "diskimage/AdfImage.h"
#include "platform/Errors.h"

#include <algorithm>
#include <cstring>
#include <utility>

// Once the input runs out, each further take yields 0 and moves nothing, so a short input reads as
// zero-filled.
uint8_t TakeByte(const uint8_t*& P, size_t& N)
{
    if (N == 0)
        return 0;
    --N;
    return *P++;
}

std::string TakeBytes(const uint8_t*& P, size_t& N, size_t Count)
{
    // Clamped to what is left: asking for 10 with 4 left returns those 4 and leaves N at 0.
    Count = std::min(Count, N);
    std::string S(reinterpret_cast<const char*>(P), Count);
    P += Count;
    N -= Count;
    return S;
}

void DecodeImage(const uint8_t* P, size_t N, Bytes& Image)
{
    const uint8_t Shape = TakeByte(P, N);
    // Shapes 3, 7, 11 and so on: the raw input after the shape byte is the image, of any size.
    if ((Shape & 3) == 3) {
        Image.assign(P, P + N);
        return;
    }
    size_t Size = ImageSize;
    if ((Shape & 3) == 2)
        Size = (Shape & 4) ? ImageSize + 1 : ImageSize - 1;
    Image.assign(Size, 0);
    // The upper nibble counts 4-byte words: shape 0x20 takes the last 8 input bytes and puts them
    // at the very end of the image.
    const size_t Tail = std::min<size_t>(N, (Shape >> 4) * 4u);
    std::copy(P + N - Tail, P + N, Image.end() - static_cast<ptrdiff_t>(Tail));
    N -= Tail;
    const size_t Base = (Shape & 8) ? 0 : DirectoryOffset;
    // With shape 0x20 and 100 bytes after it, the 8-byte tail ends the image and the other 92 go
    // in from byte 1024; the body is cut so it never runs into the tail.
    const size_t Body = std::min(N, Size - Base - Tail);
    std::copy(P, P + Body, Image.begin() + static_cast<ptrdiff_t>(Base));
}

std::string UpperAscii(std::string S)
{
    for (char& C : S)
        if (C >= 'a' && C <= 'z')
            C = static_cast<char>(C - 'a' + 'A');
    return S;
}

bool MatchesUpper(const uint8_t* P, const std::string& Upper)
{
    for (size_t I = 0; I < Upper.size(); ++I) {
        const uint8_t C = (P[I] >= 'a' && P[I] <= 'z') ? P[I] - 'a' + 'A' : P[I];
        if (C != static_cast<uint8_t>(Upper[I]))
            return false;
    }
    return true;
}

void ReadOracle(const Bytes& Image, TOracle& O)
{
    O.Valid = false;
    O.Count = 0;
    O.DirInside = false;
    O.Entries.clear();
    if (Image.size() != ImageSize)
        return;
    const std::string Header(reinterpret_cast<const char*>(&Image[DirectoryOffset]), 10);
    // The ten bytes include the terminating zero, so "disk1.dskx" does not match.
    O.Valid = UpperAscii(Header) == std::string("DISK1.DSK\0", 10);
    if (!O.Valid)
        return;
    O.Count = (Image[DirectoryOffset + 12] << 8) | Image[DirectoryOffset + 13];
    // Count 3 needs 1088 <= 901,120; entries are read only when the whole table lies inside.
    O.DirInside = DirectoryOffset + 16 + 16 * static_cast<size_t>(O.Count) <= ImageSize;
    if (!O.DirInside)
        return;
    O.Entries.resize(O.Count);
    for (size_t I = 1; I <= O.Count; ++I) {
        const size_t At = DirectoryOffset + 16 * I;
        TOracleEntry& E = O.Entries[I - 1];
        const char* Name = reinterpret_cast<const char*>(&Image[At]);
        // A name with no zero in its 12 bytes keeps all 12.
        E.Name.assign(Name, std::find(Name, Name + 12, '\0'));
        E.Upper = UpperAscii(E.Name);
        E.Start = (Image[At + 12] << 8) | Image[At + 13];
        E.Size = (Image[At + 14] << 8) | Image[At + 15];
        E.Offset = At;
    }
}

std::vector<std::string> TOracle::TacticsNames() const
{
    std::vector<std::string> Names;
    for (const TOracleEntry& E : Entries)
        if (E.Upper.find(".TAC") != std::string::npos)
            Names.push_back(E.Upper);
    return Names;
}

int TOracle::Find(const std::string& Selected) const
{
    const std::string Wanted = UpperAscii(Selected);
    for (size_t I = 0; I < Entries.size(); ++I)
        if (Entries[I].Upper == Wanted)
            return static_cast<int>(I);
    return -1;
}

bool IsProgramError(const std::exception& E)
{
    return dynamic_cast<const Exception*>(&E) != nullptr;
}

std::vector<size_t> FindReferencesTo(const Bytes& Image, const std::string& UpperName)
{
    const std::string Ref = "[DISK1]" + UpperName;
    std::vector<size_t> Found;
    if (Image.size() < Ref.size() + 1)
        return Found;
    // Last is the last start at which the zero byte after the reference still lies inside the
    // image.
    const size_t Last = Image.size() - Ref.size() - 1;
    for (size_t K = 0; K <= Last; ++K) {
        // Jumps to the next '['; the loop's ++K then moves past it.
        const void* Next = std::memchr(&Image[K], '[', Last - K + 1);
        if (!Next)
            break;
        K = static_cast<size_t>(static_cast<const uint8_t*>(Next) - Image.data());
        if (Image[K + Ref.size()] == 0 && MatchesUpper(&Image[K], Ref))
            Found.push_back(K);
    }
    return Found;
}

std::map<std::string, size_t> CountReferences(const Bytes& Image)
{
    const std::string Prefix = "[DISK1]";
    std::map<std::string, size_t> Counts;
    for (size_t K = 0; K + Prefix.size() < Image.size(); ++K) {
        const void* Next = std::memchr(&Image[K], '[', Image.size() - Prefix.size() - K);
        if (!Next)
            break;
        K = static_cast<size_t>(static_cast<const uint8_t*>(Next) - Image.data());
        if (!MatchesUpper(&Image[K], Prefix))
            continue;
        // The name runs to the next zero, which must lie inside the image.
        const size_t Begin = K + Prefix.size();
        // 13 bytes hold a name of up to 12 plus its zero; with no zero there, the reference counts
        // for no name.
        const size_t Span = std::min<size_t>(13, Image.size() - Begin);
        const void* Zero = std::memchr(&Image[Begin], 0, Span);
        if (Zero)
            ++Counts[UpperAscii(std::string(reinterpret_cast<const char*>(&Image[Begin]),
                                            static_cast<const uint8_t*>(Zero) - &Image[Begin]))];
    }
    return Counts;
}

std::string TrimBlanks(const std::string& S)
{
    size_t First = 0;
    size_t Last = S.size();
    // Every byte up to and including the space, controls and zero among them, counts as blank.
    while (First < Last && static_cast<unsigned char>(S[First]) <= ' ')
        ++First;
    while (Last > First && static_cast<unsigned char>(S[Last - 1]) <= ' ')
        --Last;
    return S.substr(First, Last - First);
}

void ExpectInsertion(Bytes& Image, const TOracleEntry& Entry, const Bytes& Tactics, const std::string& Short)
{
    // The data goes in first, so references inside the new data are rewritten too.
    std::copy(Tactics.begin(), Tactics.end(), Image.begin() + Entry.Start * 32u);
    std::string NewName = TrimBlanks(Short);
    // Pads or cuts to five: " ab " becomes "ab   ", "abcdefg" becomes "abcde"; with ".tac" that
    // makes nine bytes.
    NewName.resize(5, ' ');
    NewName += ".tac";
    std::memcpy(&Image[Entry.Offset], NewName.data(), 9);
    Image[Entry.Offset + 9] = 0;

    const std::string New = "[disk1]" + NewName;
    const size_t OldLength = 7 + Entry.Upper.size();
    for (size_t K : FindReferencesTo(Image, Entry.Upper)) {
        std::fill(Image.begin() + K, Image.begin() + K + OldLength, 0);
        std::memcpy(&Image[K], New.data(), New.size());
    }
}

const char* const ImagePath = "disk1.adf";

unsigned OracleDataProblems(const TOracleEntry& E, uint32_t Count)
{
    const size_t Begin = E.Start * size_t{32};
    unsigned Problems = 0;
    if (E.Size != TacSize)
        Problems |= epSize;
    if (Begin + TacSize > ImageSize)
        Problems |= epOutside;
    // The directory runs from 1024 up to 1040 + 16 * Count; Start 32 gives Begin 1024, so
    // epOverDirectory.
    if (Begin < DirectoryOffset + 16 + 16 * size_t{Count} && Begin + TacSize > DirectoryOffset)
        Problems |= epOverDirectory;
    return Problems;
}

unsigned OracleNameProblems(const TOracleEntry& E)
{
    return E.Name.size() < 9 ? epShortName : 0u;
}

TOpen ExpectedOpen(const TOracle& O)
{
    // Order matters: an invalid header wins over a zero count, and a zero count over a table past
    // the end.
    if (!O.Valid)
        return TOpen::NotValid;
    if (O.Count == 0)
        return TOpen::NoFiles;
    if (!O.DirInside)
        return TOpen::PastEnd;
    return TOpen::Ok;
}

bool TRefusals::AddOpen(TOpen Open)
{
    switch (Open) {
    case TOpen::NotValid:
        Add(TRefusals::Open, std::string(ImagePath) + " is not a valid ADF file of VORN! Disk 1");
        return false;
    case TOpen::NoFiles:
        Add(TRefusals::Open, "ADF File contains no files!");
        return false;
    case TOpen::PastEnd:
        AddPastEnd();
        return false;
    case TOpen::Ok:
        break;
    }
    return true;
}

bool TRefusals::Allows(const std::exception& E) const
{
    // A read error is allowed only when the past-end refusal was added and its code is 100.
    if (const auto* Io = dynamic_cast<const EInOutError*>(&E))
        return FPastEnd && Io->ErrorCode() == 100;
    TKind Kind;
    if (dynamic_cast<const EFOpenError*>(&E))
        Kind = Open;
    else if (dynamic_cast<const ERangeError*>(&E))
        Kind = Range;
    else
        return false;
    // A message is read as C text: a name holding a zero byte (which no
    // caller can hand over) ends it there.
    for (const auto& A : FAllowed)
        if (A.first == Kind && std::strcmp(A.second.c_str(), E.what()) == 0)
            return true;
    return false;
}

bool ImageHolds(const Bytes& Image, size_t Offset, const void* Data, size_t Size)
{
    // Comparing Size with the room left, not Offset + Size with the size, keeps the sum from
    // overflowing.
    return Offset <= Image.size() && Size <= Image.size() - Offset &&
           std::memcmp(Image.data() + Offset, Data, Size) == 0;
}

void PreferQuickInputs(int& Argc, char**& Argv)
{
    // Static, so the argument pointers stay valid after return, since the flags are read after
    // this call.
    static std::vector<char*> Args;
    static char Flag[] = "-entropic_scale_per_exec_time=1";
    Args.assign(Argv, Argv + Argc);
    // After the program name at index 0, so any flag given on the command line comes later and
    // wins.
    Args.insert(Args.begin() + (Args.empty() ? 0 : 1), Flag);
    // A null ends the array as it ends argv, but Argc leaves it out.
    Args.push_back(nullptr);
    Argc = static_cast<int>(Args.size() - 1);
    Argv = Args.data();
}
