/*
 * Blends two tactics frame by frame by a factor from 0 to 1, over every frame or over the frames
 * of one state only.
 */
#include "Blend.h"

#include "platform/Errors.h"
#include "tactics/GameStates.h"

#include <cmath>

namespace {

// Between two 16-bit values the blend stays between them: no overflow.
int16_t Blended(int16_t A, int16_t B, double T)
{
    // lround rounds halves away from zero; e.g. A = 10, B = 13, T = 0.5 gives 11.5, stored as 12.
    return static_cast<int16_t>(std::lround(A + T * (double(B) - A)));
}

void BlendFrames(tTactics& Into, const tTactics& B, double T, int First, int Last)
{
    // Checked before any write, so a refused factor leaves Into as it was; NaN fails both
    // comparisons and is refused too.
    if (!IsBlendFactor(T))
        throw ERangeError("The blend factor must lie between 0 and 1");
    for (int P = 1; P <= PlayerCount; ++P)
        for (int F = First; F <= Last; ++F) {
            tPitchPoint& A = Into.At(P, F);
            const tPitchPoint Other = B.At(P, F);
            A = {Blended(A.X, Other.X, T), Blended(A.Y, Other.Y, T)};
        }
}

} // namespace

bool IsBlendFactor(double T)
{
    return T >= 0 && T <= 1;
}

void BlendTactics(tTactics& Into, const tTactics& B, double T)
{
    BlendFrames(Into, B, T, 1, FrameCount);
}

void BlendState(tTactics& Into, const tTactics& B, double T, int StateIndex)
{
    if (StateIndex < 0 || StateIndex >= GameStateCount)
        throw ERangeError("Range check error");
    // A state's frames are consecutive, one per zone of its layout, starting at FirstFrame.
    const int First = GameStates[StateIndex].FirstFrame;
    BlendFrames(Into, B, T, First, First + ZoneCountOf(GameStates[StateIndex].Layout) - 1);
}
