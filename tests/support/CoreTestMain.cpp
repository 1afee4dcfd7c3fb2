// The main of the core's tests. The windows' application object sets the
// user's locale at start-up and the core's case mapping follows it, so the
// core's tests set it the same way.
#include <gtest/gtest.h>

#include <clocale>

int main(int argc, char** argv)
{
    std::setlocale(LC_ALL, "");
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
