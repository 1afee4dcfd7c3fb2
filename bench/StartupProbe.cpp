// Starts a window the way a program does and reports its first paint: writes
// one line to standard output as soon as the window has painted, then quits.
//   vorn_bench_startup empty   an empty Qt window (the baseline)
//   vorn_bench_startup button  a Qt window holding one push button (what
//                              drawing any text costs: the font database)
//   vorn_bench_startup main    the program's own start-up up to the main window
//   vorn_bench_startup main-without-dialogs
//                              the same without creating the file dialogs
//                              module (to see what it costs)
//   vorn_bench_startup workbench [FILE]
//                              the workbench alone on FILE, or its start page
//   vorn_bench_startup bare CHROME
//                              a main window with the workbench's chrome
//                              written to CHROME and nothing in it (the
//                              workbench's baseline)
//   vorn_bench_startup chrome FILE CHROME
//                              opens the workbench on FILE as the first mode
//                              does and, once it has finished opening, writes
//                              its chrome to CHROME (for "bare")
#include "FirstPaint.h"

#include "app/DataMod.h"
#include "app/FrontDoor.h"
#include "app/Main.h"
#include "widgets/KeepWork.h"
#include "widgets/Ui.h"

#include <QApplication>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

void Report()
{
    const char Line[] = "painted\n";
    (void)!write(STDOUT_FILENO, Line, sizeof Line - 1);
    QCoreApplication::quit();
}

int RunEmpty(int argc, char** argv, bool WithButton)
{
    QApplication App(argc, argv);
    TFirstPaint Probe(Report);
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
    TFirstPaint Probe(Report);
    KeepWorkOnTermination();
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

// The workbench on its own, as "vorn-ed --workbench [FILE]" starts it: on
// FILE, or on the start page without one.
int RunWorkbench(int argc, char** argv, const std::vector<std::string>& Arguments)
{
    TApplication App(argc, argv);
    TFirstPaint Probe(Report);
    KeepWorkOnTermination();
    if (!StartWorkbenchAlone(Arguments))
        return 2;
    return App.exec();
}

// The workbench's baseline: its chrome with nothing in it, at the size the
// workbench takes the first time.
int RunBare(int argc, char** argv, const char* ChromeFile)
{
    QApplication App(argc, argv);
    TFirstPaint Probe(Report);
    std::unique_ptr<QMainWindow> Window(MakeBareMainWindow(nullptr, ReadChrome(QString::fromLocal8Bit(ChromeFile))));
    const QRect Screen = Window->screen()->availableGeometry();
    Window->resize(Screen.width() * 3 / 4, Screen.height() * 9 / 10);
    Window->show();
    return App.exec();
}

// Writes the chrome of the workbench on File once it has finished opening
// (its first paint and what follows it).
int RunChrome(int argc, char** argv, const std::string& File, const char* ChromeFile)
{
    TApplication App(argc, argv);
    if (!StartWorkbenchAlone({File}))
        return 2;
    QMainWindow* Bench = nullptr;
    for (QWidget* W : QApplication::topLevelWidgets())
        if (W->objectName() == QLatin1String("Workbench"))
            Bench = qobject_cast<QMainWindow*>(W);
    if (!Bench)
        return 2;
    TFirstPaint Probe([&] {
        QTimer::singleShot(0, [&] {
            WriteChrome(ChromeOf(*Bench), QString::fromLocal8Bit(ChromeFile));
            QCoreApplication::quit();
        });
    });
    Probe.Window = Bench;
    return App.exec();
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
    if (argc >= 2 && std::strcmp(argv[1], "workbench") == 0) {
        int QtArgc = 1;
        return RunWorkbench(QtArgc, argv, std::vector<std::string>(argv + 2, argv + argc));
    }
    if (argc >= 3 && std::strcmp(argv[1], "bare") == 0) {
        int QtArgc = 1;
        return RunBare(QtArgc, argv, argv[2]);
    }
    if (argc >= 4 && std::strcmp(argv[1], "chrome") == 0) {
        int QtArgc = 1;
        return RunChrome(QtArgc, argv, argv[2], argv[3]);
    }
    std::fprintf(stderr, "usage: %s empty|button|main|main-without-dialogs|workbench [FILE]|bare CHROME|chrome FILE CHROME\n",
                 argv[0]);
    return 2;
}
