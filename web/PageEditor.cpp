/*
 * Runs an edit session over a tactics document held in memory and converts its bytes between file
 * order and native order only at the edges: SaveBytes, WorkingFileOrder and RestoreWork. Pointer
 * gestures go to FPointer, which asks for the view mapping through a callback. Most editing calls
 * cancel any gesture in progress before they change the session. StartPlay copies the working
 * tactics into FMoment and lets FPlay move the players. While play runs, View and Marks draw
 * FMoment, and commands marked as edits do nothing. Saving takes two calls: SaveBytes hands out a
 * snapshot, and MarkSaved marks the session saved only if the work still equals that snapshot.
 */
#include "PageEditor.h"

#include "platform/Errors.h"
#include "session/PitchKeys.h"
#include "tactics/Editing.h"

#include <algorithm>
#include <string>


namespace {

// A document kept nowhere yet: Save writes it wherever the page can.
class TNewPageStore : public TTacticsMemoryStore {
public:
    using TTacticsMemoryStore::TTacticsMemoryStore;
    // This is the only override; the new-page store otherwise behaves as the memory store.
    bool HasPlace() const override { return false; }
};

} // namespace

// New picks the store that reports no place of its own. FPitchRect is computed once from the fixed
// view size.
TPageEditor::TPageEditor(const tTactics& FileOrder, const std::string& Name, bool New)
    : FStore(New ? std::make_shared<TNewPageStore>(FileOrder, Name)
                 : std::make_shared<TTacticsMemoryStore>(FileOrder, Name)),
      FPitchRect(PitchRectOf(PitchViewWidth, PitchViewHeight))
{
    FSession.Open(FStore);
    FSession.ChooseState(0);
    // The mapping is rebuilt on every call rather than stored, because the zone rectangles follow
    // the session's current layout. The lambda captures this, so FPointer must not call it after
    // the editor is gone.
    FPointer.SetMapping([this] { return Mapping(); });
}

TViewMapping TPageEditor::Mapping() const
{
    TViewMapping M;
    M.PitchRect = FPitchRect;
    M.Width = PitchViewWidth;
    M.Height = PitchViewHeight;
    M.ZoneCount = ZoneRects(M.Zones);
    return M;
}

// Fills Zones from the session's current layout and returns how many entries were used; the array
// holds MaxZones + 1 rectangles.
int TPageEditor::ZoneRects(TRect (&Zones)[MaxZones + 1]) const
{
    return BuildZoneRects(FSession.Layout(), PitchViewWidth, PitchViewHeight, Zones);
}

void TPageEditor::SelectState(int Index)
{
    // Valid states run from 0 to GameStateCount - 1.
    if (Index < 0 || Index >= GameStateCount)
        throw ERangeError("Range check error");
    EndPointer();
    FSession.ChooseState(Index);
}

TPointerEvents TPageEditor::Press(const TPointerPress& Press, double X, double Y)
{
    return FPointer.Press(Press, X, Y);
}

TPointerEvents TPageEditor::Move(double X, double Y)
{
    return FPointer.Move(X, Y);
}

TPointerEvents TPageEditor::Release(double X, double Y)
{
    return FPointer.Release(X, Y);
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
    // Only keys that move something or change the zone cancel a pointer gesture first; other keys
    // leave it running.
    if (K->Command == TPitchCommand::Move || K->Command == TPitchCommand::NeighbourZone)
        EndPointer();
    // The arrows move the selection while players are selected, and Esc
    // lets it go, as the workbench's selecting tool does.
    return RunPitchKey(FSession, FSession.Selection().empty() ? TKeyTarget::ChosenPlayer : TKeyTarget::Selection, Key,
                       Mods);
}


namespace {

// Throws for an unknown name and for a command outside the page set, so every name-based call
// below raises on such names.
const TCommand& PageCommand(const std::string& Name)
{
    const TCommand* C = CommandNamed(Name);
    if (!C || !C->IsIn(cfPage))
        throw ERangeError("Range check error");
    return *C;
}

} // namespace

