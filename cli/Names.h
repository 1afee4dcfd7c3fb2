// Names between the image and the terminal. The game's names are ISO 8859-1
// bytes; the tool prints them as UTF-8 and reads what the user types as UTF-8,
// whatever the locale, so the same typed name always means the same bytes.
#pragma once

#include <string>

// An image name for a terminal or a line of text: UTF-8, with every control
// character (C0, DEL, C1) and the backslash itself written \xNN (two
// upper-case hexadecimal digits of the byte), so that nothing reaches the
// terminal as a command and every name can be typed back.
std::string PrintableName(const std::string& Latin1);

// An entry name as typed (UTF-8, with the \xNN escapes PrintableName writes)
// in the image's bytes. Bytes that are not UTF-8 raise EUsage; a character
// that no name in the image can hold raises "Cannot find Tactics file %s in
// ADF File" with the name as typed.
std::string TypedEntryName(const std::string& Utf8);

// The short name of an insertion as typed, by the maintenance dialog's rule:
// blanks and control characters trimmed from both ends, lower-cased as the
// dialog's field lower-cases, each character one byte of ISO 8859-1. A name
// of more than five characters raises EUsage; an empty one returns "" (the
// caller reports it in the dialog's order); a character beyond ISO 8859-1, a
// control character or bytes that are not UTF-8 raise the dialog's "The name
// %s cannot be written in VORN!: ..." refusal.
std::string ShortNameText(const std::string& Typed);
// The same name's length check alone, made before any file is read.
void CheckShortNameLength(const std::string& Typed);
