#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mofu {

// Name/value pairs in the order they were written or read.
using FormFields = std::vector<std::pair<std::string, std::string>>;

// Percent-encoding of UTF-8 text and the standard form encoding (application/x-www-form-urlencoded).
class UrlCoding {
public:
    // Every byte but the unreserved A-Z a-z 0-9 - . _ ~ becomes %XX (upper-case hex) of its UTF-8 byte.
    static std::string percentEncode(std::string_view utf8);
    // %XX escapes back to bytes; with plusAsSpace "+" is a blank. A "%" not followed by two hex digits
    // makes the text unreadable (none).
    static std::optional<std::string> percentDecode(std::string_view text, bool plusAsSpace = false);

    // One form value: blank as "+", A-Z a-z 0-9 * - . _ kept, every other byte %XX.
    static std::string formEncodeComponent(std::string_view utf8);
    // "name=value" pairs joined by "&", each side form-encoded.
    static std::string formEncode(const FormFields& fields);

    // Lenient reading of a form-encoded text: pieces split at "&" (empty pieces skipped), each split at
    // its first "=" (a piece without one is a name with an empty value), "+" read as a blank, escapes
    // decoded; a broken escape is kept as written.
    static FormFields formDecode(std::string_view text);

    // Strict reading of a URL-encoded variable list, for server replies that must be such a list:
    // none ("unreadable") when a non-empty piece has no "=", a name is empty, or an escape is broken.
    // Empty pieces ("&a=1&&b=2&") are skipped, so an empty text is an empty list.
    static std::optional<FormFields> parseVariables(std::string_view text);

    // The value of the first pair with the name, if any.
    static std::optional<std::string> find(const FormFields& fields, std::string_view name);
};

}  // namespace mofu
