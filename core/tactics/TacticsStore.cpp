#include "TacticsStore.h"

#include "platform/Paths.h"

#include <utility>

TTacticsFileStore::TTacticsFileStore(std::string FileName) : FFileName(std::move(FileName)) {}

std::string TTacticsFileStore::DisplayName() const
{
    return AnsiLowerCase(ExtractFileName(FFileName));
}

void TTacticsFileStore::Load(tTactics& Native)
{
    LoadTactics(FFileName, Native, /*Swap=*/true);
}

void TTacticsFileStore::Save(const tTactics& Native)
{
    SaveTactics(FFileName, Native);
}
