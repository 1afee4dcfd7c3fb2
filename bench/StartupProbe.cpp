// Starts a window the way a program does and reports its first paint: writes
// one line to standard output as soon as the window has painted, then quits.
//   vorn_bench_startup empty   an empty Qt window (the baseline)
//   vorn_bench_startup button  a Qt window holding one push button (what
//                              drawing any text costs: the font database)
//   vorn_bench_startup main    the program's own start-up up to the main window
//   vorn_bench_startup main-without-dialogs
//                              the same without creating the file dialogs
//                              module (to see what it costs)
#include "app/DataMod.h"
#include "app/Main.h"
#include "widgets/Ui.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace {

// Waits for the first paint of a widget of the watched window; the report
// goes out once that paint has finished.
class TFirstPaint : public QObject {
public:
    QWidget* Window = nullptr;

    bool eventFilter(QObject* Receiver, QEvent* Event) override
    {
        if (!FDone && Window && Event->type() == QEvent::Paint && Receiver->isWidgetType() &&
            static_cast<QWidget*>(Receiver)->window() == Window) {
            FDone = true;
            QTimer::singleShot(0, [] {
                const char Line[] = "painted\n";
                (void)!write(STDOUT_FILENO, Line, sizeof Line - 1);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    bool FDone = false;
};

int RunEmpty(int argc, char** argv, bool WithButton)
{
    QApplication App(argc, argv);
    TFirstPaint Probe;
    App.installEventFilter(&Probe);
    QWidget Window;
    Window.resize(336, 328);
    if (WithButton)
        (new QPushButton(QStringLiteral("E&xit"), &Window))->setGeometry(88, 280, 160, 25);
    Probe.Window = &Window;
    Window.show();
    return App.exec();
}

int RunMain(int argc, char** argv, bool WithDialogs)
{
    // The same steps as the program's start.
    TApplication App(argc, argv);
    TFirstPaint Probe;
    App.installEventFilter(&Probe);
    std::unique_ptr<tmodDialogs> Dialogs;
    if (WithDialogs)
        Dialogs = std::make_unique<tmodDialogs>();
    modDialogs = Dialogs.get();
    auto MainForm = std::make_unique<tfrmMain>();
    frmMain = MainForm.get();
    Probe.Window = frmMain;
    frmMain->FormCreate({});
    frmMain->show();
    const int Result = App.exec();
    frmMain = nullptr;
    MainForm.reset();
    modDialogs = nullptr;
    return Result;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "empty") == 0)
        return RunEmpty(argc, argv, false);
    if (argc >= 2 && std::strcmp(argv[1], "button") == 0)
        return RunEmpty(argc, argv, true);
    if (argc >= 2 && std::strcmp(argv[1], "main") == 0)
        return RunMain(argc, argv, true);
    if (argc >= 2 && std::strcmp(argv[1], "main-without-dialogs") == 0)
        return RunMain(argc, argv, false);
    std::fprintf(stderr, "usage: %s empty|button|main|main-without-dialogs\n", argv[0]);
    return 2;
}
