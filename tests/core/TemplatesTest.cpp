// The ready-made formations: roles that infer as meant, a shape that follows
// the ball, set pieces within the rules.
#include "support/TestFiles.h"
#include "tactics/Fill.h"
#include "tactics/GameStates.h"
#include "tactics/Mirror.h"
#include "tactics/Pairs.h"
#include "tactics/Templates.h"

#include <cmath>

namespace {

double MeanX(const tTactics& T, int Frame)
{
    double Sum = 0;
    for (int Pl = 1; Pl <= PlayerCount; ++Pl)
        Sum += T.At(Pl, Frame).X;
    return Sum / PlayerCount;
}

double MeanY(const tTactics& T, int Frame)
{
    double Sum = 0;
    for (int Pl = 1; Pl <= PlayerCount; ++Pl)
        Sum += T.At(Pl, Frame).Y;
    return Sum / PlayerCount;
}

} // namespace

TEST(Templates, InferTheirPairsAndAreTheirOwnMirror)
{
    const char* const Names[] = {"4-4-2", "4-3-3", "3-5-2", "5-3-2", "4-2-3-1"};
    ASSERT_EQ(TemplateCount, 5);
    for (int I = 0; I < TemplateCount; ++I) {
        SCOPED_TRACE(Templates[I].Name);
        EXPECT_STREQ(Templates[I].Name, Names[I]);
        EXPECT_EQ(FindTemplate(Names[I]), I);
        const tTactics T = MakeTemplate(I);
        EXPECT_EQ(PairsText(InferPairs(T)), Templates[I].Pairs);
        EXPECT_EQ(TemplatePairs(I), ParsePairs(Templates[I].Pairs));
        tTactics M = T;
        MirrorTactics(M, TemplatePairs(I));
        EXPECT_EQ(M, T);
        EXPECT_EQ(MakeTemplate(I), T); // the same every time
        for (int J = 0; J < I; ++J)
            EXPECT_NE(MakeTemplate(J), T) << Templates[J].Name;
    }
    EXPECT_EQ(FindTemplate("4-4-3"), -1);
    EXPECT_EQ(FindTemplate("list"), -1);
}

TEST(Templates, BelievablePositions)
{
    for (int I = 0; I < TemplateCount; ++I) {
        SCOPED_TRACE(Templates[I].Name);
        const tTactics T = MakeTemplate(I);
        for (int F = 1; F <= FrameCount; ++F)
            for (int Pl = 1; Pl <= PlayerCount; ++Pl) {
                const tPitchPoint Q = T.At(Pl, F);
                ASSERT_TRUE(Q.X >= 0 && Q.X <= 912 && Q.Y >= 0 && Q.Y <= 1392) << F << " " << Pl;
                // Kick-offs: everyone in the team's own half.
                if (F >= 151) {
                    EXPECT_GE(Q.Y, HalfwayLineY) << F << " " << Pl;
                }
                // Nobody on top of a team-mate.
                for (int Other = 1; Other < Pl; ++Other) {
                    const tPitchPoint R = T.At(Other, F);
                    EXPECT_GE(std::hypot(Q.X - R.X, Q.Y - R.Y), 60) << "frame " << F << " shirts " << Other + 1
                                                                    << " and " << Pl + 1;
                }
            }
        // The team follows the ball: up with it, and across.
        for (int S : {0, 1, 2, 7}) {
            EXPECT_LT(MeanY(T, FrameOf(S, 4)), MeanY(T, FrameOf(S, 3)) - 50) << S;
            EXPECT_LT(MeanY(T, FrameOf(S, 3)), MeanY(T, FrameOf(S, 2)) - 50) << S;
            EXPECT_LT(MeanY(T, FrameOf(S, 2)), MeanY(T, FrameOf(S, 1)) - 50) << S;
            EXPECT_LT(MeanX(T, FrameOf(S, 9)), MeanX(T, FrameOf(S, 5)) - 50) << S;
            EXPECT_LT(MeanX(T, FrameOf(S, 5)), MeanX(T, FrameOf(S, 1)) - 50) << S;
        }
        // Higher with the ball than without, deeper when the other side has it.
        for (int Z = 1; Z <= 12; ++Z) {
            EXPECT_GT(MeanY(T, FrameOf(1, Z)), MeanY(T, FrameOf(0, Z))) << Z;
            EXPECT_LT(MeanY(T, FrameOf(5, Z)), MeanY(T, FrameOf(0, Z))) << Z;
        }
        // Taking a corner the team is far up the pitch, defending one far back.
        EXPECT_LT(MeanY(T, 147), 500);
        EXPECT_GT(MeanY(T, 145), 1000);
        // Built from the corner zones through fill: filling again from them
        // moves nobody by more than the symmetry's rounding.
        for (int S = 0; S < 12; ++S) {
            tTactics Again = T;
            FillState(Again, S, {1, 4, 9, 12});
            for (int Z = 1; Z <= 12; ++Z)
                for (int Pl = 1; Pl <= PlayerCount; ++Pl) {
                    EXPECT_LE(std::abs(Again.At(Pl, FrameOf(S, Z)).X - T.At(Pl, FrameOf(S, Z)).X), 4) << S << " " << Z;
                    EXPECT_LE(std::abs(Again.At(Pl, FrameOf(S, Z)).Y - T.At(Pl, FrameOf(S, Z)).Y), 4) << S << " " << Z;
                }
        }
    }
}
