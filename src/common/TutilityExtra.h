#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace plat {
class Files;
}
namespace rt {
class BitmapData;
class DisplayObject;
class DisplayObjectContainer;
class MovieClip;
class Sprite;
}  // namespace rt

namespace mofu {

class BaseSharedObject;

// The members of Tutility that no screen calls: clip and picture utilities, the comma form and the
// picture album files.
class TutilityExtra {
public:
    // The separators of getCommaString.
    static constexpr std::array<int, 3> KUGIRI{1000, 1000000, 1000000000};

    // Both tap switches of the clip (itself and its children).
    static void toEnabled(rt::DisplayObjectContainer& clip, bool enabled);
    // Direct children only: exception clips lose their children's taps and keep their own switch; other
    // clips lose both; text fields lose their own; everything else is left alone.
    static void mcExceptAllMouseEnaChildFalse(rt::DisplayObjectContainer& clip,
                                              const std::vector<const rt::DisplayObject*>& exceptions = {});
    // A new transparent picture of the size times scale (whole pixels) with the picture drawn scaled,
    // smoothed. Null for a missing picture.
    static std::shared_ptr<rt::BitmapData> bitmapDataResize(const std::shared_ptr<rt::BitmapData>& bitmap, double scale);
    static int getRandom(int min, int max);
    // Walks the tree describing the playing clips and keeps nothing.
    static void checkPlaying(const rt::DisplayObjectContainer& container);
    static void _playAllClips(rt::DisplayObjectContainer& container);
    static void _stopAllClips(rt::DisplayObjectContainer& container);
    // The next frame, stopped there; from the last frame back to frame 1.
    static void mcNextFrame(rt::MovieClip& clip);
    // The picture as PNG in the object file appPrefix_no.png, its number under "stageBitmapDataNo" at
    // index no, and a flush. False (and nothing written) when that key holds no list or no is negative.
    static bool bitmapDataSave(BaseSharedObject& so, const rt::BitmapData& bitmap, int no,
                               std::shared_ptr<plat::Files> files);
    // When the picture's file exists: deletes it, takes element no out of "album_maisu" and flushes.
    // False when the key holds no list (then the file stays).
    static bool bitmapDataDelete(BaseSharedObject& so, int no, std::shared_ptr<plat::Files> files);
    // "," between groups of three digits from 1000 on; smaller and negative values plain.
    static std::string getCommaString(int value);
    static void garbageCollectChecker() {}
    // A filled circular sector into the clip's drawing: angles in degrees from the positive x axis
    // towards positive y; line = {colour, thickness (0: none)}, fill = {colour, alpha}.
    static void ougiCircle(rt::Sprite& clip, double centerX, double centerY, double radius, double startAngle,
                           double sweepAngle, std::array<double, 2> line, std::array<double, 2> fill);
    // Tints towards a colour given as numeric text ("16711680", "0xFF0000"); opacity back to full.
    static void changeColor(rt::DisplayObject& clip, std::string_view colorCode, double amount);
};

}  // namespace mofu
