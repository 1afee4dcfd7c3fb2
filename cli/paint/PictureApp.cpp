#include "PictureApp.h"

#include "render/Font.h"

#include <cstdio>

namespace {

// Qt's own notices (a missing runtime folder, font fallbacks) mean nothing to
// the user of a command-line tool; only its serious errors are passed on.
void QtMessage(QtMsgType Type, const QMessageLogContext&, const QString& Message)
{
    if (Type == QtCriticalMsg || Type == QtFatalMsg)
        std::fprintf(stderr, "vorn-tac: %s\n", Message.toLocal8Bit().constData());
}

} // namespace

TPictureApp::TPictureApp()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QtMessage);
    FApp = std::make_unique<QGuiApplication>(FArgc, FArgv);
    QGuiApplication::setFont(ProgramFont());
}
