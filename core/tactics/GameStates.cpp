#include "GameStates.h"

#include "platform/Paths.h"

const tGameStateData GameStates[GameStateCount] = {
    {"No Possession", 1, zlTwelve},
    {"Opposition has Possession", 13, zlTwelve},
    {"Player 2 has Possession", 25, zlTwelve},
    {"Player 3 has Possession", 37, zlTwelve},
    {"Player 4 has Possession", 49, zlTwelve},
    {"Player 5 has Possession", 61, zlTwelve},
    {"Player 6 has Possession", 73, zlTwelve},
    {"Player 7 has Possession", 85, zlTwelve},
    {"Player 8 has Possession", 97, zlTwelve},
    {"Player 9 has Possession", 109, zlTwelve},
    {"Player 10 has Possession", 121, zlTwelve},
    {"Player 11 has Possession", 133, zlTwelve},
    {"Defending Corners", 145, zlHalves},
    {"Taking Corners", 147, zlHalves},
    {"Defending Goal Kick", 150, zlWhole},
    {"Taking Goal Kick", 149, zlWhole},
    {"Defending Kick-off", 152, zlWhole},
    {"Taking Kick-off", 151, zlWhole},
};

int ZoneCountOf(tZoneLayout Layout)
{
    switch (Layout) {
    case zlTwelve: return 12;
    case zlHalves: return 2;
    case zlWhole: return 1;
    }
    return 1;
}

int BuildZoneRects(tZoneLayout Layout, int32_t W, int32_t H, TRect (&Zones)[MaxZones + 1])
{
    switch (Layout) {
    case zlTwelve: {
        // Inner boundaries are multiples of the truncated third and quarter,
        // so the right column and the bottom row take the remainder.
        const int32_t X[4] = {0, W / 3, 2 * (W / 3), W};
        const int32_t Y[5] = {0, H / 4, 2 * (H / 4), 3 * (H / 4), H};
        int K = 0;
        for (int C = 3; C >= 1; --C)
            for (int R = 4; R >= 1; --R)
                Zones[++K] = {X[C - 1], Y[R - 1], X[C], Y[R]};
        return 12;
    }
    case zlHalves:
        Zones[1] = {0, 0, W / 2, H};
        Zones[2] = {W / 2, 0, W, H};
        return 2;
    case zlWhole:
        Zones[1] = {0, 0, W, H};
        return 1;
    }
    return 0;
}

int ZoneAt(const TRect (&Zones)[MaxZones + 1], int ZoneCount, int32_t X, int32_t Y)
{
    for (int I = 1; I <= ZoneCount && I <= MaxZones; ++I)
        if (Zones[I].Contains(X, Y))
            return I;
    return 0;
}

int FrameOf(int StateIndex, int Zone)
{
    return GameStates[StateIndex].FirstFrame + Zone - 1;
}

bool StateAndZoneOfFrame(int Frame, int& StateIndex, int& Zone)
{
    for (int S = 0; S < GameStateCount; ++S) {
        const int First = GameStates[S].FirstFrame;
        if (Frame >= First && Frame < First + ZoneCountOf(GameStates[S].Layout)) {
            StateIndex = S;
            Zone = Frame - First + 1;
            return true;
        }
    }
    return false;
}

int FindGameState(const std::string& Name)
{
    for (int S = 0; S < GameStateCount; ++S)
        if (Name == GameStates[S].Name)
            return S;
    for (int S = 0; S < GameStateCount; ++S)
        if (AsciiSameText(Name, GameStates[S].Name))
            return S;
    return -1;
}
