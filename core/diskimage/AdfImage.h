// The game's own flat directory inside the image of its first disk, and the
// operations on it: extracting a tactics entry into a tactics file,
// inserting a tactics file in place of an entry, replacing an entry's data in
// place (put) and checking the image. Each works on an image held in memory;
// the file functions read the image, call it and write the result back. No
// Qt: the maintenance dialog, the editor's store for an image entry, the
// command-line tool and the fuzz targets run exactly these functions.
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
//                 nine characters" (%s the selected entry name), the
//                 short-name refusals of NewTacticsName, and a put's "Tactics
//                 file %s in ADF File has changed since it was opened:
//                 nothing was written".
#pragma once

#include "platform/Errors.h"
#include "tactics/Common.h"

#include <cstddef>
#include <cstdint>
#include <functional>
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
// AdfImageSize bytes and the disk 1 header, checked in memory by
// ValidateAdfImage. On failure the file is closed again and the error raised.
void OpenAdfImage(TBinaryFile& File, const std::string& ImagePath, bool ForWriting);

// Reads the header and all entries of an open, validated image, in directory
// order (at least one entry): AdfDirectory of the image's bytes.
std::vector<tFatEntry> ReadAdfDirectory(TBinaryFile& File);

// Index (0-based) of the first entry whose upper-cased name equals
// AsciiUpperCase(SelectedName), or -1. Every operation by name reaches this
// entry; a later one of the same name is hidden by it.
int FindFatEntry(const std::vector<tFatEntry>& Entries, const std::string& SelectedName);

// The same, raising ERangeError "Cannot find Tactics file %s in ADF File"
// (%s SelectedName) when there is none.
size_t SelectFatEntry(const std::vector<tFatEntry>& Entries, const std::string& SelectedName);

// A tactics entry named by the user (the command line's ENTRY): the name
// upper-cased, as the listing shows it. A name that is no tactics entry's is
// refused as not found ("Cannot find Tactics file %s in ADF File", upper-cased),
// so that no other file of the game is reached by a name that happens to match.
std::string TacticsEntrySelection(const std::string& EntryName);

// Upper-cased names of the tactics entries, in directory order, duplicates
// kept (may be empty).
std::vector<std::string> TacticsEntryNames(const std::vector<tFatEntry>& Entries);

// ---- What stands in the way of replacing an entry ----

// The data rules (replacing the data, with or without renaming) and the name
// rule (renaming only) are kept apart: a put keeps the name and needs only the
// former.
enum TEntryProblem : unsigned {
    epSize = 1,          // Size is not 6,080
    epOutside = 2,       // the 6,080 bytes from Start reach past the end of the image
    epOverDirectory = 4, // they would overlap the directory (header and Count
                         // entries), which writing them would destroy
    epShortName = 8,     // the name is shorter than nine characters, so the
                         // renamed references would not fit in place
};

// The data rules: epSize, epOutside, epOverDirectory. Count is the number of
// directory entries.
unsigned DataProblems(const tFatEntry& Entry, uint16_t Count);
// The name rule: epShortName.
unsigned NameProblems(const tFatEntry& Entry);
// Refuses the first of Problems, naming the entry by SelectedName: a data
// problem with ERangeError "ADF File %s is an invalid Tactics file", the name
// with ERangeError "Cannot replace %s in ADF File: its name is shorter than
// nine characters". No problem, no refusal.
void RefuseProblems(unsigned Problems, const std::string& SelectedName);

// The insertion's refusal: the data rules, then the name rule.
void CheckReplaceable(const tFatEntry& Entry, uint16_t Count, const std::string& SelectedName);

// ---- An image held in memory ----

// The whole image file as read, and the path the messages name.
struct TAdfImageData {
    std::string Path;
    std::vector<uint8_t> Data;
};

// Reads a whole image file (read-only, or for writing so that an image the
// user may not change is refused) and validates it (ValidateAdfImage). The changes (insertion, put) read and write under the
// image's lock instead, from the read to the write.
TAdfImageData ReadAdfImage(const std::string& ImagePath, bool ForWriting);

