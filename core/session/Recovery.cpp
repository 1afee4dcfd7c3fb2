/*
 * Keeps a recovery copy of an open tactics set in a private per-user folder and finds those copies
 * again at the next start. Each file is a header of escaped key=value lines, then a checksum line
 * over header and body, then a blank line, then the tactics set in file byte order. RecoveryBytes
 * writes this form and ReadRecoveryFile checks it and parses it. A flock'd .lock beside each .vrec
 * marks its owning program. TRecoveryKeeper claims a fresh name and lock at its first Keep and
 * holds the lock until Discard or destruction. FindRecoveries offers only files whose lock it can
 * take and moves unreadable ones into a damaged subfolder. TRecoverySchedule sets when the next
 * keep falls due.
 */
#include "Recovery.h"

#include "Commands.h"

#include "platform/Errors.h"
#include "platform/FileIO.h"
#include "platform/FileWrite.h"
#include "platform/Latin1Text.h"
#include "platform/OwnFiles.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The first line of every recovery file; the reader and Keep's link check both compare it together
// with its newline.
constexpr const char* Magic = "VORN-ED RECOVERY 1";
constexpr const char* Extension = ".vrec";
constexpr const char* LockExtension = ".lock";
constexpr const char* DamagedFolder = "damaged";
// A recovery file is a short header and one tactics set.
constexpr size_t MaxRecoverySize = 16 * 1024;

uint64_t Fnv1a(const std::string& Bytes)
{
    // 64-bit FNV-1a with its standard offset basis and prime; it catches a file cut short or
    // altered by accident.
    uint64_t H = 14695981039346656037ull;
    for (unsigned char C : Bytes) {
        H ^= C;
        H *= 1099511628211ull;
    }
    return H;
}

// Names and paths go into the header one to a line: control bytes and the
// escape character itself are written %XX.
std::string Escape(const std::string& S)
{
    std::string Out;
    for (unsigned char C : S) {
        // "a%b" followed by a newline becomes "a%25b%0A", so no value can break a header line or
        // fake the checksum line. Bytes from 0x80 up pass unchanged, and the reader undoes the
        // escape with PercentDecode.
        if (C < 0x20 || C == 0x7f || C == '%') {
            char Hex[4];
            // Four chars hold the percent sign, two hex digits and the terminator.
            std::snprintf(Hex, sizeof Hex, "%%%02X", C);
            Out += Hex;
        } else {
            Out += static_cast<char>(C);
        }
    }
    return Out;
}

std::string Header(const TRecoveryRecord& R)
{
    std::string H = std::string(Magic) + "\n";
    H += "origin=" + Escape(R.Origin) + "\n";
    H += "entry=" + Escape(R.Entry) + "\n";
    H += "name=" + Escape(R.Name) + "\n";
    // Numbers are written in decimal, which is how ParseInt reads them back.
    H += "saved=" + std::to_string(R.SavedAt) + "\n";
    H += "origin-size=" + std::to_string(R.OriginSize) + "\n";
    H += "origin-mtime-ns=" + std::to_string(R.OriginMTimeNs) + "\n";
    return H;
}

std::string Payload(const TRecoveryRecord& R)
{
    // Converting a copy leaves the caller's record in host order; the bytes go out exactly as the
    // struct lies in memory.
    tTactics File = R.Tactics;
    ConvertTacticsByteOrder(File);
    return std::string(reinterpret_cast<const char*>(&File), sizeof File);
}

std::string RecoveryBytes(const TRecoveryRecord& R)
{
    const std::string Head = Header(R);
    const std::string Body = Payload(R);
    char Sum[40];
    // The sum covers header and body but not its own line; "checksum=" (9), 16 digits and two
    // newlines (28 chars with the terminator) fit in Sum.
    std::snprintf(Sum, sizeof Sum, "checksum=%016llx\n\n", static_cast<unsigned long long>(Fnv1a(Head + Body)));
    return Head + Sum + Body;
}

[[noreturn]] void Damaged(const std::string& Path, const std::string& What)
{
    // Every reason a file is unusable becomes an EFOpenError, which FindRecoveries catches to set
    // the file aside.
    throw EFOpenError(Path + " is not a usable recovery file: " + What);
}

bool ParseInt(const std::string& S, int64_t& Out)
{
    if (S.empty())
        return false;
    char* End = nullptr;
    errno = 0;
    const long long V = std::strtoll(S.c_str(), &End, 10);
    // Rejects trailing text and values beyond long long (ERANGE) as well as an empty string.
    if (errno != 0 || *End != '\0')
        return false;
    Out = V;
    return true;
}

