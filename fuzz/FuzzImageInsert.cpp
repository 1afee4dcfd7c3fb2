// Insertion into a disk image of any bytes, of any entry name, under any short
// name: it either refuses and leaves the image byte for byte as it was, or
// does exactly what the format asks (the entry's data, its new name, every
// "[disk1]" reference to the old name) and nothing else; the image always
// keeps its size.
#include "FuzzSelection.h"

#include "diskimage/AdfImage.h"
#include "platform/Errors.h"
#include "platform/FileIO.h"

#include <cstring>


extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    TSelection Selection;
    Selection.Take(Data, Size);
    const std::string Short = TakeBytes(Data, Size, TakeByte(Data, Size) % 8);
    Bytes Tactics(TacSize, 0);
    {
        const size_t At = ((TakeByte(Data, Size) << 8) | TakeByte(Data, Size)) % TacSize;
        const std::string Patch = TakeBytes(Data, Size, TakeByte(Data, Size) % 64);
        for (size_t I = 0; I < Patch.size() && At + I < TacSize; ++I)
            Tactics[At + I] = static_cast<uint8_t>(Patch[I]);
    }
    static Bytes Image;
    DecodeImage(Data, Size, Image);
    const TOracle O = ReadOracle(Image);
    const std::string Selected = Selection.Name(O);
    const std::string Path = ScratchPath("disk1.adf");
    PutFile(Path, Image);

    const int Index = O.Valid && O.Count > 0 && O.DirInside ? O.Find(Selected) : -1;
    const std::string Trimmed = TrimBlanks(Short);
    // The entry's data must lie inside the image and off the directory
    // (bytes 1024 to 1040 + 16 x Count), which writing them would destroy.
    const bool OffDirectory = Index < 0 || O.Entries[Index].Start * 32u >= 1040u + 16u * O.Count ||
                              O.Entries[Index].Start * 32u + TacSize <= 1024u;
    const bool CanInsert = Index >= 0 && O.Entries[Index].Size == TacSize &&
                           O.Entries[Index].Start * 32u + TacSize <= ImageSize && OffDirectory &&
                           O.Entries[Index].Name.size() >= 9 && !Trimmed.empty() && Trimmed.size() <= 5;

    tTactics FileOrder;
    std::memcpy(&FileOrder, Tactics.data(), TacSize);
    try {
        InsertTactics(Path, Selected, FileOrder, Short);
        Trace("inserted as " + Trimmed);
        FUZZ_REQUIRE(CanInsert, "an insertion that must be refused was done");
        FUZZ_REQUIRE(FileSizeOf(Path) == ImageSize, "the image changed its size");
        ExpectInsertion(Image, O.Entries[Index], Tactics, Short);
        FUZZ_REQUIRE(FileHolds(Path, Image), "the image differs from what the insertion must make of it");
    } catch (const std::exception& E) {
        Trace(std::string("refused: ") + E.what());
        FUZZ_REQUIRE(IsProgramError(E), E.what());
        FUZZ_REQUIRE(!CanInsert, std::string("an insertion failed: ") + E.what());
        FUZZ_REQUIRE(FileHolds(Path, Image), "a refused insertion changed the image");
    }
    FUZZ_REQUIRE(ScratchNames() == std::vector<std::string>{"disk1.adf"}, "a temporary file was left behind");
    return 0;
}
