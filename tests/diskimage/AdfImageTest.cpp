// The disk image core: validation, directory, listing, extraction, insertion
// and the image check, on images built by the tests.
#include "ImageBuilder.h"

#include "diskimage/AdfImage.h"
#include "diskimage/AdfEntryStore.h"
#include "diskimage/BrexFat.h"
#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "platform/Paths.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <functional>
#include <random>
#include <sys/stat.h>

namespace {

// Runs Body and expects it to throw an E, or a type derived from E, whose what() text equals
// Message. A normal return or any other std::exception is recorded as a test failure rather than
// rethrown, so one bad case does not end the loops that call this.
template <typename E>
void ExpectFailure(const std::function<void()>& Body, const std::string& Message)
{
    try {
        Body();
        ADD_FAILURE() << "no error; expected: " << Message;
    } catch (const E& Error) {
        // The whole message text is compared, so any change in wording, path or punctuation fails
        // the test.
        EXPECT_EQ(std::string(Error.what()), Message);
    } catch (const std::exception& Other) {
        ADD_FAILURE() << "unexpected error type: " << Other.what() << "; expected: " << Message;
    }
}

// Copies the bytes one for one, zero bytes included, so images and tactics files can be compared
// as strings and shown in failure output.
std::string Bytes2String(const Bytes& B)
{
    return std::string(B.begin(), B.end());
}

// A disk 1 with a readme, and the tactics ATTAC.TAC (entry 1) and
// OTHER.TAC (entry 2), each with its own data.
TImageBuilder StandardImage()
{
    TImageBuilder B;
    // The readme sits at directory index 0, which puts the tactics at indices 1 and 2;
    // EntryOffsetOf(1), EntryOffsetOf(2) and Index 1 in later tests rely on this layout.
    B.AddEntry("readme", 3000, 500);
    B.AddTactics("attac.tac", 200, TacticsBytes(1));
    B.AddTactics("other.tac", 400, TacticsBytes(2));
    return B;
}

// ReadBytes, in one block: the damage test reads many whole images.
Bytes ReadWhole(const std::string& Path)
{
    // Opening with ios::ate puts the position at the end, so tellg gives the size for a single
    // allocation, followed by one read after seeking back to byte 0.
    std::ifstream In(Path, std::ios::binary | std::ios::ate);
    Bytes Data(static_cast<size_t>(In.tellg()));
    In.seekg(0);
    In.read(reinterpret_cast<char*>(Data.data()), static_cast<std::streamsize>(Data.size()));
    return Data;
}

// Names is taken by value and sorted here, so callers may list it in any order. The folder listing
// must then equal it as a whole, so any leftover target or temporary file fails the test.
void ExpectNoOtherFiles(const TempDir& Dir, std::vector<std::string> Names)
{
    std::sort(Names.begin(), Names.end());
    EXPECT_EQ(ListDir(Dir.Path()), Names) << "no stray or temporary files";
}

} // namespace

TEST(BrexFat, SwapsAndDecodesWords)
{
    // Each value is also swapped twice to check the round trip. PutBigEndianWord must store the
    // high byte first, and BigEndianWord must read it back: 0x0102 swaps to 0x0201 and is stored
    // as the bytes 01, 02.
    const struct {
        uint16_t In, Swapped;
    } Cases[] = {{0x17C0, 0xC017}, {0x0000, 0x0000}, {0x00FF, 0xFF00}, {0xFFFF, 0xFFFF}, {0x0102, 0x0201}};
    for (const auto& C : Cases) {
        EXPECT_EQ(SwapWord(C.In), C.Swapped);
        EXPECT_EQ(SwapWord(SwapWord(C.In)), C.In);
        uint8_t Stored[2];
        PutBigEndianWord(Stored, C.In);
        EXPECT_EQ(Stored[0], C.In >> 8);
        EXPECT_EQ(BigEndianWord(Stored), C.In);
    }
}

TEST(AdfImage, ValidatesSizeAndHeader)
{
    // The cases show the header rule. The first nine bytes must read disk1.dsk with only ASCII
    // letters folded, and byte 9 must be zero. Bytes 10, 11, 14 and 15 may hold anything, and the
    // file must be exactly AdfImageSize bytes long.
    const struct {
        size_t Size;
        std::string Header; // the 16 bytes at 1024, Count 1 in bytes 12-13
        bool Valid;
    } Cases[] = {
        {AdfImageSize, std::string("disk1.dsk\0\0\0\0\1\0\0", 16), true},
        {AdfImageSize, std::string("DISK1.DSK\0\0\0\0\1\0\0", 16), true},
        {AdfImageSize, std::string("DiSk1.dSk\0XY\0\1\xFF\xFF", 16), true}, // bytes 10, 11, 14, 15 free
        {AdfImageSize, std::string("disk1.dsk1\0\0\0\1\0\0", 16), false},
        {AdfImageSize, std::string("disk1.dsk \0\0\0\1\0\0", 16), false},
        {AdfImageSize, std::string("disk2.dsk\0\0\0\0\1\0\0", 16), false},
        {AdfImageSize, std::string("disk1_dsk\0\0\0\0\1\0\0", 16), false},
        {AdfImageSize, std::string("\xC4ISK1.DSK\0\0\0\0\1\0\0", 16), false},
        {AdfImageSize - 1, std::string("disk1.dsk\0\0\0\0\1\0\0", 16), false},
        {AdfImageSize + 1, std::string("disk1.dsk\0\0\0\0\1\0\0", 16), false},
        {0, std::string(), false},
        {1030, std::string("disk1.dsk\0\0\0\0\1\0\0", 16), false},
    };
    // For each case the builder's header is overwritten at FatOffset, then the image is cut or
    // padded to Size; the 1030-byte case ends inside the 16-byte header.
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Header + " size " + std::to_string(C.Size));
        TempDir Dir;
        TImageBuilder B;
        B.AddTactics("attac.tac", 200, TacticsBytes(1));
        B.Put(FatOffset, C.Header);
        B.Image.resize(C.Size);
        const std::string Path = B.Save(Dir / "Disk1.adf");
        // A refused image makes all three operations throw the same EFOpenError text naming the
        // path.
        if (C.Valid) {
            EXPECT_EQ(ListTacticsEntries(Path), std::vector<std::string>{"ATTAC.TAC"});
        } else {
            const std::string Message = Path + " is not a valid ADF file of VORN! Disk 1";
            ExpectFailure<EFOpenError>([&] { ListTacticsEntries(Path); }, Message);
            ExpectFailure<EFOpenError>([&] { ExtractTactics(Path, "ATTAC.TAC", Dir / "out.tac"); }, Message);
            ExpectFailure<EFOpenError>(
                [&] { InsertTactics(Path, "ATTAC.TAC", tTactics{}, "new"); }, Message);
            // A refusal leaves the image byte for byte as saved, and the check below shows no
            // target or temporary file was created.
            EXPECT_EQ(ReadBytes(Path), B.Image);
            ExpectNoOtherFiles(Dir, {"Disk1.adf"});
        }
    }
}

TEST(AdfImage, OpenFailuresAreInputOutputErrors)
{
    TempDir Dir;
    // A missing file, a missing folder and a folder given as the image each get their own
    // EInOutError text.
    ExpectFailure<EInOutError>([&] { ListTacticsEntries(Dir / "missing.adf"); }, "File not found");
    ExpectFailure<EInOutError>([&] { ListTacticsEntries(Dir / "nofolder/x.adf"); }, "Invalid filename");
    ExpectFailure<EInOutError>([&] { ListTacticsEntries(Dir.Path()); }, "File access denied");
}

TEST(AdfImage, ReadsCountAndChecksTheDirectoryBound)
{
    // Count bytes as stored; 56,255 entries end exactly at the image's end.
    const struct {
        std::string CountBytes;
        long Entries; // -1: read beyond end of file, 0: no files
    } Cases[] = {
        {std::string("\0\x02", 2), 2},     {std::string("\x02\0", 2), 512}, {std::string("\0\0", 2), 0},
        {std::string("\xDB\xBF", 2), 56255}, {std::string("\xDB\xC0", 2), -1}, {std::string("\xFF\xFF", 2), -1},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Entries);
        TempDir Dir;
        TImageBuilder B;
        B.AddTactics("attac.tac", 200, TacticsBytes(1));
        // FatOffset + 12 is the big-endian count: 00 02 gives 2 and 02 00 gives 512. Entries are
        // 16 bytes from byte 1040, so 56,255 of them end at 1040 + 16 × 56,255 = 901,120, the
        // image's end, while 56,256 would pass it.
        B.Put(FatOffset + 12, C.CountBytes);
        const std::string Path = B.Save(Dir / "d.adf");
        if (C.Entries > 0) {
            const std::vector<TAdfEntry> Entries = ListAdfEntries(Path);
            // Only entry 0 is checked, since the builder wrote just that one.
            ASSERT_EQ(static_cast<long>(Entries.size()), C.Entries);
            EXPECT_EQ(Entries[0].Name, "attac.tac");
            EXPECT_EQ(Entries[0].Start, 200);
            EXPECT_EQ(Entries[0].Size, TacticsFileSize);
        } else {
            // A zero count is an EFOpenError and an overlong directory an EInOutError. The
            // higher-level operations are checked only against the base Exception, as both carry
            // the same text there.
            const std::string Message = C.Entries == 0 ? "ADF File contains no files!" : "Read beyond end of file";
            if (C.Entries == 0)
                ExpectFailure<EFOpenError>([&] { ListAdfEntries(Path); }, Message);
            else
                ExpectFailure<EInOutError>([&] { ListAdfEntries(Path); }, Message);
            ExpectFailure<Exception>([&] { ListTacticsEntries(Path); }, Message);
            ExpectFailure<Exception>([&] { CheckTacticsEntries(Path); }, Message);
            ExpectFailure<Exception>([&] { ExtractTactics(Path, "ATTAC.TAC", Dir / "o.tac"); }, Message);
            ExpectFailure<Exception>([&] { InsertTactics(Path, "ATTAC.TAC", tTactics{}, "x"); }, Message);
            EXPECT_EQ(ReadBytes(Path), B.Image);
            ExpectNoOtherFiles(Dir, {"d.adf"});
        }
    }
}

