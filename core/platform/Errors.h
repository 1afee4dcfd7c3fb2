// The program's exceptions. Every failure travels as one of these, carrying a
// finished message text; the GUI shows it in the error box, the command-line
// tool prints it.
#pragma once

#include <stdexcept>
#include <string>

// Base of all our exceptions: the message is final, ready to show.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& Message) : std::runtime_error(Message) {}
};

// A failed file operation, with the run-time error code (2 file not found,
// 3 invalid filename, 4 too many open files, 5 access denied, 100 read beyond
// end of file, 101 disk full, 106 invalid numeric input, else the system's
// error number).
class EInOutError : public Exception {
public:
    explicit EInOutError(int Code);
    // A code with a message of its own: a system error number that is none of
    // the listed cases reads "I/O error N" even where N is a listed code.
    EInOutError(int Code, const std::string& Message) : Exception(Message), FCode(Code) {}
    // The same, raised for the system error number SystemError.
    EInOutError(int Code, const std::string& Message, int SystemError)
        : Exception(Message), FCode(Code), FSystemError(SystemError)
    {
    }
    int ErrorCode() const { return FCode; }
    // The system's error number behind it, 0 when there was none.
    int SystemError() const { return FSystemError; }

private:
    int FCode;
    int FSystemError = 0;
};

// A file that must be new exists: the refusal of a write that never replaces.
// A link to a missing file counts as taken too: such a write does not create
// the file the link names.
class EFileExists : public Exception {
public:
    explicit EFileExists(bool DanglingLink = false)
        : Exception(DanglingLink ? "File exists as a link to a missing file" : "File exists"),
          FDanglingLink(DanglingLink)
    {
    }
    bool DanglingLink() const { return FDanglingLink; }

private:
    bool FDanglingLink;
};

// An input file that cannot be used (wrong size, wrong header, nothing in it).
class EFOpenError : public Exception {
public:
    using Exception::Exception;
};

// A value out of range, or a directory entry that cannot be used.
class ERangeError : public Exception {
public:
    using Exception::Exception;
};

// The silent abort: ends an operation the user refused; shown to nobody.
class EAbort : public Exception {
public:
    EAbort() : Exception("Operation aborted") {}
};

// The run-time library's text for an I/O error code.
std::string InOutErrorMessage(int Code);

// The message with the system's own words for its error number after it,
// where the message is "File access denied" or "I/O error N" and would not
// say why otherwise: "I/O error 30 (Read-only file system)". Other messages
// are returned as they are.
std::string MessageWithSystemWords(const EInOutError& Error);

// The text the error box shows for a message: a full stop is appended when the
// message is not empty and its last character's code is above that of '.', so
// a message ending in '.' or '!' (or a space, a comma, ...) is left as it is.
std::string ErrorBoxText(const std::string& Message);

// printf-style "%s" substitution of one argument, as the messages use it.
std::string FormatMessage(const std::string& Format, const std::string& Arg);
