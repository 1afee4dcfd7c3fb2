/*
 * Checks the main window's fixed layout, its logo and its keyboard handling, then runs each button
 * command with every modal window answered by a scripted User and every message box captured. The
 * fixture points the globals modDialogs and frmMain at its own dialogs module and form for each
 * test. It resets them afterwards and restores the starting directory. ModalAnswers and
 * MessageAnswers intercept windows only while they are alive, so each test declares them before
 * clicking.
 */
#include "app/DataMod.h"
#include "app/Main.h"
#include "platform/FileIO.h"
#include "support/TestSupport.h"

#include <QFileDialog>
#include <QFrame>
#include <QFontInfo>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

namespace {

// TearDown runs before the members are destroyed, so the globals are cleared while Form and
// Dialogs still exist.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        modDialogs = &Dialogs;
        frmMain = &Form;
    }
    void TearDown() override
    {
        SetCurrentDir(StartDir);
        frmMain = nullptr;
        modDialogs = nullptr;
    }

    // Members initialise in declaration order, so this records the directory before the dialogs
    // module or the form is built.
    std::string StartDir = GetCurrentDir();
    tmodDialogs Dialogs;
    tfrmMain Form;
    TempDir Dir;
};

// Plays the user for every modal window: file dialogs get Name typed and
// accepted (or are cancelled when Name is empty); other windows are recorded
// by class and closed at once.
struct User {
    std::string Name;
    std::vector<std::string> FileDialogs;
    std::vector<std::string> Windows;

    // The lambda captures this, so the User must outlive the ModalAnswers that holds it; each test
    // declares Player first for that reason.
    TModalRunner Runner()
    {
        return [this](QDialog& D) {
            if (auto* F = dynamic_cast<QFileDialog*>(&D)) {
                FileDialogs.push_back(F->windowTitle().toStdString());
                if (Name.empty()) {
                    D.reject();
                    // reject() sets the result to Rejected, so a cancelled file dialog returns the
                    // same value as the other windows.
                    return D.result();
                }
                return TypeIntoFileDialog(D, Name);
            }
            Windows.push_back(D.metaObject()->className());
            return static_cast<int>(QDialog::Rejected);
        };
    }
};

} // namespace

TEST_F(MainWindowTest, LayoutCaptionsAndTabOrder)
{
    EXPECT_EQ(Form.windowTitle(), "VORN! Tactics Editor");
    EXPECT_EQ(Form.size(), QSize(336, 328));
    EXPECT_EQ(Form.minimumSize(), Form.maximumSize()) << "not resizable";
    EXPECT_FALSE(Form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(Form.pnlMenu->geometry(), QRect(8, 8, 320, 312));
    EXPECT_EQ(Form.pnlLogo->geometry(), QRect(16, 16, 290, 60));
    EXPECT_EQ(Form.imgLogo->pixmap().size(), QSize(287, 57));
    EXPECT_EQ(Form.lblMessage->geometry(), QRect(72, 80, 161, 26));
    const struct {
        QPushButton* Button;
        const char* Caption;
        int Top;
    } Rows[] = {
        {Form.btnCreate, "&Create Tactics File", 112}, {Form.btnEdit, "&Edit Tactics File", 152},
        {Form.btnExtract, "Extract &Tactics File", 192}, {Form.btnInsert, "&Insert Tactics File", 232},
        {Form.btnClose, "E&xit", 272},
    };
    // Buttons share a left edge and a 160x25 size, with tops 40 pixels apart; each must pass focus
    // to the next, and the last has no successor to check.
    for (size_t I = 0; I < std::size(Rows); ++I) {
        EXPECT_EQ(Rows[I].Button->text(), Rows[I].Caption);
        EXPECT_EQ(Rows[I].Button->geometry(), QRect(80, Rows[I].Top, 160, 25));
        if (I + 1 < std::size(Rows)) {
            EXPECT_EQ(Rows[I].Button->nextInFocusChain(), Rows[I + 1].Button) << Rows[I].Caption;
        }
    }
    // Edit is the default button, yet the first focus goes to Create, as the check below shows.
    EXPECT_TRUE(Form.btnEdit->isDefault());

    Form.show();
    QApplication::setActiveWindow(&Form);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&Form));
    EXPECT_EQ(QApplication::focusWidget(), Form.btnCreate);
}