TEST(AdfImage, ListsTacticsEntriesByTheirNames)
{
    TempDir Dir;
    TImageBuilder B;
    // Taken together the cases show the listing rule. A name ends at its first zero byte or after
    // 12 bytes, and it is listed when .TAC appears in it in any ASCII case, even before more text
    // as in X.TACBAK. It comes back with only a to z upper-cased, in directory order, duplicates
    // kept.
    const struct {
        std::string Field; // raw name bytes
        const char* Listed; // nullptr: not a tactics entry
    } Cases[] = {
        {"ab.tac", "AB.TAC"},
        {"readme", nullptr},
        {"x.tacbak", "X.TACBAK"},
        {"abcdefgh.tac", "ABCDEFGH.TAC"},                  // 12 characters, no terminator
        {std::string("b.tac\0ZZZZZZ", 12), "B.TAC"},       // nothing after the zero shows
        {std::string("a\0.TAC.TAC.T", 12), nullptr},       // nor counts
        {"Mixed.Tac", "MIXED.TAC"},
        {"\xE4" "b.tac", "\xE4" "B.TAC"},                  // only a to z are folded
        {"AB.TAC", "AB.TAC"},                              // duplicates stay
        {"tac", nullptr},
        {".tac", ".TAC"},
    };
    std::vector<std::string> Expected;
    for (const auto& C : Cases) {
        // Every entry gets the same start and size, since only the names are under test.
        B.AddEntry(C.Field, 100, 6080);
        if (C.Listed)
            Expected.push_back(C.Listed);
    }
    const std::string Path = B.Save(Dir / "d.adf");
    EXPECT_EQ(ListTacticsEntries(Path), Expected);

    const std::vector<TAdfEntry> All = ListAdfEntries(Path);
    // ListAdfEntries returns every entry, tactics or not, in its stored case: the 12-byte name
    // comes back whole and the one with a zero at byte 5 is cut there.
    ASSERT_EQ(All.size(), std::size(Cases));
    EXPECT_EQ(All[3].Name, "abcdefgh.tac");
    EXPECT_EQ(All[4].Name, "b.tac");
    EXPECT_EQ(ReadBytes(Path), B.Image);
}

TEST(AdfImage, ImageWithoutTacticsIsRefused)
{
    TempDir Dir;
    TImageBuilder B;
    B.AddEntry("readme", 100, 10);
    B.AddEntry("game.exe", 200, 10);
    const std::string Path = B.Save(Dir / "d.adf");
    // The message carries the image path exactly as it was passed.
    const std::string Message = "Unable to find any Tactics files in " + Path;
    ExpectFailure<EFOpenError>([&] { ListTacticsEntries(Path); }, Message);
    ExpectFailure<EFOpenError>([&] { CheckTacticsEntries(Path); }, Message);
    // The directory itself still reads; only the tactics operations refuse the image.
    EXPECT_EQ(ListAdfEntries(Path).size(), 2u);
}

TEST(AdfExtract, CopiesTheEntryBytesExactly)
{
    TempDir Dir;
    TImageBuilder B = StandardImage();
    B.AddTactics("other.tac", 600, TacticsBytes(3)); // a duplicate: the first one wins
    // 27,970 × 32 = 895,040, and 895,040 + 6,080 = 901,120, so this entry's last data byte is the
    // image's last byte.
    B.AddTactics("last.tac", 27970, TacticsBytes(4)); // data ending at the image's last byte
    const std::string Path = B.Save(Dir / "d.adf");

    // Extraction writes the entry's 6,080 bytes from Start × 32, so each output equals the bytes
    // its entry was built with.
    ExtractTactics(Path, "ATTAC.TAC", Dir / "a.tac");
    EXPECT_EQ(ReadBytes(Dir / "a.tac"), TacticsBytes(1));
    ExtractTactics(Path, "other.tac", Dir / "o.tac"); // matched after upper-casing
    EXPECT_EQ(ReadBytes(Dir / "o.tac"), TacticsBytes(2));
    ExtractTactics(Path, "LAST.TAC", Dir / "l.tac");
    EXPECT_EQ(ReadBytes(Dir / "l.tac"), TacticsBytes(4));

    // An existing file is replaced without a question.
    WriteBytes(Dir / "a.tac", Bytes(10, 'x'));
    ExtractTactics(Path, "OTHER.TAC", Dir / "a.tac");
    EXPECT_EQ(ReadBytes(Dir / "a.tac"), TacticsBytes(2));

    // The result is a valid tactics file.
    tTactics Loaded;
    // The loaded struct compares byte for byte with the file, so with false as the last argument
    // the bytes are taken as stored.
    LoadTactics(Dir / "a.tac", Loaded, false);
    EXPECT_EQ(std::memcmp(&Loaded, TacticsBytes(2).data(), TacticsFileSize), 0);

    EXPECT_EQ(ReadBytes(Path), B.Image);
    ExpectNoOtherFiles(Dir, {"a.tac", "d.adf", "l.tac", "o.tac"});
}

TEST(AdfExtract, RefusalsTouchNeitherImageNorTarget)
{
    // Sizes of 6,079 and 6,081 are refused as ERangeError. Data from 27,971 × 32 = 895,072 would
    // end at 901,152, 32 bytes past the image, and is refused as a read error. A selection must
    // match a whole name, so HERE.TA does not find HERE.TAC.
    const struct {
        const char* Name;
        uint16_t Start, Size;
        const char* Selected;
        bool InOut;
        const char* Message;
    } Cases[] = {
        {"short.tac", 100, 6079, "SHORT.TAC", false, "ADF File SHORT.TAC is an invalid Tactics file"},
        {"long.tac", 100, 6081, "LONG.TAC", false, "ADF File LONG.TAC is an invalid Tactics file"},
        {"past.tac", 27971, 6080, "PAST.TAC", true, "Read beyond end of file"},
        {"far.tac", 65535, 6080, "FAR.TAC", true, "Read beyond end of file"},
        {"here.tac", 100, 6080, "NOPE.TAC", false, "Cannot find Tactics file NOPE.TAC in ADF File"},
        {"here.tac", 100, 6080, "HERE.TA", false, "Cannot find Tactics file HERE.TA in ADF File"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Message);
        TempDir Dir;
        TImageBuilder B;
        B.AddEntry(C.Name, C.Start, C.Size);
        const std::string Path = B.Save(Dir / "d.adf");
        // An existing target with recognisable bytes shows that a refusal neither truncates nor
        // replaces it, and new.tac shows that none is created.
        WriteBytes(Dir / "kept.tac", Bytes(6080, 'k'));
        const auto Run = [&](const std::string& Target) { ExtractTactics(Path, C.Selected, Target); };
        if (C.InOut) {
            ExpectFailure<EInOutError>([&] { Run(Dir / "kept.tac"); }, C.Message);
            ExpectFailure<EInOutError>([&] { Run(Dir / "new.tac"); }, C.Message);
        } else {
            ExpectFailure<ERangeError>([&] { Run(Dir / "kept.tac"); }, C.Message);
            ExpectFailure<ERangeError>([&] { Run(Dir / "new.tac"); }, C.Message);
        }
        EXPECT_EQ(ReadBytes(Dir / "kept.tac"), Bytes(6080, 'k'));
        EXPECT_EQ(ReadBytes(Path), B.Image);
        ExpectNoOtherFiles(Dir, {"d.adf", "kept.tac"});
    }
}

