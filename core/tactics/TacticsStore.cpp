#include "TacticsStore.h"

#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "platform/FileWrite.h"
#include "platform/Paths.h"

#include <cstring>
#include <utility>

namespace {

// How much of a file that took the place of ours is read to compare and to
// replace it; beyond this its replacement is refused ("File access denied").
constexpr size_t ReplaceableSize = 16u << 20;

std::vector<uint8_t> BytesOf(const tTactics& FileOrder)
{
    const auto* P = reinterpret_cast<const uint8_t*>(&FileOrder);
    return std::vector<uint8_t>(P, P + sizeof FileOrder);
}

// The file was found changed: the lock is let go before anyone is asked.
struct TFoundChanged {
    std::vector<uint8_t> Bytes;
};

} // namespace

TTacticsFileStore::TTacticsFileStore(std::string FileName) : FFileName(std::move(FileName)) {}

std::string TTacticsFileStore::DisplayName() const
{
    return AnsiLowerCase(ExtractFileName(FFileName));
}

void TTacticsFileStore::Load(tTactics& Native)
{
    tTactics FileOrder;
    LoadTactics(FFileName, FileOrder, /*Swap=*/false);
    Native = FileOrder;
    SwapTactics(Native);
    FKnown = FileOrder;
    FHasKnown = true;
}

void TTacticsFileStore::Save(const tTactics& Native)
{
    SaveAsking(Native, nullptr);
}

void TTacticsFileStore::SaveAsking(const tTactics& Native, const TReplaceQuestion& Ask)
{
    tTactics FileOrder = Native;
    SwapTactics(FileOrder);
    // A file this store never read or wrote is written as any new save is.
    if (!FHasKnown) {
        WriteFileWhole(FFileName, &FileOrder, sizeof FileOrder);
        FKnown = FileOrder;
        FHasKnown = true;
        return;
    }
    // What the file may hold for the write to go ahead: what was loaded or
    // last saved, then what the user agreed to replace.
    std::vector<uint8_t> Replaceable = BytesOf(FKnown);
    for (;;) {
        try {
            UpdateFileLocked(FFileName, ReplaceableSize, [&](std::vector<uint8_t>& Bytes) {
                if (Bytes != Replaceable)
                    throw TFoundChanged{std::move(Bytes)};
                Bytes = BytesOf(FileOrder);
            });
        } catch (TFoundChanged& Changed) {
            if (!Ask)
                throw Exception(FormatMessage("%s has changed since it was opened: nothing was written", FFileName));
            if (!Ask(DisplayName()))
                throw EAbort();
            Replaceable = std::move(Changed.Bytes);
            continue;
        } catch (const EInOutError& E) {
            // Deleted meanwhile: nothing of anyone's is lost by writing it
            // again. Should a file of that name come first, it is compared.
            if (E.ErrorCode() != 2)
                throw;
            try {
                WriteNewFile(FFileName, &FileOrder, sizeof FileOrder);
            } catch (const EFileExists& Exists) {
                if (!Exists.DanglingLink())
                    continue;
                // The name the user opened is a link whose file went: the
                // file is made again through it, as a first save would.
                WriteFileWhole(FFileName, &FileOrder, sizeof FileOrder);
            }
        }
        break;
    }
    FKnown = FileOrder;
}

std::string TTacticsFileStore::OriginPath() const
{
    return ExpandFileName(FFileName);
}

void TNewDocumentStore::Save(const tTactics&)
{
    throw Exception("Untitled has no file yet: use Save As");
}

TTacticsMemoryStore::TTacticsMemoryStore(const tTactics& FileOrder, std::string Name)
    : FFileOrder(FileOrder), FName(std::move(Name))
{
}

void TTacticsMemoryStore::Load(tTactics& Native)
{
    Native = FFileOrder;
    ConvertTacticsByteOrder(Native);
}

void TTacticsMemoryStore::Save(const tTactics& Native)
{
    FFileOrder = Native;
    ConvertTacticsByteOrder(FFileOrder);
    ++FSaveCount;
}
