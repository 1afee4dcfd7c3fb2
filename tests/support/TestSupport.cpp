/*
 * Each answerer class installs its handler through the program's seam when constructed and puts
 * back the handler it replaced when destroyed, so nested objects unwind in reverse order.
 */
#include "TestSupport.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QEventLoop>

MessageAnswers::MessageAnswers(std::deque<int> InitialAnswers) : Answers(std::move(InitialAnswers))
{
    FPrevious = SetMessageAnswerer([this](const TMessageRequest& Request) {
        Asked.push_back(Request);
        if (Answers.empty())
            return static_cast<int>(mrOk);
        const int Answer = Answers.front();
        Answers.pop_front();
        return Answer;
    });
}

MessageAnswers::~MessageAnswers()
{
    SetMessageAnswerer(std::move(FPrevious));
}

std::vector<std::string> MessageAnswers::Texts() const
{
    std::vector<std::string> Result;
    for (const TMessageRequest& R : Asked)
        Result.push_back(R.Text.toStdString());
    return Result;
}

ModalAnswers::ModalAnswers(TModalRunner Runner)
{
    FPrevious = SetModalRunner(std::move(Runner));
}

ModalAnswers::~ModalAnswers()
{
    SetModalRunner(std::move(FPrevious));
}

void ProcessEvents()
{
    // Several passes let events posted by the handlers of earlier events run too.
    for (int I = 0; I < 3; ++I)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int TypeIntoFileDialog(QDialog& Dialog, const std::string& Name)
{
    auto& F = dynamic_cast<QFileDialog&>(Dialog);
    // The result is preset to Rejected so that, if accept refuses the name and the dialog stays
    // open, Rejected is what is returned.
    F.setResult(QDialog::Rejected);
    F.selectFile(ToQ(Name));
    // A direct connection runs accept before the result is read.
    QMetaObject::invokeMethod(&F, "accept", Qt::DirectConnection);
    return F.result();
}