TEST(AdfExtract, TargetFailuresLeaveFilesIntact)
{
    TempDir Dir;
    const TImageBuilder B = StandardImage();
    const std::string Path = B.Save(Dir / "d.adf");

    // A target in a missing folder and a folder given as the target fail as they would on opening.
    ExpectFailure<EInOutError>([&] { ExtractTactics(Path, "ATTAC.TAC", Dir / "no/x.tac"); }, "Invalid filename");
    ExpectFailure<EInOutError>([&] { ExtractTactics(Path, "ATTAC.TAC", Dir.Path()); }, "File access denied");
    // The image itself, also through a link, is never the target.
    ExpectFailure<EInOutError>([&] { ExtractTactics(Path, "ATTAC.TAC", Path); }, "File access denied");
    // The link is another path to the same file; its refusal shows the image is protected even
    // when the path text differs.
    ASSERT_EQ(symlink(Path.c_str(), (Dir / "link.adf").c_str()), 0);
    ExpectFailure<EInOutError>([&] { ExtractTactics(Path, "ATTAC.TAC", Dir / "link.adf"); },
                               "File access denied");
    EXPECT_EQ(ReadBytes(Path), B.Image);

    // This block runs only when file modes bind the user running the tests, as PermissionsApply
    // reports.
    if (PermissionsApply()) {
        WriteBytes(Dir / "ro.tac", Bytes(3, 'r'));
        // Mode 0444 makes the existing target read-only, so opening it for writing is refused and
        // its three bytes must stay.
        chmod((Dir / "ro.tac").c_str(), 0444);
        ExpectFailure<EInOutError>([&] { ExtractTactics(Path, "ATTAC.TAC", Dir / "ro.tac"); },
                                   "File access denied");
        EXPECT_EQ(ReadBytes(Dir / "ro.tac"), Bytes(3, 'r'));
        // An image the user may only read is enough to extract from.
        chmod(Path.c_str(), 0444);
        ExtractTactics(Path, "ATTAC.TAC", Dir / "a.tac");
        EXPECT_EQ(ReadBytes(Dir / "a.tac"), TacticsBytes(1));
    }
    EXPECT_EQ(ReadBytes(Path), B.Image);
}

TEST(AdfInsert, ChangesExactlyTheDataTheNameAndTheReferences)
{
    TempDir Dir;
    TImageBuilder B = StandardImage();
    // A reference is "[disk1]" plus the entry name in any ASCII case, followed by a zero byte.
    // Matches are rewritten with the new name, and Rewritten marks which near-misses must be left
    // alone.
    const struct {
        size_t Offset;
        std::string Reference; // followed by a zero byte unless Raw
        bool Raw;
        bool Rewritten;
    } Refs[] = {
        {0, "[disk1]ATTAC.TAC", false, true},               // the very first byte
        {20000, "[disk1]attac.tac", false, true},           // lower case
        {20100, "[DISK1]Attac.Tac", false, true},           // mixed case
        {20200, "[disk1]ATTAC.TACX", false, false},         // not followed by zero
        {20300, "[disk1]ATTAC.TA", false, false},           // shorter
        {20400, "[disk1]OTHER.TAC", false, false},          // another entry's
        {20500, "(disk1]ATTAC.TAC", false, false},
        {20600, "[disk1][disk1]ATTAC.TAC", false, true},    // found at its second '['
    };
    for (const auto& R : Refs)
        B.PutReference(R.Offset, R.Reference);
    // A reference inside the inserted data is found, since the scan runs
    // over the image with the new data in; one in the old data is gone.
    Bytes NewData = TacticsBytes(9);
    const std::string Inner = std::string("[disk1]attac.tac") + '\0';
    // Planted at byte 100 of the new data with its zero, this lands at 200 × 32 + 100 in the image
    // after insertion, where it is expected rewritten.
    std::copy(Inner.begin(), Inner.end(), NewData.begin() + 100);
    // This lies at byte 300 of the old ATTAC.TAC data, which the new data overwrites, so no
    // rewrite of it is expected.
    B.PutReference(200 * 32 + 300, "[disk1]ATTAC.TAC");
    const std::string Path = B.Save(Dir / "d.adf");
    WriteBytes(Dir / "new.tac", NewData);

    // "ab" is padded to five characters and given .tac. The result, ab   .tac, has nine
    // characters, as many as ATTAC.TAC.
    InsertTactics(Path, "ATTAC.TAC", Dir / "new.tac", "ab");

    Bytes Expected = B.Image;
    const std::string NewRef = "[disk1]ab   .tac";
    for (const auto& R : Refs)
        if (R.Rewritten) {
            // References here are 16 characters, so any extra leading text shifts the rewrite: for
            // "[disk1][disk1]ATTAC.TAC", 23 − 16 = 7 puts it at the second '['.
            const size_t At = R.Offset + (R.Reference.size() - 16);
            std::copy(NewRef.begin(), NewRef.end(), Expected.begin() + At);
        }
    // The new data must be copied before the inner reference is laid over it; the reverse order
    // would lose the rewrite.
    std::copy(NewData.begin(), NewData.end(), Expected.begin() + 200 * 32);
    std::copy(NewRef.begin(), NewRef.end(), Expected.begin() + 200 * 32 + 100);
    const std::string NewName = std::string("ab   .tac") + '\0';
    // Only the new name and its zero, 10 bytes, go into entry 1's 12-byte name field.
    std::copy(NewName.begin(), NewName.end(), Expected.begin() + EntryOffsetOf(1));

    const Bytes After = ReadBytes(Path);
    ASSERT_EQ(After.size(), Expected.size());
    size_t Differences = 0;
    // At most ten differing bytes are reported, so a wholly wrong image does not flood the output.
    for (size_t I = 0; I < After.size() && Differences < 10; ++I)
        if (After[I] != Expected[I]) {
            ADD_FAILURE() << "byte " << I << " is " << int(After[I]) << ", expected " << int(Expected[I]);
            ++Differences;
        }
    // Start, Size and bytes 10 and 11 of the name field are as they were.
    EXPECT_EQ(std::memcmp(&After[EntryOffsetOf(1) + 10], &B.Image[EntryOffsetOf(1) + 10], 6), 0);
    ExpectNoOtherFiles(Dir, {"d.adf", "new.tac"});
    // The listing upper-cases the new name, spaces kept, in directory order.
    EXPECT_EQ(ListTacticsEntries(Path), (std::vector<std::string>{"AB   .TAC", "OTHER.TAC"}));
}

TEST(AdfInsert, ReferencesAtTheImageEnd)
{
    const struct {
        size_t Offset;
        std::string Raw;
        bool Rewritten;
    } Cases[] = {
        {AdfImageSize - 17, std::string("[disk1]ATTAC.TAC\0", 17), true}, // its zero is the last byte
        {AdfImageSize - 16, "[disk1]ATTAC.TAC", false},                    // no zero inside the image
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Offset);
        TempDir Dir;
        TImageBuilder B = StandardImage();
        // The raw text is written without PutReference, so the second case can end at the last
        // byte with no zero after it.
        B.Put(C.Offset, C.Raw);
        const std::string Path = B.Save(Dir / "d.adf");
        InsertTactics(Path, "ATTAC.TAC", tTactics{}, "end");
        const Bytes After = ReadBytes(Path);
        // Only the last 17 bytes are compared: in the first case the rewritten 16 characters and
        // the zero, in the second the untouched bytes.
        const std::string Tail(After.end() - 17, After.end());
        const std::string Expected = C.Rewritten ? std::string("[disk1]end  .tac\0", 17)
                                                 : std::string(B.Image.end() - 17, B.Image.end());
        EXPECT_EQ(Tail, Expected);
    }
}

TEST(AdfInsert, BuildsTheNewNameFromTheShortName)
{
    const struct {
        std::string ShortName;
        std::string NewName;
    } Cases[] = {
        {"abcde", "abcde.tac"}, {"ab", "ab   .tac"}, {"a b", "a b  .tac"},
        {"  xy \t", "xy   .tac"}, {"Q", "Q    .tac"}, {"\xE4" "b", "\xE4" "b   .tac"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.ShortName);
        // NewTacticsName trims blanks and tabs at both ends, pads to five with spaces, keeps case
        // and appends .tac. For example, "  xy \t" becomes xy followed by three spaces and .tac.
        EXPECT_EQ(NewTacticsName(C.ShortName), C.NewName);
        TempDir Dir;
        TImageBuilder B = StandardImage();
        B.PutReference(50000, "[disk1]OTHER.TAC");
        const std::string Path = B.Save(Dir / "d.adf");
        InsertTactics(Path, "OTHER.TAC", tTactics{}, C.ShortName);
        const Bytes After = ReadBytes(Path);
        // The first 10 bytes of entry 2's name field must be the new name followed by its zero.
        EXPECT_EQ(Bytes2String(Bytes(After.begin() + EntryOffsetOf(2), After.begin() + EntryOffsetOf(2) + 10)),
                  C.NewName + '\0');
        EXPECT_EQ(Bytes2String(Bytes(After.begin() + 50000, After.begin() + 50017)),
                  "[disk1]" + C.NewName + '\0');
        // OTHER.TAC's data at 400 × 32 = 12,800 is replaced by a value-initialised tTactics{}, so
        // 6,080 zero bytes are expected.
        EXPECT_EQ(Bytes(After.begin() + 400 * 32, After.begin() + 400 * 32 + 6080), Bytes(6080, 0));
    }
    // Names are counted in bytes as passed. The UTF-8 ä takes two bytes, so ä plus bcde is six and
    // too long, and InsertTactics gives the same refusal with the image left unchanged.
    const struct {
        std::string ShortName;
        std::string Message;
    } Refused[] = {
        {"", "Please give the Tactics a name that will be used in VORN!"},
        {" \t ", "Please give the Tactics a name that will be used in VORN!"},
        {"abcdef", "The name abcdef is too long: the name of the Tactics must be five characters or less"},
        {"\xC3\xA4" "bcde", "The name \xC3\xA4" "bcde is too long: the name of the Tactics must be five characters or less"},
    };
    for (const auto& C : Refused) {
        SCOPED_TRACE(C.ShortName);
        ExpectFailure<ERangeError>([&] { NewTacticsName(C.ShortName); }, C.Message);
        TempDir Dir;
        const TImageBuilder B = StandardImage();
        const std::string Path = B.Save(Dir / "d.adf");
        ExpectFailure<ERangeError>([&] { InsertTactics(Path, "ATTAC.TAC", tTactics{}, C.ShortName); }, C.Message);
        EXPECT_EQ(ReadBytes(Path), B.Image);
    }
}

