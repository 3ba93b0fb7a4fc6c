#pragma once

#include <memory>

#include "field/FieldContext.h"
#include "runtime/MovieClip.h"
#include "runtime/SymbolLibrary.h"

namespace mofu {

// The hit-point bar over a main enemy: it holds the numbers it shows and is fed by its enemy. The field
// reads checkHp / checkMax of the main enemy's gauge to decide how many followers stand.
class HpGageEnemyMC : public rt::MovieClip {
public:
    static constexpr const char* SYMBOL = "HpGageEnemyMC";
    static constexpr rt::PartRef PARTS[] = {{"hpBar"}, {"hpBar_boss"}, {"boss_logo"}};

    explicit HpGageEnemyMC(FieldContext context = {});

    void setHp(int fieldNo, int areaNo, int enemyNo, int bossFlgTemp, bool richFlg = false);
    double checkHp() const { return hp; }
    double checkMax() const { return hpMax; }
    void addDamage(double damage);
    void addRecovery(double recovery);
    void addTime(int t);
    void timeReset() { time = 0; }
    int timeCount() const { return time; }
    void _delete();

    double hpMax = 0;
    int bossFlg = 0;

private:
    void redraw();

    FieldContext ctx_;
    // The bars redrawn on every hit.
    std::shared_ptr<rt::DisplayObject> bar_, bossBar_;
    double hp = 0;
    int time = 0;
    int timeMax = 0;
};

}  // namespace mofu
