/*
 * Runs the game's countdown timers and settles the time the player was away. The chudan methods
 * store the moment of leaving, and the houchi methods read it back on return, turning the absence
 * into money or taking it off the timers. Separate flags for money and for the rest decide whether
 * a stored time may be replaced. The sound, review and developer-only balance helpers work on the
 * same state.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "kilnkit/core/Log.h"
#include "state/Pro.h"

namespace mofu {

namespace {

// Keeps a timer between 0 and its upper limit, so adding a negative number of seconds cannot push
// it below 0.
int bounded(int v, int upper) {
    if (v > upper) return upper;
    return v <= 0 ? 0 : v;
}

}  // namespace

void Pro::timeUpdate() {
    // The check makes the refill happen once, on the step from 1 to 0; a timer already at 0 would
    // otherwise refill the spawn count on every call.
    if (stockKaihukuInterval > 0) addStockKaihukuInterval(-1);
}

// Replaces the timer when set is true and otherwise adds to it. Ending at 0 either way restores
// niwatoriSpawnCount to its maximum.
void Pro::addStockKaihukuInterval(int seconds, bool set) {
    stockKaihukuInterval = bounded(set ? seconds : stockKaihukuInterval + seconds, STOCK_INTERVAL_MAX);
    if (stockKaihukuInterval <= 0) niwatoriSpawnCount = NIWATORI_SPAWN_MAX;
}

void Pro::addTakaraInterval(int seconds, bool set) {
    takaraInterval = bounded(set ? seconds : takaraInterval + seconds, TAKARA_INTERVAL_MAX);
}

void Pro::addSubTakaraInterval(int seconds, bool set) {
    subTakaraInterval = bounded(set ? seconds : subTakaraInterval + seconds, SUB_TAKARA_INTERVAL_MAX);
}

void Pro::addKanemochiInterval(int seconds, bool set) {
    // The limit is chosen at the time of the call, so a timer set earlier is cut to the new limit
    // only when this runs again.
    const int upper = (ed == 0 && selectFieldKey < 5) ? KANEMOCHI_INTERVAL_STAGE4_MAX : KANEMOCHI_INTERVAL_MAX;
    kanemochiInterval = bounded(set ? seconds : kanemochiInterval + seconds, upper);
}

void Pro::addGachaInterval(int seconds) {
    gachaInterval += seconds;
    if (gachaInterval <= 0) gachaInterval = 0;
}

void Pro::addSkillInterval(int seconds, int skillNo) {
    if (skillNo < 1 || skillNo > SKILL_MAX) return;
    int& v = skillInterval[static_cast<size_t>(skillNo)];
    v += seconds;
    if (v <= 0) v = 0;
}

void Pro::chudan_money() {
    const double stored = storedTime("chudanTimeMoney");
    // While a bonus is waiting the flag is 0 and the old time stays, so leaving again does not
    // shorten the absence being rewarded. With no readable time stored, the current one is written
    // regardless of the flag.
    if (getChudanOK_money() == 1 || std::isnan(stored)) {
        env_.store->write("chudanTimeMoney", now());
        env_.store->flush();
    }
}

void Pro::chudan_other() {
    const double stored = storedTime("chudanTimeOther");
    if (getChudanOK_other() == 1 || std::isnan(stored)) {
        env_.store->write("chudanTimeOther", now());
        env_.store->flush();
    }
}

namespace {

// Milliseconds since `prev`, 0 for a negative or future time, at most `cap`.
double elapsedSince(double prev, double now, double cap) {
    if (prev < 0 || now < prev) return 0;
    return std::min(now - prev, cap);
}

}  // namespace

void Pro::houchiBonusMoney() {
    const double stored = storedTime("chudanTimeMoney");
    if (!std::isnan(stored)) {
        const double elapsed = elapsedSince(stored, now(), CHUDAN_TIME_MAX);
        const double s = std::min(std::floor(elapsed / 1000), 36000.0);
        if (elapsed < CHUDAN_TIME_MIN) {
            // Too short an absence earns nothing; the flag is opened so that the next interruption
            // stores a new time.
            setChudanOK_money(1);
        } else {
            houchiMoney = 0;
            const double c = getEnemyMoneyStatus(selectFieldKey, selectAreaKey, true);
            // r is the base income per second. One hour earns 3600/7200, half of c *
            // HOUCHI_BAIRITU, and half an hour earns a quarter.
            const double r = c * HOUCHI_BAIRITU / 7200;
            if (s < 3600) {
                houchiMoney = r * s;
            } else {
                const double t = s - 3600;
                // After the first hour the rate climbs in a straight line from r and would reach
                // CHUDAN_GRAPH_K * r nine hours later. g is that slope, and the next line adds the
                // area under the line to the first hour's income.
                const double g = (CHUDAN_GRAPH_K * r - r) / (3600 * 9);
                houchiMoney = r * 3600 + (t * g + r + r) * t / 2;
            }
            // The total is capped at c * HOUCHI_BAIRITU, which equals 7200 seconds at the base
            // rate.
            houchiMoney = std::min(houchiMoney, getEnemyMoneyStatus(selectFieldKey, selectAreaKey, true) * HOUCHI_BAIRITU);
            if (houchiMoney > 0) {
                setChudanOK_money(0);
                houchiPopOpenFlg = 1;
            }
        }
    }
    setTitleSceneToMainScene(0);
}

void Pro::houchiBonusOther() {
    const double stored = storedTime("chudanTimeOther");
    if (!std::isnan(stored)) {
        const double elapsed = elapsedSince(stored, now(), CHUDAN_TIME_MAX);
        // The limit is seven days in seconds, which keeps the value well inside an int.
        const int s = static_cast<int>(std::min(std::floor(elapsed / 1000), 604800.0));
        // This must be tested before the timer is reduced below, because it covers only the case
        // where no refill was running when the player left.
        if (stockKaihukuInterval <= 0 && s >= STOCK_INTERVAL_MAX) niwatoriSpawnCount = NIWATORI_SPAWN_MAX;
        if (stockKaihukuInterval > 0) {
            stockKaihukuInterval -= s;
            if (stockKaihukuInterval < 0) {
                stockKaihukuInterval = 0;
                niwatoriSpawnCount = NIWATORI_SPAWN_MAX;
            }
        }
        for (int* timer : {&takaraInterval, &subTakaraInterval, &kanemochiInterval})
            if (*timer > 0) {
                *timer -= s;
                if (*timer < 0) *timer = 0;
            }
        if (gachaInterval > 0) {
            gachaInterval -= s;
            if (gachaInterval < 0) {
                gachaInterval = 0;
                gachaCount = 3;
                gachaType = 0;
            }
        }
        // Time spent in a video or interstitial the app started does not run the skills on.
        const int skillSeconds = adFlg ? 0 : s;
        // State 1 means the effect is running, 2 that the skill is cooling down, and 0 that it is
        // ready. One absence can cross both phases, so time beyond the effect is taken off the
        // cooldown.
        for (int i = 1; i <= SKILL_MAX; ++i) {
            const int effect = dataTables->getSkillDataEffectTime(i);
            const int cool = dataTables->getSkillDataCoolTime(i);
            int& left = skillInterval[static_cast<size_t>(i)];
            int& state = skillIntervalStat[static_cast<size_t>(i)];
            if (left <= 0 && skillSeconds >= effect + cool) state = 0;
            if (left > 0) {
                // The overflow needs the old value of left. With left 10, cool 60 and 30 seconds
                // away, 20 spill over and the skill cools for 40 more; after 80 seconds away, 70
                // spill over and it is ready.
                const int overflow = skillSeconds - left;
                left -= skillSeconds;
                if (left < 0) {
                    if (state == 1) {
                        state = 2;
                        left = cool - overflow;
                        if (left < 0) {
                            left = 0;
                            state = 0;
                        }
                    } else {
                        left = 0;
                        state = 0;
                    }
                }
            }
        }
        // The absence is spent: a second return step without a new interruption must not count it again.
        env_.store->write("chudanTimeOther", std::numeric_limits<double>::quiet_NaN());
        env_.store->flush();
    }
    // Done even when no time was stored, so the next chudan_other() can write one.
    setChudanOK_other(1);
    adFlg = false;
}

void Pro::changeSoundModeBGM(int mode, int flush) {
    soundBgmFlg = mode;
    // The mode is stored whatever its value, but the volume callback runs only if one is set and
    // the mode is SOUND_ON or SOUND_OFF.
    if (env_.bgmVolume && (mode == SOUND_ON || mode == SOUND_OFF)) env_.bgmVolume(mode == SOUND_ON);
    if (flush == 1) onFlush("changeSoundModeBGM");
}

void Pro::changeSoundModeSE(int mode, int flush) {
    soundSeFlg = mode;
    if (env_.seVolume && (mode == SOUND_ON || mode == SOUND_OFF)) env_.seVolume(mode == SOUND_ON);
    if (flush == 1) onFlush("changeSoundModeSE");
}

void Pro::setReviewStatus(int n) {
    reviewFlg = n;
    onFlush("setReviewStatus");
}

void Pro::balanceSkip() {
    if (!env_.developerBuild) {
        Log::logWarning("Pro", "balanceSkip() @ 開発版でのみ使えます");
        return;
    }
    takaraInterval = subTakaraInterval = kanemochiInterval = gachaInterval = 0;
    for (int i = 1; i <= SKILL_MAX; ++i) skillInterval[static_cast<size_t>(i)] = 0;
    // A stored time of 0 makes the absence as long as now() itself, held at CHUDAN_TIME_MAX, so
    // the bonus calculation runs as after a long break.
    env_.store->write("chudanTimeMoney", 0.0);
    houchiBonusMoney();
    if (env_.loggingPlayData) env_.loggingPlayData();
}

void Pro::balanceTestHouchiBonus() {
    if (!env_.developerBuild) {
        Log::logWarning("Pro", "balanceTestHouchiBonus() @ 開発版でのみ使えます");
        return;
    }
    // Pays the full cap of houchiBonusMoney() directly, without the stored time or the popup.
    addMoney(getEnemyMoneyStatus(selectFieldKey, selectAreaKey, true) * HOUCHI_BAIRITU);
    addRankUpItem(getEnemyRankUpItemValue() * 5.0);
}

}  // namespace mofu