// Refused are U+20AC, which lies above U+00FF; a lone FF byte; a lead byte with nothing or a plain
// letter after it; and C4 80, which is U+0100. A tab inside, DEL at the end, the C1 characters
// U+009B and U+0085 are refused too: trimming at the ends does not remove DEL or C1 characters.
TEST(AdfInsert, ShortNamesBecomeOneByteACharacter)
{
    // UTF-8 becomes one byte per character up to U+00FF, so U+00E4 gives byte E4. A leading
    // no-break space U+00A0 is kept as byte A0, not trimmed. The empty name stays empty.
    const std::pair<std::string, std::string> Written[] = {
        {"abc", "abc"}, {"\xC3\xA4" "b", "\xE4" "b"}, {"\xC2\xA0\xC3\xBF", "\xA0\xFF"}, {"", ""},
        // Blanks and control characters at the ends are trimmed, as the field is.
        {" \tab\r\n", "ab"},
    };
    for (const auto& W : Written)
        EXPECT_EQ(ShortNameToImageText(W.first), W.second) << W.first;
    // Beyond the single-byte text, bytes that are not UTF-8, and control
    // characters inside the name (C0, DEL, C1) or not trimmed at its ends.
    for (const std::string Refused : {"\xE2\x82\xAC", "a\xFF", "\xC3", "\xC4\x80", "\xC3" "a", "a\tb", "a\x7F",
                                      "a\xC2\x9B" "b", " \xC2\x85"})
        ExpectFailure<ERangeError>([&] { ShortNameToImageText(Refused); },
                                   "The name " + Refused +
                                       " cannot be written in VORN!: use letters, digits and Western European "
                                       "characters only");
}

// A longer old reference keeps its full length. The 16-character new reference is written at its
// start and the rest up to its old zero is zeroed, so the text after it is untouched. For
// [disk1]ABCDEFGH.TAC, 19 − 16 leaves three zero bytes.
TEST(AdfInsert, LongerNamesKeepEveryReferenceTerminated)
{
    const struct {
        std::string Name;
    } Cases[] = {{"attacks.tac"}, {"attack1.tac"}, {"abcdefgh.tac"}, {"attack.tac"}};
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Name);
        TempDir Dir;
        TImageBuilder B;
        B.AddTactics(C.Name, 200, TacticsBytes(1));
        const std::string OldRef = "[disk1]" + AsciiUpperCase(C.Name);
        B.PutReference(30000, OldRef);
        // Placed right after the reference's zero, so any write past the old reference would show.
        B.Put(30000 + OldRef.size() + 1, std::string("next"));
        const std::string Path = B.Save(Dir / "d.adf");
        InsertTactics(Path, AsciiUpperCase(C.Name), tTactics{}, "new");

        Bytes Expected = B.Image;
        // For [disk1]ATTACK.TAC, 17 − 16 gives one zero byte after the new text.
        const std::string Written = "[disk1]new  .tac" + std::string(OldRef.size() - 16, '\0');
        std::copy(Written.begin(), Written.end(), Expected.begin() + 30000);
        std::fill(Expected.begin() + 200 * 32, Expected.begin() + 200 * 32 + 6080, 0);
        const std::string Field = std::string("new  .tac") + '\0';
        std::copy(Field.begin(), Field.end(), Expected.begin() + EntryOffsetOf(0));
        // Comparing with == inside EXPECT_TRUE keeps whole images out of the failure output.
        EXPECT_TRUE(ReadBytes(Path) == Expected);
    }
}

TEST(AdfInsert, DuplicateNamesReplaceTheFirst)
{
    TempDir Dir;
    TImageBuilder B;
    B.AddTactics("twins.tac", 200, TacticsBytes(1));
    // The names differ only in case, so both list as TWINS.TAC and every lookup reaches the first.
    B.AddTactics("TWINS.TAC", 400, TacticsBytes(2));
    const std::string Path = B.Save(Dir / "d.adf");
    EXPECT_EQ(ListTacticsEntries(Path), (std::vector<std::string>{"TWINS.TAC", "TWINS.TAC"}));

    ExtractTactics(Path, "TWINS.TAC", Dir / "x.tac");
    EXPECT_EQ(ReadBytes(Dir / "x.tac"), TacticsBytes(1));

    WriteBytes(Dir / "in.tac", TacticsBytes(7));
    InsertTactics(Path, "TWINS.TAC", Dir / "in.tac", "one");
    const std::vector<TAdfEntry> Entries = ListAdfEntries(Path);
    // Only the first entry was renamed and given new data. The second keeps its stored name and,
    // now first of its name, is reachable again.
    EXPECT_EQ(Entries[0].Name, "one  .tac");
    EXPECT_EQ(Entries[1].Name, "TWINS.TAC");
    ExtractTactics(Path, "ONE  .TAC", Dir / "1.tac");
    ExtractTactics(Path, "TWINS.TAC", Dir / "2.tac");
    EXPECT_EQ(ReadBytes(Dir / "1.tac"), TacticsBytes(7));
    EXPECT_EQ(ReadBytes(Dir / "2.tac"), TacticsBytes(2));
}

TEST(AdfInsert, RefusalsLeaveTheImageUnchanged)
{
    // Refusals are checked against the base Exception, with the tactics path put in by
    // FormatMessage. For insertion, data past the image's end (27,971 × 32 + 6,080 = 901,152)
    // gives the invalid-entry text, not the read error that extraction gives.
    const struct {
        const char* Name;
        uint16_t Start, Size;
        const char* Selected;
        size_t TacticsSize;
        const char* Message; // %s: the tactics file's path
    } Cases[] = {
        {"attac.tac", 200, 6080, "NOPE.TAC", 6080, "Cannot find Tactics file NOPE.TAC in ADF File"},
        {"attac.tac", 200, 6079, "ATTAC.TAC", 6080, "ADF File ATTAC.TAC is an invalid Tactics file"},
        {"attac.tac", 200, 6081, "ATTAC.TAC", 6080, "ADF File ATTAC.TAC is an invalid Tactics file"},
        {"attac.tac", 27971, 6080, "ATTAC.TAC", 6080, "ADF File ATTAC.TAC is an invalid Tactics file"},
        {"attac.tac", 65535, 6080, "ATTAC.TAC", 6080, "ADF File ATTAC.TAC is an invalid Tactics file"},
        // Data over the directory (bytes 1024 to 1056 with one entry) would
        // destroy it: from byte 0, ending inside the header, starting in it.
        {"attac.tac", 0, 6080, "ATTAC.TAC", 6080, "ADF File ATTAC.TAC is an invalid Tactics file"},
        {"attac.tac", 1, 6080, "ATTAC.TAC", 6080, "ADF File ATTAC.TAC is an invalid Tactics file"},
        {"attac.tac", 32, 6080, "ATTAC.TAC", 6080, "ADF File ATTAC.TAC is an invalid Tactics file"},
        {"ab.tac", 200, 6080, "AB.TAC", 6080,
         "Cannot replace AB.TAC in ADF File: its name is shorter than nine characters"},
        {"abcd.tac", 200, 6080, "ABCD.TAC", 6080,
         "Cannot replace ABCD.TAC in ADF File: its name is shorter than nine characters"},
        {"attac.tac", 200, 6080, "ATTAC.TAC", 6000, "%s is not a valid Tactics File"},
        {"attac.tac", 200, 6080, "ATTAC.TAC", 6081, "%s is not a valid Tactics File"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Message);
        TempDir Dir;
        TImageBuilder B;
        B.AddEntry(C.Name, C.Start, C.Size);
        // A matching reference is planted, so a refusal that still rewrote references would show
        // in the image comparison.
        B.PutReference(40000, std::string("[disk1]") + AsciiUpperCase(C.Name));
        const std::string Path = B.Save(Dir / "d.adf");
        // The tactics file has 6,080 bytes unless the case tests its size, so only the listed
        // fault can cause the refusal.
        WriteBytes(Dir / "in.tac", Bytes(C.TacticsSize, 1));
        ExpectFailure<Exception>([&] { InsertTactics(Path, C.Selected, Dir / "in.tac", "new"); },
                                 FormatMessage(C.Message, Dir / "in.tac"));
        EXPECT_EQ(ReadBytes(Path), B.Image);
        ExpectNoOtherFiles(Dir, {"d.adf", "in.tac"});
    }
    TempDir Dir;
    const TImageBuilder B = StandardImage();
    const std::string Path = B.Save(Dir / "d.adf");
    // A missing tactics file is refused when it is opened, and the image is left untouched.
    ExpectFailure<EInOutError>([&] { InsertTactics(Path, "ATTAC.TAC", Dir / "missing.tac", "x"); },
                               "File not found");
    EXPECT_EQ(ReadBytes(Path), B.Image);
}

