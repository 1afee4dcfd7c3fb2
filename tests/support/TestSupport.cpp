#include "TestSupport.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QEventLoop>

#include <algorithm>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

TempDir::TempDir()
{
    const char* Base = std::getenv("TMPDIR");
    std::string Template = std::string(Base && *Base ? Base : "/tmp") + "/vorn-test-XXXXXX";
    if (mkdtemp(&Template[0]) == nullptr)
        throw std::runtime_error("cannot make a temporary folder");
    FPath = Template;
}

namespace {

void RemoveTree(const std::string& Path)
{
    struct stat St;
    if (lstat(Path.c_str(), &St) != 0)
        return;
    if (S_ISDIR(St.st_mode)) {
        chmod(Path.c_str(), 0700);
        for (const std::string& Name : ListDir(Path))
            RemoveTree(Path + "/" + Name);
        rmdir(Path.c_str());
    } else {
        unlink(Path.c_str());
    }
}

} // namespace

TempDir::~TempDir()
{
    RemoveTree(FPath);
}

void WriteBytes(const std::string& Path, const Bytes& Data)
{
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    Out.write(reinterpret_cast<const char*>(Data.data()), static_cast<std::streamsize>(Data.size()));
    if (!Out)
        throw std::runtime_error("cannot write " + Path);
}

Bytes ReadBytes(const std::string& Path)
{
    std::ifstream In(Path, std::ios::binary);
    if (!In)
        throw std::runtime_error("cannot read " + Path);
    return Bytes(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}

bool Exists(const std::string& Path)
{
    struct stat St;
    return lstat(Path.c_str(), &St) == 0;
}

std::vector<std::string> ListDir(const std::string& Path)
{
    std::vector<std::string> Names;
    if (DIR* D = opendir(Path.c_str())) {
        while (dirent* E = readdir(D)) {
            const std::string Name = E->d_name;
            if (Name != "." && Name != "..")
                Names.push_back(Name);
        }
        closedir(D);
    }
    std::sort(Names.begin(), Names.end());
    return Names;
}

bool PermissionsApply()
{
    return geteuid() != 0;
}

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
    for (int I = 0; I < 3; ++I)
        QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int TypeIntoFileDialog(QDialog& Dialog, const std::string& Name)
{
    auto& F = dynamic_cast<QFileDialog&>(Dialog);
    F.setResult(QDialog::Rejected);
    F.selectFile(ToQ(Name));
    QMetaObject::invokeMethod(&F, "accept", Qt::DirectConnection);
    return F.result();
}
