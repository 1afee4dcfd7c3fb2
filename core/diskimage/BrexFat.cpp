/*
 * Decodes and stores the directory's big-endian words by shifts, so results do not depend on the
 * host's byte order.
 */
#include "BrexFat.h"

uint16_t SwapWord(uint16_t Value)
{
    return static_cast<uint16_t>((Value >> 8) | (Value << 8));
}

uint16_t BigEndianWord(const uint8_t* P)
{
    return static_cast<uint16_t>((P[0] << 8) | P[1]);
}

void PutBigEndianWord(uint8_t* P, uint16_t Value)
{
    P[0] = static_cast<uint8_t>(Value >> 8);
    P[1] = static_cast<uint8_t>(Value & 0xFF);
}