TEST(AdfInsert, ReadOnlyImageIsRefusedAndReadOnlyFolderStillWorks)
{
    if (!PermissionsApply())
        GTEST_SKIP() << "file permissions do not apply to this user";
    TempDir Dir;
    TImageBuilder B = StandardImage();
    const std::string Path = B.Save(Dir / "d.adf");
    chmod(Path.c_str(), 0444);
    // The image's mode alone refuses the write, and no temporary file is left behind.
    ExpectFailure<EInOutError>([&] { InsertTactics(Path, "ATTAC.TAC", tTactics{}, "new"); }, "File access denied");
    EXPECT_EQ(ReadBytes(Path), B.Image);
    ExpectNoOtherFiles(Dir, {"d.adf"});

    // A folder without room for a temporary file: written in place.
    chmod(Path.c_str(), 0640);
    // With the folder read-only no temporary file can be created there, so the insertion writes
    // the image in place.
    chmod(Dir.Path().c_str(), 0555);
    InsertTactics(Path, "ATTAC.TAC", tTactics{}, "new");
    // The folder is made writable again straight after the call, so its files can be removed at
    // the end.
    chmod(Dir.Path().c_str(), 0755);
    EXPECT_EQ(ListTacticsEntries(Path), (std::vector<std::string>{"NEW  .TAC", "OTHER.TAC"}));
    ExpectNoOtherFiles(Dir, {"d.adf"});
}

TEST(AdfInsert, KeepsTheImagePermissions)
{
    TempDir Dir;
    const std::string Path = StandardImage().Save(Dir / "d.adf");
    chmod(Path.c_str(), 0604);
    InsertTactics(Path, "ATTAC.TAC", tTactics{}, "new");
    struct stat St;
    ASSERT_EQ(stat(Path.c_str(), &St), 0);
    // After the insertion the image keeps mode 0604 and its full AdfImageSize length.
    EXPECT_EQ(St.st_mode & 07777, 0604u);
    EXPECT_EQ(St.st_size, static_cast<off_t>(AdfImageSize));
}

TEST(AdfReferences, FindReferencesAgreesWithAPlainScan)
{
    // The plain scan: every offset, every byte, as the rule reads.
    const auto Plain = [](const Bytes& Buffer, const std::string& Ref) {
        std::vector<size_t> Found;
        // Only a to z are folded, so E4 and C4 stay distinct bytes.
        const auto Fold = [](unsigned char C) { return (C >= 'a' && C <= 'z') ? C - 32 : C; };
        const size_t L = Ref.size();
        // K + L + 1 <= size keeps the terminator inside the buffer, and L > 0 makes an empty
        // reference find nothing.
        for (size_t K = 0; L > 0 && K + L + 1 <= Buffer.size(); ++K) {
            bool Same = Buffer[K + L] == 0;
            for (size_t J = 0; Same && J < L; ++J)
                Same = Fold(Buffer[K + J]) == Fold(static_cast<unsigned char>(Ref[J]));
            if (Same)
                Found.push_back(K);
        }
        return Found;
    };
    std::mt19937 Random(1234);
    // The explicit length of 25 keeps both zero bytes, which a C string would stop at, so random
    // buffers hold many terminators.
    const std::string Alphabet = std::string("[]disk1DISK.tacTAC\0\0xyz\xE4\xC4", 25);
    const std::vector<std::string> References = {"[disk1]AB.TAC", "[disk1]A", "TAC", "a.T", "[", "\xE4" "A"};
    for (int Round = 0; Round < 200; ++Round) {
        Bytes Buffer(Random() % 300);
        for (unsigned char& C : Buffer)
            C = static_cast<unsigned char>(Alphabet[Random() % Alphabet.size()]);
        // References cycle through six shapes, from one byte to a full reference, including a
        // non-ASCII one that must not fold.
        const std::string& Ref = References[static_cast<size_t>(Round) % References.size()];
        // Plant a few whole references in random case.
        for (int P = 0; P < 3 && Buffer.size() > Ref.size() + 1; ++P) {
            // At stays below size − length, so the zero at At + length is inside the buffer;
            // plants may overlap.
            const size_t At = Random() % (Buffer.size() - Ref.size());
            for (size_t J = 0; J < Ref.size(); ++J)
                Buffer[At + J] = static_cast<unsigned char>(Random() % 2 ? AsciiLowerCase(Ref)[J] : Ref[J]);
            Buffer[At + Ref.size()] = 0;
        }
        // Round is printed so a failing buffer can be rebuilt from the fixed seed.
        EXPECT_EQ(FindReferences(Buffer.data(), Buffer.size(), Ref), Plain(Buffer, Ref)) << Round;
    }
    const Bytes Small = {'[', 0};
    EXPECT_TRUE(FindReferences(Small.data(), Small.size(), "").empty());
    EXPECT_EQ(FindReferences(Small.data(), Small.size(), "["), std::vector<size_t>{0});
    // With a length of 1 the zero at index 1 lies outside, so the '[' cannot match.
    EXPECT_TRUE(FindReferences(Small.data(), 1, "[").empty());
}

TEST(AdfReferences, CountingByNameAgreesWithFindingEachName)
{
    // Names that nest ("[disk1]" inside a name), share prefixes, differ in
    // case, run to the buffer's end, or are too long to be an entry's name.
    const std::vector<std::string> Names = {"AB.TAC", "A", "[DISK1]AB.TAC", "X.TACBAK", "ABCDEFGHIJKLM", "B"};
    const std::string Alphabet = std::string("[disk1]ab.TAC\0\0xB", 17);
    std::mt19937 Random(99);
    for (int Round = 0; Round < 300; ++Round) {
        Bytes Buffer(Random() % 200);
        for (unsigned char& C : Buffer)
            C = static_cast<unsigned char>(Alphabet[Random() % Alphabet.size()]);
        for (int P = 0; P < 4 && !Buffer.empty(); ++P) {
            // Lower-casing the planted reference checks that the counts fold case as
            // FindReferences does.
            const std::string Ref = AsciiLowerCase(TacticsReference(Names[Random() % Names.size()]));
            const size_t At = Random() % Buffer.size();
            for (size_t J = 0; J < Ref.size() && At + J < Buffer.size(); ++J)
                Buffer[At + J] = static_cast<unsigned char>(Ref[J]);
            // About one plant in four gets no zero, and plants at the end may be cut short, so
            // unterminated references occur.
            if (At + Ref.size() < Buffer.size() && Random() % 4 != 0)
                Buffer[At + Ref.size()] = 0;
        }
        // 12 is the longest name counted; ABCDEFGHIJKLM has 13 characters, so its expected count
        // is zero whatever the buffer holds.
        const std::map<std::string, size_t> Counts = CountReferencesByName(Buffer.data(), Buffer.size(), 12);
        for (const std::string& Name : Names) {
            const size_t Expected =
                Name.size() > 12 ? 0 : FindReferences(Buffer.data(), Buffer.size(), TacticsReference(Name)).size();
            const auto Found = Counts.find(Name);
            EXPECT_EQ(Found == Counts.end() ? 0 : Found->second, Expected) << Name << " round " << Round;
        }
    }
}

