// Saving while another program holds the file's lock: after half a second a
// modal box says the editor waits for the file; Esc or Cancel ends the wait
// and the save fails quietly, the editor keeping its work and flags.
#include "EditorFixture.h"

#include "platform/FileIO.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <chrono>
#include <sys/file.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// A child that holds the lock of Path until it is ended.
pid_t HoldLock(const std::string& Path)
{
    int Ready[2];
    if (pipe(Ready) != 0)
        return -1;
    const pid_t Pid = fork();
    if (Pid == 0) {
        const int Fd = open(Path.c_str(), O_RDONLY);
        flock(Fd, LOCK_EX);
        (void)!write(Ready[1], "x", 1);
        for (;;)
            pause();
    }
    char C;
    (void)!read(Ready[0], &C, 1);
    close(Ready[0]);
    close(Ready[1]);
    return Pid;
}

void End(pid_t Pid)
{
    kill(Pid, SIGKILL);
    int Status;
    waitpid(Pid, &Status, 0);
}

class EditorWaitTest : public EditorTest {
protected:
    void SetUp() override { FPrevious = SetWaitHook(WaitForFileInWindows); }
    void TearDown() override
    {
        SetWaitHook(FPrevious);
        EditorTest::TearDown();
    }
    TWaitHook FPrevious;
};

} // namespace

TEST_F(EditorWaitTest, EscOnTheWaitingBoxEndsTheSaveQuietly)
{
    MessageAnswers Answers;
    Open(CentreTactics());
    Drag(Centre, {{140, 200}});
    const std::vector<bool> Before = Buttons();
    ASSERT_TRUE(Editor->FModified);
    const pid_t Holder = HoldLock(File);
    QString Shown;
    std::chrono::steady_clock::duration ShownAfter{};
    const auto Start = std::chrono::steady_clock::now();
    QTimer Poll;
    QObject::connect(&Poll, &QTimer::timeout, [&] {
        auto* Box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!Box || !Shown.isEmpty())
            return;
        Shown = Box->text();
        ShownAfter = std::chrono::steady_clock::now() - Start;
        QTest::keyClick(Box, Qt::Key_Escape);
    });
    Poll.start(50);
    Click(Editor->btnSave);
    Poll.stop();
    QCoreApplication::processEvents();
    End(Holder);
    EXPECT_EQ(Shown, QString::fromUtf8("Waiting for %1\u2026").arg(ToQ(File)));
    EXPECT_GE(ShownAfter, std::chrono::milliseconds(500));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Answers.Texts(), std::vector<std::string>{}) << "an error box was shown";
    EXPECT_EQ(ReadBytes(File), FileImage(Original));
    EXPECT_TRUE(Editor->FModified);
    EXPECT_EQ(Buttons(), Before);
    // Once the holder has gone, Save writes the work that was kept.
    const tPitchPoint Dragged = Working(1);
    Click(Editor->btnSave);
    EXPECT_FALSE(Editor->FModified);
    tTactics Saved = Original;
    Saved.At(1, Editor->FFrame) = Dragged;
    EXPECT_EQ(ReadBytes(File), FileImage(Saved));
}

TEST_F(EditorWaitTest, SaveGoesOnWhenTheHolderLetsGo)
{
    MessageAnswers Answers;
    Open(CentreTactics());
    Drag(Centre, {{140, 200}});
    const pid_t Holder = HoldLock(File);
    bool Seen = false;
    QTimer Poll;
    QObject::connect(&Poll, &QTimer::timeout, [&] {
        if (!Seen && qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            Seen = true;
            End(Holder);
        }
    });
    Poll.start(50);
    Click(Editor->btnSave);
    Poll.stop();
    if (!Seen)
        End(Holder);
    EXPECT_TRUE(Seen);
    EXPECT_FALSE(Editor->FModified);
    EXPECT_NE(ReadBytes(File), FileImage(Original));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(Answers.Texts(), std::vector<std::string>{});
}
