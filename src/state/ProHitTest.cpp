/*
 * Decides whether two hit boxes overlap by comparing the distance between their positions with a
 * share of the second box's size. The first box's size plays no part, so swapping the arguments
 * can change the answer. A null box counts as a hit, and a distance equal to the limit is a miss.
 */
#include <cmath>
#include <cstdlib>

#include "state/Pro.h"

namespace mofu {

namespace {

// Distances are whole pixels: the difference cut toward zero, then made positive.
double dist(double a, double b) { return std::fabs(std::trunc(a - b)); }

}  // namespace

bool Pro::checkCollisionEnemy(const HitBox* niwatori, const HitBox* enemy) const {
    if (niwatori == nullptr || enemy == nullptr) return true;
    return dist(niwatori->y, enemy->y) < 1.0 * enemy->height;
}

bool Pro::checkCollisionHiyokoEnemy(const HitBox* hiyoko, const HitBox* enemy) const {
    if (hiyoko == nullptr || enemy == nullptr) return true;
    // The shift by 50 moves the centre of the hit range: for an enemy at y 200 with height 40, a
    // hiyoko at y 289 gives 39 and hits, while 290 gives 40 and misses.
    return dist(hiyoko->y - 50, enemy->y) < 1.0 * enemy->height;
}

bool Pro::checkCollisionBuild(const HitBox* niwatori, const HitBox* build) const {
    if (niwatori == nullptr || build == nullptr) return true;
    // Both axes must pass. With a width of 36 the limit is 25.2, so an x difference of 25.9 is cut
    // to 25 and still hits.
    return dist(niwatori->x, build->x) < 0.7 * build->width && dist(niwatori->y, build->y) < 0.7 * build->height;
}

bool Pro::checkCollisionMotherEnemy(const HitBox* enemy, const HitBox* mother) const {
    if (enemy == nullptr || mother == nullptr) return true;
    return dist(enemy->x, mother->x) < 1.0 * mother->width && dist(enemy->y, mother->y) < 2.0 * mother->height;
}

bool Pro::checkCollisionBuildFull(const HitBox* niwatori, const HitBox* build) const {
    if (niwatori == nullptr || build == nullptr) return true;
    return dist(niwatori->x, build->x) < 0.7 * build->width && dist(niwatori->y, build->y) < 1.0 * build->height;
}

bool Pro::checkCollisionHiyokoBuild(const HitBox* hiyoko, const HitBox* build) const {
    if (hiyoko == nullptr || build == nullptr) return true;
    return dist(hiyoko->x, build->x) < 0.7 * build->width && dist(hiyoko->y, build->y) < 0.7 * build->height;
}

bool Pro::checkCollisionNiwatori(const HitBox* a, const HitBox* b) const {
    if (a == nullptr || b == nullptr) return true;
    return dist(a->x, b->x) < 0.8 * b->width && dist(a->y, b->y) < 0.6 * b->height;
}

bool Pro::checkCollisionEnemyEnemy(const HitBox* a, const HitBox* b) const {
    if (a == nullptr || b == nullptr) return true;
    return dist(a->x, b->x) < 0.4 * b->width && dist(a->y, b->y) < 0.4 * b->height;
}

}  // namespace mofu
