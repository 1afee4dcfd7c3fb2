// Changing a disk image of any bytes held in memory, by any entry name:
//   insertion under any short name: it either refuses and leaves the image
//   byte for byte as it was, or does exactly what the format asks (the
//   entry's data, its new name, every "[disk1]" reference to the old name)
//   and nothing else;
//   put of the same bytes: refused and nothing changed, or the entry's data
//   replaced and every other byte kept; a put that expects what the entry
//   held before goes through only while it still holds it.
// Every refusal is one the input calls for. (Reading and writing the file,
// its lock and its temporary files are the ordinary tests' business.)
#include "FuzzSelection.h"

#include "diskimage/AdfImage.h"
#include "platform/Errors.h"

#include <cstring>

namespace {

// The image every operation starts from, and the one it works on.
Bytes GOriginal;
TAdfImageData GImage{ImagePath, {}};
Bytes GExpected;

void CheckInsertion(const TOracle& O, TOpen Open, const std::string& Selected, const std::string& Short,
                    const tTactics& Tactics)
{
    TRefusals Refusals;
    const int Index = Refusals.AddOpen(Open) ? O.Find(Selected) : -1;
    if (Open == TOpen::Ok && Index < 0)
        Refusals.Add(TRefusals::Range, "Cannot find Tactics file " + Selected + " in ADF File");
    if (Index >= 0) {
        if (OracleDataProblems(O.Entries[Index], O.Count))
            Refusals.Add(TRefusals::Range, "ADF File " + Selected + " is an invalid Tactics file");
        if (OracleNameProblems(O.Entries[Index]))
            Refusals.Add(TRefusals::Range,
                         "Cannot replace " + Selected + " in ADF File: its name is shorter than nine characters");
    }
    const std::string Trimmed = TrimBlanks(Short);
    if (Trimmed.empty())
        Refusals.Add(TRefusals::Range, "Please give the Tactics a name that will be used in VORN!");
    if (Trimmed.size() > 5)
        Refusals.Add(TRefusals::Range, "The name " + Trimmed +
                                           " is too long: the name of the Tactics must be five characters or less");

    GImage.Data = GOriginal;
    if (Outcome(Refusals, "insertion as " + Trimmed, [&] { ApplyInsertion(GImage, Selected, Tactics, Short); })) {
        GExpected = GOriginal;
        const uint8_t* Data = reinterpret_cast<const uint8_t*>(&Tactics);
        ExpectInsertion(GExpected, O.Entries[Index], Bytes(Data, Data + TacSize), Short);
        FUZZ_REQUIRE(GImage.Data == GExpected, "the image differs from what the insertion must make of it");
    } else {
        FUZZ_REQUIRE(GImage.Data == GOriginal, "a refused insertion changed the image");
    }
}

// A put with the expectation read before the first put: it still holds when
// that put wrote the bytes that were there already.
void CheckExpectedPut(const std::string& Selected, const std::string& Upper, const tTactics& Tactics,
                      const TTacticsEntryState& Before)
{
    TRefusals Refusals;
    if (std::memcmp(&Before.FileOrder, &Tactics, TacSize) != 0)
        Refusals.Add(TRefusals::Range, "Tactics file " + Upper +
                                           " in ADF File has changed since it was opened: nothing was written");
    Outcome(Refusals, "put expecting the old data", [&] { ApplyPut(GImage, Selected, Tactics, &Before); });
    FUZZ_REQUIRE(GImage.Data == GExpected, "a put expecting what it had written changed the image");
}

void CheckPut(const TOracle& O, TOpen Open, const std::string& Selected, const tTactics& Tactics)
{
    // Only tactics entries are reached by a put, and by the upper-cased name.
    const std::string Upper = UpperAscii(Selected);
    const std::string NotFound = "Cannot find Tactics file " + Upper + " in ADF File";
    TRefusals Refusals;
    if (Upper.find(".TAC") == std::string::npos)
        Refusals.Add(TRefusals::Range, NotFound);
    const int Index = Refusals.AddOpen(Open) ? O.Find(Selected) : -1;
    if (Open == TOpen::Ok && Index < 0)
        Refusals.Add(TRefusals::Range, NotFound);
    if (Index >= 0 && OracleDataProblems(O.Entries[Index], O.Count))
        Refusals.Add(TRefusals::Range, "ADF File " + Upper + " is an invalid Tactics file");

    GImage.Data = GOriginal;
    TTacticsEntryState Before;
    if (Outcome(Refusals, "reading " + Upper, [&] { Before = ReadTacticsEntry(GImage, Selected); })) {
        const TOracleEntry& E = O.Entries[Index];
        FUZZ_REQUIRE(Before.Index == static_cast<size_t>(Index) &&
                         ImageHolds(GOriginal, E.Offset, &Before.Record, sizeof Before.Record) &&
                         ImageHolds(GOriginal, E.Start * 32u, &Before.FileOrder, TacSize),
                     "the entry was read wrongly");
    }
    if (!Outcome(Refusals, "put of " + Upper, [&] { ApplyPut(GImage, Selected, Tactics); })) {
        FUZZ_REQUIRE(GImage.Data == GOriginal, "a refused put changed the image");
        return;
    }
    GExpected = GOriginal;
    std::memcpy(&GExpected[O.Entries[Index].Start * 32u], &Tactics, TacSize);
    FUZZ_REQUIRE(GImage.Data == GExpected, "the put changed more than the entry's data");
    CheckExpectedPut(Selected, Upper, Tactics, Before);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* Argc, char*** Argv)
{
    PreferQuickInputs(*Argc, *Argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    TSelection Selection;
    Selection.Take(Data, Size);
    const std::string Short = TakeBytes(Data, Size, TakeByte(Data, Size) % 8);
    tTactics Tactics;
    {
        Bytes Buffer(TacSize, 0);
        const size_t At = ((TakeByte(Data, Size) << 8) | TakeByte(Data, Size)) % TacSize;
        const std::string Patch = TakeBytes(Data, Size, TakeByte(Data, Size) % 64);
        for (size_t I = 0; I < Patch.size() && At + I < TacSize; ++I)
            Buffer[At + I] = static_cast<uint8_t>(Patch[I]);
        std::memcpy(&Tactics, Buffer.data(), TacSize);
    }
    DecodeImage(Data, Size, GOriginal);
    static TOracle Oracle;
    ReadOracle(GOriginal, Oracle);
    const TOracle& O = Oracle;
    const TOpen Open = ExpectedOpen(O);
    const std::string Selected = Selection.Name(O);

    CheckInsertion(O, Open, Selected, Short, Tactics);
    CheckPut(O, Open, Selected, Tactics);
    return 0;
}
