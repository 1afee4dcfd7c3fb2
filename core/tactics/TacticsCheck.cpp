/*
 * Runs a fixed series of checks over a tactics set and turns each finding into one line of text.
 * CheckTactics calls the checkers in order, and each appends to the same output vector, so the
 * order of the result follows the order of the calls. Every checker walks frames 1..FrameCount and
 * players 1..PlayerCount and builds its findings through At, which stamps each one with the
 * frame's state and zone. The pairs are inferred once and shared by CheckSides and CheckSymmetry.
 * FindingText formats each finding with Place, Point and Units.
 */
#include "TacticsCheck.h"

#include "platform/Errors.h"
#include "tactics/Editing.h"
#include "tactics/GameStates.h"
#include "tactics/Mirror.h"
#include "tactics/Pairs.h"
#include "tactics/Roles.h"
#include "tactics/ZoneGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

double Distance(tPitchPoint A, tPitchPoint B)
{
    // Both coordinates are converted to double before subtracting, so the difference and the
    // square root are computed in floating point.
    return std::hypot(double(A.X) - B.X, double(A.Y) - B.Y);
}

bool OnPitch(tPitchPoint P)
{
    // The bounds themselves count as on the pitch, so a point exactly on an edge is not reported.
    return P.X >= PitchBounds.Left && P.X <= PitchBounds.Right && P.Y >= PitchBounds.Top && P.Y <= PitchBounds.Bottom;
}

TTacticsFinding At(TFindingKind Kind, int Frame, int Player)
{
    TTacticsFinding F;
    F.Kind = Kind;
    F.Frame = Frame;
    StateAndZoneOfFrame(Frame, F.State, F.Zone);
    // Player P wears shirt P + 1: for example, player 1 is shirt 2 and player 10 is shirt 11.
    // Player 0 gives shirt 0, which marks a finding about the whole frame.
    F.Shirt = Player == 0 ? 0 : Player + 1;
    return F;
}

// Off the pitch, and on it but over the halfway line at a kick-off: the
// kick-off half is the area a drag keeps such a frame in.
void CheckPositions(const tTactics& T, std::vector<TTacticsFinding>& Out)
{
    // Kick-off findings are held back so that every off-pitch finding comes first, both in frame
    // and shirt order.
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
        // Each neighbouring pair of zones A < B is checked once, and the finding is stamped with
        // zone A's frame.
        for (int A = 1; A <= Zones; ++A)
            for (int B = A + 1; B <= Zones; ++B) {
                if (!ZonesAreNeighbours(Layout, A, B))
                    continue;
                for (int P = 1; P <= PlayerCount; ++P) {
                    const double D = Distance(T.At(P, FrameOf(S, A)), T.At(P, FrameOf(S, B)));
                    // A move of exactly MaxJump is still allowed.
                    if (D <= MaxJump)
                        continue;
                    Jumps.push_back(At(TFindingKind::Jump, FrameOf(S, A), P));
                    Jumps.back().OtherZone = B;
                    Jumps.back().OtherFrame = FrameOf(S, B);
                    Jumps.back().Distance = D;
                }
            }
    }
    // Sorts largest jump first; the stable sort keeps equal distances in state, zone and player
    // order.
    std::stable_sort(Jumps.begin(), Jumps.end(),
                     [](const TTacticsFinding& X, const TTacticsFinding& Y) { return X.Distance > Y.Distance; });
    Out.insert(Out.end(), Jumps.begin(), Jumps.end());
}

void CheckDefaultFrames(const tTactics& T, std::vector<TTacticsFinding>& Out)
{
    tTactics Default;
    // A fresh default set is the reference; a frame is reported only if every player matches it,
    // and the inner loop stops at the first player who differs.
    FillDefaultTactics(Default);
    for (int Frame = 1; Frame <= FrameCount; ++Frame) {
        bool Same = true;
        for (int P = 1; P <= PlayerCount && Same; ++P)
            Same = T.At(P, Frame) == Default.At(P, Frame);
        if (Same)
            Out.push_back(At(TFindingKind::DefaultLineUp, Frame, 0));
    }
}

