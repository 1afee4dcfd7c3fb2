// Opening, validating and listing a disk image of any bytes, and extracting an
// entry from it: every outcome is the one the directory format gives, the
// image file is never changed, and a refused extraction leaves the target
// file as it was.
#include "FuzzSelection.h"

#include "diskimage/AdfImage.h"
#include "platform/Errors.h"

namespace {

// What opening and reading the directory must end in; empty when it succeeds.
enum class TOpen { Ok, NotValid, NoFiles, PastEnd };

TOpen ExpectedOpen(const TOracle& O)
{
    if (!O.Valid)
        return TOpen::NotValid;
    if (O.Count == 0)
        return TOpen::NoFiles;
    if (!O.DirInside)
        return TOpen::PastEnd;
    return TOpen::Ok;
}

// Checks that the error raised is the one the opening must end in.
void CheckOpenError(const std::exception& E, TOpen Expected, const std::string& Path)
{
    switch (Expected) {
    case TOpen::NotValid:
        FUZZ_REQUIRE(dynamic_cast<const EFOpenError*>(&E) &&
                         E.what() == Path + " is not a valid ADF file of VORN! Disk 1",
                     E.what());
        break;
    case TOpen::NoFiles:
        FUZZ_REQUIRE(dynamic_cast<const EFOpenError*>(&E) && std::string(E.what()) == "ADF File contains no files!",
                     E.what());
        break;
    case TOpen::PastEnd: {
        const auto* Io = dynamic_cast<const EInOutError*>(&E);
        FUZZ_REQUIRE(Io && Io->ErrorCode() == 100, E.what());
        break;
    }
    case TOpen::Ok:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    TSelection Selection;
    Selection.Take(Data, Size);
    static Bytes Image;
    DecodeImage(Data, Size, Image);
    const TOracle O = ReadOracle(Image);
    const TOpen Expected = ExpectedOpen(O);
    const std::string Path = ScratchPath("disk1.adf");
    PutFile(Path, Image);

    // Every entry, as stored.
    try {
        const std::vector<TAdfEntry> Entries = ListAdfEntries(Path);
        FUZZ_REQUIRE(Expected == TOpen::Ok, "an unusable image was listed");
        FUZZ_REQUIRE(Entries.size() == O.Entries.size(), "wrong number of entries");
        for (size_t I = 0; I < Entries.size(); ++I)
            FUZZ_REQUIRE(Entries[I].Name == O.Entries[I].Name && Entries[I].Start == O.Entries[I].Start &&
                             Entries[I].Size == O.Entries[I].Size,
                         "entry " + std::to_string(I + 1) + " read wrongly");
    } catch (const std::exception& E) {
        FUZZ_REQUIRE(IsProgramError(E), E.what());
        FUZZ_REQUIRE(Expected != TOpen::Ok, std::string("a usable image was refused: ") + E.what());
        CheckOpenError(E, Expected, Path);
    }

    // The tactics entries, as the dialog lists them.
    const std::vector<std::string> Names = O.TacticsNames();
    try {
        const std::vector<std::string> Listed = ListTacticsEntries(Path);
        FUZZ_REQUIRE(Expected == TOpen::Ok && !Names.empty(), "an image without tactics was listed");
        FUZZ_REQUIRE(Listed == Names, "the tactics entries were listed wrongly");
    } catch (const std::exception& E) {
        FUZZ_REQUIRE(IsProgramError(E), E.what());
        CheckOpenError(E, Expected, Path);
        if (Expected == TOpen::Ok) {
            FUZZ_REQUIRE(Names.empty(), std::string("a listing failed: ") + E.what());
            FUZZ_REQUIRE(E.what() == "Unable to find any Tactics files in " + Path, E.what());
        }
    }

    // The check of the tactics entries.
    try {
        const std::vector<TTacticsEntryCheck> Rows = CheckTacticsEntries(Path);
        FUZZ_REQUIRE(Expected == TOpen::Ok && Rows.size() == Names.size(), "the check saw other entries");
        size_t R = 0;
        for (const TOracleEntry& E : O.Entries) {
            if (E.Upper.find(".TAC") == std::string::npos)
                continue;
            const TTacticsEntryCheck& Row = Rows[R++];
            const bool Inside = E.Start * 32u + E.Size <= ImageSize;
            const bool OverDirectory = E.Start * 32u < 1040u + 16u * O.Count && E.Start * 32u + TacSize > 1024u;
            FUZZ_REQUIRE(Row.Name == E.Upper && Row.Start == E.Start && Row.Size == E.Size &&
                             Row.SizeIsTactics == (E.Size == TacSize) && Row.DataInside == Inside &&
                             Row.NineCharacters == (E.Name.size() == 9) && Row.DataOverDirectory == OverDirectory &&
                             Row.Replaceable == (E.Size == TacSize && E.Start * 32u + TacSize <= ImageSize &&
                                                 !OverDirectory && E.Name.size() >= 9),
                         "check row of " + E.Upper);
            FUZZ_REQUIRE(Row.References == CountReferences(Image, E.Upper), "references of " + E.Upper);
        }
    } catch (const std::exception& E) {
        FUZZ_REQUIRE(IsProgramError(E), E.what());
        CheckOpenError(E, Expected, Path);
        if (Expected == TOpen::Ok)
            FUZZ_REQUIRE(Names.empty(), std::string("the check failed: ") + E.what());
    }

    // Extraction of the selected entry into an existing file.
    const std::string Selected = Selection.Name(O);
    const std::string Target = ScratchPath("out.tac");
    const Bytes Previous{'o', 'l', 'd'};
    PutFile(Target, Previous);
    const int Index = Expected == TOpen::Ok ? O.Find(Selected) : -1;
    const bool CanExtract = Index >= 0 && O.Entries[Index].Size == TacSize &&
                            O.Entries[Index].Start * 32u + TacSize <= ImageSize;
    try {
        ExtractTactics(Path, Selected, Target);
        Trace("extracted " + Selected);
        FUZZ_REQUIRE(CanExtract, "an entry that cannot be extracted was extracted");
        const size_t From = O.Entries[Index].Start * 32u;
        FUZZ_REQUIRE(GetFile(Target) == Bytes(Image.begin() + From, Image.begin() + From + TacSize),
                     "the extracted bytes differ from the entry's");
    } catch (const std::exception& E) {
        FUZZ_REQUIRE(IsProgramError(E), E.what());
        Trace(std::string("extraction refused: ") + E.what());
        FUZZ_REQUIRE(!CanExtract, std::string("an extraction failed: ") + E.what());
        CheckOpenError(E, Expected, Path);
        if (Expected == TOpen::Ok && Index < 0)
            FUZZ_REQUIRE(E.what() == "Cannot find Tactics file " + Selected + " in ADF File", E.what());
        FUZZ_REQUIRE(GetFile(Target) == Previous, "a refused extraction changed the target file");
    }

    FUZZ_REQUIRE(FileHolds(Path, Image), "the image file changed");
    FUZZ_REQUIRE(ScratchNames() == (std::vector<std::string>{"disk1.adf", "out.tac"}), "stray files");
    return 0;
}
