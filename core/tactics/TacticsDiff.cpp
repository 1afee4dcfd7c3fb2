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
