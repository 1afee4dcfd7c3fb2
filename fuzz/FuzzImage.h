// How the disk-image fuzz targets turn their input into an image (held in
// memory, as the operations under test take it), and an independent reading
// of the game's directory and of what each operation must end in, to check
// the program against.
//
// Input layout (see make-corpus.py, which writes seeds in it):
//   byte 0, the shape:
//     bits 0-1  size: 0 or 1 -> 901,120 bytes; 2 -> one byte short or (bit 2)
//               one byte long; 3 -> the image is the rest of the input as it is
//     bit 3     where the body goes: 0 -> at byte 1024 (the directory header),
//               1 -> at byte 0
//     bits 4-7  tail: that many times 4 bytes, taken from the end of the
//               input, end the image (to reach the last bytes of 901,120)
//   the body: the rest of the input; the image is zero elsewhere.
#pragma once

#include "FuzzSupport.h"

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

constexpr size_t ImageSize = 901120;
constexpr size_t DirectoryOffset = 1024;
constexpr size_t TacSize = 6080;

// The name the image targets give their image; the messages name it.
extern const char* const ImagePath;

// A directory may hold up to 56,255 entries, and an input that reaches that
// size costs a hundred times a small one; left alone, the fuzzer spends most
// of its time on such inputs. Called from LLVMFuzzerInitialize, this makes
// libFuzzer choose inputs with their running time in mind
// (-entropic_scale_per_exec_time=1) unless the command line says otherwise:
// libFuzzer reads the flags after that call, and a flag on the command line
// comes after this one and wins.
void PreferQuickInputs(int& Argc, char**& Argv);

// Builds the image from the input (everything from P on) into Image, whose
// storage is reused from one run to the next.
void DecodeImage(const uint8_t* P, size_t N, Bytes& Image);

// Takes one byte from the input (0 when it is used up).
uint8_t TakeByte(const uint8_t*& P, size_t& N);
// Takes up to Count bytes.
std::string TakeBytes(const uint8_t*& P, size_t& N, size_t Count);

struct TOracleEntry {
    std::string Name;  // bytes before the first zero of the 12-byte field
    std::string Upper; // ASCII a-z upper-cased
    uint32_t Start;    // in units of 32 bytes
    uint32_t Size;
    size_t Offset;     // of the 16-byte record in the image
};

// The directory as the game's format defines it.
struct TOracle {
    bool Valid = false;     // 901,120 bytes and "disk1.dsk\0" at 1024 (ASCII case-insensitive)
    uint32_t Count = 0;     // header count
    bool DirInside = false; // 1040 + 16 * Count <= size
    std::vector<TOracleEntry> Entries;

    // Upper-cased names holding ".TAC", in directory order.
    std::vector<std::string> TacticsNames() const;
    // First entry whose upper-cased name equals the upper-cased Selected, or -1.
    int Find(const std::string& Selected) const;
};
// Reads the directory of Image into O, whose storage is reused from one run
// to the next (a long directory is tens of thousands of entries).
void ReadOracle(const Bytes& Image, TOracle& O);

std::string UpperAscii(std::string S);
// Whether the bytes at P, with ASCII a-z upper-cased, spell Upper.
bool MatchesUpper(const uint8_t* P, const std::string& Upper);
// Zero-terminated "[disk1]" references to an upper-cased entry name (ASCII
// letters compared case-insensitively).
std::vector<size_t> FindReferencesTo(const Bytes& Image, const std::string& UpperName);
// How many such references name each entry name (of at most 12 bytes),
// keyed by the upper-cased name: one pass for the whole directory.
std::map<std::string, size_t> CountReferences(const Bytes& Image);

// Leading and trailing bytes up to the blank removed.
std::string TrimBlanks(const std::string& S);

// Turns Image into the image after a successful insertion, worked out from the format alone:
// the entry's data, its new name (the trimmed short name padded to five,
// ".tac", a zero byte), then every reference to the old name, found in the
// image as it stands after those writes, rewritten to the new name and padded
// with zeros to the old reference's length.
void ExpectInsertion(Bytes& Image, const TOracleEntry& Entry, const Bytes& Tactics, const std::string& Short);

// Whether the text is a message of one of the program's own errors.
bool IsProgramError(const std::exception& E);

// The data rules for writing 6,080 bytes over an entry's data, as the bits
// the check reports (epSize, epOutside, epOverDirectory), and the name rule
// of an insertion (epShortName).
unsigned OracleDataProblems(const TOracleEntry& E, uint32_t Count);
unsigned OracleNameProblems(const TOracleEntry& E);

// What opening an image and reading its directory must end in.
enum class TOpen { Ok, NotValid, NoFiles, PastEnd };
TOpen ExpectedOpen(const TOracle& O);

// The refusals an operation may end in: one for each problem the input has.
// Where several apply the program may meet them in any order, so any of them
// is accepted; with none, the operation must succeed.
class TRefusals {
public:
    enum TKind { Open, Range };
    void Add(TKind Kind, const std::string& Message) { FAllowed.emplace_back(Kind, Message); }
    // "Read beyond end of file": I/O error 100.
    void AddPastEnd() { FPastEnd = true; }
    // Adds the refusal of opening, if any; whether the image can be used.
    bool AddOpen(TOpen Open);
    bool Empty() const { return FAllowed.empty() && !FPastEnd; }
    bool Allows(const std::exception& E) const;

private:
    std::vector<std::pair<TKind, std::string>> FAllowed;
    bool FPastEnd = false;
};

// Runs Operation, which must succeed when Refusals is empty and otherwise
// fail with one of them; whether it succeeded.
template <typename F>
bool Outcome(const TRefusals& Refusals, const std::string& What, F&& Operation)
{
    try {
        Operation();
    } catch (const std::exception& E) {
        Trace(What + " refused: " + E.what());
        FUZZ_REQUIRE(Refusals.Allows(E), What + " refused wrongly: " + E.what());
        return false;
    }
    Trace(What + " done");
    FUZZ_REQUIRE(Refusals.Empty(), What + " done although it must be refused");
    return true;
}

// Whether Image holds Data at Offset (inside the image).
bool ImageHolds(const Bytes& Image, size_t Offset, const void* Data, size_t Size);
