/*
 * Fills and releases the clips that play when a building is captured. BuildMC creates one, gives
 * it a picture through setGetAnimation, starts its timeline and steps it; showCentred does the
 * shared drawing.
 */
#include "field/BuildMapMC.h"

#include "field/BuildMC.h"
#include "kilnkit/utility/McUtil.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "shell/BitmapDataMaster.h"

namespace mofu {

CaptureClip::CaptureClip(const char* symbol, FieldContext context) : rt::MovieClip(symbol), ctx_(std::move(context)) {
    setMouseEnabled(false);
    setMouseChildren(false);
}

void CaptureClip::showCentred(const char* path, const std::shared_ptr<rt::BitmapData>& data, double w, double h) {
    auto holder = partAs<rt::DisplayObjectContainer>(path);
    if (!holder || !data) return;
    if (!picture_) {
        picture_ = std::make_shared<rt::Bitmap>();
        holder->removeChildren();
        holder->addChild(picture_);
    }
    picture_->setBitmapData(data);
    const double dw = data->width(), dh = data->height();
    // A size of 0 keeps the asset's own scale. A 320 x 260 asset drawn at 640 x 520 gets scale 2
    // and position (-320, -260), which centres it on the holder's origin.
    const double sx = w > 0 && dw > 0 ? w / dw : 1, sy = h > 0 && dh > 0 ? h / dh : 1;
    picture_->setScaleX(sx);
    picture_->setScaleY(sy);
    picture_->setPosition(-dw * sx / 2, -dh * sy / 2);
}

void CaptureClip::_delete() {
    setVisible(false);
    McUtil::stopAllClips(*this);
    endFunction = nullptr;
    removeChildren();
    picture_.reset();
    ctx_ = {};
}

BuildMapMC::BuildMapMC(FieldContext context) : CaptureClip(SYMBOL, std::move(context)) {}

void BuildMapMC::setGetAnimation(int fieldKey, int key) {
    if (BitmapDataMaster* bitmaps = ctx_.bitmaps())
        showCentred("map_town_old", bitmaps->getBuildElement(fieldKey, key), BuildMC::PICTURE_WIDTH,
                    BuildMC::PICTURE_HEIGHT);
}

void BuildMapMC::play_loop() {
    if (currentFrame() != totalFrames() || !endFunction) return;
    // The callback is taken out of the member before it runs, so it fires once and may itself set
    // a new one through endCoolBack.
    auto fn = std::move(endFunction);
    endFunction = nullptr;
    fn();
}

void BuildMapCageBase::setGetAnimation(int niwatoriNo) {
    if (BitmapDataMaster* bitmaps = ctx_.bitmaps())
        showCentred("mofu_egg_anime/mofu_egg/eggAnime", bitmaps->getNiwatoriBornElement(niwatoriNo), 160, 160);
}

}  // namespace mofu
