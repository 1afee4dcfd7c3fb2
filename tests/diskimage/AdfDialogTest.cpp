// The maintenance dialog: modes, layout, proposed names, the picker, and the
// action with its notices, questions and errors, driven by real key and
// mouse events on images built by the tests.
#include "ImageBuilder.h"
#include "support/TestSupport.h"

#include "app/DataMod.h"
#include "maintenance/ADF.h"
#include "editor/Editor.h"
#include "platform/Errors.h"
#include "platform/FileIO.h"

#include <QApplication>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <sys/stat.h>

// Readable failure messages for texts of the widgets.
inline void PrintTo(const QString& S, std::ostream* Out)
{
    *Out << '"' << S.toStdString() << '"';
}

namespace {

// Fixture that points the global modDialogs at its own tmodDialogs, makes a "Work Dir" folder (a
// name with a space) the current folder, and saves a standard disk image whose bytes are kept in
// Original for later comparison.
class AdfDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cleared again in TearDown, so no later test sees a dialogs object that has gone out of
        // scope.
        modDialogs = &Dialogs;
        mkdir(Work.c_str(), 0700);
        // The dialog proposes extracted files in the current folder, so Work is the folder in
        // expected names such as Work + "/attac.tac".
        SetCurrentDir(Work);
        Image = StandardImage().Save(Dir / "DISK1.ADF");
        Original = ReadBytes(Image);
    }
    void TearDown() override
    {
        // StartDir was captured when the fixture was built, before SetUp moved the current folder.
        SetCurrentDir(StartDir);
        modDialogs = nullptr;
    }

    static TImageBuilder StandardImage()
    {
        // One entry that is not tactics and three tactics entries with mixed-case names; the list
        // shows only the three tactics, upper-cased, in this order.
        TImageBuilder B;
        B.AddEntry("readme", 3000, 500);
        B.AddTactics("attac.tac", 200, TacticsBytes(1));
        B.AddTactics("Other.Tac", 400, TacticsBytes(2));
        // ab.tac has a name shorter than nine characters, which the insert refuses in
        // RefusalsNoticesAndErrorsLeaveTheImageAndTheDialog.
        B.AddTactics("ab.tac", 600, TacticsBytes(3));
        // A reference to the first tactics entry at byte 50000; InsertAsksThenReplacesAndCloses
        // checks that an insert rewrites it with the new name.
        B.PutReference(50000, "[disk1]ATTAC.TAC");
        return B;
    }

    // Shows the dialog as the modal loop would, with the keyboard focus in it.
    static void ShowActive(tfrmADF& Form)
    {
        Form.show();
        QApplication::setActiveWindow(&Form);
        // A fatal assertion here returns only from this helper, so the calling test carries on
        // even if activation fails.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Form));
    }

    static void ClickRow(tfrmADF& Form, int Row)
    {
        // Mouse events go to the list's viewport, at the centre of the row's rectangle in viewport
        // coordinates.
        QTest::mouseClick(Form.lstADF->viewport(), Qt::LeftButton, {},
                          Form.lstADF->visualItemRect(Form.lstADF->item(Row)).center());
    }

    std::string StartDir = GetCurrentDir();
    tmodDialogs Dialogs;
    TempDir Dir;
    std::string Work = Dir / "Work Dir";
    std::string Image;
    Bytes Original;
};

QString Q(const std::string& S)
{
    return ToQ(S);
}

} // namespace

