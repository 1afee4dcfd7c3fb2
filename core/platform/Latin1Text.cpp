/*
 * Converts single-byte Latin-1 text to UTF-8 and back to code points, and undoes percent-encoding,
 * all byte by byte with no locale. Latin1ToUtf8 passes each byte through AppendUtf8 as the code
 * point of the same value, DecodeUtf8 checks and reverses that encoding, and PercentDecode uses
 * HexDigitValue for the two digits after each '%'.
 */
#include "Latin1Text.h"

std::string Latin1ToUtf8(const std::string& Latin1)
{
    std::string Utf8;
    // A Latin-1 byte below 0x80 takes one UTF-8 byte and any other takes two, so twice the input
    // size is enough.
    Utf8.reserve(Latin1.size() * 2);
    for (unsigned char C : Latin1)
        AppendUtf8(Utf8, C);
    return Utf8;
}

void AppendUtf8(std::string& Utf8, char32_t C)
{
    if (C < 0x80) {
        Utf8 += static_cast<char>(C);
    } else if (C < 0x800) {
        Utf8 += static_cast<char>(0xC0 | (C >> 6));
        Utf8 += static_cast<char>(0x80 | (C & 0x3F));
    } else if (C < 0x10000) {
        Utf8 += static_cast<char>(0xE0 | (C >> 12));
        Utf8 += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        Utf8 += static_cast<char>(0x80 | (C & 0x3F));
    } else {
        Utf8 += static_cast<char>(0xF0 | (C >> 18));
        Utf8 += static_cast<char>(0x80 | ((C >> 12) & 0x3F));
        Utf8 += static_cast<char>(0x80 | ((C >> 6) & 0x3F));
        Utf8 += static_cast<char>(0x80 | (C & 0x3F));
    }
}

bool DecodeUtf8(const std::string& Utf8, std::u32string& CodePoints)
{
    CodePoints.clear();
    for (size_t I = 0; I < Utf8.size();) {
        const unsigned char Lead = static_cast<unsigned char>(Utf8[I]);
        size_t Length;
        char32_t C, Min;
        if (Lead < 0x80) {
            Length = 1, C = Lead, Min = 0;
        } else if ((Lead & 0xE0) == 0xC0) {
            Length = 2, C = Lead & 0x1F, Min = 0x80;
        } else if ((Lead & 0xF0) == 0xE0) {
            Length = 3, C = Lead & 0x0F, Min = 0x800;
        } else if ((Lead & 0xF8) == 0xF0) {
            Length = 4, C = Lead & 0x07, Min = 0x10000;
        } else {
            return false;
        }
        // A sequence cut short by the end of the string is refused.
        if (I + Length > Utf8.size())
            return false;
        for (size_t J = 1; J < Length; ++J) {
            const unsigned char Next = static_cast<unsigned char>(Utf8[I + J]);
            if ((Next & 0xC0) != 0x80)
                return false;
            C = (C << 6) | (Next & 0x3F);
        }
        // Min refuses overlong forms: C0 80 decodes to 0, below its Min of 0x80, and is rejected.
        if (C < Min || C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF))
            return false;
        CodePoints += C;
        I += Length;
    }
    return true;
}

int HexDigitValue(char C)
{
    if (C >= '0' && C <= '9')
        return C - '0';
    if (C >= 'a' && C <= 'f')
        return C - 'a' + 10;
    if (C >= 'A' && C <= 'F')
        return C - 'A' + 10;
    return -1;
}

bool PercentDecode(const std::string& Text, std::string& Out)
{
    Out.clear();
    for (size_t I = 0; I < Text.size(); ++I) {
        if (Text[I] != '%') {
            Out += Text[I];
            continue;
        }
        // Two characters must follow the '%', so a trailing "%4" fails.
        if (I + 2 >= Text.size())
            return false;
        const int High = HexDigitValue(Text[I + 1]);
        const int Low = HexDigitValue(Text[I + 2]);
        if (High < 0 || Low < 0)
            return false;
        Out += static_cast<char>(High * 16 + Low);
        I += 2;
    }
    return true;
}
