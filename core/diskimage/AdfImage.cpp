#include "AdfImage.h"

#include "BrexFat.h"

#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "platform/FileWrite.h"
#include "platform/Latin1Text.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cstring>

const char* const AdfDoneMessages[2] = {
    "The Tactics file has been sucessfully inserted into the ADF file", // amInsert
    "The Tactics have been sucessfully extracted",                      // amExtract
};

namespace {

const char* const Disk1Name = "DISK1.DSK";
const char* const ReferencePrefix = "[disk1]";

inline uint8_t FoldAscii(uint8_t C)
{
    return (C >= 'a' && C <= 'z') ? static_cast<uint8_t>(C - 'a' + 'A') : C;
}

std::string NotFoundMessage(const std::string& SelectedName)
{
    return FormatMessage("Cannot find Tactics file %s in ADF File", SelectedName);
}

std::string InvalidEntryMessage(const std::string& SelectedName)
{
    return FormatMessage("ADF File %s is an invalid Tactics file", SelectedName);
}

// Byte offset of entry Index (0-based) in the image.
uint64_t EntryOffset(size_t Index)
{
    return FatOffset + FatRecordSize * (static_cast<uint64_t>(Index) + 1);
}

uint64_t DataOffset(const tFatEntry& Entry)
{
    return static_cast<uint64_t>(FatStart(Entry)) * 32;
}

// Whether the entry's tactics data (6,080 bytes from Start) lie inside the
// image.
bool TacticsDataInside(const tFatEntry& Entry)
{
    return DataOffset(Entry) + TacticsFileSize <= AdfImageSize;
}

// Whether the entry's 6,080 bytes from Start would overlap the directory:
// its header and Count entries, bytes 1024 to 1040 + 16 x Count.
bool TacticsDataOverDirectory(const tFatEntry& Entry, uint16_t Count)
{
    const uint64_t Begin = DataOffset(Entry);
    return Begin < EntryOffset(Count) && Begin + TacticsFileSize > FatOffset;
}

// The "not a valid ADF file" refusal of an image of the wrong size or header.
EFOpenError NotDisk1(const std::string& ImagePath)
{
    return EFOpenError(FormatMessage("%s is not a valid ADF file of VORN! Disk 1", ImagePath));
}

// The directory header's entry count, from the image's bytes.
uint16_t CountOf(const TAdfImageData& Image)
{
    tFatHeader Header;
    std::memcpy(&Header, Image.Data.data() + FatOffset, sizeof Header);
    return FatCount(Header);
}

std::string NoTacticsMessage(const std::string& ImagePath)
{
    return FormatMessage("Unable to find any Tactics files in %s", ImagePath);
}

} // namespace

uint16_t FatCount(const tFatHeader& Header)
{
    return BigEndianWord(Header.Count);
}

uint16_t FatStart(const tFatEntry& Entry)
{
    return BigEndianWord(Entry.Start);
}

uint16_t FatSize(const tFatEntry& Entry)
{
    return BigEndianWord(Entry.Size);
}

std::string FatEntryName(const tFatEntry& Entry)
{
    size_t Length = 0;
    while (Length < FatNameLength && Entry.Name[Length] != 0)
        ++Length;
    return std::string(reinterpret_cast<const char*>(Entry.Name), Length);
}

std::string FatEntryUpperName(const tFatEntry& Entry)
{
    return AsciiUpperCase(FatEntryName(Entry));
}

bool IsTacticsEntryName(const std::string& UpperName)
{
    return UpperName.find(".TAC") != std::string::npos;
}

bool IsDisk1Header(const uint8_t* Header)
{
    for (size_t I = 0; I < 9; ++I)
        if (FoldAscii(Header[I]) != static_cast<uint8_t>(Disk1Name[I]))
            return false;
    return Header[9] == 0;
}

