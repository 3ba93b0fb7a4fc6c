/*
 * Collects stateless helpers for scaled bitmap copies, lists read from text fields, number and
 * time texts, and the links used to share the app. The text field readers share split and
 * placeFrom, so their results depend on how those two treat empty parts. The link openers build an
 * address or use a fixed one and pass it to webOpen, which logs a browser exception instead of
 * letting it reach the caller.
 */
#include "common/MyUtilExtra.h"
#include "common/AppIdentity.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "common/TutilityExtra.h"
#include "kilnkit/core/Log.h"
#include "kilnkit/utility/McUtil.h"
#include "kilnkit/utility/NumberText.h"
#include "kilnkit/utility/Str.h"
#include "kilnkit/utility/TimeUtil.h"
#include "kilnkit/utility/UrlCoding.h"
#include "platform/Browser.h"
#include "platform/Clipboard.h"
#include "platform/DeviceFacts.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/DisplayObject.h"
#include "runtime/TextField.h"

namespace mofu {
namespace {

std::vector<std::string> split(std::string_view text, std::string_view separator) {
    std::vector<std::string> out;
    // An empty separator would match at the same position for ever, so the text is returned whole.
    if (separator.empty()) {
        out.emplace_back(text);
        return out;
    }
    std::size_t from = 0;
    while (true) {
        const std::size_t at = text.find(separator, from);
        // Empty parts are kept: "a,,b" gives "a", "" and "b", and an empty text gives one empty
        // part. placeFrom relies on this to find its end.
        out.emplace_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos) return out;
        from = at + separator.size();
    }
}

// Parts from index pos upwards, stopping at the first empty one; the slots below stay undefined.
SaveList placeFrom(const std::vector<std::string>& parts, int pos) {
    // A negative pos counts as 0. With pos 2, the parts "a", "b", "", "c" give two undefined
    // slots, then "a" and "b".
    SaveList out(static_cast<std::size_t>(std::max(0, pos)));
    for (const auto& p : parts) {
        if (p.empty()) break;
        out.emplace_back(p);
    }
    return out;
}

std::string appLink(std::string_view host) {
    return "https://" + std::string(host) + "/" + std::string("bk-") + appPrefix;
}

std::string httpsUrl(std::string_view host, std::string_view pathAndQuery) {
    return "https://" + std::string(host) + std::string(pathAndQuery);
}

}  // namespace

std::shared_ptr<rt::BitmapData> MyUtilExtra::createReSizeBitmapData(const std::shared_ptr<rt::BitmapData>& bitmap,
                                                                    double scale) {
    if (!bitmap) return nullptr;
    // The size is truncated, so 15 pixels at scale 0.5 become 7. The fill has zero alpha, so
    // transparent areas of the source stay transparent.
    auto out = std::make_shared<rt::BitmapData>(static_cast<int>(bitmap->width() * scale),
                                                static_cast<int>(bitmap->height() * scale), true, 0x00FFFFFF);
    rt::Bitmap picture(bitmap, false);
    out->draw(picture, rt::Matrix(scale, 0, 0, scale, 0, 0), nullptr, nullptr, false);
    return out;
}

std::shared_ptr<rt::BitmapData> MyUtilExtra::clipToBitmapData(const rt::DisplayObject& clip, double posX, double posY,
                                                              double width, double height, double scale) {
    auto out = std::make_shared<rt::BitmapData>(static_cast<int>(width * scale), static_cast<int>(height * scale),
                                                false, 0xFF000000);
    // The offset is multiplied by scale because the matrix scales before it shifts: with posX 100
    // and scale 2, the point at 100 lands on 200 - 200 = 0. Areas the clip does not cover keep the
    // opaque black fill.
    out->draw(clip, rt::Matrix(scale, 0, 0, scale, -posX * scale, -posY * scale), nullptr, nullptr, false);
    return out;
}

SaveList MyUtilExtra::textFieldToArray(const rt::TextField& field, std::string_view separator, int pos) {
    const auto parts = split(Str::trim(field.text()), separator);
    // Position 0 keeps empty parts, while any other value stops at the first one: "a,,b" gives
    // three entries for 0, but one undefined slot and "a" for 1.
    if (pos == 0) return SaveList(parts.begin(), parts.end());
    return placeFrom(parts, pos);
}