TEST_F(AdfDialogTest, ModesGiveTheirTextsAndLayout)
{
    // For each mode: button text, label, panel and form heights, whether the short-name row shows,
    // and the proposed filename. The form is 16 pixels taller than the panel, leaving 8-pixel
    // margins above and below. Extract proposes the first entry, lower-cased, in the current
    // folder; insert proposes nothing.
    const struct {
        tAdfMode Mode;
        const char* Action;
        const char* Label;
        int PanelHeight;
        int FormHeight;
        bool ShortNameRow;
        QString Filename;
    } Modes[] = {
        {amExtract, "&Extract", "Filename of extracted Tactics file", 165, 181, false, Q(Work + "/attac.tac")},
        {amInsert, "&Replace", "Filename of Tactics file to insert", 224, 240, true, QString()},
    };
    for (const auto& M : Modes) {
        SCOPED_TRACE(M.Action);
        tfrmADF Form(nullptr, Image, M.Mode);
        EXPECT_EQ(Form.FMode, M.Mode);
        EXPECT_EQ(Form.FImagePath, Image);
        EXPECT_EQ(Form.windowTitle(), "ADF Maintenance - [disk1.adf]");
        EXPECT_EQ(Form.size(), QSize(328, M.FormHeight));
        EXPECT_EQ(Form.minimumSize(), Form.maximumSize()) << "not resizable";
        EXPECT_EQ(Form.pnlADF->geometry(), QRect(8, 8, 312, M.PanelHeight));
        EXPECT_EQ(Form.btnAction->text(), M.Action);
        EXPECT_EQ(Form.lblFilename->text(), M.Label);
        EXPECT_TRUE(Form.lblFilename->wordWrap());
        // isVisibleTo answers for a form that is not shown: whether the widget would appear with
        // it.
        EXPECT_EQ(Form.lblShortName->isVisibleTo(&Form), M.ShortNameRow);
        EXPECT_EQ(Form.edtShortName->isVisibleTo(&Form), M.ShortNameRow);
        EXPECT_EQ(Form.edtFilename->text(), M.Filename);
        EXPECT_EQ(Form.edtShortName->text(), "");

        const struct {
            QWidget* Control;
            QRect Geometry;
        } Controls[] = {
            {Form.lblADF, {16, 16, 160, 13}},       {Form.lstADF, {16, 32, 96, 56}},
            {Form.btnAction, {224, 31, 72, 25}},    {Form.btnCancel, {224, 63, 72, 25}},
            {Form.bvlSeparator, {16, 96, 280, 9}},  {Form.lblFilename, {16, 112, 288, 13}},
            {Form.edtFilename, {16, 128, 248, 21}}, {Form.btnPick, {272, 128, 21, 21}},
            {Form.lblShortName, {16, 168, 288, 13}}, {Form.edtShortName, {16, 184, 64, 21}},
        };
        // Every control is a child of pnlADF, so these rectangles are in panel coordinates and are
        // the same in both modes.
        for (const auto& C : Controls) {
            EXPECT_EQ(C.Control->geometry(), C.Geometry) << C.Control->metaObject()->className();
            EXPECT_EQ(C.Control->parentWidget(), Form.pnlADF);
        }
        // The short-name row lies below the shrunk panel in extract mode.
        EXPECT_EQ(Form.lblShortName->geometry().top() >= Form.pnlADF->height(), !M.ShortNameRow);
        EXPECT_EQ(Form.lblADF->text(), "Tactics files found in ADF file:");
        EXPECT_EQ(Form.lblShortName->text(), "Name of Tactics in VORN! (Must be five characters or less):");
        EXPECT_EQ(Form.btnCancel->text(), "Cancel");
        EXPECT_EQ(Form.btnPick->text(), "...");
        EXPECT_TRUE(Form.btnAction->isDefault());
        EXPECT_EQ(Form.edtShortName->maxLength(), 5);

        // readme is not listed: only tactics entries, upper-cased, in image order.
        ASSERT_EQ(Form.lstADF->count(), 3);
        EXPECT_EQ(Form.lstADF->item(0)->text(), "ATTAC.TAC");
        EXPECT_EQ(Form.lstADF->item(1)->text(), "OTHER.TAC");
        EXPECT_EQ(Form.lstADF->item(2)->text(), "AB.TAC");
        EXPECT_EQ(Form.lstADF->currentRow(), 0);
        EXPECT_EQ(Form.lstADF->visualItemRect(Form.lstADF->item(0)).height(), 13);
        EXPECT_EQ(Form.lstADF->selectionMode(), QAbstractItemView::SingleSelection);
        EXPECT_STREQ(Form.metaObject()->className(), "tfrmADF");
    }
    EXPECT_EQ(ReadBytes(Image), Original) << "listing never writes";
}

TEST_F(AdfDialogTest, FocusStartsInTheListAndTabFollowsTheDesign)
{
    // Tab runs through action, cancel, filename and picker, then the short name (only in insert
    // mode, where it is visible), and wraps back to the list.
    for (tAdfMode Mode : {amInsert, amExtract}) {
        tfrmADF Form(nullptr, Image, Mode);
        ShowActive(Form);
        EXPECT_EQ(QApplication::focusWidget(), Form.lstADF);
        std::vector<QWidget*> Expected = {Form.btnAction, Form.btnCancel, Form.edtFilename, Form.btnPick};
        if (Mode == amInsert)
            Expected.push_back(Form.edtShortName);
        Expected.push_back(Form.lstADF);
        for (QWidget* Next : Expected) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            EXPECT_EQ(QApplication::focusWidget(), Next) << Next->metaObject()->className();
        }
    }
}

TEST_F(AdfDialogTest, CancelEscapeAndCloseLeaveWithCancel)
{
    for (int Way = 0; Way < 3; ++Way) {
        tfrmADF Form(nullptr, Image, amExtract);
        ShowActive(Form);
        // Setting Accepted first shows that each way out sets the result to Rejected instead of
        // leaving what was there.
        Form.setResult(QDialog::Accepted);
        if (Way == 0)
            QTest::mouseClick(Form.btnCancel, Qt::LeftButton);
        else if (Way == 1)
            QTest::keyClick(Form.lstADF, Qt::Key_Escape);
        else
            Form.close();
        EXPECT_FALSE(Form.isVisible()) << Way;
        EXPECT_EQ(Form.result(), QDialog::Rejected) << Way;
    }
    // None of the three exits wrote a file.
    EXPECT_EQ(ListDir(Work), std::vector<std::string>{});
}

TEST_F(AdfDialogTest, CaptionShowsOnlyTheImageNameInLowerCase)
{
    // Folder and file name both carry capitals; the caption drops the folder and lower-cases the
    // file name.
    ASSERT_EQ(mkdir((Dir / "UPPER Folder").c_str(), 0700), 0);
    const std::string Path = StandardImage().Save(Dir / "UPPER Folder/Game DISK.Adf");
    tfrmADF Form(nullptr, Path, amInsert);
    EXPECT_EQ(Form.windowTitle(), "ADF Maintenance - [game disk.adf]");
}

