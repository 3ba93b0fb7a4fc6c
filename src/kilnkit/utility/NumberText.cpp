/*
 * Converts between doubles and text in the number format of the phone runtime. Writing takes one
 * of two routes: plain notation for middling magnitudes, and digits plus an exponent, laid out by
 * hand, for the rest. Reading trims blanks, takes off the sign, handles the special forms and
 * leaves ordinary decimals to from_chars.
 */
#include "kilnkit/utility/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <system_error>

namespace mofu {

std::string numberToString(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Negative zero compares equal as well and so loses its sign.
    if (value == 0) return "0";

    // From 1e-6 to 2^53 the runtime's form is plain positional notation, and the shortest round-trip digits
    // there are the ones the exponent form below gives (above 2^53 the runtime writes zeros where fixed
    // notation writes the exact integer).
    const double magnitude = std::fabs(value);
    if (magnitude >= 1e-6 && magnitude < 9007199254740992.0) {
        char text[48];
        // Without a precision, to_chars writes the fewest digits that read back as the same value,
        // so 0.1 stays "0.1" and 100 has no point.
        const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
        return std::string(text, end);
    }

    // Shortest digits that round-trip, in scientific form: d.ddddde±x
    char buf[64];
    // Works on the magnitude; the sign is put in front when the output is started.
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    std::string sci(buf, res.ptr);
    const auto ePos = sci.find('e');
    std::string digits;
    for (size_t i = 0; i < ePos; ++i)
        if (sci[i] != '.') digits += sci[i];
    // atoi takes the signed and zero-padded exponent as it stands: "-07" gives -7.
    const int exp10 = std::atoi(sci.c_str() + ePos + 1);
    const int k = static_cast<int>(digits.size());
    const int n = exp10 + 1;  // position of the decimal point relative to the digits

    std::string out = value < 0 ? "-" : "";
    // Whole numbers are filled up with zeros: 1e20 has k = 1 and n = 21, so 20 zeros follow the 1.
    // At 1e21 n is 22 and the exponent form takes over.
    if (k <= n && n <= 21) {
        out += digits;
        out.append(static_cast<size_t>(n - k), '0');
    } else if (0 < n && n <= 21) {
        out += digits.substr(0, static_cast<size_t>(n));
        out += '.';
        out += digits.substr(static_cast<size_t>(n));
    } else if (-6 < n && n <= 0) {
        out += "0.";
        out.append(static_cast<size_t>(-n), '0');
        out += digits;
    } else {
        // 1.5e-7 has digits "15" and n = -6, which gives "1.5e-7"; 1e21 gives "1e+21", with the
        // plus sign written and no point after a single digit.
        out += digits[0];
        if (k > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += (n - 1 >= 0) ? '+' : '-';
        out += std::to_string(std::abs(n - 1));
    }
    return out;
}

double stringToNumber(const std::string& text) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; };
    size_t b = 0, e = text.size();
    while (b < e && isBlank(text[b])) ++b;
    while (e > b && isBlank(text[e - 1])) --e;
    // Text made of blanks alone counts as empty.
    if (b == e) return 0.0;
    std::string s = text.substr(b, e - b);

    bool negative = false;
    std::string body = s;
    // from_chars does not accept a leading plus, so the sign is taken off here and applied at the
    // end.
    if (body[0] == '+' || body[0] == '-') {
        negative = body[0] == '-';
        body = body.substr(1);
    }
    if (body == "Infinity") return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    // A bare "0x" is too short for this branch and becomes NaN in the character check below.
    if (body.size() > 2 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) {
        // Hex is accepted only without a sign.
        if (s[0] == '+' || s[0] == '-') return std::numeric_limits<double>::quiet_NaN();
        double v = 0;
        for (size_t i = 2; i < body.size(); ++i) {
            const char c = body[i];
            int d = (c >= '0' && c <= '9') ? c - '0' : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
            if (d < 0) return std::numeric_limits<double>::quiet_NaN();
            // Adding up in a double means long hex texts lose precision instead of overflowing.
            // "0x1F" goes 1, then 1 * 16 + 15 = 31.
            v = v * 16 + d;
        }
        return v;
    }
    // Only decimal digits, one point and an exponent are a number; from_chars also takes "inf" and "nan".
    for (char c : body)
        if (!((c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-'))
            return std::numeric_limits<double>::quiet_NaN();
    // Catches a lone sign, a lone point and an exponent without digits before it, such as "e5".
    if (body.empty() || body[0] == 'e' || body[0] == 'E' || (body[0] == '.' && body.size() == 1))
        return std::numeric_limits<double>::quiet_NaN();
    double v = 0;
    auto [ptr, ec] = std::from_chars(body.data(), body.data() + body.size(), v);
    // Leftover characters make the whole text unreadable: parsing "1.2.3" stops at the second
    // point.
    if (ptr != body.data() + body.size()) return std::numeric_limits<double>::quiet_NaN();
    // On a range error from_chars leaves v unchanged, so strtod supplies the limit: "1e999"
    // becomes infinity and "1e-999" becomes 0.
    if (ec == std::errc::result_out_of_range) v = std::strtod(body.c_str(), nullptr);
    return negative ? -v : v;
}

}  // namespace mofu
