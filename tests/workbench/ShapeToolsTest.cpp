// The workbench's shape tools: Edit > Blend With... through its dialog, View
// > Match-up With... with the shares in the status bar, and the overlays of
// the View menu, driven through the menus' actions, the file dialog and the
// blend dialog's own widgets.
#include "WorkbenchFixture.h"

#include "diskimage/ImageBuilder.h"

#include "workbench/BlendDialog.h"
#include "workbench/MatchUpLayer.h"
#include "workbench/PlayMode.h"
#include "workbench/ShapeOverlays.h"

#include "render/MatchUpPainter.h"
#include "scene/PitchScene.h"

#include "session/Commands.h"
#include "tactics/Blend.h"
#include "tactics/MatchUp.h"
#include "tactics/Templates.h"

#include <QDialogButtonBox>
#include <QComboBox>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>

#include <functional>

namespace {

class ShapeToolsTest : public WorkbenchFixture {
protected:
    TEditSession& S() const { return Editor->Session(); }
    QAction* Act(TCommandId Id) const { return Bench->Action(Id); }

    // The other set, written to a file of its own.
    std::string WriteOther(const tTactics& T, const std::string& Name = "Other.TAC")
    {
        const std::string Path = Dir / Name;
        WriteBytes(Path, FileImage(T));
        return Path;
    }

    // The user's answers to the modal windows: the file dialog takes Path,
    // the blend dialog is handed to Blend.
    TModalRunner Answers(const std::string& Path, std::function<int(TBlendDialog&)> Blend = nullptr)
    {
        return [Path, Blend](QDialog& D) {
            if (qobject_cast<QFileDialog*>(&D))
                return TypeIntoFileDialog(D, Path);
            if (auto* B = qobject_cast<TBlendDialog*>(&D); B && Blend)
                return Blend(*B);
            return int(QDialog::Rejected);
        };
    }

    QImage PitchPicture() const { return Bench->Pitch->viewport()->grab().toImage(); }
};

// A set unlike the template in every frame, within the pitch.
tTactics Shifted(const tTactics& T, int DX, int DY)
{
    tTactics Out = T;
    for (int F = 1; F <= FrameCount; ++F)
        for (int P = 1; P <= PlayerCount; ++P)
            Out.At(P, F) = Pt(std::clamp(T.At(P, F).X + DX + P, 0, 912), std::clamp(T.At(P, F).Y + DY - F % 9, 0, 1392));
    return Out;
}

} // namespace

