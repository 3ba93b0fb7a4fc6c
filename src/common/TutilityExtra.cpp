/*
 * Offers stateless helpers for clips, pictures and number text, and keeps numbered pictures as PNG
 * files alongside lists in the save data. Saving and deleting a picture build the same file name
 * from its number and fetch their lists through one helper, which hands back the very list held by
 * the save map. A change made in place is therefore already in the map when so.flush() runs. Both
 * finish their checks before they change a file or a list. The display helpers act directly on the
 * clip they are given, while resizing returns a new picture.
 */
#include "common/TutilityExtra.h"
#include "common/AppIdentity.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "kilnkit/utility/McUtil.h"
#include "common/MyFile.h"
#include "common/MyUtil.h"
#include "kilnkit/core/Log.h"
#include "kilnkit/utility/NumberText.h"
#include "platform/PngEncoder.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/MovieClip.h"
#include "runtime/Sprite.h"
#include "runtime/TextField.h"
#include "common/BaseSharedObject.h"

namespace mofu {
namespace {

constexpr const char* kLogName = "Tutility";

std::string pictureFileName(int no) { return std::string(appPrefix) + "_" + std::to_string(no) + ".png"; }

// The pointer returned shares the list with the save map, so writing through it changes the saved
// data with no set() afterwards. It is null, after a log entry, for a missing key and also for a
// typed vector such as IntVector, because as() matches the exact kind.
std::shared_ptr<SaveList> listUnder(BaseSharedObject& so, std::string_view key, const char* operation) {
    auto list = so.data.get(key).as<SaveList>();
    if (!list) Log::logError(kLogName, std::string(operation) + " @ \"" + std::string(key) + "\" が配列ではありません");
    return list;
}

}  // namespace

void TutilityExtra::toEnabled(rt::DisplayObjectContainer& clip, bool enabled) {
    clip.setMouseEnabled(enabled);
    clip.setMouseChildren(enabled);
}

void TutilityExtra::mcExceptAllMouseEnaChildFalse(rt::DisplayObjectContainer& clip,
                                                  const std::vector<const rt::DisplayObject*>& exceptions) {
    for (int i = 0; i < clip.numChildren(); ++i) {
        auto child = clip.getChildAt(i);
        if (!child) continue;
        if (auto* mc = child->asMovieClip()) {
            // Exceptions are matched by address, so the caller must pass the child objects
            // themselves.
            const bool excepted = std::find(exceptions.begin(), exceptions.end(), child.get()) != exceptions.end();
            mc->setMouseChildren(false);
            if (!excepted) mc->setMouseEnabled(false);
        } else if (child->asTextField()) {
            child->setMouseEnabled(false);
        }
    }
}

std::shared_ptr<rt::BitmapData> TutilityExtra::bitmapDataResize(const std::shared_ptr<rt::BitmapData>& bitmap,
                                                                 double scale) {
    if (!bitmap) return nullptr;
    // The size is cut to whole pixels while the drawing below uses the uncut scale: a width of 5
    // at scale 0.5 gives 2 pixels, not 3.
    auto out = std::make_shared<rt::BitmapData>(static_cast<int>(bitmap->width() * scale),
                                                static_cast<int>(bitmap->height() * scale), true, 0x00FFFFFF);
    rt::Bitmap picture(bitmap, true);
    out->draw(picture, rt::Matrix(scale, 0, 0, scale, 0, 0), nullptr, nullptr, true);
    return out;
}

int TutilityExtra::getRandom(int min, int max) { return MyUtil::xGetRandom(min, max); }

void TutilityExtra::checkPlaying(const rt::DisplayObjectContainer& container) {
    std::string description;
    for (const auto& child : container.children()) {
        const auto* c = child ? child->asContainer() : nullptr;
        if (!c) continue;
        if (const auto* mc = c->asMovieClip(); mc && mc->isPlaying())
            description += mc->name() + ":" + std::to_string(mc->currentFrame()) + "\n";
        // Goes into each child container whether or not it is playing itself, since a stopped clip
        // can hold playing ones.
        checkPlaying(*c);
    }
}

void TutilityExtra::_playAllClips(rt::DisplayObjectContainer& container) { McUtil::playAllClips(container); }

void TutilityExtra::_stopAllClips(rt::DisplayObjectContainer& container) { McUtil::stopAllClips(container); }

void TutilityExtra::mcNextFrame(rt::MovieClip& clip) {
    // Frames count from 1. In a clip of 5 frames, 4 leads to 5 and 5 leads to 1; a clip of one
    // frame stays on 1.
    if (clip.currentFrame() >= clip.totalFrames()) clip.gotoAndStop(1);
    else clip.gotoAndStop(clip.currentFrame() + 1);
}

bool TutilityExtra::bitmapDataSave(BaseSharedObject& so, const rt::BitmapData& bitmap, int no,
                                   std::shared_ptr<plat::Files> files) {
    std::string error;
    // Encoding comes first because it can fail: an empty result ends the call before the list or
    // the file is touched.
    const auto png = plat::PngEncoder::encode(bitmap.pixels(), bitmap.width(), bitmap.height(), &error);
    if (png.empty()) {
        Log::logError(kLogName, "bitmapDataSave() @ PNG にできません: " + error);
        return false;
    }
    auto numbers = listUnder(so, "stageBitmapDataNo", "bitmapDataSave()");
    if (!numbers) return false;
    if (no < 0) {
        Log::logError(kLogName, "bitmapDataSave() @ 番号が負です: " + std::to_string(no));
        return false;
    }
    // The list grows just far enough for index no, and the gap is filled with undefined values:
    // with 2 elements and no = 4 it becomes 5 long, with 2 and 3 undefined. The negative check
    // above must stay ahead of this, as the cast would turn -1 into a huge size.
    if (numbers->size() <= static_cast<std::size_t>(no)) numbers->resize(static_cast<std::size_t>(no) + 1);
    (*numbers)[static_cast<std::size_t>(no)] = no;
    MyFile(pictureFileName(no), std::move(files)).write_new(Bytes(png.begin(), png.end()));
    so.flush();
    return true;
}

bool TutilityExtra::bitmapDataDelete(BaseSharedObject& so, int no, std::shared_ptr<plat::Files> files) {
    MyFile file(pictureFileName(no), std::move(files));
    // With no file there is nothing to delete, so the call succeeds without looking at the album
    // or flushing.
    if (!file.exists()) return true;
    // Checked first, so a failure leaves the file and the album as they were.
    auto album = listUnder(so, "album_maisu", "bitmapDataDelete()");
    if (!album) return false;
    file._delete();
    // Elements behind the removed one move down by one index: taking 1 out of {a, b, c} leaves {a,
    // c}. A number outside the list removes nothing, though the file is already deleted and the
    // flush still follows.
    if (no >= 0 && static_cast<std::size_t>(no) < album->size()) album->erase(album->begin() + no);
    so.flush();
    return true;
}

std::string TutilityExtra::getCommaString(int value) {
    if (value < KUGIRI[0]) return std::to_string(value);
    std::string out;
    int rest = value;
    bool leading = true;
    // KUGIRI rises, so it is walked from the back, largest unit first. For 1234567 the billions
    // give 0 and are skipped, the millions give "1", the thousands add ",234", and the rest, 567,
    // is added after the loop.
    for (auto it = KUGIRI.rbegin(); it != KUGIRI.rend(); ++it) {
        const int group = rest / *it;
        rest %= *it;
        // Zero groups are dropped only in front of the first digit; later ones must stay, so
        // 1000005 becomes "1,000,005".
        if (leading && group == 0) continue;
        if (leading) {
            out = std::to_string(group);
            leading = false;
        } else {
            std::string g = std::to_string(group);
            out += "," + std::string(3 - g.size(), '0') + g;
        }
    }
    std::string last = std::to_string(rest);
    // Values below 1000 have returned already, so the loop has put at least one group into out.
    // The rest is below 1000 here, which keeps the count of filling zeros from going under 0.
    return out + "," + std::string(3 - last.size(), '0') + last;
}

// Draws the sector as one closed outline: from the centre to the arc's start, along the arc in
// quadratic curves of at most 2 degrees for a positive sweep, and back to the centre. Earlier
// drawing in the clip is cleared first.
void TutilityExtra::ougiCircle(rt::Sprite& clip, double cx, double cy, double r, double startAngle, double sweep,
                               std::array<double, 2> line, std::array<double, 2> fill) {
    auto& g = clip.graphics();
    g.clear();
    if (line[1] == 0) g.lineStyleNone();
    else g.lineStyle(line[1], static_cast<std::uint32_t>(line[0]));
    g.beginFill(static_cast<std::uint32_t>(fill[0]), fill[1]);

    constexpr double toRad = std::numbers::pi / 180;
    const auto at = [&](double deg) { return rt::Point{cx + r * std::cos(deg * toRad), cy + r * std::sin(deg * toRad)}; };
    // The control point where the tangents at the piece's two ends meet.
    const auto control = [&](double a, double d) {
        // From the piece's end, the tangent is followed back (90 degrees less than the radius
        // angle) for r * tan(d / 2). With centre 0,0, r = 100, a = 0 and d = 2, the end is about
        // (99.94, 3.49) and the control point about (100, 1.75), straight above or below the start
        // on its own tangent.
        const rt::Point e = at(a + d);
        const double k = r * std::tan(d / 2 * toRad);
        return rt::Point{e.x + k * std::cos((a + d - 90) * toRad), e.y + k * std::sin((a + d - 90) * toRad)};
    };
    const auto piece = [&](double a, double d) {
        const rt::Point c = control(a, d);
        const rt::Point e = at(a + d);
        g.curveTo(c.x, c.y, e.x, e.y);
    };
    const auto fromCentreTo = [&](double a) {
        const rt::Point s = at(a);
        g.moveTo(cx, cy);
        g.lineTo(s.x, s.y);
    };

    if (sweep <= 2) {
        fromCentreTo(startAngle);
        piece(startAngle, sweep);
        g.lineTo(cx, cy);
    } else {
        const int pieces = static_cast<int>(std::floor(sweep / 2));
        const double remainder = std::fmod(sweep, 2);
        // The odd remainder is drawn first and the 2 degree pieces continue from its end. A sweep
        // of 5 gives a remainder of 1 and two pieces: 0 to 1, 1 to 3 and 3 to 5 degrees past the
        // start.
        if (remainder != 0) {
            fromCentreTo(startAngle);
            piece(startAngle, remainder);
        }
        for (int i = 0; i < pieces; ++i) {
            const double a = startAngle + remainder + 2 * i;
            // The outline must leave the centre exactly once, so this runs only when no remainder
            // piece has done it. A second moveTo would break the arc apart.
            if (i == 0 && remainder == 0) fromCentreTo(a);
            piece(a, 2);
        }
        g.lineTo(cx, cy);
    }
    g.endFill();
}

void TutilityExtra::changeColor(rt::DisplayObject& clip, std::string_view colorCode, double amount) {
    // Read as the runtime converts a number to a colour: cut, then modulo 2^32; not a number gives 0.
    const double n = std::trunc(stringToNumber(std::string(colorCode)));
    double wrapped = std::isfinite(n) ? std::fmod(n, 4294967296.0) : 0;
    // fmod keeps the sign, and converting a negative double to an unsigned type is undefined, so
    // the value is lifted first: "-1" becomes 4294967295, whose low 24 bits are white.
    if (wrapped < 0) wrapped += 4294967296.0;
    const auto color = static_cast<std::uint32_t>(wrapped);
    const double red = (color >> 16) & 0xFF;
    const double green = (color >> 8) & 0xFF;
    const double blue = color & 0xFF;
    const double keep = 1 - amount;
    // Each channel becomes old * (1 - amount) + colour * amount. With red 255 and amount 0.5, a
    // red of 200 becomes 100 + 127.5. Amount 0 leaves the colours as drawn, and 1 paints every
    // pixel in the flat colour.
    clip.setColorTransform(rt::ColorTransform(keep, keep, keep, 1, red * amount, green * amount, blue * amount, 0));
}

}  // namespace mofu
