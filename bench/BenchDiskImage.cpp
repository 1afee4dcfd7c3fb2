// Insertion into and extraction from a 901,120-byte disk image, each beside
// the plain durable write any careful program would do for the same result.
#include "BenchSupport.h"

#include "diskimage/AdfImage.h"
#include "tactics/Common.h"

#include <cstring>

namespace {

void PutWord(Bytes& B, size_t At, unsigned V)
{
    B[At] = static_cast<unsigned char>(V >> 8);
    B[At + 1] = static_cast<unsigned char>(V);
}

void PutEntry(Bytes& B, int Index, const char* Name, unsigned Start, unsigned Size)
{
    const size_t At = FatOffset + FatRecordSize * Index;
    std::memcpy(&B[At], Name, std::strlen(Name));
    PutWord(B, At + 12, Start);
    PutWord(B, At + 14, Size);
}

void PutText(Bytes& B, size_t At, const char* Text)
{
    std::memcpy(&B[At], Text, std::strlen(Text) + 1);
}

// A disk 1 image laid out like the game's: a dozen entries, four of them
// tactics, and references to the tactics spread over the disk.
Bytes GameLikeImage()
{
    Bytes B(AdfImageSize, 0);
    for (size_t I = 0; I < B.size(); ++I)
        B[I] = static_cast<unsigned char>((I * 2654435761u) >> 24); // busy, reference-free data
    std::memset(&B[FatOffset], 0, 16 * 16);
    std::memcpy(&B[FatOffset], "disk1.dsk", 10);
    const char* Names[] = {"aaaaa.tac", "tac02.tac", "tac03.tac", "tac04.tac", "intro.bin", "pitch.iff",
                           "teams.dat", "sound.smp", "menu.iff", "code.bin", "font.fnt", "data.bin"};
    const int Count = 12;
    PutWord(B, FatOffset + 12, Count);
    for (int I = 0; I < Count; ++I)
        PutEntry(B, I + 1, Names[I], 0x100 + I * 0x200, I < 4 ? TacticsFileSize : 8000);
    for (int I = 0; I < 40; ++I)
        PutText(B, 200000 + I * 15000, I % 4 == 0 ? "[disk1]aaaaa.tac" : "[disk1]tac02.tac");
    return B;
}

void BM_DurableCopyImage(benchmark::State& State)
{
    const std::string Image = BenchPath("copy.adf");
    PutFile(Image, GameLikeImage());
    for (auto _ : State)
        DurableCopy(Image, Image);
}
BENCHMARK(BM_DurableCopyImage)->Unit(benchmark::kMillisecond);

void BM_DurableCopyImageSyncFolder(benchmark::State& State)
{
    const std::string Image = BenchPath("copy-folder.adf");
    PutFile(Image, GameLikeImage());
    for (auto _ : State)
        DurableCopy(Image, Image, true);
}
BENCHMARK(BM_DurableCopyImageSyncFolder)->Unit(benchmark::kMillisecond);

void BM_InsertTactics(benchmark::State& State)
{
    const std::string Image = BenchPath("insert.adf");
    const std::string Tactics = BenchPath("insert.tac");
    PutFile(Image, GameLikeImage());
    CreateTacticsFile(Tactics);
    // Each insertion renames the entry; the next one selects it by that name.
    bool Second = false;
    for (auto _ : State) {
        InsertTactics(Image, Second ? "bbbbb.tac" : "aaaaa.tac", Tactics, Second ? "aaaaa" : "bbbbb");
        Second = !Second;
    }
}
BENCHMARK(BM_InsertTactics)->Unit(benchmark::kMillisecond);

// The put: the same image written back with one entry's data replaced,
// keeping its name and references.
void BM_PutTactics(benchmark::State& State)
{
    const std::string Image = BenchPath("put.adf");
    PutFile(Image, GameLikeImage());
    tTactics Tactics;
    FillDefaultTactics(Tactics);
    for (auto _ : State)
        PutTactics(Image, "tac02.tac", Tactics);
}
BENCHMARK(BM_PutTactics)->Unit(benchmark::kMillisecond);

void BM_ExtractTactics(benchmark::State& State)
{
    const std::string Image = BenchPath("extract.adf");
    const std::string Target = BenchPath("extracted.tac");
    PutFile(Image, GameLikeImage());
    for (auto _ : State)
        ExtractTactics(Image, "TAC03.TAC", Target);
}
BENCHMARK(BM_ExtractTactics)->Unit(benchmark::kMicrosecond);

void BM_ListTactics(benchmark::State& State)
{
    const std::string Image = BenchPath("list.adf");
    PutFile(Image, GameLikeImage());
    for (auto _ : State)
        benchmark::DoNotOptimize(ListTacticsEntries(Image));
}
BENCHMARK(BM_ListTactics)->Unit(benchmark::kMicrosecond);

const bool Registered = [] {
    AddRatio({"insertion / durable copy of the image", "BM_InsertTactics", "BM_DurableCopyImage", 1.5});
    AddRatio({"  the same / with the folder synced too", "BM_InsertTactics", "BM_DurableCopyImageSyncFolder", 0});
    AddRatio({"put / durable copy of the image", "BM_PutTactics", "BM_DurableCopyImage", 1.5});
    AddRatio({"  the same / with the folder synced too", "BM_PutTactics", "BM_DurableCopyImageSyncFolder", 0});
    AddRatio({"extraction / durable write of 6,080 bytes", "BM_ExtractTactics", "BM_DurableWrite6080", 0});
    AddRatio({"  the same / with the folder synced too", "BM_ExtractTactics", "BM_DurableWrite6080SyncFolder", 0});
    return true;
}();

} // namespace
