#pragma once

#include <memory>

#include "runtime/MovieClip.h"
#include "runtime/SymbolLibrary.h"
#include "runtime/TextField.h"

namespace mofu {

// The dialogue box: the speaker's name, the body and three name frames. It fades in and out and plays a
// short text-advance animation (frames 2 to 6) for every new text; its owner steps it once a frame.
class KaiwaBoxMC : public rt::MovieClip {
public:
    static constexpr const char* SYMBOL = "KaiwaBoxMC";
    static constexpr rt::PartRef PARTS[] = {{"_in/honbunText"}, {"_in/charaNameText"}, {"_in/kaiwa_frame_text_bg"},
                                            {"_in/kaiwa_frame_text_left"}, {"_in/kaiwa_frame_text_right"}};
    static constexpr int DISP_TAIKI = 0;
    static constexpr int DISP_START = 1;
    static constexpr int DISP_STOP = 2;
    static constexpr int DISP_KAIWAOKURI = 3;
    // The body's place inside the box: two lines sit lower than one or three.
    static constexpr double BODY_Y_TWO_LINES = 21.05;
    static constexpr double BODY_Y_OTHER = -2.05;

    KaiwaBoxMC();

    void play_loop();
    void dispStart() { kaiwaBoxDispFlg = DISP_START; }
    void dispStop() { kaiwaBoxDispFlg = DISP_STOP; }
    void dispStopFirst();
    void startKaiwaAnim();
    void _delete();

    int kaiwaBoxDispFlg = DISP_TAIKI;
    std::shared_ptr<rt::TextField> honbunText, charaNameText;
    std::shared_ptr<rt::DisplayObject> kaiwa_frame_text_bg, kaiwa_frame_text_left, kaiwa_frame_text_right;
};

}  // namespace mofu
