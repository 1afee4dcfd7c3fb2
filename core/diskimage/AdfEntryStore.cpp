/*
 * Load reads the entry, keeps what the image held as the expected state and hands the editor a
 * copy run through ConvertTacticsByteOrder; Save converts a copy back and puts it against that
 * state, which PutTactics refreshes after each write.
 */
#include "AdfEntryStore.h"

#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "platform/Latin1Text.h"
#include "platform/Paths.h"

#include <utility>

TAdfEntryStore::TAdfEntryStore(std::string ImagePath, std::string EntryName)
    : FImagePath(std::move(ImagePath)), FEntryName(std::move(EntryName))
{
}

std::string TAdfEntryStore::DisplayName() const
{
    return Latin1ToUtf8(AsciiLowerCase(FEntryName)) + " in " + AnsiLowerCase(ExtractFileName(FImagePath));
}

void TAdfEntryStore::Load(tTactics& Native)
{
    TTacticsEntryState State = ReadTacticsEntry(FImagePath, FEntryName);
    Native = State.FileOrder;
    ConvertTacticsByteOrder(Native);
    FExpected = std::move(State);
    FLoaded = true;
}

void TAdfEntryStore::Save(const tTactics& Native)
{
    // Without a load there is no expected state to compare against.
    if (!FLoaded)
        throw ERangeError(FormatMessage("Cannot find Tactics file %s in ADF File", FEntryName));
    tTactics FileOrder = Native;
    ConvertTacticsByteOrder(FileOrder);
    PutTactics(FImagePath, FEntryName, FileOrder, FExpected);
}

std::string TAdfEntryStore::OriginPath() const
{
    return ExpandFileName(FImagePath);
}