// The logo is kept as a picture: it is the one its design draws (mown
// stripes, a touchline, the name in bold), pixel for pixel, wherever that
// design's font is at hand.
TEST_F(MainWindowTest, LogoIsThePictureItsDesignDraws)
{
    QPixmap Drawn(287, 57);
    QPainter P(&Drawn);
    P.setRenderHint(QPainter::Antialiasing);
    // Twelve-pixel bands alternate between two greens every 24 pixels; the last dark band starts
    // at 276 and is clipped at 287.
    for (int X = 0; X < 287; X += 24)
        P.fillRect(X, 0, 12, 57, QColor(0, 128, 0));
    for (int X = 12; X < 287; X += 24)
        P.fillRect(X, 0, 12, 57, QColor(0, 150, 0));
    P.setPen(QPen(Qt::white, 2));
    P.drawLine(0, 50, 286, 50);
    P.drawEllipse(QPoint(250, 50), 22, 22);
    QFont Title(QStringLiteral("DejaVu Sans"));
    Title.setStyleHint(QFont::SansSerif);
    Title.setBold(true);
    Title.setPixelSize(30);
    P.setFont(Title);
    P.setPen(QColor(255, 255, 0));
    P.drawText(QRect(10, 2, 200, 36), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("VORN!"));
    QFont Sub = Title;
    Sub.setPixelSize(12);
    P.setFont(Sub);
    P.setPen(Qt::white);
    P.drawText(QRect(12, 34, 200, 14), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Tactics Editor"));
    P.setBrush(Qt::red);
    P.setPen(Qt::NoPen);
    P.drawEllipse(QPoint(180, 22), 10, 10);
    P.drawEllipse(QPoint(212, 30), 10, 10);
    P.end();
    const QImage Shown = Form.imgLogo->pixmap().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(Shown.size(), QSize(287, 57));
    // The size is asserted before this skip, so a missing font still leaves the dimensions
    // checked.
    if (QFontInfo(Title).family() != QStringLiteral("DejaVu Sans"))
        GTEST_SKIP() << "the logo's font is not installed here";
    EXPECT_EQ(Shown, Drawn.toImage().convertToFormat(QImage::Format_RGB32));
}

TEST_F(MainWindowTest, EnterRunsTheFocusedCommandAndEscExits)
{
    User Player; // cancels every file dialog
    ModalAnswers Modal(Player.Runner());
    Form.show();
    QApplication::setActiveWindow(&Form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    // Focus starts on Create, so Return opens its save dialog, which the User cancels.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(Player.FileDialogs, std::vector<std::string>{"Save Tactics File As"});
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_I, Qt::AltModifier);
    QTest::qWait(300); // an accelerator clicks the button with a short animation
    EXPECT_EQ(Player.FileDialogs.back(), "Select Vorn! Disk1 ADF File");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(Form.isVisible());
}

TEST_F(MainWindowTest, CreateWritesTheDefaultFileThenOpensTheEditor)
{
    User Player;
    // The name has no extension, yet the file read back is fresh.tac.
    Player.Name = Dir / "fresh";
    ModalAnswers Modal(Player.Runner());
    MessageAnswers Messages;
    QTest::mouseClick(Form.btnCreate, Qt::LeftButton);
    ProcessEvents();
    const Bytes B = ReadBytes(Dir / "fresh.tac");
    // Only the size and the first four bytes are compared, not the whole default content.
    ASSERT_EQ(B.size(), 6080u);
    EXPECT_EQ(Bytes(B.begin(), B.begin() + 4), (Bytes{0x00, 0x00, 0x05, 0x60}));
    // The editor opens after the file is written and is recorded and closed at once.
    EXPECT_EQ(Player.Windows, std::vector<std::string>{"tfrmEditor"});
    EXPECT_TRUE(Messages.Asked.empty());
}

TEST_F(MainWindowTest, CancelledCommandsDoNothing)
{
    User Player; // cancels
    ModalAnswers Modal(Player.Runner());
    MessageAnswers Messages;
    // With Name empty, each of the four commands opens exactly one file dialog, cancels it and
    // writes nothing into Dir.
    for (QPushButton* B : {Form.btnCreate, Form.btnEdit, Form.btnExtract, Form.btnInsert})
        QTest::mouseClick(B, Qt::LeftButton);
    ProcessEvents();
    EXPECT_EQ(Player.FileDialogs.size(), 4u);
    EXPECT_TRUE(Player.Windows.empty());
    EXPECT_TRUE(Messages.Asked.empty());
    EXPECT_TRUE(ListDir(Dir.Path()).empty());
}

TEST_F(MainWindowTest, FailedCreateShowsTheErrorAndOpensNothing)
{
    // A user who ignores permissions could write into the read-only directory, and the failure
    // would never happen.
    if (!PermissionsApply())
        GTEST_SKIP() << "permissions do not apply to this user";
    User Player;
    Player.Name = Dir / "ro/new.tac";
    // Mode 0500 gives the owner read and search but no write, so creating new.tac inside it fails.
    ASSERT_EQ(mkdir((Dir / "ro").c_str(), 0500), 0);
    ModalAnswers Modal(Player.Runner());
    MessageAnswers Messages;
    QTest::mouseClick(Form.btnCreate, Qt::LeftButton);
    ProcessEvents();
    ASSERT_EQ(Messages.Asked.size(), 1u);
    EXPECT_EQ(Messages.Asked[0].Caption, "VORN! Tactics Editor");
    EXPECT_EQ(Messages.Asked[0].Type, mtError);
    EXPECT_EQ(Messages.Texts()[0], "File access denied.");
    EXPECT_TRUE(Player.Windows.empty());
}
