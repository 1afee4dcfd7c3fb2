/*
 * Turns SIGTERM, SIGHUP and SIGINT into bytes on a non-blocking pipe. The handler writes the
 * signal number, the event loop watches the read end and takes the bytes one by one, and
 * EndAsSignal restores the default action. The pipe pair is the only shared state and is made
 * once.
 */
#include "TerminationSignals.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

int GPipe[2] = {-1, -1};
const int Caught[] = {SIGTERM, SIGHUP, SIGINT};

extern "C" void OnTermination(int Sig)
{
    // write may change errno in the middle of the interrupted code, so the handler keeps it and
    // puts it back.
    const int Saved = errno;
    const unsigned char Byte = static_cast<unsigned char>(Sig);
    (void)!::write(GPipe[1], &Byte, 1);
    errno = Saved;
}

} // namespace

int CatchTerminationSignals()
{
    if (GPipe[0] >= 0)
        return GPipe[0];
    if (::pipe2(GPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return -1;
    struct sigaction Action {};
    Action.sa_handler = OnTermination;
    Action.sa_flags = SA_RESTART;
    sigemptyset(&Action.sa_mask);
    for (int Sig : Caught) {
        struct sigaction Old {};
        ::sigaction(Sig, nullptr, &Old);
        if (Old.sa_handler != SIG_IGN)
            ::sigaction(Sig, &Action, nullptr);
    }
    return GPipe[0];
}

int TakeTerminationSignal()
{
    unsigned char Byte = 0;
    if (GPipe[0] < 0 || ::read(GPipe[0], &Byte, 1) != 1)
        return 0;
    return Byte;
}

void EndAsSignal(int Sig)
{
    struct sigaction Default {};
    Default.sa_handler = SIG_DFL;
    sigemptyset(&Default.sa_mask);
    ::sigaction(Sig, &Default, nullptr);
    sigset_t One;
    sigemptyset(&One);
    sigaddset(&One, Sig);
    ::pthread_sigmask(SIG_UNBLOCK, &One, nullptr);
    ::raise(Sig);
    ::_exit(128 + Sig);
}
