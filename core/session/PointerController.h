// The pointer on a pitch view, once for every face: a press, moves, a
// release, and a cancel when a question or window takes the pointer mid-drag.
// A press with the left button alone on a player's disc grabs him (the
// lowest number where discs overlap); moves drag him, kept on the pitch and
// at the kick-offs in the lower half; any other press chooses the zone under
// the pointer and, while the pointer is held, moves keep choosing. With the
// selection gestures on, Ctrl+click adds a player to the selection or takes
// him out, Shift+press off the players draws a band that selects the players
// inside it, and a double click on a player asks where he goes exactly.
//
// The faces hand in points in their own coordinates; the view mapping says
// where the view lies in them and how it shows the pitch.
#pragma once

#include "session/ViewMapping.h"
#include "tactics/Editing.h"

#include <functional>
#include <vector>

class TEditSession;

enum class TPointerButton { Left, Right, Middle, Other };

// A button going down, with what else is held.
struct TPointerPress {
    TPointerButton Button = TPointerButton::Left;
    bool OtherButtons = false; // another button was already down
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
    bool Double = false; // the second press of a double click
    // The left button and nothing else: the only press that grabs.
    bool LeftAlone() const
    {
        return Button == TPointerButton::Left && !OtherButtons && !Shift && !Ctrl && !Alt && !Double;
    }
};

// How a grabbed player follows the pointer.
enum class TDragRule {
    // The classic editor's view: the player keeps the offset at which he was
    // grabbed, the point is mapped to the pitch with truncating division, and
    // a point beyond 16 bits raises ERangeError and ends the drag.
    Absolute,
    // The pointer's movement since the press, at the view's scale, added to
    // where the player stood: going back to the press point puts him back.
    ByMovement,
};

struct TPointerRules {
    TDragRule Drag = TDragRule::ByMovement;
    // A press while a drag goes on ends the drag first (one undo step). Off
    // in the classic editor, where only the release ends it.
    bool EndDragOnPress = true;
    // Ctrl+click, Shift+band and double click on a player as above; presses
    // with Shift or Ctrl and double clicks then never choose zones.
    bool SelectionGestures = false;
    // Players are hit where they are drawn (positions far off the pitch
    // brought in), as views that zoom draw them.
    bool HitDrawn = false;
};

// What an event did, for the face to follow.
enum : unsigned {
    peGrabbed = 1u << 0,   // a player was grabbed
    peReleased = 1u << 1,  // a drag ended
    peZone = 1u << 2,      // another zone was chosen
    peBand = 1u << 3,      // the band was begun, moved or ended
    peSelection = 1u << 4, // the selection changed
    pePlace = 1u << 5,     // a double click asks where PlacePlayer() goes
};
using TPointerEvents = unsigned;

class TPointerController {
public:
    TPointerController(TEditSession& Session, TPointerRules Rules);

    // Where the view lies and what it shows, asked at every event (the view
    // may have been resized, zoomed or scrolled in between).
    void SetMapping(std::function<TViewMapping()> Mapping) { FMapping = std::move(Mapping); }

    TPointerEvents Press(const TPointerPress& Press, double X, double Y);
    TPointerEvents Move(double X, double Y);
    // The button went up at (X, Y): a band ends there and selects.
    TPointerEvents Release(double X, double Y);
    // A question or a window takes the pointer: the drag ends as a release
    // ends it, a band is dropped without selecting.
    TPointerEvents Cancel();

    // 1..10 the player being dragged, 0 idle, -1 a press that grabbed no one
    // (moves choose zones).
    const int& DragPlayer() const { return FDragPlayer; }
    // Absolute drags: the grabbed player's centre minus the press, view pixels.
    const int& DragDX() const { return FDragDX; }
    const int& DragDY() const { return FDragDY; }
    bool Banding() const { return FBanding; }
    // The band's corners, in the pointer's coordinates.
    TPointF BandFrom() const { return FBandFrom; }
    TPointF BandTo() const { return FBandTo; }
    // The player a double click asked about.
    int PlacePlayer() const { return FPlacePlayer; }

    // The player whose disc lies under a point, as a press would find him.
    int PlayerAt(double X, double Y) const;
    // The players whose centres lie within the rectangle of two corners
    // (edges included).
    std::vector<int> PlayersInside(TPointF A, TPointF B) const;
    // Chooses the zone under a point when it is another; true when it did.
    bool ChooseZoneAt(double X, double Y);

private:
    TPointerEvents EndDrag();
    TPointerEvents Gesture(const TPointerPress& Press, double X, double Y);
    tPitchPoint Shown(int Player) const;
    THit HitAt(const TViewMapping& Mapping, double X, double Y) const;

    TEditSession& FSession;
    TPointerRules FRules;
    std::function<TViewMapping()> FMapping;
    int FDragPlayer = 0;
    int FDragDX = 0;
    int FDragDY = 0;
    bool FDragging = false;   // this controller began the session's drag
    tPitchPoint FDragStart{}; // ByMovement: where the player stood at the press
    TPointF FPressAt{};       // ByMovement: the press, view pixels
    bool FBanding = false;
    TPointF FBandFrom{};
    TPointF FBandTo{};
    int FPlacePlayer = 0;
};

// The ball in play mode: a press near the ball takes it and moves drag it,
// kept on the view so that it can always be taken again; a press on a player
// gives him the ball, a right press gives it to the opposition, a press
// elsewhere frees it.
enum class TBallAction { None, Moved, ToPlayer, ToOpposition, Free };

class TBallPointer {
public:
    // How near the ball's centre a press takes it, view pixels.
    static constexpr double Reach = 3;

    // BallAt: the ball's centre, pointer coordinates; BallRadius in view
    // pixels; Players: the frame on show as drawn, Frame its number.
    TBallAction Press(TPointerButton Button, double X, double Y, TPointF BallAt, double BallRadius,
                      const TViewMapping& Mapping, const tTactics& Players, int Frame);
    // The ball's new place in pitch units when it is held (Moved), else None.
    TBallAction Move(double X, double Y, bool LeftHeld, const TViewMapping& Mapping);
    void Release() { FHeld = false; }
    bool Held() const { return FHeld; }
    int Player() const { return FPlayer; } // ToPlayer: who has it
    TPointF Ball() const { return FBall; } // Moved: where it is, pitch units

private:
    bool FHeld = false;
    TPointF FOffset{}; // from the pointer to the ball's centre
    int FPlayer = 0;
    TPointF FBall{};
};
