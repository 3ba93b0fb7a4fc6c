/*
 * String helpers for UTF-8 text: padding, number and date formatting, trimming, replacing,
 * splitting, colour codes and placeholder filling. Most are pure functions built on a few others,
 * with padding, replaceAll and trim as the shared pieces and the number text conversions
 * underneath. The one shared state is the function that gives the local time offset, which
 * dateFormat reads and which can be replaced or reset. Searches work on bytes, while padding
 * counts characters.
 */
#include "kilnkit/utility/Str.h"

#include <cctype>
#include <cmath>
#include <ctime>

#include "kilnkit/utility/NumberText.h"
#include "kilnkit/core/ResetStatics.h"

namespace mofu {

namespace {

// Length in bytes of the trim-set character at `i`, or 0.
std::size_t trimLength(std::string_view t, std::size_t i) {
    // The vertical bar belongs to the set along with the blanks, so trimming removes it too.
    switch (t[i]) {
        case ' ': case '\t': case '\n': case '\r': case '\f': case '|': return 1;
        default: break;
    }
    // compare shortens the range at the end of the text, so fewer than three remaining bytes just
    // fail to match.
    if (t.compare(i, 3, "\xE3\x80\x80") == 0) return 3;
    return 0;
}

// Length in bytes of the line-end character at `i` (blank, U+3000, LF, CR), or 0.
std::size_t lineEndLength(std::string_view t, std::size_t i) {
    // A narrower set than trimLength uses: tab, form feed and the vertical bar are not in it.
    if (t[i] == ' ' || t[i] == '\n' || t[i] == '\r') return 1;
    if (t.compare(i, 3, "\xE3\x80\x80") == 0) return 3;
    return 0;
}

// Writes one to three bytes, which covers code points up to U+FFFF; the callers here stay below
// that. U+3000 becomes E3 80 80.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// The runtime's conversion of a number to an unsigned 32-bit integer: cut towards zero, then wrap.
std::uint32_t toUint32(double v) {
    // Negative values wrap round: -1 gives 4294967295. NaN and the infinities give 0.
    if (!std::isfinite(v)) return 0;
    double m = std::fmod(std::trunc(v), 4294967296.0);
    if (m < 0) m += 4294967296.0;
    return static_cast<std::uint32_t>(m);
}

// Pads but never cuts, so 100 stays "100".
std::string twoDigits(std::uint64_t v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); }

// Asks for the offset at the given moment and not at the present one, so daylight saving time
// follows the date being formatted. If the conversion fails the offset is 0.
std::chrono::seconds systemOffset(std::chrono::system_clock::time_point tp) {
    const std::time_t t = std::chrono::system_clock::to_time_t(tp);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return std::chrono::seconds(0);
    return std::chrono::seconds(tm.tm_gmtoff);
}

Str::LocalOffset& localOffset() {
    // The holder is returned by reference, so setLocalOffset and reset assign through it and the
    // next dateFormat uses the new function.
    static Str::LocalOffset offset = systemOffset;
    return offset;
}

}  // namespace

// The whole pad is put in front until the length is reached, so a longer pad can overshoot: "5"
// with 4 digits and "ab" becomes "abab5". Text that is already long enough comes back unchanged.
std::string Str::padding(std::string text, unsigned digits, std::string_view pad) {
    // An empty pad would never lengthen the text, and the loop below would not end.
    if (pad.empty()) return text;
    // Length is counted in characters, as the phone runtime's strings did.
    auto length = [](const std::string& s) {
        size_t n = 0;
        // UTF-8 continuation bytes have the form 10xxxxxx; skipping them counts each character
        // once.
        for (unsigned char c : s) n += (c & 0xC0) != 0x80;
        return n;
    };
    while (length(text) < digits) text.insert(0, pad);
    return text;
}

// The decimal point counts towards the length: 1.5 with 5 digits gives "001.5".
std::string Str::zeroPadding(double value, unsigned digits) { return padding(numberToString(value), digits, "0"); }

// Characters other than digits are copied, so a minus sign stays in front of the first group:
// -1234 gives "-1,234".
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
            // Digits still to come in this run. In 1234567 a comma follows the 1 (6 left) and the
            // 4 (3 left), and none follows the last digit.
            const size_t rest = end - j - 1;
            if (rest > 0 && rest % 3 == 0) out += ',';
        }
        i = end;
    }
    return out;
}

