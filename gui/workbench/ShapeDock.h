// The Shape dock: what the frame on show does, in the core's figures (those
// `vorn-tac stats` prints): width, length, hull area, centroid, stretch,
// defence line, line gaps and the biggest hole, with the state's shift and
// the zone's smoothness. Below them a small picture of the state's zones,
// each coloured by a figure the user chooses (width, length, defence line or
// smoothness), so that a zone that bends away or leaves a hole shows at a
// glance. It follows the session itself: every edit (each move of a drag)
// and every change of frame.
#pragma once

#include <QDockWidget>

#include <vector>

class TEditSession;
class QComboBox;
class QTableWidget;
class TZoneGridPicture;

class TShapeDock : public QDockWidget {
    Q_OBJECT
public:
    // The figures the zone picture can be coloured by, in the box's order.
    enum TGridFigure { gfWidth, gfLength, gfDefenceLine, gfSmoothness };

    TShapeDock(TEditSession& Session, QWidget* Parent);
    ~TShapeDock() override;

    // Works the figures out again and shows them (while the dock is shown;
    // a hidden dock catches up when it is shown).
    void Refresh();
    // Makes the table, the box and the picture, once.
    void Build();

    // Figure and value, one row each. These three are made when the dock is
    // first shown (or by Build).
    QTableWidget* Table = nullptr;
    // The figure the zones are coloured by, and the picture.
    QComboBox* cboFigure = nullptr;
    TZoneGridPicture* Grid = nullptr;
    // The chosen figure of each zone of the state on show (zone 1 first);
    // empty where the state has none of it (smoothness of one or two zones).
    const std::vector<double>& GridValues() const { return FGridValues; }

protected:
    void showEvent(QShowEvent* Event) override;

private:
    TEditSession& FSession;
    int FObserver = 0;
    std::vector<double> FGridValues;
};
