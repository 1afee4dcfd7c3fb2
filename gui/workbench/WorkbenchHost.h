// What the workbench's parts (play mode, the design aids) need of the
// window they live in, and no more: the window as the parent of their
// actions and dialogs, the session, the pitch, the zone overview, the
// state box and the window's commands. The window implements it; the parts
// never see the window.
#pragma once

#include <functional>

class QAction;
class QComboBox;
class QMainWindow;
class TEditSession;
class TPitchCanvas;
class TZoneOverview;
enum class TCommandId;

class TWorkbenchHost {
public:
    virtual QMainWindow& HostWindow() = 0;
    virtual TEditSession& HostSession() = 0;
    virtual TPitchCanvas& HostPitch() = 0;
    virtual TZoneOverview& HostOverview() = 0;
    virtual QComboBox& HostStates() = 0;
    // The window's action of a command of the table, which it made.
    virtual QAction* HostAction(TCommandId Id) = 0;
    // Who runs the command in the window's place (a dialog of the part's own).
    virtual void HostSetCommandRun(TCommandId Id, std::function<void()> Run) = 0;
    // Runs the command as its action does: the pointer's gesture ends first.
    virtual void HostRunCommand(TCommandId Id) = 0;

protected:
    ~TWorkbenchHost() = default;
};