namespace {

// The bytes of an open image as they are checked in memory: all of them when
// the file has an image's size, none otherwise, so that ValidateAdfImage
// refuses a file of another size without a byte read.
TAdfImageData ReadOpenImage(TBinaryFile& File)
{
    TAdfImageData Image;
    Image.Path = File.Path();
    if (File.Size() == AdfImageSize) {
        Image.Data.resize(AdfImageSize);
        File.Seek(0);
        File.BlockRead(Image.Data.data(), Image.Data.size());
    }
    return Image;
}

} // namespace

void OpenAdfImage(TBinaryFile& File, const std::string& ImagePath, bool ForWriting)
{
    // Writing holds the image's lock from this first read to the write.
    File.Open(ImagePath, ForWriting ? TBinaryFile::TMode::Update : TBinaryFile::TMode::ReadOnly);
    try {
        ValidateAdfImage(ReadOpenImage(File));
    } catch (...) {
        // The first error is the one to report.
        try {
            File.Close();
        } catch (...) {
        }
        throw;
    }
}

std::vector<tFatEntry> ReadAdfDirectory(TBinaryFile& File)
{
    return AdfDirectory(ReadOpenImage(File));
}

int FindFatEntry(const std::vector<tFatEntry>& Entries, const std::string& SelectedName)
{
    const std::string Wanted = AsciiUpperCase(SelectedName);
    for (size_t I = 0; I < Entries.size(); ++I)
        if (FatEntryUpperName(Entries[I]) == Wanted)
            return static_cast<int>(I);
    return -1;
}

size_t SelectFatEntry(const std::vector<tFatEntry>& Entries, const std::string& SelectedName)
{
    const int Index = FindFatEntry(Entries, SelectedName);
    if (Index < 0)
        throw ERangeError(NotFoundMessage(SelectedName));
    return static_cast<size_t>(Index);
}

std::string TacticsEntrySelection(const std::string& EntryName)
{
    const std::string Upper = AsciiUpperCase(EntryName);
    if (!IsTacticsEntryName(Upper))
        throw ERangeError(NotFoundMessage(Upper));
    return Upper;
}

std::vector<std::string> TacticsEntryNames(const std::vector<tFatEntry>& Entries)
{
    std::vector<std::string> Names;
    for (const tFatEntry& Entry : Entries) {
        std::string Name = FatEntryUpperName(Entry);
        if (IsTacticsEntryName(Name))
            Names.push_back(std::move(Name));
    }
    return Names;
}

// ---- Problems ----

unsigned DataProblems(const tFatEntry& Entry, uint16_t Count)
{
    unsigned Problems = 0;
    if (FatSize(Entry) != TacticsFileSize)
        Problems |= epSize;
    if (!TacticsDataInside(Entry))
        Problems |= epOutside;
    if (TacticsDataOverDirectory(Entry, Count))
        Problems |= epOverDirectory;
    return Problems;
}

unsigned NameProblems(const tFatEntry& Entry)
{
    return FatEntryName(Entry).size() < ReplaceableNameLength ? epShortName : 0u;
}

void RefuseProblems(unsigned Problems, const std::string& SelectedName)
{
    if (Problems & (epSize | epOutside | epOverDirectory))
        throw ERangeError(InvalidEntryMessage(SelectedName));
    if (Problems & epShortName)
        throw ERangeError(FormatMessage(
            "Cannot replace %s in ADF File: its name is shorter than nine characters", SelectedName));
}

void CheckReplaceable(const tFatEntry& Entry, uint16_t Count, const std::string& SelectedName)
{
    RefuseProblems(DataProblems(Entry, Count) | NameProblems(Entry), SelectedName);
}

// ---- An image held in memory ----

namespace {

// A change of the image file through the one locked update of a file: read
// whole under the image's lock, checked, changed in memory by Change (which
// may refuse: nothing is written), and written back whole through the same
// open file, the lock held from the read to the write.
template <typename F>
void UpdateAdfImage(const std::string& ImagePath, F&& Change)
{
    UpdateFileLocked(ImagePath, AdfImageSize, [&](std::vector<uint8_t>& Bytes) {
        TAdfImageData Image;
        Image.Path = ImagePath;
        Image.Data = std::move(Bytes);
        ValidateAdfImage(Image);
        Change(Image);
        Bytes = std::move(Image.Data);
    });
}

} // namespace

