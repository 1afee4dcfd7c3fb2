// The windows' side of keeping unsaved work: a timer that keeps a session's
// work when it is due, and the program's answer to a termination signal
// (keep the work of every session, then end as the signal would).
#pragma once

#include "session/SessionRecovery.h"

#include <QObject>
#include <QTimer>

#include <memory>

class TKeepWork : public QObject {
    Q_OBJECT
public:
    // Keeps the work of Session for as long as this object lives (owned by
    // the window that made the session). OnError is told once when the work
    // cannot be kept; without it the reason goes to standard error.
    explicit TKeepWork(std::shared_ptr<TEditSession> Session, std::function<void(const QString&)> OnError = {});
    ~TKeepWork() override;
    TSessionRecovery& Recovery() { return *FRecovery; }

private:
    void Arm();
    std::shared_ptr<TEditSession> FSession;
    std::unique_ptr<TSessionRecovery> FRecovery;
    QTimer FTimer;
    int FObserver = 0;
};

// From now on SIGTERM, SIGHUP and SIGINT keep every session's unsaved work
// and then end the program as they would have. Once per program, after the
// application object exists.
void KeepWorkOnTermination();
