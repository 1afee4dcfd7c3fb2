// The game states, their zones and the frame rule: which frame of a tactics
// set the user edits under each state and zone.
#pragma once

#include "Common.h"

#include <string>

enum tZoneLayout : uint8_t {
    zlTwelve = 0, // 3 columns by 4 rows
    zlHalves = 1, // left half, right half
    zlWhole = 2,  // the whole view
};

struct tGameStateData {
    const char* Name;
    int32_t FirstFrame;
    tZoneLayout Layout;
};

constexpr int GameStateCount = 18;
constexpr int MaxZones = 12;

extern const tGameStateData GameStates[GameStateCount];

// 12, 2 or 1.
int ZoneCountOf(tZoneLayout Layout);

// The grid a layout's zones form in the view: 3 columns by 4 rows, 2 by 1
// or 1 by 1. Columns count from 1 at the left, rows from 1 at the top.
// Twelve zones are numbered from the bottom right, up each column, then
// leftwards (12 8 4 / 11 7 3 / 10 6 2 / 9 5 1 from the top); the two halves
// from the left. Every rule about where a zone lies starts from these.
int ZoneColumnsOf(tZoneLayout Layout);
int ZoneRowsOf(tZoneLayout Layout);
int ZoneColumn(tZoneLayout Layout, int Zone);
int ZoneRow(tZoneLayout Layout, int Zone);
// The zone in a column and row of the grid; 0 outside it.
int ZoneAtCell(tZoneLayout Layout, int Column, int Row);

// Divides a view of W x H pixels into the zones of a layout. Zones[1] to
// Zones[result] are written (Zones[0] is unused); the zones tile the view,
// each in its column and row of the grid.
int BuildZoneRects(tZoneLayout Layout, int32_t W, int32_t H, TRect (&Zones)[MaxZones + 1]);

// The first zone, counting from 1, whose rectangle contains (X, Y); 0 if none.
int ZoneAt(const TRect (&Zones)[MaxZones + 1], int ZoneCount, int32_t X, int32_t Y);

// FirstFrame of the state + Zone - 1.
int FrameOf(int StateIndex, int Zone);

// The state (its index in GameStates) and zone that own a frame 1..152;
// false for a frame outside that range.
bool StateAndZoneOfFrame(int Frame, int& StateIndex, int& Zone);

// The index of a state given by name (exact, or ignoring ASCII case), or -1.
int FindGameState(const std::string& Name);
