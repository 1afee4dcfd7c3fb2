/*
 * Checks the tactics file layer. Loading accepts only files of exactly TacticsFileSize bytes and
 * reports a wrong size or a missing file by its message, and a failed load leaves the target
 * untouched. Loading with conversion turns the file's big-endian 16-bit words into native values,
 * and saving writes the same bytes back. The default file repeats one position through all the
 * frames of each player. The last test checks how CountDifferingFrames and CompareSummary count
 * frames that differ between two sets, per game state and over the whole set.
 */
#include "platform/Errors.h"
#include "support/TestFiles.h"
#include "tactics/Common.h"
#include "tactics/GameStates.h"
#include "tactics/TacticsDiff.h"

#include <cstring>
#include <sys/stat.h>

namespace {

// Returns the message of whatever std::exception LoadTactics throws, or an empty string when the
// load succeeds, so outcomes can be compared by text alone.
std::string LoadError(const std::string& Path)
{
    tTactics T;
    try {
        // The true argument asks for conversion to native byte order, as
        // LoadSwapsToNativeAndSaveRoundTrips shows by loading the same file with false.
        LoadTactics(Path, T, true);
    } catch (const std::exception& E) {
        return E.what();
    }
    return "";
}

} // namespace

TEST(TacticsFile, WrongSizesAreRefusedAnySixThousandEightyBytesLoad)
{
    TempDir Dir;
    // Empty, one byte short and one byte over: only the exact length passes, whatever the content.
    for (size_t Size : {size_t(0), size_t(6079), size_t(6081)}) {
        const std::string Path = Dir / ("f" + std::to_string(Size) + ".tac");
        WriteBytes(Path, Bytes(Size, 0xAB));
        EXPECT_EQ(LoadError(Path), Path + " is not a valid Tactics File") << Size;
    }
    Bytes Any(TacticsFileSize);
    for (size_t I = 0; I < Any.size(); ++I)
        Any[I] = static_cast<unsigned char>(I * 7 + 3);
    WriteBytes(Dir / "any.tac", Any);
    EXPECT_EQ(LoadError(Dir / "any.tac"), "");
    EXPECT_EQ(LoadError(Dir / "missing.tac"), "File not found");
}

TEST(TacticsFile, FailedLoadLeavesTacticsUnchanged)
{
    TempDir Dir;
    WriteBytes(Dir / "short.tac", Bytes(10));
    tTactics T;
    FillDefaultTactics(T);
    const tTactics Before = T;
    // A ten-byte file fails with EFOpenError, and the comparison with Before proves the target is
    // written only after the size has passed.
    EXPECT_THROW(LoadTactics(Dir / "short.tac", T, true), EFOpenError);
    EXPECT_TRUE(T == Before);
}

TEST(TacticsFile, LoadSwapsToNativeAndSaveRoundTrips)
{
    TempDir Dir;
    Bytes Data(TacticsFileSize);
    for (size_t I = 0; I < Data.size(); ++I)
        Data[I] = static_cast<unsigned char>((I * 131) ^ (I >> 3));
    // Player 1 frame 1: X = 0x0102, Y = 0xFFFE (-2).
    Data[0] = 0x01; Data[1] = 0x02; Data[2] = 0xFF; Data[3] = 0xFE;
    WriteBytes(Dir / "in.tac", Data);

    tTactics Native;
    LoadTactics(Dir / "in.tac", Native, true);
    // Bytes 01 02 read most significant first give 0x0102; FF FE taken as a signed 16-bit word
    // gives -2.
    EXPECT_EQ(Native.At(1, 1).X, 0x0102);
    EXPECT_EQ(Native.At(1, 1).Y, -2);

    tTactics Raw;
    LoadTactics(Dir / "in.tac", Raw, false);
    // Loading with false copies the file as it stands, so memory equals the file bytes.
    EXPECT_EQ(std::memcmp(&Raw, Data.data(), TacticsFileSize), 0);

    const tTactics Before = Native;
    SaveTactics(Dir / "out.tac", Native);
    EXPECT_TRUE(Native == Before) << "saving must not change the caller's data";
    EXPECT_EQ(ReadBytes(Dir / "out.tac"), Data);

    // Swapping is its own inverse: applied twice it gives back the raw bytes.
    SwapTactics(Raw);
    SwapTactics(Raw);
    EXPECT_EQ(std::memcmp(&Raw, Data.data(), TacticsFileSize), 0);
}

