// The write routine's seams for the tests: faults injected at its steps, and
// temporary files made with names as on a system without unnamed ones.
#pragma once

#include <cstddef>
#include <functional>

// A seam for the tests: consulted before each write and sync of a file being
// written. It returns 0 to let the step go ahead, or a system error number to
// make it fail; a write whose Count it lowers first writes that many bytes for
// real and then fails (a write that stops part way). Returns the previous one.
enum class TFileStep { Write, Sync };
using TFileFault = std::function<int(TFileStep Step, size_t& Count)>;
TFileFault SetFileFault(TFileFault Fault);
// Another seam: false makes every temporary file a named one, as on a system
// without unnamed files.
void SetUnnamedTemporaries(bool Allowed);
