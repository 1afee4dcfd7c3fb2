// What the workbench's parts (play mode, the design aids) need of the
// window they live in, and no more: the window as the parent of their
// actions and dialogs, the session, the pitch, the zone overview and the
// state box. The window implements it; the parts never see the window.
#pragma once

class QComboBox;
class QMainWindow;
class TEditSession;
class TPitchCanvas;
class TZoneOverview;

class TWorkbenchHost {
public:
    virtual QMainWindow& HostWindow() = 0;
    virtual TEditSession& HostSession() = 0;
    virtual TPitchCanvas& HostPitch() = 0;
    virtual TZoneOverview& HostOverview() = 0;
    virtual QComboBox& HostStates() = 0;

protected:
    ~TWorkbenchHost() = default;
};