// Every word of a file is read most significant byte first, whatever the
// machine: decoded here with shifts, independently of the conversion.
TEST(TacticsFile, EveryWordIsBigEndianInTheFileAndNativeInMemory)
{
    TempDir Dir;
    Bytes Data(TacticsFileSize);
    for (size_t I = 0; I < Data.size(); ++I)
        Data[I] = static_cast<unsigned char>(I * 37 + (I >> 8));
    WriteBytes(Dir / "in.tac", Data);
    tTactics Loaded;
    LoadTactics(Dir / "in.tac", Loaded, true);
    tTactics Converted;
    std::memcpy(&Converted, Data.data(), TacticsFileSize);
    ConvertTacticsByteOrder(Converted);
    EXPECT_TRUE(Converted == Loaded);
    for (int P = 1; P <= PlayerCount; ++P)
        for (int F = 1; F <= FrameCount; ++F) {
            // Players are stored one after another, each with FrameCount frames of two 2-byte
            // words, so player 2, frame 1 starts at FrameCount * 4.
            const size_t At = ((P - 1) * FrameCount + (F - 1)) * 4;
            // The cast to int16_t turns a high byte of 0x80 or more into a negative coordinate.
            const auto Word = [&](size_t I) { return static_cast<int16_t>(Data[I] << 8 | Data[I + 1]); };
            ASSERT_EQ(Loaded.At(P, F), (tPitchPoint{Word(At), Word(At + 2)})) << "player " << P << " frame " << F;
        }
    ConvertTacticsByteOrder(Converted);
    EXPECT_EQ(std::memcmp(&Converted, Data.data(), TacticsFileSize), 0) << "converting twice gives the file back";
    SaveTactics(Dir / "out.tac", Loaded);
    EXPECT_EQ(ReadBytes(Dir / "out.tac"), Data);
}

TEST(TacticsFile, DefaultFileBytes)
{
    TempDir Dir;
    const std::string Path = Dir / "new.tac";
    CreateTacticsFile(Path);
    const Bytes B = ReadBytes(Path);
    ASSERT_EQ(B.size(), size_t(TacticsFileSize));
    // With the 608-byte player stride the loop below uses, offset 608 is frame 1 of player 2 and
    // 5472, nine times 608, is frame 1 of player 10.
    EXPECT_EQ(Bytes(B.begin(), B.begin() + 4), (Bytes{0x00, 0x00, 0x05, 0x60}));
    EXPECT_EQ(Bytes(B.begin() + 608, B.begin() + 612), (Bytes{0x00, 0x65, 0x05, 0x60}));
    EXPECT_EQ(Bytes(B.begin() + 5472, B.begin() + 5476), (Bytes{0x03, 0x8D, 0x05, 0x60}));
    for (int P = 0; P < PlayerCount; ++P)
        for (int F = 1; F < FrameCount; ++F)
            ASSERT_TRUE(std::equal(B.begin() + P * 608, B.begin() + P * 608 + 4, B.begin() + P * 608 + F * 4))
                << "player " << P + 1 << " frame " << F + 1;
}

TEST(TacticsFile, ReadOnlyFileLoadsButCannotBeSaved)
{
    // Unless file modes bind the running user, the read-only file could be written and the test
    // would prove nothing.
    if (!PermissionsApply())
        GTEST_SKIP() << "permissions do not apply to this user";
    TempDir Dir;
    const std::string Path = Dir / "ro.tac";
    CreateTacticsFile(Path);
    chmod(Path.c_str(), 0444);
    const Bytes Before = ReadBytes(Path);
    tTactics T;
    LoadTactics(Path, T, true);
    T.At(1, 1).X = 5;
    try {
        SaveTactics(Path, T);
        FAIL() << "saving a read-only file succeeded";
    } catch (const EInOutError& E) {
        EXPECT_EQ(std::string(E.what()), "File access denied");
    }
    EXPECT_EQ(ReadBytes(Path), Before);
    // The failed save leaves no other file behind in the folder.
    EXPECT_EQ(ListDir(Dir.Path()), std::vector<std::string>{"ro.tac"});
}

// The compare counts: frames of the state and of the whole set in which some
// player stands elsewhere, each frame once however many players moved.
TEST(TacticsDiffCount, FramesOfTheStateAndOfTheFile)
{
    tTactics Mine{};
    tTactics Other{};
    Other.At(1, FrameOf(0, 1)).X = 5;  // No Possession, zone 1
    Other.At(2, FrameOf(0, 1)).Y = 5;  // the same frame again
    Other.At(3, FrameOf(0, 12)).X = 7; // No Possession, zone 12
    Other.At(4, FrameOf(17, 1)).X = 9; // another state
    // FrameOf(0, 1) differs for two players but counts once, and FrameOf(0, 12) adds one, giving 2
    // in state 0; FrameOf(17, 1) brings the whole set to 3.
    const TDiffCount Count = CountDifferingFrames(Other, Mine, 0);
    EXPECT_EQ(Count.InState, 2);
    EXPECT_EQ(Count.InFile, 3);
    EXPECT_EQ(CountDifferingFrames(Other, Mine, 17).InState, 1);
    // The summary names the compared file and the state's name from GameStates; with a count of 1
    // it says "frame" instead of "frames".
    EXPECT_EQ(CompareSummary("b.tac", Mine, Other, 0),
              std::string("Compared with b.tac: 2 frames of ") + GameStates[0].Name + " differ, 3 of the file");
    EXPECT_EQ(CompareSummary("b.tac", Mine, Other, 17),
              std::string("Compared with b.tac: 1 frame of ") + GameStates[17].Name + " differ, 3 of the file");
}
