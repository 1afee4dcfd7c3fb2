// Validating and listing a disk image of any bytes held in memory, checking
// its tactics entries and extracting one: every result and every refusal is
// the one the directory format gives. The operations take the image as
// const, so it cannot change. (Reading the file and writing the extracted
// file are the ordinary tests' business.)
#include "FuzzSelection.h"

#include "diskimage/AdfImage.h"
#include "platform/Errors.h"

#include <map>

namespace {

// The validation's only expected refusal comes from the oracle's own verdict on the image, turned
// into Ok or NotValid, rather than from the Open value the other checks share.
void CheckValidation(const TAdfImageData& Image, const TOracle& O)
{
    TRefusals Refusals;
    Refusals.AddOpen(O.Valid ? TOpen::Ok : TOpen::NotValid);
    Outcome(Refusals, "validation", [&] { ValidateAdfImage(Image); });
}

void CheckListing(const TAdfImageData& Image, const TOracle& O, TOpen Open)
{
    TRefusals Refusals;
    Refusals.AddOpen(Open);
    std::vector<TAdfEntry> Entries;
    // When listing is refused there is nothing to compare, so the check ends after Outcome has
    // judged the refusal.
    if (!Outcome(Refusals, "listing", [&] { Entries = ListAdfEntries(Image); }))
        return;
    // Entries are compared position by position, by name, start and size, so the order the listing
    // gives must match the oracle's order too.
    FUZZ_REQUIRE(Entries.size() == O.Entries.size(), "wrong number of entries");
    for (size_t I = 0; I < Entries.size(); ++I)
        FUZZ_REQUIRE(Entries[I].Name == O.Entries[I].Name && Entries[I].Start == O.Entries[I].Start &&
                         Entries[I].Size == O.Entries[I].Size,
                     "entry " + std::to_string(I + 1) + " read wrongly");
}

// Refusals of the operations that need at least one tactics entry.
TRefusals TacticsRefusals(const std::vector<std::string>& Names, TOpen Open)
{
    TRefusals Refusals;
    // AddOpen's result gates the second refusal, so the message about finding no tactics files is
    // expected only when the image itself is expected to open.
    if (Refusals.AddOpen(Open) && Names.empty())
        Refusals.Add(TRefusals::Open, std::string("Unable to find any Tactics files in ") + ImagePath);
    return Refusals;
}

void CheckTacticsListing(const TAdfImageData& Image, const std::vector<std::string>& Names, TOpen Open)
{
    std::vector<std::string> Listed;
    // Listed must equal the oracle's names element by element, duplicates and order included.
    if (Outcome(TacticsRefusals(Names, Open), "tactics listing", [&] { Listed = ListTacticsEntries(Image); }))
        FUZZ_REQUIRE(Listed == Names, "the tactics entries were listed wrongly");
}

void CheckRow(const TTacticsEntryCheck& Row, const TOracleEntry& E, const TOracle& O, size_t Position,
              size_t HiddenBy, const std::map<std::string, size_t>& References)
{
    // A row is replaceable only when both problem sets are empty, while extractability depends
    // only on the size and outside bits, so a name problem alone need not stop extraction.
    const unsigned Problems = OracleDataProblems(E, O.Count) | OracleNameProblems(E);
    FUZZ_REQUIRE(Row.Name == E.Upper && Row.Start == E.Start && Row.Size == E.Size && Row.Position == Position &&
                     Row.HiddenBy == HiddenBy && Row.Problems == Problems,
                 "check row of " + E.Upper);
    // Start counts 32-byte units: an entry with Start 2 and Size TacSize must end at 64 + TacSize,
    // at most ImageSize, for DataInside.
    FUZZ_REQUIRE(Row.SizeIsTactics == (E.Size == TacSize) && Row.DataInside == (E.Start * 32u + E.Size <= ImageSize) &&
                     Row.NineCharacters == (E.Name.size() == 9) &&
                     Row.DataOverDirectory == ((Problems & epOverDirectory) != 0) &&
                     Row.Replaceable == (Problems == 0) &&
                     Row.Extractable == !(Problems & (epSize | epOutside)),
                 "check flags of " + E.Upper);
    // A name missing from the counted references is expected to show zero.
    const auto Found = References.find(E.Upper);
    FUZZ_REQUIRE(Row.References == (Found == References.end() ? 0 : Found->second), "references of " + E.Upper);
}

void CheckTacticsCheck(const TAdfImageData& Image, const TOracle& O, const std::vector<std::string>& Names,
                       TOpen Open)
{
    std::vector<TTacticsEntryCheck> Rows;
    if (!Outcome(TacticsRefusals(Names, Open), "check", [&] { Rows = CheckTacticsEntries(Image); }))
        return;
    // One row per tactics name, so R below advances only on entries whose upper-cased name holds
    // ".TAC" and must end at Rows.size().
    FUZZ_REQUIRE(Rows.size() == Names.size(), "the check saw other entries");
    // References are counted over the raw image bytes, independently of the rows under test.
    const std::map<std::string, size_t> References = CountReferences(Image.Data);
    std::map<std::string, size_t> FirstOfName; // position from 1
    size_t R = 0;
    for (size_t I = 0; I < O.Entries.size(); ++I) {
        const TOracleEntry& E = O.Entries[I];
        // Only a tactics entry can hide a tactics entry (same name).
        if (E.Upper.find(".TAC") == std::string::npos)
            continue;
        // emplace keeps the first position recorded for a name: tactics entries at positions 2 and
        // 5 with the same upper name give HiddenBy 0 for the first and 2 for the second, positions
        // counting every entry.
        const size_t First = FirstOfName.emplace(E.Upper, I + 1).first->second;
        CheckRow(Rows[R++], E, O, I + 1, First == I + 1 ? 0 : First, References);
    }
}

void CheckExtraction(const TAdfImageData& Image, const TOracle& O, TOpen Open, const std::string& Selected)
{
    TRefusals Refusals;
    // The entry is looked up only when the image is expected to open, so Index stays -1 otherwise.
    const int Index = Refusals.AddOpen(Open) ? O.Find(Selected) : -1;
    if (Open == TOpen::Ok && Index < 0)
        Refusals.Add(TRefusals::Range, "Cannot find Tactics file " + Selected + " in ADF File");
    if (Index >= 0) {
        // Only the size and outside bits refuse extraction; name problems do not, and data past
        // the end is expected as a past-end refusal rather than a range message.
        const unsigned Problems = OracleDataProblems(O.Entries[Index], O.Count);
        if (Problems & epSize)
            Refusals.Add(TRefusals::Range, "ADF File " + Selected + " is an invalid Tactics file");
        if (Problems & epOutside)
            Refusals.AddPastEnd();
    }
    tTactics Extracted;
    if (Outcome(Refusals, "extraction of " + Selected, [&] { Extracted = ExtractTactics(Image, Selected); }))
        FUZZ_REQUIRE(ImageHolds(Image.Data, O.Entries[Index].Start * 32u, &Extracted, TacSize),
                     "the extracted bytes differ from the entry's");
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
    // Kept across inputs; DecodeImage refills Data for each input, and the oracle below is
    // likewise reused.
    static TAdfImageData Image{ImagePath, {}};
    DecodeImage(Data, Size, Image.Data);
    static TOracle Oracle;
    ReadOracle(Image.Data, Oracle);
    const TOracle& O = Oracle;
    // Worked out once from the oracle and shared by every check but validation.
    const TOpen Open = ExpectedOpen(O);

    CheckValidation(Image, O);
    CheckListing(Image, O, Open);
    // The same oracle names drive both the tactics listing and the per-entry check.
    const std::vector<std::string> Names = O.TacticsNames();
    CheckTacticsListing(Image, Names, Open);
    CheckTacticsCheck(Image, O, Names, Open);
    // The name is either raw input bytes or one of the image's entry names, possibly lower-cased.
    CheckExtraction(Image, O, Open, Selection.Name(O));
    return 0;
}
