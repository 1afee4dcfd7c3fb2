// The game's own flat directory inside the image of its first disk, and the
// two operations on it: extracting a tactics entry into a tactics file and
// inserting a tactics file in place of an entry. No Qt: the maintenance
// dialog and the command-line tool run exactly these functions.
//
// The image is outside input. Every count, offset and length read from it is
// checked against the image size before it is followed; nothing asserts on
// its bytes. Failures are exceptions with finished messages (platform/Errors.h):
//   EInOutError   the file could not be opened, read or written
//                 (incl. "Read beyond end of file" for a directory or an
//                 entry's data that reach past the end of the image)
//   EFOpenError   "%s is not a valid ADF file of VORN! Disk 1" (image path),
//                 "ADF File contains no files!",
//                 "Unable to find any Tactics files in %s" (image path)
//   ERangeError   "Cannot find Tactics file %s in ADF File",
//                 "ADF File %s is an invalid Tactics file",
//                 "Cannot replace %s in ADF File: its name is shorter than
//                 nine characters" (%s the selected entry name), and the
//                 short-name refusals of NewTacticsName.
#pragma once

#include "tactics/Common.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

class TBinaryFile;

constexpr uint32_t AdfImageSize = 901120; // 80 cylinders, 2 sides, 11 sectors of 512
constexpr uint32_t FatOffset = 1024;      // the directory header
constexpr size_t FatNameLength = 12;      // name field of the header and of an entry
constexpr size_t FatRecordSize = 16;      // header and entries alike
constexpr size_t ShortNameLength = 5;     // the name the game knows tactics by
constexpr size_t ReplaceableNameLength = 9; // ShortNameLength + ".tac"

// The directory header at FatOffset. Words are kept as stored (big-endian).
struct tFatHeader {
    uint8_t Name[FatNameLength]; // "disk1.dsk" and a zero byte on the game's disk 1
    uint8_t Count[2];            // number of entries
    uint8_t Unused[2];
};

// One directory entry; entry i (1-based) lies at FatOffset + 16 * i.
struct tFatEntry {
    uint8_t Name[FatNameLength]; // zero-terminated unless it has 12 characters
    uint8_t Start[2];            // data offset in units of 32 bytes
    uint8_t Size[2];             // data length in bytes
};
static_assert(sizeof(tFatHeader) == FatRecordSize, "the header has its stored layout");
static_assert(sizeof(tFatEntry) == FatRecordSize, "an entry has its stored layout");

enum tAdfMode : uint8_t { amInsert = 0, amExtract = 1 };

// The notice after a successful operation, indexed by tAdfMode.
extern const char* const AdfDoneMessages[2];

// ---- Fields of the stored records ----

uint16_t FatCount(const tFatHeader& Header);
uint16_t FatStart(const tFatEntry& Entry);
uint16_t FatSize(const tFatEntry& Entry);
// The entry's name as stored: the bytes before the first zero, at most 12.
std::string FatEntryName(const tFatEntry& Entry);
// The same with the ASCII letters a to z upper-cased (nothing else changes):
// the name the listing shows and the operations select by.
std::string FatEntryUpperName(const tFatEntry& Entry);
// Whether an upper-cased entry name is a tactics entry (holds ".TAC").
bool IsTacticsEntryName(const std::string& UpperName);
// Whether 16 header bytes name the game's disk 1: "disk1.dsk" in any ASCII
// letter case followed by a zero byte; bytes 10 to 15 are not looked at.
bool IsDisk1Header(const uint8_t* Header);

// ---- Steps of every operation ----

// Opens the image read-only (or read-write) and validates it: exactly
// AdfImageSize bytes and the disk 1 header. On failure the file is closed
// again and the error raised.
void OpenAdfImage(TBinaryFile& File, const std::string& ImagePath, bool ForWriting);

// Reads the header and all entries of an open, validated image, in directory
// order (at least one entry).
std::vector<tFatEntry> ReadAdfDirectory(TBinaryFile& File);

// Index (0-based) of the first entry whose upper-cased name equals
// AsciiUpperCase(SelectedName), or -1.
int FindFatEntry(const std::vector<tFatEntry>& Entries, const std::string& SelectedName);

// Upper-cased names of the tactics entries, in directory order, duplicates
// kept (may be empty).
std::vector<std::string> TacticsEntryNames(const std::vector<tFatEntry>& Entries);

// ---- Whole operations on an image file ----

// One directory entry as listed.
struct TAdfEntry {
    std::string Name; // as stored (FatEntryName)
    uint16_t Start;   // in units of 32 bytes
    uint16_t Size;    // in bytes
};

// Every directory entry, in directory order.
std::vector<TAdfEntry> ListAdfEntries(const std::string& ImagePath);

// The tactics entries (upper-cased, directory order, duplicates kept); none
// raises "Unable to find any Tactics files in %s".
std::vector<std::string> ListTacticsEntries(const std::string& ImagePath);

