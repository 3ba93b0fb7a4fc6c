/*
 * Steps the dialogue box through one motion at a time, chosen by kaiwaBoxDispFlg: a fade in, a
 * fade out or the text-advance animation. play_loop puts the flag back to DISP_TAIKI when a motion
 * ends, and KaiwaBoxPop polls that to learn that the player may go on.
 */
#include "story/KaiwaBoxMC.h"

namespace mofu {
namespace {
constexpr double FADE_STEP = 1.0 / 4;
}

KaiwaBoxMC::KaiwaBoxMC() : rt::MovieClip(SYMBOL) {
    honbunText = partAs<rt::TextField>("_in/honbunText");
    charaNameText = partAs<rt::TextField>("_in/charaNameText");
    kaiwa_frame_text_bg = part("_in/kaiwa_frame_text_bg");
    kaiwa_frame_text_left = part("_in/kaiwa_frame_text_left");
    kaiwa_frame_text_right = part("_in/kaiwa_frame_text_right");
}

void KaiwaBoxMC::play_loop() {
    switch (kaiwaBoxDispFlg) {
        case DISP_START:
            // From alpha 0 the fade takes four calls (0.25, 0.5, 0.75, 1).
            setAlpha(alpha() + FADE_STEP);
            if (alpha() >= 1) {
                setAlpha(1);
                kaiwaBoxDispFlg = DISP_TAIKI;
            }
            break;
        case DISP_STOP:
            setAlpha(alpha() - FADE_STEP);
            if (alpha() <= 0) {
                setAlpha(0);
                kaiwaBoxDispFlg = DISP_TAIKI;
            }
            break;
        case DISP_KAIWAOKURI:
            if (currentFrame() >= totalFrames()) kaiwaBoxDispFlg = DISP_TAIKI;
            break;
        default:
            break;
    }
}

void KaiwaBoxMC::dispStopFirst() {
    setAlpha(0);
    kaiwaBoxDispFlg = DISP_TAIKI;
}

void KaiwaBoxMC::startKaiwaAnim() {
    kaiwaBoxDispFlg = DISP_KAIWAOKURI;
    setAlpha(1);
    gotoAndPlay(2);
    // numLines is read here, so the body must be in the field before this call.
    if (honbunText) honbunText->setY(honbunText->numLines() == 2 ? BODY_Y_TWO_LINES : BODY_Y_OTHER);
}

void KaiwaBoxMC::_delete() { removeChildren(); }

}  // namespace mofu
