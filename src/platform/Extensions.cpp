/*
 * Reads and prints extension values by the type the variant holds, without converting: an int 1
 * read as a bool gives the fallback.
 */
#include "platform/Extensions.h"

#include <sstream>

namespace plat {

bool extensionBool(const ExtensionValue& v, bool fallback) {
    if (const bool* b = std::get_if<bool>(&v)) return *b;
    return fallback;
}

std::string extensionText(const ExtensionValue& v, std::string fallback) {
    if (const std::string* s = std::get_if<std::string>(&v)) return *s;
    return fallback;
}

std::string describeExtensionValue(const ExtensionValue& v) {
    struct Visit {
        std::string operator()(std::monostate) const { return "none"; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        // A stream drops needless zeros and keeps six significant digits: 1.5 gives 1.5, where
        // std::to_string would give 1.500000.
        std::string operator()(double d) const {
            std::ostringstream s;
            s << d;
            return s.str();
        }
        std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
    };
    return std::visit(Visit{}, v);
}

}  // namespace plat
