// The command-line tool's text form of a tactics set, read from any bytes:
// either refused with the tool's own error naming the source, or read into a
// set that writes back to text which reads back to the same set.
#include "FuzzSupport.h"

#include "tactics/TacticsJson.h"
#include "platform/Errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    const std::string Text(reinterpret_cast<const char*>(Data), Size);
    tTactics T;
    try {
        T = TacticsFromJson(Text, "in.json");
    } catch (const EFOpenError& E) {
        FUZZ_REQUIRE(std::string(E.what()).rfind("in.json", 0) == 0, E.what());
        Trace(std::string("refused: ") + E.what());
        return 0;
    } catch (const std::exception& E) {
        FUZZ_REQUIRE(false, std::string("unexpected error: ") + E.what());
    }
    Trace("read");
    const std::string Again = TacticsToJson(T);
    tTactics Back;
    try {
        Back = TacticsFromJson(Again, "again.json");
    } catch (const std::exception& E) {
        FUZZ_REQUIRE(false, std::string("the tool's own text was refused: ") + E.what());
    }
    FUZZ_REQUIRE(Back == T, "the text did not read back to the same set");
    FUZZ_REQUIRE(TacticsToJson(Back) == Again, "writing the same set twice gave different text");
    return 0;
}