TEST_F(AdfDialogTest, SelectingAnEntryProposesItsNameInTheFieldsFolder)
{
    // The folder is kept as typed and only the name part becomes the selected entry, lower-cased.
    // A bare name or an empty field falls back to the current folder, surrounding spaces are
    // trimmed, and "/" gives "/other.tac".
    const struct {
        std::string Field;
        QString Expected;
    } Cases[] = {
        {"/some/Out Dir/old.tac", "/some/Out Dir/other.tac"}, // the folder keeps its case
        {"x.tac", Q(Work + "/other.tac")},
        {"", Q(Work + "/other.tac")},
        {"  /a/b/  ", "/a/b/other.tac"},
        {"/", "/other.tac"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Field);
        // How 0 moves the selection with Down, How 1 clicks the row; both count as the user's
        // choice.
        for (int How = 0; How < 2; ++How) {
            tfrmADF Form(nullptr, Image, amExtract);
            Form.show();
            Form.edtFilename->setText(Q(C.Field));
            if (How == 0)
                QTest::keyClick(Form.lstADF, Qt::Key_Down);
            else
                ClickRow(Form, 1);
            EXPECT_EQ(Form.lstADF->currentRow(), 1);
            EXPECT_EQ(Form.edtFilename->text(), C.Expected);
        }
    }
    // A selection made from code is not the user's: nothing changes.
    tfrmADF Form(nullptr, Image, amExtract);
    Form.edtFilename->setText("/kept/x.tac");
    // A selection set from code makes no proposal, so the typed name stays.
    Form.lstADF->setCurrentRow(2);
    EXPECT_EQ(Form.edtFilename->text(), "/kept/x.tac");
    // A current folder that is the root gets no second separator.
    SetCurrentDir("/");
    tfrmADF Root(nullptr, Image, amExtract);
    EXPECT_EQ(Root.edtFilename->text(), "/attac.tac");
}

TEST_F(AdfDialogTest, InsertModeSelectionLeavesTheFieldsAlone)
{
    // In insert mode a new selection, by key or by click, rewrites neither field.
    tfrmADF Form(nullptr, Image, amInsert);
    Form.show();
    Form.edtFilename->setText("/t/Attack.tac");
    Form.edtShortName->setText("mine");
    QTest::keyClick(Form.lstADF, Qt::Key_Down);
    ClickRow(Form, 2);
    EXPECT_EQ(Form.edtFilename->text(), "/t/Attack.tac");
    EXPECT_EQ(Form.edtShortName->text(), "mine");
}

TEST_F(AdfDialogTest, NamesFromTheImageAreMadeSafeForTheFileName)
{
    // SafeFileNamePart replaces slashes and control characters (0x01, 0x1F and 0x7F alike) with
    // underscores, and turns a name that is only "." or ".." into underscores. Dots inside a
    // longer name stay, so "../x.tac" changes only at its slash.
    const std::pair<std::string, std::string> Rows[] = {
        {"ab/cd.tac", "ab_cd.tac"}, {"..", "__"}, {".", "_"}, {"a\x01\x1F\x7F.tac", "a___.tac"},
        {"../x.tac", ".._x.tac"},   {"ok.tac", "ok.tac"},
    };
    for (const auto& R : Rows)
        EXPECT_EQ(SafeFileNamePart(R.first), R.second) << R.first;
    // AddBackslash appends "/" to a non-empty path that does not already end in one, and leaves ""
    // as it is.
    const std::pair<std::string, std::string> Slashes[] = {{"", ""}, {"/", "/"}, {"/a", "/a/"}, {"a/", "a/"}};
    for (const auto& S : Slashes)
        EXPECT_EQ(AddBackslash(S.first), S.second) << S.first;

    TImageBuilder B;
    // Entry names with a parent step, a slash, a control character and a non-ASCII byte, each of
    // which must become a plain file name inside Work.
    B.AddTactics("../up.tac", 200, TacticsBytes(1));
    B.AddTactics("a/b.tac", 400, TacticsBytes(2));
    B.AddTactics("\x01z.tac", 600, TacticsBytes(3));
    B.AddTactics("\xE4x.tac", 800, TacticsBytes(4)); // a single-byte letter of the game's machine
    const std::string Path = B.Save(Dir / "odd.adf");
    tfrmADF Form(nullptr, Path, amExtract);
    Form.show();
    // The listing upper-cases only the ASCII letters; the non-ASCII letter keeps its lower-case
    // form.
    EXPECT_EQ(Form.lstADF->item(3)->text(), QString::fromUtf8("\xC3\xA4X.TAC"));
    const QString Expected[] = {"/.._up.tac", "/a_b.tac", "/_z.tac", QString::fromUtf8("/\xC3\xA4x.tac")};
    MessageAnswers Messages;
    // Each row is selected, its safe name checked in Work, then extracted by calling the handler
    // directly; TacticsBytes(Row + 1) identifies which entry was written.
    for (int Row = 0; Row < 4; ++Row) {
        SCOPED_TRACE(Row);
        Form.show(); // a success closes it
        ClickRow(Form, Row);
        EXPECT_EQ(Form.edtFilename->text(), Q(Work) + Expected[Row]);
        // Extracting writes there and nowhere else.
        Form.btnActionClick(Form.btnAction);
        EXPECT_EQ(ReadBytes(FromQ(Form.edtFilename->text())), TacticsBytes(static_cast<uint8_t>(Row + 1)));
    }
    // Four files in Work and nothing new beside it in Dir: even "../up.tac" stayed inside Work.
    EXPECT_EQ(ListDir(Work).size(), 4u);
    EXPECT_EQ(ListDir(Dir.Path()), (std::vector<std::string>{"DISK1.ADF", "Work Dir", "odd.adf"}));
}

