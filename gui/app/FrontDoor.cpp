/*
 * Opens tactics documents each in a workbench window of its own: a plain tactics file, an entry of
 * a disk image picked in a picture dialog, a new document from a tactic, or work recovered from a
 * program that ended. OpenInWorkbench builds a store for the origin and raises any visible
 * workbench already on that origin and entry. Otherwise it makes a session on the store, shows it
 * with a TKeepWork child, notes it as recent after the first paint and offers back kept work for
 * it. OpenInWorkbench, NewInWorkbench and RestoreInWorkbench run inside Guarded and return null
 * when nothing opened. TStartPage lists templates, recent files and recovery offers, keeping the
 * last two in vectors whose indexes match the list rows, and closes once something opens.
 */
#include "FrontDoor.h"

#include "diskimage/AdfEntryStore.h"
#include "diskimage/AdfImage.h"
#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "platform/Paths.h"
#include "render/PitchPainter.h"
#include "session/SessionRecovery.h"
#include "tactics/GameStates.h"
#include "tactics/TacticsStore.h"
#include "tactics/Templates.h"
#include "widgets/CommandUi.h"
#include "widgets/KeepWork.h"
#include "widgets/Ui.h"
#include "workbench/FileActions.h"
#include "workbench/Workbench.h"
#include "workbench/WorkbenchSettings.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <memory>

namespace {

// Title of the start page window.
constexpr const char* WorkbenchTitle = "VORN! Tactics Workbench";
// The pictures of the lists: the whole pitch, small.
constexpr int PictureWidth = 76;
constexpr int PictureHeight = 116;

bool IsImageName(const std::string& Name)
{
    // A substring test in upper case, not a check of the ending: "Disk1.Adf" matches, and so does
    // "notes.adf.txt".
    return AnsiUpperCase(Name).find(".ADF") != std::string::npos;
}

// The frame a picture of a tactic shows: "No Possession" with the ball in
// the middle of the pitch.
QIcon TacticPicture(const tTactics& Set)
{
    const int Zone = 5;
    QImage Image(PictureWidth, PictureHeight, QImage::Format_RGB32);
    QPainter Painter(&Image);
    Painter.setRenderHint(QPainter::Antialiasing);
    // The pitch is painted in full pitch-view coordinates and scaled down to the small picture.
    Painter.scale(PictureWidth / double(PitchViewWidth), PictureHeight / double(PitchViewHeight));
    PaintPitchView(Painter, MakePitchView(Set, 0, Zone, PitchViewWidth, PitchViewHeight));
    // The painter is ended before the image is turned into a pixmap.
    Painter.end();
    return QIcon(QPixmap::fromImage(Image));
}

QListWidget* PictureList(QWidget* Parent)
{
    // Items flow left to right and wrap, reflow on resize and cannot be dragged; the minimum
    // height leaves room for one row of pictures with their labels under them.
    auto* List = new QListWidget(Parent);
    List->setViewMode(QListView::IconMode);
    List->setIconSize(QSize(PictureWidth, PictureHeight));
    List->setResizeMode(QListView::Adjust);
    List->setMovement(QListView::Static);
    List->setWrapping(true);
    List->setSpacing(8);
    List->setMinimumHeight(PictureHeight + 56);
    List->setWordWrap(true);
    return List;
}

// The tactics entry of an image the person picks, each with its picture;
// empty after Cancel.
std::string ChooseEntry(const std::string& ImagePath)
{
    const std::vector<TTacticsEntryCheck> Entries = CheckTacticsEntries(ImagePath);
    // The image is read once, and every shown entry is extracted from this one copy.
    const TAdfImageData Image = ReadAdfImage(ImagePath, false);
    QDialog Dialog;
    Dialog.setWindowTitle(QObject::tr("Open an entry of %1").arg(ToQ(ExtractFileName(ImagePath))));
    auto* Layout = new QVBoxLayout(&Dialog);
    Layout->addWidget(new QLabel(QObject::tr("The tactics in %1:").arg(ToQ(ExtractFileName(ImagePath))), &Dialog));
    QListWidget* List = PictureList(&Dialog);
    List->setObjectName(QStringLiteral("lstEntries"));
    Layout->addWidget(List);
    for (const TTacticsEntryCheck& E : Entries) {
        // Entries that fail the check are left out without a word.
        if (!E.Extractable)
            continue;
        tTactics Set = ExtractTactics(Image, E.Name);
        // Extraction and byte-order conversion, the same pair FillRecent uses, before the picture
        // is drawn.
        ConvertTacticsByteOrder(Set);
        auto* Item = new QListWidgetItem(TacticPicture(Set), ToQ(E.Name), List);
        // The entry name is kept in UserRole, so the result does not depend on the item's display
        // text.
        Item->setData(Qt::UserRole, ToQ(E.Name));
    }
    if (List->count() == 0)
        throw EFOpenError("Unable to find any Tactics files in " + ImagePath);
    // Preselected, so Open without a click returns the first entry.
    List->setCurrentRow(0);
    auto* Buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, &Dialog);
    Layout->addWidget(Buttons);
    QObject::connect(Buttons, &QDialogButtonBox::accepted, &Dialog, &QDialog::accept);
    QObject::connect(Buttons, &QDialogButtonBox::rejected, &Dialog, &QDialog::reject);
    // A double-click or Enter on an item accepts with that item current.
    QObject::connect(List, &QListWidget::itemActivated, &Dialog, &QDialog::accept);
    Dialog.resize(560, 420);
    // Cancel, closing the dialog or no current item all give "", which OpenInWorkbench takes as
    // giving up.
    if (RunModal(Dialog) != QDialog::Accepted || !List->currentItem())
        return {};
    return FromQ(List->currentItem()->data(Qt::UserRole).toString());
}

