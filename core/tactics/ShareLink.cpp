/*
 * Builds and reads the text parts of share links. The '#tac=' part holds the compressed tactic in
 * unpadded base64url, and an optional '&name=' part holds a percent-encoded UTF-8 file name.
 * ParseShareLink splits a pasted link into its parts, checks lengths and encodings before
 * decoding, and cleans the name; ShareFragment and ShareLinkOn build a link the other way.
 * CleanDownloadName runs in both directions, so a name always becomes a single path component
 * ending in .tac. ParseShareLink reports failures as EShareLink, with a message for the user.
 */
#include "ShareLink.h"

#include "platform/Latin1Text.h"
#include "tactics/Common.h"

#include <cstring>

namespace {

// These are the base64url digits 0..63 in order; Sextet is the inverse mapping.
const char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

// A tactic compresses to well under 8 KB; a link many times longer is not
// one, and is refused before anything is decoded.
constexpr size_t MaxDataText = 64 * 1024;
// MaxNameText caps the percent-encoded name before it is decoded. MaxNameBytes caps the cleaned
// name in UTF-8 bytes, its ".tac" included.
constexpr size_t MaxNameText = 4 * 1024;
constexpr size_t MaxNameBytes = 100;

int Sextet(char C)
{
    if (C >= 'A' && C <= 'Z')
        return C - 'A';
    if (C >= 'a' && C <= 'z')
        return C - 'a' + 26;
    if (C >= '0' && C <= '9')
        return C - '0' + 52;
    if (C == '-')
        return 62;
    if (C == '_')
        return 63;
    // Anything else, including padding '=' and standard base64's '+' and '/', is not a digit.
    return -1;
}

std::string Trimmed(const std::string& S, const char* Blanks)
{
    const size_t First = S.find_first_not_of(Blanks);
    // Text made only of blanks trims to an empty string.
    if (First == std::string::npos)
        return "";
    return S.substr(First, S.find_last_not_of(Blanks) - First + 1);
}

bool EndsWithTac(const std::string& Name)
{
    if (Name.size() < 4)
        return false;
    std::string End = Name.substr(Name.size() - 4);
    for (char& C : End)
        if (C >= 'A' && C <= 'Z')
            C = static_cast<char>(C - 'A' + 'a');
    return End == ".tac";
}

} // namespace

std::string Base64UrlEncode(const std::vector<uint8_t>& Bytes)
{
    std::string Out;
    // The output is unpadded: each 3 bytes give 4 characters, a trailing 1 byte gives 2, and a
    // trailing 2 bytes give 3. The reserve is that count rounded up.
    Out.reserve((Bytes.size() * 4 + 2) / 3);
    size_t I = 0;
    for (; I + 3 <= Bytes.size(); I += 3) {
        const uint32_t V = (Bytes[I] << 16) | (Bytes[I + 1] << 8) | Bytes[I + 2];
        Out += Alphabet[V >> 18];
        Out += Alphabet[(V >> 12) & 63];
        Out += Alphabet[(V >> 6) & 63];
        Out += Alphabet[V & 63];
    }
    if (Bytes.size() - I == 1) {
        const uint32_t V = Bytes[I] << 16;
        Out += Alphabet[V >> 18];
        Out += Alphabet[(V >> 12) & 63];
    } else if (Bytes.size() - I == 2) {
        const uint32_t V = (Bytes[I] << 16) | (Bytes[I + 1] << 8);
        Out += Alphabet[V >> 18];
        Out += Alphabet[(V >> 12) & 63];
        Out += Alphabet[(V >> 6) & 63];
    }
    return Out;
}

bool Base64UrlDecode(const std::string& Text, std::vector<uint8_t>& Bytes)
{
    std::string T = Text;
    // Trailing '=' padding is accepted and dropped. A length with one character over carries only
    // 6 bits, too few for a byte, so it is refused.
    while (!T.empty() && T.back() == '=')
        T.pop_back();
    if (T.size() % 4 == 1)
        return false;
    Bytes.clear();
    Bytes.reserve(T.size() * 3 / 4);
    uint32_t Bits = 0;
    int Count = 0;
    for (char C : T) {
        const int V = Sextet(C);
        if (V < 0)
            return false;
        // Whenever 8 or more bits are pending, the top 8 become a byte, so Count stays below 8
        // afterwards. The 2 or 4 bits left at the end are not used. For example, 4 characters give
        // 24 bits and 3 bytes, and 3 characters give 18 bits and 2 bytes.
        Bits = (Bits << 6) | static_cast<uint32_t>(V);
        Count += 6;
        if (Count >= 8) {
            Count -= 8;
            Bytes.push_back(static_cast<uint8_t>((Bits >> Count) & 0xFF));
        }
    }
    return true;
}