TEST_F(AdfDialogTest, ShortNameFollowsTheFileName)
{
    // The rows fit one rule: take the name up to its first dot, lower-case it, cut it to five
    // characters and trim it. So "ab   c" is cut to "ab   " and becomes "ab", and ".tac" leaves
    // nothing.
    const std::pair<std::string, QString> Cases[] = {
        {"/t/attack.tac", "attac"}, {"/t/my.tactics.tac", "my"}, {"/t/abcdefg", "abcde"},
        {"/t/.tac", ""},            {"/t/Attack.TAC", "attac"},  {" /t/  x.tac ", "x"},
        {"/t/a b c d.tac", "a b c"}, {"/t/ab   c.tac", "ab"},    {"plain", "plain"},
    };
    // In insert mode the short name is derived again each time the filename changes.
    tfrmADF Form(nullptr, Image, amInsert);
    for (const auto& C : Cases) {
        Form.edtFilename->setText(Q(C.first));
        EXPECT_EQ(Form.edtFilename->text(), Q(C.first)) << "file names keep their case";
        EXPECT_EQ(Form.edtShortName->text(), C.second) << C.first;
    }
    // Typed by hand, it lasts until the file name changes again.
    Form.edtShortName->clear();
    QTest::keyClicks(Form.edtShortName, "Mine");
    EXPECT_EQ(Form.edtShortName->text(), "mine");
    QTest::keyClicks(Form.edtFilename, "s");
    EXPECT_EQ(Form.edtShortName->text(), "plain");

    // Extract mode never touches it.
    tfrmADF Extract(nullptr, Image, amExtract);
    Extract.edtShortName->setText("keep");
    Extract.edtFilename->setText("/t/attack.tac");
    EXPECT_EQ(Extract.edtShortName->text(), "keep");
}

TEST_F(AdfDialogTest, ShortNameHoldsAtMostFiveLowerCaseCharacters)
{
    // TLowerCaseEdit lower-cases what is typed, holds at most five characters and calls OnChange
    // once per change, so three keys give three calls.
    tfrmADF Form(nullptr, Image, amInsert);
    TLowerCaseEdit* Edit = Form.edtShortName;
    int Changes = 0;
    Edit->OnChange = [&] { ++Changes; };
    QTest::keyClicks(Edit, "AbC");
    EXPECT_EQ(Edit->text(), "abc");
    EXPECT_EQ(Changes, 3);
    Edit->setCursorPosition(1);
    QTest::keyClicks(Edit, "Q");
    EXPECT_EQ(Edit->text(), "aqbc");
    EXPECT_EQ(Edit->cursorPosition(), 2) << "the cursor stays where the typing is";
    // With four characters held and the cursor at 2, only the x of "XYZ" fits, giving "aqxbc".
    QTest::keyClicks(Edit, "XYZ");
    EXPECT_EQ(Edit->text(), "aqxbc");
    Changes = 0;
    // setText with capitals stores the lower-case text, and only that one change reaches OnChange.
    Edit->setText("WXY");
    EXPECT_EQ(Edit->text(), "wxy");
    EXPECT_EQ(Changes, 1) << "one change, for the lower-case text";
}

TEST_F(AdfDialogTest, PickerUsesTheSaveDialogToExtractAndTheOpenDialogToInsert)
{
    // The open dialog needs an existing file, so Attack.TAC is written into Pick Dir first.
    ASSERT_EQ(mkdir((Dir / "Pick Dir").c_str(), 0700), 0);
    WriteBytes(Dir / "Pick Dir/Attack.TAC", TacticsBytes(5));
    struct {
        tAdfMode Mode;
        std::string Chosen;
        const char* Title;
        QString ShortName;
    } Cases[] = {
        {amExtract, Dir / "Pick Dir/New.tac", "Save Tactics File As", ""},
        {amInsert, Dir / "Pick Dir/Attack.TAC", "Select Tactics File", "attac"},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Title);
        tfrmADF Form(nullptr, Image, C.Mode);
        const QString Before = Form.edtFilename->text();
        std::vector<std::string> Titles;
        {
            // ModalAnswers answers each modal dialog opened while it lives; here it records the
            // title and cancels, and leaving the block ends it.
            ModalAnswers User([&](QDialog& D) {
                Titles.push_back(D.windowTitle().toStdString());
                D.reject();
                return D.result();
            });
            QTest::mouseClick(Form.btnPick, Qt::LeftButton);
        }
        EXPECT_EQ(Titles, std::vector<std::string>{C.Title});
        EXPECT_EQ(Form.edtFilename->text(), Before) << "a cancel changes nothing";
        {
            // This time the path is typed into the file dialog. In insert mode the chosen
            // Attack.TAC gives the short name "attac"; in extract mode the short name stays empty.
            ModalAnswers User([&](QDialog& D) { return TypeIntoFileDialog(D, C.Chosen); });
            QTest::mouseClick(Form.btnPick, Qt::LeftButton);
        }
        EXPECT_EQ(Form.edtFilename->text(), Q(C.Chosen));
        EXPECT_EQ(Form.edtShortName->text(), C.ShortName);
    }
}

TEST_F(AdfDialogTest, RelativeImagePathSurvivesThePickerMovingTheCurrentFolder)
{
    ASSERT_EQ(mkdir((Dir / "Pick Dir").c_str(), 0700), 0);
    SetCurrentDir(Dir.Path());
    // A relative image path, resolved from Dir where DISK1.ADF was saved.
    tfrmADF Form(nullptr, "DISK1.ADF", amExtract);
    EXPECT_EQ(Form.windowTitle(), "ADF Maintenance - [disk1.adf]");
    // A name typed in another folder: the picker proposes it and moves there.
    Form.edtFilename->setText(Q(Dir / "Pick Dir/x.tac"));
    {
        ModalAnswers User([&](QDialog& D) { return TypeIntoFileDialog(D, Dir / "Pick Dir/out.tac"); });
        QTest::mouseClick(Form.btnPick, Qt::LeftButton);
    }
    // The picker has moved the current folder away from DISK1.ADF; the extract below still
    // succeeds, so the image is still found after the move.
    ASSERT_EQ(GetCurrentDir(), Dir / "Pick Dir");
    MessageAnswers Messages;
    QTest::mouseClick(Form.btnAction, Qt::LeftButton);
    ProcessEvents();
    EXPECT_EQ(Messages.Texts(), std::vector<std::string>{"The Tactics have been sucessfully extracted"});
    EXPECT_EQ(ReadBytes(Dir / "Pick Dir/out.tac"), TacticsBytes(1));
}

