// Helpers shared by the tests: real files in a temporary folder, and the
// answering of message dialogs and modal windows through the program's seams.
#pragma once

#include "TestFiles.h"
#include "widgets/Ui.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

// Answers message dialogs for the life of the object: each question takes the
// next answer from the queue (OK when it is empty) and is recorded.
class MessageAnswers {
public:
    explicit MessageAnswers(std::deque<int> Answers = {});
    ~MessageAnswers();

    std::vector<TMessageRequest> Asked;
    std::deque<int> Answers;

    // The texts asked so far, in order.
    std::vector<std::string> Texts() const;

private:
    TMessageAnswerer FPrevious;
};

// Takes the place of the user for modal windows (file dialogs, the editor,
// the maintenance dialog) for the life of the object.
class ModalAnswers {
public:
    explicit ModalAnswers(TModalRunner Runner);
    ~ModalAnswers();

private:
    TModalRunner FPrevious;
};

// Plays a user who types Name into a file dialog's name box and presses its
// accept button; returns the dialog's result (Accepted, or Rejected when the
// dialog refused the name and stayed open).
int TypeIntoFileDialog(QDialog& Dialog, const std::string& Name);

// Lets queued work run (the error box is shown once the failing handler has
// returned).
void ProcessEvents();
