// File -> Animated GIF... in the workbench: the dialog's choices give the
// bytes `vorn-tac animate` gives for the same choices; a GIF that exists is
// replaced once the user says so; choices that make no GIF say why and
// cannot be exported.
#include "WorkbenchFixture.h"

#include "tactics/Templates.h"
#include "workbench/AnimatedGifExport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>

namespace {

// Each test opens a template in the workbench and compares the GIF the dialog exports with the
// output of the command-line tool run on the same opened file.
class AnimatedGifExportTest : public WorkbenchFixture {
protected:
    void OpenBench()
    {
        Open(MakeTemplate(0), "attack.tac");
        PressF6(true);
    }

    // The tool's GIF for the same file and choices.
    Bytes ToolGif(const QStringList& Options)
    {
        const std::string Out = Dir / "tool.gif";
        QProcess Tool;
        Tool.start(QStringLiteral(VORN_TAC_PATH),
                   QStringList{QStringLiteral("animate"), ToQ(File), QStringLiteral("-o"), ToQ(Out)} + Options);
        EXPECT_TRUE(Tool.waitForFinished(60000));
        EXPECT_EQ(Tool.exitCode(), 0) << Tool.readAllStandardError().toStdString();
        return ReadBytes(Out);
    }

    // Runs Animated GIF...: Choose fills the dialog, the GIF is named Name.
    void Export(const std::function<void(TAnimatedGifDialog&)>& Choose, const std::string& Name)
    {
        // One runner serves both modal windows in turn: the choices dialog, which Choose fills and
        // which is then accepted, and then the file dialog, which the name is typed into; any
        // other dialog fails the test and is rejected.
        ModalAnswers Answer([&](QDialog& D) {
            if (auto* Choices = qobject_cast<TAnimatedGifDialog*>(&D)) {
                Choose(*Choices);
                return int(QDialog::Accepted);
            }
            auto* Files = qobject_cast<QFileDialog*>(&D);
            EXPECT_NE(Files, nullptr);
            return Files ? TypeIntoFileDialog(*Files, Name) : int(QDialog::Rejected);
        });
        // The callers read the GIF straight after this call, so the export must be finished when
        // the trigger returns.
        Bench->Action(TCommandId::AnimatedGif)->trigger();
    }

    template <typename T>
    static T* Field(QDialog& D, const char* Name)
    {
        // A missing child is reported with its object name, and null is still returned.
        T* W = D.findChild<T*>(QString::fromLatin1(Name));
        EXPECT_NE(W, nullptr) << Name;
        return W;
    }
};

} // namespace

TEST_F(AnimatedGifExportTest, TheDialogsChoicesGiveTheToolsBytes)
{
    OpenBench();
    // The dialog must open on the state on show, index 3, which the first set of choices checks.
    Editor->Session().ChooseState(3);
    EXPECT_GE(Bench->Action(TCommandId::AnimatedGif)->associatedObjects().size(), 2) << "the window and a menu";

    // The state on show, every zone of it in order, the tool's defaults.
    Export(
        [&](TAnimatedGifDialog& D) {
            EXPECT_EQ(Field<QComboBox>(D, "cboState")->currentIndex(), 3);
            // State 3's default path is all twelve zones in order; the tool, given only --state 3,
            // is expected to make the same GIF.
            EXPECT_EQ(Field<QLineEdit>(D, "edtPath")->text(), "1,2,3,4,5,6,7,8,9,10,11,12");
            EXPECT_EQ(Field<QComboBox>(D, "cboFps")->currentText(), "25");
            EXPECT_EQ(Field<QSpinBox>(D, "spnSpeed")->value(), 400);
            EXPECT_EQ(Field<QDoubleSpinBox>(D, "spnHold")->value(), 0.5);
            EXPECT_EQ(Field<QSpinBox>(D, "spnScale")->value(), 1);
            EXPECT_TRUE(Field<QCheckBox>(D, "chkBall")->isChecked());
        },
        Dir / "a.gif");
    EXPECT_EQ(ReadBytes(Dir / "a.gif"), ToolGif({"--state", "3"}));

    // Other choices; the state chosen in the dialog starts its own path.
    Export(
        [&](TAnimatedGifDialog& D) {
            Field<QComboBox>(D, "cboState")->setCurrentIndex(12);
            EXPECT_EQ(Field<QLineEdit>(D, "edtPath")->text(), "1,2");
            // The state goes back to 0 before the path is typed, because choosing a state rewrites
            // the path field, as the "1,2" for state 12 shows.
            Field<QComboBox>(D, "cboState")->setCurrentIndex(0);
            // Spaces after the commas are accepted; the tool gets the same zones without them.
            Field<QLineEdit>(D, "edtPath")->setText(QStringLiteral("9, 10,6,2"));
            Field<QComboBox>(D, "cboFps")->setCurrentIndex(0);
            Field<QSpinBox>(D, "spnSpeed")->setValue(800);
            Field<QDoubleSpinBox>(D, "spnHold")->setValue(0.3);
            Field<QSpinBox>(D, "spnScale")->setValue(2);
            Field<QCheckBox>(D, "chkBall")->setChecked(false);
            // Scale 2 doubles the picture: the scale-1 size 254 × 366 in the last test becomes 508
            // × 732.
            EXPECT_TRUE(Field<QLabel>(D, "lblSummary")->text().contains("508 \u00d7 732 pixels"))
                << Field<QLabel>(D, "lblSummary")->text().toStdString();
        },
        Dir / "b");
    // The name "b" was typed without an extension, and the GIF is read back as b.gif; the first
    // fps entry is passed to the tool as 10.
    EXPECT_EQ(ReadBytes(Dir / "b.gif"),
              ToolGif({"--path", "9,10,6,2", "--fps", "10", "--speed", "800", "--hold", "0.3", "--scale", "2",
                       "--no-ball"}));
}

