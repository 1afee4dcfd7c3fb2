/*
 * Holds the program's message boxes, modal runs, error reporting, wait box and application object.
 * MessageDlg and AskChoice build a request that a registered answerer may take instead of a real
 * box, and RunModal defers in the same way to a registered runner. HandleException turns an
 * escaped exception into an error box shown later, and TApplication routes every event through it.
 * TApplication also sets the icon and the file wait hook at start-up.
 */
#include "Ui.h"


#include "platform/Errors.h"
#include "platform/FileIO.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QIcon>
#include <QIconEngine>
#include <QAbstractButton>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <utility>
#include <cstdio>
#include <vector>

const char* const ApplicationTitle = "VORN! Tactics Editor";

namespace {

// Function-local statics are built on first use, so they exist whenever a setter or a dialog first
// reaches them.
TMessageAnswerer& Answerer()
{
    static TMessageAnswerer Instance;
    return Instance;
}

TModalRunner& ModalRunner()
{
    static TModalRunner Instance;
    return Instance;
}

QString CaptionOf(TMsgDlgType Type)
{
    switch (Type) {
    case mtInformation: return QStringLiteral("Information");
    case mtConfirmation: return QStringLiteral("Confirm");
    case mtError: return QString::fromLatin1(ApplicationTitle);
    }
    return QString();
}

// When an answerer is set, it gets the request and its return value is the result; no box is
// shown.
int ShowMessage(const TMessageRequest& Request)
{
    if (Answerer())
        return Answerer()(Request);

    QMessageBox Box;
    Box.setWindowTitle(Request.Caption);
    Box.setText(Request.Text);
    switch (Request.Type) {
    case mtInformation: Box.setIcon(QMessageBox::Information); break;
    case mtConfirmation: Box.setIcon(QMessageBox::Question); break;
    case mtError: Box.setIcon(QMessageBox::Critical); break;
    }
    switch (Request.Buttons) {
    case mbOK:
        Box.setStandardButtons(QMessageBox::Ok);
        // Escape on an OK box counts as OK, so closing it reports mrOk.
        Box.setEscapeButton(QMessageBox::Ok);
        break;
    case mbYesNo:
        Box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        Box.setDefaultButton(QMessageBox::Yes);
        Box.setEscapeButton(QMessageBox::No);
        break;
    case mbYesNoCancel:
        Box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        Box.setDefaultButton(QMessageBox::Yes);
        Box.setEscapeButton(QMessageBox::Cancel);
        break;
    }
    // A box without a parent is centred on the screen.
    switch (Box.exec()) {
    case QMessageBox::Ok: return mrOk;
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    default: return mrCancel;
    }
}

} // namespace

TMessageAnswerer SetMessageAnswerer(TMessageAnswerer NewAnswerer)
{
    // The old answerer is returned so the caller can put it back when done.
    TMessageAnswerer Old = std::move(Answerer());
    Answerer() = std::move(NewAnswerer);
    return Old;
}

int MessageDlg(const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons)
{
    return ShowMessage({CaptionOf(DlgType), Msg, DlgType, Buttons});
}

int MessageDlg(const QString& Caption, const QString& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons)
{
    return ShowMessage({Caption, Msg, DlgType, Buttons});
}

int MessageDlg(const std::string& Msg, TMsgDlgType DlgType, TMsgDlgButtons Buttons)
{
    return MessageDlg(ToQ(Msg), DlgType, Buttons);
}

