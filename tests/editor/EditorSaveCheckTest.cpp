// Save Changes over a file that another program saved meanwhile: the editor
// asks before replacing it. No writes nothing and keeps the window, its work
// and its buttons, without an error box; Yes writes the editor's tactics.
#include "EditorFixture.h"

#include <unistd.h>

namespace {

const char* const ReplaceQuestion =
    "my.tac has changed on disk since it was opened. Replace it with the editor's tactics?";

class EditorSaveCheckTest : public EditorTest {
protected:
    // Opens My.TAC, drags player 1 off the centre spot and lets another
    // program save over the file.
    void EditWhileAnotherSaves()
    {
        Open(CentreTactics(), "My.TAC");
        Drag(Centre, {{140, 200}});
        Dragged = Working(1);
        ASSERT_NE(Dragged, Pt(456, 696));
        WriteBytes(File, FileImage(Others));
    }
    void ExpectWorkKept()
    {
        EXPECT_TRUE(Editor->isVisible());
        EXPECT_TRUE(Editor->FModified);
        // Save committed the frame before it asked; the buttons stay as
        // they were shown until their next update.
        EXPECT_FALSE(Editor->FFrameModified);
        EXPECT_EQ(Buttons(), (std::vector<bool>{false, true, true})) << "the buttons as before the save";
        EXPECT_EQ(Working(1), Dragged);
        EXPECT_EQ(Editor->FTactics.At(1, Editor->FFrame), Dragged);
        EXPECT_EQ(ReadBytes(File), FileImage(Others)) << "the other program's save stays";
    }
    tTactics Edited() const
    {
        tTactics T = Original;
        T.At(1, 1) = Dragged;
        return T;
    }

    const tTactics Others = OffViewTactics();
    tPitchPoint Dragged{};
};

} // namespace

TEST_F(EditorSaveCheckTest, SaveAsksBeforeReplacingAFileChangedElsewhere)
{
    EditWhileAnotherSaves();
    MessageAnswers Answers({mrNo});
    Click(Editor->btnSave);
    ProcessEvents();
    ASSERT_EQ(Answers.Asked.size(), 1u) << "No shows no error box";
    EXPECT_EQ(Answers.Asked[0].Caption.toStdString(), "Confirm");
    EXPECT_EQ(Answers.Asked[0].Text.toStdString(), ReplaceQuestion);
    EXPECT_EQ(Answers.Asked[0].Type, mtConfirmation);
    EXPECT_EQ(Answers.Asked[0].Buttons, mbYesNo);
    ExpectWorkKept();

    Answers.Answers = {mrYes};
    Click(Editor->btnSave);
    ProcessEvents();
    EXPECT_EQ(Answers.Texts(), (std::vector<std::string>{ReplaceQuestion, ReplaceQuestion}));
    EXPECT_EQ(ReadBytes(File), FileImage(Edited()));
    EXPECT_EQ(Buttons(), (std::vector<bool>{false, false, false}));

    // Saved now: the next save compares with what this one wrote.
    Drag({140, 200}, {Centre});
    ASSERT_TRUE(Editor->FModified);
    Click(Editor->btnSave);
    ProcessEvents();
    EXPECT_EQ(Answers.Asked.size(), 2u);
    EXPECT_EQ(ReadBytes(File), FileImage(Editor->FTactics));
    EXPECT_FALSE(Editor->FModified);
}

TEST_F(EditorSaveCheckTest, ExitSavingAsksTooAndNoKeepsTheEditorOpen)
{
    EditWhileAnotherSaves();
    MessageAnswers Answers({mrYes, mrNo});
    Click(Editor->btnExit);
    ProcessEvents();
    EXPECT_EQ(Answers.Texts(),
              (std::vector<std::string>{"Do you want to save changes before closing?", ReplaceQuestion}));
    ExpectWorkKept();

    // Exit again, saving and replacing: the window closes on the editor's tactics.
    Answers.Answers = {mrYes, mrYes};
    Click(Editor->btnExit);
    ProcessEvents();
    EXPECT_EQ(Answers.Asked.size(), 4u);
    EXPECT_FALSE(Editor->isVisible());
    EXPECT_EQ(ReadBytes(File), FileImage(Edited()));
}

TEST_F(EditorSaveCheckTest, AFileDeletedMeanwhileIsSavedWithoutAQuestion)
{
    EditWhileAnotherSaves();
    ASSERT_EQ(::unlink(File.c_str()), 0);
    MessageAnswers Answers;
    Click(Editor->btnSave);
    ProcessEvents();
    EXPECT_TRUE(Answers.Asked.empty());
    EXPECT_EQ(ReadBytes(File), FileImage(Edited()));
    EXPECT_FALSE(Editor->FModified);
}