// A workbench of its own on a session that it owns, keeping the session's
// unsaved work; shown.
TWorkbench* ShowWorkbench(std::shared_ptr<TEditSession> Session)
{
    // Opened from a workbench on the classic editor's document (F6), which
    // runs modally: the new window is the editor's so as to take input, and
    // leaves it when the editor closes.
    QWidget* Modal = QApplication::activeModalWidget();
    // Parented to the active modal widget when there is one, otherwise a top-level window with no
    // parent.
    auto* Window = new TWorkbench(Modal, Session);
    if (Modal)
        Window->KeepBeyondParent();
    // The work that cannot be kept is said on standard error, once.
    auto* Keep = new TKeepWork(Session);
    // As a child of the window the keeper is deleted with it, and KeeperOf finds it among the
    // direct children.
    Keep->setParent(Window);
    Window->show();
    return Window;
}

TKeepWork* KeeperOf(TWorkbench* Window)
{
    // Null for a null window; only direct children are searched.
    return Window ? Window->findChild<TKeepWork*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

// The workbench window showing the file (or the image's entry), if any.
TWorkbench* WorkbenchOn(const std::string& Origin, const std::string& Entry)
{
    // Hidden windows and widgets that are not workbenches are skipped; the first match wins.
    for (QWidget* W : QApplication::topLevelWidgets()) {
        auto* Bench = qobject_cast<TWorkbench*>(W);
        const TTacticsStore* Store = Bench && Bench->isVisible() ? Bench->Session().Store().get() : nullptr;
        // A store without a place never matches, so its session is never reused. Both path and
        // entry must be equal as strings.
        if (Store && Store->HasPlace() && Store->OriginPath() == Origin && Store->OriginEntry() == Entry)
            return Bench;
    }
    return nullptr;
}

// Offers back the work an ended program left for this file: Restore puts it
// in the session (unsaved), Discard throws it away.
void OfferKeptWork(TWorkbench* Window, const std::string& Origin, const std::string& Entry)
{
    // Every matching offer is asked about in turn, so several kept records for one file each get a
    // question. An answer other than Yes or No leaves the offer untouched.
    for (const TRecoveryOffer& Offer : FindRecoveries(RecoveryFolder())) {
        if (Offer.Record.Origin != Origin || Offer.Record.Entry != Entry)
            continue;
        const int Answer = Ask(KeptWorkQuestion(RecoveryQuestion(Offer.Record)));
        if (Answer == mrYes) {
            if (TKeepWork* Keep = KeeperOf(Window))
                Keep->Recovery().Restore(Offer);
        } else if (Answer == mrNo) {
            TSessionRecovery::Discard(Offer);
        }
    }
}

} // namespace

