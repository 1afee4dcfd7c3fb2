#include "ADF.h"

#include "diskimage/AdfEntryStore.h"
#include "editor/Editor.h"
#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "platform/Paths.h"
#include "widgets/Ui.h"
#include "widgets/Widgets.h"

#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QStyledItemDelegate>

namespace {

const char* const DesignedCaption = "ADF Maintenance";

// Rows of 13 pixels, as the list box was designed with.
class TRowDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(Option, Index).width(), 13);
    }
};

// A bevel that draws its top line only.
class TTopBevel : public QFrame {
public:
    using QFrame::QFrame;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter Painter(this);
        Painter.setPen(palette().color(QPalette::Dark));
        Painter.drawLine(0, 0, width() - 1, 0);
        Painter.setPen(palette().color(QPalette::Light));
        Painter.drawLine(0, 1, width() - 1, 1);
    }
};

// Names inside the image are single-byte text (ISO 8859-1 on the game's
// machine); decoding them so keeps every byte recoverable.
QString FromImageText(const std::string& S)
{
    return QString::fromLatin1(S.data(), static_cast<int>(S.size()));
}

TFilePicker& DefaultFilePicker()
{
    static TFilePicker Picker;
    return Picker;
}

} // namespace

void SetDefaultFilePicker(TFilePicker Picker)
{
    DefaultFilePicker() = std::move(Picker);
}

std::string AddBackslash(const std::string& Path)
{
    return IncludeTrailingPathDelimiter(Path);
}

std::string SafeFileNamePart(const std::string& Name)
{
    if (Name == "." || Name == "..")
        return std::string(Name.size(), '_');
    std::string Result = Name;
    for (char& C : Result) {
        const unsigned char B = static_cast<unsigned char>(C);
        if (C == PathDelim || B < 32 || B == 127)
            C = '_';
    }
    return Result;
}

tfrmADF::tfrmADF(QWidget* AOwner, const std::string& ImagePath, tAdfMode Mode, TFilePicker Picker)
    : QDialog(AOwner), FPicker(Picker ? std::move(Picker) : DefaultFilePicker())
{
    BuildForm();
    FMode = Mode;
    // Held absolute: the file pickers move the current directory while the
    // dialog is open, and every operation must reach the same image.
    FImagePath = ExpandFileName(ImagePath);
    ApplyMode();
    FillTacticsList();
    CentreOnScreen(*this);
}

tfrmADF::~tfrmADF() = default;

