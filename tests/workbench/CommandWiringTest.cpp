// The desktop's wiring of the command table: each command the editor and the
// workbench show has the table's label and keys, follows the table's rule for
// when it can run, and its key reaches the session. The rules themselves are
// tested on the session alone.
#include "WorkbenchFixture.h"
#include "session/Commands.h"
#include "widgets/CommandUi.h"

#include <QAction>
#include <QPushButton>

#include <functional>

namespace {

// S() is the editor's session, the one the workbench's actions and keys change.
class CommandWiringTest : public WorkbenchFixture {
protected:
    TEditSession& S() const { return Editor->Session(); }

    // Every action of the workbench's commands is enabled and checked as
    // the table says for the session as it stands.
    void ExpectActionsFollow(const char* Step)
    {
        SCOPED_TRACE(Step);
        // Commands with no workbench action are skipped here; the first test checks that they have
        // none.
        for (const TCommand& C : Commands()) {
            QAction* A = Bench->Action(C.Id);
            if (!A)
                continue;
            // Only commands marked Edits are checked for whether they are enabled.
            if (C.Edits) {
                EXPECT_EQ(A->isEnabled(), C.IsEnabled(S())) << C.Name;
            }
            // Checked is empty for commands without a checked state, so only those that have one
            // are compared.
            if (C.Checked) {
                EXPECT_EQ(A->isChecked(), C.Checked(S())) << C.Name;
            }
        }
    }
};

TEST_F(CommandWiringTest, WorkbenchActionsAreTheTables)
{
    Open(InSightTactics());
    PressF6(true);
    for (const TCommand& C : Commands()) {
        SCOPED_TRACE(C.Name);
        QAction* A = Bench->Action(C.Id);
        // A command outside the workbench, and Play or Replay, must have no action at all; every
        // other command must have one with the table's label and its workbench keys.
        if (!C.IsIn(cfWorkbench) || C.Id == TCommandId::Play || C.Id == TCommandId::Replay) {
            EXPECT_EQ(A, nullptr);
            continue;
        }
        ASSERT_NE(A, nullptr);
        EXPECT_EQ(A->text(), QString::fromUtf8(C.Label));
        EXPECT_EQ(A->shortcuts(), KeySequences(C.KeysIn(cfWorkbench)));
        EXPECT_GE(A->associatedObjects().size(), 2) << "the window and a menu";
    }

    ExpectActionsFollow("opened");
    // Each change is made on the session directly, not through an action, so the actions have to
    // pick up the session's state by themselves.
    S().Nudge(3, 5, 5);
    ExpectActionsFollow("after a nudge");
    S().CopyFrame();
    S().SetSelection({2, 4});
    S().SetSymmetric(true);
    S().SetGrid(32);
    ExpectActionsFollow("with a copy, a selection, symmetric editing and the grid");
    S().ChooseState(3);
    S().ToggleAnchor();
    ExpectActionsFollow("in another state, an anchor marked");
    S().Undo();
    ExpectActionsFollow("after an undo");
}

// A key of the workbench reaches the session through its command.
TEST_F(CommandWiringTest, WorkbenchKeysRunTheirCommands)
{
    Open(InSightTactics());
    PressF6(true);
    struct Row {
        QKeyCombination Key;
        std::function<bool(const TEditSession&)> Done;
        const char* What;
    };
    // The rows run in order on one session, and Undo depends on the rows before it: Ctrl+Z can
    // make a redo possible only because F2 has already mirrored a frame.
    const Row Rows[] = {
        {Qt::Key_F2, [](const TEditSession& S) { return S.FrameModified(); }, "Mirror Frame"},
        {Qt::CTRL | Qt::Key_C, [](const TEditSession& S) { return S.HasCopy(); }, "Copy Frame"},
        {Qt::CTRL | Qt::Key_Z, [](const TEditSession& S) { return S.History().CanRedo(); }, "Undo"},
        {Qt::Key_F7, [](const TEditSession& S) { return S.Symmetric(); }, "Symmetric"},
        {Qt::CTRL | Qt::Key_F8, [](const TEditSession& S) { return S.LiveFill(); }, "Live Fill"},
        {Qt::CTRL | Qt::Key_G, [](const TEditSession& S) { return S.Grid() == 16; }, "Next Grid"},
        {Qt::Key_F8, [](const TEditSession& S) { return S.IsAnchor(S.StateIndex(), S.Zone()); }, "Anchor Zone"},
    };
    for (const Row& R : Rows) {
        // Checking for false first shows that the key itself made the change.
        EXPECT_FALSE(R.Done(S())) << R.What << " before its key";
        // QTest takes the key and its modifiers separately, so the combination is split.
        QTest::keyClick(Bench.data(), R.Key.key(), R.Key.keyboardModifiers());
        EXPECT_TRUE(R.Done(S())) << R.What;
    }
}

TEST_F(CommandWiringTest, EditorKeysAndButtonsAreTheTables)
{
    Open(InSightTactics());
    const QList<QAction*> Actions = Editor->actions();
    for (const TCommand& C : Commands()) {
        if (!C.IsIn(cfEditor))
            continue;
        SCOPED_TRACE(C.Name);
        // Commands the editor shows as buttons are found by their button text; their keys are not
        // compared.
        if (C.EditorButton) {
            bool Found = false;
            for (QPushButton* B : Editor->findChildren<QPushButton*>())
                Found |= B->text() == QString::fromLatin1(C.EditorButton);
            EXPECT_TRUE(Found);
            continue;
        }
        // Every other editor command is matched to an action by the text of What(), and its keys
        // are compared with the table's keys for the editor.
        const auto A = std::find_if(Actions.begin(), Actions.end(),
                                    [&](QAction* A) { return A->text() == QString::fromStdString(C.What()); });
        ASSERT_NE(A, Actions.end());
        EXPECT_EQ((*A)->shortcuts(), KeySequences(C.KeysIn(cfEditor)));
    }

    struct Row {
        Qt::Key Key;
        Qt::KeyboardModifiers Mods;
        std::function<bool(const TEditSession&)> Done;
        const char* What;
    };
    // The same order dependence holds here: Undo needs the F2 row before it to have made an edit.
    const Row Rows[] = {
        {Qt::Key_F2, {}, [](const TEditSession& S) { return S.FrameModified(); }, "Mirror Frame"},
        {Qt::Key_Z, Qt::ControlModifier, [](const TEditSession& S) { return S.History().CanRedo(); }, "Undo"},
        {Qt::Key_F7, {}, [](const TEditSession& S) { return S.Symmetric(); }, "Symmetric"},
        {Qt::Key_F8, {}, [](const TEditSession& S) { return S.IsAnchor(S.StateIndex(), S.Zone()); }, "Anchor"},
    };
    for (const Row& R : Rows) {
        EXPECT_FALSE(R.Done(S())) << R.What << " before its key";
        QTest::keyClick(Editor.get(), R.Key, R.Mods);
        EXPECT_TRUE(R.Done(S())) << R.What;
    }
}

} // namespace
