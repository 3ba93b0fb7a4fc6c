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

// A gzip stream of `unpacked` zero bytes (about a thousandth of that on the wire).
std::string gzipOfZeros(std::size_t unpacked);
// That stream as a reply, with the header that tells the client to unpack it.
LoopbackReply gzipBomb(std::size_t unpacked);
// A plain reply of `bytes` bytes that nothing compresses on the way.
LoopbackReply hugeReply(std::size_t bytes);

}  // namespace mofu::test
