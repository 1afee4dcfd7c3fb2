/*
 * Holds the pitch's three tools and chooses between them. The Edit and Select tools share one
 * pointer controller and report what it did through OnEvents; they differ only in the key target
 * they hand to RunPitchKey. The Play tool passes the pointer and keys on to the play mode. Active
 * decides again at each call: play mode first, then a non-empty selection, then editing.
 */
#include "PitchTools.h"

#include "PitchCanvas.h"
#include "PlayMode.h"
#include "session/EditSession.h"

// Edit and Select: the core's pointer rules with the selection's gestures;
// they differ in what the keys act on.
class TPitchTools::TEditTool : public TPitchTool {
public:
    TEditTool(TPitchTools& Owner, TKeyTarget Target) : FOwner(Owner), FTarget(Target) {}
    void Press(const TPointerPress& Press, QPointF At) override
    {
        Tell(FOwner.FPointer.Press(Press, At.x(), At.y()));
    }
    void Move(QPointF At, bool) override { Tell(FOwner.FPointer.Move(At.x(), At.y())); }
    void Release(QPointF At) override { Tell(FOwner.FPointer.Release(At.x(), At.y())); }
    void Cancel() override { Tell(FOwner.FPointer.Cancel()); }
    bool Key(int Key, unsigned Mods) override { return RunPitchKey(FOwner.FSession, FTarget, Key, Mods); }

private:
    // Empty event sets are dropped, and nothing is sent while OnEvents is unset.
    void Tell(TPointerEvents Events)
    {
        if (Events && FOwner.OnEvents)
            FOwner.OnEvents(Events);
    }
    TPitchTools& FOwner;
    TKeyTarget FTarget;
};

class TPitchTools::TPlayTool : public TPitchTool {
public:
    // Play may be null; every call is then a no-op and Key answers false.
    explicit TPlayTool(TPlayMode* Play) : FPlay(Play) {}
    void Press(const TPointerPress& Press, QPointF At) override
    {
        if (FPlay)
            FPlay->PointerPress(Press.Button, At);
    }
    void Move(QPointF At, bool LeftHeld) override
    {
        if (FPlay)
            FPlay->PointerMove(At, LeftHeld);
    }
    // Release ends the ball's hold just as Cancel does.
    void Release(QPointF) override { Cancel(); }
    void Cancel() override
    {
        if (FPlay)
            FPlay->PointerRelease();
    }
    bool Key(int Key, unsigned Mods) override { return FPlay && FPlay->KeyDown(Key, Mods); }

private:
    TPlayMode* FPlay;
};

TPitchTools::TPitchTools(TEditSession& Session, TPitchCanvas& Pitch, TPlayMode* Play)
    : FSession(Session), FPlay(Play),
      FPointer(Session, {TDragRule::ByMovement, /*EndDragOnPress=*/true, /*SelectionGestures=*/true, /*HitDrawn=*/true}),
      FEdit(new TEditTool(*this, TKeyTarget::ChosenPlayer)), FSelect(new TEditTool(*this, TKeyTarget::Selection)),
      FPlayTool(new TPlayTool(Play))
{
    // The mapping is asked of the pitch at each use, not copied now; the pitch is held by
    // reference and must outlive the tools.
    FPointer.SetMapping([&Pitch] { return Pitch.Mapping(); });
}

TPitchTools::~TPitchTools()
{
    // The three tools are made in the constructor and owned here.
    delete FEdit;
    delete FSelect;
    delete FPlayTool;
}

TPitchTool& TPitchTools::Edit()
{
    return *FEdit;
}

TPitchTool& TPitchTools::Select()
{
    return *FSelect;
}

TPitchTool& TPitchTools::Play()
{
    return *FPlayTool;
}

TPitchTool& TPitchTools::Active()
{
    if (FPlay && FPlay->Active())
        return *FPlayTool;
    if (!FSession.Selection().empty())
        return *FSelect;
    return *FEdit;
}
