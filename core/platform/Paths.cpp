/*
 * Splits paths at the last '/' and folds the case of strings, either for ASCII letters alone or by
 * the locale's rules. The path helpers are plain searches with no state. The locale helpers decode
 * each character with mbrtowc, map it, and encode it again with wcrtomb, keeping bytes that do not
 * decode.
 */
#include "Paths.h"

#include <climits>
#include <cwchar>
#include <cwctype>

std::string ExtractFileName(const std::string& Path)
{
    // For "/home/u/a.tac" Pos is 7 and the name is "a.tac"; a path with no '/' is all name.
    const size_t Pos = Path.find_last_of(PathDelim);
    return Pos == std::string::npos ? Path : Path.substr(Pos + 1);
}

std::string ExtractFilePath(const std::string& Path)
{
    const size_t Pos = Path.find_last_of(PathDelim);
    return Pos == std::string::npos ? std::string() : Path.substr(0, Pos + 1);
}

std::string ExtractFileDir(const std::string& Path)
{
    const size_t Pos = Path.find_last_of(PathDelim);
    if (Pos == std::string::npos)
        return std::string();
    // A file in the root has its '/' at 0, and cutting before it would give an empty folder.
    if (Pos == 0)
        return std::string(1, PathDelim);
    return Path.substr(0, Pos);
}

std::string IncludeTrailingPathDelimiter(const std::string& Path)
{
    if (Path.empty() || Path.back() == PathDelim)
        return Path;
    return Path + PathDelim;
}

std::string Trim(const std::string& S)
{
    size_t First = 0;
    size_t Last = S.size();
    // Bytes are compared as unsigned so that bytes of 128 and above, which are parts of multibyte
    // characters, count as text and are kept.
    while (First < Last && static_cast<unsigned char>(S[First]) <= ' ')
        ++First;
    while (Last > First && static_cast<unsigned char>(S[Last - 1]) <= ' ')
        --Last;
    return S.substr(First, Last - First);
}

std::string AsciiUpperCase(const std::string& S)
{
    std::string R = S;
    for (char& C : R)
        if (C >= 'a' && C <= 'z')
            C = static_cast<char>(C - 'a' + 'A');
    return R;
}

std::string AsciiLowerCase(const std::string& S)
{
    std::string R = S;
    for (char& C : R)
        if (C >= 'A' && C <= 'Z')
            C = static_cast<char>(C - 'A' + 'a');
    return R;
}

bool AsciiSameText(const std::string& A, const std::string& B)
{
    // ASCII folding never changes a length, so strings of unequal size can never match.
    return A.size() == B.size() && AsciiUpperCase(A) == AsciiUpperCase(B);
}

namespace {

// Maps every character that decodes in the current locale; undecodable bytes
// are copied unchanged, so a name never loses a byte.
template <typename F>
std::string MapLocale(const std::string& S, F Map)
{
    std::string R;
    R.reserve(S.size());
    std::mbstate_t In{};
    size_t I = 0;
    while (I < S.size()) {
        wchar_t W;
        const size_t N = std::mbrtowc(&W, S.data() + I, S.size() - I, &In);
        // An invalid or incomplete sequence, or a nul character, is copied as one byte. The
        // decoding state is then reset so the next byte starts afresh.
        if (N == static_cast<size_t>(-1) || N == static_cast<size_t>(-2) || N == 0) {
            R += S[I];
            ++I;
            In = std::mbstate_t{};
            continue;
        }
        char Out[MB_LEN_MAX];
        std::mbstate_t OutState{};
        const size_t M = std::wcrtomb(Out, static_cast<wchar_t>(Map(static_cast<wint_t>(W))), &OutState);
        // A mapped character that the locale cannot encode keeps its original N bytes.
        if (M == static_cast<size_t>(-1))
            R.append(S, I, N);
        else
            R.append(Out, M);
        I += N;
    }
    return R;
}

} // namespace

std::string AnsiUpperCase(const std::string& S)
{
    return MapLocale(S, [](wint_t C) { return std::towupper(C); });
}

std::string AnsiLowerCase(const std::string& S)
{
    return MapLocale(S, [](wint_t C) { return std::towlower(C); });
}
