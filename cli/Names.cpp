/*
 * Converts between the image's entry names, one ISO 8859-1 byte per character, and UTF-8 text on
 * the terminal. PrintableName escapes control characters and the backslash as \xNN, and
 * TypedEntryName reads those escapes back, so a printed name typed again gives the same bytes. An
 * insertion's short name is trimmed, counted in characters, lower-cased as the dialog's field
 * would lower-case it, and handed to PrepareInsertion.
 */
#include "Names.h"

#include "CommandLine.h"

#include "diskimage/AdfImage.h"
#include "platform/Errors.h"
#include "platform/Latin1Text.h"
#include "platform/Paths.h"

namespace {

const char Hex[] = "0123456789ABCDEF";

// The dialog's field lower-cases with Unicode's simple mapping; these are the
// characters that it turns into ISO 8859-1 ones, so only they matter here.
char32_t LowerCase(char32_t C)
{
    // A plain shift by 0x20: 'A' (0x41) gives 'a' (0x61) and 0xC9 gives 0xE9, while 0xD7, the
    // multiplication sign, has no lower case and is left out.
    if ((C >= 'A' && C <= 'Z') || (C >= 0xC0 && C <= 0xDE && C != 0xD7))
        return C + 0x20;
    switch (C) {
    case 0x0178: return 0xFF; // Y with diaeresis
    case 0x1E9E: return 0xDF; // capital sharp s
    case 0x212A: return 'k';  // Kelvin sign
    case 0x212B: return 0xE5; // Angstrom sign
    default: return C;
    }
}

// Counts every byte that is not a continuation byte (10xxxxxx), so "é" stored as C3 A9 counts as
// one character.
size_t CharacterCount(const std::string& Utf8)
{
    size_t Count = 0;
    for (unsigned char C : Utf8)
        Count += (C & 0xC0) != 0x80;
    return Count;
}

} // namespace

// Each byte is one character: byte 0x1B gives \x1B, a backslash gives \x5C, and 0xE9 gives its two
// UTF-8 bytes.
std::string PrintableName(const std::string& Latin1)
{
    std::string R;
    for (unsigned char C : Latin1) {
        if (IsControlCharacter(C) || C == '\\') {
            R += "\\x";
            R += Hex[C >> 4];
            R += Hex[C & 15];
        } else {
            AppendUtf8(R, C);
        }
    }
    return R;
}

std::string TypedEntryName(const std::string& Utf8)
{
    std::u32string Chars;
    if (!DecodeUtf8(Utf8, Chars))
        throw EUsage("ENTRY is not UTF-8 text");
    std::string Name;
    for (size_t I = 0; I < Chars.size(); ++I) {
        const char32_t C = Chars[I];
        // Both digits are checked below 0x80 before the cast to char, so a wider code point cannot
        // truncate into a hex digit; a backslash without such an escape stays a literal backslash.
        if (C == '\\' && I + 3 < Chars.size() + 0 && Chars[I + 1] == 'x' && Chars[I + 2] < 0x80 &&
            Chars[I + 3] < 0x80 && HexDigitValue(static_cast<char>(Chars[I + 2])) >= 0 &&
            HexDigitValue(static_cast<char>(Chars[I + 3])) >= 0) {
            Name += static_cast<char>(HexDigitValue(static_cast<char>(Chars[I + 2])) * 16 +
                                      HexDigitValue(static_cast<char>(Chars[I + 3])));
            I += 3;
        } else if (C > 0xFF) {
            // A code point above 0xFF fits no Latin-1 byte, so it is reported as a name the image
            // does not have.
            throw ERangeError(FormatMessage("Cannot find Tactics file %s in ADF File", Utf8));
        } else {
            Name += static_cast<char>(C);
        }
    }
    return Name;
}

void CheckShortNameLength(const std::string& Typed)
{
    if (CharacterCount(Trim(Typed)) > ShortNameLength)
        throw EUsage("NAME must be at most five characters");
}

TInsertion PrepareTypedInsertion(const tTactics& FileOrder, const std::string& Typed)
{
    CheckShortNameLength(Typed);
    const std::string Name = Trim(Typed);
    std::u32string Chars;
    if (!DecodeUtf8(Name, Chars))
        throw EUnwritableShortName(Latin1ToUtf8(Name));
    // What the dialog's field would hold: the name lower-cased as it types.
    std::string Field;
    for (char32_t C : Chars)
        AppendUtf8(Field, LowerCase(C));
    try {
        return PrepareInsertion(FileOrder, Field);
    } catch (const EUnwritableShortName&) {
        throw EUnwritableShortName(Name); // as typed, not as lower-cased
    }
}
