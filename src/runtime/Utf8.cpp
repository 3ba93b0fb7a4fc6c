/*
 * Converts between UTF-8 bytes and code points. Both decode and sequenceLength go through
 * decodeAt, so they agree on where a sequence ends, and malformed input is replaced rather than
 * reported. decodeAt uses at least one byte whatever it meets, which guarantees that the loop in
 * decode ends.
 */
#include "runtime/Utf8.h"

namespace rt::utf8 {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Decodes one sequence at i; sets len to the bytes used.
char32_t decodeAt(std::string_view s, std::size_t i, std::size_t& len) {
    // i must be below s.size(), as this byte is read unchecked. len rises above 1 only on success,
    // so after an error decoding resumes at the very next byte: E3 81 41 gives U+FFFD, U+FFFD,
    // then A.
    unsigned char c = static_cast<unsigned char>(s[i]);
    len = 1;
    if (c < 0x80) return c;
    std::size_t need = 0;
    char32_t cp = 0, min = 0;
    if ((c & 0xE0) == 0xC0) need = 1, cp = c & 0x1F, min = 0x80;
    else if ((c & 0xF0) == 0xE0) need = 2, cp = c & 0x0F, min = 0x800;
    else if ((c & 0xF8) == 0xF0) need = 3, cp = c & 0x07, min = 0x10000;
    else return kReplacement;
    for (std::size_t k = 1; k <= need; ++k) {
        if (i + k >= s.size()) return kReplacement;
        unsigned char n = static_cast<unsigned char>(s[i + k]);
        if (!continuation(n)) return kReplacement;
        // For C3 A9, cp starts as 3, and 3 << 6 | 0x29 gives U+00E9.
        cp = (cp << 6) | (n & 0x3F);
    }
    // min refuses overlong forms such as C0 80, which would otherwise yield 0 from two bytes.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return kReplacement;
    len = need + 1;
    return cp;
}

}  // namespace

std::u32string decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t len;
        out.push_back(decodeAt(text, i, len));
        i += len;
    }
    return out;
}

std::size_t sequenceLength(std::string_view text, std::size_t i) {
    std::size_t len;
    decodeAt(text, i, len);
    return len;
}

std::string encode(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+3042 becomes E3 81 82: its top 4 bits, then two groups of 6.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp <= 0x10FFFF) {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += "\xEF\xBF\xBD";
    }
    return out;
}

std::string encode(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t cp : text) out += encode(cp);
    return out;
}

}  // namespace rt::utf8
