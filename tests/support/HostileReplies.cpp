#include "support/HostileReplies.h"

#include <zlib.h>

#include <stdexcept>

namespace mofu::test {

std::string HostilePage::make(std::size_t bytes) const {
    std::string page = head;
    page.reserve(bytes + tail.size());
    while (page.size() + unit.size() + tail.size() <= bytes) page += unit;
    return page + tail;
}

const std::vector<HostilePage>& hostilePages() {
    static const std::vector<HostilePage> pages = {
        {"ampersands", "<html><head><title>", "&", "</title></head></html>"},
        {"lessthans", "<html><body>", "<", "</body></html>"},
        {"unclosedtags", "<html><body>", "<a href=x ", ""},
        {"unclosedcomments", "<html><body><p>a</p>", "<!--", ""},
        {"longattributes", "<html><body>", "<a href=\"/app" + std::string(64 << 10, '&') + "\">x</a>", "</body></html>"},
    };
    return pages;
}

std::string gzipOfZeros(std::size_t unpacked) {
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    static const std::string zeros(1 << 20, '\0');
    std::string out;
    char buf[1 << 16];
    std::size_t left = unpacked;
    int flush = Z_NO_FLUSH;
    while (flush != Z_FINISH) {
        const std::size_t n = std::min(left, zeros.size());
        left -= n;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        z.avail_in = static_cast<uInt>(n);
        do {
            z.next_out = reinterpret_cast<Bytef*>(buf);
            z.avail_out = sizeof buf;
            deflate(&z, flush);
            out.append(buf, sizeof buf - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    return out;
}

LoopbackReply gzipBomb(std::size_t unpacked) {
    LoopbackReply r;
    r.body = gzipOfZeros(unpacked);
    r.contentType = "application/octet-stream";
    r.headers = {{"Content-Encoding", "gzip"}};
    return r;
}

LoopbackReply hugeReply(std::size_t bytes) {
    LoopbackReply r;
    r.body.assign(bytes, 'x');
    r.contentType = "application/octet-stream";  // a type the server sends as it is
    return r;
}

}  // namespace mofu::test
