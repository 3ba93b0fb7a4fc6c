#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "support/LoopbackServer.h"

namespace mofu::test {

// A page shaped to make a careless scanner slow: one short unit repeated to the size asked.
struct HostilePage {
    const char* name;
    std::string head, unit, tail;
    std::string make(std::size_t bytes) const;
};

// Every shape: a title of '&', a page of '<', tags that never close, comments that never close, and long
// attribute values full of '&'.
const std::vector<HostilePage>& hostilePages();

// The content codings a server may pack a reply in, by their names on the wire: gzip and deflate
// (about 1000:1 for zeros), zstd (about 32,000:1) and br (about 1,300,000:1).
const std::vector<std::string>& packings();
// `unpacked` zero bytes packed in one of those codings.
std::string packedZeros(std::string_view coding, std::size_t unpacked);
// That stream as a reply, with the Content-Encoding header that tells the client to unpack it.
LoopbackReply packedBomb(std::string_view coding, std::size_t unpacked);
// The same stream under "Transfer-Encoding: <coding>, chunked", a reply written by hand (the test
// server sets no such header itself), the connection closed after it.
LoopbackReply transferPackedBomb(std::string_view coding, std::size_t unpacked);
// A plain reply of `bytes` bytes that nothing compresses on the way.
LoopbackReply hugeReply(std::size_t bytes);

}  // namespace mofu::test
