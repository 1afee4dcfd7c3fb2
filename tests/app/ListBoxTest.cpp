/*
 * Drives a TSingleListBox with real mouse and key events to check that ctrl-click and ctrl-space
 * never leave it with no row selected, or with two.
 */
#include "widgets/ListBox.h"
#include "support/TestSupport.h"

#include <QTest>

TEST(SingleListBox, TheUserCannotClearTheSelection)
{
    TSingleListBox List(nullptr);
    List.addItems({"A.TAC", "B.TAC", "C.TAC"});
    List.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&List));
    const auto Click = [&](int Row, Qt::KeyboardModifiers Keys = {}) {
        QTest::mouseClick(List.viewport(), Qt::LeftButton, Keys, List.visualItemRect(List.item(Row)).center());
    };
    Click(1);
    // In a multi-select list, ctrl-clicking the only selected row would clear it; here that row
    // must stay selected.
    Click(1, Qt::ControlModifier);
    EXPECT_EQ(List.selectedItems().size(), 1);
    EXPECT_TRUE(List.item(1)->isSelected());
    QTest::keyClick(List.viewport(), Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(List.item(1)->isSelected());
    Click(2, Qt::ControlModifier);
    EXPECT_TRUE(List.item(2)->isSelected());
    EXPECT_EQ(List.selectedItems().size(), 1);
    QTest::keyClick(List.viewport(), Qt::Key_Up);
    EXPECT_TRUE(List.item(1)->isSelected());
}