// The dialog's slider and scope reach the set as one undo step: T = 0 leaves
// the bytes, T = 1 gives the other set within the scope chosen, and one
// undo gives the set back.
TEST_F(ShapeToolsTest, BlendWithAppliesTheDialogsChoiceAsOneStep)
{
    const tTactics A = MakeTemplate(0);
    const tTactics B = Shifted(MakeTemplate(1), 40, -60);
    struct Row {
        const char* What;
        std::function<void(QSlider*)> Slide; // real keys on the slider
        bool StateOnly;
        double T;
    };
    const Row Rows[] = {
        {"T = 0, whole set", [](QSlider* Sl) { QTest::keyClick(Sl, Qt::Key_Home); }, false, 0.0},
        {"T = 1, whole set", [](QSlider* Sl) { QTest::keyClick(Sl, Qt::Key_End); }, false, 1.0},
        {"T = 1, the state on show", [](QSlider* Sl) { QTest::keyClick(Sl, Qt::Key_End); }, true, 1.0},
        {"T = 0.3, whole set",
         [](QSlider* Sl) {
             QTest::keyClick(Sl, Qt::Key_Home);
             for (int I = 0; I < 3; ++I)
                 QTest::keyClick(Sl, Qt::Key_PageUp);
         },
         false, 0.3},
        {"T = 0.6, the state on show", [](QSlider* Sl) { QTest::keyClick(Sl, Qt::Key_Home);
             for (int I = 0; I < 6; ++I)
                 QTest::keyClick(Sl, Qt::Key_PageUp); }, true, 0.6},
    };
    const std::string Other = WriteOther(B);
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.What);
        Open(A);
        PressF6(true, QSize(900, 1000));
        S().ChooseState(3);
        S().ChooseZone(5);
        tTactics Expected = A;
        R.StateOnly ? BlendState(Expected, B, R.T, 3) : BlendTactics(Expected, B, R.T);
        bool Asked = false;
        ModalAnswers User(Answers(Other, [&](TBlendDialog& D) {
            Asked = true;
            D.show();
            R.Slide(D.sldT);
            if (R.StateOnly)
                QTest::mouseClick(D.rbState, Qt::LeftButton, {}, QPoint(4, D.rbState->height() / 2));
            EXPECT_DOUBLE_EQ(D.T(), R.T);
            EXPECT_EQ(D.Scope(), R.StateOnly ? 3 : -1);
            EXPECT_EQ(FileImage(D.Preview()), FileImage(Expected)) << "the preview is the blend";
            QTest::mouseClick(D.Buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
            return D.result();
        }));
        Act(TCommandId::BlendWith)->trigger();
        ASSERT_TRUE(Asked);
        EXPECT_EQ(FileImage(S().Working()), FileImage(Expected));
        if (R.T == 0) {
            EXPECT_FALSE(S().Modified());
            EXPECT_FALSE(S().History().CanUndo()) << "nothing to undo";
            continue;
        }
        if (R.T == 1) {
            for (int F = 1; F <= FrameCount; ++F) {
                const bool InScope = !R.StateOnly || (F >= GameStates[3].FirstFrame && F < GameStates[3].FirstFrame + 12);
                for (int P = 1; P <= PlayerCount; ++P)
                    ASSERT_EQ(S().Working().At(P, F), (InScope ? B : A).At(P, F)) << "frame " << F;
            }
        }
        EXPECT_TRUE(S().Modified());
        ASSERT_TRUE(S().Undo());
        EXPECT_EQ(FileImage(S().Working()), FileImage(A));
        EXPECT_FALSE(S().History().CanUndo()) << "one step";
        Editor.reset();
    }
}