TEST_F(AdfDialogTest, EnterExtractsTheSelectedEntryAndCloses)
{
    tfrmADF Form(nullptr, Image, amExtract);
    ShowActive(Form);
    MessageAnswers Messages;
    // Down selects OTHER.TAC. Return presses the default action button, which extracts into Work,
    // shows one information box and closes the form with result Rejected.
    QTest::keyClick(Form.lstADF, Qt::Key_Down);
    QTest::keyClick(Form.lstADF, Qt::Key_Return);
    EXPECT_EQ(ReadBytes(Work + "/other.tac"), TacticsBytes(2));
    ASSERT_EQ(Messages.Asked.size(), 1u);
    EXPECT_EQ(Messages.Texts()[0], "The Tactics have been sucessfully extracted");
    EXPECT_EQ(Messages.Asked[0].Caption, "Information");
    EXPECT_EQ(Messages.Asked[0].Type, mtInformation);
    EXPECT_EQ(Messages.Asked[0].Buttons, mbOK);
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(Form.result(), QDialog::Rejected);
    // Extracting only reads the image.
    EXPECT_EQ(ReadBytes(Image), Original);
}

TEST_F(AdfDialogTest, AcceleratorsPressTheActionButton)
{
    // The accelerators come from the ampersands in "&Extract" and "&Replace".
    const std::pair<tAdfMode, Qt::Key> Keys[] = {{amExtract, Qt::Key_E}, {amInsert, Qt::Key_R}};
    for (const auto& K : Keys) {
        tfrmADF Form(nullptr, Image, K.first);
        ShowActive(Form);
        // An empty filename stops the action at its first refusal, so nothing is written and the
        // form stays open.
        Form.edtFilename->clear();
        MessageAnswers Messages;
        QTest::keyClick(QApplication::focusWidget(), K.second, Qt::AltModifier);
        QTest::qWait(300); // the button's click animation
        EXPECT_EQ(Messages.Texts(), std::vector<std::string>{"Please specify the name of the Tactics file"});
        EXPECT_TRUE(Form.isVisible());
    }
}

TEST_F(AdfDialogTest, InsertAsksThenReplacesAndCloses)
{
    WriteBytes(Dir / "Fresh.tac", TacticsBytes(8));
    tfrmADF Form(nullptr, Image, amInsert);
    ShowActive(Form);
    Form.edtFilename->setText(Q(Dir / "Fresh.tac"));
    // The short name is derived from Fresh.tac.
    EXPECT_EQ(Form.edtShortName->text(), "fresh");
    // Answers in order: Yes to the confirmation, OK to the success notice.
    MessageAnswers Messages({mrYes, mrOk});
    QTest::mouseClick(Form.btnAction, Qt::LeftButton);
    ProcessEvents();
    EXPECT_EQ(Messages.Texts(), (std::vector<std::string>{
                                    "Are you sure that you want to replace the existing VORN! Tactics with this file?",
                                    "The Tactics file has been sucessfully inserted into the ADF file"}));
    EXPECT_EQ(Messages.Asked[0].Caption, "Confirm");
    EXPECT_EQ(Messages.Asked[0].Type, mtConfirmation);
    EXPECT_EQ(Messages.Asked[0].Buttons, mbYesNo);
    EXPECT_FALSE(Form.isVisible());
    EXPECT_EQ(Form.result(), QDialog::Rejected);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the hourglass is gone";

    // The selected row 0 was ATTAC.TAC; its entry now carries the short name with ".tac" and the
    // inserted bytes.
    const std::vector<TAdfEntry> Entries = ListAdfEntries(Image);
    EXPECT_EQ(Entries[1].Name, "fresh.tac");
    ExtractTactics(Image, "FRESH.TAC", Dir / "check.tac");
    EXPECT_EQ(ReadBytes(Dir / "check.tac"), TacticsBytes(8));
    const Bytes After = ReadBytes(Image);
    // The reference at byte 50000 now names the new entry in lower case, ending in a zero byte, 17
    // bytes in all.
    EXPECT_EQ(std::string(After.begin() + 50000, After.begin() + 50017), std::string("[disk1]fresh.tac\0", 17));
}