// The one check that bytes are an image of the game's disk 1 (Data of any
// bytes): exactly AdfImageSize bytes and the disk 1 header, or EFOpenError
// "%s is not a valid ADF file of VORN! Disk 1" naming Path.
void ValidateAdfImage(const TAdfImageData& Image);

// The one reading of the directory (Data may hold any bytes):
// ValidateAdfImage, then the directory within the image, at least one entry.
std::vector<tFatEntry> AdfDirectory(const TAdfImageData& Image);

// One directory entry as listed.
struct TAdfEntry {
    std::string Name; // as stored (FatEntryName)
    uint16_t Start;   // in units of 32 bytes
    uint16_t Size;    // in bytes
};

// Listing, extraction and the image check on an image in memory: the same
// results and errors as the file functions below.
std::vector<TAdfEntry> ListAdfEntries(const TAdfImageData& Image);
std::vector<std::string> ListTacticsEntries(const TAdfImageData& Image);
// The 6,080 bytes (file order) of the first entry named SelectedName.
tTactics ExtractTactics(const TAdfImageData& Image, const std::string& SelectedName);

// ---- Image check ----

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
    size_t Position = 0; // its place in the directory, from 1
    size_t HiddenBy = 0; // the place of an earlier entry of the same name,
                         // which every operation by name reaches instead; 0 if none
    unsigned Problems = 0;   // DataProblems | NameProblems: what the refusals see
    bool Extractable = false; // an extraction would accept it (Size 6,080, data inside)
};

// One row per tactics entry, in directory order (duplicates kept); raises
// like ListTacticsEntries when there is none.
std::vector<TTacticsEntryCheck> CheckTacticsEntries(const TAdfImageData& Image);
std::vector<TTacticsEntryCheck> CheckTacticsEntries(const std::string& ImagePath);

// What stops an entry, in the words of vorn-tac check ("size is not 6080",
// "name shorter than nine characters", ...); empty when nothing does.
std::vector<std::string> TacticsEntryProblems(const TTacticsEntryCheck& C);
// The verdict on an entry as check gives it after its facts: "ok", "ok
// (references are padded ...)", "cannot be replaced (...)", "cannot be
// extracted or replaced (entry 2 has the same name)".
std::string TacticsEntryVerdict(const TTacticsEntryCheck& C);

// ---- Whole operations on an image file ----
// Each reads the file, works on it in memory with the functions above and,
// for a change, writes it back whole.

// Every directory entry, in directory order.
std::vector<TAdfEntry> ListAdfEntries(const std::string& ImagePath);

// The tactics entries (upper-cased, directory order, duplicates kept); none
// raises "Unable to find any Tactics files in %s".
std::vector<std::string> ListTacticsEntries(const std::string& ImagePath);

// The 6,080 bytes (file order) of the first entry named SelectedName (matched
// after ASCII upper-casing), refused like an extraction when its Size is not
// 6,080 or its data reach past the end of the image. The image is only read.
tTactics ExtractTacticsEntry(const std::string& ImagePath, const std::string& SelectedName);

// Refuses with EInOutError 5 "File access denied" when TargetFile is the
// image file itself (links included), which the extraction would destroy.
void RefuseExtractionOverImage(const std::string& ImagePath, const std::string& TargetFile);

// Copies the 6,080 bytes of the first entry named SelectedName (matched after
// ASCII upper-casing) into TargetFile, written atomically: when anything
// fails, an existing TargetFile is left as it was. The image is only read.
// Extracting over the image file itself is refused (RefuseExtractionOverImage).
void ExtractTactics(const std::string& ImagePath, const std::string& SelectedName,
                    const std::string& TargetFile);

// The refusal of an empty short name: ERangeError "Please give the Tactics a
// name that will be used in VORN!". The maintenance dialog shows it as a
// notice rather than an error.
class EMissingShortName : public ERangeError {
public:
    EMissingShortName();
};

