#pragma once

#include <memory>

#include "Pop/BasePop.h"

namespace mofu {

// Plays the sound of an "SE_" label of a clip once, when the clip reaches that frame.
class LabelSounds {
public:
    void step(const rt::MovieClip* clip, const GameContext& game);

private:
    int lastFrame_ = 0;
};

// The skill-use confirmation: mode 1 (ready) offers the use button, mode 2 (active) and 3 (cooling)
// show a grey button that cannot start the skill.
class SkillUsePop : public BasePop {
public:
    static constexpr const char* SYMBOL = "SkillUsePop";
    static constexpr int BTN_FLG_USE = 2;
    static constexpr int MODE_READY = 1, MODE_ACTIVE = 2, MODE_COOL = 3;

    explicit SkillUsePop(GameContextPtr context);
    void startPop(int skillNo, int mode);

    int skillNo = 0;
    int mode = 0;
};

// The notice of a skill not owned yet: where it unlocks.
class SkillUngetPop : public BasePop {
public:
    static constexpr const char* SYMBOL = "SkillUngetPop";
    static constexpr int BTN_FLG_USE = 2;  // no button sets it

    explicit SkillUngetPop(GameContextPtr context);
    void startPop(int skillNo);

    int skillNo = 0;
};

// The unlock animation over the skill bar: no buttons; it starts closing on the step on which it has
// been stepped more than three seconds' worth of frames.
class SkillOpenPop : public BasePop {
public:
    static constexpr const char* SYMBOL = "SkillOpenPop";

    explicit SkillOpenPop(GameContextPtr context);
    void startPop(int skillNo);
    void play_loop() override;

    int skillNo = 0;

private:
    std::shared_ptr<rt::MovieClip> lock_;
    LabelSounds sounds_;
    int count_ = 0;
};

// The new skill after its unlock animation: the skill unlocked at the current town and area. Its close
// button takes taps once the reveal has played to frame 134; sharing is possible from the start.
class NewSkillPop : public BasePop {
public:
    static constexpr const char* SYMBOL = "NewSkillPop";
    static constexpr int BTN_FLG_SHARE = 2;
    static constexpr int CLOSE_FROM_FRAME = 134;

    explicit NewSkillPop(GameContextPtr context);
    void startPop();
    void play_loop() override;

    int skillNo = 1;

private:
    void setCloseTaps(bool on);
    LabelSounds sounds_;
    bool closeOn_ = false;
};

// The offer to end every cool-down for a rewarded video; its wording is drawn.
class SkillResetPop : public BasePop {
public:
    static constexpr const char* SYMBOL = "SkillResetPop";
    static constexpr int BTN_FLG_REWARD = 2;

    explicit SkillResetPop(GameContextPtr context);
    // Taps on the whole offer, off while its video runs.
    void setTaps(bool on) { setTapsOn(on); }
};

}  // namespace mofu
