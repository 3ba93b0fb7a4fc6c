/*
 * Turns text into percent or form escapes and back, byte by byte, so multi-byte UTF-8 needs no
 * special handling. One decoder serves all readers: a flag decides whether a broken escape is kept
 * or fails the text. Both list readers share one splitter and decode only after splitting, so an
 * escaped "&" or "=" stays inside its name or value. Nothing is kept between calls.
 */
#include "kilnkit/utility/UrlCoding.h"

namespace mofu {

namespace {

constexpr char kHex[] = "0123456789ABCDEF";

// Plain ASCII ranges, independent of the locale, so bytes from 0x80 up are escaped by both
// encoders.
bool isAlnum(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The byte must be unsigned: a negative char would shift to a negative index into kHex. 0xE9 gives
// digits 14 and 9, "%E9".
void appendEscaped(std::string& out, unsigned char c) {
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

// Decodes escapes; a broken one is either kept literally (lenient) or fails the whole text.
std::optional<std::string> decode(std::string_view text, bool plusAsSpace, bool lenient) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+' && plusAsSpace) {
            out += ' ';
        } else if (c == '%') {
            // A digit past the end counts as -1, so a text ending in "%4" is a broken escape and
            // not a read out of range.
            const int a = i + 1 < text.size() ? hexValue(text[i + 1]) : -1;
            const int b = i + 2 < text.size() ? hexValue(text[i + 2]) : -1;
            if (a < 0 || b < 0) {
                if (!lenient) return std::nullopt;
                // Only the "%" is copied and the characters after it are read afresh: "%%41" gives
                // "%A".
                out += c;
                continue;
            }
            out += static_cast<char>(a * 16 + b);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

// Splits at "&" and then at the first "=" of each non-empty piece.
template <class PieceFn>
bool forEachPiece(std::string_view text, PieceFn&& fn) {
    std::size_t start = 0;
    // A text ending in "&" leaves start equal to the size, where substr still gives a valid empty
    // piece; the step past the end then stops the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view piece = text.substr(start, end - start);
        if (!piece.empty() && !fn(piece)) return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

std::string UrlCoding::percentEncode(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() * 3);
    for (unsigned char c : utf8) {
        if (isAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~')
            out += static_cast<char>(c);
        else
            appendEscaped(out, c);
    }
    return out;
}

std::optional<std::string> UrlCoding::percentDecode(std::string_view text, bool plusAsSpace) {
    return decode(text, plusAsSpace, false);
}

std::string UrlCoding::formEncodeComponent(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size() * 3);
    for (unsigned char c : utf8) {
        if (isAlnum(c) || c == '*' || c == '-' || c == '.' || c == '_')
            out += static_cast<char>(c);
        else if (c == ' ')
            out += '+';
        else
            appendEscaped(out, c);
    }
    return out;
}

std::string UrlCoding::formEncode(const FormFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Every pair writes at least "=", so a non-empty out means a pair came before, even one
        // with empty name and value.
        if (!out.empty()) out += '&';
        out += formEncodeComponent(name);
        out += '=';
        out += formEncodeComponent(value);
    }
    return out;
}

FormFields UrlCoding::formDecode(std::string_view text) {
    FormFields fields;
    forEachPiece(text, [&](std::string_view piece) {
        const std::size_t eq = piece.find('=');
        const std::string_view name = piece.substr(0, eq);
        const std::string_view value = eq == std::string_view::npos ? std::string_view{} : piece.substr(eq + 1);
        // Lenient decoding always returns a text, which is why both results can be dereferenced
        // unchecked.
        fields.emplace_back(*decode(name, true, true), *decode(value, true, true));
        return true;
    });
    return fields;
}

std::optional<FormFields> UrlCoding::parseVariables(std::string_view text) {
    FormFields fields;
    const bool ok = forEachPiece(text, [&](std::string_view piece) {
        const std::size_t eq = piece.find('=');
        // "a=" passes with an empty value; "a" and "=1" stop the reading.
        if (eq == std::string_view::npos || eq == 0) return false;
        auto name = decode(piece.substr(0, eq), true, false);
        auto value = decode(piece.substr(eq + 1), true, false);
        if (!name || !value) return false;
        fields.emplace_back(std::move(*name), std::move(*value));
        return true;
    });
    // Pairs read before the failing piece are dropped too.
    if (!ok) return std::nullopt;
    return fields;
}

std::optional<std::string> UrlCoding::find(const FormFields& fields, std::string_view name) {
    for (const auto& [n, v] : fields)
        if (n == name) return v;
    return std::nullopt;
}

}  // namespace mofu
