#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "common/SaveValue.h"

namespace plat {
class Browser;
class Clipboard;
}  // namespace plat
namespace rt {
class BitmapData;
class DisplayObject;
class TextField;
struct Point;
}  // namespace rt

namespace mofu {

// The members of MyUtil that no screen calls: pictures, text splitting, number forms, and links to the
// app's server and to other apps. Links go through the given browser on the given server host; a failure
// to open one is ignored.
class MyUtilExtra {
public:
    // bitmapDataResize without smoothing.
    static std::shared_ptr<rt::BitmapData> createReSizeBitmapData(const std::shared_ptr<rt::BitmapData>& bitmap,
                                                                  double scale);
    // The region (posX, posY, width x height) of the clip's own space, scaled, on an opaque black
    // picture; no smoothing.
    static std::shared_ptr<rt::BitmapData> clipToBitmapData(const rt::DisplayObject& clip, double posX, double posY,
                                                            double width, double height, double scale);
    // The field's trimmed text split at the separator: with pos 0 the whole split; otherwise the parts
    // from index pos upwards (the slots below stay undefined), stopping at the first empty part.
    static SaveList textFieldToArray(const rt::TextField& field, std::string_view separator, int pos = 1);
    // Lines (at carriage returns, stopping at the first empty one) from index pos1, each split at the
    // separator into parts from index pos2 (stopping at the first empty part).
    static SaveList textFieldToArrayArray(const rt::TextField& field, std::string_view separator, int pos1 = 1,
                                          int pos2 = 1);
    static bool checkJP();
    // Blanks, line feeds and carriage returns off both ends (not tabs, not U+3000).
    static std::string trim(std::string_view text);
    static void webOpen(plat::Browser& browser, const std::string& url);
    // "-" for a negative value, the integer digits zero-filled (or cut to their last `digits`), then the
    // fraction digits when there are any: -3.5 with 2 gives "-03.5".
    static std::string formatZero(double n, unsigned digits);
    static std::string numberFormat(double n);
    // Japanese grouping by four digits of the integer part with 万, 億, 兆, 京, 垓.
    static std::string numberFormatJP(double n);
    static std::string Han2Zen(std::string_view text);
    // Hours, minutes, seconds, each at least two digits; hours are not limited to 24.
    static std::array<std::string, 3> secToArray(double seconds);
    static rt::Point getGlobalPoint(const rt::DisplayObject& object);

    static std::string reviewUrl(std::string_view host);
    static std::string lineUrl(std::string_view host, std::string_view text);
    static std::string fbUrl(std::string_view host, std::string_view message);
    static std::string lineFriendUrl(std::string_view host);
    // The share message: title, the text (when not empty), "アプリ→" and the app's link.
    static std::string shareText(std::string_view host, std::string_view text);
    static void _review(plat::Browser& browser, std::string_view host);
    static void _line(plat::Browser& browser, std::string_view host, std::string_view text);
    static void _fb(plat::Browser& browser, std::string_view host, std::string_view message);
    static void _line_kidou(plat::Browser& browser);
    static void _tw_kidou(plat::Browser& browser);
    static void _fb_kidou(plat::Browser& browser);
    static void _insta_kidou(plat::Browser& browser);
    static void _line_friend(plat::Browser& browser, std::string_view host);
    // The share message into the field, its first line feed as a carriage return.
    static void setShare(rt::TextField& field, std::string_view host, std::string_view text);
    // The field's text to the clipboard, its first carriage return as a line feed.
    static void copyShare(const rt::TextField& field, plat::Clipboard& clipboard);
    // Milliseconds from prevTime to now; 0 for a negative or future prevTime.
    static double getElapsedTime(double prevTime);
};

}  // namespace mofu
