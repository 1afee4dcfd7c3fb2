// The workbench's pitch: the frame on show drawn by the editor's painter at
// the window's size and the screen's density, zoomed about the pointer and
// scrolled when larger than the window. It shows what it is handed and hands
// each pointer event and key to the active tool (PitchTools.h), one at a
// time; the document makes the changes and hands the results back.
#pragma once

#include "scene/WorkbenchGeometry.h"
#include "render/PitchPainter.h"
#include "scene/MarksScene.h"
#include "session/ViewMapping.h"
#include "tactics/TacticsDiff.h"

#include <QAbstractScrollArea>
#include <QImage>

#include <algorithm>
#include <functional>
#include <iterator>
#include <vector>

class TPitchTool;

class TPitchCanvas : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TPitchCanvas(QWidget* Parent);

    // What is shown. The sets are not owned and must outlive the canvas or
    // be replaced first.
    void ShowFrame(const tTactics& Tactics, int StateIndex, int Zone);
    // One player of the frame on show moved from Before: only the pixels it
    // left and reaches are repainted, over the kept field.
    void PlayerMoved(int Player, tPitchPoint Before);
    // Some players of the frame on show changed: the players are repainted
    // over the kept field.
    void PlayersChanged();
    void SetGhost(const tTactics* Ghost, int GhostFrame);
    void SetMarkedPlayer(int Player);
    // Another set shown under the players: hollow rings with the other
    // set's shirt numbers, and a line from each player to his counterpart
    // (Counterparts: the other set's player for each of ours) where they
    // stand apart. Null: none.
    void SetCompare(const tTactics* Other, const TCounterparts& Counterparts = SameShirts());

    // Whether another set is shown under the players (SetCompare).
    bool Comparing() const { return FCompare != nullptr; }
    int StateIndex() const { return FStateIndex; }
    int Zone() const { return FZone; }
    int Frame() const { return FFrame; }

    // Zoom relative to the fitted view (1 = the whole pitch fits).
    static constexpr double MaxZoom = 8.0;
    double Zoom() const { return FZoom; }
    // Zooms so that the pitch point under the viewport point At stays there.
    void SetZoom(double Zoom, QPointF At);
    void ZoomBy(double Factor, QPointF At);
    // The viewport's centre, or the pointer when it is over the view.
    QPointF ZoomAnchor() const;
    void Fit();

    // The drawn view and where it lies in the viewport.
    const TWorkbenchLayout& Layout() const { return FLayout; }
    QPoint Origin() const;
    // Where a pitch point shows, in viewport pixels (fractional).
    QPointF ViewportPointOf(tPitchPoint P) const;
    // The view as the pointer's rules read it, in viewport pixels.
    TViewMapping Mapping() const;

    // The pointer, as the viewport's events hand it to the active tool
    // (tests call these with viewport positions too). PointerUp: a question
    // or window takes the pointer; what goes on ends.
    void PointerDown(Qt::MouseButton Button, Qt::MouseButtons Buttons, Qt::KeyboardModifiers Mods, bool Double,
                     QPointF At);
    void PointerMove(QPointF At, Qt::MouseButtons Held = Qt::LeftButton);
    void PointerRelease(QPointF At);
    void PointerUp();
    // The tool that takes the events now; none: the pointer does nothing.
    std::function<TPitchTool*()> ActiveTool;
    // Whether a drag or band goes on (no readout meanwhile).
    std::function<bool()> Busy;
    // The readout for a viewport point: the player there, or the state, zone
    // and frame; empty off the view.
    QString ReadoutAt(QPointF At) const;

    // The pointer moved over the view (Inside false: it left it), with its
    // place in pitch units.
    std::function<void(bool Inside, double X, double Y)> OnPointer;
    std::function<void()> OnZoomChanged;
    // Painting of a mode over the field: under the players and over them,
    // in view pixels (the painter is translated to the view's origin).
    std::function<void(QPainter& Painter)> OnPaintUnder;
    std::function<void(QPainter& Painter)> OnPaintOver;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void scrollContentsBy(int DX, int DY) override;
    bool viewportEvent(QEvent* Event) override;
    void wheelEvent(QWheelEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    // Layout, scroll bars and the field after a change of size, zoom or state.
    void Relayout();
    void InvalidateField();
    void EnsureField();
    // The surround and the field over Area (viewport pixels).
    void PaintField(QPainter& Painter, const QRect& Area) const;
    TPitchView ViewOf(const tTactics& Shown, const tTactics* Ghost) const;
    // The frame (and ghost frame) with every position drawable.
    void DrawableCopy(tTactics& Shown, tTactics& Ghost) const;
    void PaintCompare(QPainter& Painter) const;
    // The shirt numbers' face at the discs' size, kept between paints.
    const QFont& LabelFont() const;
    QPointF ToView(QPointF ViewportPoint) const;
    QRect DiscArea(tPitchPoint P) const; // viewport pixels a player's disc, ring and line may cover

    const tTactics* FTactics = nullptr;
    const tTactics* FGhost = nullptr;
    const tTactics* FCompare = nullptr;
    TCounterparts FCounterparts = SameShirts();
    int FGhostFrame = 0;
    int FStateIndex = 0;
    int FZone = 1;
    int FFrame = 1;
    int FMarkedPlayer = 0;
    double FZoom = 1;
    TWorkbenchLayout FLayout;

    // The compared set's marks, as last described, and what for.
    struct TCompareKey {
        TRect PitchRect{};
        int Radius = 0;
        int Frame = 0;
        tPitchPoint Mine[PlayerCount] = {};
        bool operator==(const TCompareKey& O) const
        {
            return PitchRect == O.PitchRect && Radius == O.Radius && Frame == O.Frame
                && std::equal(std::begin(Mine), std::end(Mine), std::begin(O.Mine));
        }
    };
    mutable TCompareKey FCompareKey;
    mutable std::vector<TMarkShape> FCompareMarks;
    mutable bool FCompareValid = false;
    mutable QFont FLabelBase;
    mutable QFont FLabelFont;
    mutable int FLabelRadius = 0;
    QImage FField; // the viewport's field (background to zone borders) at the screen's density
    bool FFieldValid = false;
    bool FPainted = false; // painted at least once
};
