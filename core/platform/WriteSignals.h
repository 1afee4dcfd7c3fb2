// The signals of a write: what ends the program from outside is held while a
// file changes in place, and otherwise first removes the write's temporary
// file (and a file it made through a link); the signals the writes raise
// themselves are held off, so that they are errors instead.
#pragma once

#include <csignal>
#include <string>

namespace WriteParts {

// In force for one write: catches the outer signals and holds off the write
// signals in this thread; restores everything as it was when it ends, and
// delivers an outer signal that came meanwhile.
class TSignalGuard {
public:
    TSignalGuard();
    ~TSignalGuard();
    TSignalGuard(const TSignalGuard&) = delete;
    TSignalGuard& operator=(const TSignalGuard&) = delete;

    // While on, an outer signal only is noted; turning it off acts on it.
    void Hold(bool On);

private:
    bool FCaught[NSIG] = {};
    // A signal the program handles itself, held until the write is over and
    // then handed to the program's own handler.
    int FDeferred = 0;
    sigset_t FOldMask;
    sigset_t FPendingBefore;
};

// What the outer signals' handler removes before the signal takes its course:
// the temporary file Name in the folder Dir, and a file made through a link.
// Noted and forgotten with the signals held (TSignalGuard::Hold).
void NoteTempName(int Dir, const std::string& Name);
void ForgetTempName();
void NoteCreatedName(int Dir, const std::string& Name);
void ForgetCreatedName();

} // namespace WriteParts