// With all set, every character of the trim set goes, inside the text too. Otherwise blanks go at
// the edges of lines and stay between words: "a \n b" becomes "a\nb", and "a b" is unchanged.
std::string Str::trim(std::string_view t, bool all) {
    std::string out;
    out.reserve(t.size());
    const std::size_t n = t.size();
    if (all) {
        for (std::size_t i = 0; i < n;) {
            if (const std::size_t l = trimLength(t, i)) {
                i += l;
            } else {
                out += t[i++];
            }
        }
        return out;
    }

    std::size_t pos = 0;
    while (pos < n) {
        if (trimLength(t, pos) == 0) {
            out += t[pos++];
            continue;
        }
        // The longest run of the set from here, and the last LF inside it after its first character.
        std::size_t end = pos;
        std::size_t lastLf = std::string_view::npos;
        while (end < n) {
            const std::size_t l = trimLength(t, end);
            if (l == 0) break;
            // Leaving out the first character matters: a run that starts with its only LF would
            // otherwise be sent back to the same position for ever.
            if (t[end] == '\n' && end > pos) lastLf = end;
            end += l;
        }
        // Looks at the source and not at the output, so it does not depend on what has been
        // dropped so far.
        const bool lineStart = pos == 0 || t[pos - 1] == '\n';
        if (lineStart) {
            pos = end;
            continue;
        }
        // A run that reaches the end of the text is dropped whole.
        if (end == n || t[end] == '\n') {
            pos = end;
            continue;
        }
        // Drops the part before the last LF and continues on that LF. It lies beyond pos, so the
        // loop still moves forward.
        if (lastLf != std::string_view::npos) {
            pos = lastLf;
            continue;
        }
        // Nothing here can go. An LF kept here makes the next position a line start, so step over it
        // alone; any other run holds no LF and can be kept whole.
        if (t[pos] == '\n') {
            out += t[pos++];
        } else {
            out.append(t.substr(pos, end - pos));
            pos = end;
        }
    }
    return out;
}

std::string Str::replaceFirst(std::string_view text, std::string_view search, std::string_view replacement) {
    std::string out(text);
    // find would report an empty search at position 0 and the replacement would be put in front of
    // the text.
    if (search.empty()) return out;
    if (const auto at = out.find(search); at != std::string::npos) out.replace(at, search.size(), replacement);
    return out;
}

