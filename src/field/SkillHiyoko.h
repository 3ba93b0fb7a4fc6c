#pragma once

#include <memory>

#include "field/FieldContext.h"
#include "field/MoveAnimHelper.h"
#include "runtime/MovieClip.h"
#include "runtime/SymbolLibrary.h"

namespace mofu {

class EnemyMC;
class FieldMC;

// One chick of the chick squad: it flies in to its place in the squad's column, waits, charges up the
// path striking every enemy it touches once, bursts and asks to be removed.
class SkillHiyoko : public rt::MovieClip {
public:
    static constexpr const char* SYMBOL = "SkillHiyoko";
    static constexpr rt::PartRef PARTS[] = {
        {"skill_hiyoko_atumaru"}, {"skill_hiyoko_aruku"}, {"skill_hiyoko_hakeru"}, {"skill_hiyoko_atumaru_top"},
        {"skill_hiyoko_aruku_top"}, {"skill_hiyoko_hakeru_top"}, {"kemuri_1"}, {"kemuri_2"}
    };
    static constexpr int TOUJYOU = 1;
    static constexpr int MOVE = 3;
    static constexpr int ATTACK = 4;
    static constexpr int HAKERU = 5;
    static constexpr int TAIKI = 6;
    static constexpr double SPEED = 33;

    explicit SkillHiyoko(FieldContext context = {});

    void SetNiwatori(int no = 1, int spawnFlg = 0);
    void SetAnimeToujyou(const std::shared_ptr<rt::DisplayObject>& start, rt::Point target, double dy = 0, double dx = 0);
    void EndCoolBackToujyou();
    void play_loop(FieldMC& field);
    void _delete();
    // The damage of one strike on that enemy.
    double strikeDamage(const EnemyMC& enemy) const;

    int hiyokoStatus = 0;
    int hiyokoIndex = 0;
    bool topFlg = false;
    int toujyouCount = 0, hakeruCount = 0;
    bool hakeruFlg = false, attackFlg = false;
    double playerSpeed = SPEED;
    int enemyIndex = 0;
    bool deleteFlg = false;
    MoveAnimHelper moveAnimeHelper;

private:
    void pose(const char* name, bool on);
    void stepMove(FieldMC& field);

    FieldContext ctx_;
    std::weak_ptr<EnemyMC> enemyMC;
};

}  // namespace mofu
