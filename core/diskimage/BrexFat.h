// Byte order of the game's own directory inside the disk image: every word is
// stored most significant byte first.
#pragma once

#include <cstdint>

// The word with its two bytes exchanged (0x17C0 becomes 0xC017).
uint16_t SwapWord(uint16_t Value);

// The big-endian word stored at P (two bytes). Every field of the directory
// is decoded through this one routine.
uint16_t BigEndianWord(const uint8_t* P);

// Stores Value at P, most significant byte first.
void PutBigEndianWord(uint8_t* P, uint16_t Value);
