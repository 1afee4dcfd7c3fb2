// The Shape dock: the core's figures of the frame on show, following frames
// and every move of a drag.
#include "WorkbenchFixture.h"

#include "workbench/ShapeDock.h"

#include "tactics/Roles.h"
#include "tactics/Shape.h"
#include "tactics/Templates.h"

#include <QComboBox>
#include <QMenu>

#include <algorithm>
#include <functional>
#include <QTableWidget>

namespace {

class ShapeDockTest : public WorkbenchFixture {
protected:
    QString Value(const QString& Figure)
    {
        QTableWidget* T = Bench->Shape->Table;
        for (int R = 0; R < T->rowCount(); ++R)
            if (T->item(R, 0)->text() == Figure)
                return T->item(R, 1)->text();
        return {};
    }
    // What the core says of the frame on show, as the dock writes it.
    void ExpectFigures()
    {
        const TEditSession& S = Editor->Session();
        const TFrameShape F = FrameShape(S.Working(), S.Frame(), InferRoles(S.Working()));
        EXPECT_EQ(Value("Width"), QString::number(F.Width, 'f', 1));
        EXPECT_EQ(Value("Hull area"), QString::number(qRound64(F.HullArea)));
        EXPECT_EQ(Value("Centroid"), QString::number(F.Centroid.X, 'f', 1) + ", " + QString::number(F.Centroid.Y, 'f', 1));
        EXPECT_EQ(Value("Biggest hole").section(", r ", 1), QString::number(F.Hole.R, 'f', 1));
    }
};

} // namespace

TEST_F(ShapeDockTest, ShowsTheFiguresOfTheFrameOnShowAndFollowsADrag)
{
    Open(MakeTemplate(0));
    PressF6(true, QSize(900, 1000));
    QAction* Toggle = Bench->Shape->toggleViewAction();
    bool InViewMenu = false;
    for (QObject* O : Toggle->associatedObjects())
        InViewMenu = InViewMenu || qobject_cast<QMenu*>(O);
    EXPECT_TRUE(InViewMenu);
    EXPECT_FALSE(Bench->Shape->isVisible());
    Toggle->trigger();
    ASSERT_TRUE(Bench->Shape->isVisible());
    ASSERT_EQ(Bench->Shape->Table->rowCount(), 10);
    ExpectFigures();
    EXPECT_EQ(Value("Shift"), "0.300, 0.470");

    TEditSession& S = Editor->Session();
    S.ChooseZone(6);
    ExpectFigures();
    // Every move of a drag.
    S.BeginDrag(1);
    S.DragTo({10, 1300});
    ExpectFigures();
    EXPECT_EQ(Value("Width"), QString::number(FrameShape(S.Working(), S.Frame(), InferRoles(S.Working())).Width, 'f', 1));
    S.DragTo({20, 1200});
    ExpectFigures();
    S.EndDrag();
    ExpectFigures();
}

// The zone picture: each zone of the state on show by the figure chosen in
// the box, the core's figures, following a drag.
TEST_F(ShapeDockTest, ZonePictureShowsTheChosenFigureOfEveryZone)
{
    Open(MakeTemplate(1));
    PressF6(true, QSize(900, 1000));
    Bench->Shape->toggleViewAction()->trigger();
    TEditSession& S = Editor->Session();
    S.ChooseState(0);
    struct Row {
        int Index;
        std::function<double(const TFrameShape&)> Of;
    };
    const Row Rows[] = {
        {TShapeDock::gfWidth, [](const TFrameShape& F) { return F.Width; }},
        {TShapeDock::gfLength, [](const TFrameShape& F) { return F.Length; }},
        {TShapeDock::gfDefenceLine, [](const TFrameShape& F) { return F.DefenceLine; }},
        {TShapeDock::gfSmoothness, nullptr},
    };
    const auto Check = [&](const Row& R) {
        const std::vector<double>& V = Bench->Shape->GridValues();
        const tTactics& T = S.Working();
        if (!R.Of) {
            EXPECT_EQ(V, StateShape(T, S.StateIndex()).Smoothness);
            return;
        }
        ASSERT_EQ(V.size(), 12u);
        for (int Z = 1; Z <= 12; ++Z)
            EXPECT_DOUBLE_EQ(V[size_t(Z - 1)], R.Of(FrameShape(T, FrameOf(S.StateIndex(), Z), InferRoles(T)))) << Z;
    };
    QComboBox* Box = Bench->Shape->cboFigure;
    for (const Row& R : Rows) {
        SCOPED_TRACE(R.Index);
        // Chosen as a user does: the box's keys.
        Box->setFocus();
        QTest::keyClick(Box, Qt::Key_Home);
        for (int I = 0; I < R.Index; ++I)
            QTest::keyClick(Box, Qt::Key_Down);
        ASSERT_EQ(Box->currentIndex(), R.Index);
        Check(R);
        S.BeginDrag(2);
        S.DragTo({30, 1380});
        Check(R);
        S.EndDrag();
        S.Undo();
    }
    // A planted bend stands out in the smoothness picture.
    tTactics Bent = S.Working();
    for (int P = 1; P <= PlayerCount; ++P)
        Bent.At(P, FrameOf(0, 6)).X = int16_t(std::min(912, Bent.At(P, FrameOf(0, 6)).X + 150));
    S.RestoreWork(Bent);
    const std::vector<double>& V = Bench->Shape->GridValues();
    ASSERT_EQ(V.size(), 12u);
    EXPECT_EQ(std::max_element(V.begin(), V.end()) - V.begin(), 5);
    // States of one zone have no smoothness.
    S.ChooseState(14);
    EXPECT_TRUE(Bench->Shape->GridValues().empty());
}
