// The game's names are single bytes of ISO 8859-1 (Latin-1); people type and
// read UTF-8. The conversions between the two, with no locale involved.
#pragma once

#include <string>

// Every byte as the character of the same code, encoded in UTF-8.
std::string Latin1ToUtf8(const std::string& Latin1);

// Decodes UTF-8 into code points. False for bytes that are not UTF-8
// (overlong forms, surrogates and values past U+10FFFF included).
bool DecodeUtf8(const std::string& Utf8, std::u32string& CodePoints);

// Appends one code point in UTF-8.
void AppendUtf8(std::string& Utf8, char32_t CodePoint);

// Whether a code point is a control character: C0, DEL or C1.
inline bool IsControlCharacter(char32_t C)
{
    return C < 0x20 || (C >= 0x7F && C <= 0x9F);
}

// The value of a hexadecimal digit (either case), or -1.
int HexDigitValue(char C);

// Undoes percent-encoding ("%41" for 'A'; '+' stays a plus): false, with Out
// undefined, on a '%' not followed by two hexadecimal digits.
bool PercentDecode(const std::string& Text, std::string& Out);
