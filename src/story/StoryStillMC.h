#pragma once

#include <memory>

#include "runtime/MovieClip.h"
#include "runtime/SymbolLibrary.h"

namespace rt {
class Bitmap;
}

namespace mofu {

class BitmapDataMaster;

// The full-screen story picture: it opens ("open_start" to "open_end") over a still of the picture cache
// and closes again ("close_start" to "close_end", then hidden). It never takes taps.
class StoryStillMC : public rt::MovieClip {
public:
    static constexpr const char* SYMBOL = "StoryStillMC";
    static constexpr rt::PartRef PARTS[] = {{"_in/stillAnime"}};
    static constexpr int DISP_START = 1;
    static constexpr int DISP_END = 2;
    static constexpr int HIDE_START = 3;
    static constexpr int HIDE_END = 4;
    static constexpr const char* ANIM_TAG_OPEN_START = "open_start";
    static constexpr const char* ANIM_TAG_OPEN_END = "open_end";
    static constexpr const char* ANIM_TAG_CLOSE_START = "close_start";
    static constexpr const char* ANIM_TAG_CLOSE_END = "close_end";

    StoryStillMC();

    // Where the stills come from (the owner hands its picture cache over once).
    void setBitmaps(std::shared_ptr<BitmapDataMaster> bitmaps) { bitmaps_ = std::move(bitmaps); }
    void setPicture(int stillNo, int suguFlg = 0);
    void closePicture();
    void play_loop();
    void _remove();

    int dispFlg = 0;
    int stillNo = 0;
    std::shared_ptr<rt::MovieClip> stillBmp;
    std::shared_ptr<rt::Bitmap> stillBmd;

private:
    std::shared_ptr<rt::DisplayObject> stillAnime_;
    std::shared_ptr<BitmapDataMaster> bitmaps_;
};

}  // namespace mofu
