// Real files in a temporary folder for the tests: no Qt, so that the core's
// tests link the core alone.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Bytes = std::vector<unsigned char>;

// A fresh folder, removed with everything in it at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return FPath; }
    // Path of a name inside the folder.
    std::string operator/(const std::string& Name) const { return FPath + "/" + Name; }

private:
    std::string FPath;
};

void WriteBytes(const std::string& Path, const Bytes& Data);
Bytes ReadBytes(const std::string& Path);
bool Exists(const std::string& Path);
// Names in a folder (without "." and ".."), sorted.
std::vector<std::string> ListDir(const std::string& Path);
// Whether the tests run as a user to whom file permissions apply.
bool PermissionsApply();
