#pragma once

#include <memory>
#include <string>

#include "field/FieldContext.h"
#include "runtime/Bitmap.h"
#include "runtime/MovieClip.h"
#include "runtime/SymbolLibrary.h"
#include "runtime/TextField.h"

namespace mofu {

class OverlayHost;
class Pro;

// One of the five buttons of the skill bar. It shows the skill's icon, a lock while the skill is not
// owned, the time left with its bubble while the skill is active or cooling, and the radial sweep of
// the running phase; it also owns the skill's countdown: one second per fps frames of its own, held
// while the scene says so.
class SkillButtonMC : public rt::MovieClip {
public:
    static constexpr const char* SYMBOL = "SkillButtonMC";
    static constexpr rt::PartRef PARTS[] = {
        {"time_text"}, {"rightMask_on"}, {"leftMask_on"}, {"rightMask"}, {"leftMask"}, {"main_skill_button_lock"},
        {"main_button_gacha_fukidashi"}, {"skill_icon"}
    };
    static constexpr int STAT_READY = 0;
    static constexpr int STAT_ACTIVE = 1;
    static constexpr int STAT_COOL = 2;

    SkillButtonMC();
    // The game of the scene whose skill bar this is (the skill state, the icons, the frame rate).
    void setContext(GameContextPtr game) { ctx_.game = std::move(game); }

    // The skill's face: icon, and the lock while it is not owned.
    void setOn(int skillNo);
    // Starts phase `type` (1 active, 2 cooling) of the skill, or only shows the phase under way.
    void setTime(int skillNo, int type = STAT_ACTIVE);
    void play_loop(OverlayHost& mainScene);
    void setMode(int mode) { modeStat = mode; }
    void updateText(int) {}
    void _delete();

    // The skill time text: whole minutes (not wrapped at the hour) and seconds, "60:00" for an hour.
    static std::string timeText(int seconds);

    int skillButtonNo = 0;
    bool lockFlg = true;
    int timeCount = 0;
    int modeStat = 0;
    int currentFrameNum = 0;
    double currentRotation = 0;

    std::shared_ptr<rt::TextField> time_text;

private:
    void showPhase(int state);
    void hideTimeAndMasks();
    void sweep(const Pro& p);

    FieldContext ctx_;
    std::shared_ptr<rt::DisplayObject> rightMask_on, leftMask_on, rightMask, leftMask, lock_, bubble_;
    std::shared_ptr<rt::MovieClip> icon_;
    std::shared_ptr<rt::Bitmap> iconBitmap_;
};

}  // namespace mofu
