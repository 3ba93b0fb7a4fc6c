#pragma once

#include <functional>
#include <memory>

namespace rt {
class DisplayObject;
}

namespace mofu {

// What the popups ask of the scene that opens them (the main scene). A popup holds its host weakly: a
// call made after the scene is gone is skipped. Where the scene's route can act on a flag the popup
// leaves, the popup leaves the flag instead of calling.
class PopHost {
public:
    virtual ~PopHost() = default;

    // ---- the chicken upgrade panel: its confirmations and the lessons shown over it
    virtual void openKyoukaKaihatsuKakuninPop(int niwatoriNo) = 0;
    virtual void openKyoukaRewardKaihatsuKakuninPop(int niwatoriNo) = 0;
    // `endCallback` runs when the confirmation closes.
    virtual void openRankupKakuninPop(int niwatoriNo, std::function<void()> endCallback) = 0;
    virtual void closeKyoukaNiwatoriPop() = 0;

    // The scene's finger and backdrop of a lesson on the panel: the level-up (tutorial stage 3) and the
    // first hatch (stage 4).
    enum class Lesson { LevelUp, Hatch };
    struct LessonPointer {
        std::shared_ptr<rt::DisplayObject> finger, backdrop;
    };
    virtual LessonPointer lessonPointer(Lesson lesson) const = 0;
    // The level-up lesson is over: the scene's lesson step moves on and the panel closes.
    virtual void endLevelUpLesson() = 0;

    // ---- the badge shop and the item list
    virtual bool isSkillKaihatsuKakuninPopOpen() const = 0;
    // The purchase confirmation of the badge the game state holds as chosen (`getBadgeNo`).
    virtual void openSkillKaihatsuKakuninPop() = 0;
    virtual void closeItemNiwatoriPop() = 0;
    virtual void openItemUsedPop(int itemNo) = 0;

    // ---- the world map's travel: the scene starts again in the town the game state now holds
    virtual void reloadScene() = 0;
};

}  // namespace mofu
