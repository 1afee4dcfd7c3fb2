#include "WriteSignals.h"

#include <climits>
#include <cstdio>
#include <initializer_list>
#include <pthread.h>
#include <unistd.h>

namespace WriteParts {

namespace {

// Signals that end the program when they come from outside (a user's Ctrl-C,
// a termination): while a file is rewritten in place they are noted and acted
// on afterwards; at any other moment of a write they remove the temporary file
// first.
const int OuterSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2};
// Signals the writes themselves raise: a file size limit and a pipe without a
// reader. Held off in the writing thread, so that they are errors instead.
const int WriteSignals[] = {SIGXFSZ, SIGPIPE};

int GGuards = 0; // guards in force; only the outermost one acts
volatile sig_atomic_t GHolding = 0;
volatile sig_atomic_t GHeld = 0;
// Signals the program catches itself (a window program that keeps its unsaved
// work before it ends): such a program ends when it is ready, so the signal
// waits for the whole write instead of cutting it short.
volatile sig_atomic_t GProgramOwns[NSIG] = {};
// The temporary file's name, and a file the routine made through a link to a
// missing file: removed by the handler when the write ends any other way
// than whole.
struct TNoted {
    volatile sig_atomic_t Has = 0;
    int Dir = -1;
    char Name[NAME_MAX + 1];
};
TNoted GTemp;
TNoted GCreated;
struct sigaction GOldActions[NSIG];

extern "C" void OnOuterSignal(int Sig)
{
    const int Saved = errno;
    if (GHolding || GProgramOwns[Sig]) {
        GHeld = Sig;
    } else {
        for (TNoted* N : {&GTemp, &GCreated})
            if (N->Has) {
                N->Has = 0;
                unlinkat(N->Dir, N->Name, 0);
            }
        // Then whatever the signal would have done without us, once this
        // handler returns.
        sigaction(Sig, &GOldActions[Sig], nullptr);
        raise(Sig);
    }
    errno = Saved;
}

void Note(TNoted& N, int Dir, const std::string& Name)
{
    N.Has = 0;
    N.Dir = Dir;
    std::snprintf(N.Name, sizeof N.Name, "%s", Name.c_str());
    N.Has = 1;
}

} // namespace

TSignalGuard::TSignalGuard()
{
    if (GGuards++ > 0)
        return;
    struct sigaction Action {};
    Action.sa_handler = OnOuterSignal;
    Action.sa_flags = SA_RESTART;
    sigfillset(&Action.sa_mask);
    for (int Sig : OuterSignals) {
        struct sigaction Old {};
        sigaction(Sig, nullptr, &Old);
        // A signal the program ignores stays ignored.
        FCaught[Sig] = Old.sa_handler != SIG_IGN;
        const bool Handled = (Old.sa_flags & SA_SIGINFO) ? Old.sa_sigaction != nullptr
                                                         : Old.sa_handler != SIG_DFL && Old.sa_handler != SIG_IGN;
        GProgramOwns[Sig] = Handled ? 1 : 0;
        if (FCaught[Sig]) {
            GOldActions[Sig] = Old;
            sigaction(Sig, &Action, nullptr);
        }
    }
    sigset_t Block;
    sigemptyset(&Block);
    for (int Sig : WriteSignals)
        sigaddset(&Block, Sig);
    sigpending(&FPendingBefore);
    pthread_sigmask(SIG_BLOCK, &Block, &FOldMask);
}


TSignalGuard::~TSignalGuard()
{
    if (--GGuards > 0)
        return;
    Hold(false);
    // A file size limit or a closed pipe raised its signal as well as its
    // error: the error has been reported, the signal is dropped.
    sigset_t Pending;
    sigpending(&Pending);
    for (int Sig : WriteSignals) {
        if (sigismember(&Pending, Sig) && !sigismember(&FPendingBefore, Sig) && !sigismember(&FOldMask, Sig)) {
            sigset_t One;
            sigemptyset(&One);
            sigaddset(&One, Sig);
            const timespec Zero{0, 0};
            sigtimedwait(&One, nullptr, &Zero);
        }
    }
    pthread_sigmask(SIG_SETMASK, &FOldMask, nullptr);
    GTemp.Has = 0;
    GCreated.Has = 0;
    for (int Sig : OuterSignals) {
        if (!FCaught[Sig])
            continue;
        struct sigaction Now {};
        sigaction(Sig, nullptr, &Now);
        // The handler may already have handed the signal back.
        if (Now.sa_handler == OnOuterSignal)
            sigaction(Sig, &GOldActions[Sig], nullptr);
        GProgramOwns[Sig] = 0;
    }
    if (FDeferred != 0)
        raise(FDeferred);
}

void TSignalGuard::Hold(bool On)
{
    if (GGuards > 1)
        return;
    GHolding = On ? 1 : 0;
    if (!On && GHeld != 0) {
        const int Sig = GHeld;
        GHeld = 0;
        if (GProgramOwns[Sig])
            FDeferred = Sig;
        else
            raise(Sig);
    }
}


void NoteTempName(int Dir, const std::string& Name)
{
    Note(GTemp, Dir, Name);
}

void ForgetTempName()
{
    GTemp.Has = 0;
}

void NoteCreatedName(int Dir, const std::string& Name)
{
    Note(GCreated, Dir, Name);
}

void ForgetCreatedName()
{
    GCreated.Has = 0;
}

} // namespace WriteParts
