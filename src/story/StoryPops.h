#pragma once

#include <functional>

#include "Pop/PopHost.h"
#include "Pop/StandInPop.h"

namespace mofu {

// The dialogue box, as far as the main scene drives it: it plays one story key; a tap anywhere leaves
// BTN_FLG_NEXT in `nextButtonFlg`, and `tapSyori` goes on. This stand-in has one row per story: the
// next row ends the story, which leaves behind what the story's tutorial events would have left (the
// automatic summon on, the battle field running again), calls the end function once, first, and then
// closes the box.
class KaiwaBoxPop : public StandInPop {
public:
    static constexpr int BTN_FLG_NEXT = 1;
    static constexpr int BTN_FLG_SELECT_1 = 2;
    static constexpr int BTN_FLG_SELECT_2 = 3;
    static constexpr int BTN_FLG_TEST_SKIP = 100;

    KaiwaBoxPop(GameContextPtr context, std::weak_ptr<PopHost> host);

    void startPop(int storyKey, std::function<void()> endFunction = nullptr);
    void tapSyori();
    void testSkip();
    void clearFlags() override;
    // The summon lesson's dialogue (tutorial stage 2) leaves the battle running.
    bool blocksBattle() const override;

    int storyKey = 0;
    int nextButtonFlg = 0;

protected:
    void press(int flag) override;

private:
    void endStory();
    void tutorialEventsDone();

    std::weak_ptr<PopHost> host_;
    std::function<void()> endFunction_;
    bool ended_ = false;
};

// The television news report: it has no button; once shown long enough it asks to be closed.
class NewsPop : public StandInPop {
public:
    explicit NewsPop(GameContextPtr context);
    void play_loop() override;

private:
    int shownFrames_ = 0;
};

}  // namespace mofu
