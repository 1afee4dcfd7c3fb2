#include "PageEditor.h"

#include "platform/Errors.h"
#include "session/PitchKeys.h"
#include "tactics/Editing.h"

#include <string>


namespace {

// A document kept nowhere yet: Save writes it wherever the page can.
class TNewPageStore : public TTacticsMemoryStore {
public:
    using TTacticsMemoryStore::TTacticsMemoryStore;
    bool HasPlace() const override { return false; }
};

} // namespace

TPageEditor::TPageEditor(const tTactics& FileOrder, const std::string& Name, bool New)
    : FStore(New ? std::make_shared<TNewPageStore>(FileOrder, Name)
                 : std::make_shared<TTacticsMemoryStore>(FileOrder, Name)),
      FPitchRect(PitchRectOf(PitchViewWidth, PitchViewHeight))
{
    FSession.Open(FStore);
    FSession.ChooseState(0);
    FPointer.SetMapping([this] {
        TViewMapping M;
        M.PitchRect = FPitchRect;
        M.Width = PitchViewWidth;
        M.Height = PitchViewHeight;
        M.ZoneCount = ZoneRects(M.Zones);
        return M;
    });
}

int TPageEditor::ZoneRects(TRect (&Zones)[MaxZones + 1]) const
{
    return BuildZoneRects(FSession.Layout(), PitchViewWidth, PitchViewHeight, Zones);
}

TRect TPageEditor::ZoneRect(int Zone) const
{
    TRect Zones[MaxZones + 1];
    const int Count = ZoneRects(Zones);
    if (Zone < 1 || Zone > Count)
        throw ERangeError("Range check error");
    return Zones[Zone];
}

void TPageEditor::SelectState(int Index)
{
    if (Index < 0 || Index >= GameStateCount)
        throw ERangeError("Range check error");
    EndPointer();
    FSession.ChooseState(Index);
}

void TPageEditor::MouseDown(bool LeftAlone, int X, int Y)
{
    TPointerPress Press;
    if (!LeftAlone)
        Press.Button = TPointerButton::Other;
    FPointer.Press(Press, X, Y);
}

void TPageEditor::MouseMove(int X, int Y)
{
    FPointer.Move(X, Y);
}

void TPageEditor::MouseUp()
{
    FPointer.Release(0, 0);
}

void TPageEditor::EndPointer()
{
    FPointer.Cancel();
}

bool TPageEditor::PitchKey(int Key, unsigned Mods)
{
    const TPitchKey* K = FindPitchKey(Key, Mods);
    if (!K)
        return false;
    if (K->Command == TPitchCommand::Move || K->Command == TPitchCommand::NeighbourZone)
        EndPointer();
    return RunPitchKey(FSession, TKeyTarget::ChosenPlayer, Key, Mods);
}


namespace {

const TCommand& PageCommand(const std::string& Name)
{
    const TCommand* C = CommandNamed(Name);
    if (!C || !C->IsIn(cfPage))
        throw ERangeError("Range check error");
    return *C;
}

} // namespace

bool TPageEditor::RunCommand(const std::string& Name)
{
    const TCommand& C = PageCommand(Name);
    if (C.EndsPointer(cfPage))
        EndPointer();
    if (C.Id == TCommandId::Ghost) {
        FGhost = !FGhost;
        return true;
    }
    // Save goes through SaveBytes and MarkSaved: the page writes the file.
    if (!C.Run || C.Id == TCommandId::Save)
        return false;
    C.Run(FSession);
    return true;
}

bool TPageEditor::CommandEnabled(const std::string& Name) const
{
    return PageCommand(Name).IsEnabled(FSession);
}

bool TPageEditor::CommandChecked(const std::string& Name) const
{
    const TCommand& C = PageCommand(Name);
    if (C.Id == TCommandId::Ghost)
        return FGhost;
    return C.Checked && C.Checked(FSession);
}

void TPageEditor::ChoosePlayer(int Player)
{
    if (Player < 1 || Player > PlayerCount)
        throw ERangeError("Range check error");
    FSession.ChoosePlayer(Player);
}

void TPageEditor::Nudge(int DX, int DY)
{
    if (FSession.ChosenPlayer() == 0)
        return;
    EndPointer();
    FSession.Nudge(FSession.ChosenPlayer(), DX, DY);
}

void TPageEditor::NeighbourZone(int DColumn, int DRow)
{
    EndPointer();
    FSession.ChooseNeighbourZone(DColumn, DRow);
}

tTactics TPageEditor::SaveBytes()
{
    EndPointer();
    FSession.CommitFrame();
    FHandedOut = FSession.Tactics();
    tTactics FileOrder = FHandedOut;
    ConvertTacticsByteOrder(FileOrder);
    return FileOrder;
}

void TPageEditor::MarkSaved()
{
    if (FSession.Working() == FHandedOut)
        FSession.Save();
}

TPitchFrame TPageEditor::View() const
{
    TPitchFrame V;
    V.Tactics = &FSession.Working();
    V.Frame = FSession.Frame();
    V.ZoneCount = ZoneRects(V.Zones);
    V.Zone = FSession.Zone();
    V.PitchRect = FPitchRect;
    V.Width = PitchViewWidth;
    V.Height = PitchViewHeight;
    if (FGhost && FSession.PreviousFrame() > 0) {
        V.Ghost = &FSession.Working();
        V.GhostFrame = FSession.PreviousFrame();
    }
    V.MarkedPlayer = FSession.ChosenPlayer();
    return V;
}

std::string TPageEditor::ReadoutAt(int X, int Y) const
{
    TRect Zones[MaxZones + 1];
    const int ZoneCount = ZoneRects(Zones);
    return PitchReadoutText(FSession.Working(), FSession.Working(), FSession.StateIndex(), FSession.Frame(), FPitchRect,
                            Zones, ZoneCount, X, Y);
}

tTactics TPageEditor::WorkingFileOrder() const
{
    tTactics T = FSession.Working();
    ConvertTacticsByteOrder(T);
    return T;
}

void TPageEditor::RestoreWork(const tTactics& FileOrder)
{
    EndPointer();
    tTactics Native = FileOrder;
    ConvertTacticsByteOrder(Native);
    FSession.RestoreWork(Native);
}
