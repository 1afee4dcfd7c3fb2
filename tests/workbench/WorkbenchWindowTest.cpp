// The workbench opened from the editor on the same session: both windows
// follow every change made in either, the editor's buttons as they would be
// after the same change made in the editor; compare, Save As and settings.
#include "WorkbenchFixture.h"
#include "workbench/PitchCanvas.h"
#include "workbench/Workbench.h"
#include "workbench/WorkbenchSettings.h"
#include "workbench/ZoneOverview.h"
#include "tactics/TacticsDiff.h"
#include "tactics/Templates.h"

#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QStatusBar>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <set>

namespace {

class WorkbenchTest : public WorkbenchFixture {
protected:
    // F6 in the editor.
    void OpenBench() { PressF6(false); }

    // The editor's buttons and the workbench's actions say what the
    // session's flags say; both views show the session's state and zone.
    void ExpectViewsFollow(const std::string& Step)
    {
        SCOPED_TRACE(Step);
        TEditSession& S = Editor->Session();
        EXPECT_EQ(Buttons(), (std::vector<bool>{S.HasCopy(), S.Modified(), S.FrameModified()}));
        EXPECT_EQ(Bench->actPasteFrame->isEnabled(), S.HasCopy());
        EXPECT_EQ(Bench->actSave->isEnabled(), S.Modified());
        EXPECT_EQ(Bench->actRestoreFrame->isEnabled(), S.FrameModified());
        EXPECT_EQ(Bench->actUndo->isEnabled(), S.History().CanUndo());
        EXPECT_EQ(Bench->actRedo->isEnabled(), S.History().CanRedo());
        EXPECT_EQ(Editor->lstState->currentRow(), S.StateIndex());
        EXPECT_EQ(Bench->cboState->currentIndex(), S.StateIndex());
        EXPECT_EQ(Bench->Pitch->Frame(), S.Frame());
        EXPECT_EQ(Bench->Overview->Zone(), S.Zone());
        EXPECT_EQ(Bench->windowTitle().contains(QLatin1Char('*')), S.Modified());
        // The working and committed sets differ only in the frame on show,
        // and not at all when the frame is unchanged.
        for (int F = 1; F <= FrameCount; ++F)
            for (int P = 1; P <= PlayerCount; ++P)
                if (F != S.Frame() || !S.FrameModified()) {
                    ASSERT_EQ(S.Working().At(P, F), S.Tactics().At(P, F)) << F << "/" << P;
                }
        // Nothing unsaved: the file holds what is shown.
        if (!S.Modified()) {
            EXPECT_EQ(ReadBytes(File), FileImage(S.Working()));
        }
        EXPECT_EQ(Bench->lblWhere->text(), QStringLiteral("%1 \u00b7 zone %2 \u00b7 frame %3")
                                               .arg(QString::fromLatin1(GameStates[S.StateIndex()].Name))
                                               .arg(S.Zone())
                                               .arg(S.Frame()));
    }

