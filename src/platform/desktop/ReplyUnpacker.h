#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace plat {

// The body of one HTTP reply as it came off the wire, unpacked onto the reply a slice at a time: the
// caller says how many unpacked bytes it takes now, so no read of a packed stream, however dense,
// unpacks more than that at once. Only what the client offers is unpacked (gzip, deflate, or nothing);
// curl passes every body on as it came.
class ReplyUnpacker {
public:
    enum class Coding { Identity, Gzip, Deflate };

    // The Accept-Encoding the client sends: what unpack() knows.
    static constexpr const char* OFFERED = "gzip, deflate";

    // The coding a Content-Encoding value names (a list; "identity" entries count for nothing), or
    // nothing when it names one not offered or more than one.
    static std::optional<Coding> codingOf(std::string_view contentEncoding);

    // Whether a Transfer-Encoding value names only chunked (or identity): the framing curl takes off,
    // with no packing under it.
    static bool isPlainTransfer(std::string_view transferEncoding);

    explicit ReplyUnpacker(Coding coding);
    ~ReplyUnpacker();
    ReplyUnpacker(const ReplyUnpacker&) = delete;
    ReplyUnpacker& operator=(const ReplyUnpacker&) = delete;

    // Keeps bytes of the wire until they are unpacked.
    void feed(const char* data, std::size_t size);
    // Unpacks kept bytes onto `out`, `upTo` bytes at most; false once the stream is broken.
    bool unpack(std::string& out, std::size_t upTo);
    // Nothing kept that unpack() could still turn into bytes.
    bool drained() const;
    // The stream reached its end (always, without packing): a reply cut short of it is broken.
    bool complete() const;
    // Bytes of the wire taken so far.
    std::size_t packedBytes() const { return packedBytes_; }

private:
    struct Stream;

    Coding coding_;
    std::unique_ptr<Stream> stream_;  // zlib's state, made at the first packed byte
    std::string kept_;
    std::size_t keptFrom_ = 0;
    std::size_t packedBytes_ = 0;
    bool outputWaiting_ = false;  // the last unpack filled its room: zlib may hold more
    bool ended_ = false;
    bool broken_ = false;
};

}  // namespace plat