TAdfImageData ReadAdfImage(const std::string& ImagePath, bool ForWriting)
{
    TBinaryFile File(ImagePath, ForWriting ? TBinaryFile::TMode::Update : TBinaryFile::TMode::ReadOnly);
    TAdfImageData Image = ReadOpenImage(File);
    ValidateAdfImage(Image);
    File.Close();
    return Image;
}

void ValidateAdfImage(const TAdfImageData& Image)
{
    // Any other size is refused without looking at a byte.
    if (Image.Data.size() != AdfImageSize || !IsDisk1Header(Image.Data.data() + FatOffset))
        throw NotDisk1(Image.Path);
}

std::vector<tFatEntry> AdfDirectory(const TAdfImageData& Image)
{
    ValidateAdfImage(Image);
    const uint16_t Count = CountOf(Image);
    if (Count == 0)
        throw EFOpenError("ADF File contains no files!");
    if (EntryOffset(Count) > AdfImageSize)
        throw EInOutError(100);
    std::vector<tFatEntry> Entries(Count);
    std::memcpy(Entries.data(), Image.Data.data() + EntryOffset(0), Entries.size() * sizeof(tFatEntry));
    return Entries;
}

std::vector<TAdfEntry> ListAdfEntries(const TAdfImageData& Image)
{
    const std::vector<tFatEntry> Entries = AdfDirectory(Image);
    std::vector<TAdfEntry> Result;
    Result.reserve(Entries.size());
    for (const tFatEntry& Entry : Entries)
        Result.push_back({FatEntryName(Entry), FatStart(Entry), FatSize(Entry)});
    return Result;
}

std::vector<std::string> ListTacticsEntries(const TAdfImageData& Image)
{
    std::vector<std::string> Names = TacticsEntryNames(AdfDirectory(Image));
    if (Names.empty())
        throw EFOpenError(NoTacticsMessage(Image.Path));
    return Names;
}

tTactics ExtractTactics(const TAdfImageData& Image, const std::string& SelectedName)
{
    const std::vector<tFatEntry> Entries = AdfDirectory(Image);
    const tFatEntry& Entry = Entries[SelectFatEntry(Entries, SelectedName)];
    const unsigned Problems = DataProblems(Entry, static_cast<uint16_t>(Entries.size()));
    // Data over the directory can be read; only writing them would harm.
    if (Problems & epSize)
        throw ERangeError(InvalidEntryMessage(SelectedName));
    if (Problems & epOutside)
        throw EInOutError(100);
    tTactics FileOrder;
    std::memcpy(&FileOrder, Image.Data.data() + DataOffset(Entry), TacticsFileSize);
    return FileOrder;
}

std::vector<TTacticsEntryCheck> CheckTacticsEntries(const TAdfImageData& Image)
{
    const std::vector<tFatEntry> Entries = AdfDirectory(Image);
    const uint16_t Count = static_cast<uint16_t>(Entries.size());
    const std::map<std::string, size_t> References =
        CountReferencesByName(Image.Data.data(), Image.Data.size(), FatNameLength);
    // The first entry of each name, which every operation by that name
    // reaches (FindFatEntry's rule, kept in one pass for long directories).
    std::map<std::string, size_t> FirstOfName;
    std::vector<TTacticsEntryCheck> Result;
    for (size_t I = 0; I < Entries.size(); ++I) {
        const tFatEntry& Entry = Entries[I];
        std::string Name = FatEntryUpperName(Entry);
        if (!IsTacticsEntryName(Name))
            continue;
        TTacticsEntryCheck Check;
        Check.Position = I + 1;
        const size_t Selected = FirstOfName.emplace(Name, I).first->second;
        Check.HiddenBy = Selected == I ? 0 : Selected + 1;
        Check.Problems = DataProblems(Entry, Count) | NameProblems(Entry);
        Check.Start = FatStart(Entry);
        Check.Size = FatSize(Entry);
        Check.SizeIsTactics = !(Check.Problems & epSize);
        Check.DataInside = DataOffset(Entry) + Check.Size <= AdfImageSize;
        Check.NineCharacters = Name.size() == ReplaceableNameLength;
        Check.DataOverDirectory = (Check.Problems & epOverDirectory) != 0;
        Check.Extractable = !(Check.Problems & (epSize | epOutside));
        Check.Replaceable = Check.Problems == 0;
        const auto Found = References.find(Name);
        Check.References = Found == References.end() ? 0 : Found->second;
        Check.Name = std::move(Name);
        Result.push_back(std::move(Check));
    }
    if (Result.empty())
        throw EFOpenError(NoTacticsMessage(Image.Path));
    return Result;
}

