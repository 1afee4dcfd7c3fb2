// How the disk-image fuzz targets turn their input into an image file, and an
// independent reading of the game's directory to check the program against.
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
#include <string>
#include <vector>

constexpr size_t ImageSize = 901120;
constexpr size_t DirectoryOffset = 1024;
constexpr size_t TacSize = 6080;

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
TOracle ReadOracle(const Bytes& Image);

std::string UpperAscii(std::string S);
// Whether the bytes at P, with ASCII a-z upper-cased, spell Upper.
bool MatchesUpper(const uint8_t* P, const std::string& Upper);
// Zero-terminated "[disk1]" references to an upper-cased entry name (ASCII
// letters compared case-insensitively).
std::vector<size_t> FindReferencesTo(const Bytes& Image, const std::string& UpperName);
inline size_t CountReferences(const Bytes& Image, const std::string& UpperName)
{
    return FindReferencesTo(Image, UpperName).size();
}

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
