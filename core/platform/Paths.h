// Path and string helpers. Paths are byte strings in the system's encoding;
// on POSIX the only separator is '/'.
#pragma once

#include <string>

constexpr char PathDelim = '/';

// The part after the last separator ("attack.tac" of "/home/u/attack.tac").
std::string ExtractFileName(const std::string& Path);
// Everything up to and including the last separator ("/home/u/").
std::string ExtractFilePath(const std::string& Path);
// The folder without its trailing separator ("/home/u"), except for a file in
// the root folder, which gives "/". A bare name gives "".
std::string ExtractFileDir(const std::string& Path);
// Path with one separator appended unless it is empty or already ends in one.
std::string IncludeTrailingPathDelimiter(const std::string& Path);

// Removes leading and trailing blanks and control characters (code <= 32).
std::string Trim(const std::string& S);

// Case folding of the ASCII letters only; every other byte stays.
std::string AsciiUpperCase(const std::string& S);
std::string AsciiLowerCase(const std::string& S);
bool AsciiSameText(const std::string& A, const std::string& B);

// Upper and lower case by the rules of the user's locale (for names of files,
// which may hold letters beyond ASCII). Bytes that do not decode are kept.
std::string AnsiUpperCase(const std::string& S);
std::string AnsiLowerCase(const std::string& S);