// The gesture is ended before any branch, even for toggles that change no positions. Returning
// false means the page must handle the command itself, as it does for Save.
bool TPageEditor::RunCommand(const std::string& Name)
{
    const TCommand& C = PageCommand(Name);
    if (C.EndsPointer(cfPage))
        EndPointer();
    if (C.Id == TCommandId::Ghost) {
        FGhost = !FGhost;
        return true;
    }
    if (C.Id == TCommandId::Play) {
        FPlaying ? StopPlay() : StartPlay();
        return true;
    }
    if (C.Id == TCommandId::Replay) {
        ToggleReplay();
        return true;
    }
    // Nothing changes the set while it plays.
    if (FPlaying && C.Edits)
        return true;
    // Save goes through SaveBytes and MarkSaved: the page writes the file.
    if (!C.Run || C.Id == TCommandId::Save)
        return false;
    // Reached only when not playing, or when the command is not an edit.
    C.Run(FSession);
    return true;
}

bool TPageEditor::CommandEnabled(const std::string& Name) const
{
    return CommandEnabled(PageCommand(Name));
}

bool TPageEditor::CommandEnabled(const TCommand& C) const
{
    // Replay is enabled only during play; any other editing command is disabled during play,
    // whatever the session says.
    if (C.Id == TCommandId::Replay)
        return FPlaying;
    return !(FPlaying && C.Edits) && C.IsEnabled(FSession);
}

bool TPageEditor::CommandChecked(const std::string& Name) const
{
    return CommandChecked(PageCommand(Name));
}

bool TPageEditor::CommandChecked(const TCommand& C) const
{
    if (C.Id == TCommandId::Ghost)
        return FGhost;
    if (C.Id == TCommandId::Play)
        return FPlaying;
    // A command without a Checked test is never shown checked.
    return C.Checked && C.Checked(FSession);
}

void TPageEditor::ChoosePlayer(int Player)
{
    // Players are numbered 1 to PlayerCount.
    if (Player < 1 || Player > PlayerCount)
        throw ERangeError("Range check error");
    FSession.ChoosePlayer(Player);
}

void TPageEditor::Nudge(int DX, int DY)
{
    // Chosen player 0 means none, so there is nothing to nudge.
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
    // The current frame is committed first, so the bytes include pending edits.
    FSession.CommitFrame();
    // The native-order copy is kept so MarkSaved can compare against exactly what was handed out.
    FHandedOut = FSession.Tactics();
    tTactics FileOrder = FHandedOut;
    ConvertTacticsByteOrder(FileOrder);
    return FileOrder;
}

void TPageEditor::MarkSaved()
{
    // If the work changed between SaveBytes and this call, the session stays unsaved because the
    // written file is older than the work.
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
    // A ghost is shown only when the previous frame number is positive.
    if (FGhost && FSession.PreviousFrame() > 0) {
        V.Ghost = &FSession.Working();
        V.GhostFrame = FSession.PreviousFrame();
    }
    V.MarkedPlayer = FSession.ChosenPlayer();
    if (FPlaying) {
        // The moment of play: the frame under the ball, the players on their way.
        V.Tactics = &FMoment;
        V.Frame = FPlay.Frame();
        // The layout comes from the state FPlay is in, which can differ from the session's chosen
        // state.
        V.ZoneCount = BuildZoneRects(GameStates[FPlay.State()].Layout, PitchViewWidth, PitchViewHeight, V.Zones);
        V.Zone = FPlay.Zone();
        V.Ghost = nullptr;
        V.MarkedPlayer = 0;
    }
    return V;
}

std::string TPageEditor::ReadoutAt(int X, int Y) const
{
    TRect Zones[MaxZones + 1];
    const int ZoneCount = ZoneRects(Zones);
    return PitchReadoutText(FSession.Working(), FSession.Working(), FSession.StateIndex(), FSession.Frame(), FPitchRect,
                            Zones, ZoneCount, X, Y);
}

