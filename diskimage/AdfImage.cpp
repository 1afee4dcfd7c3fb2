/*
 * Reads and edits the flat directory of a fixed-size disk 1 image. Every operation first opens the
 * image with OpenAdfImage, which checks its size and header, then reads the directory with
 * ReadAdfDirectory and picks an entry by its case-folded name. Extraction reads that entry's 6,080
 * bytes. Insertion reads the whole image into memory, lets ApplyInsertion rewrite the data, the
 * name and the references there, and writes the image back in one piece. The big-endian fields are
 * decoded on each access.
 */
#include "AdfImage.h"

#include "BrexFat.h"

#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cstring>

const char* const AdfDoneMessages[2] = {
    "The Tactics file has been sucessfully inserted into the ADF file", // amInsert
    "The Tactics have been sucessfully extracted",                      // amExtract
};

namespace {

// Upper case, because IsDisk1Header compares it with header bytes folded to upper case; only its
// nine characters are compared.
const char* const Disk1Name = "DISK1.DSK";
const char* const ReferencePrefix = "[disk1]";

// Only a to z change, so bytes of 0x80 and above (Latin-1 letters) compare exactly.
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
    // The + 1 skips the header record: Index 0 gives 1040. EntryOffset(Count) is the end of the
    // last entry, e.g. 1088 for three entries.
    return FatOffset + FatRecordSize * (static_cast<uint64_t>(Index) + 1);
}

uint64_t DataOffset(const tFatEntry& Entry)
{
    // Start counts 32-byte units, so Start 100 gives byte 3200. A 16-bit Start reaches at most
    // 2,097,120, past the image end, which TacticsDataInside catches.
    return static_cast<uint64_t>(FatStart(Entry)) * 32;
}

// Whether the entry's tactics data (6,080 bytes from Start) lie inside the
// image.
bool TacticsDataInside(const tFatEntry& Entry)
{
    // The last accepted start is 901120 - 6080 = 895040, which is Start 27970.
    return DataOffset(Entry) + TacticsFileSize <= AdfImageSize;
}

// Whether the entry's 6,080 bytes from Start would overlap the directory:
// its header and Count entries, bytes 1024 to 1040 + 16 x Count.
bool TacticsDataOverDirectory(const tFatEntry& Entry, uint16_t Count)
{
    const uint64_t Begin = DataOffset(Entry);
    // Half-open overlap of [Begin, Begin + 6080) with [1024, EntryOffset(Count)). With three
    // entries the directory ends at 1088: Start 0 overlaps, while Start 34 (byte 1088) does not.
    return Begin < EntryOffset(Count) && Begin + TacticsFileSize > FatOffset;
}

// Opens, validates and reads the directory: the start of every operation.
std::vector<tFatEntry> OpenAndReadDirectory(TBinaryFile& File, const std::string& ImagePath, bool ForWriting)
{
    OpenAdfImage(File, ImagePath, ForWriting);
    return ReadAdfDirectory(File);
}

// The entry the operation works on; "Cannot find" when there is none.
size_t SelectedEntry(const std::vector<tFatEntry>& Entries, const std::string& SelectedName)
{
    const int Index = FindFatEntry(Entries, SelectedName);
    if (Index < 0)
        throw ERangeError(NotFoundMessage(SelectedName));
    return static_cast<size_t>(Index);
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
    // A name that fills all 12 bytes has no zero, and the loop stops at 12.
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
    // ".TAC" may lie anywhere in the name, so "A.TAC.BAK" counts too.
    return UpperName.find(".TAC") != std::string::npos;
}

bool IsDisk1Header(const uint8_t* Header)
{
    for (size_t I = 0; I < 9; ++I)
        if (FoldAscii(Header[I]) != static_cast<uint8_t>(Disk1Name[I]))
            return false;
    // Byte 9 must end the name, so "DISK1.DSKX" is refused.
    return Header[9] == 0;
}

void OpenAdfImage(TBinaryFile& File, const std::string& ImagePath, bool ForWriting)
{
    // Writing holds the image's lock from this first read to the write.
    File.Open(ImagePath, ForWriting ? TBinaryFile::TMode::Update : TBinaryFile::TMode::ReadOnly);
    // Everything after a successful Open is covered, so the file is closed on any failure.
    try {
        bool Valid = false;
        // Any other size is refused without reading a byte.
        if (File.Size() == AdfImageSize) {
            uint8_t Header[FatRecordSize];
            File.Seek(FatOffset);
            File.BlockRead(Header, sizeof Header);
            Valid = IsDisk1Header(Header);
        }
        if (!Valid)
            throw EFOpenError(FormatMessage("%s is not a valid ADF file of VORN! Disk 1", ImagePath));
    } catch (...) {
        // The first error is the one to report.
        try {
            // A failure of Close is swallowed, so the rethrow passes on the original error.
            File.Close();
        } catch (...) {
        }
        throw;
    }
}