SaveList MyUtilExtra::textFieldToArrayArray(const rt::TextField& field, std::string_view separator, int pos1,
                                            int pos2) {
    SaveList out(static_cast<std::size_t>(std::max(0, pos1)));
    for (const auto& line : split(Str::trim(field.text()), "\r")) {
        // The first empty line ends the table, so rows after a blank line are not read.
        if (line.empty()) break;
        out.push_back(SaveValue::list(placeFrom(split(Str::trim(line), separator), pos2)));
    }
    return out;
}

bool MyUtilExtra::checkJP() { return plat::deviceIdentity().language == "ja"; }

std::string MyUtilExtra::trim(std::string_view text) {
    // Tabs are not cut, only spaces and the two line-break characters.
    const auto isCut = [](char c) { return c == ' ' || c == '\n' || c == '\r'; };
    std::size_t b = 0, e = text.size();
    while (b < e && isCut(text[b])) ++b;
    while (e > b && isCut(text[e - 1])) --e;
    return std::string(text.substr(b, e - b));
}

void MyUtilExtra::webOpen(plat::Browser& browser, const std::string& url) {
    // A failed opening costs only a warning; callers get no sign of it and carry on.
    try {
        browser.openUrl(url);
    } catch (const std::exception& e) {
        Log::logWarning("MyUtil", "webOpen() @ " + std::string(e.what()));
    }
}

// digits sets the exact length of the integer part, without sign or fraction: 7.5 with 3 gives
// "007.5", and -5 with 2 gives "-05". A longer number loses its leading digits, so 1234 with 3
// gives "234".
std::string MyUtilExtra::formatZero(double n, unsigned digits) {
    const double a = std::fabs(n);
    std::string integer = numberToString(std::trunc(a));
    if (integer.size() < digits) integer = std::string(digits - integer.size(), '0') + integer;
    else integer = integer.substr(integer.size() - digits);
    std::string out = (n < 0 ? "-" : "") + integer;
    // The fraction is cut from the printed number, because subtracting the integer part would
    // expose rounding residue: 1.1 - 1 prints as 0.10000000000000009.
    const std::string whole = numberToString(a);
    if (auto dot = whole.find('.'); dot != std::string::npos) out += whole.substr(dot);
    return out;
}

std::string MyUtilExtra::numberFormat(double n) { return Str::numberFormat(n); }

std::string MyUtilExtra::numberFormatJP(double n) {
    static constexpr const char* kUnits[] = {"万", "億", "兆", "京", "垓"};
    // A double cannot hold 9999999999999999 and rounds it to 10000000000000000, so that text is
    // turned back into sixteen nines.
    std::string text = Str::replaceAll(numberToString(n), "10000000000000000", "9999999999999999");
    // Only the integer digits are grouped; a fraction or exponent stays as written.
    std::size_t end = 0;
    std::size_t begin = text.size();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(text[i]))) {
            if (begin == text.size()) begin = i;
            end = i + 1;
        } else if (begin != text.size()) {
            break;
        }
    }
    // Text without a digit, such as that of a NaN, is returned unchanged.
    if (begin == text.size()) return text;
    std::string grouped;
    int count = 0;
    // Works from the last digit to the first, putting a unit in front of each full group of four:
    // 123456789 becomes "1億2345万6789".
    for (std::size_t i = end; i-- > begin;) {
        grouped.insert(0, 1, text[i]);
        ++count;
        // i > begin prevents a leading unit, so 1234 stays "1234". The limit of 5 keeps the index
        // inside kUnits; digits beyond the last unit follow ungrouped.
        if (count % 4 == 0 && i > begin && count / 4 <= 5) grouped.insert(0, kUnits[count / 4 - 1]);
    }
    return text.substr(0, begin) + grouped + text.substr(end);
}

