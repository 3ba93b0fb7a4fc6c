/*
 * Undoes the packing of a reply body and judges the headers that name it. The caller picks a
 * Coding with codingOf(), then alternates feed() and unpack(); drained() tells when more input is
 * needed, and complete() whether the body may end there. kept_ holds wire bytes, with keptFrom_
 * marking how many of them are used up.
 */
#include "platform/desktop/ReplyUnpacker.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

namespace plat {

namespace {

std::string_view trimmed(std::string_view s) {
    const auto b = s.find_first_not_of(" \t");
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(" \t") - b + 1);
}

// The second argument must already be lower case; only the letters A to Z of the first are folded.
bool sameNoCase(std::string_view a, std::string_view lowerB) {
    return a.size() == lowerB.size() && std::equal(a.begin(), a.end(), lowerB.begin(), [](char x, char y) {
               return (x >= 'A' && x <= 'Z' ? static_cast<char>(x - 'A' + 'a') : x) == y;
           });
}

// The codings a header value lists, "identity" left out.
std::vector<std::string_view> codingsIn(std::string_view value) {
    std::vector<std::string_view> codings;
    // The last name ends at value.size(), which puts `at` one past it and stops the loop. "gzip,
    // identity" gives just "gzip", and empty entries vanish.
    for (std::size_t at = 0; at <= value.size();) {
        const std::size_t comma = std::min(value.find(',', at), value.size());
        const std::string_view name = trimmed(value.substr(at, comma - at));
        if (!name.empty() && !sameNoCase(name, "identity")) codings.push_back(name);
        at = comma + 1;
    }
    return codings;
}

}  // namespace

struct ReplyUnpacker::Stream {
    z_stream z{};
    bool ready = false;
    ~Stream() {
        // inflateEnd() is due only after a successful inflateInit2().
        if (ready) inflateEnd(&z);
    }
};

std::optional<ReplyUnpacker::Coding> ReplyUnpacker::codingOf(std::string_view contentEncoding) {
    const auto codings = codingsIn(contentEncoding);
    if (codings.empty()) return Coding::Identity;
    if (codings.size() > 1) return std::nullopt;
    if (sameNoCase(codings[0], "gzip") || sameNoCase(codings[0], "x-gzip")) return Coding::Gzip;
    if (sameNoCase(codings[0], "deflate")) return Coding::Deflate;
    return std::nullopt;
}

bool ReplyUnpacker::isPlainTransfer(std::string_view transferEncoding) {
    const auto codings = codingsIn(transferEncoding);
    // An empty list passes, so a reply without the header counts as plain.
    return std::all_of(codings.begin(), codings.end(), [](std::string_view c) { return sameNoCase(c, "chunked"); });
}

ReplyUnpacker::ReplyUnpacker(Coding coding) : coding_(coding) {}
ReplyUnpacker::~ReplyUnpacker() = default;

void ReplyUnpacker::feed(const char* data, std::size_t size) {
    // Counted before the early return, so the total includes bytes that are then ignored.
    packedBytes_ += size;
    if (ended_ || broken_) return;  // bytes past the end of the stream are no part of the reply
    // Used bytes are dropped here, once per feed, rather than after each slice.
    kept_.erase(0, keptFrom_);
    keptFrom_ = 0;
    kept_.append(data, size);
}

bool ReplyUnpacker::unpack(std::string& out, std::size_t upTo) {
    if (broken_) return false;
    if (coding_ == Coding::Identity) {
        const std::size_t n = std::min(upTo, kept_.size() - keptFrom_);
        out.append(kept_, keptFrom_, n);
        keptFrom_ += n;
        return true;
    }
    if (ended_) return true;
    if (!stream_) {
        stream_ = std::make_unique<Stream>();
        // zlib finds the gzip or the zlib header itself: servers mix the two names up.
        if (inflateInit2(&stream_->z, 15 + 32) != Z_OK) return !(broken_ = true);
        stream_->ready = true;
    }
    z_stream& z = stream_->z;
    // Set anew on each call, because feed() may have moved the buffer.
    z.next_in = reinterpret_cast<Bytef*>(kept_.data() + keptFrom_);
    z.avail_in = static_cast<uInt>(kept_.size() - keptFrom_);
    Bytef room[16384];
    std::size_t made = 0;
    outputWaiting_ = false;
    while (made < upTo) {
        // With upTo at 20000 the rounds offer 16384 and then 3616 bytes, so the limit is met
        // exactly.
        const auto size = static_cast<uInt>(std::min(sizeof room, upTo - made));
        z.next_out = room;
        z.avail_out = size;
        const int rc = inflate(&z, Z_NO_FLUSH);
        // Appended before rc is looked at, so bytes made ahead of an error or the end still reach
        // the caller.
        out.append(reinterpret_cast<const char*>(room), size - z.avail_out);
        made += size - z.avail_out;
        if (rc == Z_STREAM_END) {
            ended_ = true;
            kept_.clear();
            keptFrom_ = 0;
            return true;
        }
        if (rc == Z_BUF_ERROR) break;  // no progress: it needs more of the wire
        if (rc != Z_OK) return !(broken_ = true);
        if (z.avail_out != 0) break;  // every kept byte went in and all it made came out
        // Room filled to the limit may hide more output inside zlib even when no input is left;
        // drained() must not say yes then.
        outputWaiting_ = made >= upTo;
    }
    // What zlib did not take stays for the next call.
    keptFrom_ = kept_.size() - z.avail_in;
    return true;
}

bool ReplyUnpacker::drained() const { return broken_ || ended_ || (keptFrom_ == kept_.size() && !outputWaiting_); }

// A reply that names a coding but has no body is whole as well.
bool ReplyUnpacker::complete() const { return coding_ == Coding::Identity || ended_ || packedBytes_ == 0; }

}  // namespace plat
