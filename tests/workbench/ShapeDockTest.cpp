// The Shape dock: the core's figures of the frame on show, following frames
// and every move of a drag.
#include "WorkbenchFixture.h"

#include "workbench/ShapeDock.h"

#include "tactics/Roles.h"
#include "tactics/Shape.h"
#include "tactics/Templates.h"

#include <QMenu>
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
