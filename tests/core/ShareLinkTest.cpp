// Share links: the codec against zlib used directly, the refusals of links
// that do not hold a tactics file, and the names they carry.
#include "tactics/ShareLink.h"
#include "tactics/Common.h"
#include "tactics/Templates.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <random>
#include <zlib.h>

namespace {

using ByteVector = std::vector<uint8_t>;

ByteVector TemplateBytes(int Index)
{
    tTactics T = MakeTemplate(Index);
    ConvertTacticsByteOrder(T);
    // The template is passed through ConvertTacticsByteOrder before its raw bytes are copied out,
    // so each test compares against the bytes as the file holds them.
    ByteVector B(sizeof T);
    std::memcpy(B.data(), &T, sizeof T);
    return B;
}

ByteVector RandomBytes(size_t Size, unsigned Seed)
{
    // A fixed seed makes the same bytes every run, so a failure can be repeated.
    std::mt19937 Random(Seed);
    ByteVector B(Size);
    for (uint8_t& V : B)
        V = static_cast<uint8_t>(Random());
    return B;
}

// Raw DEFLATE made here with zlib itself, at any level and strategy.
ByteVector Deflate(const ByteVector& In, int Level = 9, int Strategy = Z_DEFAULT_STRATEGY)
{
    z_stream Z{};
    // A window of -15 asks zlib for raw DEFLATE with no zlib header or checksum, which is the form
    // the link carries.
    EXPECT_EQ(deflateInit2(&Z, Level, Z_DEFLATED, -15, 8, Strategy), Z_OK);
    // deflateBound is the worst case for the whole input, so the single Z_FINISH call below always
    // has room; 16 bytes are added as margin.
    ByteVector Out(deflateBound(&Z, In.size()) + 16);
    Z.next_in = const_cast<Bytef*>(In.data());
    Z.avail_in = static_cast<uInt>(In.size());
    Z.next_out = Out.data();
    Z.avail_out = static_cast<uInt>(Out.size());
    // With Z_FINISH in one call, Z_STREAM_END comes back only if all input was used and all output
    // fit.
    EXPECT_EQ(deflate(&Z, Z_FINISH), Z_STREAM_END);
    Out.resize(Z.total_out);
    deflateEnd(&Z);
    return Out;
}

ByteVector Inflate(const ByteVector& In)
{
    z_stream Z{};
    EXPECT_EQ(inflateInit2(&Z, -15), Z_OK);
    // One megabyte is far above a tactics file, so a good stream ends in one call; a larger one
    // fails the expectation below.
    ByteVector Out(1 << 20);
    Z.next_in = const_cast<Bytef*>(In.data());
    Z.avail_in = static_cast<uInt>(In.size());
    Z.next_out = Out.data();
    Z.avail_out = static_cast<uInt>(Out.size());
    EXPECT_EQ(inflate(&Z, Z_FINISH), Z_STREAM_END);
    Out.resize(Z.total_out);
    inflateEnd(&Z);
    return Out;
}

std::string Refusal(const std::string& Link)
{
    try {
        OpenShareLink(Link);
    } catch (const EShareLink& E) {
        return E.what();
    }
    return "";
}

} // namespace

TEST(ShareLink, FilesRoundTripThroughEveryFormOfTheLink)
{
    // Real templates, random bytes and the two constant fills cover hard-to-compress data and very
    // compressible data alike.
    const ByteVector Files[] = {TemplateBytes(0), TemplateBytes(4), RandomBytes(TacticsFileSize, 1),
                                ByteVector(TacticsFileSize, 0), ByteVector(TacticsFileSize, 0xFF)};
    for (const ByteVector& File : Files) {
        const std::string Fragment = MakeShareLink(File, "attack.tac");
        ASSERT_EQ(Fragment.compare(0, 5, "#tac="), 0);
        EXPECT_EQ(Fragment.substr(Fragment.find('&')), "&name=attack.tac");
        // base64url, unpadded: nothing a URL would escape.
        const std::string Data = Fragment.substr(5, Fragment.find('&') - 5);
        EXPECT_EQ(Data.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos);
        // The data is raw DEFLATE of the file, as any inflater reads it.
        ByteVector Deflated;
        ASSERT_TRUE(Base64UrlDecode(Data, Deflated));
        EXPECT_EQ(Inflate(Deflated), File);
        const std::string Page = "file:///home/me/vorn-tactics.html";
        // A page address that already has a fragment gets that fragment replaced, not extended.
        const std::string Whole = MakeShareLink(File, "attack.tac", Page + "#old");
        EXPECT_EQ(Whole, Page + Fragment);
        // The link opens whether given as a bare fragment, a whole address, a fragment without its
        // '#', or padded with spaces and a newline.
        for (const std::string& Form : {Fragment, Whole, Fragment.substr(1), "  " + Whole + "\n"}) {
            const TSharedTactic Shared = OpenShareLink(Form);
            EXPECT_EQ(Shared.FileBytes, File) << Form.substr(0, 40);
            EXPECT_EQ(Shared.Name, "attack.tac");
        }
    }
    // Streams made by other compressors' settings read the same.
    const ByteVector File = TemplateBytes(2);
    // Stored blocks (level 0), fixed Huffman codes and Huffman-only coding all make streams the
    // reader must take, not only what MakeShareLink writes.
    for (const int Strategy : {Z_DEFAULT_STRATEGY, Z_FIXED, Z_HUFFMAN_ONLY})
        for (const int Level : {0, 1, 6, 9}) {
            const std::string Link = "#tac=" + Base64UrlEncode(Deflate(File, Level, Strategy));
            EXPECT_EQ(OpenShareLink(Link).FileBytes, File) << Level << " " << Strategy;
            // A link with no "&name=" part gives an empty name.
            EXPECT_EQ(OpenShareLink(Link).Name, "");
            EXPECT_EQ(OpenShareLink(Link + "=").FileBytes, File) << "padding is read";
        }
}