    // A drag of a player of the frame on show, in the workbench, by the
    // pointer's travel in viewport pixels.
    void BenchDrag(int Player, QPoint By)
    {
        TEditSession& S = Editor->Session();
        const QPoint From = Bench->Pitch->ViewportPointOf(S.Working().At(Player, S.Frame())).toPoint();
        QWidget* V = Bench->Pitch->viewport();
        QTest::mousePress(V, Qt::LeftButton, {}, From);
        QTest::mouseMove(V, From + By / 2);
        QTest::mouseMove(V, From + By);
        QTest::mouseRelease(V, Qt::LeftButton, {}, From + By);
    }

};

TEST_F(WorkbenchTest, F6OpensItBesideTheEditorAndCtrlWClosesIt)
{
    Open(InSightTactics(), "W.TAC");
    OpenBench();
    EXPECT_EQ(Bench->parentWidget(), Editor.get());
    EXPECT_FALSE(Bench->isModal());
    EXPECT_EQ(Bench->windowTitle(), QStringLiteral("w.tac \u2014 VORN! Tactics Workbench"));
    EXPECT_EQ(Bench->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
    // Every command is in a menu with its key.
    for (QAction* A : {Bench->actSave, Bench->actSaveAs, Bench->actClose, Bench->actUndo, Bench->actRedo,
                       Bench->actCopyFrame, Bench->actPasteFrame, Bench->actRestoreFrame, Bench->actMirrorFrame,
                       Bench->actMirrorState, Bench->actCopyToAllZones, Bench->actZoomIn, Bench->actZoomOut,
                       Bench->actFit, Bench->actGhost, Bench->actOverview, Bench->actCompare, Bench->actKeys,
                       Bench->actAbout})
        EXPECT_FALSE(A->associatedObjects().size() < 2) << A->text().toStdString(); // the window and a menu

    BenchDrag(3, QPoint(60, -40));
    EXPECT_EQ(Bench->windowTitle(), QStringLiteral("w.tac* \u2014 VORN! Tactics Workbench"));
    EXPECT_TRUE(Editor->btnSave->isEnabled());
    EXPECT_TRUE(Editor->btnRestore->isEnabled());

    // F6 again brings the same window forward.
    QTest::keyClick(Editor.get(), Qt::Key_F6);
    EXPECT_EQ(Editor->FWorkbench, Bench);

    Bench->activateWindow();
    QTest::keyClick(Bench.data(), Qt::Key_W, Qt::ControlModifier);
    ProcessEvents();
    EXPECT_FALSE(Bench);
    EXPECT_TRUE(Editor->isVisible());
    EXPECT_TRUE(Editor->btnSave->isEnabled()); // the change stays in the session
}

// The state box fits its longest state, as a box sized to its contents does,
// in every workbench of the process (its size is measured once).
TEST_F(WorkbenchTest, TheStateBoxFitsItsLongestState)
{
    Open(InSightTactics(), "W.TAC");
    for (int Opening = 0; Opening < 2; ++Opening) {
        OpenBench();
        QComboBox Plain;
        Plain.setFont(Bench->cboState->font());
        for (int I = 0; I < Bench->cboState->count(); ++I)
            Plain.addItem(Bench->cboState->itemText(I));
        Plain.setSizeAdjustPolicy(QComboBox::AdjustToContents);
        EXPECT_EQ(Bench->cboState->sizeHint(), Plain.sizeHint());
        EXPECT_EQ(Bench->cboState->minimumSizeHint(), Plain.minimumSizeHint());
        EXPECT_GE(Bench->cboState->width(), Plain.sizeHint().width());
        EXPECT_EQ(Bench->cboState->count(), GameStateCount);
        Bench->close();
        ProcessEvents();
        ASSERT_FALSE(Bench);
    }
}

// A workbench closed with nothing changed writes no settings: another
// window's newer ones stay. A change is kept as before.
TEST_F(WorkbenchTest, ClosingWithNothingChangedLeavesTheSettingsAlone)
{
    Open(InSightTactics());
    OpenBench();
    Bench->actGhost->trigger();
    Bench->close();
    ProcessEvents();
    const std::string Conf = WorkbenchSettingsPath();
    ASSERT_TRUE(Exists(Conf));

    OpenBench();
    ASSERT_TRUE(Bench->actGhost->isChecked());
    // Another window keeps its settings meanwhile.
    TWorkbenchSettings Other = LoadWorkbenchSettings();
    Other.Ghost = false;
    ASSERT_TRUE(SaveWorkbenchSettings(Other));
    const Bytes Newer = ReadBytes(Conf);
    Bench->close();
    ProcessEvents();
    EXPECT_EQ(ReadBytes(Conf), Newer);

    OpenBench();
    EXPECT_FALSE(Bench->actGhost->isChecked());
    Bench->actGhost->trigger();
    Bench->close();
    ProcessEvents();
    OpenBench();
    EXPECT_TRUE(Bench->actGhost->isChecked());
}

TEST_F(WorkbenchTest, ClosingTheEditorClosesTheWorkbench)
{
    Open(InSightTactics());
    OpenBench();
    Editor.reset();
    EXPECT_FALSE(Bench);
}

TEST_F(WorkbenchTest, BothWindowsFollowARandomRunOfEditsUndosAndRedos)
{
    Open(InSightTactics(), "random.tac");
    OpenBench();
    TEditSession& S = Editor->Session();
    std::mt19937 Random(19);
    MessageAnswers Answers; // Restore Frame's question: OK is neither Yes nor No
    for (int Step = 0; Step < 160; ++Step) {
        const int What = std::uniform_int_distribution<int>(0, 15)(Random);
        const int Player = std::uniform_int_distribution<int>(1, PlayerCount)(Random);
        std::string Name;
        switch (What) {
        case 0:
            Name = "drag in the workbench";
            BenchDrag(Player, QPoint(int(Random() % 61) - 30, int(Random() % 61) - 30));
            break;
        case 1: {
            Name = "drag in the editor";
            const tPitchPoint C = Editor->PitchToScreen(S.Working().At(Player, S.Frame()));
            const QPoint From(C.X, C.Y);
            Drag(From, {From + QPoint(int(Random() % 21) - 10, int(Random() % 21) - 10)});
            break;
        }
        case 2: {
            Name = "zone in the overview";
            const int Zone = 1 + int(Random() % S.ZoneCount());
            QTest::mouseClick(Bench->Overview, Qt::LeftButton, {}, Bench->Overview->ThumbRect(Zone).center());
            break;
        }
        case 3: {
            Name = "state in the workbench";
            const int State = int(Random() % GameStateCount);
            Bench->cboState->setCurrentIndex(State);
            emit Bench->cboState->activated(State);
            break;
        }
        case 4:
            Name = "state in the editor";
            ChooseState(int(Random() % GameStateCount));
            break;
        case 5: Name = "undo in the workbench"; Bench->actUndo->trigger(); break;
        case 6: Name = "redo in the workbench"; Bench->actRedo->trigger(); break;
        case 7: Name = "undo in the editor"; QTest::keyClick(Editor.get(), Qt::Key_Z, Qt::ControlModifier); break;
        case 8: Name = "redo in the editor"; QTest::keyClick(Editor.get(), Qt::Key_Y, Qt::ControlModifier); break;
        case 9: Name = "copy in the workbench"; Bench->actCopyFrame->trigger(); break;
        case 10: Name = "paste in the editor"; Click(Editor->btnPaste); break;
        case 11: Name = "paste in the workbench"; Bench->actPasteFrame->trigger(); break;
        case 12: Name = "mirror the frame in the workbench"; Bench->actMirrorFrame->trigger(); break;
        case 13: Name = "copy to all zones in the workbench"; Bench->actCopyToAllZones->trigger(); break;
        case 14:
            Name = "save in the workbench";
            Bench->actSave->trigger();
            break;
        case 15:
            Name = "restore in the workbench, Yes";
            Answers.Answers.push_back(mrYes);
            Bench->actRestoreFrame->trigger();
            Answers.Answers.clear();
            break;
        }
        ProcessEvents();
        ExpectViewsFollow(std::to_string(Step) + ": " + Name);
        if (HasFailure())
            return;
    }
}

TEST_F(WorkbenchTest, AChangeInTheEditorRedrawsOnlyItsPictureInTheOverview)
{
    tTactics T;
    FillDefaultTactics(T);
    Open(T, "fresh.tac");
    OpenBench();
    // The pictures come right after the window's first paint.
    ASSERT_TRUE(QTest::qWaitFor([&] { return Bench->Overview->PicturesDrawn() >= 12; }));
    for (int Z = 1; Z <= 12; ++Z)
        EXPECT_TRUE(Bench->Overview->Untouched(Z));
    const int Before = Bench->Overview->PicturesDrawn();
    const tPitchPoint C = Editor->PitchToScreen(Editor->Session().Working().At(5, 1));
    Drag(QPoint(C.X, C.Y), {QPoint(C.X + 5, C.Y - 30), QPoint(C.X + 9, C.Y - 60)});
    EXPECT_FALSE(Bench->Overview->Untouched(1));
    EXPECT_TRUE(Bench->Overview->Untouched(2));
    EXPECT_EQ(Bench->Overview->PicturesDrawn(), Before + 2); // one per move
}

TEST_F(WorkbenchTest, CompareCountsTheFramesAsTheToolsDiffDoes)
{
    Open(InSightTactics(), "mine.tac");
    tTactics Other = InSightTactics();
    for (int F : {1, 2, 7, 12, 13, 40, 148, 152})
        Other.At(1 + F % 10, F) = Pt(400, 400);
    const std::string OtherFile = Dir / "other.tac";
    WriteBytes(OtherFile, FileImage(Other));
    OpenBench();
    Bench->SetCompare(std::make_unique<tTactics>(Other), "other.tac");
    BenchDrag(5, QPoint(30, 30));
    Bench->Overview->OnZone(3);
    BenchDrag(5, QPoint(30, 30)); // frame 3 differs now too
    Bench->actSave->trigger();

    QProcess Diff;
    Diff.start(QStringLiteral(VORN_TAC_PATH), {QStringLiteral("diff"), ToQ(OtherFile), ToQ(File)});
    ASSERT_TRUE(Diff.waitForFinished(20000));
    std::set<int> Frames;
    std::set<int> InState;
    const QRegularExpression Line(QStringLiteral("^frame (\\d+), No Possession"));
    for (const QString& L : QString::fromUtf8(Diff.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        Frames.insert(L.section(QLatin1Char(','), 0, 0).mid(6).toInt());
        if (Line.match(L).hasMatch())
            InState.insert(L.section(QLatin1Char(','), 0, 0).mid(6).toInt());
    }
    EXPECT_EQ(Frames.size(), 9u);
    EXPECT_EQ(InState.size(), 5u);
    EXPECT_EQ(Bench->lblCompare->text().toStdString(),
              QStringLiteral("Compared with other.tac: %1 frames of No Possession differ, %2 of the file")
                  .arg(InState.size())
                  .arg(Frames.size())
                  .toStdString());
    Bench->actCompare->trigger(); // off
    EXPECT_EQ(Bench->Compared(), nullptr);
    EXPECT_TRUE(Bench->lblCompare->text().isEmpty());
}

TEST_F(WorkbenchTest, SaveAsWritesANewFileAndTheSessionSavesThereFromThenOn)
{
    Open(InSightTactics(), "first.tac");
    OpenBench();
    BenchDrag(4, QPoint(-50, 20));
    const std::string Second = Dir / "second.tac";
    const std::string Taken = Dir / "taken.tac";
    WriteBytes(Taken, Bytes{'x'});
    {
        // A name that is taken, answered No: nothing is written.
        ModalAnswers Modal([&](QDialog& D) { return TypeIntoFileDialog(D, Taken); });
        MessageAnswers Answers({mrNo});
        Bench->actSaveAs->trigger();
        ASSERT_EQ(Answers.Texts().size(), 1u);
        EXPECT_EQ(ReadBytes(Taken), Bytes{'x'});
    }
    {
        // A folder that does not exist: the error is shown, and the session
        // keeps its file, its unsaved flag and its title; the frame on show
        // stays committed, so there is nothing of it to restore.
        ModalAnswers Modal([&](QDialog& D) { return TypeIntoFileDialog(D, Dir / "nowhere/x.tac"); });
        MessageAnswers Answers;
        Bench->actSaveAs->trigger();
        ProcessEvents();
        ASSERT_EQ(Answers.Asked.size(), 1u);
        EXPECT_EQ(Answers.Asked[0].Type, mtError);
        EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, false}));
        EXPECT_FALSE(Bench->actRestoreFrame->isEnabled());
        EXPECT_EQ(Editor->windowTitle(), QStringLiteral("VORN! Tactics Editor - [first.tac]"));
    }
    {
        ModalAnswers Modal([&](QDialog& D) { return TypeIntoFileDialog(D, Second); });
        MessageAnswers Answers;
        Bench->actSaveAs->trigger();
        EXPECT_TRUE(Answers.Asked.empty());
    }
    EXPECT_EQ(ReadBytes(Second), FileImage(Editor->Session().Working()));
    EXPECT_EQ(ReadBytes(File), FileImage(Original)); // the first file as it was
    EXPECT_EQ(Editor->windowTitle(), QStringLiteral("VORN! Tactics Editor - [second.tac]"));
    EXPECT_EQ(Bench->windowTitle(), QStringLiteral("second.tac \u2014 VORN! Tactics Workbench"));
    EXPECT_FALSE(Editor->btnSave->isEnabled());
    BenchDrag(4, QPoint(20, 20));
    Click(Editor->btnSave);
    EXPECT_EQ(ReadBytes(Second), FileImage(Editor->Session().Working()));
    EXPECT_EQ(ReadBytes(File), FileImage(Original));
}