std::string StemOf(const std::string& Path)
{
    // Cuts the length of ".vrec" from the end: "dir/a.vrec" gives "dir/a", to which the lock's
    // extension is added.
    return Path.substr(0, Path.size() - std::strlen(Extension));
}

bool EndsWith(const std::string& S, const char* Tail)
{
    const size_t N = std::strlen(Tail);
    // Strictly longer, so a name that is the extension alone does not count.
    return S.size() > N && S.compare(S.size() - N, N, Tail) == 0;
}

// Opens (making it if need be) and locks the lock file beside a recovery
// file without waiting: -1 when another program holds it.
int TryLock(const std::string& LockPath)
{
    // O_NOFOLLOW refuses a link at the lock's path; the file is created 0600 when missing.
    const int Fd = ::open(LockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (Fd < 0)
        return -1;
    // LOCK_NB fails at once rather than waiting for the holder to finish.
    if (::flock(Fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(Fd);
        return -1;
    }
    return Fd;
}

// A name for a new recovery file: the document's name made safe, the
// process and a running number, so that nothing another program keeps is met.
std::string NewStem(const std::string& Folder, const std::string& Name)
{
    static int Counter = 0;
    std::string Safe;
    for (unsigned char C : Name.substr(0, 64))
        Safe += (std::isalnum(C) || C == '.' || C == '-' || C == '_') ? static_cast<char>(C) : '_';
    // An empty name, or one starting with a dot, gets "untitled" in front, so the file is never
    // hidden.
    if (Safe.empty() || Safe[0] == '.')
        Safe = "untitled" + Safe;
    // Process id, the running counter and the current time together keep two programs, or two
    // documents in one program, from meeting on a name.
    return Folder + "/" + Safe + "." + std::to_string(::getpid()) + "." + std::to_string(++Counter) + "." +
           std::to_string(static_cast<long long>(std::time(nullptr)));
}

} // namespace

std::string RecoveryFolder()
{
    const std::string Home = XdgFolder("XDG_STATE_HOME", ".local/state");
    // An empty folder makes Keep do nothing and FindRecoveries find nothing.
    return Home.empty() ? std::string() : Home + "/vorn-ed/recovery";
}

void StampOrigin(const std::string& Path, int64_t& Size, int64_t& MTimeNs)
{
    struct stat St;
    if (Path.empty() || ::stat(Path.c_str(), &St) != 0) {
        // Size -1 marks an origin that cannot be stamped; OriginChangedSince then reports it
        // unchanged.
        Size = -1;
        MTimeNs = 0;
        return;
    }
    Size = St.st_size;
    // Seconds 10 and nanoseconds 5 give 10000000005.
    MTimeNs = static_cast<int64_t>(St.st_mtim.tv_sec) * 1000000000 + St.st_mtim.tv_nsec;
}

TRecoveryKeeper::TRecoveryKeeper(std::string Folder) : FFolder(std::move(Folder)) {}

TRecoveryKeeper::~TRecoveryKeeper()
{
    if (FLockFd >= 0)
        ::close(FLockFd);
}

void TRecoveryKeeper::Claim(const std::string& Name)
{
    if (!MakePrivateFolders(FFolder))
        throw InOutErrorFromErrno(errno ? errno : ENOTDIR, FFolder);
    for (;;) {
        const std::string Stem = NewStem(FFolder, Name);
        // O_EXCL never reuses another program's lock file; EEXIST just tries the next counter.
        const int Fd = ::open((Stem + LockExtension).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (Fd < 0) {
            if (errno == EEXIST)
                continue;
            throw InOutErrorFromErrno(errno, Stem + LockExtension);
        }
        // Another program locked the fresh file first; a new name is tried.
        if (::flock(Fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(Fd);
            continue;
        }
        // The lock stays held for the keeper's life; the .vrec itself is first written by Keep.
        FLockFd = Fd;
        FPath = Stem + Extension;
        return;
    }
}

void TRecoveryKeeper::Keep(const TRecoveryRecord& Record)
{
    if (FFolder.empty())
        return;
    // The first Keep claims a name and creates the file with WriteNewFile; later ones rewrite the
    // same path whole.
    const bool Fresh = FPath.empty();
    if (Fresh)
        Claim(Record.Name);
    const std::string Bytes = RecoveryBytes(Record);
    if (Fresh) {
        WriteNewFile(FPath, Bytes.data(), Bytes.size());
        return;
    }
    // Our own file, written whole again. Should the name have become a link
    // meanwhile, it is written through only when it leads to a recovery file.
    const auto ReadsAsRecovery = [](const std::string& Contents) {
        return Contents.compare(0, std::strlen(Magic) + 1, std::string(Magic) + "\n") == 0;
    };
    // The check reads at most MaxRecoverySize bytes of whatever the path leads to and asks
    // ReadsAsRecovery whether it begins with the magic line.
    if (!MayWriteOwnFile(FPath, MaxRecoverySize, ReadsAsRecovery))
        throw EInOutError(5, FPath + " leads to a file that is not a recovery file; it is left alone");
    WriteFileWhole(FPath, Bytes.data(), Bytes.size());
}

void TRecoveryKeeper::Discard()
{
    if (FPath.empty())
        return;
    ::unlink(FPath.c_str());
    ::unlink((StemOf(FPath) + LockExtension).c_str());
    ::close(FLockFd);
    FLockFd = -1;
    FPath.clear();
}

TRecoveryRecord ReadRecoveryFile(const std::string& Path)
{
    std::string Bytes;
    try {
        // The read is capped at MaxRecoverySize; any read failure is reported as a damaged file.
        Bytes = ReadWholeFile(Path, MaxRecoverySize);
    } catch (const Exception& E) {
        Damaged(Path, E.what());
    }
    // Escaping keeps newlines out of header values, so the first "\nchecksum=" is the real
    // checksum line.
    const size_t SumAt = Bytes.find("\nchecksum=");
    if (Bytes.compare(0, std::strlen(Magic) + 1, std::string(Magic) + "\n") != 0 || SumAt == std::string::npos)
        Damaged(Path, "not written by this program");
    // With SumAt 120, the body starts at 120 + 1 + 9 + 16 + 2 = 148, right after the blank line.
    const size_t BodyAt = SumAt + 1 + std::strlen("checksum=") + 16 + 2;
    if (Bytes.size() < BodyAt || Bytes.compare(BodyAt - 2, 2, "\n\n") != 0)
        Damaged(Path, "cut short");
    // Head keeps the newline before "checksum=", matching exactly what Header wrote and
    // RecoveryBytes hashed.
    const std::string Head = Bytes.substr(0, SumAt + 1);
    const std::string Body = Bytes.substr(BodyAt);
    if (Body.size() != TacticsFileSize)
        Damaged(Path, "it holds " + std::to_string(Body.size()) + " bytes of tactics instead of " +
                          std::to_string(TacticsFileSize));
    char Sum[20];
    std::snprintf(Sum, sizeof Sum, "%016llx", static_cast<unsigned long long>(Fnv1a(Head + Body)));
    if (Bytes.compare(SumAt + 1 + std::strlen("checksum="), 16, Sum) != 0)
        Damaged(Path, "its checksum does not match");

    TRecoveryRecord R;
    // Each line after the magic one must hold '='; unknown keys are skipped, and missing keys
    // leave the record's defaults.
    size_t Pos = std::strlen(Magic) + 1;
    while (Pos < Head.size()) {
        // Head ends with a newline, so every search from inside it finds one and the loop ends at
        // Head.size().
        const size_t End = Head.find('\n', Pos);
        const std::string Line = Head.substr(Pos, End - Pos);
        Pos = End + 1;
        const size_t Eq = Line.find('=');
        if (Eq == std::string::npos)
            Damaged(Path, "a line of its header is not understood");
        const std::string Key = Line.substr(0, Eq), Value = Line.substr(Eq + 1);
        bool Ok = true;
        if (Key == "origin")
            Ok = PercentDecode(Value, R.Origin);
        else if (Key == "entry")
            Ok = PercentDecode(Value, R.Entry);
        else if (Key == "name")
            Ok = PercentDecode(Value, R.Name);
        else if (Key == "saved")
            Ok = ParseInt(Value, R.SavedAt);
        else if (Key == "origin-size")
            Ok = ParseInt(Value, R.OriginSize);
        else if (Key == "origin-mtime-ns")
            Ok = ParseInt(Value, R.OriginMTimeNs);
        if (!Ok)
            Damaged(Path, "its " + Key + " cannot be read");
    }
    // The body's size was checked against TacticsFileSize above, so the copy reads only bytes that
    // exist.
    std::memcpy(&R.Tactics, Body.data(), TacticsFileSize);
    ConvertTacticsByteOrder(R.Tactics);
    return R;
}

std::vector<TRecoveryOffer> FindRecoveries(const std::string& Folder, std::vector<std::string>* Damaged)
{
    std::vector<TRecoveryOffer> Offers;
    // A missing or unreadable folder gives no offers rather than an error.
    DIR* Dir = Folder.empty() ? nullptr : ::opendir(Folder.c_str());
    if (!Dir)
        return Offers;
    std::vector<std::string> Names;
    while (const dirent* E = ::readdir(Dir))
        Names.emplace_back(E->d_name);
    ::closedir(Dir);
    // Sorted so each scan handles names in the same order.
    std::sort(Names.begin(), Names.end());

    for (const std::string& Name : Names) {
        const std::string Path = Folder + "/" + Name;
        if (EndsWith(Name, LockExtension)) {
            // A lock whose recovery file is gone and whose program has ended.
            const std::string Stem = Path.substr(0, Path.size() - std::strlen(LockExtension));
            // A lock without its .vrec is removed only when its lock can be taken, that is, when
            // no running program holds it.
            if (::access((Stem + Extension).c_str(), F_OK) != 0) {
                const int Fd = TryLock(Path);
                if (Fd >= 0) {
                    ::unlink(Path.c_str());
                    ::close(Fd);
                }
            }
            continue;
        }
        if (!EndsWith(Name, Extension))
            continue;
        const int Fd = TryLock(StemOf(Path) + LockExtension);
        // The lock is held only while this file is read and closed after it, so the offer is not
        // claimed until AdoptRecovery.
        if (Fd < 0)
            continue; // its program is still working on it
        try {
            Offers.push_back({Path, ReadRecoveryFile(Path)});
        } catch (const Exception& E) {
            const std::string Aside = Folder + "/" + DamagedFolder;
            // A damaged file is moved aside so it is not offered again, and its lock goes with it;
            // the results of the rename and unlink are not checked.
            MakePrivateFolders(Aside);
            ::rename(Path.c_str(), (Aside + "/" + Name).c_str());
            ::unlink((StemOf(Path) + LockExtension).c_str());
            if (Damaged)
                Damaged->push_back(std::string(E.what()) + "; it was moved to " + Aside + ".");
        }
        ::close(Fd);
    }
    // Oldest saved first; the stable sort keeps name order among equal times.
    std::stable_sort(Offers.begin(), Offers.end(),
                     [](const TRecoveryOffer& A, const TRecoveryOffer& B) { return A.Record.SavedAt < B.Record.SavedAt; });
    return Offers;
}

bool AdoptRecovery(TRecoveryKeeper& Keeper, const std::string& Path)
{
    const int Fd = TryLock(StemOf(Path) + LockExtension);
    // Fails when another program holds the lock or the file vanished after FindRecoveries listed
    // it.
    if (Fd < 0 || ::access(Path.c_str(), F_OK) != 0) {
        if (Fd >= 0)
            ::close(Fd);
        return false;
    }
    // The keeper gives up (and deletes) any file of its own, then takes the adopted path and lock,
    // so later Keeps rewrite the recovered file.
    Keeper.Discard();
    Keeper.FPath = Path;
    Keeper.FLockFd = Fd;
    return true;
}

bool OriginChangedSince(const TRecoveryRecord& Record)
{
    // With no origin path, or an origin that could not be stamped, the copy is reported unchanged.
    if (Record.Origin.empty() || Record.OriginSize < 0)
        return false;
    int64_t Size, MTime;
    StampOrigin(Record.Origin, Size, MTime);
    // Any difference in size or modification time counts as a change.
    return Size != Record.OriginSize || MTime != Record.OriginMTimeNs;
}

std::string RecoveryQuestion(const TRecoveryRecord& Record)
{
    return KeptWorkText(Record.Name, Record.SavedAt, OriginChangedSince(Record));
}

void TRecoverySchedule::Changed(int64_t Now)
{
    // FFirst marks only the first change since the last keep, so LongestMs bounds how long a
    // stream of changes can delay it.
    if (!FPending)
        FFirst = Now;
    FPending = true;
    FLast = Now;
}

void TRecoverySchedule::Kept()
{
    FPending = false;
}

int64_t TRecoverySchedule::Due() const
{
    // A burst of edits keeps pushing FLast + QuietMs later, until FFirst + LongestMs becomes the
    // earlier time and fixes the deadline.
    return std::min(FLast + QuietMs, FFirst + LongestMs);
}