std::string PercentEncode(const std::string& Utf8)
{
    static const char Hex[] = "0123456789ABCDEF";
    std::string Out;
    for (unsigned char C : Utf8) {
        // Only RFC 3986's unreserved characters pass through. Every other byte, including each
        // byte of a multi-byte UTF-8 character, becomes %XX in upper-case hex; a space, for
        // example, becomes %20.
        if ((C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || (C >= '0' && C <= '9') || C == '-' || C == '_' ||
            C == '.' || C == '~') {
            Out += static_cast<char>(C);
        } else {
            Out += '%';
            Out += Hex[C >> 4];
            Out += Hex[C & 15];
        }
    }
    return Out;
}

std::string CleanDownloadName(const std::string& Name)
{
    std::u32string Code;
    if (!DecodeUtf8(Name, Code)) {
        // Bytes that are not UTF-8 are read as ISO 8859-1, as the game's own
        // names are.
        DecodeUtf8(Latin1ToUtf8(Name), Code);
    }
    // The last part of a path.
    const size_t Slash = Code.find_last_of(U"/\\");
    if (Slash != std::u32string::npos)
        Code.erase(0, Slash + 1);
    std::string Out;
    for (char32_t C : Code) {
        // C0 controls, DEL and C1 controls are dropped. This also removes NUL, so the strchr below
        // never matches its terminator.
        if (C < 0x20 || (C >= 0x7F && C <= 0x9F))
            continue;
        // The characters Windows reserves in file names become underscores; path separators were
        // already removed above.
        if (C < 0x80 && std::strchr("<>:\"|?*", static_cast<int>(C)))
            AppendUtf8(Out, U'_');
        else
            AppendUtf8(Out, C);
    }
    Out = Trimmed(Out, " .");
    if (Out.empty())
        return "";
    // At most MaxNameBytes, its ".tac" included, cut between characters.
    const bool HasTac = EndsWithTac(Out);
    std::string Stem = HasTac ? Out.substr(0, Out.size() - 4) : Out;
    const size_t Room = MaxNameBytes - 4;
    // Stem[Cut] is the first byte left out. While it is a UTF-8 continuation byte (10xxxxxx) the
    // cut moves back, so no character is split. The stem is trimmed again because the cut may
    // expose spaces or dots.
    if (Stem.size() > Room) {
        size_t Cut = Room;
        while (Cut > 0 && (static_cast<unsigned char>(Stem[Cut]) & 0xC0) == 0x80)
            --Cut;
        Stem = Trimmed(Stem.substr(0, Cut), " .");
    }
    if (Stem.empty())
        return "";
    // An existing .tac keeps its case; otherwise .tac is added. For example, "plans/Back Four"
    // becomes "Back Four.tac", and "x.TAC" stays "x.TAC".
    return Stem + (HasTac ? Out.substr(Out.size() - 4) : ".tac");
}

TShareLinkParts ParseShareLink(const std::string& Link)
{
    // Without a '#', the whole trimmed text is read as the fragment, so a bare "tac=..." also
    // parses.
    std::string Fragment = Trimmed(Link, " \t\r\n");
    const size_t Hash = Fragment.find('#');
    if (Hash != std::string::npos)
        Fragment.erase(0, Hash + 1);
    bool HasData = false, HasName = false;
    std::string DataText, NameText;
    size_t Start = 0;
    // The <= test visits an empty last part, as when the text ends in '&'; Start passes the end
    // only after the last part.
    while (Start <= Fragment.size()) {
        size_t End = Fragment.find('&', Start);
        if (End == std::string::npos)
            End = Fragment.size();
        const std::string Part = Fragment.substr(Start, End - Start);
        // A second tac= is refused, a second name= is ignored, and any other part is skipped.
        if (Part.compare(0, 4, "tac=") == 0) {
            if (HasData)
                throw EShareLink("The link is damaged: it holds two tactics (tac= twice).");
            HasData = true;
            DataText = Part.substr(4);
        } else if (Part.compare(0, 5, "name=") == 0 && !HasName) {
            HasName = true;
            NameText = Part.substr(5);
        }
        Start = End + 1;
    }
    if (!HasData)
        throw EShareLink("This is not a share link: it holds no tactic (no #tac= part).");
    // The length is checked before decoding, so an oversized link is refused without being
    // decoded.
    if (DataText.size() > MaxDataText)
        throw EShareLink("The link is damaged: its tactic is far too long to be a tactics file.");
    TShareLinkParts Parts;
    if (DataText.empty() || !Base64UrlDecode(DataText, Parts.Deflated))
        throw EShareLink("The link is damaged: its tactic is not written in base64url "
                         "(letters, digits, - and _), or it was cut short.");
    if (HasName) {
        std::string Name;
        std::u32string Code;
        // The name must be short enough, percent-decode and form valid UTF-8. It is then cleaned,
        // and may come out empty, which leaves the link without a name.
        if (NameText.size() > MaxNameText || !PercentDecode(NameText, Name) || !DecodeUtf8(Name, Code))
            throw EShareLink("The link is damaged: its name is not percent-encoded UTF-8.");
        Parts.Name = CleanDownloadName(Name);
    }
    return Parts;
}

std::string ShareFragment(const std::vector<uint8_t>& Deflated, const std::string& Name)
{
    std::string F = "#tac=" + Base64UrlEncode(Deflated);
    const std::string Clean = CleanDownloadName(Name);
    // A name that cleans to nothing is left out of the fragment.
    if (!Clean.empty())
        F += "&name=" + PercentEncode(Clean);
    return F;
}

std::string ShareLinkOn(const std::string& Page, const std::string& Fragment)
{
    // Any fragment already on the page is replaced. With no '#', find gives npos, and substr keeps
    // the whole page.
    return Page.substr(0, Page.find('#')) + Fragment;
}

std::string ShareLinkDamagedMessage()
{
    return "The link is damaged: its tactic cannot be decompressed (the link may have been cut short "
           "when it was copied).";
}

std::string ShareLinkSizeMessage(size_t Size)
{
    // A size above the file's is not repeated in the message. Smaller sizes are spelled out with
    // their count: 1 gives "1 byte", 5 gives "5 bytes".
    if (Size > TacticsFileSize)
        return "The link's tactic is not a tactics file: it holds more than 6,080 bytes.";
    return "The link's tactic is not a tactics file: it holds " + std::to_string(Size) +
           (Size == 1 ? " byte" : " bytes") + ", not 6,080.";
}
