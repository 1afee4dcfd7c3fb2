/*
 * TPointerController turns the presses, moves, releases and cancels of one pitch view into calls
 * on the edit session. A press may end a running drag, draw a band, toggle the selection, ask
 * where a player goes, grab the player under the pointer, or choose a zone. FDragPlayer carries
 * the state between events: a positive value means moves drag that player, -1 means moves keep
 * choosing zones, and 0 means moves do nothing. Presses and moves ask FMapping for the view's
 * current mapping. Hit tests copy the players into a scratch frame and hand it to the core's
 * PlayerAt. TBallPointer does the same for the play-mode ball, keeping the press offset while the
 * left button stays down.
 */
#include "PointerController.h"

#include "platform/Errors.h"
#include "session/EditSession.h"
#include "tactics/Editing.h"

#include <algorithm>
#include <cmath>

namespace {

// A pointer coordinate as a whole view pixel, kept far inside int's range.
int64_t Cell(double V)
{
    // Clamping before floor keeps the cast to int64 defined even for huge or infinite inputs; 3.7
    // gives 3, and -0.2 gives -1 rather than 0.
    return static_cast<int64_t>(std::floor(std::clamp(V, -1e15, 1e15)));
}

int Pixel(double V)
{
    // Saturates rather than wraps: a view x of 5e9 becomes INT32_MAX, a point far off the discs,
    // not a negative pixel that might land on one.
    return static_cast<int>(std::clamp<int64_t>(Cell(V), INT32_MIN, INT32_MAX));
}

// A view point as the classic mapping takes it: both coordinates signed
// 16-bit, or a range error.
tPitchPoint ViewPoint(int64_t X, int64_t Y)
{
    // Throws instead of saturating, so the Absolute drag in Move can catch it, end the drag and
    // pass the error on.
    if (X < INT16_MIN || X > INT16_MAX || Y < INT16_MIN || Y > INT16_MAX)
        throw ERangeError("Range check error");
    return {static_cast<int16_t>(X), static_cast<int16_t>(Y)};
}

} // namespace

TPointerController::TPointerController(TEditSession& Session, TPointerRules Rules) : FSession(Session), FRules(Rules)
{
}

tPitchPoint TPointerController::Shown(int Player) const
{
    const tPitchPoint P = FSession.Working().At(Player, FSession.Frame());
    // With HitDrawn a player stored far off the pitch is tested where his disc is drawn, so a
    // click on what the user sees finds him.
    return FRules.HitDrawn ? DrawablePoint(P) : P;
}

THit TPointerController::HitAt(const TViewMapping& M, double X, double Y) const
{
    const TPointF V = M.ViewOf(X, Y);
    // Only frame F of this scratch set is filled, because the core's PlayerAt reads that frame
    // alone; the pointer goes to view pixels first, and the hit's DX/DY feed Absolute drags.
    tTactics Frame;
    const int F = FSession.Frame();
    for (int P = 1; P <= PlayerCount; ++P)
        Frame.At(P, F) = Shown(P);
    return ::PlayerAt(Frame, F, M.PitchRect, Pixel(V.X), Pixel(V.Y), M.GrabReachSquared);
}

int TPointerController::PlayerAt(double X, double Y) const
{
    // With no state chosen (negative index) or no mapping yet, nothing can be hit.
    if (FSession.StateIndex() < 0 || !FMapping)
        return 0;
    return HitAt(FMapping(), X, Y).Player;
}

std::vector<int> TPointerController::PlayersInside(TPointF A, TPointF B) const
{
    std::vector<int> Players;
    if (FSession.StateIndex() < 0 || !FMapping)
        return Players;
    const TViewMapping M = FMapping();
    const double Left = std::min(A.X, B.X), Right = std::max(A.X, B.X);
    const double Top = std::min(A.Y, B.Y), Bottom = std::max(A.Y, B.Y);
    for (int P = 1; P <= PlayerCount; ++P) {
        // The test is made in pointer coordinates, so the band's corners need no mapping. Corners
        // (50,80) and (10,20) give Left 10, Right 50, Top 20, Bottom 80, and a centre at exactly
        // (10,20) counts.
        const TPointF C = M.PointerOf(DrawablePoint(FSession.Working().At(P, FSession.Frame())));
        if (C.X >= Left && C.X <= Right && C.Y >= Top && C.Y <= Bottom)
            Players.push_back(P);
    }
    return Players;
}