TEST_F(WorkbenchTest, SaveAsksBeforeReplacingAFileAnotherProgramSaved)
{
    // Also on the file a Save As chose: the session compares with what it
    // wrote there.
    Open(InSightTactics(), "first.tac");
    OpenBench();
    const std::string Second = Dir / "Second.TAC";
    {
        ModalAnswers Modal([&](QDialog& D) { return TypeIntoFileDialog(D, Second); });
        Bench->actSaveAs->trigger();
    }
    BenchDrag(4, QPoint(20, 20));
    const Bytes Others = FileImage(OffViewTactics());
    WriteBytes(Second, Others);
    const std::string Question =
        "second.tac has changed on disk since it was opened. Replace it with the editor's tactics?";
    MessageAnswers Answers({mrNo});
    Bench->actSave->trigger();
    ProcessEvents();
    EXPECT_EQ(Answers.Texts(), std::vector<std::string>{Question}) << "No shows no error box";
    EXPECT_EQ(ReadBytes(Second), Others);
    EXPECT_TRUE(Bench->actSave->isEnabled());
    EXPECT_TRUE(Bench->windowTitle().contains(QLatin1Char('*')));

    Answers.Answers = {mrYes};
    Bench->actSave->trigger();
    ProcessEvents();
    EXPECT_EQ(Answers.Texts(), (std::vector<std::string>{Question, Question}));
    EXPECT_EQ(ReadBytes(Second), FileImage(Editor->Session().Working()));
    EXPECT_FALSE(Bench->actSave->isEnabled());
}

