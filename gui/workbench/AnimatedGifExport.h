// File -> Export -> Animated GIF... in the workbench: a dialog with the
// tool's choices (state, path as zones, pictures a second, speed, hold,
// scale, ball), then the GIF's name; the play on show is painted as the
// tool's `animate` paints it and written through the program's write routine
// (an existing picture is replaced, once the user has said so).
#pragma once

#include "tactics/Animation.h"

#include <QDialog>
#include <QObject>

#include <string>

class QCheckBox;
class QComboBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TWorkbenchHost;

// The choices, for a set and the state on show. Names of its fields for the
// tests: cboState, edtPath, cboFps, spnSpeed, spnHold, spnScale, chkBall,
// lblSummary.
class TAnimatedGifDialog : public QDialog {
    Q_OBJECT
public:
    TAnimatedGifDialog(QWidget* Parent, const tTactics& Tactics, int State);

    // The choices as the fields give them; ERangeError with the field's
    // words for a path that is no zones of the state.
    TAnimationChoices Choices() const;

private:
    void StateChosen();
    void Summarise();

    const tTactics& FTactics;
    QComboBox* cboState;
    QLineEdit* edtPath;
    QComboBox* cboFps;
    QSpinBox* spnSpeed;
    QDoubleSpinBox* spnHold;
    QSpinBox* spnScale;
    QCheckBox* chkBall;
    QLabel* lblSummary;
    QDialogButtonBox* Buttons;
};

class TAnimatedGifExport : public QObject {
    Q_OBJECT
public:
    // Takes the window's Animated GIF command.
    explicit TAnimatedGifExport(TWorkbenchHost& Host);

    void Run();

private:
    TWorkbenchHost& FHost;
};