TEST_F(AdfDialogTest, ShortNameInTheGamesSingleByteText)
{
    WriteBytes(Dir / "in.tac", TacticsBytes(8));
    tfrmADF Form(nullptr, Image, amInsert);
    Form.edtFilename->setText(Q(Dir / "in.tac"));
    // The letter ä followed by b, each written to the image as one byte.
    Form.edtShortName->setText(QString::fromUtf8("\xC3\xA4" "b"));
    MessageAnswers Messages({mrYes, mrOk});
    Form.btnActionClick(Form.btnAction);
    // Stored as the single byte 0xE4 and b, padded with three spaces to five characters before
    // ".tac".
    EXPECT_EQ(ListAdfEntries(Image)[1].Name, "\xE4" "b   .tac");

    // A character beyond that text is refused before the question.
    const Bytes Before = ReadBytes(Image);
    tfrmADF Again(nullptr, Image, amInsert);
    Again.edtFilename->setText(Q(Dir / "in.tac"));
    // The euro sign has no single byte in that text, so the action shows one error box and asks
    // nothing.
    Again.edtShortName->setText(QString::fromUtf8("\xE2\x82\xAC"));
    MessageAnswers None;
    Guarded([&] { Again.btnActionClick(Again.btnAction); });
    ProcessEvents();
    ASSERT_EQ(None.Asked.size(), 1u);
    EXPECT_EQ(None.Asked[0].Type, mtError);
    EXPECT_EQ(ReadBytes(Image), Before);
}

TEST_F(AdfDialogTest, RefusalsNoticesAndErrorsLeaveTheImageAndTheDialog)
{
    WriteBytes(Dir / "good.tac", TacticsBytes(8));
    WriteBytes(Dir / "small.tac", Bytes(6000, 1));
    // Each case sets the row, the filename and the short name, queues the answers and lists every
    // box expected, in order.
    const struct {
        tAdfMode Mode;
        int Row;
        std::string File;
        std::string ShortName; // "-": as derived from the file name
        std::deque<int> Answers;
        std::vector<std::string> Texts; // every box, in order; errors with their full stop
    } Cases[] = {
        {amExtract, 0, "  ", "-", {}, {"Please specify the name of the Tactics file"}},
        {amInsert, 0, "", "-", {}, {"Please specify the name of the Tactics file"}},
        {amInsert, 0, Dir / "small.tac", "-", {}, {Dir / "small.tac is not a valid Tactics File."}},
        // The file is read before the short name is looked at.
        {amInsert, 0, Dir / "small.tac", " ", {}, {Dir / "small.tac is not a valid Tactics File."}},
        {amInsert, 0, Dir / "missing.tac", "-", {}, {"File not found."}},
        {amInsert, 0, Dir / "good.tac", " ", {}, {"Please give the Tactics a name that will be used in VORN!"}},
        // A control character inside the name cannot reach the game's lists.
        {amInsert, 0, Dir / "good.tac", "a\tb", {},
         {"The name a\tb cannot be written in VORN!: use letters, digits and Western European characters only."}},
        {amInsert, 0, Dir / "good.tac", "-", {mrNo},
         {"Are you sure that you want to replace the existing VORN! Tactics with this file?"}},
        {amInsert, 2, Dir / "good.tac", "-", {mrYes},
         {"Are you sure that you want to replace the existing VORN! Tactics with this file?",
          "Cannot replace AB.TAC in ADF File: its name is shorter than nine characters."}},
        {amExtract, 0, Dir / "no folder/x.tac", "-", {}, {"Invalid filename."}},
        {amExtract, 0, Image, "-", {}, {"File access denied."}},
    };
    for (const auto& C : Cases) {
        SCOPED_TRACE(C.Texts.back());
        tfrmADF Form(nullptr, Image, C.Mode);
        ShowActive(Form);
        Form.lstADF->setCurrentRow(C.Row);
        Form.edtFilename->setText(Q(C.File));
        if (C.ShortName != "-")
            Form.edtShortName->setText(Q(C.ShortName));
        const QString Filename = Form.edtFilename->text();
        const QString ShortName = Form.edtShortName->text();
        MessageAnswers Messages(C.Answers);
        QTest::mouseClick(Form.btnAction, Qt::LeftButton);
        ProcessEvents();
        EXPECT_EQ(Messages.Texts(), C.Texts);
        // A last text ending in a full stop marks an error box, which must have type mtError and
        // the editor's caption.
        if (!Messages.Asked.empty() && C.Texts.back().back() == '.') {
            EXPECT_EQ(Messages.Asked.back().Type, mtError);
            EXPECT_EQ(Messages.Asked.back().Caption, "VORN! Tactics Editor");
        }
        // Every case leaves the form open with its fields, no override cursor, the image as it was
        // and Work empty, whether it was refused, answered No or failed.
        EXPECT_TRUE(Form.isVisible());
        EXPECT_EQ(Form.edtFilename->text(), Filename);
        EXPECT_EQ(Form.edtShortName->text(), ShortName);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(ReadBytes(Image), Original);
        EXPECT_EQ(ListDir(Work), std::vector<std::string>{});
    }
}

TEST_F(AdfDialogTest, ImageChangedSinceTheListingGivesTheError)
{
    // The listing is taken here; the image is then rewritten without ATTAC.TAC.
    tfrmADF Form(nullptr, Image, amExtract);
    TImageBuilder Changed;
    Changed.AddTactics("other.tac", 400, TacticsBytes(2));
    Changed.Save(Image);
    MessageAnswers Messages;
    // Called directly, the handler lets ERangeError out and shows nothing.
    EXPECT_THROW(Form.btnActionClick(Form.btnAction), ERangeError) << "the handler itself does not catch";
    EXPECT_TRUE(Messages.Asked.empty());

    Form.show();
    // Through a real click the same error reaches the user as a box, and the form stays open.
    QTest::mouseClick(Form.btnAction, Qt::LeftButton);
    ProcessEvents();
    EXPECT_EQ(Messages.Texts(), std::vector<std::string>{"Cannot find Tactics file ATTAC.TAC in ADF File."});
    EXPECT_TRUE(Form.isVisible());
}