// Save commits the frame on show before it writes. When the write fails the
// commit stands: the session has no frame change left to restore. The editor
// keeps its buttons as they were shown until its next UpdateButtons (the
// first Copy Frame); the workbench follows the session at once.
TEST_F(WorkbenchTest, AFailedSaveKeepsTheCommitAndTheEditorsButtonsUntilTheirNextUpdate)
{
    const std::string Sub = Dir / "sub";
    ASSERT_EQ(::mkdir(Sub.c_str(), 0700), 0);
    Open(InSightTactics(), "sub/Attack.TAC");
    OpenBench();
    BenchDrag(1, QPoint(20, 20));
    TEditSession& S = Editor->Session();
    const tPitchPoint Dragged = S.Working().At(1, S.Frame());
    ASSERT_NE(Dragged, Original.At(1, S.Frame()));
    ASSERT_EQ(Buttons(), (std::vector<bool>{false, true, true}));

    // The file's folder goes away under the windows (moved elsewhere): the
    // write fails.
    ASSERT_EQ(::rename(Sub.c_str(), (Dir / "moved").c_str()), 0);
    for (const bool FromClosing : {false, true}) {
        SCOPED_TRACE(FromClosing ? "the closing question's Yes" : "Save Changes");
        MessageAnswers Answers(FromClosing ? std::deque<int>{mrYes} : std::deque<int>{});
        Click(FromClosing ? Editor->btnExit : Editor->btnSave);
        ProcessEvents();
        ASSERT_EQ(Answers.Asked.size(), FromClosing ? 2u : 1u) << "the error box";
        EXPECT_TRUE(Editor->isVisible());
        EXPECT_FALSE(S.FrameModified());
        EXPECT_TRUE(S.Modified());
        EXPECT_EQ(S.Tactics().At(1, S.Frame()), Dragged) << "the commit stands";
        EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, true})) << "as shown before the save";
        EXPECT_FALSE(Bench->actRestoreFrame->isEnabled());
        EXPECT_TRUE(Bench->actSave->isEnabled());
    }

    // Restore Frame, still offered, finds nothing to restore.
    {
        MessageAnswers Answers({mrYes});
        Click(Editor->btnRestore);
        EXPECT_EQ(S.Working().At(1, S.Frame()), Dragged);
    }
    ExpectViewsFollow("after Restore Frame");
}

