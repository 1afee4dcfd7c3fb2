/*
 * Drives a session's crash recovery from Qt. A single-shot timer fires when the recovery's next
 * keep is due, ticks it and rearms, and every session change rearms it as well. A termination
 * signal arrives as a readable descriptor, and a notifier on it keeps all sessions' work before
 * ending the program.
 */
#include "KeepWork.h"

#include "platform/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <chrono>
#include <cstdio>

TKeepWork::TKeepWork(std::shared_ptr<TEditSession> Session, std::function<void(const QString&)> OnError)
    : FSession(std::move(Session))
{
    FRecovery = std::make_unique<TSessionRecovery>(*FSession);
    FRecovery->OnError = [OnError](const std::string& Message) {
        const QString Text = QString::fromStdString("Unsaved work cannot be kept for after a crash: " + Message);
        if (OnError)
            OnError(Text);
        else
            std::fprintf(stderr, "vorn-ed: %s\n", Text.toLocal8Bit().constData());
    };
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, [this] {
        FRecovery->Tick();
        Arm();
    });
    // Observers run in the order they were added: the recovery's own has
    // already heard of the change when this one arms the timer.
    FObserver = FSession->AddObserver([this](TSessionChanges) { Arm(); });
}

TKeepWork::~TKeepWork()
{
    FSession->RemoveObserver(FObserver);
}

// NextDue is compared with the steady clock in milliseconds, and a negative value means nothing is
// due, so the timer stops. A time already past clamps to 0: due 1000 and now 1200 gives max(0,
// -200) = 0, firing at the next pass of the event loop.
void TKeepWork::Arm()
{
    const int64_t Due = FRecovery->NextDue();
    if (Due < 0) {
        FTimer.stop();
        return;
    }
    const int64_t Now =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    FTimer.start(static_cast<int>(std::max<int64_t>(0, Due - Now)));
}

void KeepWorkOnTermination()
{
    static QSocketNotifier* Notifier = nullptr;
    if (Notifier)
        return;
    // A negative descriptor leaves Notifier null, so a later call tries again.
    const int Fd = CatchTerminationSignals();
    if (Fd < 0)
        return;
    Notifier = new QSocketNotifier(Fd, QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(Notifier, &QSocketNotifier::activated, [] {
        if (const int Sig = TakeTerminationSignal()) {
            TSessionRecovery::KeepAll();
            EndAsSignal(Sig);
        }
    });
}