void tfrmADF::BuildForm()
{
    setWindowTitle(QString::fromLatin1(DesignedCaption));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFont(ProgramFont());
    setFixedSize(328, 240);

    pnlADF = new QFrame(this);
    pnlADF->setFrameStyle(QFrame::Panel | QFrame::Raised);
    pnlADF->setGeometry(8, 8, 312, 224);

    lblADF = MakeLabel(pnlADF, "Tactics files found in ADF file:", QRect(16, 16, 160, 13));

    lstADF = new TListBox(pnlADF);
    lstADF->setGeometry(16, 32, 96, 56);
    lstADF->setSelectionMode(QAbstractItemView::SingleSelection);
    lstADF->setUniformItemSizes(true);
    lstADF->setItemDelegate(new TRowDelegate(lstADF));
    lstADF->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    bvlSeparator = new TTopBevel(pnlADF);
    bvlSeparator->setGeometry(16, 96, 280, 9);

    lblFilename = MakeLabel(pnlADF, "Filename:", QRect(16, 112, 288, 13));
    lblFilename->setWordWrap(true);

    btnAction = MakeButton(pnlADF, "Action", QRect(224, 31, 72, 25));
    btnAction->setDefault(true);
    btnCancel = MakeButton(pnlADF, "Cancel", QRect(224, 63, 72, 25));

    edtFilename = new QLineEdit(pnlADF);
    edtFilename->setGeometry(16, 128, 248, 21);

    btnPick = MakeButton(pnlADF, "...", QRect(272, 128, 21, 21));

    lblShortName = MakeLabel(pnlADF, "Name of Tactics in VORN! (Must be five characters or less):", QRect(16, 168, 288, 13));

    edtShortName = new TLowerCaseEdit(pnlADF);
    edtShortName->setGeometry(16, 184, 64, 21);
    edtShortName->setMaxLength(static_cast<int>(ShortNameLength));

    setTabOrder(lstADF, btnAction);
    setTabOrder(btnAction, btnCancel);
    setTabOrder(btnCancel, edtFilename);
    setTabOrder(edtFilename, btnPick);
    setTabOrder(btnPick, edtShortName);
    lstADF->setFocus();

    lstADF->OnUserSelect = [this] { Guarded([this] { lstADFClick(lstADF); }); };
    connect(edtFilename, &QLineEdit::textChanged, this,
            [this] { Guarded([this] { edtFilenameChange(edtFilename); }); });
    connect(btnPick, &QPushButton::clicked, this, [this] { Guarded([this] { btnPickClick(btnPick); }); });
    connect(btnAction, &QPushButton::clicked, this, [this] { Guarded([this] { btnActionClick(btnAction); }); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { Guarded([this] { reject(); }); });

    lstADF->setToolTip(QStringLiteral("Double-click or F4: edit these Tactics inside the ADF file"));
    connect(lstADF, &QListWidget::itemDoubleClicked, this, [this] { Guarded([this] { lstADFDblClick(lstADF); }); });
    auto* EditKey = new QShortcut(QKeySequence(EditEntryKey), this);
    connect(EditKey, &QShortcut::activated, this, [this] { Guarded([this] { lstADFDblClick(lstADF); }); });
}

void tfrmADF::OpenImage(TBinaryFile& File, bool ForWriting)
{
    OpenAdfImage(File, FImagePath, ForWriting);
}

void tfrmADF::ReadDirectory(TBinaryFile& File, std::vector<tFatEntry>& Entries, int& Count)
{
    Entries = ReadAdfDirectory(File);
    Count = static_cast<int>(Entries.size());
}

namespace {

// An entry's tooltip: its whole name (the list cuts long ones), its size and,
// when it cannot be used, why, in the words of vorn-tac check. Written as
// rich text with the name escaped, so that no name is taken for markup.
QString EntryToolTip(const TTacticsEntryCheck& C)
{
    QString Text = FromImageText(C.Name).toHtmlEscaped() + QStringLiteral("<br>") +
                   QStringLiteral("%1 bytes").arg(C.Size);
    // An entry that is not what the list's own tip promises says why; the
    // others say what a double-click does with them.
    if (C.HiddenBy != 0 || !C.Replaceable)
        Text += QStringLiteral("<br>") + QString::fromStdString(TacticsEntryVerdict(C)).toHtmlEscaped();
    else
        Text += QStringLiteral("<br>Double-click or F4: edit this entry inside the ADF file");
    return QStringLiteral("<p style='white-space:pre'>") + Text + QStringLiteral("</p>");
}

} // namespace

void tfrmADF::FillTacticsList()
{
    FNames = ListTacticsEntries(FImagePath);
    for (const std::string& Name : FNames)
        lstADF->addItem(FromImageText(Name));
    try {
        const std::vector<TTacticsEntryCheck> Checks = CheckTacticsEntries(FImagePath);
        for (size_t I = 0; I < Checks.size() && I < FNames.size(); ++I)
            lstADF->item(static_cast<int>(I))->setToolTip(EntryToolTip(Checks[I]));
    } catch (const std::exception&) {
        // The image changed since it was listed: the list stands, without tips.
    }
    lstADF->setCurrentRow(0);
    // Selecting from code does not report it; the proposal is made here.
    lstADFClick(lstADF);
}

void tfrmADF::ApplyMode()
{
    setWindowTitle(ToQ(std::string(DesignedCaption) + " - [" + AnsiLowerCase(ExtractFileName(FImagePath)) + "]"));
    if (FMode == amExtract) {
        lblFilename->setText(QStringLiteral("Filename of extracted Tactics file"));
        btnAction->setText(QStringLiteral("&Extract"));
        const int Delta = pnlADF->height() - (edtFilename->y() + edtFilename->height() + 16);
        pnlADF->resize(pnlADF->width(), pnlADF->height() - Delta);
        setFixedSize(width(), height() - Delta);
        // Out of sight below the panel; hidden as well, so Tab cannot reach it.
        lblShortName->hide();
        edtShortName->hide();
    } else {
        lblFilename->setText(QStringLiteral("Filename of Tactics file to insert"));
        btnAction->setText(QStringLiteral("&Replace"));
    }
}

std::string tfrmADF::SelectedName() const
{
    const int Row = lstADF->currentRow();
    if (Row < 0 || static_cast<size_t>(Row) >= FNames.size())
        return std::string();
    return FNames[static_cast<size_t>(Row)];
}

void tfrmADF::lstADFClick(QObject*)
{
    if (FMode != amExtract)
        return;
    const std::string Text = Trim(FromQ(edtFilename->text()));
    std::string Dir = ExtractFilePath(Text);
    if (Dir.empty()) {
        // A current folder that has gone away leaves the name without one.
        try {
            Dir = GetCurrentDir();
        } catch (const Exception&) {
        }
    }
    // The folder keeps its case (it names a real folder); the proposed name
    // is the entry's, in lower case and made safe to use as a file name.
    edtFilename->setText(ToQ(AddBackslash(Dir)) + FromImageText(SafeFileNamePart(SelectedName())).toLower());
}

void tfrmADF::edtFilenameChange(QObject*)
{
    UpdateShortName();
}

void tfrmADF::UpdateShortName()
{
    if (FMode != amInsert)
        return;
    std::string Name = ExtractFileName(Trim(FromQ(edtFilename->text())));
    const size_t Dot = Name.find('.');
    if (Dot != std::string::npos)
        Name.erase(Dot);
    const QString FirstFive = ToQ(Name).left(static_cast<int>(ShortNameLength));
    edtShortName->setText(ToQ(Trim(FromQ(FirstFive))));
}

void tfrmADF::btnPickClick(QObject*)
{
    std::string Name = Trim(FromQ(edtFilename->text()));
    if (FPicker && FPicker(FMode == amExtract, Name)) {
        edtFilename->setText(ToQ(Name));
        UpdateShortName();
    }
}

void tfrmADF::btnActionClick(QObject*)
{
    const std::string FileName = Trim(FromQ(edtFilename->text()));
    if (FileName.empty()) {
        MessageDlg(std::string("Please specify the name of the Tactics file"), mtInformation, mbOK);
        return;
    }
    if (FMode == amInsert) {
        TInsertion Insertion;
        try {
            Insertion = PrepareInsertion(FileName, edtShortName->text().toStdString());
        } catch (const EMissingShortName& Missing) {
            // A notice, not an error: the user has only to type a name.
            MessageDlg(std::string(Missing.what()), mtInformation, mbOK);
            throw EAbort();
        }
        if (MessageDlg(std::string("Are you sure that you want to replace the existing VORN! Tactics with this file?"),
                       mtConfirmation, mbYesNo) != mrYes)
            throw EAbort();
        const THourglass Busy;
        InsertTactics(FImagePath, SelectedName(), Insertion.FileOrder, Insertion.ShortName);
    } else {
        ExtractTactics(FImagePath, SelectedName(), FileName);
    }
    MessageDlg(std::string(AdfDoneMessages[FMode]), mtInformation, mbOK);
    done(QDialog::Rejected);
}

void tfrmADF::lstADFDblClick(QObject*)
{
    const std::string Name = SelectedName();
    if (Name.empty())
        return;
    // The editor works on the entry as on a file; the list, the selection and
    // the fields are not touched, since a save changes only the entry's data.
    tfrmEditor Editor(this, std::make_unique<TAdfEntryStore>(FImagePath, Name));
    RunModal(Editor);
}
