#include "story/StoryPops.h"

#include <string>

#include "runtime/TextField.h"
#include "state/Pro.h"

namespace mofu {
namespace {
constexpr int kTapAnywhere = -1;
constexpr int kNewsFrames = 24 * 3;
}  // namespace

KaiwaBoxPop::KaiwaBoxPop(GameContextPtr context, std::weak_ptr<PopHost> host)
    // The dialogue closes itself at the end of its story; it has no close button.
    : StandInPop(std::move(context), "KaiwaBoxPop", {{"_mc/bg", kTapAnywhere, ""}}, false), host_(std::move(host)) {}

void KaiwaBoxPop::startPop(int key, std::function<void()> endFunction) {
    storyKey = key;
    endFunction_ = std::move(endFunction);
    ended_ = false;
    if (auto t = partAs<rt::TextField>("_mc/body_text")) t->setText("ストーリー " + std::to_string(key) + "\nタップで進む");
    BasePop::startPop();
    setPosition(0, 0);
}

void KaiwaBoxPop::press(int flag) {
    if (closing_ || stat == 0) return;
    if (flag == kTapAnywhere) nextButtonFlg = BTN_FLG_NEXT;
    else buttonFlg = flag;
}

void KaiwaBoxPop::tapSyori() { endStory(); }
void KaiwaBoxPop::testSkip() { endStory(); }

// The state the scripted events of a story leave behind: the summon lesson (key 2) switches the
// automatic summon on and the camera lessons leave only the scene's stop on; the lessons the field
// waits for (keys 2 and 4) let the battle field run again.
void KaiwaBoxPop::tutorialEventsDone() {
    auto host = host_.lock();
    if (!host || !ctx().pro) return;
    if (storyKey == Pro::STORY_KEY_OP2) {
        host->setNiwatoriAutoFlg(true);
        ctx().pro->tutoStopFlg = true;
        ctx().pro->tutoStopKyoukaFlg = false;
    }
    if (storyKey == Pro::STORY_KEY_OP2 || storyKey == Pro::STORY_KEY_OP4)
        host->releaseFieldTutorialStop();
}

void KaiwaBoxPop::endStory() {
    if (ended_) return;
    ended_ = true;
    tutorialEventsDone();
    if (auto f = std::move(endFunction_)) {
        endFunction_ = nullptr;
        f();
    }
    closePop();
}

void KaiwaBoxPop::clearFlags() {
    buttonFlg = 0;
    nextButtonFlg = 0;
}

bool KaiwaBoxPop::blocksBattle() const {
    return !(ctx().pro && ctx().pro->tutoStat == 2);
}

NewsPop::NewsPop(GameContextPtr context) : StandInPop(std::move(context), "NewsPop", {}, false) {}

void NewsPop::play_loop() {
    BasePop::play_loop();
    if (stat > 0 && !closing_ && ++shownFrames_ == kNewsFrames) buttonFlg = BTN_FLG_CLOSE;
}

}  // namespace mofu
