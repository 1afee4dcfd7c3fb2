// Share links: a whole tactics file carried in a link's fragment, so that a
// tactic can be sent in a chat or a mail and opened by the page, the tool or
// the workbench:
//
//   PAGE#tac=DATA&name=NAME
//
// DATA is the file's 6,080 bytes compressed with raw DEFLATE, written in
// base64url without padding; NAME, optional, is the document's name
// percent-encoded as UTF-8 and cleaned as a download name. The fragment stays
// in the browser: it is never sent to a server.
//
// The text parts (the fragment, base64url, the name) have no dependency; the
// compression (ShareDeflate.cpp, zlib) is built where zlib is, which the
// browser build is not: the page compresses with the browser's own streams.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/Errors.h"

// A link that cannot be opened; the message says why, in plain words.
class EShareLink : public Exception {
public:
    using Exception::Exception;
};

// What a link carries before it is decompressed.
struct TShareLinkParts {
    std::vector<uint8_t> Deflated; // the compressed tactic
    std::string Name;              // cleaned; empty when the link names none
};

// The parts of Link: a whole link, its fragment ("#tac=..."), or the
// fragment without its '#' ("tac=..."); blanks around it are ignored.
// Raises EShareLink when there is no tac= part, when it is not base64url,
// when it is too long to be a tactic, or when the name is not
// percent-encoded UTF-8.
TShareLinkParts ParseShareLink(const std::string& Link);

// "#tac=DATA" with "&name=NAME" when Name, cleaned, is not empty.
std::string ShareFragment(const std::vector<uint8_t>& Deflated, const std::string& Name);
// The link on Page (its own fragment dropped), or the fragment alone when
// Page is empty.
std::string ShareLinkOn(const std::string& Page, const std::string& Fragment);

// Name as a file can be called when it is downloaded or written: folders in
// front, control characters and the characters systems refuse in names
// (< > : " / \ | ? *) taken out or replaced by '_', blanks and dots at the
// ends trimmed, at most 100 bytes of UTF-8 (never cut inside a character),
// and ".tac" added when it does not end so. Empty stays empty.
std::string CleanDownloadName(const std::string& Name);

std::string Base64UrlEncode(const std::vector<uint8_t>& Bytes);
// False when Text is not base64url (padding '=' at the end is allowed).
bool Base64UrlDecode(const std::string& Text, std::vector<uint8_t>& Bytes);
std::string PercentEncode(const std::string& Utf8);

// The messages of a link whose tactic does not decompress to a tactics file:
// the data is damaged or cut short, or it holds Size bytes (Size > 6,080:
// more than a tactics file, which is where decompressing stops).
std::string ShareLinkDamagedMessage();
std::string ShareLinkSizeMessage(size_t Size);

// The compression, with zlib (not in the browser build).
// The link of a tactics file's 6,080 bytes (file order) named Name.
std::string MakeShareLink(const std::vector<uint8_t>& FileBytes, const std::string& Name, const std::string& Page = "");
struct TSharedTactic {
    std::vector<uint8_t> FileBytes; // exactly 6,080 bytes, file order
    std::string Name;               // cleaned; empty when the link names none
};
// The tactic of Link; EShareLink when it does not decompress to exactly
// 6,080 bytes (decompressing stops past 6,081).
TSharedTactic OpenShareLink(const std::string& Link);