std::string Str::replaceAll(std::string_view text, std::string_view search, std::string_view replacement) {
    // An empty search would match without moving pos, and the loop would not end.
    if (search.empty()) return std::string(text);
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (true) {
        const std::size_t hit = text.find(search, pos);
        if (hit == std::string_view::npos) break;
        out.append(text.substr(pos, hit - pos));
        out.append(replacement);
        // The search goes on in the source behind the hit, so replacements are not searched again:
        // "aaa" with "aa" to "a" gives "aa".
        pos = hit + search.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::string Str::normalizeCRLF(std::string_view text, std::string_view replacement) {
    // The two-character breaks must go before the single ones; otherwise "a\r\nb" would get two
    // replacements instead of one.
    std::string s = replaceAll(text, "\r\n", replacement);
    s = replaceAll(s, "\n\r", replacement);
    s = replaceAll(s, "\r", replacement);
    return replaceAll(s, "\n", replacement);
}

// Cuts both ends only; blanks and breaks between the first and last kept characters remain.
std::string Str::trimLineBreaks(std::string_view t) {
    std::size_t begin = 0;
    while (begin < t.size()) {
        const std::size_t l = lineEndLength(t, begin);
        if (l == 0) break;
        begin += l;
    }
    std::size_t end = t.size();
    while (end > begin) {
        if (t[end - 1] == ' ' || t[end - 1] == '\n' || t[end - 1] == '\r') {
            // Keeps end from moving into the part already cut from the front, and reads the
            // three-byte blank only when all its bytes are there.
            --end;
        } else if (end - begin >= 3 && t.compare(end - 3, 3, "\xE3\x80\x80") == 0) {
            end -= 3;
        } else {
            break;
        }
    }
    return std::string(t.substr(begin, end - begin));
}

std::string Str::dateFormat(std::chrono::system_clock::time_point date, std::string_view pattern) {
    using namespace std::chrono;
    const auto& offset = localOffset();
    // Shifting the time by the offset lets the calendar code below, which knows no time zones,
    // read off local fields. An empty offset function means UTC.
    const auto local = date + (offset ? offset(date) : seconds(0));
    // floor and not a cast, so times before 1970 fall on the right day: one second before the
    // epoch is 23:59:59 of the day before, and the time of day stays non-negative.
    const auto day = floor<days>(local);
    const year_month_day ymd{day};
    const hh_mm_ss<milliseconds> hms{floor<milliseconds>(local - day)};

    std::string out;
    out.reserve(pattern.size() + 4);
    for (std::size_t i = 0; i < pattern.size();) {
        const std::string_view rest = pattern.substr(i);
        // Case separates month (MM) from minute (mm). A token is recognized anywhere in the
        // pattern, and a shorter piece such as a single "M" is copied as it is.
        if (rest.rfind("yyyy", 0) == 0) {
            const int y = static_cast<int>(ymd.year());
            // The sign is kept out of the padding, so year -5 is written "-0005".
            out += y < 0 ? "-" + Str::padding(std::to_string(-y), 4, "0") : Str::padding(std::to_string(y), 4, "0");
            i += 4;
        } else if (rest.rfind("MM", 0) == 0) {
            out += twoDigits(static_cast<unsigned>(ymd.month()));
            i += 2;
        } else if (rest.rfind("dd", 0) == 0) {
            out += twoDigits(static_cast<unsigned>(ymd.day()));
            i += 2;
        } else if (rest.rfind("HH", 0) == 0) {
            out += twoDigits(static_cast<std::uint64_t>(hms.hours().count()));
            i += 2;
        } else if (rest.rfind("mm", 0) == 0) {
            out += twoDigits(static_cast<std::uint64_t>(hms.minutes().count()));
            i += 2;
        } else if (rest.rfind("ss", 0) == 0) {
            out += twoDigits(static_cast<std::uint64_t>(hms.seconds().count()));
            i += 2;
        } else {
            out += pattern[i++];
        }
    }
    return out;
}

std::string Str::dateFormat(double epochMilliseconds, std::string_view pattern) {
    // NaN and the infinities are shown as the epoch.
    if (!std::isfinite(epochMilliseconds)) epochMilliseconds = 0;
    const auto ms = std::chrono::milliseconds(static_cast<std::int64_t>(std::floor(epochMilliseconds)));
    return dateFormat(std::chrono::system_clock::time_point(ms), pattern);
}

void Str::setLocalOffset(LocalOffset offset) { localOffset() = std::move(offset); }

// Undoes setLocalOffset, so dateFormat follows the system's time zone again.
void Str::reset() { localOffset() = systemOffset; }

// 3725 seconds split into 1 hour, 2 minutes and 5 seconds: "01:02:05" with ":" as delimiter, or
// "02:05" without the hour. Fractions are cut, and hours grow past two digits when needed, so
// 360000 gives "100:00:00".
std::string Str::secToTimeString(double seconds, std::string_view delimiter, bool useHour, bool useSec) {
    std::uint64_t sec = toUint32(seconds);
    std::uint64_t min = sec / 60;
    sec %= 60;
    const std::uint64_t hour = min / 60;
    min %= 60;
    std::string out;
    if (useHour) out.append(twoDigits(hour)).append(delimiter);
    out += twoDigits(min);
    if (useSec) out.append(delimiter).append(twoDigits(sec));
    return out;
}

std::string Str::uintToColor(std::uint32_t value) {
    static const char* hex = "0123456789abcdef";
    std::string digits;
    // The body runs at least once, so 0 yields one digit and ends as "#000000".
    do {
        digits.insert(digits.begin(), hex[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    // Padding sets a minimum only: 0xFF gives "#0000ff", while a value above 0xFFFFFF keeps all
    // its digits.
    return "#" + padding(digits, 6, "0");
}

std::uint32_t Str::colorToUint(std::string_view code) {
    std::string text(code);
    const auto hash = text.find('#');
    // Lets stringToNumber read the digits as hex: "#ff8800" becomes "0xff8800", which is 16746496.
    // Without the mark the text is read as decimal, and unreadable text gives 0 by way of NaN.
    if (hash != std::string::npos) text.replace(hash, 1, "0x");
    return toUint32(stringToNumber(text));
}

std::optional<std::string> Str::emptyToNull(const std::optional<std::string>& text) {
    if (text && text->empty()) return std::nullopt;
    return text;
}

std::string Str::nullToEmpty(const std::optional<std::string>& text) { return text.value_or(""); }

bool Str::isNullOrEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

std::string Str::repeat(std::string_view text, unsigned count) {
    std::string out;
    out.reserve(text.size() * count);
    for (unsigned i = 0; i < count; ++i) out.append(text);
    return out;
}

// Empty pieces are kept, so positions stay meaningful: "a, b,,c" split at "," gives "a", "b", ""
// and "c". An empty text gives one empty piece.
std::vector<std::string> Str::splitAndTrim(std::string_view text, std::string_view delimiter, bool all) {
    std::vector<std::string> pieces;
    // An empty delimiter would be found at every position without moving on, so the text is
    // treated as a single piece.
    if (delimiter.empty()) {
        pieces.push_back(trim(text, all));
        return pieces;
    }
    std::size_t pos = 0;
    while (true) {
        const std::size_t hit = text.find(delimiter, pos);
        pieces.push_back(trim(text.substr(pos, hit == std::string_view::npos ? std::string_view::npos : hit - pos), all));
        if (hit == std::string_view::npos) break;
        pos = hit + delimiter.size();
    }
    return pieces;
}

// Printable ASCII moves by 0xFEE0 to its full-width form, so "A" (65) becomes U+FF21. Bytes of
// multi-byte characters match no case and are copied, which leaves text that is already full-width
// intact.
std::string Str::halfToFull(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // The special characters must be tested before the general shift, which would otherwise
        // catch the backslash, both quotes and the point.
        if (c == '\\') appendUtf8(out, 0xFFE5);
        else if (c == '~') appendUtf8(out, 0xFFE3);
        else if (c == '\'') appendUtf8(out, 0x2019);
        else if (c == '"') appendUtf8(out, 0x201D);
        else if (c == ' ') appendUtf8(out, 0x3000);
        else if (c == '.') out += ch;
        else if (c >= 33 && c <= 125) appendUtf8(out, c + 0xFEE0);
        else out += ch;
    }
    return out;
}

// Each division by 1000 moves one letter on from A: 1500000 becomes 1.5 after two steps and is
// written "1.50C". Values below 1000 keep the letter A, so 999 is "999.00A".
std::string Str::numToAlphabetFormat(double value) {
    double x = value;
    int n = 0;
    while (x >= 1000 && n < 25) {
        x /= 1000;
        ++n;
    }
    const char unit = static_cast<char>('A' + n);
    // Z is the last letter, so larger values stay at this ceiling.
    if (n == 25 && x > 999) return std::string("999.99") + unit;
    // Cuts to two decimals instead of rounding; rounding could turn 999.999 into 1000.00 with the
    // wrong letter.
    const std::string text = numberToString(std::floor(x * 100) / 100);
    const auto dot = text.find('.');
    std::string integer = text.substr(0, dot);
    std::string fraction = dot == std::string::npos ? "00" : text.substr(dot + 1);
    if (fraction.size() < 2) fraction += "0";
    return integer + "." + fraction + unit;
}

// Fills numbered placeholders: "{1}-{0}-{2}" with "a" and "b" gives "b-a-{2}", because an index
// without a value stays as written. Inserted values go straight to the output and are not searched
// for placeholders.
std::string Str::format(const std::optional<std::string>& text, const std::vector<std::string>& values) {
    if (!text) return "";
    const std::string& t = *text;
    std::string out;
    out.reserve(t.size());
    for (std::size_t i = 0; i < t.size();) {
        if (t[i] == '{') {
            std::size_t j = i + 1;
            while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) ++j;
            // At least one digit is required, so "{}" stays as text, and at most nine, so that
            // stoul cannot overflow and throw.
            if (j > i + 1 && j < t.size() && t[j] == '}' && j - i - 1 <= 9) {
                const std::size_t index = std::stoul(t.substr(i + 1, j - i - 1));
                if (index < values.size()) {
                    out += values[index];
                    i = j + 1;
                    continue;
                }
            }
        }
        out += t[i++];
    }
    return out;
}

namespace {
const StaticReset kReset([] { Str::reset(); });
}  // namespace

}  // namespace mofu
