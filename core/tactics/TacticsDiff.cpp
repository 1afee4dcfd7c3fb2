#include "TacticsDiff.h"

#include "GameStates.h"

namespace {

std::string PointText(tPitchPoint P)
{
    return std::to_string(P.X) + "," + std::to_string(P.Y);
}

} // namespace

std::vector<std::string> DiffTactics(const tTactics& Old, const tTactics& New)
{
    std::vector<std::string> Lines;
    for (int Frame = 1; Frame <= FrameCount; ++Frame) {
        int State, Zone;
        StateAndZoneOfFrame(Frame, State, Zone);
        for (int P = 1; P <= PlayerCount; ++P) {
            const tPitchPoint A = Old.At(P, Frame);
            const tPitchPoint B = New.At(P, Frame);
            if (A != B)
                Lines.push_back("frame " + std::to_string(Frame) + ", " + GameStates[State].Name + ", zone " +
                                std::to_string(Zone) + ", shirt " + std::to_string(P + 1) + ": " + PointText(A) +
                                " -> " + PointText(B));
        }
    }
    return Lines;
}

std::vector<int> DifferingFrames(const tTactics& Old, const tTactics& New)
{
    std::vector<int> Frames;
    for (int Frame = 1; Frame <= FrameCount; ++Frame)
        for (int P = 1; P <= PlayerCount; ++P)
            if (Old.At(P, Frame) != New.At(P, Frame)) {
                Frames.push_back(Frame);
                break;
            }
    return Frames;
}

TDiffCount CountDifferingFrames(const tTactics& Old, const tTactics& New, int StateIndex)
{
    // A frame differs when any player stands elsewhere, as DiffTactics lists it.
    const std::vector<int> Frames = DifferingFrames(Old, New);
    const tGameStateData& S = GameStates[StateIndex];
    const int Last = S.FirstFrame + ZoneCountOf(S.Layout) - 1;
    TDiffCount Count;
    Count.InFile = static_cast<int>(Frames.size());
    for (int F : Frames)
        Count.InState += F >= S.FirstFrame && F <= Last;
    return Count;
}

std::string CompareSummary(const std::string& Name, const tTactics& Mine, const tTactics& Other, int StateIndex)
{
    const TDiffCount Count = CountDifferingFrames(Other, Mine, StateIndex);
    return "Compared with " + Name + ": " + std::to_string(Count.InState)
        + (Count.InState == 1 ? " frame" : " frames") + " of " + GameStates[StateIndex].Name + " differ, "
        + std::to_string(Count.InFile) + " of the file";
}