// Partners of one line, the one whose role is on the left standing right of
// the other.
void CheckSides(const tTactics& T, const TPairs& Pairs, std::vector<TTacticsFinding>& Out)
{
    const TRoles Roles = InferRoles(T);
    for (int Frame = 1; Frame <= FrameCount; ++Frame)
        for (int P = 1; P <= PlayerCount; ++P) {
            const int Q = Pairs.Partner(P);
            // Q == P means the player has no partner. A finding needs P's role to be on the left
            // while P's X is greater than the partner's; equal X is not reported.
            if (Q == P || !Roles.LeftOf(P, Q) || T.At(P, Frame).X <= T.At(Q, Frame).X)
                continue;
            Out.push_back(At(TFindingKind::SwappedSides, Frame, P));
            TTacticsFinding& F = Out.back();
            F.OtherShirt = Q + 1;
            F.Role = Roles.Role(P).Role;
            F.OtherRole = Roles.Role(Q).Role;
            F.Line = LineName(Roles.Role(P).Line);
        }
}

// The mirror image with the pairs the set itself suggests: a symmetric
// tactic is its own image, so every position's distance to its counterpart
// measures how lopsided the set is.
void CheckSymmetry(const tTactics& T, const TPairs& Pairs, std::vector<TTacticsFinding>& Out)
{
    tTactics Mirrored = T;
    try {
        // If mirroring throws ERangeError, the function returns and no asymmetry finding is added.
        MirrorTactics(Mirrored, Pairs);
    } catch (const ERangeError&) {
        return;
    }
    double Sum = 0, Largest = 0;
    // These start values matter only when Largest stays 0. In that case player 0 is passed below,
    // giving shirt 0, which means the set is symmetric.
    int LargestFrame = 1, LargestPlayer = 1;
    for (int Frame = 1; Frame <= FrameCount; ++Frame)
        for (int P = 1; P <= PlayerCount; ++P) {
            const double D = Distance(T.At(P, Frame), Mirrored.At(P, Frame));
            Sum += D;
            if (D > Largest) {
                Largest = D;
                LargestFrame = Frame;
                LargestPlayer = P;
            }
        }
    TTacticsFinding F = At(TFindingKind::Asymmetry, LargestFrame, Largest > 0 ? LargestPlayer : 0);
    // The mean is taken over all FrameCount * PlayerCount positions, including those equal to
    // their image.
    F.Mean = Sum / (FrameCount * PlayerCount);
    F.Largest = Largest;
    F.Pairs = PairsText(Pairs);
    Out.push_back(F);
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
    // lround rounds halves away from zero, so 23.5 is printed as "24 units".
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
    const TPairs Pairs = InferPairs(Tactics);
    CheckSides(Tactics, Pairs, Out);
    CheckSymmetry(Tactics, Pairs, Out);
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
    case TFindingKind::SwappedSides: return "swapped-sides";
    case TFindingKind::Asymmetry: return "asymmetry";
    }
    // Reached only for a value outside the listed kinds.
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
    case TFindingKind::SwappedSides:
        return Place(F.Frame, F.State, F.Zone) + ", " + Shirt + " (" + F.Role + ") stands right of his partner, shirt " +
               std::to_string(F.OtherShirt) + " (" + F.OtherRole + "), in the " + F.Line;
    // The message depends on Mean; when Shirt is 0 it adds "(symmetric)" instead of naming a
    // position.
    case TFindingKind::Asymmetry: {
        // A set a few units off symmetric is not called 0.0.
        char Mean[32];
        // With "%.1f", a Mean of 0.03 would print as "0.0", so it becomes "under 0.1". A Mean of
        // exactly 0 still prints as "0.0".
        if (F.Mean > 0 && F.Mean < 0.05)
            std::snprintf(Mean, sizeof Mean, "under 0.1");
        else
            std::snprintf(Mean, sizeof Mean, "%.1f", F.Mean);
        const std::string Text = std::string("asymmetry ") + Mean +
                                 " units: the mean distance of a position from its counterpart in the mirror "
                                 "image with the pairs " + F.Pairs;
        // Shirt is 0 only when every position equals its mirror image, so no largest position is
        // named.
        if (F.Shirt == 0)
            return Text + " (symmetric)";
        // Largest is rounded the same way as the other distances; its frame and shirt come from
        // the position set in CheckSymmetry.
        return Text + "; the largest " + Units(F.Largest) + ", " + Place(F.Frame, F.State, F.Zone) + ", " + Shirt;
    }
    }
    // Fallback for a kind outside the switch, as in FindingKindName.
    return "";
}
