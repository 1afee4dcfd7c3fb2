/*
 * Works on the fixed-size tactics record: compares it byte by byte, maps points between
 * rectangles, converts between the file's big-endian words and native order, and loads, saves and
 * fills it with a default line-up. Loading checks the exact file size before reading; saving
 * converts a copy and writes it whole.
 */
#include "Common.h"

#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "platform/FileWrite.h"

#include <cstring>

bool operator==(const tTactics& A, const tTactics& B)
{
    // Equal only when every byte of the two records matches.
    return std::memcmp(&A, &B, sizeof(tTactics)) == 0;
}

TPoint GetPitchSize()
{
    return {PitchBounds.Right - PitchBounds.Left, PitchBounds.Bottom - PitchBounds.Top};
}

namespace {

int16_t MapAxis(int32_t V, int32_t FromLo, int32_t FromHi, int32_t ToLo, int32_t ToHi)
{
    // 64-bit intermediate: the 32-bit product always fits for the rectangles
    // the program uses, and this keeps odd sizes from overflowing.
    const int64_t R = ToLo + (static_cast<int64_t>(V - FromLo) * (ToHi - ToLo)) / (FromHi - FromLo);
    if (R < -32768 || R > 32767)
        throw ERangeError("Range check error");
    return static_cast<int16_t>(R);
}

} // namespace

tPitchPoint MapPoint(tPitchPoint P, const TRect& From, const TRect& To)
{
    tPitchPoint R;
    R.X = MapAxis(P.X, From.Left, From.Right, To.Left, To.Right);
    R.Y = MapAxis(P.Y, From.Top, From.Bottom, To.Top, To.Bottom);
    return R;
}

void SwapTactics(tTactics& Tactics)
{
    unsigned char* Bytes = reinterpret_cast<unsigned char*>(&Tactics);
    // Each 16-bit word has its two bytes exchanged in place, so applying it twice gives the record
    // back.
    for (int I = 0; I < TacticsFileSize; I += 2) {
        const unsigned char T = Bytes[I];
        Bytes[I] = Bytes[I + 1];
        Bytes[I + 1] = T;
    }
}

namespace {

// The file holds big-endian words; swapping is needed exactly when this
// machine is little-endian.
bool NativeIsLittleEndian()
{
    const uint16_t Probe = 1;
    unsigned char First;
    // The lower-addressed byte of the value 1 is 1 only on a little-endian machine.
    std::memcpy(&First, &Probe, 1);
    return First == 1;
}

} // namespace

void ConvertTacticsByteOrder(tTactics& Tactics)
{
    if (NativeIsLittleEndian())
        SwapTactics(Tactics);
}

void LoadTactics(const std::string& FileName, tTactics& Tactics, bool Swap)
{
    TBinaryFile File(FileName, TBinaryFile::TMode::ReadOnly);
    // Only a file of exactly the record's size is read; any other size raises EFOpenError before
    // reading.
    if (File.Size() != TacticsFileSize)
        throw EFOpenError(FormatMessage("%s is not a valid Tactics File", FileName));
    tTactics Buffer;
    File.BlockRead(&Buffer, sizeof Buffer);
    File.Close();
    // Read into a buffer, so Tactics changes only after the whole read succeeds; Swap false leaves
    // the words in file order.
    if (Swap)
        ConvertTacticsByteOrder(Buffer);
    Tactics = Buffer;
}

void SaveTactics(const std::string& FileName, const tTactics& Tactics)
{
    // A copy is converted, so the caller's record stays in native order.
    tTactics Buffer = Tactics;
    ConvertTacticsByteOrder(Buffer);
    WriteFileWhole(FileName, &Buffer, sizeof Buffer);
}

void FillDefaultTactics(tTactics& Tactics)
{
    // Every frame puts the players in a row 16 units above the bottom edge, a ninth of the pitch's
    // width apart; e.g. player 1 at Left, player 2 at Left plus that ninth.
    const int32_t DefaultStepX = (PitchBounds.Right - PitchBounds.Left) / 9;
    const int32_t DefaultLineY = PitchBounds.Bottom - 16;
    for (int P = 1; P <= PlayerCount; ++P)
        for (int F = 1; F <= FrameCount; ++F)
            Tactics.At(P, F) = {static_cast<int16_t>(PitchBounds.Left + (P - 1) * DefaultStepX),
                                static_cast<int16_t>(DefaultLineY)};
}

void CreateTacticsFile(const std::string& FileName)
{
    tTactics Tactics;
    FillDefaultTactics(Tactics);
    SaveTactics(FileName, Tactics);
}
