// What the fuzz targets share: a private scratch folder for the targets that
// go through real files (loading and saving a tactics file), and a check that
// stops the run with a message when a promise is broken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

// A folder made once per process, removed when the process ends.
const std::string& ScratchDir();
// Path of a name in the scratch folder.
std::string ScratchPath(const std::string& Name);

// Plain POSIX file access, independent of the code under test.
void PutFile(const std::string& Path, const unsigned char* Data, size_t Size);
inline void PutFile(const std::string& Path, const Bytes& Data) { PutFile(Path, Data.data(), Data.size()); }
Bytes GetFile(const std::string& Path);
// Whether the file holds exactly these bytes (read in blocks, nothing kept).
bool FileHolds(const std::string& Path, const Bytes& Data);
bool FileThere(const std::string& Path);
void RemoveFile(const std::string& Path);
// Names in the scratch folder, to catch stray temporary files.
std::vector<std::string> ScratchNames();

// With VORN_FUZZ_TRACE set in the environment, prints one line per input
// saying how it ended (to see what a seed exercises).
void Trace(const std::string& Line);

// Stops the run (libFuzzer saves the input) when Condition is false.
#define FUZZ_REQUIRE(Condition, What) \
    ((Condition) ? (void)0 : FuzzFailure(__FILE__, __LINE__, #Condition, What))
[[noreturn]] void FuzzFailure(const char* File, int Line, const char* Condition, const std::string& What);
