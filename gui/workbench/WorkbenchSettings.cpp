/*
 * Keeps the workbench's settings in a small text file of "key=value" lines under the user's config
 * folder, whose first line is a fixed heading that marks it as the workbench's own.
 * ParseWorkbenchSettings and WorkbenchSettingsText turn text into settings and back. The Qt
 * geometry and layout blobs are sealed with the Qt version and a checksum when written, and are
 * returned on reading only when both match. Saving and noting a recent file both check the name
 * with MayWriteSettings, then read, change and rewrite the file under its lock through
 * UpdateSettingsFile, so a stale copy never overwrites the file's recent list.
 */
#include "WorkbenchSettings.h"

#include "platform/FileIO.h"
#include "platform/OwnFiles.h"
#include "platform/FileWrite.h"
#include "platform/Paths.h"

#include <QCryptographicHash>
#include <QList>
#include <QtGlobal>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <locale>
#include <sstream>

namespace {

constexpr const char* ProgramFolder = "vorn-ed";
constexpr const char* FileName = "workbench.conf";
constexpr const char* Heading = "# VORN! Tactics Workbench settings";
// A settings file is a few hundred bytes; anything far larger is not ours.
constexpr size_t MaxSettingsSize = 64 * 1024;

bool ParseBool(const std::string& V, bool& Out)
{
    if (V == "true" || V == "1") {
        Out = true;
        return true;
    }
    if (V == "false" || V == "0") {
        Out = false;
        return true;
    }
    return false;
}

// Qt reads the blobs of saveGeometry and saveState without checking them:
// one changed byte can crash it. So a blob is kept with the Qt version that
// wrote it and a checksum of both ("VERSION CHECKSUM BASE64"), and only one
// that verifies, written by this very Qt, is handed back.
QByteArray BlobChecksum(const QByteArray& Version, const QByteArray& Blob)
{
    QCryptographicHash Hash(QCryptographicHash::Sha256);
    Hash.addData(Version);
    Hash.addData(QByteArray(1, '\0'));
    Hash.addData(Blob);
    // Hex of the SHA-256, cut to its first 32 characters (128 bits). The NUL between version and
    // blob keeps the two apart, so moving bytes from one to the other changes the hash.
    return Hash.result().toHex().left(32);
}

std::string SealedBlob(const QByteArray& Blob)
{
    // An empty blob is written as an empty value, which UnsealedBlob reads back as empty because
    // it does not split into three parts.
    if (Blob.isEmpty())
        return {};
    const QByteArray Version(qVersion());
    return (Version + ' ' + BlobChecksum(Version, Blob) + ' ' + Blob.toBase64()).toStdString();
}

QByteArray UnsealedBlob(const std::string& Value)
{
    // Base64 and hex hold no spaces, so a valid value splits into exactly three parts. Any other
    // count, or a version other than the running Qt's, yields an empty blob.
    const QList<QByteArray> Parts = QByteArray::fromStdString(Value).split(' ');
    if (Parts.size() != 3 || Parts[0] != QByteArray(qVersion()))
        return {};
    const auto Decoded = QByteArray::fromBase64Encoding(Parts[2], QByteArray::AbortOnBase64DecodingErrors);
    if (!Decoded || Decoded.decoded.isEmpty() || BlobChecksum(Parts[0], Decoded.decoded) != Parts[1])
        return {};
    return Decoded.decoded;
}

bool ReadsAsWorkbenchSettings(const std::string& Text)
{
    // With no newline, find gives npos and substr takes the whole text, so a one-line file is
    // judged by that line alone.
    const std::string FirstLine = Text.substr(0, Text.find('\n'));
    return FirstLine == Heading;
}

// Whether the settings may be written where they live: not through a link
// (or another name) to a file that is not the workbench's settings.
bool MayWriteSettings(const std::string& Path)
{
    return MayWriteOwnFile(Path, MaxSettingsSize, ReadsAsWorkbenchSettings);
}

// Reads, changes and writes the settings file under its lock (made when
// missing). A file that is not ours (too large) is left alone.
void UpdateSettingsFile(const std::string& Path, const std::function<void(TWorkbenchSettings&)>& Change)
{
    // Creates an empty file only when nothing has that name. O_EXCL with O_NOFOLLOW fails on any
    // existing name, a link included, and leaves it as it is; the empty text later parses to the
    // defaults.
    int Fd = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (Fd >= 0)
        ::close(Fd);
    UpdateFileLocked(Path, MaxSettingsSize, [&](std::vector<uint8_t>& Bytes) {
        // Contents beyond the limit are refused before parsing, and the whole update fails.
        if (Bytes.size() > MaxSettingsSize)
            throw EInOutError(5);
        TWorkbenchSettings S = ParseWorkbenchSettings(std::string(Bytes.begin(), Bytes.end()));
        Change(S);
        const std::string Text = WorkbenchSettingsText(S);
        Bytes.assign(Text.begin(), Text.end());
    });
}

} // namespace

std::string WorkbenchSettingsPath()
{
    const std::string Home = XdgFolder("XDG_CONFIG_HOME", ".config");
    if (Home.empty())
        return {};
    return Home + "/" + ProgramFolder + "/" + FileName;
}

