// Runs every test inside one application object on the offscreen platform,
// as the windows need one.
#include "widgets/Ui.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Unsaved work that the windows keep goes into a folder of the run's own,
    // never into the state folder of whoever runs the tests.
    std::string State = std::string(getenv("TMPDIR") ? getenv("TMPDIR") : "/tmp") + "/vorn-state-XXXXXX";
    const bool Made = mkdtemp(State.data()) != nullptr;
    if (Made)
        setenv("XDG_STATE_HOME", State.c_str(), 1);
    ::testing::InitGoogleTest(&argc, argv);
    TApplication App(argc, argv);
    const int Result = RUN_ALL_TESTS();
    std::error_code Ignored;
    if (Made)
        std::filesystem::remove_all(State, Ignored);
    return Result;
}
