#pragma once

#include "Pop/StandInPop.h"

namespace mofu {

// The skill and item panels at the bottom of the screen (nothing in the game opens them); the scene
// opens and closes them like the other panels.
class KyoukaSkillPop : public StandInPanel {
public:
    explicit KyoukaSkillPop(int listSize);
    int listSize;
};

class KyoukaItemPop : public StandInPanel {
public:
    explicit KyoukaItemPop(int listSize);
    int listSize;
};

// The notice of an item used: no buttons, it ends itself.
class ItemUsedPop : public StandInPop {
public:
    static constexpr int SHOWN_STEPS = 30;
    ItemUsedPop();
    void startPop(int itemNo);
    void play_loop() override;
    int itemNo = 0;

private:
    int shownSteps_ = 0;
};

// The mother hen's level-up: its confirmation and its result.
class KyoukaLvupKakuninPop : public StandInPop {
public:
    static constexpr int BTN_FLG_LVUP = 2;
    KyoukaLvupKakuninPop();
};

class KyoukaLvupPop : public StandInPop {
public:
    KyoukaLvupPop();
};

}  // namespace mofu
