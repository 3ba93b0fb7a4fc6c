#include "support/HostileReplies.h"

#include <brotli/encode.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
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

namespace {

const std::string& zeroMiB() {
    static const std::string zeros(1 << 20, '\0');
    return zeros;
}

// gzip (windowBits 15 + 16) or the zlib-wrapped deflate of HTTP (15).
std::string zlibOfZeros(std::size_t unpacked, int windowBits) {
    z_stream z{};
    if (deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("deflateInit2");
    std::string out;
    char buf[1 << 16];
    std::size_t left = unpacked;
    int flush = Z_NO_FLUSH;
    while (flush != Z_FINISH) {
        const std::size_t n = std::min(left, zeroMiB().size());
        left -= n;
        flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeroMiB().data()));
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

// A zstd frame built by hand: a 128 KiB window and run-length blocks of 128 KiB of zeros, four bytes each.
std::string zstdOfZeros(std::size_t unpacked) {
    constexpr std::size_t BLOCK = 128u << 10;
    std::string out = {'\x28', '\xB5', '\x2F', '\xFD', '\x00', '\x38'};  // magic; no size, no checksum; window 2^17
    std::size_t left = unpacked;
    do {
        const std::size_t n = std::min(left, BLOCK);
        left -= n;
        const std::uint32_t header = (left == 0 ? 1u : 0u) | (1u << 1) | static_cast<std::uint32_t>(n << 3);  // last, RLE, size
        out += static_cast<char>(header & 0xFF);
        out += static_cast<char>((header >> 8) & 0xFF);
        out += static_cast<char>((header >> 16) & 0xFF);
        out += '\0';
    } while (left > 0);
    return out;
}

std::string brotliOfZeros(std::size_t unpacked) {
    BrotliEncoderState* s = BrotliEncoderCreateInstance(nullptr, nullptr, nullptr);
    if (!s) throw std::runtime_error("BrotliEncoderCreateInstance");
    BrotliEncoderSetParameter(s, BROTLI_PARAM_QUALITY, 5);  // as small as 11 for zeros, and ten times faster
    BrotliEncoderSetParameter(s, BROTLI_PARAM_LGWIN, 24);
    std::string out;
    std::size_t left = unpacked;
    for (bool last = false; !last;) {
        const std::size_t n = std::min(left, zeroMiB().size());
        left -= n;
        last = left == 0;
        const BrotliEncoderOperation op = last ? BROTLI_OPERATION_FINISH : BROTLI_OPERATION_PROCESS;
        const auto* in = reinterpret_cast<const std::uint8_t*>(zeroMiB().data());
        std::size_t inLeft = n;
        do {
            std::size_t outLeft = 0;
            if (!BrotliEncoderCompressStream(s, op, &inLeft, &in, &outLeft, nullptr, nullptr)) break;
            std::size_t size = 0;
            const std::uint8_t* bytes = BrotliEncoderTakeOutput(s, &size);
            out.append(reinterpret_cast<const char*>(bytes), size);
        } while (inLeft > 0 || BrotliEncoderHasMoreOutput(s) || (last && !BrotliEncoderIsFinished(s)));
    }
    BrotliEncoderDestroyInstance(s);
    return out;
}

}  // namespace

const std::vector<std::string>& packings() {
    static const std::vector<std::string> names = {"gzip", "deflate", "zstd", "br"};
    return names;
}

std::string packedZeros(std::string_view coding, std::size_t unpacked) {
    if (coding == "gzip") return zlibOfZeros(unpacked, 15 + 16);
    if (coding == "deflate") return zlibOfZeros(unpacked, 15);
    if (coding == "zstd") return zstdOfZeros(unpacked);
    if (coding == "br") return brotliOfZeros(unpacked);
    throw std::invalid_argument("packedZeros: no coding " + std::string(coding));
}

LoopbackReply packedBomb(std::string_view coding, std::size_t unpacked) {
    LoopbackReply r;
    r.body = packedZeros(coding, unpacked);
    r.contentType = "application/octet-stream";
    r.headers = {{"Content-Encoding", std::string(coding)}};
    return r;
}

LoopbackReply transferPackedBomb(std::string_view coding, std::size_t unpacked) {
    const std::string packed = packedZeros(coding, unpacked);
    char size[32];
    std::snprintf(size, sizeof size, "%zx", packed.size());
    return LoopbackReply::garbage("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nTransfer-Encoding: " +
                                  std::string(coding) + ", chunked\r\nConnection: close\r\n\r\n" + size + "\r\n" +
                                  packed + "\r\n0\r\n\r\n");
}

LoopbackReply hugeReply(std::size_t bytes) {
    LoopbackReply r;
    r.body.assign(bytes, 'x');
    r.contentType = "application/octet-stream";  // a type the server sends as it is
    return r;
}

}  // namespace mofu::test
