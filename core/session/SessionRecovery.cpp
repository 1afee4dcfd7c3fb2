/*
 * Ties one edit session to a recovery keeper. The session's observer calls Changed, which stamps
 * the origin when the set is read or saved with nothing unsaved, drops the file whenever nothing
 * is unsaved, and otherwise tells the schedule of the change. Tick, driven by the caller's timer
 * against the injected clock, keeps the work once the schedule says it is due, and KeepNow builds
 * the record from the session and the stored stamp. Every live instance sits in one process-wide
 * list, so KeepAll can reach them all from a termination handler.
 */
#include "SessionRecovery.h"

#include "platform/Errors.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <unistd.h>
#include <vector>

namespace {

// The function-local static exists from its first use, whatever order other statics are set up in;
// the constructor adds each instance and the destructor removes it, so the list holds live
// sessions.
std::vector<TSessionRecovery*>& Live()
{
    static std::vector<TSessionRecovery*> Sessions;
    return Sessions;
}

int64_t SteadyMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

} // namespace

// An empty Clock falls back to SteadyMs, so the schedule always has a clock to read.
TSessionRecovery::TSessionRecovery(TEditSession& Session, std::string Folder, TClock Clock)
    : FSession(Session), FKeeper(std::move(Folder)), FClock(Clock ? std::move(Clock) : TClock(SteadyMs))
{
    FObserver = FSession.AddObserver([this](TSessionChanges C) { Changed(C); });
    Live().push_back(this);
    // Treated as if the set had just been read: an unmodified session gets its origin stamped, and
    // one that is already modified gets a keep scheduled.
    Changed(scStore);
}

TSessionRecovery::~TSessionRecovery()
{
    auto& L = Live();
    L.erase(std::remove(L.begin(), L.end(), this), L.end());
    FSession.RemoveObserver(FObserver);
    // The recovery file and its lock go with the session here; a crash or a kill never runs this
    // destructor, so the file then stays.
    FKeeper.Discard();
}

void TSessionRecovery::Changed(TSessionChanges Changes)
{
    // The origin's stamp is taken whenever the set is (re)read or saved, so
    // that a change on disk after that can be told.
    const auto& Store = FSession.Store();
    // Stamped only while nothing is unsaved, so the stamp describes the origin as it stands on
    // disk; FStampedFor records which path it belongs to.
    if (Store && (Changes & (scStore | scFlags)) && !FSession.Modified()) {
        FStampedFor = Store->OriginPath();
        StampOrigin(FStampedFor, FOriginSize, FOriginMTimeNs);
    }
    // Nothing unsaved: any pending keep is dropped and any recovery file is removed.
    if (!FSession.Modified()) {
        FSchedule.Kept();
        FKeeper.Discard();
        return;
    }
    // Only position, flag and store changes move the schedule; other change kinds leave it as it
    // is.
    if (Changes & (scPositions | scFlags | scStore))
        FSchedule.Changed(FClock());
}

TRecoveryRecord TSessionRecovery::Record() const
{
    TRecoveryRecord R;
    if (const auto& Store = FSession.Store()) {
        R.Origin = Store->OriginPath();
        R.Entry = Store->OriginEntry();
    }
    R.Name = FSession.DisplayName();
    R.SavedAt = static_cast<int64_t>(std::time(nullptr));
    // The stamp is used only when it was taken for this same origin; otherwise the record keeps
    // OriginSize -1, nothing known.
    if (R.Origin == FStampedFor) {
        R.OriginSize = FOriginSize;
        R.OriginMTimeNs = FOriginMTimeNs;
    }
    R.Tactics = FSession.Working();
    return R;
}

void TSessionRecovery::KeepNow()
{
    if (!FSession.IsOpen() || !FSession.Modified())
        return;
    try {
        FKeeper.Keep(Record());
        FSchedule.Kept();
    } catch (const Exception& E) {
        // A failed keep still clears the schedule, so Tick does not retry on every timer beat;
        // FSaid limits OnError to one report per instance.
        FSchedule.Kept(); // tried again at the next change
        if (!FSaid && OnError) {
            FSaid = true;
            OnError(E.what());
        }
    }
}

void TSessionRecovery::Tick()
{
    if (FSchedule.Pending() && FSchedule.Due() <= FClock())
        KeepNow();
}

int64_t TSessionRecovery::NextDue() const
{
    return FSchedule.Pending() ? FSchedule.Due() : -1;
}

void TSessionRecovery::KeepAll()
{
    // KeepNow returns at once for sessions that are closed or have nothing unsaved.
    for (TSessionRecovery* S : Live())
        S->KeepNow();
}

bool TSessionRecovery::Restore(const TRecoveryOffer& Offer)
{
    // Adopting comes first, so a lost race leaves the session and the stamp as they were.
    if (!AdoptRecovery(FKeeper, Offer.Path))
        return false;
    // The origin's stamp stays the one of the kept work, so that the next
    // keep still tells of a change on disk made before the restore.
    FStampedFor = Offer.Record.Origin;
    FOriginSize = Offer.Record.OriginSize;
    FOriginMTimeNs = Offer.Record.OriginMTimeNs;
    FSession.RestoreWork(Offer.Record.Tactics);
    // The restored work is unsaved, so this writes it at once into the adopted file, carrying the
    // old stamp.
    KeepNow();
    return true;
}

void TSessionRecovery::Discard(const TRecoveryOffer& Offer)
{
    // A keeper without a folder serves only to take the lock; when another program adopted the
    // file first, it is left alone.
    TRecoveryKeeper Keeper(std::string{});
    if (AdoptRecovery(Keeper, Offer.Path))
        Keeper.Discard();
}
