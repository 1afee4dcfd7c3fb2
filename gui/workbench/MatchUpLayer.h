// View > Match-up With...: another team's tactics set against the one being
// edited. Their team, turned half round in the frame that meets ours, and
// the pitch's cells nearer to each side are drawn under our players and
// follow every edit and every change of frame; the status bar gives the
// shares of the pitch and of each half. The same item switches it off.
#pragma once

#include "tactics/Common.h"
#include "tactics/MatchUp.h"

#include <QObject>
#include <QString>

#include <memory>
#include <string>

class QLabel;
class QPainter;
class TEditSession;
class TWorkbenchHost;

class TMatchUpLayer : public QObject {
    Q_OBJECT
public:
    explicit TMatchUpLayer(TWorkbenchHost& Host);
    ~TMatchUpLayer() override;

    // Their set, named Name in the status bar; null: the match-up off.
    void SetTheirs(std::unique_ptr<tTactics> Theirs, const std::string& Name = {});
    const tTactics* Theirs() const { return FTheirs.get(); }
    const std::string& Name() const { return FName; }
    // The match-up on show; null when off or before a state is on show.
    const TMatchUp* Current() const { return FHas ? &FMatchUp : nullptr; }

    // "Match-up with NAME: ours 52.3%, theirs 47.7% · our half ... · their half ...".
    static QString SharesText(const std::string& Name, const TMatchUp& M);

    // The status bar's label with the shares.
    QLabel* lblShares = nullptr;

    void Paint(QPainter& Painter) const;

private:
    void Run();
    void Refresh();

    TWorkbenchHost& FHost;
    TEditSession& FSession;
    int FObserver = 0;
    std::unique_ptr<tTactics> FTheirs;
    std::string FName;
    TMatchUp FMatchUp;
    bool FHas = false;
};
