#pragma once

#include <functional>

#include "field/FieldContext.h"
#include "runtime/MovieClip.h"
#include "runtime/SymbolLibrary.h"

namespace mofu {

// The full-screen banner of a fired skill: it plays once from frame 2 to its last frame, where the
// scene's poll ends it; the scene then forgets it.
class SkillCutinBase : public rt::MovieClip {
public:
    static constexpr const char* TITLE = "skill_cutin_title";
    static constexpr const char* IRUST = "skill_cutin_irust";
    static constexpr const char* BG = "skill_cutin_bg";

    explicit SkillCutinBase(const char* symbol);
    // The game of the scene that shows the banner (its pictures and sound).
    void setContext(GameContextPtr game) { ctx_.game = std::move(game); }

    void endCoolBack(std::function<void()> fn = nullptr) { endFunction = std::move(fn); }
    void play_loop();
    virtual void _delete();

    std::function<void()> endFunction;
    bool deleteFlg = false;
    int skillNo = 0;

protected:
    FieldContext ctx_;
};

// The banner of one skill fired from its popup: the skill's title, illustration and background.
class SkillCutinMC : public SkillCutinBase {
public:
    static constexpr const char* SYMBOL = "SkillCutinMC";
    static constexpr rt::PartRef PARTS[] = {{"skill_cutin_title"}, {"skill_cutin_irust"}, {"skill_cutin_bg"}};
    SkillCutinMC();
    void setGetAnimation(int skillNo);
};

// The banner of the use-all button: the illustrations of the skills fired.
class SkillCutinAllMC : public SkillCutinBase {
public:
    static constexpr const char* SYMBOL = "SkillCutinAllMC";
    static constexpr rt::PartRef PARTS[] = {
        {"skill_cutin_title"}, {"skill_cutin_irust"}, {"skill_cutin_bg"}, {"skill_cutin_irust/skill_1"},
        {"skill_cutin_irust/skill_2"}, {"skill_cutin_irust/skill_3"}, {"skill_cutin_irust/skill_4"},
        {"skill_cutin_irust/skill_5"}
    };
    SkillCutinAllMC();
    // Shows "skill_1" up to "skill_<count>" of the illustration and hides the rest.
    void setGetAnimation(int count);
    void _delete() override;
};

}  // namespace mofu
