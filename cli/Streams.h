// The tool's files and its two standard streams. "-" names standard input
// where a file is read and standard output where one is written; a name that
// leads to the tool's own standard output (/dev/stdout) is written straight
// through as well. Every other write goes through the platform's write
// routine, whole or not at all.
#pragma once

#include "platform/Errors.h"

#include <string>
#include <utility>

// A failure on a file whose message names it: "missing.tac: File not found".
class EFileError : public Exception {
public:
    using Exception::Exception;
};

// How a file argument read is shown in messages: "standard input" for "-",
// else the name as given.
std::string InputName(const std::string& Path);

// A name the core can open for reading: the argument itself, or for "-" a
// file in memory holding all of standard input (read once; a second "-" in
// one command is a usage error). A pipe given by name (/dev/stdin, <(...), a
// FIFO) is read the same way, once, and shown in messages by that name.
std::string InputPath(const std::string& Path);

// The message with the names InputPath made up shown as "standard input".
std::string ShownMessage(const std::string& Message);

// Runs Operation on the file Path (as the user named it): an input/output
// error that does not say which file gets Path in front.
template <typename F>
auto OnFile(const std::string& Shown, F&& Operation) -> decltype(Operation())
{
    try {
        return std::forward<F>(Operation)();
    } catch (const EInOutError& E) {
        throw EFileError(Shown + ": " + MessageWithSystemWords(E));
    }
}

enum class TOutputKind {
    Text,   // JSON, lists: fine on a terminal
    Binary, // a tactics file, a picture: refused when it would reach a terminal
};

// Whether Path ("-" or a name of the tool's standard output) is written
// straight to standard output.
bool IsStandardOutput(const std::string& Path);

// Refuses, before any work, binary output that would reach a terminal.
void CheckOutputTarget(const std::string& Path, TOutputKind Kind);

// Refuses, before any work, to replace an existing file unless Force: the
// commands that create a tactics file never overwrite one unasked.
void CheckNewFile(const std::string& Path, bool Force);

// Writes Data to Path: standard output and a pipe named by the user (a FIFO,
// refused at once, saying so, when no program reads it) straight through,
// any other name by the platform's write routine.
void WriteOutput(const std::string& Path, const std::string& Data, TOutputKind Kind);
// The same for a file that a command creates: unless Force, an existing file
// (or one that appears meanwhile) is refused as CheckNewFile refuses it.
void WriteNewOutput(const std::string& Path, const std::string& Data, TOutputKind Kind, bool Force);

// Tells once on standard error that the tool waits for a file that another
// program holds (Ctrl-C ends the wait, nothing written).
void SayWhenWaiting();

// The tool's name in front of its messages: "vorn-tac".
extern const char* const Program;

// Message as it may reach a terminal: bytes that are not UTF-8 and control
// characters (names read from files may hold any) shown as \xNN.
std::string TerminalText(const std::string& Message);

// Prints "vorn-tac: <message>" on standard error, as the error box shows it,
// control characters escaped.
void PrintError(const std::string& Message);

// Makes sure the three standard streams are open: a closed one is held by
// /dev/null opened the wrong way round, so that no file the tool opens takes
// its place and a write to a closed standard output fails as it should.
void GuardStandardStreams();

// Writes text to standard output; a failed write raises EFileError naming it.
void WriteStdout(const std::string& Text);

// Reads a whole file (after InputPath), at most MaxSize bytes (EFOpenError
// beyond); Shown names it in messages.
std::string ReadWholeInput(const std::string& Path, size_t MaxSize);
