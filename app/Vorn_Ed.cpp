// The program start: the application, the dialogs module, the main window and
// its command line, then the event loop until the main window closes.
#include "DataMod.h"
#include "Main.h"
#include "platform/Ui.h"

#include <memory>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    TApplication Application(argc, argv);

    auto Dialogs = std::make_unique<tmodDialogs>();
    modDialogs = Dialogs.get();
    auto MainForm = std::make_unique<tfrmMain>();
    frmMain = MainForm.get();

    // Qt has taken its own options out of argv; what remains is ours, as bytes.
    std::vector<std::string> Arguments(argv + 1, argv + argc);
    Guarded([&] { frmMain->FormCreate(Arguments); });

    frmMain->show();
    const int Result = Application.exec();
    frmMain = nullptr;
    MainForm.reset();
    modDialogs = nullptr;
    return Result;
}