TEST(AdfCheck, ReportsEveryTacticsEntry)
{
    TempDir Dir;
    TImageBuilder B;
    B.AddEntry("readme", 100, 10);
    B.AddTactics("attac.tac", 200, TacticsBytes(1));
    B.AddEntry("ab.tac", 300, 6080);
    B.AddEntry("odd.tac", 400, 6079);
    B.AddEntry("past1.tac", 27971, 6080);
    B.AddEntry("longer12.tac", 500, 6080);
    // Eight entries: the directory ends at byte 1040 + 16 x 8 = 1168.
    B.AddEntry("overdir.tac", 36, 6080); // from byte 1152, over the last entry
    B.AddEntry("afterdir.tac", 37, 6080); // from byte 1184, just after it
    // Two terminated references match ATTAC.TAC. The one at 60200 ends in X with no zero and does
    // not count, and the mixed-case one counts for AB.TAC.
    B.PutReference(60000, "[disk1]ATTAC.TAC");
    B.PutReference(60100, "[disk1]attac.tac");
    B.Put(60200, std::string("[disk1]attac.tacX"));
    B.PutReference(60300, "[DISK1]Ab.Tac");
    const std::string Path = B.Save(Dir / "d.adf");

    // Rows come only for tactics entries, in directory order, so readme has none.
    const std::vector<TTacticsEntryCheck> Rows = CheckTacticsEntries(Path);
    // NineCharacters holds only for names of exactly nine characters. Replaceable needs at least
    // nine, a 6,080 size, data inside the image and none over the directory: LONGER12.TAC and
    // AFTERDIR.TAC qualify, OVERDIR.TAC does not.
    const struct {
        const char* Name;
        bool SizeIsTactics, DataInside, NineCharacters, Replaceable;
        size_t References;
    } Expected[] = {
        {"ATTAC.TAC", true, true, true, true, 2},      {"AB.TAC", true, true, false, false, 1},
        {"ODD.TAC", false, true, false, false, 0},     {"PAST1.TAC", true, false, true, false, 0},
        {"LONGER12.TAC", true, true, false, true, 0},  {"OVERDIR.TAC", true, true, false, false, 0},
        {"AFTERDIR.TAC", true, true, false, true, 0},
    };
    ASSERT_EQ(Rows.size(), std::size(Expected));
    for (size_t I = 0; I < Rows.size(); ++I) {
        SCOPED_TRACE(Expected[I].Name);
        EXPECT_EQ(Rows[I].Name, Expected[I].Name);
        EXPECT_EQ(Rows[I].SizeIsTactics, Expected[I].SizeIsTactics);
        EXPECT_EQ(Rows[I].DataInside, Expected[I].DataInside);
        EXPECT_EQ(Rows[I].NineCharacters, Expected[I].NineCharacters);
        EXPECT_EQ(Rows[I].Replaceable, Expected[I].Replaceable);
        EXPECT_EQ(Rows[I].DataOverDirectory, I == 5);
        EXPECT_EQ(Rows[I].References, Expected[I].References);
    }
    EXPECT_EQ(Rows[0].Start, 200);
    EXPECT_EQ(Rows[0].Size, 6080);
    EXPECT_EQ(ReadBytes(Path), B.Image);
}

TEST(AdfImage, DirectoryStepsWorkOnAnOpenImage)
{
    TempDir Dir;
    const TImageBuilder B = StandardImage();
    const std::string Path = B.Save(Dir / "d.adf");
    TBinaryFile File;
    OpenAdfImage(File, Path, false);
    ASSERT_TRUE(File.IsOpen());
    const std::vector<tFatEntry> Entries = ReadAdfDirectory(File);
    ASSERT_EQ(Entries.size(), 3u);
    EXPECT_EQ(FatEntryName(Entries[1]), "attac.tac");
    EXPECT_EQ(FatStart(Entries[1]), 200);
    EXPECT_EQ(FatSize(Entries[1]), 6080);
    // Matching ignores ASCII case and gives the entry's index, or -1 when none matches; OTHER is
    // not matched as a prefix of OTHER.TAC.
    EXPECT_EQ(FindFatEntry(Entries, "OTHER.TAC"), 2);
    EXPECT_EQ(FindFatEntry(Entries, "OTHER"), -1);
    EXPECT_EQ(TacticsEntryNames(Entries), (std::vector<std::string>{"ATTAC.TAC", "OTHER.TAC"}));

    // A failed validation leaves nothing open.
    TempDir Bad;
    WriteBytes(Bad / "x.adf", Bytes(5, 0));
    TBinaryFile BadFile;
    // A five-byte file fails validation, and the File object must not stay open afterwards.
    EXPECT_THROW(OpenAdfImage(BadFile, Bad / "x.adf", false), EFOpenError);
    EXPECT_FALSE(BadFile.IsOpen());
}

// Damaged images: whatever the directory holds, every operation either works
// or fails with one of the program's errors, and a failure changes nothing.
TEST(AdfDamaged, RandomDirectoriesNeverCrashNorCorrupt)
{
    std::mt19937 Random(4711);
    TempDir Dir;
    const std::string Path = Dir / "d.adf";
    for (int Round = 0; Round < 40; ++Round) {
        SCOPED_TRACE(Round);
        TImageBuilder B;
        // One to six entries, with names of up to 12 bytes drawn from letters, dots, brackets, a
        // slash, a control byte and a non-ASCII byte.
        const int Entries = static_cast<int>(Random() % 6) + 1;
        for (int I = 0; I < Entries; ++I) {
            std::string Name(Random() % 13, 'a');
            for (char& C : Name)
                C = "abTAC.[]/\x01\xE4z9"[Random() % 13];
            if (Random() % 2)
                Name += ".tac";
            Name.resize(std::min<size_t>(Name.size(), 12));
            // Two starts in three fall below 28,000; the rest may be any 16-bit value. Half the
            // sizes are 6,080.
            const uint16_t Start = static_cast<uint16_t>(Random() % 3 ? Random() % 28000 : Random());
            const uint16_t Size = static_cast<uint16_t>(Random() % 2 ? 6080 : Random());
            B.AddEntry(Name, Start, Size);
            // Reference offsets stay 40 bytes clear of the end, so the reference and its zero fit
            // inside the image.
            if (Random() % 2)
                B.PutReference(Random() % (AdfImageSize - 40), "[disk1]" + AsciiUpperCase(Name));
        }
        // One round in four gets a random count, which may be zero or reach past the image's end.
        if (Random() % 4 == 0)
            B.SetCount(static_cast<uint16_t>(Random()));
        B.Save(Path);
        std::vector<std::string> Names;
        // Listing and checking may fail on a damaged directory. That is accepted, and whatever
        // names were listed are still tried.
        try {
            Names = ListTacticsEntries(Path);
            CheckTacticsEntries(Path);
        } catch (const Exception&) {
        }
        // NONE.TAC is always tried, so every round covers a missing entry.
        Names.push_back("NONE.TAC");
        for (const std::string& Name : Names) {
            try {
                ExtractTactics(Path, Name, Dir / "out.tac");
                EXPECT_EQ(ReadBytes(Dir / "out.tac").size(), static_cast<size_t>(TacticsFileSize));
            } catch (const Exception&) {
            }
            // The image is read before each insertion, so a refused insertion can be compared with
            // it byte for byte.
            const Bytes Before = ReadWhole(Path);
            try {
                InsertTactics(Path, Name, tTactics{}, "z");
                EXPECT_EQ(ReadWhole(Path).size(), static_cast<size_t>(AdfImageSize));
                // The directory survives every insertion.
                EXPECT_NO_THROW(ListAdfEntries(Path));
            } catch (const Exception&) {
                EXPECT_EQ(ReadWhole(Path), Before);
            }
        }
        // out.tac is removed so the folder check sees only the image.
        std::remove((Dir / "out.tac").c_str());
        ExpectNoOtherFiles(Dir, {"d.adf"});
    }
}

