#pragma once

#include <memory>

namespace rt {
class Bitmap;
class BitmapData;
class DisplayObjectContainer;
}  // namespace rt

namespace mofu {

// Puts one picture into a holder clip, centred on the holder's origin, and returns the bitmap. The
// holder's other content goes; a missing holder or picture leaves nothing (null).
std::shared_ptr<rt::Bitmap> showCentred(rt::DisplayObjectContainer* holder, std::shared_ptr<rt::BitmapData> picture,
                                        double offsetY = 0);

}  // namespace mofu