// The refusal of a short name the image's text cannot hold: ERangeError "The
// name %s cannot be written in VORN!: use letters, digits and Western
// European characters only", %s the name as the user gave it.
class EUnwritableShortName : public ERangeError {
public:
    explicit EUnwritableShortName(const std::string& Name);
};

// What an insertion is handed, checked in the order the user meets it: the
// tactics file first (LoadTactics, bytes kept in file order), then the short
// name as typed (UTF-8), trimmed and written in the image's text
// (ShortNameToImageText); an empty one raises EMissingShortName.
struct TInsertion {
    tTactics FileOrder;
    std::string ShortName; // image text
};
TInsertion PrepareInsertion(const std::string& TacticsFile, const std::string& ShortNameUtf8);
// The same for a tactics file already loaded (file order), for a caller that
// reads it from elsewhere (the command line's standard input).
TInsertion PrepareInsertion(const tTactics& FileOrder, const std::string& ShortNameUtf8);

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
// The entry an operation on an image file means, chosen from the image as it
// is read under its lock, once: for a caller with a rule of its own for the
// name typed.
using TEntryChoice = std::function<std::string(const TAdfImageData& Image)>;
void InsertTactics(const std::string& ImagePath, const TEntryChoice& Choose, const tTactics& FileOrder,
                   const std::string& ShortName);

// ---- Replacing an entry's data in place (put) ----

// Where a tactics entry stands and what it holds: what an editor loaded or
// last saved, and expects to find again before it writes.
struct TTacticsEntryState {
    size_t Index = 0;      // 0-based place in the directory
    tFatEntry Record{};    // its directory record, as stored
    tTactics FileOrder{};  // its 6,080 bytes, file order
};

// The first tactics entry named EntryName (TacticsEntrySelection), refused
// when a put could not write it (DataProblems, as the insertion refuses them).
TTacticsEntryState ReadTacticsEntry(const TAdfImageData& Image, const std::string& EntryName);
TTacticsEntryState ReadTacticsEntry(const std::string& ImagePath, const std::string& EntryName);

// Writes FileOrder over the data of the first tactics entry named EntryName;
// its name, the directory, every reference and every other byte stay. The
// insertion's data rules and messages apply, not its name rule, since nothing
// is renamed. With Expected, the image must still hold it: the entry found by
// that name at the same place with the same directory record and, at its
// data, the same bytes; otherwise ERangeError "Tactics file %s in ADF File
// has changed since it was opened: nothing was written" and Image is left as
// it was.
void ApplyPut(TAdfImageData& Image, const std::string& EntryName, const tTactics& FileOrder,
              const TTacticsEntryState* Expected = nullptr);

// The same on the image file, written back whole or not at all (a read-only
// image fails with "File access denied" before anything is done).
void PutTactics(const std::string& ImagePath, const std::string& EntryName, const tTactics& FileOrder);
void PutTactics(const std::string& ImagePath, const TEntryChoice& Choose, const tTactics& FileOrder);
// With the expectation of an editor; on success Expected becomes what was
// written, ready for the next save.
void PutTactics(const std::string& ImagePath, const std::string& EntryName, const tTactics& FileOrder,
                TTacticsEntryState& Expected);

// ---- Pure parts of the insertion (no files) ----

// The entry's new name: the trimmed short name padded with spaces to five
// characters, then ".tac" (always nine bytes). An empty short name raises
// EMissingShortName; one of more than five bytes raises ERangeError "The name
// %s is too long: the name of the Tactics must be five characters or less".
std::string NewTacticsName(const std::string& ShortName);

// A short name as the user typed it (UTF-8) in the image's single-byte text
// (ISO 8859-1), the text of the game's names: blanks and control characters
// at either end trimmed (Trim), then each character one byte. A character
// beyond that text, a control character (C0, DEL, C1) inside the name, or
// bytes that are not UTF-8 are refused with EUnwritableShortName naming Utf8.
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
// The same after validating the image and selecting the first entry named
// SelectedName: what InsertTactics does between reading and writing.
void ApplyInsertion(TAdfImageData& Image, const std::string& SelectedName, const tTactics& FileOrder,
                    const std::string& ShortName);
