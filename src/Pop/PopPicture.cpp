/*
 * Empties the holder before it looks at the picture, so a null picture still clears what was
 * shown.
 */
#include "Pop/PopPicture.h"

#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/DisplayObjectContainer.h"

namespace mofu {

std::shared_ptr<rt::Bitmap> showCentred(rt::DisplayObjectContainer* holder, std::shared_ptr<rt::BitmapData> picture,
                                        double offsetY) {
    if (!holder) return nullptr;
    holder->removeChildren();
    if (!picture) return nullptr;
    // Read before the move below empties `picture`; a 100 by 60 picture with offsetY 10 lands at
    // (-50, -20).
    const double w = picture->width(), h = picture->height();
    auto bitmap = std::make_shared<rt::Bitmap>(std::move(picture), true);
    bitmap->setPosition(-w / 2, -h / 2 + offsetY);
    holder->addChild(bitmap);
    return bitmap;
}

}  // namespace mofu
