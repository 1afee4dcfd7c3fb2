// The text form of a tactics set read back: every wrong shape of JSON is
// refused with the program's own message naming the input and the place.
#include "platform/Errors.h"
#include "support/TestFiles.h"
#include "tactics/Common.h"
#include "tactics/TacticsJson.h"

#include <random>
#include <string>

namespace {

// "ok", or the message TacticsFromJson refuses Text with; any other
// exception fails the test.
std::string Outcome(const std::string& Text)
{
    try {
        TacticsFromJson(Text, "in.json");
        return "ok";
    } catch (const EFOpenError& E) {
        return E.what();
    }
}

// A set's JSON with one frame and one player, the rest of the set left out:
// enough for the shapes below, which fail before anything is missing.
std::string Doc(const std::string& Frames)
{
    return R"({"format": "vorn-tactics", "version": 1, "frames": )" + Frames + "}";
}

} // namespace

TEST(TacticsJson, WrongShapesAreRefusedNamingThePlace)
{
    const std::string Player = R"({"shirt": 2, "x": 1, "y": 2})";
    std::string DeepObjects;
    for (int Level = 0; Level < 65; ++Level)
        DeepObjects += R"({"a":)";
    struct Row {
        std::string Text;
        std::string Message; // after "in.json: "
    };
    const Row Rows[] = {
        // A key given twice where the document has no set's shape.
        {R"({"frames": {"a": {"x":1,"x":2}}})", R"(/frames/a: "x" appears twice)"},
        {R"({"frames": {"x":1,"x":2}})", R"(/frames: "x" appears twice)"},
        {R"({"frames": [[{"x":1,"x":2}]]})", R"(/frames/0/0: "x" appears twice)"},
        {R"({"frames": [{"players": {"a": {"x":1,"x":2}}}]})", R"(/frames/0/players/a: "x" appears twice)"},
        {R"({"frames": [{"players": [[1, {"x":1,"x":2}]]}]})", R"(/frames/0/players/0/1: "x" appears twice)"},
        // ... and where a later key replaced the list it lies in.
        {R"({"frames": [{"a":1,"a":2}], "frames": 5})", R"(/frames/0: "a" appears twice)"},
        {R"({"frames": [{"frame":1, "players":[{"a":1,"a":2}]}], "frames": [5]})",
         R"(/frames/0/players/0: "a" appears twice)"},
        {R"([{"a":1,"a":2}])", R"(/0: "a" appears twice)"},
        // ... and where it has.
        {Doc(R"([{"frame": 3, "players": [{"shirt": 2, "x": 1, "x": 2}]}])"), R"(frame 3, shirt 2: "x" appears twice)"},
        {Doc(R"([{"frame": 3, "frame": 4}])"), R"(entry 1 of "frames": "frame" appears twice)"},
        // An object where a list belongs.
        {Doc(R"({"a": 1})"), R"("frames" is not a list)"},
        {Doc(R"([{"frame": 1, "players": {"a": 1}}])"), R"(frame 1: "players" is not a list)"},
        // A list where an object belongs.
        {"[1, 2]", "not a tactics object"},
        {Doc("[[1]]"), R"(entry 1 of "frames" is not an object)"},
        {Doc(R"([{"frame": 1, "players": [[2, 1, 2]]}])"), R"(frame 1: player 1 of "players" is not an object)"},
        // A string, a list or an object for a number.
        {Doc(R"([{"frame": "1"}])"), R"(entry 1 of "frames": "frame" is not a number)"},
        {Doc(R"([{"frame": [1]}])"), R"(entry 1 of "frames": "frame" is not a number)"},
        {Doc(R"([{"frame": 1, "players": [{"shirt": 2, "x": "1", "y": 2}]}])"), R"(frame 1, shirt 2: "x" is not a number)"},
        {Doc(R"([{"frame": 1, "players": [{"shirt": {}, "x": 1, "y": 2}]}])"),
         R"(frame 1, player 1: "shirt" is not a number)"},
        {Doc(R"([{"frame": 1, "zone": "1", "players": [)" + Player + "]}]"), R"(frame 1: "zone" is not a number)"},
        {R"({"format": "vorn-tactics", "version": "1"})", R"("version" is not 1, the only version known)"},
        // A number beyond what the reader holds.
        {Doc(R"([{"frame": 1e400}])"), "not valid JSON: a number out of range at /frames/0/frame"},
        {"[[1], [2, -1e400]]", "not valid JSON: a number out of range at /1/1"},
        {"1e999", "not valid JSON: a number out of range at the top level"},
        // Anything after the value is refused, a NUL byte and what follows too.
        {"[1] [2]", "not valid JSON: unexpected '['; expected end of input at line 1, column 5"},
        {std::string("[1]\0x", 5), "not valid JSON: unexpected NUL byte; expected end of input at line 1, column 4"},
        {std::string("[1]\n\0", 5), "not valid JSON: unexpected NUL byte; expected end of input at line 2, column 1"},
        {std::string("[1,\0]", 5), "not valid JSON: unexpected NUL byte at line 1, column 4"},
        // Nesting deeper than any set needs.
        {std::string(64, '[') + std::string(64, ']'), "not a tactics object"},
        {"[\"[\", " + std::string(65, '['), "not valid JSON: lists and objects nested deeper than 64 levels at line 1, column 70"},
        {DeepObjects, "not valid JSON: lists and objects nested deeper than 64 levels at line 1, column 321"},
    };
    for (const Row& R : Rows)
        EXPECT_EQ(Outcome(R.Text), "in.json: " + R.Message) << R.Text;
}

// Any text made from a set's JSON by swapping brackets, quoting numbers or
// repeating keys is read or refused with the program's own message.
TEST(TacticsJson, MangledSetsAreReadOrRefusedNeverThrownAtRaw)
{
    tTactics T;
    FillDefaultTactics(T);
    const std::string Good = TacticsToJson(T);
    ASSERT_EQ(Outcome(Good), "ok");
    std::mt19937 Random(18);
    for (int Round = 0; Round < 400; ++Round) {
        std::string Text = Good;
        const int Changes = 1 + static_cast<int>(Random() % 4);
        for (int C = 0; C < Changes; ++C) {
            size_t At = Random() % Text.size();
            switch (Random() % 5) {
            case 0: // a bracket of the other kind
                At = Text.find_first_of("[]{}", At);
                if (At != std::string::npos)
                    Text[At] = "{}[]"[std::string("[]{}").find(Text[At])];
                break;
            case 1: // a number quoted
                At = Text.find_first_of("0123456789", At);
                if (At != std::string::npos)
                    Text.insert(At, "\""), Text.insert(Text.find_first_not_of("0123456789", At + 1), "\"");
                break;
            case 2: // a key repeated
                At = Text.find("\"x\": ", At);
                if (At != std::string::npos)
                    Text.insert(At, "\"x\": 5, ");
                break;
            case 3: // a value that is a list or an object
                At = Text.find(": ", At);
                if (At != std::string::npos)
                    Text.insert(At + 2, Random() % 2 ? "[1, " : "{\"a\": 1, \"a\": ");
                break;
            default: // a number too large
                At = Text.find_first_of("0123456789", At);
                if (At != std::string::npos)
                    Text.insert(At, "9e999");
                break;
            }
        }
        const std::string Got = Outcome(Text);
        EXPECT_TRUE(Got == "ok" || Got.rfind("in.json: ", 0) == 0) << Got << "\n" << Text;
    }
}