TEST_F(WorkbenchTest, TheFirstCopyFrameAfterAFailedSaveTurnsRestoreFrameOff)
{
    const std::string Sub = Dir / "sub";
    ASSERT_EQ(::mkdir(Sub.c_str(), 0700), 0);
    Open(InSightTactics(), "sub/Attack.TAC");
    OpenBench();
    BenchDrag(1, QPoint(20, 20));
    ASSERT_EQ(::rename(Sub.c_str(), (Dir / "moved").c_str()), 0);
    {
        MessageAnswers Answers;
        Click(Editor->btnSave);
        ProcessEvents();
        ASSERT_EQ(Answers.Asked.size(), 1u);
    }
    ASSERT_EQ(Buttons(), (std::vector<bool>{false, true, true}));
    Click(Editor->btnCopy);
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, true, false}));
    ExpectViewsFollow("after the first Copy Frame");
    // The next Copy Frame updates nothing, and a paste turns it on again.
    Click(Editor->btnPaste);
    EXPECT_EQ(Buttons(), (std::vector<bool>{true, true, true}));
    ExpectViewsFollow("after Paste Frame");
}

TEST_F(WorkbenchTest, SizeAndTogglesComeBackAndBadSettingsStopNothing)
{
    Open(InSightTactics());
    OpenBench();
    Bench->resize(900, 700);
    Bench->actGhost->trigger();
    Bench->Pitch->SetZoom(2.5, QPointF(100, 100));
    Bench->close();
    ProcessEvents();
    ASSERT_FALSE(Bench);
    EXPECT_EQ(ListDir(Dir / "config/vorn-ed"), std::vector<std::string>{"workbench.conf"});
    EXPECT_FALSE(Exists(Dir / "home"));

    OpenBench();
    EXPECT_EQ(Bench->size(), QSize(900, 700));
    EXPECT_TRUE(Bench->actGhost->isChecked());
    EXPECT_DOUBLE_EQ(Bench->Pitch->Zoom(), 2.5);
    Bench->close();
    ProcessEvents();

    // Corrupt, then unwritable: the workbench opens with its defaults and
    // closes without a word.
    WriteBytes(Dir / "config/vorn-ed/workbench.conf", Bytes{0xff, 0x00, 'z', '=', '\n'});
    MessageAnswers Answers;
    OpenBench();
    EXPECT_FALSE(Bench->actGhost->isChecked());
    EXPECT_DOUBLE_EQ(Bench->Pitch->Zoom(), 1.0);
    setenv("XDG_CONFIG_HOME", (Dir / "config/vorn-ed/workbench.conf").c_str(), 1); // a file, not a folder
    Bench->close();
    ProcessEvents();
    EXPECT_FALSE(Bench);
    EXPECT_TRUE(Answers.Asked.empty());
    EXPECT_TRUE(Editor->isVisible());
}

