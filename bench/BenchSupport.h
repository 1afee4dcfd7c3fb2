// What the benchmarks share: a scratch folder, plain POSIX file helpers for
// the baselines, and the ratios printed after the run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

// A folder made on first use, removed (with its files) at exit.
const std::string& BenchDir();
std::string BenchPath(const std::string& Name);

void PutFile(const std::string& Path, const Bytes& Data);
Bytes GetFile(const std::string& Path);

// The baselines: what any careful program does to replace a file durably.
// Reads Source, writes a temporary file beside Target, syncs it, renames it
// over Target; with SyncFolder also syncs the folder, so that the rename
// itself survives a crash (the program's own writes do that too).
void DurableCopy(const std::string& Source, const std::string& Target, bool SyncFolder = false);
// Writes the bytes to a temporary file beside Target, syncs, renames.
void DurableWrite(const std::string& Target, const void* Data, size_t Size, bool SyncFolder = false);

// A ratio to print after the run: Numerator's time over Denominator's (names
// as Google Benchmark reports them), with the target it must meet (0: none).
struct TRatio {
    std::string Label;
    std::string Numerator;
    std::string Denominator;
    double Target;
};
void AddRatio(const TRatio& Ratio);

// An absolute budget: Name's time must stay under BudgetNs.
struct TBudget {
    std::string Label;
    std::string Name;
    double BudgetNs;
};
void AddBudget(const TBudget& Budget);
