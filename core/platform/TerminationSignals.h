// A program with unsaved work owns the signals that end it from outside
// (SIGTERM at a logout, SIGHUP when its terminal goes, SIGINT for Ctrl-C):
// instead of ending at once, it hears of them through a pipe that its event
// loop watches, keeps the work, and then ends as the signal would have ended
// it. The write routine holds such a signal for as long as a write lasts, so
// that no write is cut short by it.
#pragma once

// Catches SIGTERM, SIGHUP and SIGINT from now on (a signal the program
// ignores stays ignored); returns the pipe's end to watch for reading. Once
// per process; a second call returns the same end.
int CatchTerminationSignals();
// The signal that came, read from the pipe; 0 when none is waiting.
int TakeTerminationSignal();
// Ends the process as Sig does when nobody catches it.
[[noreturn]] void EndAsSignal(int Sig);
