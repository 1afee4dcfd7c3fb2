// Keeps the unsaved work of one edit session in a recovery file: soon after
// each change and at least every 30 seconds while changes go on, never while
// there is nothing unsaved. A save or a discard removes the file; so does the
// end of the session, which comes only when the person has saved or thrown
// the work away. A crash, a kill or a termination signal (which writes the
// work of every session first, see KeepAll) leaves it for the next start.
#pragma once

#include "EditSession.h"
#include "Recovery.h"

#include <cstdint>
#include <functional>
#include <string>

class TSessionRecovery {
public:
    using TClock = std::function<int64_t()>; // milliseconds of a steady clock
    explicit TSessionRecovery(TEditSession& Session, std::string Folder = RecoveryFolder(), TClock Clock = {});
    ~TSessionRecovery();
    TSessionRecovery(const TSessionRecovery&) = delete;
    TSessionRecovery& operator=(const TSessionRecovery&) = delete;

    // Keeps the work when it is due; the face calls it from its timer.
    void Tick();
    // When Tick has work to do next, in the clock's milliseconds; -1 none.
    int64_t NextDue() const;
    // Keeps the work now, when there is any unsaved.
    void KeepNow();
    // The work of every session of the process, for a termination signal.
    static void KeepAll();

    // Takes an offered recovery: its work is put in the session (unsaved)
    // and this keeper goes on with that file. False, changing nothing, when
    // another program took it first.
    bool Restore(const TRecoveryOffer& Offer);
    // Throws an offered recovery away.
    static void Discard(const TRecoveryOffer& Offer);

    // Told once, the first time the work cannot be kept (a full disk, a
    // folder that cannot be made), with the reason.
    std::function<void(const std::string& Message)> OnError;
    const TRecoveryKeeper& Keeper() const { return FKeeper; }

private:
    void Changed(TSessionChanges Changes);
    TRecoveryRecord Record() const;
    TEditSession& FSession;
    TRecoveryKeeper FKeeper;
    TRecoverySchedule FSchedule;
    TClock FClock;
    int FObserver = 0;
    bool FSaid = false;
    // What the origin looked like when the set was opened or last saved.
    std::string FStampedFor;
    int64_t FOriginSize = -1;
    int64_t FOriginMTimeNs = 0;
};