int AskChoice(const QString& Caption, const QString& Text, const QStringList& Choices, int Default, TMsgDlgType Type)
{
    // mbOK only fills the request; an answerer's return is taken as an index into Choices.
    TMessageRequest Request{Caption, Text, Type, mbOK, Choices, Default};
    if (Answerer())
        return Answerer()(Request);
    QMessageBox Box;
    Box.setWindowTitle(Caption);
    Box.setText(Text);
    Box.setIcon(Type == mtError ? QMessageBox::Critical
                                : Type == mtInformation ? QMessageBox::Information : QMessageBox::Question);
    std::vector<QAbstractButton*> Buttons;
    for (const QString& Label : Choices) {
        // Cancel and Discard sit where the platform puts them; the rest accept.
        const auto Role = Label == QLatin1String("Cancel")    ? QMessageBox::RejectRole
                          : Label == QLatin1String("Discard") ? QMessageBox::DestructiveRole
                                                              : QMessageBox::AcceptRole;
        // Alt and the first letter presses it.
        Buttons.push_back(Box.addButton(Label.contains(QLatin1Char('&')) ? Label : QLatin1Char('&') + Label, Role));
    }
    // A Default outside the choices leaves Qt's own default button.
    if (Default >= 0 && Default < static_cast<int>(Buttons.size()))
        Box.setDefaultButton(static_cast<QPushButton*>(Buttons[Default]));
    // Only a label that is exactly "Cancel" gets Escape; "&Cancel" is not found by indexOf.
    const int Cancel = static_cast<int>(Choices.indexOf(QStringLiteral("Cancel")));
    if (Cancel >= 0)
        Box.setEscapeButton(Buttons[Cancel]);
    Box.exec();
    // The result is the clicked button's position in Choices, or -1 if no listed button ended the
    // box; e.g. Save, Discard, Cancel and a click on Discard give 1.
    const auto Found = std::find(Buttons.begin(), Buttons.end(), Box.clickedButton());
    return Found == Buttons.end() ? -1 : static_cast<int>(Found - Buttons.begin());
}

void ShowErrorBox(const std::string& Message)
{
    ShowMessage({CaptionOf(mtError), ToQ(ErrorBoxText(Message)), mtError, mbOK});
}

TModalRunner SetModalRunner(TModalRunner Runner)
{
    TModalRunner Old = std::move(ModalRunner());
    ModalRunner() = std::move(Runner);
    return Old;
}

// A registered runner gets the dialog instead of exec, and its return value is the result.
int RunModal(QDialog& Dialog)
{
    if (ModalRunner())
        return ModalRunner()(Dialog);
    return Dialog.exec();
}

// The wait cursor goes onto Qt's override stack and the destructor pops it, so nested hourglasses
// restore the cursor in turn.
THourglass::THourglass()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

THourglass::~THourglass()
{
    QApplication::restoreOverrideCursor();
}

// Both conversions go through Qt's file-name encoding, so a std::string holds a path's bytes as
// the file system takes them.
QString ToQ(const std::string& S)
{
    return QFile::decodeName(QByteArray::fromStdString(S));
}

std::string FromQ(const QString& S)
{
    return QFile::encodeName(S).toStdString();
}

void HandleException(std::exception_ptr Error)
{
    // A widget still holding the mouse would keep the pointer captured behind the error box, so it
    // is released first.
    if (QWidget* Grabber = QWidget::mouseGrabber())
        Grabber->releaseMouse();
    std::string Message;
    try {
        std::rethrow_exception(Error);
    } catch (const EAbort&) {
        return;
    } catch (const std::bad_alloc&) {
        Message = "Out of memory";
    } catch (const std::exception& E) {
        Message = E.what();
    } catch (...) {
        Message = "Unknown error";
    }
    // Without an application object no box can be shown, so the text goes to standard error.
    if (!qApp) {
        std::fprintf(stderr, "%s\n", ErrorBoxText(Message).c_str());
        return;
    }
    // Shown after the failing handler has returned: never inside a paint
    // event or halfway through Qt's own event delivery.
    QTimer::singleShot(0, qApp, [Message] { ShowErrorBox(Message); });
}

namespace {

struct TWaitBoxState {
    QPointer<QMessageBox> Box;
    bool Cancelled = false;
};

TWaitBoxState& WaitBoxState()
{
    static TWaitBoxState State;
    return State;
}

} // namespace

