// Every zone of the game state on show as a small picture of its frame, laid
// out where the zones lie on the pitch: the zone on show outlined, zones
// whose frame is still the default line-up marked as untouched. A click
// chooses a zone. Each picture is kept and redrawn only when its frame
// changes.
#pragma once

#include "tactics/Common.h"
#include "tactics/GameStates.h"

#include <QImage>
#include <QWidget>

#include <functional>

class TZoneOverview : public QWidget {
    Q_OBJECT
public:
    explicit TZoneOverview(QWidget* Parent);

    // Another set, state or zone on show: the pictures are checked against
    // the frames and those that differ redrawn.
    void ShowState(const tTactics& Tactics, int StateIndex, int Zone);
    // The frames of the set may have changed: only the pictures whose
    // frames differ from what they show are redrawn.
    void Refresh();

    int ZoneCount() const { return FZoneCount; }
    int Zone() const { return FZone; }
    // The picture's place of a zone, in the widget's pixels.
    QRect ThumbRect(int Zone) const;
    // The zone whose picture holds the point; 0 none.
    int ZoneAtPoint(QPoint At) const;
    // Whether the zone's frame still equals the default line-up.
    bool Untouched(int Zone) const;
    // How many pictures have been drawn since the overview was made.
    int PicturesDrawn() const { return FPicturesDrawn; }

    std::function<void(int Zone)> OnZone;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int Width) const override;

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;

private:
    struct TThumb {
        QImage Picture;
        QImage Field; // the picture's field (pitch, zone lit, borders): kept while the state and size stay
        tPitchPoint Shown[PlayerCount] = {}; // the positions the picture shows
        bool Valid = false;
        bool Untouched = false;
    };
    void Columns(int& Cols, int& Rows) const;
    QSize ThumbSize() const;
    // Redraws the pictures whose frames changed; returns the zones redrawn.
    void UpdatePictures(bool All);
    void DrawPicture(int Zone);

    const tTactics* FTactics = nullptr;
    int FStateIndex = 0;
    int FZone = 1;
    int FZoneCount = 0;
    TThumb FThumbs[MaxZones + 1];
    int FPicturesDrawn = 0;
    // The pictures are drawn once the widget has painted for the first time,
    // so that a window opening with the overview shows at once.
    bool FPainted = false;
    bool FDrawPending = false;
};