TEST_F(AnimatedGifExportTest, AnExistingGifIsReplacedOnlyWhenTheUserSaysSo)
{
    OpenBench();
    WriteBytes(Dir / "old.gif", Bytes{'o', 'l', 'd'});
    // A one-zone path, which the tool is given as --path 4 at the end of the test.
    const auto Short = [&](TAnimatedGifDialog& D) { Field<QLineEdit>(D, "edtPath")->setText(QStringLiteral("4")); };
    {
        MessageAnswers No({mrNo});
        Export(Short, Dir / "old.gif");
        // Exactly one question is asked, and it names the file without its folder.
        EXPECT_EQ(No.Texts(), (std::vector<std::string>{"old.gif already exists.\nDo you want to replace it?"}));
    }
    EXPECT_EQ(ReadBytes(Dir / "old.gif"), (Bytes{'o', 'l', 'd'}));
    {
        MessageAnswers Yes({mrYes});
        Export(Short, Dir / "old.gif");
    }
    EXPECT_EQ(ReadBytes(Dir / "old.gif"), ToolGif({"--path", "4"}));
}

TEST_F(AnimatedGifExportTest, ChoicesThatMakeNoGifSayWhyAndCannotBeExported)
{
    OpenBench();
    // The dialog is built directly rather than through Export, so the summary and the OK button
    // can be read after each change without accepting.
    TAnimatedGifDialog D(Bench, Editor->Session().Working(), 0);
    QPushButton* Ok = Field<QDialogButtonBox>(D, "")->button(QDialogButtonBox::Ok);
    QLabel* Summary = Field<QLabel>(D, "lblSummary");
    EXPECT_TRUE(Ok->isEnabled());
    const struct {
        const char* Path;
        int Speed;
        double Hold;
        const char* Says;
    } Cases[] = {
        {"1,13", 400, 0.5, "Path: '13' is not a zone of \"No Possession\" (1 to 12)"},
        {"", 400, 0.5, "Path: '' is not a zone of \"No Possession\" (1 to 12)"},
        {"1,x", 400, 0.5, "Path: 'x' is not a zone of \"No Possession\" (1 to 12)"},
        {"1,12,1,12,1,12,1,12,1,12,1", 10, 60, "The animation would last over 600 seconds; give a higher speed, a shorter hold or fewer zones."},
    };
    // Each case sets all three fields and only then checks the summary and OK, so the summary must
    // follow every edit with no button pressed.
    for (const auto& C : Cases) {
        Field<QLineEdit>(D, "edtPath")->setText(QString::fromLatin1(C.Path));
        Field<QSpinBox>(D, "spnSpeed")->setValue(C.Speed);
        Field<QDoubleSpinBox>(D, "spnHold")->setValue(C.Hold);
        EXPECT_EQ(Summary->text().toStdString(), C.Says);
        EXPECT_FALSE(Ok->isEnabled()) << C.Path;
    }
    // The hold stays at 60 from the last case; a valid path and speed alone bring OK back.
    Field<QLineEdit>(D, "edtPath")->setText(QStringLiteral("1,12"));
    Field<QSpinBox>(D, "spnSpeed")->setValue(400);
    EXPECT_TRUE(Ok->isEnabled());
    EXPECT_TRUE(Summary->text().endsWith(" pictures of 254 \u00d7 366 pixels, 123.20 seconds"))
        << Summary->text().toStdString();
}
