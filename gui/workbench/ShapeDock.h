// The Shape dock: what the frame on show does, in the core's figures (those
// `vorn-tac stats` prints): width, length, hull area, centroid, stretch,
// defence line, line gaps and the biggest hole, with the state's shift and
// the zone's smoothness. It follows the session itself: every edit (each
// move of a drag) and every change of frame.
#pragma once

#include <QDockWidget>

class TEditSession;
class QTableWidget;

class TShapeDock : public QDockWidget {
    Q_OBJECT
public:
    TShapeDock(TEditSession& Session, QWidget* Parent);
    ~TShapeDock() override;

    // Works the figures out again and shows them (while the dock is shown;
    // a hidden dock catches up when it is shown).
    void Refresh();

    // Figure and value, one row each.
    QTableWidget* Table = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    TEditSession& FSession;
    int FObserver = 0;
};
