/*
 * Builds the finished message texts: the run-time words for I/O codes, the system's words added to
 * a bare access-denied or I/O-error message, the error box's closing full stop, and one-argument
 * "%s" substitution.
 */
#include "Errors.h"

#include <cstring>

std::string InOutErrorMessage(int Code)
{
    switch (Code) {
    case 2: return "File not found";
    case 3: return "Invalid filename";
    case 4: return "Too many open files";
    case 5: return "File access denied";
    case 100: return "Read beyond end of file";
    case 101: return "Disk full";
    case 106: return "Invalid numeric input";
    // Any other code, such as 30, reads "I/O error 30".
    default: return "I/O error " + std::to_string(Code);
    }
}

EInOutError::EInOutError(int Code) : Exception(InOutErrorMessage(Code)), FCode(Code) {}

std::string MessageWithSystemWords(const EInOutError& Error)
{
    const std::string Message = Error.what();
    const int Errno = Error.SystemError();
    if (Errno == 0)
        return Message;
    // The plain words of a failure, alone or with more said after a colon
    // ("...: the file may be damaged"), take the system's words after them.
    for (const std::string& Plain : {InOutErrorMessage(5), "I/O error " + std::to_string(Errno)})
        if (Message == Plain || Message.compare(0, Plain.size() + 2, Plain + ": ") == 0)
            return Plain + " (" + std::strerror(Errno) + ")" + Message.substr(Plain.size());
    return Message;
}

std::string ErrorBoxText(const std::string& Message)
{
    // Comparing the byte as unsigned keeps UTF-8 and Latin-1 endings above '.', so they get a
    // stop; an empty message stays empty.
    if (!Message.empty() && static_cast<unsigned char>(Message.back()) > '.')
        return Message + ".";
    return Message;
}

std::string FormatMessage(const std::string& Format, const std::string& Arg)
{
    std::string Result;
    Result.reserve(Format.size() + Arg.size());
    for (size_t i = 0; i < Format.size(); ++i) {
        // Only "%s" is replaced, each time by Arg; a trailing '%' or another "%x" is copied as it
        // stands, so "50%" stays.
        if (Format[i] == '%' && i + 1 < Format.size() && Format[i + 1] == 's') {
            Result += Arg;
            ++i;
        } else {
            Result += Format[i];
        }
    }
    return Result;
}