TWorkbench* OpenInWorkbench(const std::string& File, const std::string& Given)
{
    // Stays null after Cancel in the entry dialog or an exception inside Guarded.
    TWorkbench* Window = nullptr;
    Guarded([&] {
        std::shared_ptr<TTacticsStore> Store;
        std::string Entry = Given;
        if (IsImageName(File)) {
            if (Entry.empty())
                Entry = ChooseEntry(File);
            if (Entry.empty())
                return;
            // The entry name goes in upper case: "tac1" becomes "TAC1".
            Store = std::make_shared<TAdfEntryStore>(File, AnsiUpperCase(Entry));
        } else {
            Store = std::make_shared<TTacticsFileStore>(File);
        }
        // A document open already is shown, not opened twice: two sessions
        // on one file would each save over the other's work.
        if ((Window = WorkbenchOn(Store->OriginPath(), Store->OriginEntry()))) {
            Window->raise();
            Window->activateWindow();
            return;
        }
        auto Session = std::make_shared<TEditSession>(Store);
        // The session starts on the first game state.
        Session->ChooseState(0);
        Window = ShowWorkbench(Session);
        // Noted once the window has painted: the settings file is written
        // durably, which would keep the window from showing.
        const std::string Recent =
            Store->OriginPath() + (Store->OriginEntry().empty() ? "" : "#" + Store->OriginEntry());
        Window->AfterOpening([Recent] { NoteRecentFile(Recent); });
        // Asked after the window is shown, so the questions appear over it.
        OfferKeptWork(Window, Store->OriginPath(), Store->OriginEntry());
    });
    return Window;
}

TWorkbench* NewInWorkbench(const tTactics& Set)
{
    TWorkbench* Window = nullptr;
    Guarded([&] {
        // A new document is neither noted as recent nor offered kept work.
        auto Session = std::make_shared<TEditSession>(std::make_shared<TNewDocumentStore>(Set));
        Session->ChooseState(0);
        Window = ShowWorkbench(Session);
    });
    return Window;
}

TWorkbench* OpenChosenInWorkbench(QWidget* Parent)
{
    std::string Path;
    // Null after Cancel. No entry is passed, so an image leads to ChooseEntry.
    return AskForFileToOpen(Parent, Path) ? OpenInWorkbench(Path) : nullptr;
}

TWorkbench* RestoreInWorkbench(const TRecoveryOffer& Offer)
{
    TWorkbench* Window = nullptr;
    Guarded([&] {
        const TRecoveryRecord& R = Offer.Record;
        std::shared_ptr<TTacticsStore> Store;
        // The store follows the record: no origin gives a new document from the kept tactics, an
        // entry gives the image entry, anything else the file.
        if (R.Origin.empty())
            Store = std::make_shared<TNewDocumentStore>(R.Tactics);
        else if (!R.Entry.empty())
            Store = std::make_shared<TAdfEntryStore>(R.Origin, R.Entry);
        else
            Store = std::make_shared<TTacticsFileStore>(R.Origin);
        std::shared_ptr<TEditSession> Session;
        try {
            Session = std::make_shared<TEditSession>(Store);
        } catch (const Exception&) {
            // The file is gone or no longer usable: the work comes back as a
            // new document, saved with Save As.
            Session = std::make_shared<TEditSession>(std::make_shared<TNewDocumentStore>(R.Tactics));
        }
        Session->ChooseState(0);
        Window = ShowWorkbench(Session);
        // The kept work goes into the session only once the window and its keeper exist.
        if (TKeepWork* Keep = KeeperOf(Window))
            Keep->Recovery().Restore(Offer);
    });
    return Window;
}

// ---------------------------------------------------------------------------
// The start page

