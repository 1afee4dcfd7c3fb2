// Qt Gui for the commands that paint: the offscreen platform, so no display
// is needed, and the windows' font for the shirt numbers. The tool never
// shows a window, so the platform is always the offscreen one, whatever the
// environment asks for.
#pragma once

#include <QGuiApplication>

#include <memory>

class TPictureApp {
public:
    TPictureApp();

private:
    // Qt must not read our own arguments as its options.
    int FArgc = 1;
    char FName[9] = "vorn-tac";
    char* FArgv[2] = {FName, nullptr};
    std::unique_ptr<QGuiApplication> FApp;
};