// The operations on an image held in memory give what the file operations
// give, errors included: the file ones only read, call and write.
TEST(AdfMemory, AgreesWithTheFileOperations)
{
    TempDir Dir;
    TImageBuilder Damaged;
    Damaged.AddTactics("attac.tac", 200, TacticsBytes(1));
    Damaged.SetCount(60000);
    TImageBuilder NoTactics;
    NoTactics.AddEntry("readme", 3000, 500);
    const struct {
        const char* Name;
        Bytes Image;
    } Images[] = {
        {"standard", StandardImage().Image},
        {"directory past the end", Damaged.Image},
        {"no tactics", NoTactics.Image},
        {"too short", Bytes(AdfImageSize - 1, 0)},
        {"not disk 1", Bytes(AdfImageSize, 0)},
    };
    // Outcome turns a result or a program error into one string, so memory and file operations are
    // compared on success and on the exact message.
    const auto Outcome = [](const std::function<std::string()>& Body) {
        try {
            return Body();
        } catch (const Exception& E) {
            return std::string("error: ") + E.what();
        }
    };
    const auto Listed = [](const std::vector<TAdfEntry>& Entries) {
        std::string S;
        for (const TAdfEntry& E : Entries)
            S += E.Name + "/" + std::to_string(E.Start) + "/" + std::to_string(E.Size) + ";";
        return S;
    };
    for (const auto& I : Images) {
        SCOPED_TRACE(I.Name);
        const std::string Path = Dir / "d.adf";
        WriteBytes(Path, I.Image);
        // The same path is given, so any message naming the image matches the file operation's.
        const TAdfImageData Memory{Path, I.Image};
        EXPECT_EQ(Outcome([&] { return Listed(ListAdfEntries(Memory)); }),
                  Outcome([&] { return Listed(ListAdfEntries(Path)); }));
        EXPECT_EQ(Outcome([&] { return std::to_string(ListTacticsEntries(Memory).size()); }),
                  Outcome([&] { return std::to_string(ListTacticsEntries(Path).size()); }));
        EXPECT_EQ(Outcome([&] { return std::to_string(CheckTacticsEntries(Memory).size()); }),
                  Outcome([&] { return std::to_string(CheckTacticsEntries(Path).size()); }));
        for (const char* Selected : {"OTHER.TAC", "attac.tac", "README", "NONE.TAC"}) {
            SCOPED_TRACE(Selected);
            EXPECT_EQ(Outcome([&] {
                          // The set from memory is compared as raw bytes with the file that
                          // extraction writes.
                          const tTactics T = ExtractTactics(Memory, Selected);
                          return std::string(reinterpret_cast<const char*>(&T), sizeof T);
                      }),
                      Outcome([&] {
                          ExtractTactics(Path, Selected, Dir / "x.tac");
                          return Bytes2String(ReadBytes(Dir / "x.tac"));
                      }));
            // Each selection inserts into a fresh copy, so one result does not carry into the
            // next.
            TAdfImageData Changed = Memory;
            const std::string InMemory = Outcome([&] {
                ApplyInsertion(Changed, Selected, tTactics{}, "new");
                return Bytes2String(Changed.Data);
            });
            EXPECT_EQ(InMemory, Outcome([&] {
                          InsertTactics(Path, Selected, tTactics{}, "new");
                          return Bytes2String(ReadBytes(Path));
                      }));
            // rfind from position 0 tests whether the outcome begins with "error: ".
            if (InMemory.rfind("error: ", 0) == 0) {
                EXPECT_TRUE(Changed.Data == I.Image) << "a refusal changes nothing";
            }
            // The file is rewritten from the original, so each selection starts from the same
            // image.
            WriteBytes(Path, I.Image);
        }
    }
}

// The image check reports, per entry, its place, the entry that hides it and
// the problems the refusals see.
TEST(AdfCheck, PositionsHiddenEntriesAndProblems)
{
    TImageBuilder B;
    B.AddEntry("readme", 100, 10);
    B.AddTactics("twins.tac", 200, TacticsBytes(1));
    B.AddEntry("ab.tac", 27971, 6079);
    B.AddTactics("TWINS.tac", 400, TacticsBytes(2));
    B.AddEntry("dir.tac", 34, 6080); // over the directory (up to byte 1104)
    // The check runs on the builder's bytes in memory, which are never saved.
    const std::vector<TTacticsEntryCheck> Rows = CheckTacticsEntries(TAdfImageData{"d.adf", B.Image});
    // Position counts entries from 1, so twins.tac at index 1 is position 2. HiddenBy gives the
    // position of an earlier entry of the same name, or 0; a hidden entry still counts as
    // extractable and replaceable.
    const struct {
        size_t Position, HiddenBy;
        unsigned Problems;
        bool Extractable, Replaceable;
    } Expected[] = {
        {2, 0, 0, true, true},
        {3, 0, epSize | epOutside | epShortName, false, false},
        {4, 2, 0, true, true},
        {5, 0, epOverDirectory | epShortName, true, false},
    };
    ASSERT_EQ(Rows.size(), std::size(Expected));
    for (size_t I = 0; I < Rows.size(); ++I) {
        SCOPED_TRACE(Rows[I].Name);
        EXPECT_EQ(Rows[I].Position, Expected[I].Position);
        EXPECT_EQ(Rows[I].HiddenBy, Expected[I].HiddenBy);
        EXPECT_EQ(Rows[I].Problems, Expected[I].Problems);
        EXPECT_EQ(Rows[I].Extractable, Expected[I].Extractable);
        EXPECT_EQ(Rows[I].Replaceable, Expected[I].Replaceable);
    }
    // The same problems refuse the insertion, with the refusal's own text.
    for (unsigned P : {unsigned(epSize), unsigned(epOutside), unsigned(epOverDirectory)})
        ExpectFailure<ERangeError>([&] { RefuseProblems(P | epShortName, "X.TAC"); },
                                   "ADF File X.TAC is an invalid Tactics file");
    // Size, outside and over-directory problems give the invalid-file text even with a short name
    // as well; the short-name text comes only when it is the sole problem, and no problems means
    // no refusal.
    ExpectFailure<ERangeError>([&] { RefuseProblems(epShortName, "X.TAC"); },
                               "Cannot replace X.TAC in ADF File: its name is shorter than nine characters");
    EXPECT_NO_THROW(RefuseProblems(0, "X.TAC"));
}

// The insertion is prepared in the order the user meets it: the tactics file
// first, then the short name; only tactics entries may be selected by name.
TEST(AdfInsert, PreparationReadsTheFileBeforeTheName)
{
    TempDir Dir;
    WriteBytes(Dir / "good.tac", TacticsBytes(4));
    WriteBytes(Dir / "small.tac", Bytes(6000, 1));
    const std::string Euro = "\xE2\x82\xAC";
    // The refusals show the order of checks: first a tactics file of the wrong size or a missing
    // one, whatever the name; then a name that cannot be written; then a blank name.
    const struct {
        std::string File, Name, Message;
    } Refused[] = {
        {Dir / "small.tac", Euro, Dir / "small.tac is not a valid Tactics File"},
        {Dir / "small.tac", " ", Dir / "small.tac is not a valid Tactics File"},
        {Dir / "missing.tac", "", "File not found"},
        {Dir / "good.tac", Euro,
         "The name " + Euro + " cannot be written in VORN!: use letters, digits and Western European characters only"},
        {Dir / "good.tac", " \t ", "Please give the Tactics a name that will be used in VORN!"},
    };
    for (const auto& C : Refused) {
        SCOPED_TRACE(C.Message);
        ExpectFailure<Exception>([&] { PrepareInsertion(C.File, C.Name); }, C.Message);
    }
    // An empty name throws EMissingShortName, a type that can be caught apart from the other
    // refusals.
    EXPECT_THROW(PrepareInsertion(Dir / "good.tac", ""), EMissingShortName);
    // The name is trimmed and converted to one byte per character, and FileOrder holds the file's
    // bytes as read.
    const TInsertion Ready = PrepareInsertion(Dir / "good.tac", " \xC3\xA4" "b ");
    EXPECT_EQ(Ready.ShortName, "\xE4" "b");
    EXPECT_EQ(std::memcmp(&Ready.FileOrder, TacticsBytes(4).data(), TacticsFileSize), 0);

    // A tactics name is upper-cased; any other name gets the same text as a failed lookup.
    EXPECT_EQ(TacticsEntrySelection("team1.tac"), "TEAM1.TAC");
    ExpectFailure<ERangeError>([] { TacticsEntrySelection("readme"); }, "Cannot find Tactics file README in ADF File");
}

// ---- Put: an entry's data replaced in place ----

namespace {

// B must hold at least sizeof(tTactics) bytes, which are copied as they are.
tTactics TacticsOf(const Bytes& B)
{
    tTactics T;
    std::memcpy(&T, B.data(), sizeof T);
    return T;
}

// The image with Data written at entry data offset Start * 32.
Bytes WithData(Bytes Image, uint16_t Start, const Bytes& Data)
{
    // Image is taken by value so the caller's copy stays as it was. Data lies at Start × 32, so
    // start 200 gives byte 6,400.
    std::copy(Data.begin(), Data.end(), Image.begin() + Start * 32);
    return Image;
}

} // namespace

TEST(AdfPut, ReplacesOnlyTheEntrysData)
{
    TempDir Dir;
    TImageBuilder B = StandardImage();
    B.AddEntry("ab.tac", 600, 6080); // short names are kept, not refused
    // This second ATTAC.TAC at 800 must keep its data, since only the first entry of a name is
    // written.
    B.AddTactics("ATTAC.TAC", 800, TacticsBytes(3));
    // A planted reference would show any rewrite of references by a put.
    B.PutReference(50000, "[disk1]ATTAC.TAC");
    const std::string Path = B.Save(Dir / "d.adf");
    const struct {
        const char* Entry;
        uint16_t Start;
    } Cases[] = {{"attac.tac", 200}, {"OTHER.TAC", 400}, {"Ab.Tac", 600}};
    Bytes Expected = B.Image;
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Entry);
        // Start / 100 + 10 gives the seeds 12, 14 and 16, so each put writes different data.
        const Bytes New = TacticsBytes(static_cast<uint8_t>(C.Start / 100 + 10));
        PutTactics(Path, C.Entry, TacticsOf(New));
        // Expected accumulates every put, so later cases also check that earlier data stays
        // written.
        Expected = WithData(Expected, C.Start, New);
        EXPECT_TRUE(ReadBytes(Path) == Expected) << "only the first entry of the name, data only";
    }
    ExpectNoOtherFiles(Dir, {"d.adf"});
}