// ---- The design aids

void TPageEditor::SetPairs(const std::string& Text)
{
    const TPairs Pairs = ParsePairs(Text);
    EndPointer();
    FSession.SetPairs(Pairs);
}

void TPageEditor::CopyStateTo(const std::vector<int>& States)
{
    // Every target must be among the states like the current one; one bad entry throws before
    // anything is copied.
    const std::vector<int> Like = TEditSession::StatesLike(FSession.StateIndex());
    for (int S : States)
        if (std::find(Like.begin(), Like.end(), S) == Like.end())
            throw ERangeError("Range check error");
    EndPointer();
    FSession.CopyStateTo(States);
}

void TPageEditor::SetPosition(int Player, int X, int Y)
{
    if (Player < 1 || Player > PlayerCount)
        throw ERangeError("Range check error");
    EndPointer();
    // Values are clamped into the int16 range, so 40000 becomes 32767 and -50000 becomes -32768.
    FSession.SetPosition(Player, {static_cast<int16_t>(std::clamp(X, -32768, 32767)),
                                  static_cast<int16_t>(std::clamp(Y, -32768, 32767))});
}

void TPageEditor::GoTo(int Frame, int Shirt)
{
    if (Frame < 1 || Frame > FrameCount)
        throw ERangeError("Range check error");
    // Play stops first, so the chosen frame shows the edited tactics and not FMoment.
    StopPlay();
    EndPointer();
    FSession.ShowFrame(Frame);
    // Shirt numbers are offset by one from player numbers: shirt 2 chooses player 1, and shirt 1
    // or an out-of-range shirt chooses nobody (0).
    FSession.ChoosePlayer(Shirt >= 2 && Shirt <= PlayerCount + 1 ? Shirt - 1 : 0);
}

// ---- Play

void TPageEditor::StartPlay()
{
    // A second start does nothing, so FMoment is not reset in the middle of play.
    if (FPlaying)
        return;
    EndPointer();
    FPlaying = true;
    FMoment = FSession.Working();
    const int State = FSession.StateIndex();
    // Play begins in the session's state with the ball at the centre of the chosen zone and keeps
    // the current speed.
    FPlay.Start(FSession.Working(), State, ZoneCentreInPitch(GameStates[State].Layout, FSession.Zone()), FPlay.Speed());
    FPlay.SetFindings(Findings());
    ShowMoment();
}

void TPageEditor::StopPlay()
{
    FPlaying = false;
    FBall.Release();
}

void TPageEditor::ShowMoment()
{
    // Writes FPlay's player positions into FMoment at the play frame; the session's tactics are
    // untouched.
    StorePositions(FPlay.Players(), FMoment, FPlay.Frame());
}

void TPageEditor::PlayStep(double Seconds)
{
    if (!FPlaying)
        return;
    // Negative steps are treated as zero.
    FPlay.Step(std::max(0.0, Seconds));
    ShowMoment();
}

TMarksScene TPageEditor::Marks() const
{
    TMarksRequest Q;
    Q.Banding = FPointer.Banding();
    Q.BandFrom = FPointer.BandFrom();
    Q.BandTo = FPointer.BandTo();
    if (FPlaying) {
        Q.Play = &FPlay;
    } else {
        Q.Grid = FSession.Grid();
        Q.MirrorAxis = FSession.Symmetric();
        for (int Zone : FSession.Anchors(FSession.StateIndex()))
            Q.AnchorZones |= 1u << Zone;
        Q.Selection = FSession.Selection();
        Q.Compared = Compared();
    }
    return DescribeMarks(View(), Q);
}

TPointF TPageEditor::InView(TPointF P) const
{
    const TRect& R = FPitchRect;
    // Scales pitch units linearly into the view rectangle: if the rectangle is twice the pitch
    // width, X = 10 lands 20 pixels right of Left.
    return {R.Left + P.X * (R.Right - R.Left) / (PitchBounds.Right - PitchBounds.Left),
            R.Top + P.Y * (R.Bottom - R.Top) / (PitchBounds.Bottom - PitchBounds.Top)};
}