TStartPage::TStartPage()
{
    setWindowTitle(QString::fromLatin1(WorkbenchTitle));
    setObjectName(QStringLiteral("StartPage"));
    // Deleted when closed, so the page made with new in StartWorkbenchAlone needs no owner.
    setAttribute(Qt::WA_DeleteOnClose);
    auto* Layout = new QVBoxLayout(this);

    auto* NewRow = new QHBoxLayout;
    NewRow->addWidget(new QLabel(tr("<b>New From Template</b>"), this));
    NewRow->addStretch();
    auto* btnNew = new QPushButton(tr("&New (default line-up)"), this);
    btnNew->setObjectName(QStringLiteral("btnNew"));
    NewRow->addWidget(btnNew);
    Layout->addLayout(NewRow);
    lstTemplates = PictureList(this);
    lstTemplates->setObjectName(QStringLiteral("lstTemplates"));
    // One item per template in index order, so a row number is the template index that
    // OpenTemplate takes.
    for (int I = 0; I < TemplateCount; ++I) {
        auto* Item = new QListWidgetItem(TacticPicture(MakeTemplate(I)), QString::fromLatin1(Templates[I].Name),
                                         lstTemplates);
        Item->setToolTip(QString::fromLatin1(Templates[I].Summary));
    }
    lstTemplates->setCurrentRow(0);
    Layout->addWidget(lstTemplates);

    auto* OpenRow = new QHBoxLayout;
    OpenRow->addWidget(new QLabel(tr("<b>Open Recent</b>"), this));
    OpenRow->addStretch();
    auto* btnOpen = new QPushButton(tr("&Open…"), this);
    btnOpen->setObjectName(QStringLiteral("btnOpen"));
    OpenRow->addWidget(btnOpen);
    Layout->addLayout(OpenRow);
    lstRecent = PictureList(this);
    lstRecent->setObjectName(QStringLiteral("lstRecent"));
    Layout->addWidget(lstRecent);

    auto* UnsavedRow = new QHBoxLayout;
    UnsavedRow->addWidget(new QLabel(tr("<b>Unsaved work</b>"), this));
    UnsavedRow->addStretch();
    auto* btnDiscard = new QPushButton(tr("&Discard"), this);
    btnDiscard->setObjectName(QStringLiteral("btnDiscard"));
    UnsavedRow->addWidget(btnDiscard);
    Layout->addLayout(UnsavedRow);
    lstUnsaved = PictureList(this);
    lstUnsaved->setObjectName(QStringLiteral("lstUnsaved"));
    Layout->addWidget(lstUnsaved);

    // Each button and list closes the page only when a window opened; after a failure the page
    // stays.
    connect(btnNew, &QPushButton::clicked, this, [this] {
        tTactics Set;
        FillDefaultTactics(Set);
        if (NewInWorkbench(Set))
            close();
    });
    connect(btnOpen, &QPushButton::clicked, this, [this] {
        if (OpenChosenInWorkbench(this))
            close();
    });
    connect(lstTemplates, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* Item) { OpenTemplate(lstTemplates->row(Item)); });
    connect(lstRecent, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* Item) { OpenRecent(lstRecent->row(Item)); });
    connect(lstUnsaved, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* Item) { OpenUnsaved(lstUnsaved->row(Item)); });
    // With no current row, -1 is passed and the range check ignores it.
    connect(btnDiscard, &QPushButton::clicked, this, [this] { DiscardUnsaved(lstUnsaved->currentRow()); });

    FillRecent();
    FillUnsaved();
    lstTemplates->setFocus();
    resize(720, 640);
}

void TStartPage::FillRecent()
{
    lstRecent->clear();
    // FRecent holds one string per list row, so OpenRecent can index it by row.
    FRecent = LoadWorkbenchSettings().Recent;
    for (const std::string& R : FRecent) {
        std::string File, Entry;
        SplitRecentFile(R, File, Entry);
        // Label example: "TAC1 in disk.adf" for an entry, "my.tac" for a file.
        QString Label = ToQ(Entry.empty() ? ExtractFileName(File) : Entry + " in " + ExtractFileName(File));
        QIcon Picture;
        try {
            tTactics Set;
            if (Entry.empty()) {
                LoadTactics(File, Set, true);
            } else {
                Set = ExtractTactics(ReadAdfImage(File, false), Entry);
                ConvertTacticsByteOrder(Set);
            }
            Picture = TacticPicture(Set);
        } catch (const std::exception&) {
            Label += tr(" (missing)");
        }
        auto* Item = new QListWidgetItem(Picture, Label, lstRecent);
        Item->setToolTip(ToQ(File));
    }
}

