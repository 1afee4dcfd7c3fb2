// The design aids in the workbench: pairs, symmetric editing, anchors and
// fill, copying a state, several players at once, exact placement and the
// grid. They are actions added to the workbench's
// menus, a layer over its pitch that draws the selection, the band and the
// grid (the pointer's selection gestures are the pitch's tools'), and pins
// over its zone overview.
#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRect>
#include <QRectF>

#include <string>
#include <vector>

class QAction;
class QActionGroup;
class QWidget;
class TEditSession;
class TPointerController;
class TWorkbenchHost;

class TDesignActions : public QObject {
    Q_OBJECT
public:
    explicit TDesignActions(TWorkbenchHost& Host);
    ~TDesignActions() override;

    QAction* actNewFromTemplate = nullptr;
    QAction* actPairs = nullptr;
    QAction* actToggleAnchor = nullptr;
    QAction* actFillState = nullptr;
    QAction* actCopyStateTo = nullptr;
    QAction* actSwap = nullptr;
    QAction* actSymmetric = nullptr;
    QAction* actLiveFill = nullptr;
    QAction* actGridOff = nullptr;
    QAction* actGrid16 = nullptr;
    QAction* actGrid32 = nullptr;
    QAction* actGrid64 = nullptr;
    QAction* actNextGrid = nullptr;

    // The actions as the Keys list shows them, in menu order.
    QList<QAction*> Actions() const;
    // Rows of the Keys list for the pointer: (keys, what they do).
    static QList<QPair<QString, QString>> PointerRows();

    // Off while the workbench plays the tactic: the aids' commands and
    // pointer actions then do nothing, as every other edit.
    void SetEditing(bool Editing);

    // The commands, as the actions run them.
    void PairsClick();
    void FillStateClick();
    void CopyStateToClick();
    void SwapClick();
    // Asks for X and Y of a player of the frame on show and places him.
    void PlaceExactly(int Player);

    // The pitch's pointer, whose band the layer draws (not owned).
    void SetPointer(const TPointerController* Pointer) { FPointer = Pointer; }
    // The pointer over the pitch, in the viewport's pixels.
    // The player whose disc is under the point; 0 none.
    int PlayerAtViewport(QPointF At) const;
    bool Banding() const;
    QRectF Band() const;

    // The layers drawn over the pitch and the overview.
    QWidget* PitchLayer() const { return FPitchLayer; }
    QWidget* OverviewPins() const { return FOverviewPins; }
    // The place of a zone's pin in the overview, in its pixels; a press
    // there marks or unmarks the zone.
    QRect PinRect(int Zone) const;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void CreateActions();
    // The marks over the pitch and the pins over the overview (DesignLayers).
    void CreateLayers();
    // Swap Positions as its action runs it: says what is missing, if anything.
    void SwapNow();
    void SessionChanged(unsigned Changes);
    bool OverviewEvent(QEvent* Event);
    void Report(const QString& Message);

    TWorkbenchHost& FWorkbench;
    TEditSession& FSession;
    QActionGroup* FGridGroup = nullptr;
    QWidget* FPitchLayer = nullptr;
    bool FEditing = true;
    QWidget* FOverviewPins = nullptr;
    int FObserver = 0;
    const TPointerController* FPointer = nullptr;

    friend class TPitchLayer;
    friend class TOverviewPins;
};