std::vector<tFatEntry> ReadAdfDirectory(TBinaryFile& File)
{
    tFatHeader Header;
    File.Seek(FatOffset);
    File.BlockRead(&Header, sizeof Header);
    const uint16_t Count = FatCount(Header);
    // An empty directory is refused here, so every later step has at least one entry.
    if (Count == 0)
        throw EFOpenError("ADF File contains no files!");
    // Checked before allocating: the largest count, 65535, would end at byte 1,049,616, past the
    // image.
    if (EntryOffset(Count) > AdfImageSize)
        throw EInOutError(100);
    std::vector<tFatEntry> Entries(Count);
    // The entries are read from the file position the header read left, because they follow the
    // header directly.
    File.BlockRead(Entries.data(), Entries.size() * sizeof(tFatEntry));
    return Entries;
}

int FindFatEntry(const std::vector<tFatEntry>& Entries, const std::string& SelectedName)
{
    // Both sides are upper-cased, so the match ignores the case of a to z.
    const std::string Wanted = AsciiUpperCase(SelectedName);
    for (size_t I = 0; I < Entries.size(); ++I)
        if (FatEntryUpperName(Entries[I]) == Wanted)
            return static_cast<int>(I);
    return -1;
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

std::vector<TAdfEntry> ListAdfEntries(const std::string& ImagePath)
{
    TBinaryFile File;
    const std::vector<tFatEntry> Entries = OpenAndReadDirectory(File, ImagePath, false);
    // The file is closed right after the directory is read; a listing keeps nothing open.
    File.Close();
    std::vector<TAdfEntry> Result;
    Result.reserve(Entries.size());
    for (const tFatEntry& Entry : Entries)
        Result.push_back({FatEntryName(Entry), FatStart(Entry), FatSize(Entry)});
    return Result;
}

std::vector<std::string> ListTacticsEntries(const std::string& ImagePath)
{
    TBinaryFile File;
    const std::vector<tFatEntry> Entries = OpenAndReadDirectory(File, ImagePath, false);
    File.Close();
    std::vector<std::string> Names = TacticsEntryNames(Entries);
    if (Names.empty())
        throw EFOpenError(FormatMessage("Unable to find any Tactics files in %s", ImagePath));
    return Names;
}

tTactics ReadTacticsEntry(const std::string& ImagePath, const std::string& SelectedName)
{
    tTactics Data;
    TBinaryFile File;
    const std::vector<tFatEntry> Entries = OpenAndReadDirectory(File, ImagePath, false);
    const tFatEntry& Entry = Entries[SelectedEntry(Entries, SelectedName)];
    // The size must be exactly 6,080; a larger entry is refused, not truncated.
    if (FatSize(Entry) != TacticsFileSize)
        throw ERangeError(InvalidEntryMessage(SelectedName));
    if (!TacticsDataInside(Entry))
        throw EInOutError(100);
    File.Seek(static_cast<int64_t>(DataOffset(Entry)));
    File.BlockRead(&Data, sizeof Data);
    File.Close();
    return Data;
}

void ExtractTactics(const std::string& ImagePath, const std::string& SelectedName, const std::string& TargetFile)
{
    // The image and the entry are validated before the target is compared, so those errors come
    // first.
    const tTactics Data = ReadTacticsEntry(ImagePath, SelectedName);
    // Replacing the image by its own entry would destroy the disk.
    if (SameFile(ImagePath, TargetFile))
        throw EInOutError(5);
    AtomicWriteFile(TargetFile, &Data, sizeof Data);
}

std::string NewTacticsName(const std::string& ShortName)
{
    std::string Name = Trim(ShortName);
    if (Name.empty())
        throw ERangeError("Please give the Tactics a name that will be used in VORN!");
    // Counted in bytes: the name field has room for exactly nine.
    if (Name.size() > ShortNameLength)
        throw ERangeError(FormatMessage(
            "The name %s is too long: the name of the Tactics must be five characters or less", Name));
    // "AB" becomes "AB   " and then "AB   .tac", nine bytes.
    Name.resize(ShortNameLength, ' ');
    return Name + ".tac";
}

std::string ShortNameToImageText(const std::string& Utf8)
{
    std::string Text;
    for (size_t I = 0; I < Utf8.size();) {
        const uint8_t B = static_cast<uint8_t>(Utf8[I]);
        if (B < 0x80) {
            Text += static_cast<char>(B);
            I += 1;
        } else if ((B == 0xC2 || B == 0xC3) && I + 1 < Utf8.size() &&
                   (static_cast<uint8_t>(Utf8[I + 1]) & 0xC0) == 0x80) {
            // U+0080 to U+00FF: two bytes, 110000xx 10xxxxxx.
            Text += static_cast<char>(((B & 0x03) << 6) | (static_cast<uint8_t>(Utf8[I + 1]) & 0x3F));
            I += 2;
        } else {
            throw ERangeError(FormatMessage(
                "The name %s cannot be written in VORN!: use letters, digits and Western European characters only",
                Utf8));
        }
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
    // There must be room for the name and its terminating zero.
    if (Length == 0 || Size < Length + 1)
        return Found;
    const uint8_t* Ref = reinterpret_cast<const uint8_t*>(Reference.data());
    const uint8_t First = FoldAscii(Ref[0]);
    // A letter may appear in either case, so memchr for one byte value cannot find every start.
    const bool FirstHasCase = First >= 'A' && First <= 'Z';
    // Last is the highest start whose zero byte still lies in the buffer: with Size 100 and Length
    // 16, Last is 83 and the zero byte is at 99.
    const size_t Last = Size - (Length + 1); // the zero byte must lie inside
    size_t K = 0;
    while (K <= Last) {
        // A cheap skip to the next possible start; a letter may come in
        // either case, so it is looked at byte by byte.
        if (!FirstHasCase) {
            // Searches the Last - K + 1 bytes up to and including Last.
            const void* Next = std::memchr(Buffer + K, First, Last - K + 1);
            if (Next == nullptr)
                break;
            K = static_cast<size_t>(static_cast<const uint8_t*>(Next) - Buffer);
        } else if (FoldAscii(Buffer[K]) != First) {
            ++K;
            continue;
        }
        // The zero byte is tested first as a cheap rejection; J starts at 1 because the byte at K
        // already matched First.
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
        // The search length keeps any hit below Size - PrefixLength, so the whole prefix and at
        // least one more byte lie inside. The first byte is '[', which has no case.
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
        // A name may have at most MaxName bytes: with MaxName 12, thirteen bytes are searched for
        // the zero, and a 13-byte name is not counted.
        const size_t Limit = std::min(Size, Begin + MaxName + 1);
        const void* Zero = std::memchr(Buffer + Begin, 0, Limit - Begin);
        if (Zero == nullptr)
            continue;
        const size_t End = static_cast<size_t>(static_cast<const uint8_t*>(Zero) - Buffer);
        if (End == Begin)
            continue;
        Name.assign(reinterpret_cast<const char*>(Buffer + Begin), End - Begin);
        // The key is upper-cased so that it matches the names from FatEntryUpperName.
        ++Counts[AsciiUpperCase(Name)];
    }
    return Counts;
}

void CheckReplaceable(const tFatEntry& Entry, uint16_t Count, const std::string& SelectedName)
{
    if (FatSize(Entry) != TacticsFileSize || !TacticsDataInside(Entry) || TacticsDataOverDirectory(Entry, Count))
        throw ERangeError(InvalidEntryMessage(SelectedName));
    // At least nine characters guarantees that the nine-byte name and its zero fit the field, and
    // that the old reference is never shorter than the new one.
    if (FatEntryName(Entry).size() < ReplaceableNameLength)
        throw ERangeError(FormatMessage(
            "Cannot replace %s in ADF File: its name is shorter than nine characters", SelectedName));
}

void ApplyInsertion(uint8_t* Image, size_t EntryIndex, const uint8_t* FileOrder, const std::string& SelectedName,
                    const std::string& ShortName)
{
    const uint64_t NameOffset = EntryOffset(EntryIndex);
    if (NameOffset + FatRecordSize > AdfImageSize)
        throw EInOutError(100);
    tFatEntry Entry;
    // The entry and the header are read from the in-memory image, not from a directory read
    // earlier.
    std::memcpy(&Entry, Image + NameOffset, sizeof Entry);
    tFatHeader Header;
    std::memcpy(&Header, Image + FatOffset, sizeof Header);
    CheckReplaceable(Entry, FatCount(Header), SelectedName);
    // Every refusal happens above this line, before the first write to Image.
    const std::string NewName = NewTacticsName(ShortName);
    const std::string OldReference = TacticsReference(FatEntryUpperName(Entry));
    const std::string NewReference = TacticsReference(NewName);

    // The same bytes as writing the data, then the name, then each
    // reference: matches never overlap (each ends at its own zero byte), and
    // they are all found before any is rewritten.
    std::memcpy(Image + DataOffset(Entry), FileOrder, TacticsFileSize);
    // Nine bytes and a zero fill name bytes 0 to 9; bytes 10 and 11 keep their old values.
    std::memcpy(Image + NameOffset, NewName.data(), NewName.size());
    Image[NameOffset + NewName.size()] = 0;
    // All matches are collected into a vector before any is rewritten, and the search sees the
    // image after the data and name writes.
    for (size_t K : FindReferences(Image, AdfImageSize, OldReference)) {
        std::memcpy(Image + K, NewReference.data(), NewReference.size());
        // A longer old name leaves zeros, not its own tail, behind the new one.
        std::memset(Image + K + NewReference.size(), 0, OldReference.size() - NewReference.size());
    }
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
    // Only validates: a bad short name is refused before the image is even opened.
    NewTacticsName(ShortName);
    std::vector<uint8_t> Image;
    {
        // Read-write, so that an image the user may not change is refused
        // here, before any work is done.
        TBinaryFile File;
        const std::vector<tFatEntry> Entries = OpenAndReadDirectory(File, ImagePath, true);
        const size_t Index = SelectedEntry(Entries, SelectedName);
        // Checked against the directory just read, before the whole image is loaded.
        CheckReplaceable(Entries[Index], static_cast<uint16_t>(Entries.size()), SelectedName);
        Image.resize(AdfImageSize);
        // The whole image is read from byte 0 into memory, and ApplyInsertion works on that copy.
        File.Seek(0);
        File.BlockRead(Image.data(), Image.size());
        ApplyInsertion(Image.data(), Index, reinterpret_cast<const uint8_t*>(&FileOrder), SelectedName,
                       ShortName);
        // ApplyInsertion has either refused or finished every change by now, so only a complete
        // image reaches the file.
        File.WriteWhole(Image.data(), Image.size());
        File.Close();
    }
}

std::vector<TTacticsEntryCheck> CheckTacticsEntries(const std::string& ImagePath)
{
    std::vector<uint8_t> Image;
    std::vector<tFatEntry> Entries;
    {
        TBinaryFile File;
        Entries = OpenAndReadDirectory(File, ImagePath, false);
        Image.resize(AdfImageSize);
        File.Seek(0);
        File.BlockRead(Image.data(), Image.size());
        // The file is closed before the analysis, which works on the memory copy only.
        File.Close();
    }
    const std::map<std::string, size_t> References =
        CountReferencesByName(Image.data(), Image.size(), FatNameLength);
    std::vector<TTacticsEntryCheck> Result;
    for (const tFatEntry& Entry : Entries) {
        std::string Name = FatEntryUpperName(Entry);
        if (!IsTacticsEntryName(Name))
            continue;
        TTacticsEntryCheck Check;
        Check.Start = FatStart(Entry);
        Check.Size = FatSize(Entry);
        Check.SizeIsTactics = Check.Size == TacticsFileSize;
        // Uses the entry's own Size, whereas Replaceable uses the 6,080-byte test.
        Check.DataInside = DataOffset(Entry) + Check.Size <= AdfImageSize;
        // Exactly nine characters here, while Replaceable accepts nine or more.
        Check.NineCharacters = Name.size() == ReplaceableNameLength;
        Check.DataOverDirectory = TacticsDataOverDirectory(Entry, static_cast<uint16_t>(Entries.size()));
        Check.Replaceable = Check.SizeIsTactics && TacticsDataInside(Entry) && !Check.DataOverDirectory &&
                            Name.size() >= ReplaceableNameLength;
        const auto Found = References.find(Name);
        // A name that is never referenced gets 0.
        Check.References = Found == References.end() ? 0 : Found->second;
        Check.Name = std::move(Name);
        Result.push_back(std::move(Check));
    }
    if (Result.empty())
        throw EFOpenError(FormatMessage("Unable to find any Tactics files in %s", ImagePath));
    return Result;
}