void TStartPage::FillUnsaved()
{
    lstUnsaved->clear();
    std::vector<std::string> Damaged;
    // Each damaged record found is reported in a box of its own before the offers are listed.
    FOffers = FindRecoveries(RecoveryFolder(), &Damaged);
    for (const std::string& D : Damaged)
        MessageDlg(D, mtInformation, mbOK);
    for (const TRecoveryOffer& O : FOffers) {
        // FOffers matches the rows, as FRecent does in FillRecent.
        auto* Item = new QListWidgetItem(TacticPicture(O.Record.Tactics), ToQ(O.Record.Name), lstUnsaved);
        Item->setToolTip(ToQ(RecoveryQuestion(O.Record)));
    }
}

void TStartPage::OpenTemplate(int Row)
{
    // Rows outside the template range are ignored.
    if (Row < 0 || Row >= TemplateCount)
        return;
    if (NewInWorkbench(MakeTemplate(Row)))
        close();
}

void TStartPage::OpenRecent(int Row)
{
    if (Row < 0 || Row >= static_cast<int>(FRecent.size()))
        return;
    std::string File, Entry;
    SplitRecentFile(FRecent[Row], File, Entry);
    // After a failed open the list is reloaded from the settings.
    if (OpenInWorkbench(File, Entry))
        close();
    else
        FillRecent();
}

void TStartPage::OpenUnsaved(int Row)
{
    if (Row < 0 || Row >= static_cast<int>(FOffers.size()))
        return;
    // Yes restores, No discards the offer and rebuilds the list, and any other answer leaves it.
    const int Answer = Ask(KeptWorkQuestion(RecoveryQuestion(FOffers[Row].Record)));
    if (Answer == mrNo)
        DiscardUnsaved(Row);
    if (Answer != mrYes)
        return;
    // If the restore fails, the page stays open with the offer still listed.
    if (RestoreInWorkbench(FOffers[Row]))
        close();
}

void TStartPage::DiscardUnsaved(int Row)
{
    if (Row < 0 || Row >= static_cast<int>(FOffers.size()))
        return;
    // The offer is removed, then FOffers and the list are rebuilt from the recovery folder.
    TSessionRecovery::Discard(FOffers[Row]);
    FillUnsaved();
}

void InstallFrontDoor()
{
    // The File menu's two openers, one for a new document and one for a file or entry. The windows
    // they return are dropped.
    SetDocumentOpener({[](const tTactics& Set) { NewInWorkbench(Set); },
                       [](const std::string& File, const std::string& Entry) { OpenInWorkbench(File, Entry); }});
}

bool StartWorkbenchAlone(const std::vector<std::string>& Arguments)
{
    std::string File, Entry;
    // "--entry NAME" sets the entry wherever it appears, the last one winning. "--" takes the next
    // argument as the file if none is set yet. Any other argument starting with "-", except "-"
    // alone, is unknown. The first plain argument is the file and a second is an error. Example:
    // ["--entry", "TAC1", "disk.adf"] gives File "disk.adf" and Entry "TAC1".
    for (size_t I = 0; I < Arguments.size(); ++I) {
        const std::string& A = Arguments[I];
        if (A == "--entry" && I + 1 < Arguments.size()) {
            Entry = Arguments[++I];
        } else if (A == "--" && I + 1 < Arguments.size() && File.empty()) {
            File = Arguments[++I];
        } else if (!A.empty() && A[0] == '-' && A != "-") {
            std::fprintf(stderr, "vorn-ed: unknown option %s (see vorn-ed --help)\n", A.c_str());
            return false;
        } else if (File.empty()) {
            File = A;
        } else {
            std::fprintf(stderr, "vorn-ed: one file at a time (see vorn-ed --help)\n");
            return false;
        }
    }
    // An entry needs an image name; it is also refused when there is no file at all.
    if (!Entry.empty() && !IsImageName(File)) {
        std::fprintf(stderr, "vorn-ed: --entry names an entry of a disk image (a FILE ending in .adf)\n");
        return false;
    }
    // True even when the open failed: Guarded has reported it and the start page is shown instead.
    if (File.empty() || !OpenInWorkbench(File, Entry))
        (new TStartPage)->show();
    return true;
}
