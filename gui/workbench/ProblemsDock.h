// The Problems dock: the findings of the tactics check (what `vorn-tac check`
// prints for the file), one a line, kept up to date as the set is edited. A
// click on a finding shows its frame and chooses its player.
#pragma once

#include "tactics/TacticsCheck.h"

#include <QDockWidget>
#include <QTimer>

#include <functional>
#include <vector>

class QListWidget;

class TProblemsDock : public QDockWidget {
    Q_OBJECT
public:
    explicit TProblemsDock(QWidget* Parent);

    // The set to check; not owned, it must outlive the dock or be replaced.
    // Checked now, or with Later when the dock is shown or CheckIfDue runs.
    void SetTactics(const tTactics* Tactics, bool Later = false);
    // Checks now if the set has not been checked since it was given.
    void CheckIfDue();
    // The set changed: checked again a moment later, once for a run of
    // changes (a drag changes it at every move).
    void Changed();
    // Checks now.
    void Check();

    const std::vector<TTacticsFinding>& Findings() const { return FFindings; }
    QListWidget* List = nullptr; // made with the first check or showing
    // A finding's line as the command-line tool prints it.
    static QString LineOf(const TTacticsFinding& Finding);

    // A finding was clicked: show Frame, choose Player (1..10, 0 none).
    std::function<void(int Frame, int Player)> OnGo;
    // The findings changed.
    std::function<void(const std::vector<TTacticsFinding>&)> OnFindings;

    // The width at which the dock shows its longest line whole: at least
    // room for a typical finding, at most half its window (0 before the
    // list is made).
    int WantedWidth() const;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void MakeList();
    // Widens the dock in its window to WantedWidth, never narrows it.
    void FitLines();

    const tTactics* FTactics = nullptr;
    bool FDue = false; // given with Later and not checked yet
    std::vector<TTacticsFinding> FFindings;
    QTimer FLater;
};