TEST_F(AdfDialogTest, ReadOnlyImageFailsAfterTheQuestion)
{
    if (!PermissionsApply())
        GTEST_SKIP() << "file permissions do not apply to this user";
    WriteBytes(Dir / "good.tac", TacticsBytes(8));
    // The insert still reaches the question; only the write that follows fails.
    chmod(Image.c_str(), 0444);
    tfrmADF Form(nullptr, Image, amInsert);
    Form.show();
    Form.edtFilename->setText(Q(Dir / "good.tac"));
    MessageAnswers Messages({mrYes});
    QTest::mouseClick(Form.btnAction, Qt::LeftButton);
    ProcessEvents();
    ASSERT_EQ(Messages.Texts().size(), 2u);
    EXPECT_EQ(Messages.Texts()[1], "File access denied.");
    EXPECT_EQ(ReadBytes(Image), Original);
    EXPECT_TRUE(Form.isVisible());
}

TEST_F(AdfDialogTest, UnusableImagesFailTheConstruction)
{
    // Four images the constructor refuses: missing, too short, with no files, and with files but
    // no tactics.
    TImageBuilder NoTactics;
    NoTactics.AddEntry("readme", 100, 10);
    const std::string Plain = NoTactics.Save(Dir / "plain.adf");
    TImageBuilder Empty;
    const std::string NoFiles = Empty.Save(Dir / "empty.adf");
    WriteBytes(Dir / "short.adf", Bytes(100, 0));
    const std::pair<std::string, std::string> Cases[] = {
        {Dir / "missing.adf", "File not found"},
        {Dir / "short.adf", Dir / "short.adf is not a valid ADF file of VORN! Disk 1"},
        {NoFiles, "ADF File contains no files!"},
        {Plain, "Unable to find any Tactics files in " + Plain},
    };
    for (const auto& C : Cases) {
        for (tAdfMode Mode : {amInsert, amExtract}) {
            try {
                // Both modes must throw from the constructor with the same message.
                tfrmADF Form(nullptr, C.first, Mode);
                ADD_FAILURE() << "constructed: " << C.first;
            } catch (const Exception& E) {
                EXPECT_EQ(std::string(E.what()), C.second);
            }
        }
    }
    // After each throw no half-built form remains among the top-level widgets.
    for (QWidget* W : QApplication::topLevelWidgets())
        EXPECT_EQ(dynamic_cast<tfrmADF*>(W), nullptr) << "nothing half-built is left";
}

TEST_F(AdfDialogTest, MembersDelegateToTheCore)
{
    tfrmADF Form(nullptr, Image, amExtract);
    TBinaryFile File;
    Form.OpenImage(File, false);
    std::vector<tFatEntry> Entries;
    int Count = 0;
    // ReadDirectory counts all four entries, readme included, and keeps the names in their stored
    // case.
    Form.ReadDirectory(File, Entries, Count);
    EXPECT_EQ(Count, 4);
    EXPECT_EQ(FatEntryName(Entries[2]), "Other.Tac");
    File.Close();
    // OpenImage on a missing path throws EInOutError and leaves the file closed.
    Form.FImagePath = Dir / "gone.adf";
    EXPECT_THROW(Form.OpenImage(File, false), EInOutError);
    EXPECT_FALSE(File.IsOpen());
}

// The dialog prepares an insertion as the command-line tool does: a bad
// tactics file is reported before a name the game cannot hold.
TEST_F(AdfDialogTest, BadFileIsReportedBeforeAnUnwritableName)
{
    // A 6000-byte file is not a tactics file, and the short name cannot be written; only the file
    // error appears.
    WriteBytes(Dir / "small.tac", Bytes(6000, 1));
    tfrmADF Form(nullptr, Image, amInsert);
    ShowActive(Form);
    Form.edtFilename->setText(Q(Dir / "small.tac"));
    Form.edtShortName->setText(QString::fromUtf8("\xE2\x82\xAC"));
    MessageAnswers Messages;
    QTest::mouseClick(Form.btnAction, Qt::LeftButton);
    ProcessEvents();
    EXPECT_EQ(Messages.Texts(), std::vector<std::string>{Dir / "small.tac is not a valid Tactics File."});
    EXPECT_EQ(ReadBytes(Image), Original);
    EXPECT_TRUE(Form.isVisible());
}

// ---- The editor on an entry of the image ----

namespace {

// A tactics set the editor can show, in file order.
tTactics PlayableFileOrder()
{
    // FillDefaultTactics gives native values; the conversion turns them into the file's byte order
    // for PutTactics.
    tTactics T;
    FillDefaultTactics(T);
    ConvertTacticsByteOrder(T);
    return T;
}

// Drags player 1 of the frame on show by (DX, DY) view pixels through the
// editor's pointer handlers.
void DragFirstPlayer(tfrmEditor& Editor, int DX, int DY)
{
    // The player's pitch position mapped to view pixels, so the press lands on the player.
    const tPitchPoint At = Editor.PitchToScreen(Editor.FWorking.At(1, Editor.FFrame));
    Editor.pbxRenderMouseDown(Qt::LeftButton, ssLeft, At.X, At.Y);
    Editor.pbxRenderMouseMove(ssLeft, At.X + DX, At.Y + DY);
    Editor.pbxRenderMouseUp(Qt::LeftButton, 0, At.X + DX, At.Y + DY);
}

// Takes the image by value and returns a copy with Native, converted to file byte order, written
// over the entry data at Start 32-byte units in; Start 200 writes from byte 6400.
Bytes ImageWithEntryData(Bytes Image, size_t Start, tTactics Native)
{
    ConvertTacticsByteOrder(Native);
    const auto* P = reinterpret_cast<const uint8_t*>(&Native);
    std::copy(P, P + sizeof Native, Image.begin() + Start * 32);
    return Image;
}

} // namespace