std::string MyUtilExtra::Han2Zen(std::string_view text) {
    std::string out;
    for (char c : text) {
        // Testing single bytes is enough, since the bytes of a multi-byte UTF-8 character are 0x80
        // or above and never look like a digit. "5" becomes EF BC 95.
        if (c >= '0' && c <= '9') {
            // U+FF10 + digit, in UTF-8.
            out += "\xEF\xBC";
            out += static_cast<char>(0x90 + (c - '0'));
        } else {
            out += c;
        }
    }
    return out;
}

std::array<std::string, 3> MyUtilExtra::secToArray(double seconds) {
    const auto two = [](long long v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); };
    // Written as a negation so that NaN also gives zeros, along with zero and negative times.
    if (!(seconds > 0)) return {"00", "00", "00"};
    // The upper bound keeps the conversion to long long defined even for infinity.
    const auto s = static_cast<long long>(std::min(std::trunc(seconds), 9.0e15));
    // 3725 seconds give "01", "02", "05". Hours are not wrapped at a day and may take more than
    // two digits: 360000 gives "100".
    return {two(s / 3600), two(s % 3600 / 60), two(s % 60)};
}

rt::Point MyUtilExtra::getGlobalPoint(const rt::DisplayObject& object) { return McUtil::globalPoint(object); }

std::string MyUtilExtra::reviewUrl(std::string_view host) {
    return httpsUrl(host, "/api_v1/review.php?app_id=" + std::to_string(appID));
}

std::string MyUtilExtra::shareText(std::string_view host, std::string_view text) {
    std::string message = std::string(appName) + "\n";
    // An empty text leaves out its line here, whereas lineUrl keeps the blank line.
    if (!text.empty()) message += std::string(text) + "\n";
    return message + "アプリ→" + appLink(host);
}

std::string MyUtilExtra::lineUrl(std::string_view host, std::string_view text) {
    const std::string message = std::string(appName) + "\n" + std::string(text) + "\nアプリ→" + appLink(host);
    // The message contains line breaks and Japanese text and may contain "&", so it must be
    // encoded to remain one query value.
    return httpsUrl(host, "/api_v1/line_ver2.php?in_msg=" + UrlCoding::percentEncode(message));
}

std::string MyUtilExtra::fbUrl(std::string_view host, std::string_view message) {
    return httpsUrl(host, "/api_v1/fb.php?app_id=" + std::to_string(appID) +
                              "&fb_ins=1&in_msg=" + UrlCoding::percentEncode(message));
}

std::string MyUtilExtra::lineFriendUrl(std::string_view host) {
    return httpsUrl(host, "/bk-friend?" + std::to_string(appID) + "-banner");
}

void MyUtilExtra::_review(plat::Browser& b, std::string_view host) { webOpen(b, reviewUrl(host)); }
void MyUtilExtra::_line(plat::Browser& b, std::string_view host, std::string_view text) { webOpen(b, lineUrl(host, text)); }
void MyUtilExtra::_fb(plat::Browser& b, std::string_view host, std::string_view m) { webOpen(b, fbUrl(host, m)); }
// The openers with a fixed address use app schemes instead of web pages, so they need an installed
// app that handles the scheme.
void MyUtilExtra::_line_kidou(plat::Browser& b) { webOpen(b, "line://nv/chat"); }
void MyUtilExtra::_tw_kidou(plat::Browser& b) { webOpen(b, "twitter://post?message="); }
void MyUtilExtra::_fb_kidou(plat::Browser& b) { webOpen(b, "fb-messenger://"); }
void MyUtilExtra::_insta_kidou(plat::Browser& b) { webOpen(b, "instagram://app"); }
void MyUtilExtra::_line_friend(plat::Browser& b, std::string_view host) { webOpen(b, lineFriendUrl(host)); }

void MyUtilExtra::setShare(rt::TextField& field, std::string_view host, std::string_view text) {
    field.setText(Str::replaceFirst(shareText(host, text) + "\n", "\n", "\r"));
}

void MyUtilExtra::copyShare(const rt::TextField& field, plat::Clipboard& clipboard) {
    clipboard.setText(Str::replaceFirst(field.text(), "\r", "\n"));
}

double MyUtilExtra::getElapsedTime(double prevTime) { return TimeUtil::getElapsedTime(prevTime); }

}  // namespace mofu