// Called again and again while a save waits for a file. Ended true deletes the box and clears the
// cancel flag for the next wait. The box appears only once Seconds reaches 0.5, so short waits
// show nothing. While it is up, each call processes events for at most 50 ms so Cancel can be
// pressed. The result is false once the box has finished.
bool WaitForFileInWindows(const std::string& Path, double Seconds, bool Ended)
{
    TWaitBoxState& State = WaitBoxState();
    if (Ended) {
        delete State.Box.data();
        State.Cancelled = false;
        return true;
    }
    // Cancelled stays set until Ended, so after a cancel the box is not shown again during the
    // same wait.
    if (!State.Box && !State.Cancelled && Seconds >= 0.5 && qApp) {
        auto* Box = new QMessageBox(QMessageBox::Information, QString::fromLatin1(ApplicationTitle),
                                    QString::fromUtf8("Waiting for %1\u2026").arg(ToQ(Path)), QMessageBox::Cancel);
        Box->setEscapeButton(QMessageBox::Cancel);
        Box->setWindowModality(Qt::ApplicationModal);
        // finished is emitted on any close, Escape included, so every close counts as a cancel.
        QObject::connect(Box, &QMessageBox::finished, [] { WaitBoxState().Cancelled = true; });
        Box->show();
        State.Box = Box;
    }
    if (State.Box)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return !State.Cancelled;
}

namespace {

// The program's icon, read from its files only when something asks for a
// picture of it: the sizes it has are known without reading them, so the
// start-up decodes no image that the window system never asks for.
class TLazyFileIcon : public QIconEngine {
public:
    TLazyFileIcon(QList<QString> Files, QList<QSize> Sizes) : FFiles(std::move(Files)), FSizes(std::move(Sizes)) {}

    void paint(QPainter* Painter, const QRect& Rect, QIcon::Mode Mode, QIcon::State State) override
    {
        Loaded().paint(Painter, Rect, Qt::AlignCenter, Mode, State);
    }
    QPixmap pixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State State) override
    {
        return Loaded().pixmap(Size, Mode, State);
    }
    QPixmap scaledPixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State State, qreal Scale) override
    {
        return Loaded().pixmap(Size, Scale, Mode, State);
    }
    QSize actualSize(const QSize& Size, QIcon::Mode Mode, QIcon::State State) override
    {
        return Loaded().actualSize(Size, Mode, State);
    }
    QList<QSize> availableSizes(QIcon::Mode Mode, QIcon::State State) override
    {
        // Before loading, only the normal off state is answered from the listed sizes; any other
        // state loads the files.
        if (FIcon.isNull() && Mode == QIcon::Normal && State == QIcon::Off)
            return FSizes;
        return Loaded().availableSizes(Mode, State);
    }
    bool isNull() override { return FFiles.isEmpty(); }
    QString key() const override { return QStringLiteral("TLazyFileIcon"); }
    QIconEngine* clone() const override { return new TLazyFileIcon(*this); }

private:
    // The files are added once, each with the size at the same position, so FSizes must be at
    // least as long as FFiles.
    const QIcon& Loaded()
    {
        if (FIcon.isNull())
            for (qsizetype I = 0; I < FFiles.size(); ++I)
                FIcon.addFile(FFiles[I], FSizes[I]);
        return FIcon;
    }

    QList<QString> FFiles;
    QList<QSize> FSizes;
    QIcon FIcon;
};

} // namespace

// The icons are built into the library; a static library's resources are
// registered by name (outside any namespace).
static void InitIcons()
{
    Q_INIT_RESOURCE(Icons);
}

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // The program keeps no settings between runs: what Qt's own parts (the
    // file dialog's history and recent places) would store goes to a folder
    // that cannot exist, so nothing is written and nothing read back.
    for (QSettings::Format Format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (QSettings::Scope Scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(Format, Scope, QStringLiteral("/dev/null/no-settings"));
    setApplicationName(QString::fromLatin1(ApplicationTitle));
    setFont(ProgramFont());
    // Every window and message box of the program shows it.
    InitIcons();
    // Each file is paired by position with its size, as Loaded requires.
    setWindowIcon(QIcon(new TLazyFileIcon(
        {QStringLiteral(":/icons/vorn-ed-48.png"), QStringLiteral(":/icons/vorn-ed-256.png")},
        {QSize(48, 48), QSize(256, 256)})));
    // A save that waits for another program's lock says so and may be ended.
    SetWaitHook(WaitForFileInWindows);
}

// An exception thrown by any event handler is caught here, so it does not unwind through Qt's
// event loop, and the event counts as not handled.
bool TApplication::notify(QObject* Receiver, QEvent* Event)
{
    try {
        return QApplication::notify(Receiver, Event);
    } catch (...) {
        HandleException(std::current_exception());
        return false;
    }
}
