#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

namespace rt {

// Lower case for ASCII letters only; other bytes (UTF-8 included) stay as they are. For tag, attribute
// and selector names, which match without regard to case.
inline std::string asciiLower(std::string_view s) {
    std::string r(s);
    std::transform(r.begin(), r.end(), r.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return r;
}

}  // namespace rt
