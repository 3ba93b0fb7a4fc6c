/*
 * Shows one story still at a time inside a holder clip, with dispFlg recording how far the opening
 * or closing has come. setPicture and closePicture start a stretch of the timeline; play_loop has
 * to run while the clip stands on the end label, as that is how it learns the stretch is over.
 */
#include "story/StoryStillMC.h"

#include "Pop/PopParts.h"
#include "shell/BitmapDataMaster.h"

namespace mofu {

StoryStillMC::StoryStillMC() : rt::MovieClip(SYMBOL) {
    setMouseEnabled(false);
    setMouseChildren(false);
    stillAnime_ = part("_in/stillAnime");
    if (auto* c = stillAnime_ ? stillAnime_->asContainer() : nullptr) {
        c->removeChildren();
        stillBmp = std::make_shared<rt::MovieClip>();
        stillBmp->setName("stillBmp");
        c->addChild(stillBmp);
    }
}

void StoryStillMC::setPicture(int no, int suguFlg) {
    stillNo = no;
    stillBmd = popparts::putCentred(stillBmp, bitmaps_ ? bitmaps_->getStillElement(no) : nullptr);
    setVisible(true);
    // A suguFlg of 1 skips the animation: the clip stands open at once and play_loop has nothing
    // left to finish.
    if (suguFlg == 1) {
        gotoAndStop(ANIM_TAG_OPEN_END);
        dispFlg = DISP_END;
        return;
    }
    dispFlg = DISP_START;
    gotoAndPlay(ANIM_TAG_OPEN_START);
}

void StoryStillMC::closePicture() {
    dispFlg = HIDE_START;
    gotoAndPlay(ANIM_TAG_CLOSE_START);
}

void StoryStillMC::play_loop() {
    if (dispFlg == DISP_START && frameHasLabel(ANIM_TAG_OPEN_END)) {
        dispFlg = DISP_END;
    } else if (dispFlg == HIDE_START && frameHasLabel(ANIM_TAG_CLOSE_END)) {
        dispFlg = HIDE_END;
        setVisible(false);
    }
}

void StoryStillMC::_remove() {
    stillBmd.reset();
    if (stillBmp) stillBmp->removeChildren();
    if (auto* c = stillAnime_ ? stillAnime_->asContainer() : nullptr) c->removeChildren();
    stillBmp.reset();
    removeChildren();
}

}  // namespace mofu