void TPageEditor::PlayPress(int Button, double X, double Y)
{
    if (!FPlaying)
        return;
    // Button code 2 is right, 0 is left, and anything else is other.
    const TPointerButton Which = Button == 2 ? TPointerButton::Right
                               : Button == 0 ? TPointerButton::Left
                                             : TPointerButton::Other;
    switch (FBall.Press(Which, X, Y, InView(FPlay.Ball()), BallRadius, Mapping(), FMoment, FPlay.Frame())) {
    // GivePossession shows the moment itself, so this returns instead of breaking.
    case TBallAction::ToPlayer: GivePossession(FBall.Player()); return;
    case TBallAction::ToOpposition: FPlay.SetState(OppositionPossessionState, FPlay.Ball()); break;
    case TBallAction::Free: FPlay.SetState(NoPossessionState, FPlay.Ball()); break;
    default: return;
    }
    ShowMoment();
}

void TPageEditor::PlayMove(double X, double Y, bool LeftHeld)
{
    // Only a move the ball handler reports as Moved reaches FPlay.
    if (!FPlaying || FBall.Move(X, Y, LeftHeld, Mapping()) != TBallAction::Moved)
        return;
    FPlay.MoveBall(FBall.Ball());
    ShowMoment();
}

void TPageEditor::GivePossession(int Player)
{
    if (!FPlaying || Player < 1 || Player > PlayerCount)
        return;
    // The ball at his feet: just below his disc, where it shows.
    const TPointF At = FPlay.Players().At[Player - 1];
    // Scale is view pixels per pitch unit. The pixel offset below the player's disc is divided by
    // it to get pitch units: at Scale 2, a 10-pixel offset is 5 units.
    const double Scale = double(FPitchRect.Bottom - FPitchRect.Top) / (PitchBounds.Bottom - PitchBounds.Top);
    FPlay.SetState(PossessionStateOf(Player), {At.X, At.Y + (DiscRadius + BallRadius - 2) / Scale});
    ShowMoment();
}

void TPageEditor::ShowSetPiece(int Index)
{
    if (Index < 0 || Index >= SetPieceCount)
        throw ERangeError("Range check error");
    // Starts play if it is not already running; an existing play keeps its moment.
    StartPlay();
    FPlay.SetState(SetPieces[Index].State, SetPieces[Index].Spot);
    ShowMoment();
}

void TPageEditor::SetPlaySpeed(double Speed)
{
    // The speed must equal one of PlaySpeeds exactly.
    if (std::find(std::begin(PlaySpeeds), std::end(PlaySpeeds), Speed) == std::end(PlaySpeeds))
        throw ERangeError("Range check error");
    FPlay.SetSpeed(Speed);
}

void TPageEditor::PlayState(int StateIndex)
{
    if (!FPlaying || StateIndex < 0 || StateIndex >= GameStateCount)
        return;
    FPlay.SetState(StateIndex, FPlay.Ball());
    ShowMoment();
}

void TPageEditor::PlayZone(int Zone)
{
    const tZoneLayout Layout = GameStates[FPlay.State()].Layout;
    // Zones are numbered from 1 to the layout's count.
    if (!FPlaying || Zone < 1 || Zone > ZoneCountOf(Layout))
        return;
    FPlay.MoveBall(ZoneCentreInPitch(Layout, Zone));
    ShowMoment();
}

tTactics TPageEditor::WorkingFileOrder() const
{
    tTactics T = FSession.Working();
    // The same conversion is used in both directions, here native to file order.
    ConvertTacticsByteOrder(T);
    return T;
}

void TPageEditor::RestoreWork(const tTactics& FileOrder)
{
    EndPointer();
    tTactics Native = FileOrder;
    // The incoming bytes are in file order and are turned into native order before the session
    // takes them.
    ConvertTacticsByteOrder(Native);
    FSession.RestoreWork(Native);
}
