/*
 * Turns the tactic on show into a share link and back. Copying converts a copy of the working
 * tactics to file byte order and passes its raw bytes, with a name, to MakeShareLink. Opening
 * parses the link, copies its bytes into a native record, converts the order back and hands the
 * record to the opener. The opener is one function-local static that every workbench shares, set
 * through SetSharedTacticOpener.
 */
#include "ShareActions.h"

#include "WorkbenchHost.h"

#include "session/Commands.h"
#include "session/EditSession.h"
#include "platform/Latin1Text.h"
#include "platform/Paths.h"
#include "tactics/ShareLink.h"
#include "tactics/TacticsStore.h"
#include "widgets/Ui.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMainWindow>
#include <QStatusBar>

#include <cstring>

namespace {

// A function-local static, so the opener is built on first use whatever the order of static
// initialisation.
TSharedTacticOpener& Opener()
{
    static TSharedTacticOpener Open;
    return Open;
}

constexpr int MessageMs = 5000;

// The name the link gives the tactic: the file's, or the image entry's; none
// for a document not saved yet.
std::string ShareName(const TEditSession& Session)
{
    const auto& Store = Session.Store();
    if (!Store || !Store->HasPlace())
        return "";
    const std::string Entry = Store->OriginEntry();
    // An entry name is lowered and converted from Latin-1; with no entry, the session's display
    // name is used.
    return Entry.empty() ? Session.DisplayName() : Latin1ToUtf8(AsciiLowerCase(Entry));
}

void OpenLinkClick(TWorkbenchHost& Host)
{
    QInputDialog Ask(&Host.HostWindow());
    Ask.setWindowTitle(QObject::tr("Open Link"));
    Ask.setLabelText(QObject::tr("Share link (the whole link, or the part from #tac=):"));
    const QString Clip = QGuiApplication::clipboard()->text().trimmed();
    // Only clipboard text that holds tac= is offered as the default, so unrelated clipboard text
    // does not fill the box.
    if (Clip.contains(QLatin1String("tac=")))
        Ask.setTextValue(Clip);
    // Cancel or a blank answer does nothing, with no error box.
    if (RunModal(Ask) != QDialog::Accepted || Ask.textValue().trimmed().isEmpty())
        return;
    OpenSharedLink(FromQ(Ask.textValue()));
}

} // namespace

void SetSharedTacticOpener(TSharedTacticOpener Open)
{
    Opener() = std::move(Open);
}

std::string WorkbenchShareLink(TWorkbenchHost& Host)
{
    tTactics FileOrder = Host.HostSession().Working();
    // The conversion works on the copy, so the session's working tactics stay in native order.
    ConvertTacticsByteOrder(FileOrder);
    std::vector<uint8_t> Bytes(sizeof FileOrder);
    std::memcpy(Bytes.data(), &FileOrder, sizeof FileOrder);
    return MakeShareLink(Bytes, ShareName(Host.HostSession()));
}

bool OpenSharedLink(const std::string& Link)
{
    TSharedTactic Shared;
    try {
        Shared = OpenShareLink(Link);
    } catch (const EShareLink& E) {
        ShowErrorBox(E.what());
        return false;
    }
    // Checked after the link parses, so a bad link reports its own error even in a window with no
    // opener.
    if (!Opener()) {
        ShowErrorBox("This window cannot open a new document.");
        return false;
    }
    tTactics Native;
    std::memcpy(&Native, Shared.FileBytes.data(), sizeof Native);
    ConvertTacticsByteOrder(Native);
    Opener()(Native, Shared.Name);
    return true;
}

void InstallShareActions(TWorkbenchHost& Host)
{
    Host.HostSetCommandRun(TCommandId::CopyShareLink, [&Host] {
        const std::string Link = WorkbenchShareLink(Host);
        QGuiApplication::clipboard()->setText(ToQ(Link));
        Host.HostWindow().statusBar()->showMessage(
            QObject::tr("Copied the share link of %1 (%2 characters): the page's Open Link... opens it")
                .arg(ToQ(Host.HostSession().DisplayName()))
                .arg(Link.size()),
            MessageMs);
    });
    // The host reference is captured, so the runs rely on the host outliving its commands.
    Host.HostSetCommandRun(TCommandId::OpenLink, [&Host] { OpenLinkClick(Host); });
}
