// The program start: the application, the dialogs module, the main window and
// its command line, then the event loop until the main window closes.
#include "DataMod.h"
#include "FrontDoor.h"
#include "Main.h"
#include "widgets/KeepWork.h"
#include "widgets/Ui.h"
#include "workbench/ShareActions.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

const char Usage[] =
    "usage: vorn-ed [FILE]\n"
    "       vorn-ed -- FILE\n"
    "       vorn-ed --workbench [FILE] [--entry NAME]\n"
    "       vorn-ed --help | --version\n"
    "\n"
    "Edits the tactics of VORN! and puts them on the game's disk image.\n"
    "Without FILE the main menu opens. A FILE whose name holds \".adf\" in any\n"
    "letter case is a disk image of the game's first disk: the maintenance dialog\n"
    "opens on it to extract a tactics file. Any other FILE opens in the tactics\n"
    "editor. Arguments after FILE are ignored; \"--\" first opens a FILE named\n"
    "like an option (vorn-ed -- --help).\n"
    "\n"
    "--workbench opens the workbench alone, the large editor to start from: on\n"
    "FILE (a tactics file, or a disk image, whose entry NAME it opens or lets you\n"
    "pick), or without FILE on a start page of templates, recent files and\n"
    "unsaved work kept from a program that ended.\n";

// Prints Text on standard output; the exit status of the program.
int PrintAndExit(const std::string& Text)
{
    const bool Written = std::fputs(Text.c_str(), stdout) >= 0;
    return std::fflush(stdout) == 0 && Written ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // The program's argument is the first one, whatever it looks like: Qt is
    // given none of them, so that a file named like one of its options
    // ("-style", "-reverse") reaches the program. Only "--help" and
    // "--version" are options, answered without a window, and "--", which
    // makes the next argument the file whatever its name.
    std::vector<std::string> Arguments(argv + 1, argv + argc);
    if (!Arguments.empty() && Arguments.front() == "--help")
        return PrintAndExit(Usage);
    if (!Arguments.empty() && Arguments.front() == "--version")
        return PrintAndExit("vorn-ed " VORN_VERSION "\n");
    const bool Alone = !Arguments.empty() && Arguments.front() == "--workbench";
    if (!Alone && !Arguments.empty() && Arguments.front() == "--")
        Arguments.erase(Arguments.begin());
    int QtArgc = 1;
    TApplication Application(QtArgc, argv);
    KeepWorkOnTermination();
    InstallFrontDoor();
    // A share link's tactic opens in a workbench of its own, untitled.
    SetSharedTacticOpener([](const tTactics& Set, const std::string&) { NewInWorkbench(Set); });
    if (Alone) {
        Arguments.erase(Arguments.begin());
        if (!StartWorkbenchAlone(Arguments))
            return 2;
        return Application.exec();
    }

    auto Dialogs = std::make_unique<tmodDialogs>();
    modDialogs = Dialogs.get();
    auto MainForm = std::make_unique<tfrmMain>();
    frmMain = MainForm.get();

    Guarded([&] { frmMain->FormCreate(Arguments); });

    frmMain->show();
    const int Result = Application.exec();
    frmMain = nullptr;
    MainForm.reset();
    modDialogs = nullptr;
    return Result;
}
