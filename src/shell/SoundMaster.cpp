/*
 * Fills the sound manager from two fixed tables and gives the rest of the game a static way to
 * reach it. SoundMaster builds the manager from what Main offers, then registers the effects and
 * the tracks. SoundDG finds that same SoundMaster through a weak reference to Main, so regist()
 * has to run before its other calls have any effect.
 */
#include "shell/SoundMaster.h"

#include <iterator>

#include "common/BaseSharedObject.h"
#include "shell/Main.h"
#include "kilnkit/core/ResetStatics.h"

namespace mofu {
namespace {

constexpr double V60 = MySoundManager::VOLME_60;
constexpr double V80 = MySoundManager::VOLME_80;
constexpr double V100 = MySoundManager::VOLME_100;
// Loop count for music, where the effects are registered with 1.
constexpr int BGM_LOOPS = 30000;

// The constructor and effects() both take their length from the array, so a new row here is enough
// to register a sound. The name must match the asset's class name, because it is used for both.
const SoundMaster::Row kEffects[] = {
    {"SE_niwatori_2", V80}, {"SE_niwatori_1", V80}, {"SE_hiyoko", V80}, {"SE_mother_tap", V60},
    {"SE_battle_attack_niwatori", V60}, {"SE_battle_attack_human", V60}, {"SE_kiraaaan", V80},
    {"SE_battle_punch", V80}, {"SE_battle_attack_win", V80}, {"SE_bossdeta", V80}, {"SE_button_ng", V80},
    {"SE_button_ok", V80}, {"SE_chiiiin", V80}, {"SE_nextarea", V80}, {"SE_puyo", V80}, {"SE_shakiiiin", V80},
    {"SE_tamago", V80}, {"SE_lvup", V80}, {"SE_cutin", V80}, {"SE_cutin_button", V80}, {"SE_ashioto", V80},
    {"SE_nigeru", V80}, {"SE_ryokka", V80}, {"SE_suzume", V80}, {"SE_taberu", V80}, {"SE_coin", V80},
    {"SE_fanfare", V80}, {"SE_hirameki", V80}, {"SE_news_jingle", V80}, {"SE_news_title", V80},
    {"SE_news_tv", V80}, {"SE_poku", V80}, {"SE_rankup", V80}, {"SE_pon", V80}, {"SE_supo", V80},
    {"SE_bom_big", V80}, {"SE_bom_mini", V80}, {"SE_cracker", V80}, {"SE_gacha_mawasu", V80},
    {"SE_gacha_pon", V80}, {"SE_newarea", V80}, {"SE_stamp", V80}, {"SE_itemused", V80}, {"SE_keikoku", V80},
    {"SE_10leup", V80}, {"SE_button_lvup", V80}, {"SE_doram", V80}, {"SE_gong", V80}, {"SE_gong_2", V80},
    {"SE_skill_unlock_1", V80}, {"SE_skill_unlock_2", V80}, {"SE_skill_hiyoko_1", V80},
    {"SE_skill_hiyoko_2", V80},
};

const SoundMaster::Row kTracks[] = {
    {"BGM_main", V100}, {"BGM_newMofu", V100}, {"BGM_op", V100}, {"BGM_news", V100},
    {"BGM_dotabata", V100}, {"BGM_title", V100}, {"BGM_ED", V100}, {"BGM_fever", V100},
    {"BGM_lastboss_win", V100}, {"BGM_lastboss", V100}, {"BGM_midboss", V100},
};

// Weak, so the facade does not keep Main alive; once Main has gone, master() gives null.
std::weak_ptr<Main> g_registered;

}  // namespace

// Hands out the static table itself with its length, so the pointer stays valid for the whole run
// and must not be freed.
const SoundMaster::Row* SoundMaster::effects(std::size_t& count) {
    count = std::size(kEffects);
    return kEffects;
}

const SoundMaster::Row* SoundMaster::tracks(std::size_t& count) {
    count = std::size(kTracks);
    return kTracks;
}

namespace {

MySoundManager::Host soundHost(Main* main, std::shared_ptr<plat::SoundOutput> output) {
    MySoundManager::Host host;
    host.output = std::move(output);
    // Without a Main the manager still gets its output, but no store, frame rate or pause test
    // from here.
    if (!main) return host;
    host.store = main->so;
    host.fps = main->fps;
    // Asks Main for its pause state at the time of the call. The weak binding answers false,
    // meaning not suspended, once Main no longer exists.
    host.suspended = rt::bindWeakOr(main->self<Main>(), false, [](const Main& m) { return m.chudanFlg == 1; });
    return host;
}

}  // namespace

SoundMaster::SoundMaster(Main* main, bool enableLog, std::shared_ptr<plat::SoundOutput> output)
    : sm(std::make_shared<MySoundManager>(soundHost(main, std::move(output)))) {
    if (main) store_ = main->so;
    // Logging is switched on before the tables are registered, so it is already active during
    // registration.
    if (enableLog) sm->traceEnable();
    // Every asset's class name is its registered name.
    for (const Row& r : kEffects) sm->addSE(r.name, r.name, 0, 1, r.volume, true);
    for (const Row& r : kTracks) sm->addBGM(r.name, r.name, 0, BGM_LOOPS, r.volume);
}

void SoundMaster::muteSet() {
    // A store that has gone counts as 0, the same as a missing setting, and leaves both categories
    // on.
    auto so = store_.lock();
    const int ng = so ? so->data.get("soundNg").toInt() : 0;
    if (ng == 1) {
        sm->volOffBGM();
        sm->volOffSE();
    } else {
        sm->volOnBGM();
        sm->volOnSE();
    }
}

void SoundMaster::initMasterVolume() { sm->changeMasterVol(); }

// ---- SoundDG

void SoundDG::regist() {
    Main* main = Main::getInstance();
    // With no Main instance this clears the earlier registration.
    g_registered = main ? main->self<Main>() : nullptr;
}

void SoundDG::reset() { g_registered.reset(); }

// Looks up soundMaster on each call, so a replaced one is picked up without registering again. The
// result is a borrowed pointer, owned by Main; use it at once and do not store it.
SoundMaster* SoundDG::master() {
    auto main = g_registered.lock();
    return main ? main->soundMaster.get() : nullptr;
}

void SoundDG::setLoopFade(const std::string& name, double msec) {
    // Like the other calls below, this does nothing when no sound registry can be reached.
    if (auto* m = master()) m->sm->setLoopFedeBGM(name, msec);
}

void SoundDG::addBGM(const std::string& name, const std::string& soundClass, double startTime, int loops,
                     double volume, bool sugu) {
    // Goes straight to the manager, since SoundMaster itself has no method for adding sounds.
    if (auto* m = master()) m->sm->addBGM(name, soundClass, startTime, loops, volume, sugu);
}

void SoundDG::addSE(const std::string& name, const std::string& soundClass, double startTime, int loops,
                    double volume, bool sugu) {
    if (auto* m = master()) m->sm->addSE(name, soundClass, startTime, loops, volume, sugu);
}

void SoundDG::playSE(const std::string& name) {
    if (auto* m = master()) m->playSE(name);
}

void SoundDG::playBGM(const std::string& name) {
    if (auto* m = master()) m->playBGM(name);
}

void SoundDG::stopBGM() {
    if (auto* m = master()) m->stopBGM();
}

void SoundDG::stopSE(const std::string& name) {
    if (auto* m = master()) m->stopSE(name);
}

void SoundDG::playFadeBGM(const std::string& name) {
    // The fade length is fixed at 1000 here; a caller who needs another one has to use SoundMaster
    // directly.
    if (auto* m = master()) m->playFadeBGM(name, 1000);
}

void SoundDG::stopFadeBGM() {
    if (auto* m = master()) m->stopFadeBGM(1000);
}

namespace {
// Hands reset() to the static-reset facility, so that a registration from one run can be cleared
// before another.
const StaticReset kReset([] { SoundDG::reset(); });
}  // namespace

}  // namespace mofu
