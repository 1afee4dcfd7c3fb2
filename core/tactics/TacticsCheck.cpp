#include "TacticsCheck.h"

#include "tactics/Editing.h"
#include "tactics/GameStates.h"
#include "tactics/ZoneGeometry.h"

#include <algorithm>
#include <cmath>

namespace {

double Distance(tPitchPoint A, tPitchPoint B)
{
    return std::hypot(double(A.X) - B.X, double(A.Y) - B.Y);
}

bool OnPitch(tPitchPoint P)
{
    return P.X >= PitchBounds.Left && P.X <= PitchBounds.Right && P.Y >= PitchBounds.Top && P.Y <= PitchBounds.Bottom;
}

TTacticsFinding At(TFindingKind Kind, int Frame, int Player)
{
    TTacticsFinding F;
    F.Kind = Kind;
    F.Frame = Frame;
    StateAndZoneOfFrame(Frame, F.State, F.Zone);
    F.Shirt = Player == 0 ? 0 : Player + 1;
    return F;
}

// Off the pitch, and on it but over the halfway line at a kick-off: the
// kick-off half is the area a drag keeps such a frame in.
void CheckPositions(const tTactics& T, std::vector<TTacticsFinding>& Out)
{
    std::vector<TTacticsFinding> KickOffs;
    for (int Frame = 1; Frame <= FrameCount; ++Frame) {
        const TRect Allowed = EditBounds(Frame);
        for (int P = 1; P <= PlayerCount; ++P) {
            const tPitchPoint Q = T.At(P, Frame);
            if (!OnPitch(Q)) {
                Out.push_back(At(TFindingKind::OffPitch, Frame, P));
                Out.back().Position = Q;
            } else if (Q.Y < Allowed.Top) {
                KickOffs.push_back(At(TFindingKind::KickOffHalf, Frame, P));
                KickOffs.back().Position = Q;
            }
        }
    }
    Out.insert(Out.end(), KickOffs.begin(), KickOffs.end());
}

void CheckGaps(const tTactics& T, std::vector<TTacticsFinding>& Out)
{
    for (int Frame = 1; Frame <= FrameCount; ++Frame)
        for (int P = 1; P <= PlayerCount; ++P)
            for (int Q = P + 1; Q <= PlayerCount; ++Q) {
                const double D = Distance(T.At(P, Frame), T.At(Q, Frame));
                if (D < MinPlayerGap) {
                    Out.push_back(At(TFindingKind::TooClose, Frame, P));
                    Out.back().OtherShirt = Q + 1;
                    Out.back().Distance = D;
                }
            }
}

void CheckJumps(const tTactics& T, int MaxJump, std::vector<TTacticsFinding>& Out)
{
    std::vector<TTacticsFinding> Jumps;
    for (int S = 0; S < GameStateCount; ++S) {
        const tZoneLayout Layout = GameStates[S].Layout;
        const int Zones = ZoneCountOf(Layout);
        for (int A = 1; A <= Zones; ++A)
            for (int B = A + 1; B <= Zones; ++B) {
                if (!ZonesAreNeighbours(Layout, A, B))
                    continue;
                for (int P = 1; P <= PlayerCount; ++P) {
                    const double D = Distance(T.At(P, FrameOf(S, A)), T.At(P, FrameOf(S, B)));
                    if (D <= MaxJump)
                        continue;
                    Jumps.push_back(At(TFindingKind::Jump, FrameOf(S, A), P));
                    Jumps.back().OtherZone = B;
                    Jumps.back().OtherFrame = FrameOf(S, B);
                    Jumps.back().Distance = D;
                }
            }
    }
    std::stable_sort(Jumps.begin(), Jumps.end(),
                     [](const TTacticsFinding& X, const TTacticsFinding& Y) { return X.Distance > Y.Distance; });
    Out.insert(Out.end(), Jumps.begin(), Jumps.end());
}

void CheckDefaultFrames(const tTactics& T, std::vector<TTacticsFinding>& Out)
{
    tTactics Default;
    FillDefaultTactics(Default);
    for (int Frame = 1; Frame <= FrameCount; ++Frame) {
        bool Same = true;
        for (int P = 1; P <= PlayerCount && Same; ++P)
            Same = T.At(P, Frame) == Default.At(P, Frame);
        if (Same)
            Out.push_back(At(TFindingKind::DefaultLineUp, Frame, 0));
    }
}

std::string Place(int Frame, int State, int Zone)
{
    return "frame " + std::to_string(Frame) + " (" + GameStates[State].Name + ", zone " + std::to_string(Zone) + ")";
}

std::string Point(tPitchPoint P)
{
    return "(" + std::to_string(P.X) + ", " + std::to_string(P.Y) + ")";
}

std::string Units(double D)
{
    return std::to_string(std::lround(D)) + " units";
}

} // namespace

std::vector<TTacticsFinding> CheckTactics(const tTactics& Tactics, int MaxJump)
{
    std::vector<TTacticsFinding> Out;
    CheckPositions(Tactics, Out);
    CheckGaps(Tactics, Out);
    CheckJumps(Tactics, MaxJump, Out);
    CheckDefaultFrames(Tactics, Out);
    return Out;
}

const char* FindingKindName(TFindingKind Kind)
{
    switch (Kind) {
    case TFindingKind::OffPitch: return "off-pitch";
    case TFindingKind::KickOffHalf: return "kick-off-half";
    case TFindingKind::TooClose: return "too-close";
    case TFindingKind::Jump: return "jump";
    case TFindingKind::DefaultLineUp: return "default-line-up";
    }
    return "";
}

std::string FindingText(const TTacticsFinding& F, int MaxJump)
{
    const std::string Shirt = "shirt " + std::to_string(F.Shirt);
    switch (F.Kind) {
    case TFindingKind::OffPitch:
        return Place(F.Frame, F.State, F.Zone) + ", " + Shirt + ": off the pitch at " + Point(F.Position);
    case TFindingKind::KickOffHalf:
        return Place(F.Frame, F.State, F.Zone) + ", " + Shirt + ": in the opponents' half at " + Point(F.Position) +
               " at a kick-off";
    case TFindingKind::TooClose:
        return Place(F.Frame, F.State, F.Zone) + ", shirts " + std::to_string(F.Shirt) + " and " +
               std::to_string(F.OtherShirt) + ": " + Units(F.Distance) + " apart (under " +
               std::to_string(std::lround(MinPlayerGap)) + ")";
    case TFindingKind::Jump:
        return std::string(GameStates[F.State].Name) + ", zone " + std::to_string(F.Zone) + " (frame " +
               std::to_string(F.Frame) + ") to zone " + std::to_string(F.OtherZone) + " (frame " +
               std::to_string(F.OtherFrame) + "), " + Shirt + ": jumps " + Units(F.Distance) +
               " between neighbouring zones (over " + std::to_string(MaxJump) + ")";
    case TFindingKind::DefaultLineUp:
        return Place(F.Frame, F.State, F.Zone) + ": still the default line-up";
    }
    return "";
}
