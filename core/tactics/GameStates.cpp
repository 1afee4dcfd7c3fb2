/*
 * Holds the eighteen game states, each with its first frame and zone layout, and the arithmetic
 * that links zone numbers, grid cells, view rectangles and frames. ZoneColumn and ZoneRow place a
 * zone in the grid and ZoneAtCell inverts them. BuildZoneRects turns the grid into pixel
 * rectangles, and FrameOf and StateAndZoneOfFrame convert between a state and zone and a frame.
 */
#include "GameStates.h"

#include "platform/Paths.h"

// Twelve-zone states take frames 1 to 144, twelve each; the corner states take 145 to 148, two
// each; the goal kicks and kick-offs take one each, with Defending Goal Kick on 150 listed before
// Taking Goal Kick on 149.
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

int ZoneColumnsOf(tZoneLayout Layout)
{
    return Layout == zlTwelve ? 3 : Layout == zlHalves ? 2 : 1;
}

int ZoneRowsOf(tZoneLayout Layout)
{
    return Layout == zlTwelve ? 4 : 1;
}

int ZoneCountOf(tZoneLayout Layout)
{
    return ZoneColumnsOf(Layout) * ZoneRowsOf(Layout);
}

// Twelve zones run up each column from the bottom right, then leftwards; the
// two halves (corners) count from the left.
int ZoneColumn(tZoneLayout Layout, int Zone)
{
    // Zone 1 is column 3, row 4 (bottom right); zone 4 is column 3, row 1; zone 12 is column 1,
    // row 1.
    return Layout == zlTwelve ? 3 - (Zone - 1) / 4 : Layout == zlHalves ? Zone : 1;
}

int ZoneRow(tZoneLayout Layout, int Zone)
{
    return Layout == zlTwelve ? 4 - (Zone - 1) % 4 : 1;
}

int ZoneAtCell(tZoneLayout Layout, int Column, int Row)
{
    if (Column < 1 || Column > ZoneColumnsOf(Layout) || Row < 1 || Row > ZoneRowsOf(Layout))
        return 0;
    // Inverse of ZoneColumn and ZoneRow: column 1, row 1 gives 2*4 + 3 + 1 = 12.
    return Layout == zlTwelve ? (3 - Column) * 4 + (4 - Row) + 1 : Column;
}

int BuildZoneRects(tZoneLayout Layout, int32_t W, int32_t H, TRect (&Zones)[MaxZones + 1])
{
    // Inner edges are multiples of the truncated column width and row
    // height, so the right column and the bottom row take the remainder.
    const int32_t Columns = ZoneColumnsOf(Layout);
    const int32_t Rows = ZoneRowsOf(Layout);
    // A width of 100 split into three columns gives edges 0, 33, 66 and 100.
    const auto Edge = [](int32_t Size, int32_t Parts, int32_t I) { return I == Parts ? Size : I * (Size / Parts); };
    const int Count = ZoneCountOf(Layout);
    for (int K = 1; K <= Count; ++K) {
        const int32_t C = ZoneColumn(Layout, K);
        const int32_t R = ZoneRow(Layout, K);
        Zones[K] = {Edge(W, Columns, C - 1), Edge(H, Rows, R - 1), Edge(W, Columns, C), Edge(H, Rows, R)};
    }
    return Count;
}

int ZoneAt(const TRect (&Zones)[MaxZones + 1], int ZoneCount, int32_t X, int32_t Y)
{
    // Rectangles are half-open, so a point on a shared edge goes to the right or lower zone, and X
    // == W goes to none.
    for (int I = 1; I <= ZoneCount && I <= MaxZones; ++I)
        if (Zones[I].Contains(X, Y))
            return I;
    return 0;
}

int FrameOf(int StateIndex, int Zone)
{
    // Indexes GameStates without a check, so StateIndex must be 0..17.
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
