// The program start: the application, the dialogs module, the main window and
// its command line, then the event loop until the main window closes.
#include "DataMod.h"
#include "Main.h"
#include "widgets/Ui.h"

#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // The program's argument is the first one, whatever it looks like: Qt is
    // given none of them, so that a file named like one of its options
    // ("-style", "-reverse") reaches the program.
    const std::vector<std::string> Arguments(argv + 1, argv + argc);
    int QtArgc = 1;
    TApplication Application(QtArgc, argv);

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