bool TPointerController::ChooseZoneAt(double X, double Y)
{
    if (!FMapping)
        return false;
    const int Zone = FMapping().ZoneAt(X, Y);
    // A zone of 0 or less means the point lies on no zone; the current zone is not chosen again,
    // so peZone is reported only for a real change.
    if (Zone > 0 && Zone != FSession.Zone()) {
        FSession.ChooseZone(Zone);
        return true;
    }
    return false;
}

TPointerEvents TPointerController::EndDrag()
{
    // Cleared even when no drag ran, so a press that grabbed no one (-1) stops choosing zones at
    // its release.
    FDragPlayer = 0;
    // The session's EndDrag is called only for a drag this controller began, pairing each
    // BeginDrag with one EndDrag.
    if (!FDragging)
        return 0;
    FDragging = false;
    FSession.EndDrag();
    return peReleased;
}

TPointerEvents TPointerController::Gesture(const TPointerPress& Press, double X, double Y)
{
    if (Press.Button != TPointerButton::Left)
        return 0;
    const int Player = PlayerAt(X, Y);
    // A double click that has modifiers held falls through to the checks below; without a player
    // under it, it does nothing.
    if (Press.Double && !Press.Shift && !Press.Ctrl && !Press.Alt) {
        if (Player == 0)
            return 0;
        FPlacePlayer = Player;
        return pePlace;
    }
    if (Press.Ctrl && !Press.Shift && !Press.Alt) {
        if (Player == 0)
            return 0;
        FSession.ToggleSelected(Player);
        return peSelection;
    }
    // Shift on a player matches none of these branches and returns 0, so it neither bands nor
    // grabs.
    if (Press.Shift && !Press.Ctrl && !Press.Alt && Player == 0) {
        FBanding = true;
        FBandFrom = FBandTo = {X, Y};
        return peBand;
    }
    return 0;
}

TPointerEvents TPointerController::Press(const TPointerPress& Press, double X, double Y)
{
    TPointerEvents Done = 0;
    // The drag ends before anything else, so a press mid-drag closes the drag's undo step. With
    // the selection gestures on, a gesture press also ends it even when EndDragOnPress is off.
    if (FRules.EndDragOnPress || (FRules.SelectionGestures && (Press.Double || Press.Shift || Press.Ctrl)))
        Done |= EndDrag();
    // A band still open here lost its release; it is closed without selecting, and peBand tells
    // the face to redraw.
    if (FBanding) {
        FBanding = false;
        Done |= peBand;
    }
    if (FRules.SelectionGestures && (Press.Double || Press.Shift || Press.Ctrl)) {
        // Kept for the selection: these presses never grab and never choose.
        FDragPlayer = 0;
        return Done | Gesture(Press, X, Y);
    }
    if (FSession.StateIndex() < 0 || !FMapping)
        return Done;
    // Set before the grab attempt, so any press that grabs no one, a right press included, leaves
    // moves choosing zones until the release.
    FDragPlayer = -1;
    if (Press.LeftAlone()) {
        const TViewMapping M = FMapping();
        const THit Hit = HitAt(M, X, Y);
        if (Hit.Player > 0) {
            FDragPlayer = Hit.Player;
            FDragDX = Hit.DX;
            FDragDY = Hit.DY;
            FDragStart = FSession.Working().At(Hit.Player, FSession.Frame());
            // ByMovement keeps the player's stored place and the press point in view pixels; Move
            // measures from both.
            FPressAt = M.ViewOf(X, Y);
            FSession.BeginDrag(Hit.Player);
            FDragging = true;
            return Done | peGrabbed;
        }
    }
    if (ChooseZoneAt(X, Y))
        Done |= peZone;
    return Done;
}