// The 6,080 bytes (file order) of the first entry named SelectedName (matched
// after ASCII upper-casing), refused like an extraction when its Size is not
// 6,080 or its data reach past the end of the image. The image is only read.
tTactics ReadTacticsEntry(const std::string& ImagePath, const std::string& SelectedName);

// Copies the 6,080 bytes of the first entry named SelectedName (matched after
// ASCII upper-casing) into TargetFile, written atomically: when anything
// fails, an existing TargetFile is left as it was. The image is only read.
// Extracting over the image file itself is refused ("File access denied").
void ExtractTactics(const std::string& ImagePath, const std::string& SelectedName,
                    const std::string& TargetFile);

// Replaces the first entry named SelectedName by a tactics file (read and
// size-checked with LoadTactics, bytes unchanged) or by 6,080 bytes already in
// file order, renames it to NewTacticsName(ShortName) and rewrites every
// reference to its old name. Asks nothing. The image is opened read-write
// first (a read-only image fails with "File access denied"), the new image is
// built in memory and replaces the old one atomically: any refusal or failure
// leaves the image byte for byte as it was.
void InsertTactics(const std::string& ImagePath, const std::string& SelectedName,
                   const std::string& TacticsFile, const std::string& ShortName);
void InsertTactics(const std::string& ImagePath, const std::string& SelectedName,
                   const tTactics& FileOrder, const std::string& ShortName);

// ---- Pure parts of the insertion (no files) ----

// The entry's new name: the trimmed short name padded with spaces to five
// characters, then ".tac" (always nine bytes). An empty short name raises
// ERangeError "Please give the Tactics a name that will be used in VORN!";
// one of more than five bytes raises ERangeError "The name %s is too long:
// the name of the Tactics must be five characters or less".
std::string NewTacticsName(const std::string& ShortName);

// A short name as the user typed it (UTF-8) in the image's single-byte text
// (ISO 8859-1), the text of the game's names: each character one byte. A
// character beyond it, or bytes that are not UTF-8, are refused with
// ERangeError "The name %s cannot be written in VORN!: use letters, digits and
// Western European characters only".
std::string ShortNameToImageText(const std::string& Utf8);

// "[disk1]" followed by Name: how the game's files refer to one another.
std::string TacticsReference(const std::string& Name);

// Offsets k, ascending, at which Buffer holds Reference (ASCII letters a to z
// compared case-insensitively, every other byte exactly) followed by a zero
// byte, k + Reference.size() < Size. An empty Reference finds nothing.
std::vector<size_t> FindReferences(const uint8_t* Buffer, size_t Size, const std::string& Reference);

// For every name N, how many offsets FindReferences(Buffer, Size,
// TacticsReference(N)) would find, keyed by N with its ASCII letters
// upper-cased: one pass over the buffer whatever the number of names (each
// "[disk1]" names at most one file, the bytes up to the next zero). Names
// longer than MaxName bytes are not counted.
std::map<std::string, size_t> CountReferencesByName(const uint8_t* Buffer, size_t Size, size_t MaxName);

// Refuses an entry that cannot be replaced, before anything is written:
// Size not 6,080, data past the end of the image, or data over the directory
// (its header and its Count entries), which writing them would destroy
// ("ADF File %s is an invalid Tactics file"); a name shorter than nine
// characters.
void CheckReplaceable(const tFatEntry& Entry, uint16_t Count, const std::string& SelectedName);

// The whole insertion on an image held in memory (AdfImageSize bytes): the
// entry's data, the ten bytes of its name field (new name and a zero), then
// every reference to the old name found in the image as it stands after
// those two writes, rewritten to the new one. A longer old reference (names
// of 10 to 12 characters) gets zero bytes after the 16 new characters up to
// its own length. Either refuses (CheckReplaceable, NewTacticsName) without
// touching Image, or applies everything. EntryIndex is 0-based; the entry is
// read from Image. FileOrder holds the 6,080 bytes as in a tactics file.
void ApplyInsertion(uint8_t* Image, size_t EntryIndex, const uint8_t* FileOrder, const std::string& SelectedName,
                    const std::string& ShortName);

// ---- Image check (read only) ----

struct TTacticsEntryCheck {
    std::string Name;    // upper-cased, as listed
    uint16_t Start;      // in units of 32 bytes
    uint16_t Size;       // in bytes
    bool SizeIsTactics;  // Size is 6,080
    bool DataInside;     // Start * 32 + Size <= AdfImageSize
    bool NineCharacters; // the name has exactly nine characters, as every
                         // name the insertion writes
    bool DataOverDirectory; // its 6,080 bytes from Start would overlap the
                            // directory's header or entries
    bool Replaceable;    // an insertion would accept it: Size is 6,080, data
                         // inside and off the directory, a name of at least
                         // nine characters
    size_t References;   // zero-terminated "[disk1]" references naming it
};

// One row per tactics entry, in directory order (duplicates kept); raises
// like ListTacticsEntries when there is none.
std::vector<TTacticsEntryCheck> CheckTacticsEntries(const std::string& ImagePath);
