#include "kilnkit/utility/Str.h"

#include <cctype>

#include "kilnkit/utility/NumberText.h"

namespace mofu {

std::string Str::padding(std::string text, unsigned digits, std::string_view pad) {
    if (pad.empty()) return text;
    // Length is counted in characters, as the original strings did.
    auto length = [](const std::string& s) {
        size_t n = 0;
        for (unsigned char c : s) n += (c & 0xC0) != 0x80;
        return n;
    };
    while (length(text) < digits) text.insert(0, pad);
    return text;
}

std::string Str::zeroPadding(double value, unsigned digits) { return padding(numberToString(value), digits, "0"); }

std::string Str::numberFormat(double value) {
    const std::string text = numberToString(value);
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            out += text[i++];
            continue;
        }
        size_t end = i;
        while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
        for (size_t j = i; j < end; ++j) {
            out += text[j];
            const size_t rest = end - j - 1;
            if (rest > 0 && rest % 3 == 0) out += ',';
        }
        i = end;
    }
    return out;
}

}  // namespace mofu