TEST_F(AdfDialogTest, DoubleClickAndTheEditKeyOpenTheEditorAndLeaveTheDialogAsItWas)
{
    for (const tAdfMode Mode : {amExtract, amInsert}) {
        SCOPED_TRACE(Mode);
        tfrmADF Form(nullptr, Image, Mode);
        ShowActive(Form);
        Form.edtShortName->setText(QStringLiteral("mine"));
        std::vector<QString> Titles;
        // Each editor that opens is recorded by its title and dismissed at once.
        ModalAnswers User([&](QDialog& D) {
            Titles.push_back(D.windowTitle());
            return int(QDialog::Rejected);
        });
        // A double-click: press, release, then the second press.
        const QPoint Row1 = Form.lstADF->visualItemRect(Form.lstADF->item(1)).center();
        QTest::mouseClick(Form.lstADF->viewport(), Qt::LeftButton, {}, Row1);
        QTest::mouseDClick(Form.lstADF->viewport(), Qt::LeftButton, {}, Row1);
        ProcessEvents();
        const QString Filename = Form.edtFilename->text();
        EXPECT_EQ(Form.lstADF->currentRow(), 1);
        // Up is a user selection: in extract mode it proposes attac.tac in Work, while in insert
        // mode the filename stays.
        QTest::keyClick(Form.lstADF, Qt::Key_Up);
        QTest::keyClick(Form.lstADF, Qt::Key(EditEntryKey));
        ProcessEvents();
        // Each title names the entry, lower-cased, and the image.
        EXPECT_EQ(Titles, (std::vector<QString>{"VORN! Tactics Editor - [other.tac in disk1.adf]",
                                                "VORN! Tactics Editor - [attac.tac in disk1.adf]"}));
        EXPECT_EQ(Form.lstADF->count(), 3);
        EXPECT_EQ(Form.lstADF->currentRow(), 0);
        // Opening the editor leaves the typed short name alone.
        EXPECT_EQ(Form.edtShortName->text(), "mine");
        if (Mode == amInsert)
            EXPECT_EQ(Form.edtFilename->text(), Filename);
        else
            EXPECT_EQ(Form.edtFilename->text(), Q(Work + "/attac.tac"));
        EXPECT_TRUE(Form.isVisible());
        EXPECT_FALSE(Form.lstADF->toolTip().isEmpty());
    }
}

// Saving refuses an image replaced by another since the editor opened it; the
// editor keeps its work, and saving succeeds once the original is back.
TEST_F(AdfDialogTest, EditorRefusesAnImageReplacedUnderneathAndKeepsItsWork)
{
    // Playable tactics are first put into ATTAC.TAC, and the image bytes are kept as Before.
    PutTactics(Image, "ATTAC.TAC", PlayableFileOrder());
    const Bytes Before = ReadBytes(Image);
    TImageBuilder Other = StandardImage();
    // Other is the same image with text written over the entry data at 200 * 32, so it differs
    // only inside the edited entry.
    Other.Put(200 * 32, std::string("changed"));
    tfrmADF Form(nullptr, Image, amExtract);
    ShowActive(Form);
    Form.lstADF->setCurrentRow(0);
    MessageAnswers Messages;
    tTactics Saved{};
    ModalAnswers User([&](QDialog& D) {
        auto& Editor = dynamic_cast<tfrmEditor&>(D);
        Editor.show();
        DragFirstPlayer(Editor, 20, -15);
        const tTactics Work = Editor.FWorking;
        // The image on disk is replaced while the editor has the entry open.
        Other.Save(Image);
        QTest::mouseClick(Editor.btnSave, Qt::LeftButton);
        ProcessEvents();
        EXPECT_EQ(Messages.Texts(), std::vector<std::string>{"Tactics file ATTAC.TAC in ADF File has changed since "
                                                             "it was opened: nothing was written."});
        EXPECT_TRUE(ReadBytes(Image) == Other.Image) << "nothing written";
        EXPECT_TRUE(Editor.isVisible());
        EXPECT_TRUE(Editor.FModified) << "the work is kept";
        EXPECT_TRUE(Editor.btnSave->isEnabled());
        EXPECT_TRUE(Editor.FWorking == Work);

        // Removing first makes the restored image a new file holding the original bytes; the save
        // then succeeds.
        std::remove(Image.c_str()); // the original back as a new file
        WriteBytes(Image, Before);
        QTest::mouseClick(Editor.btnSave, Qt::LeftButton);
        ProcessEvents();
        EXPECT_EQ(Messages.Asked.size(), 1u) << "no second error";
        EXPECT_FALSE(Editor.FModified);
        Saved = Editor.FTactics;
        Editor.close();
        return int(QDialog::Rejected);
    });
    QTest::keyClick(Form.lstADF, Qt::Key(EditEntryKey));
    ProcessEvents();
    // The final image is Before with only the entry data replaced by what the editor saved.
    EXPECT_TRUE(ReadBytes(Image) == ImageWithEntryData(Before, 200, Saved));
    tTactics Original;
    FillDefaultTactics(Original);
    EXPECT_TRUE(Saved != Original) << "the drag reached the image";
    // Neither the refused nor the accepted save left another file in Dir.
    EXPECT_EQ(ListDir(Dir.Path()), (std::vector<std::string>{"DISK1.ADF", "Work Dir"}));
}