TWorkbenchSettings ParseWorkbenchSettings(const std::string& Text)
{
    TWorkbenchSettings S;
    std::istringstream In(Text);
    std::string Line;
    while (std::getline(In, Line)) {
        // Key is everything before the first '=', so a value may itself contain '='. Comments,
        // empty lines and lines without '=' are skipped, and for any repeated key other than
        // recent the last line wins.
        const size_t Eq = Line.find('=');
        if (Line.empty() || Line[0] == '#' || Eq == std::string::npos)
            continue;
        const std::string Key = Line.substr(0, Eq);
        const std::string Value = Line.substr(Eq + 1);
        if (Key == "geometry" || Key == "layout") {
            (Key == "geometry" ? S.Geometry : S.Layout) = UnsealedBlob(Value);
        } else if (Key == "zoom") {
            // Read as written, whatever the user's locale says of decimals.
            std::istringstream Number(Value);
            Number.imbue(std::locale::classic());
            double Z = 0;
            // Accepts the value only when the whole text is one finite number from 1 to 64. "2.5"
            // sets Zoom to 2.5, while "2.5x", "0.5" or "nan" leave the default 1, or an earlier
            // zoom line's value.
            if (Number >> Z && Number.peek() == EOF && std::isfinite(Z) && Z >= 1 && Z <= 64)
                S.Zoom = Z;
        } else if (Key == "ghost") {
            ParseBool(Value, S.Ghost);
        } else if (Key == "overview") {
            ParseBool(Value, S.Overview);
        } else if (Key == "recent" && !Value.empty() && S.Recent.size() < RecentLimit) {
            S.Recent.push_back(Value);
        }
    }
    return S;
}

std::string WorkbenchSettingsText(const TWorkbenchSettings& S)
{
    std::ostringstream Out;
    Out.imbue(std::locale::classic());
    // Seventeen significant digits let any double be read back as the same value, and the classic
    // locale keeps '.' as the decimal point.
    Out.precision(17);
    Out << Heading << "\n";
    Out << "geometry=" << SealedBlob(S.Geometry) << "\n";
    Out << "layout=" << SealedBlob(S.Layout) << "\n";
    Out << "zoom=" << S.Zoom << "\n";
    Out << "ghost=" << (S.Ghost ? "true" : "false") << "\n";
    Out << "overview=" << (S.Overview ? "true" : "false") << "\n";
    for (const std::string& R : S.Recent)
        if (R.find('\n') == std::string::npos)
            Out << "recent=" << R << "\n";
    return Out.str();
}

TWorkbenchSettings LoadWorkbenchSettings()
{
    const std::string Path = WorkbenchSettingsPath();
    if (Path.empty())
        return {};
    // Only a plain file is read: a pipe or device there is not ours.
    struct stat Info {};
    // stat follows links, so a link to a plain file passes this check, and MayWriteSettings then
    // judges the file it leads to. Any read or parse failure below also gives the defaults.
    if (::stat(Path.c_str(), &Info) != 0 || !S_ISREG(Info.st_mode) || !MayWriteSettings(Path))
        return {};
    try {
        return ParseWorkbenchSettings(ReadWholeFile(Path, MaxSettingsSize));
    } catch (...) {
        return {};
    }
}

bool SaveWorkbenchSettings(const TWorkbenchSettings& Settings)
{
    const std::string Path = WorkbenchSettingsPath();
    if (Path.empty())
        return false;
    try {
        if (!MakePrivateFolders(Path.substr(0, Path.rfind('/'))) || !MayWriteSettings(Path))
            return false;
        TWorkbenchSettings Kept = Settings;
        UpdateSettingsFile(Path, [&](TWorkbenchSettings& OnDisk) {
            // The file's own recent list replaces the caller's, so files noted meanwhile by
            // another window survive this save.
            Kept.Recent = OnDisk.Recent;
            OnDisk = Kept;
        });
        return true;
    } catch (...) {
        return false;
    }
}

bool NoteRecentFile(const std::string& File)
{
    const std::string Path = WorkbenchSettingsPath();
    if (Path.empty() || File.empty() || File.find('\n') != std::string::npos)
        return false;
    try {
        if (!MakePrivateFolders(Path.substr(0, Path.rfind('/'))) || !MayWriteSettings(Path))
            return false;
        UpdateSettingsFile(Path, [&](TWorkbenchSettings& S) {
            auto& R = S.Recent;
            // Removing an equal row first keeps each path once. Noting A in [B, A, C] gives [A, B,
            // C], and an eleventh distinct file drops the oldest.
            R.erase(std::remove(R.begin(), R.end(), File), R.end());
            R.insert(R.begin(), File);
            if (R.size() > RecentLimit)
                R.resize(RecentLimit);
        });
        return true;
    } catch (...) {
        return false;
    }
}

std::string SettingsNotKeptNotice()
{
    // Static for the process and set only when the notice is returned, so the notice is given at
    // most once per run. A check that finds the file fine does not use it up.
    static bool Said = false;
    const std::string Path = WorkbenchSettingsPath();
    if (Said || Path.empty() || MayWriteSettings(Path))
        return {};
    Said = true;
    return "The workbench's settings are not kept: " + Path
        + " leads to a file that is not the workbench's settings, which is left alone.";
}

void SplitRecentFile(const std::string& Recent, std::string& File, std::string& Entry)
{
    const size_t Hash = Recent.rfind('#');
    // Splits at the last '#', and only when the part before it holds ".adf" in any case.
    // "/d/game.adf#TEAM" gives file "/d/game.adf" and entry "TEAM", while "/d/notes#2" stays a
    // whole file.
    if (Hash != std::string::npos && AnsiUpperCase(Recent.substr(0, Hash)).find(".ADF") != std::string::npos) {
        File = Recent.substr(0, Hash);
        Entry = Recent.substr(Hash + 1);
    } else {
        File = Recent;
        Entry.clear();
    }
}
