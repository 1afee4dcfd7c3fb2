// Builds disk images of the game's disk 1 for the tests: a header, directory
// entries, entry data and "[disk1]" references, over a background pattern
// that makes every changed byte show.
#pragma once

#include "diskimage/AdfImage.h"
#include "support/TestFiles.h"

#include <cstdint>
#include <string>

class TImageBuilder {
public:
    // A valid empty disk 1: pattern, header "disk1.dsk" and a zero, Count 0.
    TImageBuilder();

    Bytes Image;

    // Writes raw bytes (a std::string may hold zeros: use std::string(p, n)).
    void Put(size_t Offset, const std::string& Raw);
    void Put(size_t Offset, const Bytes& Raw);
    void SetCount(uint16_t Count);
    // Appends an entry: Name padded with zeros to 12 bytes (a name of 12
    // bytes has no terminator; pass the raw 12 bytes to put something after
    // the zero). Count follows. Returns the 0-based index.
    size_t AddEntry(const std::string& Name, uint16_t Start, uint16_t Size);
    // Appends an entry with a 6,080-byte data block at Start.
    size_t AddTactics(const std::string& Name, uint16_t Start, const Bytes& Data);
    // Writes Reference followed by a zero byte at Offset.
    void PutReference(size_t Offset, const std::string& Reference);

    std::string Save(const std::string& Path) const;

private:
    uint16_t FCount = 0;
};

// 6,080 bytes of a recognisable pattern (never "[disk1]").
Bytes TacticsBytes(uint8_t Seed);

// Byte offset of entry Index (0-based).
size_t EntryOffsetOf(size_t Index);