// Every key of the settings file damaged at random, a byte at a time, and the
// workbench opened on each: it opens, uses what still verifies, and a blob of
// Qt's that does not verify is never handed to Qt.
TEST_F(WorkbenchTest, RandomDamageOfEverySettingOpensTheWorkbenchAllTheSame)
{
    Open(InSightTactics());
    OpenBench();
    Bench->resize(900, 700);
    Bench->actGhost->trigger();
    Bench->actOverview->trigger();
    Bench->Pitch->SetZoom(2.5, QPointF(100, 100));
    const QByteArray Layout = Bench->saveState();
    Bench->close();
    ProcessEvents();
    const std::string Conf = Dir / "config/vorn-ed/workbench.conf";
    const Bytes Good = ReadBytes(Conf);
    std::vector<std::string> Lines;
    {
        std::string Line;
        for (unsigned char C : Good) {
            if (C == '\n') {
                Lines.push_back(Line);
                Line.clear();
            } else {
                Line += static_cast<char>(C);
            }
        }
    }
    const auto FileOf = [](const std::vector<std::string>& L) {
        Bytes B;
        for (const std::string& Line : L) {
            B.insert(B.end(), Line.begin(), Line.end());
            B.push_back('\n');
        }
        return B;
    };
    const auto OpenOn = [&](const Bytes& Text, const std::string& What) {
        SCOPED_TRACE(What);
        WriteBytes(Conf, Text);
        OpenBench();
        ASSERT_TRUE(Bench);
        EXPECT_TRUE(Bench->isVisible());
        EXPECT_GE(Bench->Pitch->Zoom(), 1.0);
        EXPECT_LE(Bench->Pitch->Zoom(), TPitchCanvas::MaxZoom);
        Bench->close();
        ProcessEvents();
        ASSERT_FALSE(Bench);
    };

    // The known crash: the layout's byte 15 changed, in the form the
    // workbench once wrote it (plain base64) and in the form it writes now,
    // with the checksum of the undamaged layout.
    const size_t LayoutLine = std::find_if(Lines.begin(), Lines.end(), [](const std::string& L) {
                                  return L.rfind("layout=", 0) == 0;
                              }) - Lines.begin();
    ASSERT_LT(LayoutLine, Lines.size());
    ASSERT_GT(Layout.size(), 15);
    QByteArray Damaged = Layout;
    Damaged[15] = static_cast<char>(0x94);
    std::vector<std::string> Old = Lines;
    Old[LayoutLine] = "layout=" + Damaged.toBase64().toStdString();
    OpenOn(FileOf(Old), "the old form");
    const std::string& Line = Lines[LayoutLine];
    const size_t Space = Line.rfind(' ');
    const size_t Blob = (Space == std::string::npos ? Line.find('=') : Space) + 1;
    Old[LayoutLine] = Line.substr(0, Blob) + Damaged.toBase64().toStdString();
    OpenOn(FileOf(Old), "the form of now");

    std::mt19937 Random(20261214);
    int DamagedKeys = 0;
    for (size_t L = 0; L < Lines.size(); ++L) {
        const size_t Eq = Lines[L].find('=');
        if (Eq == std::string::npos)
            continue;
        ++DamagedKeys;
        for (int Round = 0; Round < 24; ++Round) {
            std::vector<std::string> Bad = Lines;
            std::string& Line = Bad[L];
            const size_t At = std::uniform_int_distribution<size_t>(0, Line.size() - 1)(Random);
            const char Was = Line[At];
            while (Line[At] == Was)
                Line[At] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(Random));
            OpenOn(FileOf(Bad), Lines[L].substr(0, Eq) + " byte " + std::to_string(At) + " := "
                                    + std::to_string(static_cast<unsigned char>(Line[At])));
            if (HasFatalFailure())
                return;
        }
    }
    EXPECT_EQ(DamagedKeys, 5) << "geometry, layout, zoom, ghost, overview";

    // Undamaged, everything comes back.
    WriteBytes(Conf, Good);
    OpenBench();
    EXPECT_EQ(Bench->size(), QSize(900, 700));
    EXPECT_TRUE(Bench->actGhost->isChecked());
    EXPECT_FALSE(Bench->OverviewDock->isVisible());
    EXPECT_DOUBLE_EQ(Bench->Pitch->Zoom(), 2.5);
}