TEST(AdfPut, RefusalsLeaveTheImageUnchanged)
{
    // PutTactics and ReadTacticsEntry refuse the same entries with ERangeError: wrong size, data
    // past the end or over the directory, an unknown name and a non-tactics name.
    const struct {
        const char* Name;
        uint16_t Start, Size;
        const char* Entry;
        const char* Message;
    } Cases[] = {
        {"attac.tac", 200, 6079, "attac.tac", "ADF File ATTAC.TAC is an invalid Tactics file"},
        {"attac.tac", 200, 6081, "ATTAC.TAC", "ADF File ATTAC.TAC is an invalid Tactics file"},
        {"attac.tac", 27971, 6080, "ATTAC.TAC", "ADF File ATTAC.TAC is an invalid Tactics file"},
        {"attac.tac", 32, 6080, "ATTAC.TAC", "ADF File ATTAC.TAC is an invalid Tactics file"},
        {"attac.tac", 200, 6080, "NOPE.TAC", "Cannot find Tactics file NOPE.TAC in ADF File"},
        // Only tactics entries are reached by name.
        {"readme", 200, 6080, "readme", "Cannot find Tactics file README in ADF File"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Message);
        TempDir Dir;
        TImageBuilder B;
        B.AddEntry(C.Name, C.Start, C.Size);
        const std::string Path = B.Save(Dir / "d.adf");
        ExpectFailure<ERangeError>([&] { PutTactics(Path, C.Entry, tTactics{}); }, C.Message);
        ExpectFailure<ERangeError>([&] { ReadTacticsEntry(Path, C.Entry); }, C.Message);
        EXPECT_EQ(ReadBytes(Path), B.Image);
        ExpectNoOtherFiles(Dir, {"d.adf"});
    }
    TempDir Dir;
    WriteBytes(Dir / "d.adf", Bytes(5, 0));
    // A five-byte image fails validation as an EFOpenError naming the path; a missing one gives
    // File not found.
    ExpectFailure<EFOpenError>([&] { PutTactics(Dir / "d.adf", "ATTAC.TAC", tTactics{}); },
                               Dir / "d.adf is not a valid ADF file of VORN! Disk 1");
    ExpectFailure<EInOutError>([&] { PutTactics(Dir / "none.adf", "ATTAC.TAC", tTactics{}); }, "File not found");
}

// A put with the expectation of an editor writes only over what was loaded
// or last saved; any change underneath is refused, and the original image put
// back (a copy: another file) is accepted again.
TEST(AdfPut, ExpectationRefusesAnImageChangedUnderneath)
{
    TempDir Dir;
    const TImageBuilder B = StandardImage();
    const std::string Path = B.Save(Dir / "d.adf");
    // ReadTacticsEntry records the entry's directory index and its data in file order. PutTactics
    // checks the image against this record before writing and updates the record after a write.
    TTacticsEntryState Expected = ReadTacticsEntry(Path, "ATTAC.TAC");
    EXPECT_EQ(Expected.Index, 1u);
    EXPECT_TRUE(Expected.FileOrder == TacticsOf(TacticsBytes(1)));

    TImageBuilder Moved;
    Moved.AddEntry("readme", 3000, 500);
    Moved.AddTactics("attac.tac", 600, TacticsBytes(1));
    Moved.AddTactics("other.tac", 400, TacticsBytes(2));
    TImageBuilder Reordered;
    Reordered.AddTactics("attac.tac", 200, TacticsBytes(1));
    Reordered.AddEntry("readme", 3000, 500);
    Reordered.AddTactics("other.tac", 400, TacticsBytes(2));
    TImageBuilder Renamed = StandardImage();
    Renamed.Put(EntryOffsetOf(1), std::string("attax.tac"));
    TImageBuilder Resized = StandardImage();
    // Bytes 14 and 15 of an entry hold its size, so this sets ATTAC.TAC's size to 6,079.
    Resized.Put(EntryOffsetOf(1) + 14, std::string("\x17\xBF", 2));
    TImageBuilder Edited = StandardImage();
    // One byte of ATTAC.TAC's data changes, at image byte 200 × 32 + 100.
    Edited.Put(200 * 32 + 100, std::string("x"));
    const struct {
        const char* Name;
        Bytes Image;
    } Changes[] = {
        {"data moved", Moved.Image},         {"entry moved in the directory", Reordered.Image},
        {"entry renamed", Renamed.Image},    {"entry resized", Resized.Image},
        {"data edited", Edited.Image},
    };
    const tTactics Mine = TacticsOf(TacticsBytes(9));
    for (const auto& C : Changes) {
        SCOPED_TRACE(C.Name);
        WriteBytes(Path, C.Image);
        // Every change is refused with the same text, and the changed image is left as written.
        ExpectFailure<ERangeError>(
            [&] { PutTactics(Path, "ATTAC.TAC", Mine, Expected); },
            "Tactics file ATTAC.TAC in ADF File has changed since it was opened: nothing was written");
        EXPECT_TRUE(ReadBytes(Path) == C.Image);
    }
    // A file that is no longer an ADF image is refused by validation.
    WriteBytes(Path, Bytes(100, 0));
    ExpectFailure<EFOpenError>([&] { PutTactics(Path, "ATTAC.TAC", Mine, Expected); },
                               Path + " is not a valid ADF file of VORN! Disk 1");

    // The original back, as a new file: contents count, not the inode.
    std::remove(Path.c_str());
    WriteBytes(Path, B.Image);
    // The selection ignores case, and identical bytes in a new file are accepted.
    PutTactics(Path, "attac.tac", Mine, Expected);
    EXPECT_TRUE(ReadBytes(Path) == WithData(B.Image, 200, TacticsBytes(9)));
    // After a put the expectation holds the new data, so the next put over it passes.
    EXPECT_TRUE(Expected.FileOrder == Mine) << "the next save expects what was written";
    const tTactics Next = TacticsOf(TacticsBytes(11));
    PutTactics(Path, "ATTAC.TAC", Next, Expected);
    EXPECT_TRUE(ReadBytes(Path) == WithData(B.Image, 200, TacticsBytes(11)));
    ExpectNoOtherFiles(Dir, {"d.adf"});
}

TEST(AdfPut, InMemoryPutAndTheEntryStore)
{
    TempDir Dir;
    const TImageBuilder B = StandardImage();
    TAdfImageData Image{"d.adf", B.Image};
    // ApplyPut changes only the bytes in memory: OTHER.TAC's data at 400 × 32.
    ApplyPut(Image, "other.tac", TacticsOf(TacticsBytes(5)));
    EXPECT_TRUE(Image.Data == WithData(B.Image, 400, TacticsBytes(5)));

    const std::string Path = B.Save(Dir / "DISK1.ADF");
    TAdfEntryStore Store(Path, "ATTAC.TAC");
    // DisplayName lower-cases ASCII letters in the entry and file names and writes the single-byte
    // name as UTF-8: C4 becomes the two bytes C3 84 and is not folded.
    EXPECT_EQ(Store.DisplayName(), "attac.tac in disk1.adf");
    EXPECT_EQ(TAdfEntryStore(Path, "\xC4" "B   .TAC").DisplayName(), "\xC3\x84" "b   .tac in disk1.adf");
    tTactics Native;
    Store.Load(Native);
    tTactics FileOrder = Native;
    // Load gives native order; converting a copy back must give the stored bytes.
    ConvertTacticsByteOrder(FileOrder);
    EXPECT_TRUE(FileOrder == TacticsOf(TacticsBytes(1))) << "loaded in native order";
    // The entry reads as the same bytes in a tactics file do.
    WriteBytes(Dir / "same.tac", TacticsBytes(1));
    tTactics FromFile;
    LoadTactics(Dir / "same.tac", FromFile, true);
    // LoadTactics with true gives the same native set as the store.
    EXPECT_TRUE(Native == FromFile);
    Native.At(3, 7) = {100, 200};
    // The store saves in file order, and the comparison below requires exactly the bytes
    // SaveTactics writes.
    Store.Save(Native);
    tTactics Back;
    TAdfEntryStore(Path, "attac.tac").Load(Back);
    EXPECT_TRUE(Back == Native);
    // And it is written as a tactics file holds the set.
    SaveTactics(Dir / "saved.tac", Native);
    const Bytes Now = ReadBytes(Path);
    EXPECT_TRUE(Bytes(Now.begin() + 200 * 32, Now.begin() + 200 * 32 + TacticsFileSize) == ReadBytes(Dir / "saved.tac"));
    // Someone else's write in between is refused.
    PutTactics(Path, "ATTAC.TAC", TacticsOf(TacticsBytes(6)));
    // The put above had no expectation and changed the data behind the store, so Store.Save must
    // refuse and leave those bytes in place.
    const Bytes Theirs = ReadBytes(Path);
    EXPECT_THROW(Store.Save(Native), ERangeError);
    EXPECT_EQ(ReadBytes(Path), Theirs);
}
