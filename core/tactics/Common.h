// The tactics set, its file, and the pitch coordinate space.
#pragma once

#include <cstdint>
#include <string>

constexpr int PlayerCount = 10;   // outfield players 1..10, shirts 2..11
constexpr int FrameCount = 152;   // frames per player, 1..152
constexpr int TacticsFileSize = PlayerCount * FrameCount * 4;

// One player position in pitch units. In memory it is also the packed point:
// X in the low 16 bits, Y in the high 16 bits.
struct tPitchPoint {
    int16_t X;
    int16_t Y;
};
inline bool operator==(tPitchPoint A, tPitchPoint B) { return A.X == B.X && A.Y == B.Y; }
inline bool operator!=(tPitchPoint A, tPitchPoint B) { return !(A == B); }

// A whole tactics set, player-major, in the file's layout. Indices of At are
// 1-based (player 1..10, frame 1..152).
struct tTactics {
    tPitchPoint Points[PlayerCount][FrameCount];

    tPitchPoint& At(int Player, int Frame) { return Points[Player - 1][Frame - 1]; }
    const tPitchPoint& At(int Player, int Frame) const { return Points[Player - 1][Frame - 1]; }
};
static_assert(sizeof(tPitchPoint) == 4, "a point is two 16-bit words");
static_assert(sizeof(tTactics) == TacticsFileSize, "the set has the file's layout");

bool operator==(const tTactics& A, const tTactics& B);
inline bool operator!=(const tTactics& A, const tTactics& B) { return !(A == B); }

// Rectangles are half-open: Left <= X < Right and Top <= Y < Bottom.
struct TRect {
    int32_t Left;
    int32_t Top;
    int32_t Right;
    int32_t Bottom;

    bool Contains(int32_t X, int32_t Y) const { return Left <= X && X < Right && Top <= Y && Y < Bottom; }
};
inline bool operator==(const TRect& A, const TRect& B)
{
    return A.Left == B.Left && A.Top == B.Top && A.Right == B.Right && A.Bottom == B.Bottom;
}

struct TPoint {
    int32_t X;
    int32_t Y;
};

// The pitch in pitch units; the halfway line is Y = 696.
constexpr TRect PitchBounds{0, 0, 912, 1392};
constexpr int32_t HalfwayLineY = PitchBounds.Top + (PitchBounds.Bottom - PitchBounds.Top) / 2;

// The penalty areas, as the pitch is marked: X from 170 to 730, reaching
// 216 units in from each goal line.
constexpr int32_t PenaltyAreaLeft = 170;
constexpr int32_t PenaltyAreaRight = 730;
constexpr int32_t PenaltyAreaDepth = 216;

// (Right - Left, Bottom - Top) of PitchBounds: (912, 1392).
TPoint GetPitchSize();

// Maps P from one rectangle onto another per axis, multiplying before a
// division that truncates toward zero. Raises ERangeError "Range check error"
// when a result leaves the signed 16-bit range.
tPitchPoint MapPoint(tPitchPoint P, const TRect& From, const TRect& To);

// Swaps the bytes of every 16-bit word.
void SwapTactics(tTactics& Tactics);

// File order (every word most significant byte first) <-> native order: the
// one conversion between a tactics file's bytes and the set in memory. It
// swaps on a little-endian machine and leaves the words on a big-endian one;
// everything that turns file bytes into positions or back goes through it.
void ConvertTacticsByteOrder(tTactics& Tactics);

// Reads a tactics file (exactly TacticsFileSize bytes, else EFOpenError
// "%s is not a valid Tactics File"). With Swap the result is in native order,
// without it the bytes stay as in the file. Tactics is unchanged on failure.
void LoadTactics(const std::string& FileName, tTactics& Tactics, bool Swap);

// Writes a native-order set to the file in file order, atomically.
void SaveTactics(const std::string& FileName, const tTactics& Tactics);

// The default line-up: ten players in a row 16 units above the bottom edge.
void FillDefaultTactics(tTactics& Tactics);

// Writes a new file holding the default line-up, replacing any file there.
void CreateTacticsFile(const std::string& FileName);