// The settings file kept elsewhere and linked in, as dotfile managers do: a
// link to the workbench's own settings is written through; a link to any
// other file is left alone, with its target, and that is said once.
TEST_F(WorkbenchTest, TheSettingsAreWrittenThroughALinkOnlyToTheWorkbenchsOwnFile)
{
    Open(InSightTactics());
    const std::string Folder = Dir / "config/vorn-ed";
    const std::string Conf = Folder + "/workbench.conf";
    std::filesystem::create_directories(Folder);
    std::filesystem::create_directories(Dir / "home");
    const Bytes Notes{'m', 'y', ' ', 'n', 'o', 't', 'e', 's', '\n'};
    WriteBytes(Dir / "home/notes.txt", Notes);
    ASSERT_EQ(::symlink((Dir / "home/notes.txt").c_str(), Conf.c_str()), 0);
    const auto LinkLeftAlone = [&](const std::string& Target) {
        std::error_code Error;
        EXPECT_TRUE(std::filesystem::is_symlink(Conf, Error));
        EXPECT_EQ(std::filesystem::read_symlink(Conf, Error).string(), Target);
        EXPECT_EQ(ListDir(Folder), std::vector<std::string>{"workbench.conf"}) << "nothing left beside it";
    };

    MessageAnswers Answers;
    OpenBench();
    const QString Notice = Bench->statusBar()->currentMessage();
    EXPECT_TRUE(Notice.startsWith(QStringLiteral("The workbench's settings are not kept: "))) << Notice.toStdString();
    EXPECT_TRUE(Notice.contains(ToQ(Conf)));
    Bench->actGhost->trigger();
    Bench->close();
    ProcessEvents();
    EXPECT_EQ(ReadBytes(Dir / "home/notes.txt"), Notes);
    LinkLeftAlone(Dir / "home/notes.txt");
    OpenBench();
    EXPECT_FALSE(Bench->actGhost->isChecked());
    EXPECT_TRUE(Bench->statusBar()->currentMessage().isEmpty()) << "said once";
    Bench->close();
    ProcessEvents();

    // Dangling: the file it names is not made.
    ASSERT_EQ(::unlink(Conf.c_str()), 0);
    ASSERT_EQ(::symlink((Dir / "dotfiles/workbench.conf").c_str(), Conf.c_str()), 0);
    OpenBench();
    Bench->close();
    ProcessEvents();
    EXPECT_FALSE(Exists(Dir / "dotfiles"));
    LinkLeftAlone(Dir / "dotfiles/workbench.conf");

    // The link leads to the workbench's own settings: kept there.
    std::filesystem::create_directories(Dir / "dotfiles");
    const std::string Fresh = WorkbenchSettingsText({});
    WriteBytes(Dir / "dotfiles/workbench.conf", Bytes(Fresh.begin(), Fresh.end()));
    OpenBench();
    Bench->actGhost->trigger();
    Bench->close();
    ProcessEvents();
    LinkLeftAlone(Dir / "dotfiles/workbench.conf");
    OpenBench();
    EXPECT_TRUE(Bench->actGhost->isChecked());
    EXPECT_TRUE(Answers.Asked.empty());
}

} // namespace

// Compare's wiring: a set whose shirts were handed round meets the one on
// show through its pairs (nothing differs), and Compare By Shirt sets shirt
// against shirt again.
TEST_F(WorkbenchTest, CompareMeetsThroughPairsOrByShirt)
{
    const tTactics Mine = MakeTemplate(0);
    tTactics Other;
    for (int F = 1; F <= FrameCount; ++F)
        for (int P = 1; P <= PlayerCount; ++P)
            Other.At(PlayerCount + 1 - P, F) = Mine.At(P, F);
    Open(Mine, "mine.tac");
    OpenBench();
    Bench->SetCompare(std::make_unique<tTactics>(Other), "other.tac");
    EXPECT_EQ(Bench->lblCompare->text().toStdString(),
              "Compared with other.tac: 0 frames of No Possession differ, 0 of the file (matched by pairs)");
    Bench->actCompareByShirt->setChecked(true);
    EXPECT_EQ(Bench->lblCompare->text().toStdString(), CompareSummary("other.tac", Mine, Other, 0));
    Bench->actCompareByShirt->setChecked(false);
    EXPECT_TRUE(Bench->lblCompare->text().endsWith(QStringLiteral("(matched by pairs)")));
}
