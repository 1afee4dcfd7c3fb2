// The compression of share links, with zlib's raw DEFLATE (no header, no
// checksum: the link's data is the stream itself, as the browser's
// "deflate-raw" streams read and write it).
#include "ShareLink.h"

#include "tactics/Common.h"

#include <zlib.h>

std::string MakeShareLink(const std::vector<uint8_t>& FileBytes, const std::string& Name, const std::string& Page)
{
    if (FileBytes.size() != TacticsFileSize)
        throw EShareLink(ShareLinkSizeMessage(FileBytes.size()));
    z_stream Z{};
    if (deflateInit2(&Z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::bad_alloc();
    std::vector<uint8_t> Out(deflateBound(&Z, FileBytes.size()));
    Z.next_in = const_cast<Bytef*>(FileBytes.data());
    Z.avail_in = static_cast<uInt>(FileBytes.size());
    Z.next_out = Out.data();
    Z.avail_out = static_cast<uInt>(Out.size());
    const int Result = deflate(&Z, Z_FINISH);
    Out.resize(Z.total_out);
    deflateEnd(&Z);
    if (Result != Z_STREAM_END)
        throw std::bad_alloc();
    return ShareLinkOn(Page, ShareFragment(Out, Name));
}

TSharedTactic OpenShareLink(const std::string& Link)
{
    TShareLinkParts Parts = ParseShareLink(Link);
    z_stream Z{};
    if (inflateInit2(&Z, -15) != Z_OK)
        throw std::bad_alloc();
    // Room for one byte more than a tactics file: a stream that fills it
    // holds too much, and is not inflated further.
    std::vector<uint8_t> Out(TacticsFileSize + 1);
    Z.next_in = Parts.Deflated.data();
    Z.avail_in = static_cast<uInt>(Parts.Deflated.size());
    Z.next_out = Out.data();
    Z.avail_out = static_cast<uInt>(Out.size());
    const int Result = inflate(&Z, Z_FINISH);
    const size_t Size = Z.total_out;
    const bool Rest = Z.avail_in != 0;
    inflateEnd(&Z);
    if (Size > TacticsFileSize)
        throw EShareLink(ShareLinkSizeMessage(Size));
    // Anything but a whole stream, and nothing after it, is damage.
    if (Result != Z_STREAM_END || Rest)
        throw EShareLink(ShareLinkDamagedMessage());
    if (Size != TacticsFileSize)
        throw EShareLink(ShareLinkSizeMessage(Size));
    Out.resize(Size);
    return {std::move(Out), std::move(Parts.Name)};
}
