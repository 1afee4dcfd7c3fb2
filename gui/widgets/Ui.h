// What the windows expect of the platform, on top of Qt Widgets: message
// dialogs with a type and a button set, the hourglass cursor, running modal
// windows, the program font, and the top-level error handler.
//
// Tests answer message dialogs and drive modal windows through the two seams
// SetMessageAnswerer and SetModalRunner; the code that asks runs unchanged.
#pragma once

#include "render/Font.h"

#include <QApplication>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <string>

class QDialog;

// The application's title: the main window's caption and the error box's.
extern const char* const ApplicationTitle;

enum TMsgDlgType { mtInformation, mtConfirmation, mtError };
enum TMsgDlgButtons { mbOK, mbYesNo, mbYesNoCancel };
enum TModalResult { mrNone = 0, mrOk = 1, mrCancel = 2, mrYes = 6, mrNo = 7 };

struct TMessageRequest {
    QString Caption;
    QString Text;
    TMsgDlgType Type;
    TMsgDlgButtons Buttons;
    // A question with buttons of its own (AskChoice): their texts, and the
    // one Enter takes. The answer is the chosen button's index, -1 for Esc.
    QStringList Choices = {};
    int Default = 0;
};

// Answers a message dialog instead of a user; returns a TModalResult.
using TMessageAnswerer = std::function<int(const TMessageRequest&)>;
// Installs an answerer (an empty one restores the real dialogs); returns the
// one it replaces.
TMessageAnswerer SetMessageAnswerer(TMessageAnswerer Answerer);

// Shows a modal message dialog captioned after its type ("Information",
// "Confirm"), centred on the screen; returns the answer.
int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons);
int MessageDlg(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons);
// The same under a caption of its own.
int MessageDlg(const QString& Caption, const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons);

// Asks a question with buttons of its own ("Save", "Discard", "Cancel"),
// Default taking Enter; returns the index of the button chosen, or -1 when
// the box is closed with Esc. Answered by the message answerer in tests.
int AskChoice(const QString& Caption, const QString& Text, const QStringList& Choices, int Default,
              TMsgDlgType Type = mtConfirmation);

// Shows the error box now: captioned with the application title, stop icon,
// one OK button, the message with the full-stop rule applied.
void ShowErrorBox(const std::string& Message);

// Runs a modal window (a file dialog, the editor, the maintenance dialog) and
// returns its result. A test may take the place of the user here.
using TModalRunner = std::function<int(QDialog&)>;
TModalRunner SetModalRunner(TModalRunner Runner);
int RunModal(QDialog& Dialog);

// The hourglass cursor for the life of the object.
class THourglass {
public:
    THourglass();
    ~THourglass();
    THourglass(const THourglass&) = delete;
    THourglass& operator=(const THourglass&) = delete;
};

// Text and path conversion between the core's byte strings and Qt.
QString ToQ(const std::string& S);
std::string FromQ(const QString& S);

// The top-level handler: releases any pointer grab, ignores EAbort, and
// otherwise shows the exception's message in the error box once the current
// event has been handled.
void HandleException(std::exception_ptr Error);

// Runs an event handler's body; an exception that leaves it goes to the
// top-level handler and the program goes on. Every handler of ours runs
// through this, so no exception unwinds through Qt's own frames.
template <typename F>
void Guarded(F&& Body) noexcept
{
    try {
        Body();
    } catch (...) {
        HandleException(std::current_exception());
    }
}

// The windows' side of a wait for a file that another program holds (the
// core's wait hook, installed by TApplication): from half a second on, a modal
// "Waiting for FILE…" box with Cancel keeps the windows painted; Cancel (or
// Esc) gives the wait up, so the save fails quietly (EAbort, nothing written).
bool WaitForFileInWindows(const std::string& Path, double Seconds, bool Ended);


// The application object: the program font, the title, and the last net for
// an exception that still leaves an event handler.
class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* Receiver, QEvent* Event) override;
};
