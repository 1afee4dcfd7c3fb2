// Loading a tactics file of any bytes: exactly 6,080 bytes load (as they are,
// or with every word swapped) and save back to the same bytes; anything else
// is refused with the not-valid message and leaves the caller's set as it was.
// The input file is never changed and no temporary file is left behind.
#include "FuzzSupport.h"

#include "platform/Errors.h"
#include "tactics/Common.h"

#include <cstring>

namespace {

void FillSentinel(tTactics& T)
{
    std::memset(&T, 0xA5, sizeof T);
}

bool IsSentinel(const tTactics& T)
{
    tTactics S;
    FillSentinel(S);
    return T == S;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::string In = ScratchPath("in.tac");
    const std::string Out = ScratchPath("out.tac");
    PutFile(In, Data, Size);
    const bool Valid = Size == static_cast<size_t>(TacticsFileSize);

    for (const bool Swap : {false, true}) {
        tTactics T;
        FillSentinel(T);
        bool Loaded = false;
        try {
            LoadTactics(In, T, Swap);
            Loaded = true;
        } catch (const EFOpenError& E) {
            FUZZ_REQUIRE(!Valid, "a 6,080-byte file was refused");
            FUZZ_REQUIRE(E.what() == In + " is not a valid Tactics File", E.what());
        } catch (const std::exception& E) {
            FUZZ_REQUIRE(false, std::string("unexpected error: ") + E.what());
        }
        FUZZ_REQUIRE(Loaded == Valid, "a file of the wrong size was loaded");
        if (!Loaded) {
            FUZZ_REQUIRE(IsSentinel(T), "a refused load changed the tactics");
            continue;
        }
        const unsigned char* Got = reinterpret_cast<const unsigned char*>(&T);
        for (size_t I = 0; I < Size; I += 2) {
            // Words are big-endian in the file and native once swapped.
            uint16_t Word;
            std::memcpy(&Word, Got + I, 2);
            const uint16_t FileWord = static_cast<uint16_t>(Data[I] << 8 | Data[I + 1]);
            FUZZ_REQUIRE(Swap ? Word == FileWord : (Got[I] == Data[I] && Got[I + 1] == Data[I + 1]),
                         "loaded bytes differ from the file");
        }
        if (Swap) {
            // Saving over an existing file gives back exactly the input.
            PutFile(Out, Data, 7);
            SaveTactics(Out, T);
            FUZZ_REQUIRE(GetFile(Out) == Bytes(Data, Data + Size), "save did not round-trip");
        }
    }
    FUZZ_REQUIRE(GetFile(In) == Bytes(Data, Data + Size), "loading changed the file");
    RemoveFile(Out);
    const std::vector<std::string> Left = ScratchNames();
    FUZZ_REQUIRE(Left.size() == 1 && Left[0] == "in.tac", "a temporary file was left behind");
    return 0;
}
