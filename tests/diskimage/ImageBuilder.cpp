/*
 * Builds disk images in memory for tests: the constructor lays down a nonzero background pattern
 * and an empty directory header, AddEntry and AddTactics append records after the header and keep
 * its big-endian count in step, and Save writes the buffer to a file. Every byte write goes
 * through the bounds-checked Put.
 */
#include "ImageBuilder.h"

#include "diskimage/BrexFat.h"

#include <stdexcept>

TImageBuilder::TImageBuilder() : Image(AdfImageSize)
{
    for (size_t I = 0; I < Image.size(); ++I)
        Image[I] = static_cast<unsigned char>((I * 7 + I / 251) % 250 + 1); // never zero
    Put(FatOffset, std::string("disk1.dsk\0\0\0", 12));
    SetCount(0);
    Image[FatOffset + 14] = 0xAB;
    Image[FatOffset + 15] = 0xCD;
}

void TImageBuilder::Put(size_t Offset, const std::string& Raw)
{
    // The check runs before any byte is copied, so an overrunning write leaves the image
    // unchanged.
    if (Offset + Raw.size() > Image.size())
        throw std::logic_error("fixture write past the image");
    for (size_t I = 0; I < Raw.size(); ++I)
        Image[Offset + I] = static_cast<unsigned char>(Raw[I]);
}

void TImageBuilder::Put(size_t Offset, const Bytes& Raw)
{
    Put(Offset, std::string(Raw.begin(), Raw.end()));
}

void TImageBuilder::SetCount(uint16_t Count)
{
    PutBigEndianWord(&Image[FatOffset + 12], Count);
}

size_t TImageBuilder::AddEntry(const std::string& Name, uint16_t Start, uint16_t Size)
{
    const size_t Index = FCount;
    std::string Field = Name;
    Field.resize(FatNameLength, '\0');
    const size_t Offset = EntryOffsetOf(Index);
    Put(Offset, Field);
    PutBigEndianWord(&Image[Offset + 12], Start);
    PutBigEndianWord(&Image[Offset + 14], Size);
    SetCount(++FCount);
    return Index;
}

size_t TImageBuilder::AddTactics(const std::string& Name, uint16_t Start, const Bytes& Data)
{
    // Start counts 32-byte units: Start 10 puts the data at byte 320.
    Put(static_cast<size_t>(Start) * 32, Data);
    return AddEntry(Name, Start, static_cast<uint16_t>(Data.size()));
}

void TImageBuilder::PutReference(size_t Offset, const std::string& Reference)
{
    Put(Offset, Reference + std::string(1, '\0'));
}

std::string TImageBuilder::Save(const std::string& Path) const
{
    WriteBytes(Path, Image);
    return Path;
}

Bytes TacticsBytes(uint8_t Seed)
{
    Bytes Data(TacticsFileSize);
    for (size_t I = 0; I < Data.size(); ++I)
        Data[I] = static_cast<unsigned char>((I * 13 + Seed * 29 + I / 97) & 0xFF);
    return Data;
}

size_t EntryOffsetOf(size_t Index)
{
    // Record 0 is the header, so entry 0 sits one record past FatOffset.
    return FatOffset + FatRecordSize * (Index + 1);
}