TEST(ShareLink, LinksThatHoldNoTacticsFileAreRefusedSayingWhy)
{
    const ByteVector File = TemplateBytes(1);
    const std::string Good = Base64UrlEncode(Deflate(File));
    const auto Of = [](const ByteVector& B) { return "#tac=" + Base64UrlEncode(Deflate(B)); };
    // A byte after the end of a complete stream must be refused, not ignored.
    ByteVector Junk = Deflate(File);
    Junk.push_back(0);
    // The rows cut Good to a multiple of four characters so the base64url still decodes but the
    // DEFLATE is cut short, use the standard alphabet's '+' and '/', and give a single character,
    // which cannot hold a byte.
    const struct {
        std::string Link;
        std::string Says;
    } Rows[] = {
        {"", "holds no tactic"},
        {"https://example.org/page.html", "holds no tactic"},
        {"#name=a.tac", "holds no tactic"},
        {"#tac=", "not written in base64url"},
        {"#tac=" + Good.substr(0, 10) + "+/" + Good.substr(10), "not written in base64url"},
        {"#tac=" + Good.substr(0, 1), "not written in base64url"},
        {"#tac=" + Good + "&tac=" + Good, "two tactics"},
        {"#tac=" + Good.substr(0, Good.size() / 8 * 4), "cannot be decompressed"},
        {"#tac=" + Base64UrlEncode(Junk), "cannot be decompressed"},
        {"#tac=" + Base64UrlEncode(RandomBytes(3000, 7)), "cannot be decompressed"},
        {Of(ByteVector(File.begin(), File.end() - 1)), "holds 6079 bytes, not 6,080"},
        {Of({}), "holds 0 bytes"},
        {Of(ByteVector(TacticsFileSize + 1, 1)), "more than 6,080 bytes"},
        {"#tac=" + std::string(100000, 'A'), "far too long"},
        {"#tac=" + Good + "&name=a%2", "name is not percent-encoded UTF-8"},
        {"#tac=" + Good + "&name=%ff.tac", "name is not percent-encoded UTF-8"},
    };
    for (const auto& Row : Rows) {
        const std::string Said = Refusal(Row.Link);
        EXPECT_NE(Said.find(Row.Says), std::string::npos) << Row.Link.substr(0, 60) << ": " << Said;
    }
    // A stream that would grow to 16 MB is not inflated beyond the file's
    // size: the refusal comes at once.
    const std::string Bomb = Of(ByteVector(16 << 20, 0));
    const auto Start = std::chrono::steady_clock::now();
    EXPECT_NE(Refusal(Bomb).find("more than 6,080 bytes"), std::string::npos);
    // The two-second bound shows that reading stops near the file's size instead of inflating the
    // whole stream.
    EXPECT_LT(std::chrono::steady_clock::now() - Start, std::chrono::seconds(2));
}

TEST(ShareLink, NamesAreCleanedAsDownloadNames)
{
    const struct {
        std::string Given;
        std::string Clean;
    } Rows[] = {
        {"attack.tac", "attack.tac"},
        {"Attack.TAC", "Attack.TAC"},
        {"attack", "attack.tac"},
        {"/home/me/attack.tac", "attack.tac"},
        {"C:\\games\\vorn\\attack.tac", "attack.tac"},
        {"a<b>c:d\"e|f?g*h.tac", "a_b_c_d_e_f_g_h.tac"},
        {"tab\there\x7f.tac", "tabhere.tac"},
        {"  ..hidden .tac.  ", "hidden .tac"},
        {"Müller 4-4-2.tac", "Müller 4-4-2.tac"},
        {"M\xFCller.tac", "Müller.tac"}, // not UTF-8: read as ISO 8859-1
        {"", ""},
        {"...", ""},
        {"/", ""},
        {std::string(150, 'x') + ".tac", std::string(96, 'x') + ".tac"},
        {std::string(95, 'x') + "éé", std::string(95, 'x') + ".tac"}, // not cut inside a character
    };
    // The long rows expect 96 x's kept before ".tac", and 95 x's followed by two two-byte
    // characters to lose both of those characters rather than keep half of one.
    for (const auto& Row : Rows)
        EXPECT_EQ(CleanDownloadName(Row.Given), Row.Clean) << Row.Given;
    // The name travels percent-encoded as UTF-8, and is cleaned when read.
    const std::string Link = MakeShareLink(TemplateBytes(0), "Müller & Co?.tac");
    // The '?' is cleaned to '_' before encoding; 'ü' travels as its two UTF-8 bytes, and the space
    // and '&' are escaped so the name cannot end the parameter early.
    EXPECT_EQ(Link.substr(Link.find("&name=")), "&name=M%C3%BCller%20%26%20Co_.tac");
    EXPECT_EQ(OpenShareLink(Link).Name, "Müller & Co_.tac");
    // Encoded slashes and dots are cleaned after decoding, so only the last part of the path
    // survives, and ".tac" is added.
    EXPECT_EQ(OpenShareLink(Link.substr(0, Link.find('&')) + "&name=..%2F..%2Fetc%2Fpasswd").Name, "passwd.tac");
    // An empty name leaves out the name parameter altogether.
    EXPECT_EQ(MakeShareLink(TemplateBytes(0), "").find("&name="), std::string::npos);
}
