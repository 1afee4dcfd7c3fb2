// vorn-tac-paint: the commands of vorn-tac that paint (render, sheet, animate),
// in a program of their own so that the tool loads Qt only for them. vorn-tac
// runs it in its own place with the same arguments.
#include "cli/Runner.h"
#include "cli/Streams.h"

#include <clocale>
#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    GuardStandardStreams();
    std::setlocale(LC_ALL, "C");
    const TArgs All(argv + 1, argv + argc);
    const TCommand* C = All.empty() ? nullptr : FindCommand(All[0]);
    if (!C || !C->Paints) {
        std::fprintf(stderr, "vorn-tac-paint: run by vorn-tac for its commands render, sheet and animate\n");
        return 2;
    }
    return RunCommand(*C, C->Run, TArgs(All.begin() + 1, All.end()));
}