void ApplyInsertion(TAdfImageData& Image, const std::string& SelectedName, const tTactics& FileOrder,
                    const std::string& ShortName)
{
    const std::vector<tFatEntry> Entries = AdfDirectory(Image);
    const size_t Index = SelectFatEntry(Entries, SelectedName);
    ApplyInsertion(Image.Data.data(), Index, reinterpret_cast<const uint8_t*>(&FileOrder), SelectedName, ShortName);
}

// ---- Whole operations on an image file ----

std::vector<TAdfEntry> ListAdfEntries(const std::string& ImagePath)
{
    return ListAdfEntries(ReadAdfImage(ImagePath, false));
}

std::vector<std::string> ListTacticsEntries(const std::string& ImagePath)
{
    return ListTacticsEntries(ReadAdfImage(ImagePath, false));
}

std::vector<TTacticsEntryCheck> CheckTacticsEntries(const std::string& ImagePath)
{
    return CheckTacticsEntries(ReadAdfImage(ImagePath, false));
}

tTactics ExtractTacticsEntry(const std::string& ImagePath, const std::string& SelectedName)
{
    return ExtractTactics(ReadAdfImage(ImagePath, false), SelectedName);
}

void RefuseExtractionOverImage(const std::string& ImagePath, const std::string& TargetFile)
{
    // Replacing the image by its own entry would destroy the disk.
    if (SameFile(ImagePath, TargetFile))
        throw EInOutError(5);
}

void ExtractTactics(const std::string& ImagePath, const std::string& SelectedName, const std::string& TargetFile)
{
    const tTactics Data = ExtractTacticsEntry(ImagePath, SelectedName);
    RefuseExtractionOverImage(ImagePath, TargetFile);
    WriteFileWhole(TargetFile, &Data, sizeof Data);
}

EMissingShortName::EMissingShortName()
    : ERangeError("Please give the Tactics a name that will be used in VORN!")
{
}

EUnwritableShortName::EUnwritableShortName(const std::string& Name)
    : ERangeError(FormatMessage(
          "The name %s cannot be written in VORN!: use letters, digits and Western European characters only", Name))
{
}

TInsertion PrepareInsertion(const std::string& TacticsFile, const std::string& ShortNameUtf8)
{
    tTactics FileOrder;
    LoadTactics(TacticsFile, FileOrder, /*Swap=*/false);
    return PrepareInsertion(FileOrder, ShortNameUtf8);
}

TInsertion PrepareInsertion(const tTactics& FileOrder, const std::string& ShortNameUtf8)
{
    TInsertion Insertion{FileOrder, ShortNameToImageText(ShortNameUtf8)};
    if (Insertion.ShortName.empty())
        throw EMissingShortName();
    return Insertion;
}

void InsertTactics(const std::string& ImagePath, const std::string& SelectedName, const std::string& TacticsFile,
                   const std::string& ShortName)
{
    tTactics FileOrder;
    LoadTactics(TacticsFile, FileOrder, false);
    InsertTactics(ImagePath, SelectedName, FileOrder, ShortName);
}