// Cancel leaves the set, and the pitch shows the session's set again.
TEST_F(ShapeToolsTest, BlendCancelledChangesNothing)
{
    const tTactics A = MakeTemplate(2);
    Open(A);
    PressF6(true, QSize(900, 1000));
    const QImage Before = PitchPicture();
    ModalAnswers User(Answers(WriteOther(Shifted(A, 100, 100)), [&](TBlendDialog& D) {
        D.show();
        QTest::keyClick(D.sldT, Qt::Key_End);
        EXPECT_NE(PitchPicture(), Before) << "the preview is on the pitch";
        QTest::mouseClick(D.Buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        return D.result();
    }));
    Act(TCommandId::BlendWith)->trigger();
    EXPECT_EQ(FileImage(S().Working()), FileImage(A));
    EXPECT_FALSE(S().History().CanUndo());
    EXPECT_EQ(PitchPicture(), Before);
}

// The status bar's shares are the core's for the frame on show, and follow
// edits and changes of frame; the same item switches the match-up off.
TEST_F(ShapeToolsTest, MatchUpSharesFollowTheFrameOnShow)
{
    const tTactics Ours = MakeTemplate(0);
    const tTactics Theirs = MakeTemplate(3);
    Open(Ours);
    PressF6(true, QSize(900, 1000));
    Bench->actGhost->setChecked(false);
    const QImage Plain = PitchPicture();
    {
        ModalAnswers User(Answers(WriteOther(Theirs, "Theirs.TAC")));
        Act(TCommandId::MatchUp)->trigger();
    }
    TMatchUpLayer& L = *Bench->MatchUpView;
    ASSERT_NE(L.Current(), nullptr);
    EXPECT_TRUE(Act(TCommandId::MatchUp)->isChecked());
    EXPECT_TRUE(L.lblShares->isVisible());
    const auto Percent = [](double F) { return QString::number(100 * F, 'f', 1) + "%"; };
    const auto Expect = [&](const char* Step) {
        SCOPED_TRACE(Step);
        const TMatchUp M = MatchUp(S().Working(), Theirs, S().StateIndex(), S().Zone());
        const QString Text = L.lblShares->text();
        EXPECT_TRUE(Text.startsWith("Match-up with Theirs.TAC: ")) << Text.toStdString();
        EXPECT_TRUE(Text.contains("ours " + Percent(M.Whole.Ours) + ", theirs " + Percent(M.Whole.Theirs)))
            << Text.toStdString();
        EXPECT_TRUE(Text.contains("our half " + Percent(M.OurHalf.Ours) + " / " + Percent(M.OurHalf.Theirs)))
            << Text.toStdString();
        EXPECT_TRUE(Text.contains("their half " + Percent(M.TheirHalf.Ours) + " / " + Percent(M.TheirHalf.Theirs)))
            << Text.toStdString();
        EXPECT_EQ(L.Current()->OurFrame, S().Frame());
        EXPECT_EQ(L.Current()->Ours[0].X, S().Working().At(1, S().Frame()).X);
    };
    Expect("opened");
    EXPECT_NE(PitchPicture(), Plain) << "their team and the cells are drawn";
    S().BeginDrag(4);
    S().DragTo(Pt(100, 300));
    Expect("during a drag");
    S().EndDrag();
    S().ChooseZone(11);
    Expect("another zone");
    S().ChooseState(10);
    Expect("a set piece");
    S().ChooseState(0);
    S().ChooseZone(1);
    S().Undo();
    const QImage On = PitchPicture();
    Act(TCommandId::MatchUp)->trigger();
    EXPECT_EQ(L.Current(), nullptr);
    EXPECT_FALSE(Act(TCommandId::MatchUp)->isChecked());
    EXPECT_FALSE(L.lblShares->isVisible());
    EXPECT_NE(PitchPicture(), On);
    Bench->actGhost->setChecked(false);
    EXPECT_EQ(PitchPicture(), Plain);
}

// Their team grows with the pitch as ours does: on a large workbench their
// discs cover about as many pixels as ours, not the classic editor's size.
TEST_F(ShapeToolsTest, MatchUpTheirDiscsScaleWithOurs)
{
    Open(MakeTemplate(0));
    PressF6(true, QSize(1400, 1000));
    Bench->actGhost->setChecked(false);
    {
        ModalAnswers User(Answers(WriteOther(MakeTemplate(3), "Theirs.TAC")));
        Act(TCommandId::MatchUp)->trigger();
    }
    ASSERT_NE(Bench->MatchUpView->Current(), nullptr);
    const QImage Picture = PitchPicture().convertToFormat(QImage::Format_RGB32);
    long Ours = 0, Theirs = 0;
    for (int Y = 0; Y < Picture.height(); ++Y)
        for (int X = 0; X < Picture.width(); ++X) {
            const unsigned Rgb = Picture.pixel(X, Y) & 0xFFFFFFu;
            Ours += Rgb == DiscRgb;
            Theirs += Rgb == TheirDiscRgb;
        }
    ASSERT_GT(Ours, 0);
    const double Ratio = double(Theirs) / double(Ours);
    EXPECT_GT(Ratio, 0.6) << "their discs: " << Theirs << " pixels, ours: " << Ours;
    EXPECT_LT(Ratio, 1.4) << "their discs: " << Theirs << " pixels, ours: " << Ours;
}

// Each overlay is drawn only while its item is checked, follows the frame,
// and is still there after play.
TEST_F(ShapeToolsTest, OverlaysToggleFromTheViewMenu)
{
    Open(MakeTemplate(1));
    PressF6(true, QSize(900, 1000));
    const QImage Plain = PitchPicture();
    struct Row {
        TCommandId Id;
        unsigned Layer;
        std::function<bool(const TShapeScene&)> Shown;
    };
    const Row Rows[] = {
        {TCommandId::ShowHull, slHull, [](const TShapeScene& Sc) { return Sc.Hull.size() >= 3; }},
        {TCommandId::ShowLines, slLines, [](const TShapeScene& Sc) { return Sc.Lines.size() == 3; }},
        {TCommandId::ShowHole, slHole, [](const TShapeScene& Sc) { return Sc.Hole.R > 0; }},
        {TCommandId::ShowMesh, slMesh,
         [](const TShapeScene& Sc) { return !Sc.Mesh.empty() && Sc.Zones.size() == 12 && Sc.Zones[0].HasSmoothness; }},
    };
    for (const Row& R : Rows) {
        SCOPED_TRACE(Command(R.Id).Name);
        QAction* A = Act(R.Id);
        ASSERT_TRUE(A->isCheckable());
        A->trigger();
        EXPECT_EQ(Bench->Overlays->Layers(), R.Layer);
        EXPECT_TRUE(R.Shown(Bench->Overlays->Scene()));
        const QImage On = PitchPicture();
        EXPECT_NE(On, Plain);
        // It follows an edit.
        const TShapeScene Before = Bench->Overlays->Scene();
        S().Nudge(5, -40, 60);
        const TShapeScene After = Bench->Overlays->Scene();
        if (R.Layer == slLines) {
            EXPECT_NE(Before.Lines[0].Span.A.Y + Before.Lines[1].Span.A.Y + Before.Lines[2].Span.A.Y,
                      After.Lines[0].Span.A.Y + After.Lines[1].Span.A.Y + After.Lines[2].Span.A.Y);
        }
        S().Undo();
        // Play takes the pitch and gives it back with the overlay.
        Bench->Play->actPlay->trigger();
        EXPECT_TRUE(Bench->Play->Active());
        Bench->Play->actPlay->trigger();
        EXPECT_FALSE(Bench->Play->Active());
        EXPECT_TRUE(bool(Bench->Pitch->OnPaintUnder));
        EXPECT_EQ(Bench->Overlays->Layers(), R.Layer);
        EXPECT_EQ(PitchPicture(), On);
        A->trigger();
        EXPECT_EQ(Bench->Overlays->Layers(), 0u);
        EXPECT_EQ(PitchPicture(), Plain);
    }
    // The mesh runs between the anchors once there are some.
    Act(TCommandId::ShowMesh)->trigger();
    const size_t AllZones = Bench->Overlays->Scene().Mesh.size();
    for (int Z : {1, 4, 9})
        S().SetAnchor(S().StateIndex(), Z, true);
    EXPECT_EQ(Bench->Overlays->Scene().Mesh.size(), 3u);
    EXPECT_GT(AllZones, 3u);
}

// Their set may be an entry of a disk image, chosen from the image's list.
TEST_F(ShapeToolsTest, MatchUpWithAnEntryOfADiskImage)
{
    const tTactics Ours = MakeTemplate(0);
    const tTactics First = MakeTemplate(2);
    const tTactics Second = MakeTemplate(4);
    TImageBuilder B;
    B.AddTactics("first.tac", 200, FileImage(First));
    B.AddTactics("second.tac", 600, FileImage(Second));
    B.Save(Dir / "disk1.adf");
    Open(Ours);
    PressF6(true, QSize(900, 1000));
    bool Listed = false;
    ModalAnswers User([&](QDialog& D) {
        if (qobject_cast<QFileDialog*>(&D))
            return TypeIntoFileDialog(D, Dir / "disk1.adf");
        auto* Ask = qobject_cast<QInputDialog*>(&D);
        if (!Ask)
            return int(QDialog::Rejected);
        Listed = Ask->comboBoxItems().size() == 2;
        D.show();
        // The second entry, with the keys.
        QComboBox* Box = D.findChild<QComboBox*>();
        QTest::keyClick(Box, Qt::Key_Down);
        QTest::keyClick(&D, Qt::Key_Return);
        return D.result();
    });
    Act(TCommandId::MatchUp)->trigger();
    EXPECT_TRUE(Listed);
    TMatchUpLayer& L = *Bench->MatchUpView;
    ASSERT_NE(L.Current(), nullptr);
    const TMatchUp M = MatchUp(S().Working(), Second, S().StateIndex(), S().Zone());
    EXPECT_EQ(L.lblShares->text(), TMatchUpLayer::SharesText(L.Name(), M));
    EXPECT_TRUE(L.lblShares->text().contains("second.tac", Qt::CaseInsensitive)) << L.lblShares->text().toStdString();
    for (int P = 0; P < PlayerCount; ++P) {
        EXPECT_EQ(L.Current()->Theirs[size_t(P)].X, M.Theirs[size_t(P)].X);
        EXPECT_EQ(L.Current()->Theirs[size_t(P)].Y, M.Theirs[size_t(P)].Y);
    }
}
