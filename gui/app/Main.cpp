#include "Main.h"

#include "DataMod.h"
#include "maintenance/ADF.h"
#include "editor/Editor.h"
#include "platform/Paths.h"
#include "widgets/Ui.h"
#include "widgets/Widgets.h"
#include "tactics/Common.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QResource>
#include <QMimeData>
#include <QShortcut>
#include <QTimer>
#include <QUrl>

tfrmMain* frmMain = nullptr;

tfrmMain::tfrmMain()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QString::fromLatin1(ApplicationTitle));
    setFixedSize(336, 328);
    setAttribute(Qt::WA_DeleteOnClose, false);

    pnlMenu = new QFrame(this);
    pnlMenu->setGeometry(8, 8, 320, 312);
    pnlMenu->setFrameStyle(QFrame::Panel | QFrame::Raised);

    pnlLogo = new QFrame(pnlMenu);
    pnlLogo->setGeometry(16, 16, 290, 60);
    pnlLogo->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    imgLogo = new QLabel(pnlLogo);
    imgLogo->setGeometry(1, 1, 288, 58);
    imgLogo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imgLogo->setPixmap(MakeLogo());

    lblMessage = new QLabel(pnlMenu);
    lblMessage->setGeometry(72, 80, 161, 26);
    lblMessage->setAlignment(Qt::AlignCenter);
    lblMessage->setWordWrap(true);
    lblMessage->setText(QStringLiteral("Tactics editor for VORN!\nVersion %1").arg(QStringLiteral(VORN_VERSION)));

    // Created in tab order: Create, Edit, Extract, Insert, Exit.
    btnCreate = MakeButton(pnlMenu, "&Create Tactics File", QRect(80, 112, 160, 25), this, &tfrmMain::btnCreateClick);
    btnEdit = MakeButton(pnlMenu, "&Edit Tactics File", QRect(80, 152, 160, 25), this, &tfrmMain::btnEditClick);
    btnExtract = MakeButton(pnlMenu, "Extract &Tactics File", QRect(80, 192, 160, 25), this, &tfrmMain::btnExtractClick);
    btnInsert = MakeButton(pnlMenu, "&Insert Tactics File", QRect(80, 232, 160, 25), this, &tfrmMain::btnInsertClick);
    btnClose = MakeButton(pnlMenu, "E&xit", QRect(80, 272, 160, 25), this, &tfrmMain::btnCloseClick);
    // Enter clicks the focused button.
    for (QPushButton* Button : {btnCreate, btnEdit, btnExtract, btnInsert, btnClose})
        Button->setAutoDefault(true);
    btnEdit->setDefault(true);
    setTabOrder(btnCreate, btnEdit);
    setTabOrder(btnEdit, btnExtract);
    setTabOrder(btnExtract, btnInsert);
    setTabOrder(btnInsert, btnClose);

    // Esc is the cancel key wherever the focus is.
    auto* Escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(Escape, &QShortcut::activated, btnClose, &QPushButton::click);

    btnCreate->setFocus();
    setAcceptDrops(true);
    CentreOnScreen(*this);
}

void tfrmMain::FormCreate(const std::vector<std::string>& Arguments)
{
    if (Arguments.empty())
        return;
    show();
    raise();
    activateWindow();
    OpenFile(Arguments.front());
}

void tfrmMain::OpenFile(const std::string& FileName)
{
    if (AnsiUpperCase(FileName).find(".ADF") != std::string::npos)
        MaintainAdf(amExtract, FileName);
    else
        EditTactics(FileName);
}

std::string DroppedFile(const QMimeData* Data)
{
    // One modal window at a time: none opens over another.
    if (!Data || !Data->hasUrls() || QApplication::activeModalWidget())
        return "";
    for (const QUrl& Url : Data->urls())
        if (Url.isLocalFile())
            return FromQ(Url.toLocalFile());
    return "";
}

void tfrmMain::dragEnterEvent(QDragEnterEvent* Event)
{
    if (!DroppedFile(Event->mimeData()).empty())
        Event->acceptProposedAction();
}

void tfrmMain::dropEvent(QDropEvent* Event)
{
    const std::string FileName = DroppedFile(Event->mimeData());
    if (FileName.empty())
        return;
    Event->acceptProposedAction();
    // Opened once the drop has ended, so that the program the file came from
    // is not kept waiting while the modal window is open.
    QTimer::singleShot(0, this, [this, FileName] {
        raise();
        activateWindow();
        Guarded([&] { OpenFile(FileName); });
    });
}

void tfrmMain::EditTactics(const std::string& FileName)
{
    tfrmEditor Editor(this, FileName);
    RunModal(Editor);
}

void tfrmMain::MaintainAdf(tAdfMode Mode, const std::string& ImageName)
{
    std::string Name = ImageName;
    if (Name.empty())
        modDialogs->ExecuteDialog(modDialogs->dlgADF, Name);
    if (Name.empty())
        return;
    tfrmADF Dialog(this, Name, Mode,
                   [](bool Save, std::string& FileName) { return modDialogs->PickTacticsFile(Save, FileName); });
    RunModal(Dialog);
}

void tfrmMain::CreateTacticsFile(const std::string& FileName)
{
    ::CreateTacticsFile(FileName);
}

void tfrmMain::btnCreateClick()
{
    std::string FileName;
    if (modDialogs->ExecuteDialog(modDialogs->dlgCreate, FileName)) {
        CreateTacticsFile(FileName);
        EditTactics(FileName);
    }
}

void tfrmMain::btnEditClick()
{
    std::string FileName;
    if (modDialogs->ExecuteDialog(modDialogs->dlgTactics, FileName))
        EditTactics(FileName);
}

void tfrmMain::btnExtractClick()
{
    MaintainAdf(amExtract, std::string());
}

void tfrmMain::btnInsertClick()
{
    MaintainAdf(amInsert, std::string());
}

void tfrmMain::btnCloseClick()
{
    close();
}

// The logo is built into the library; a static library's resources are
// registered by name (outside any namespace).
static void InitLogo()
{
    Q_INIT_RESOURCE(Logo);
}

QPixmap MakeLogo()
{
    // Read, not drawn: its lettering is in a font of its own, in two sizes,
    // which would be looked up and rasterised at every start. The picture is
    // a binary portable pixmap, whose pixels are taken as they are, without
    // looking for an image reader.
    InitLogo();
    const QString Path = QStringLiteral(":/logo/vorn-ed-logo.ppm");
    const QByteArray Data = QResource(Path).uncompressedData();
    const QByteArray Header = QByteArrayLiteral("P6\n287 57\n255\n");
    constexpr int Width = 287;
    constexpr int Height = 57;
    if (Data.size() == Header.size() + Width * Height * 3 && Data.startsWith(Header)) {
        const QImage Pixels(reinterpret_cast<const uchar*>(Data.constData()) + Header.size(), Width, Height, Width * 3,
                            QImage::Format_RGB888);
        return QPixmap::fromImage(Pixels.convertToFormat(QImage::Format_RGB32));
    }
    return QPixmap(Path);
}