void InsertTactics(const std::string& ImagePath, const std::string& SelectedName, const tTactics& FileOrder,
                   const std::string& ShortName)
{
    InsertTactics(ImagePath, [&](const TAdfImageData&) { return SelectedName; }, FileOrder, ShortName);
}

void InsertTactics(const std::string& ImagePath, const TEntryChoice& Choose, const tTactics& FileOrder,
                   const std::string& ShortName)
{
    NewTacticsName(ShortName);
    // Opened for writing first, so that an image the user may not change is
    // refused before any work is done.
    UpdateAdfImage(ImagePath,
                   [&](TAdfImageData& Image) { ApplyInsertion(Image, Choose(Image), FileOrder, ShortName); });
}

// ---- Replacing an entry's data in place (put) ----

namespace {

std::string ChangedMessage(const std::string& EntryName)
{
    return FormatMessage("Tactics file %s in ADF File has changed since it was opened: nothing was written",
                         EntryName);
}

// The entry a put writes, found and checked: the put's part of the
// insertion's rules.
TTacticsEntryState FindPutEntry(const TAdfImageData& Image, const std::string& EntryName)
{
    const std::string Selected = TacticsEntrySelection(EntryName);
    const std::vector<tFatEntry> Entries = AdfDirectory(Image);
    TTacticsEntryState State;
    State.Index = SelectFatEntry(Entries, Selected);
    State.Record = Entries[State.Index];
    RefuseProblems(DataProblems(State.Record, static_cast<uint16_t>(Entries.size())), Selected);
    std::memcpy(&State.FileOrder, Image.Data.data() + DataOffset(State.Record), TacticsFileSize);
    return State;
}

bool SameState(const TTacticsEntryState& A, const TTacticsEntryState& B)
{
    return A.Index == B.Index && std::memcmp(&A.Record, &B.Record, sizeof A.Record) == 0 &&
           std::memcmp(&A.FileOrder, &B.FileOrder, sizeof A.FileOrder) == 0;
}

} // namespace

TTacticsEntryState ReadTacticsEntry(const TAdfImageData& Image, const std::string& EntryName)
{
    return FindPutEntry(Image, EntryName);
}

TTacticsEntryState ReadTacticsEntry(const std::string& ImagePath, const std::string& EntryName)
{
    return ReadTacticsEntry(ReadAdfImage(ImagePath, false), EntryName);
}

void ApplyPut(TAdfImageData& Image, const std::string& EntryName, const tTactics& FileOrder,
              const TTacticsEntryState* Expected)
{
    TTacticsEntryState Found;
    try {
        Found = FindPutEntry(Image, EntryName);
    } catch (const ERangeError&) {
        // Renamed, resized or moved over the directory since it was opened.
        if (Expected)
            throw ERangeError(ChangedMessage(AsciiUpperCase(EntryName)));
        throw;
    }
    if (Expected && !SameState(Found, *Expected))
        throw ERangeError(ChangedMessage(AsciiUpperCase(EntryName)));
    std::memcpy(Image.Data.data() + DataOffset(Found.Record), &FileOrder, TacticsFileSize);
}

namespace {

void PutFile(const std::string& ImagePath, const std::string& EntryName, const tTactics& FileOrder,
             const TTacticsEntryState* Expected)
{
    // Opened for writing first, so that an image the user may not change is
    // refused before any work is done.
    UpdateAdfImage(ImagePath, [&](TAdfImageData& Image) { ApplyPut(Image, EntryName, FileOrder, Expected); });
}

} // namespace

void PutTactics(const std::string& ImagePath, const std::string& EntryName, const tTactics& FileOrder)
{
    PutFile(ImagePath, EntryName, FileOrder, nullptr);
}

