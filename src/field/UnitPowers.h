#pragma once

#include <array>
#include <memory>
#include <vector>

namespace mofu {

class Pro;

// Per-kind attack, HP and speed of the chickens, and the area's enemy strength, kept between frames:
// a value is recomputed only when what it is made of changes (the kind's status, level and rank, the
// badges, the skills that scale it, the fever, the tutorial stage, the mode, the town or the area).
// The formulas walk levels one multiplication at a time, far too slow for 100 chickens a frame.
class UnitPowers {
public:
    explicit UnitPowers(std::shared_ptr<Pro> pro);

    double attack(int kind);
    double hp(int kind);
    double speed(int kind);
    // getEnemyStatus(town, area) of the game state.
    double enemyStatus(int town, int area);

    // Re-reads the badge set; the field calls it once per step (badges change only between steps).
    void refreshBadges();

private:
    struct KindKey {
        int status = -1, level = -1, rank = -1;
        bool operator==(const KindKey&) const = default;
    };
    struct Entry {
        KindKey key;
        int global = -1;
        double attack = 0, hp = 0, speed = 0;
    };
    Entry& entry(int kind);
    int globalKey() const;

    std::shared_ptr<Pro> pro_;
    std::vector<Entry> kinds_;
    std::vector<int> badges_;
    int badgeGeneration_ = 0;
    struct EnemyKey {
        int town = -1, area = -1, tuto = -1, ed = -1, loop = -1;
        bool operator==(const EnemyKey&) const = default;
    } enemyKey_;
    double enemyStatus_ = 0;
};

}  // namespace mofu
