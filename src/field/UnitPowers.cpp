/*
 * Answers from stored results of Pro's formulas. Each getter goes through entry(), which builds a
 * key from the live state and asks Pro again only when the key differs. Badges enter that key as a
 * generation number that moves only in refreshBadges(), so a badge change shows after that call.
 */
#include "field/UnitPowers.h"

#include "state/Pro.h"

namespace mofu {

namespace {
// An index outside the list reads as 0.
int at(const std::vector<int>& v, int i) { return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : 0; }
}  // namespace

UnitPowers::UnitPowers(std::shared_ptr<Pro> pro) : pro_(std::move(pro)), kinds_(Pro::NIWATORI_GET_MAX + 1) {
    refreshBadges();
}

void UnitPowers::refreshBadges() {
    if (!pro_ || pro_->getBadgeStats2 == badges_) return;
    badges_ = pro_->getBadgeStats2;
    ++badgeGeneration_;
}

int UnitPowers::globalKey() const {
    const auto& s = pro_->skillIntervalStat;
    // The skills that scale attack or speed, the fever, and the badge set.
    const int skills = (at(s, Pro::SKILL_TAMAGO) == 1) | (at(s, Pro::SKILL_BIG) == 1) << 1 |
                       (at(s, Pro::SKILL_ENADORI) == 1) << 2 | (pro_->kanemochiFlg ? 1 : 0) << 3;
    // Bits 0 to 3 hold the flags and the generation sits above them: SKILL_TAMAGO and the fever at
    // generation 2 give 1 + 8 + 32 = 41.
    return skills | badgeGeneration_ << 4;
}

UnitPowers::Entry& UnitPowers::entry(int kind) {
    static Entry none;
    if (!pro_ || kind < 0 || kind >= static_cast<int>(kinds_.size())) {
        // Cleared each time, because callers share this entry by mutable reference.
        none = {};
        return none;
    }
    Entry& e = kinds_[static_cast<size_t>(kind)];
    const KindKey key{at(pro_->getNiwatoriStats, kind), at(pro_->getNiwatoriLevels, kind), at(pro_->getNiwatoriRanks, kind)};
    const int global = globalKey();
    // A new entry has global -1, which no key matches at first, so its first use computes.
    if (e.key != key || e.global != global) {
        e.key = key;
        e.global = global;
        e.attack = pro_->getNiwatoriAttack(kind);
        e.hp = pro_->getNiwatoriHp(kind);
        e.speed = pro_->getNiwatoriSpeed(kind);
    }
    return e;
}

double UnitPowers::attack(int kind) { return entry(kind).attack; }
double UnitPowers::hp(int kind) { return entry(kind).hp; }
double UnitPowers::speed(int kind) { return entry(kind).speed; }

double UnitPowers::enemyStatus(int town, int area) {
    if (!pro_) return 0;
    // The tutorial counts only as below 5 or not, so going from 2 to 3 keeps the stored value.
    const EnemyKey key{town, area, pro_->tutoStat < 5 ? 1 : 0, pro_->ed, pro_->edLoopCount};
    if (!(key == enemyKey_)) {
        enemyKey_ = key;
        enemyStatus_ = pro_->getEnemyStatus(town, area);
    }
    return enemyStatus_;
}

}  // namespace mofu