TPointerEvents TPointerController::Move(double X, double Y)
{
    if (FBanding) {
        FBandTo = {X, Y};
        return peBand;
    }
    if (FDragPlayer > 0) {
        const TViewMapping M = FMapping();
        if (FRules.Drag == TDragRule::ByMovement) {
            // In view pixels: a view scrolled under a held pointer moves the
            // player as the pointer's move would.
            const TPointF V = M.ViewOf(X, Y);
            // Pressed at view (100,40) and now at (112,35), the player moves +12,-5 view pixels
            // from FDragStart; going back to (100,40) gives a zero offset, so he returns to where
            // he stood.
            FSession.DragTo(DraggedPoint(FDragStart, V.X - FPressAt.X, V.Y - FPressAt.Y, M.PitchRect, FSession.Frame()));
            return 0;
        }
        try {
            // The session keeps the player on the pitch, and at the kick-offs
            // below the halfway line.
            const TPointF V = M.ViewOf(X, Y);
            // Absolute: the floored pointer pixel plus the grab offset must fit in 16 bits before
            // MapPoint takes it to pitch units.
            FSession.DragTo(MapPoint(ViewPoint(Cell(V.X) + FDragDX, Cell(V.Y) + FDragDY), M.PitchRect, PitchBounds));
        } catch (...) {
            // A point that cannot be mapped ends the drag; the player stays
            // where the last good move put him.
            EndDrag();
            // Rethrown after EndDrag, so the face sees the range error while FDragPlayer is
            // already 0.
            throw;
        }
        return 0;
    }
    // Zones follow the pointer only after a press that grabbed no one; idle moves (0) choose
    // nothing.
    if (FDragPlayer == -1 && ChooseZoneAt(X, Y))
        return peZone;
    return 0;
}

TPointerEvents TPointerController::Release(double X, double Y)
{
    if (FBanding) {
        FBanding = false;
        FBandTo = {X, Y};
        // The band's players replace the selection, and an empty band clears it.
        FSession.SetSelection(PlayersInside(FBandFrom, FBandTo));
        return peBand | peSelection;
    }
    return EndDrag();
}

TPointerEvents TPointerController::Cancel()
{
    TPointerEvents Done = 0;
    if (FBanding) {
        FBanding = false;
        Done |= peBand;
    }
    // Unlike Release, a cancelled band never calls SetSelection.
    return Done | EndDrag();
}

// ---------------------------------------------------------------------------
// The ball

TBallAction TBallPointer::Press(TPointerButton Button, double X, double Y, TPointF BallAt, double BallRadius,
                                const TViewMapping& Mapping, const tTactics& Players, int Frame)
{
    // A right press gives the ball to the opposition wherever it lands, before the ball or players
    // are tested.
    if (Button == TPointerButton::Right)
        return TBallAction::ToOpposition;
    if (Button != TPointerButton::Left)
        return TBallAction::None;
    // The ball first: it may lie at a player's feet.
    if (std::hypot(X - BallAt.X, Y - BallAt.Y) <= BallRadius + Reach) {
        FHeld = true;
        // The offset keeps the ball from jumping to the pointer when it is taken off-centre.
        FOffset = {BallAt.X - X, BallAt.Y - Y};
        return TBallAction::None;
    }
    tTactics Shown;
    for (int P = 1; P <= PlayerCount; ++P)
        Shown.At(P, Frame) = DrawablePoint(Players.At(P, Frame));
    const TPointF V = Mapping.ViewOf(X, Y);
    const THit Hit = ::PlayerAt(Shown, Frame, Mapping.PitchRect, Pixel(V.X), Pixel(V.Y), Mapping.GrabReachSquared);
    if (Hit.Player > 0) {
        FPlayer = Hit.Player;
        return TBallAction::ToPlayer;
    }
    // A left press that touches neither the ball nor a player frees the ball.
    return TBallAction::Free;
}

TBallAction TBallPointer::Move(double X, double Y, bool LeftHeld, const TViewMapping& Mapping)
{
    // A release lost to another window ends the hold too.
    if (!LeftHeld)
        FHeld = false;
    if (!FHeld)
        return TBallAction::None;
    // Kept within the view, so that it can always be taken again.
    const double BX = std::clamp(X + FOffset.X, Mapping.OriginX, Mapping.OriginX + Mapping.Width - 1);
    const double BY = std::clamp(Y + FOffset.Y, Mapping.OriginY, Mapping.OriginY + Mapping.Height - 1);
    // Stored in pitch units for Ball(); the pointer coordinates are not kept.
    FBall = Mapping.PitchOf(BX, BY);
    return TBallAction::Moved;
}