void PutTactics(const std::string& ImagePath, const TEntryChoice& Choose, const tTactics& FileOrder)
{
    UpdateAdfImage(ImagePath, [&](TAdfImageData& Image) { ApplyPut(Image, Choose(Image), FileOrder, nullptr); });
}

void PutTactics(const std::string& ImagePath, const std::string& EntryName, const tTactics& FileOrder,
                TTacticsEntryState& Expected)
{
    PutFile(ImagePath, EntryName, FileOrder, &Expected);
    Expected.FileOrder = FileOrder;
}

// ---- Pure parts ----

std::string NewTacticsName(const std::string& ShortName)
{
    std::string Name = Trim(ShortName);
    if (Name.empty())
        throw EMissingShortName();
    // Counted in bytes: the name field has room for exactly nine.
    if (Name.size() > ShortNameLength)
        throw ERangeError(FormatMessage(
            "The name %s is too long: the name of the Tactics must be five characters or less", Name));
    Name.resize(ShortNameLength, ' ');
    return Name + ".tac";
}

std::string ShortNameToImageText(const std::string& Utf8)
{
    // The ends are trimmed first, as the dialog trims the field, so that only
    // a control character inside the name is refused.
    const std::string Name = Trim(Utf8);
    std::string Text;
    for (size_t I = 0; I < Name.size();) {
        const uint8_t B = static_cast<uint8_t>(Name[I]);
        uint8_t Char = 0;
        if (B < 0x80) {
            Char = B;
            I += 1;
        } else if ((B == 0xC2 || B == 0xC3) && I + 1 < Name.size() &&
                   (static_cast<uint8_t>(Name[I + 1]) & 0xC0) == 0x80) {
            // U+0080 to U+00FF: two bytes, 110000xx 10xxxxxx.
            Char = static_cast<uint8_t>(((B & 0x03) << 6) | (static_cast<uint8_t>(Name[I + 1]) & 0x3F));
            I += 2;
        } else {
            throw EUnwritableShortName(Utf8);
        }
        // A control character would reach the game's lists and the
        // terminal as a command rather than a letter.
        if (IsControlCharacter(Char))
            throw EUnwritableShortName(Utf8);
        Text += static_cast<char>(Char);
    }
    return Text;
}

std::string TacticsReference(const std::string& Name)
{
    return ReferencePrefix + Name;
}

std::vector<size_t> FindReferences(const uint8_t* Buffer, size_t Size, const std::string& Reference)
{
    std::vector<size_t> Found;
    const size_t Length = Reference.size();
    if (Length == 0 || Size < Length + 1)
        return Found;
    const uint8_t* Ref = reinterpret_cast<const uint8_t*>(Reference.data());
    const uint8_t First = FoldAscii(Ref[0]);
    const bool FirstHasCase = First >= 'A' && First <= 'Z';
    const size_t Last = Size - (Length + 1); // the zero byte must lie inside
    size_t K = 0;
    while (K <= Last) {
        // A cheap skip to the next possible start; a letter may come in
        // either case, so it is looked at byte by byte.
        if (!FirstHasCase) {
            const void* Next = std::memchr(Buffer + K, First, Last - K + 1);
            if (Next == nullptr)
                break;
            K = static_cast<size_t>(static_cast<const uint8_t*>(Next) - Buffer);
        } else if (FoldAscii(Buffer[K]) != First) {
            ++K;
            continue;
        }
        if (Buffer[K + Length] == 0) {
            size_t J = 1;
            while (J < Length && FoldAscii(Buffer[K + J]) == FoldAscii(Ref[J]))
                ++J;
            if (J == Length)
                Found.push_back(K);
        }
        ++K;
    }
    return Found;
}

