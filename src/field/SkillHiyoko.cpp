/*
 * Moves a chick through fly-in, wait, charge and burst, with hiyokoStatus choosing the step
 * play_loop runs. The fly-in ends through a callback from the move helper; the other changes come
 * from counters, a hit, or skillHiyokoAttackFlg in Pro, which the chicks share. The object never
 * removes itself: it sets deleteFlg and leaves the removal to its owner. topFlg picks one of two
 * sets of pose clips and has to be set before the first pose is shown.
 */
#include "field/SkillHiyoko.h"

#include <string>

#include "field/EnemyMC.h"
#include "field/FieldMC.h"
#include "field/UnitPowers.h"
#include "kilnkit/utility/McUtil.h"
#include "state/Pro.h"

namespace mofu {

SkillHiyoko::SkillHiyoko(FieldContext context) : rt::MovieClip(SYMBOL), ctx_(std::move(context)) {
    moveAnimeHelper = MoveAnimHelper(ctx_.fps());
    for (const char* n : {"skill_hiyoko_atumaru", "skill_hiyoko_aruku", "skill_hiyoko_hakeru", "skill_hiyoko_atumaru_top",
                          "skill_hiyoko_aruku_top", "skill_hiyoko_hakeru_top", "kemuri_1", "kemuri_2"})
        if (auto c = part(n)) {
            c->setVisible(false);
            if (auto* mc = c->asMovieClip()) mc->stop();
        }
}

void SkillHiyoko::pose(const char* name, bool on) {
    // Changing topFlg while a pose is visible would make later calls address the other set and
    // leave the old clip showing.
    const std::string n = std::string(name) + (topFlg ? "_top" : "");
    if (auto c = part(n)) c->setVisible(on);
}

void SkillHiyoko::SetNiwatori(int, int) { pose("skill_hiyoko_atumaru", true); }

void SkillHiyoko::SetAnimeToujyou(const std::shared_ptr<rt::DisplayObject>& start, rt::Point target, double dy, double dx) {
    const rt::Point from = start ? rt::Point{start->x(), start->y()} : rt::Point{x(), y()};
    // The helper is a member of this chick, so a strong pointer in its callback could keep the
    // chick alive through itself. The chick must already be owned by a shared_ptr here; otherwise
    // self is empty and the callback does nothing.
    std::weak_ptr<SkillHiyoko> self = std::static_pointer_cast<SkillHiyoko>(weak_from_this().lock());
    moveAnimeHelper = MoveAnimHelper(ctx_.fps());
    moveAnimeHelper.setAnimTojoKai(self.lock(), from, {target.x + dx, target.y + dy}, 1, 0.6, [self] {
        if (auto h = self.lock()) h->EndCoolBackToujyou();
    });
    // Starts transparent; the TAIKI step sets alpha to 1 whatever the flight left behind.
    setAlpha(0);
    hiyokoStatus = TOUJYOU;
}

void SkillHiyoko::EndCoolBackToujyou() {
    hiyokoStatus = TAIKI;
    if (auto c = partAs<rt::MovieClip>(std::string("skill_hiyoko_atumaru") + (topFlg ? "_top" : ""))) c->gotoAndPlay(2);
}

double SkillHiyoko::strikeDamage(const EnemyMC& enemy) const {
    // Pro is dereferenced unchecked. play_loop tests it before stepMove, and a direct caller must
    // do the same.
    const Pro& p = *ctx_.pro();
    const int town = p.selectFieldKey, area = p.selectAreaKey;
    const double base = (ctx_.powers ? ctx_.powers->enemyStatus(town, area) : 0) / 20;
    const bool storyEarly = p.ed == 0 && town >= 1 && town <= 4;
    double factor = 1;
    // The order decides. The squad's last chick strikes in full even against bosses, and area 20,
    // a multiple of both 10 and 5, must meet the test for 10 first. With a base of 100 in town 3
    // against an enemy that is no boss, area 20 gives 60 and area 15 gives 85, but both give 100
    // while storyEarly holds.
    if (hiyokoIndex == Pro::SKILL_HIYOKO_MAX - 1) factor = 1;
    else if (enemy.bossFlg == 1) factor = storyEarly ? 1 : 0.25;
    else if (enemy.bossFlg == 2) factor = 0.25;
    else if (town >= 2 && area % 10 == 0) factor = storyEarly ? 1 : 0.6;
    else if (town >= 2 && area % 5 == 0 && area != 5) factor = storyEarly ? 1 : 0.85;
    return base * factor;
}

void SkillHiyoko::stepMove(FieldMC& field) {
    Pro& p = *ctx_.pro();
    pose("skill_hiyoko_aruku", true);
    pose("skill_hiyoko_atumaru", false);
    // Smoke goes to every third chick from index 6 on, alternating: 6 and 12 show kemuri_1, 9 and
    // 15 show kemuri_2.
    if (hiyokoIndex > 3 && hiyokoIndex % 3 == 0)
        if (auto c = part(hiyokoIndex % 2 == 0 ? "kemuri_1" : "kemuri_2")) c->setVisible(true);
    const HitBox me{x(), y(), 0, 0};
    for (int i = FieldMC::ENEMY_SLOT_FIRST; i <= FieldMC::ENEMY_SLOT_LAST; ++i) {
        const auto& e = field.enemyVec[static_cast<size_t>(i)];
        if (!e) continue;
        const int s = e->enemyStatus;
        if (s == EnemyMC::LOSE || s == EnemyMC::TOUJYOU || s == EnemyMC::MOB || s == EnemyMC::MOBATTACK) continue;
        const HitBox eb = e->hitBox();
        if (!p.checkCollisionHiyokoEnemy(&me, &eb)) continue;
        e->addDamage(strikeDamage(*e), 0);
        e->setDamageFlg(true);
        ctx_.playSE("SE_battle_attack_niwatori");
        enemyMC = e;
        enemyIndex = i;
        // The loop goes on, so all enemies touched in this frame are struck, and enemyMC keeps the
        // last. The new status stops further stepMove calls, which limits the chick to this one
        // round of strikes.
        hiyokoStatus = HAKERU;
    }
    // When the remembered enemy has fallen, the shared flag makes the other marching chicks burst
    // on their own next step. That step still runs its collision loop first, so they can strike
    // once more. This class sets the flag but does not clear it.
    if (auto e = enemyMC.lock(); e && e->enemyStatus == EnemyMC::LOSE) p.skillHiyokoAttackFlg = true;
    if (p.skillHiyokoAttackFlg) hiyokoStatus = HAKERU;
    setY(y() - playerSpeed);
    // A chick that met nothing is released once it has run off the far end of the path.
    if (y() < -2 * FieldMC::TILE) deleteFlg = true;
}

void SkillHiyoko::play_loop(FieldMC& field) {
    if (!ctx_.pro() || deleteFlg) return;
    playerSpeed = SPEED;
    switch (hiyokoStatus) {
        case TOUJYOU:
            moveAnimeHelper.play_loop();
            break;
        case TAIKI:
            setAlpha(1);
            // The eighth waiting call starts the charge.
            if (++toujyouCount > 7) {
                hiyokoStatus = MOVE;
                ctx_.playSE("SE_skill_hiyoko_2");
            }
            break;
        case MOVE:
            stepMove(field);
            break;
        case HAKERU:
            for (const char* n : {"kemuri_1", "kemuri_2"})
                if (auto c = part(n)) c->setVisible(false);
            // Entered once, so the burst clip is not restarted on each frame.
            if (!hakeruFlg) {
                hakeruFlg = true;
                pose("skill_hiyoko_aruku", false);
                pose("skill_hiyoko_hakeru", true);
                if (auto c = partAs<rt::MovieClip>(std::string("skill_hiyoko_hakeru") + (topFlg ? "_top" : "")))
                    c->gotoAndPlay(1);
            }
            // At 30 frames per second the limit is 45, so release is asked for on the 46th call.
            if (++hakeruCount > ctx_.fps() * 1.5) deleteFlg = true;
            break;
        default:
            break;
    }
}

void SkillHiyoko::_delete() {
    McUtil::stopAllClips(*this);
    // Makes any later play_loop return at once, before it could use the context emptied below.
    deleteFlg = true;
    moveAnimeHelper._remove();
    enemyMC.reset();
    removeChildren();
    ctx_ = {};
}

}  // namespace mofu
