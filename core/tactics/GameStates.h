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

// Divides a view of W x H pixels into the zones of a layout. Zones[1] to
// Zones[result] are written (Zones[0] is unused); the zones tile the view,
// numbered from the bottom right, up each column, then leftwards.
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
