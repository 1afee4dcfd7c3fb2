// Edit > Blend With...: the set being edited moved part of the way towards
// another (a file or an image entry), shirt by shirt: A + T (B - A). The
// dialog has a slider for T from 0 to 1, a choice of the whole set or the
// state on show, and shows the blend on the pitch while it is open; OK
// applies it as one undo step.
#pragma once

#include "tactics/Common.h"

#include <QDialog>

#include <string>

class QLabel;
class QRadioButton;
class QSlider;
class QDialogButtonBox;
class TWorkbenchHost;

class TBlendDialog : public QDialog {
    Q_OBJECT
public:
    // Steps of the slider from 0 to 1.
    static constexpr int Steps = 100;

    TBlendDialog(TWorkbenchHost& Host, const tTactics& Other, const std::string& Name);
    ~TBlendDialog() override;

    double T() const;
    // The state the blend is kept to, or -1 for the whole set.
    int Scope() const;
    // The set as the blend would leave it, shown on the pitch.
    const tTactics& Preview() const { return FPreview; }

    QSlider* sldT = nullptr;
    QLabel* lblT = nullptr;
    QRadioButton* rbWhole = nullptr;
    QRadioButton* rbState = nullptr;
    QLabel* lblChanges = nullptr; // how many frames the blend changes
    QDialogButtonBox* Buttons = nullptr;

    void done(int Result) override;

private:
    void UpdatePreview();
    // The pitch shows the session's own set again.
    void ShowSession();

    TWorkbenchHost& FHost;
    const tTactics& FOther;
    tTactics FPreview{};
};

// Makes Edit > Blend With... ask for the other set and run the dialog.
void InstallBlendCommand(TWorkbenchHost& Host);
