#include "WorkbenchSettings.h"

#include "platform/FileIO.h"
#include "platform/FileWrite.h"

#include <sys/stat.h>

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

std::string ConfigHome()
{
    const char* Xdg = std::getenv("XDG_CONFIG_HOME");
    if (Xdg && Xdg[0] == '/')
        return Xdg;
    const char* Home = std::getenv("HOME");
    if (Home && Home[0] == '/')
        return std::string(Home) + "/.config";
    return {};
}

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

// Makes a folder and the folders above it that are missing; private to the
// user, as configuration folders are.
bool MakeFolders(const std::string& Path)
{
    for (size_t I = 1; I <= Path.size(); ++I) {
        if (I < Path.size() && Path[I] != '/')
            continue;
        const std::string Part = Path.substr(0, I);
        if (::mkdir(Part.c_str(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    return DirectoryExists(Path);
}

} // namespace

std::string WorkbenchSettingsPath()
{
    const std::string Home = ConfigHome();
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
        const size_t Eq = Line.find('=');
        if (Line.empty() || Line[0] == '#' || Eq == std::string::npos)
            continue;
        const std::string Key = Line.substr(0, Eq);
        const std::string Value = Line.substr(Eq + 1);
        if (Key == "geometry" || Key == "layout") {
            const QByteArray Data = QByteArray::fromBase64(QByteArray::fromStdString(Value),
                                                           QByteArray::AbortOnBase64DecodingErrors);
            (Key == "geometry" ? S.Geometry : S.Layout) = Data;
        } else if (Key == "zoom") {
            // Read as written, whatever the user's locale says of decimals.
            std::istringstream Number(Value);
            Number.imbue(std::locale::classic());
            double Z = 0;
            if (Number >> Z && Number.peek() == EOF && std::isfinite(Z) && Z >= 1 && Z <= 64)
                S.Zoom = Z;
        } else if (Key == "ghost") {
            ParseBool(Value, S.Ghost);
        } else if (Key == "overview") {
            ParseBool(Value, S.Overview);
        }
    }
    return S;
}

std::string WorkbenchSettingsText(const TWorkbenchSettings& S)
{
    std::ostringstream Out;
    Out.imbue(std::locale::classic());
    Out.precision(17);
    Out << Heading << "\n";
    Out << "geometry=" << S.Geometry.toBase64().toStdString() << "\n";
    Out << "layout=" << S.Layout.toBase64().toStdString() << "\n";
    Out << "zoom=" << S.Zoom << "\n";
    Out << "ghost=" << (S.Ghost ? "true" : "false") << "\n";
    Out << "overview=" << (S.Overview ? "true" : "false") << "\n";
    return Out.str();
}

TWorkbenchSettings LoadWorkbenchSettings()
{
    const std::string Path = WorkbenchSettingsPath();
    if (Path.empty())
        return {};
    // Only a plain file is read: a pipe or device there is not ours.
    struct stat Info {};
    if (::stat(Path.c_str(), &Info) != 0 || !S_ISREG(Info.st_mode))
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
        if (!MakeFolders(Path.substr(0, Path.rfind('/'))))
            return false;
        const std::string Text = WorkbenchSettingsText(Settings);
        WriteFileWhole(Path, Text.data(), Text.size());
        return true;
    } catch (...) {
        return false;
    }
}