std::map<std::string, size_t> CountReferencesByName(const uint8_t* Buffer, size_t Size, size_t MaxName)
{
    std::map<std::string, size_t> Counts;
    const size_t PrefixLength = std::strlen(ReferencePrefix);
    std::string Name;
    for (size_t K = 0; K + PrefixLength < Size; ++K) {
        const void* Next = std::memchr(Buffer + K, ReferencePrefix[0], Size - PrefixLength - K);
        if (Next == nullptr)
            break;
        K = static_cast<size_t>(static_cast<const uint8_t*>(Next) - Buffer);
        size_t J = 1;
        while (J < PrefixLength && FoldAscii(Buffer[K + J]) == FoldAscii(static_cast<uint8_t>(ReferencePrefix[J])))
            ++J;
        if (J < PrefixLength)
            continue;
        // The name runs to the next zero byte, which must lie inside.
        const size_t Begin = K + PrefixLength;
        const size_t Limit = std::min(Size, Begin + MaxName + 1);
        const void* Zero = std::memchr(Buffer + Begin, 0, Limit - Begin);
        if (Zero == nullptr)
            continue;
        const size_t End = static_cast<size_t>(static_cast<const uint8_t*>(Zero) - Buffer);
        if (End == Begin)
            continue;
        Name.assign(reinterpret_cast<const char*>(Buffer + Begin), End - Begin);
        ++Counts[AsciiUpperCase(Name)];
    }
    return Counts;
}

void ApplyInsertion(uint8_t* Image, size_t EntryIndex, const uint8_t* FileOrder, const std::string& SelectedName,
                    const std::string& ShortName)
{
    const uint64_t NameOffset = EntryOffset(EntryIndex);
    if (NameOffset + FatRecordSize > AdfImageSize)
        throw EInOutError(100);
    tFatEntry Entry;
    std::memcpy(&Entry, Image + NameOffset, sizeof Entry);
    tFatHeader Header;
    std::memcpy(&Header, Image + FatOffset, sizeof Header);
    CheckReplaceable(Entry, FatCount(Header), SelectedName);
    const std::string NewName = NewTacticsName(ShortName);
    const std::string OldReference = TacticsReference(FatEntryUpperName(Entry));
    const std::string NewReference = TacticsReference(NewName);

    // The same bytes as writing the data, then the name, then each
    // reference: matches never overlap (each ends at its own zero byte), and
    // they are all found before any is rewritten.
    std::memcpy(Image + DataOffset(Entry), FileOrder, TacticsFileSize);
    std::memcpy(Image + NameOffset, NewName.data(), NewName.size());
    Image[NameOffset + NewName.size()] = 0;
    for (size_t K : FindReferences(Image, AdfImageSize, OldReference)) {
        std::memcpy(Image + K, NewReference.data(), NewReference.size());
        // A longer old name leaves zeros, not its own tail, behind the new one.
        std::memset(Image + K + NewReference.size(), 0, OldReference.size() - NewReference.size());
    }
}

std::vector<std::string> TacticsEntryProblems(const TTacticsEntryCheck& C)
{
    // The problems the refusals see, and nothing else.
    static const struct {
        TEntryProblem Problem;
        const char* Text;
    } Texts[] = {
        {epSize, "size is not 6080"},
        {epOutside, "data reach past the end of the image"},
        {epOverDirectory, "data lie over the directory"},
        {epShortName, "name shorter than nine characters"},
    };
    std::vector<std::string> P;
    for (const auto& T : Texts)
        if (C.Problems & T.Problem)
            P.push_back(T.Text);
    return P;
}

std::string TacticsEntryVerdict(const TTacticsEntryCheck& C)
{
    // Every operation by name reaches the first entry of a name: a later one
    // can be neither extracted nor replaced, whatever its data.
    if (C.HiddenBy != 0)
        return "cannot be extracted or replaced (entry " + std::to_string(C.HiddenBy) + " has the same name)";
    if (C.Replaceable)
        return C.NineCharacters ? "ok" : "ok (references are padded with zero bytes when replaced)";
    std::string Listed;
    for (const std::string& P : TacticsEntryProblems(C))
        Listed += (Listed.empty() ? "" : ", ") + P;
    return std::string("cannot be ") + (C.Extractable ? "replaced" : "extracted or replaced") + " (" + Listed + ")";
}
