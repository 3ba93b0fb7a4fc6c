#include "support/HeadlessPlayer.h"

#include "ads/AdManager.h"
#include "ads/InterAdMC.h"
#include "ads/VideoAdResult.h"
#include "support/VideoSim.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <sstream>

#include "Pop/BasePop.h"
#include "Pop/rewards/KanemochiPops.h"
#include "Pop/rewards/TakaraPops.h"
#include "field/SkillButtonMC.h"
#include "Scene/MainScene.h"
#include "kilnkit/utility/Random.h"
#include "runtime/DisplayObjectContainer.h"
#include "runtime/Runtime.h"
#include "shell/ButtonManager.h"
#include "shell/Main.h"
#include "shell/SceneController.h"
#include "state/Pro.h"
#include "state/Tables.h"
#include "support/DialoguePlayer.h"
#include "support/GameHarness.h"
#include "support/Harness.h"

namespace mofu::test {
namespace {

constexpr int FPS = 24;
constexpr double FRAME_MS = 1000.0 / FPS;
constexpr double HOUR_MS = 3600 * 1000.0;
// A popup whose buttons the player cannot reach in this long is shut by its flag.
constexpr int POPUP_PATIENCE_FRAMES = 24 * 20;
// No new area in this much play is a stall.
constexpr double PICKUP_PAUSE_MS = 3 * 60 * 1000.0;
constexpr double STALL_MS = 4 * HOUR_MS;

// A skill owned and off its cool-down: its button can be pressed.
bool skillReady(const Pro& p, std::size_t skill) { return p.getSkillStats[skill] == 1 && p.skillInterval[skill] <= 0; }

// The popups the player opens itself by tapping a chest or the rich man.
constexpr PopField PICKUP_POPUPS[] = {PopField::takaraKakuninPop, PopField::subTakaraKakuninPop, PopField::kanemochiPop,
                                      PopField::kanemochiKekkaPop};
// The buttons a player presses on a popup, the one that takes the reward or goes on first.
// The news report is paged by a tap on the whole report; the review question is answered "so-so", then "not now".
constexpr const char* POPUP_BUTTONS[] = {"useBtn",      "free_button",     "startBtn",        "okBtn", "pop_button_umidasu",
                                         "pop_tv_scenario", "review_maa", "review_yamatoku", "closeBtn"};

std::shared_ptr<rt::DisplayObject> findNamed(const std::shared_ptr<rt::DisplayObject>& root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name() == name && DialoguePlayer::shown(root)) return root;
    if (auto c = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(root))
        for (int i = 0; i < c->numChildren(); ++i)
            if (auto hit = findNamed(c->getChildAt(i), name)) return hit;
    return nullptr;
}

std::size_t countObjects(const rt::DisplayObject& o) {
    std::size_t n = 1;
    if (auto* c = dynamic_cast<const rt::DisplayObjectContainer*>(&o))
        for (int i = 0; i < c->numChildren(); ++i)
            if (auto child = c->getChildAt(i)) n += countObjects(*child);
    return n;
}

int badgeCount(const Pro& p) {
    int n = 0;
    for (int b = 1; b <= Pro::BADGE_MAX_2; ++b) n += p.getBadgeStats2[static_cast<size_t>(b)];
    return n;
}

}  // namespace

double medianOf(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto mid = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), mid, values.end());
    if (values.size() % 2) return *mid;
    return (*mid + *std::max_element(values.begin(), mid)) / 2;
}

HeadlessPlayer::HeadlessPlayer(GameHarness& harness, PlayStrategy strategy) : h_(harness), strategy_(strategy) {
    Random::seed(strategy_.seed);
}

HeadlessPlayer::~HeadlessPlayer() = default;

Pro& HeadlessPlayer::pro() { return *h_.main().pro; }

MainScene* HeadlessPlayer::scene() { return dynamic_cast<MainScene*>(h_.scenes().targetScene.get()); }

std::string HeadlessPlayer::where() const {
    return "town " + std::to_string(town_) + " area " + std::to_string(area_) + (ed_ ? " (endless)" : "");
}

bool HeadlessPlayer::playUntil(const std::function<bool(const Pro&)>& done) {
    const double limit = strategy_.maxPlayHours * HOUR_MS;
    while (playMs_ < limit) {
        if (done(pro())) {
            return true;
        }
        if (MainScene* s = scene()) {
            playFrame(*s);
        } else if (frame_ % 6 == 0 && !tapObject(h_.find("anime_title/startButton"))) {
            tapObject(h_.find("anime_title"));
        }
        // A finger lifts after its tap: with no pointer left on the glass no frame looks for what it is over.
        if (h_.runtime().stage().pointerPresent()) h_.runtime().pointerLeave();
        h_.step();
        ++frame_;
        playMs_ += FRAME_MS;
        sessionMs_ += FRAME_MS;
        watchHeals();
        track();
        if (playMs_ >= nextSampleMs_) sample();
        if (playMs_ - areaStartMs_ > STALL_MS) return false;
    }
    return false;
}

void HeadlessPlayer::playFrame(MainScene& s) {
    // A simulated advert over the game (an interstitial, or a video a button asked for): this player
    // watches none, so it stops or closes it at once.
    if (VideoSim video(h_); video.showing()) {
        video.end(VideoAdResult::canceled);
        return;
    }
    // The static interstitial (on return, or after a minute without input) goes with its button.
    if (auto& ads = h_.main().adManager; ads && ads->isShownInterAdMC()) {
        tapObject(ads->interAdMC()->closeButton());
        return;
    }
    if (s.isOpen(PopField::kaiwaBoxPop)) {
        // A chest or the rich man tapped just as the story began stands over its dialogue: it goes first.
        if (answerPopups(s, PICKUP_POPUPS)) return;
        if (!dialogue_ || dialogueScene_ != &s) {
            dialogue_ = std::make_unique<DialoguePlayer>(h_, s);
            dialogueScene_ = &s;
        }
        dialogue_->act();
        return;
    }
    if (answerPopups(s)) return;
    if (sessionMs_ >= strategy_.sessionMinutes * 60000) {
        sessionMs_ = 0;
        const double awayMs = strategy_.awayHours * HOUR_MS, backInMs = squadSecondsAway() * 1000;
        h_.systemPause(awayMs);
        // Its cool-down runs on while the window is away: a squad due back then is waiting at the return.
        if (backInMs > 0 && backInMs < awayMs) squadBackWhileAwayMs_ = playMs_ - (awayMs - backInMs);
        return;
    }
    const auto every = static_cast<std::uint64_t>(std::max(1.0, std::round(24 / strategy_.tapsPerSecond)));
    if (frame_ % every == 0 && tapObject(h_.find("MainScene/main_footer/summonButton"))) ++summonTaps_;
    if (frame_ % 24 == 0 && pro().tutoStat >= 5) {
        if (tapPickups(s)) return;
        useSkills(s);
        shop();
        buyBadges();
        if (strategy_.claims) claim();
    }
}

bool HeadlessPlayer::tapObject(const std::shared_ptr<rt::DisplayObject>& o) {
    if (!o || !DialoguePlayer::shown(o)) return false;
    const auto at = Harness::pointOn(h_.runtime(), *o);
    if (!at) return false;
    h_.tapAt(*at);
    return true;
}

// The open popups get the button a player would press, a few frames apart as a finger goes: on the top
// one, which is the one whose button the hit test reaches.
bool HeadlessPlayer::answerPopups(MainScene& s, std::span<const PopField> only) {
    std::vector<std::shared_ptr<BasePop>> open;
    for (int f = 0; f < kPopFieldCount; ++f) {
        const auto field = static_cast<PopField>(f);
        if (field == PopField::kaiwaBoxPop) continue;
        if (!only.empty() && std::find(only.begin(), only.end(), field) == only.end()) continue;
        if (auto pop = s.popup(field); pop && !pop->closing()) open.push_back(pop);
        else if (pop) return true;  // one closes: wait for it
    }
    if (open.empty()) {
        popupFrames_ = 0;
        return false;
    }
    if (++popupFrames_ > POPUP_PATIENCE_FRAMES) {
        open.back()->buttonFlg = BasePop::BTN_FLG_CLOSE;
        ++forcedCloses_;
        if (std::getenv("MOFU_PLAYER_TRACE")) std::fprintf(stderr, "forced close of %s\n", open.back()->name().c_str());
        popupFrames_ = 0;
        return true;
    }
    if (frame_ % 6 != 0) return true;
    for (const char* name : POPUP_BUTTONS)
        for (const auto& pop : open)
            if (tapObject(findNamed(pop, name))) return true;
    // The footer's panels (upgrades, badges) close by the footer's cross, which also gives the skill
    // buttons back; shut by their flag they would leave them hidden until the scene is built again.
    tapObject(s.main_button_batsu);
    return true;
}

bool HeadlessPlayer::tapPickups(MainScene& s) {
    // A chest that asks for a video is closed unopened: it is looked at again a few minutes later.
    if (playMs_ - pickupAtMs_ < PICKUP_PAUSE_MS) return false;
    for (const std::shared_ptr<rt::DisplayObject>& o : {std::static_pointer_cast<rt::DisplayObject>(s.takara),
                                                        std::static_pointer_cast<rt::DisplayObject>(s.subTakara),
                                                        std::static_pointer_cast<rt::DisplayObject>(s.kanemochi)})
        if (tapObject(o)) {
            pickupAtMs_ = playMs_;
            return true;
        }
    return false;
}

void HeadlessPlayer::useSkills(MainScene& s) {
    Pro& p = pro();
    for (int n = 1; n <= Pro::SKILL_MAX; ++n) {
        const auto i = static_cast<size_t>(n);
        if (!skillReady(p, i) || !s.skillButtonVec[i] || s.skillButtonVec[i]->lockFlg) continue;
        if (tapObject(s.skillButtonVec[i])) return;
    }
}

// Hatches every egg it can pay for, then buys the cheapest level-up or rank-up while the coins last.
void HeadlessPlayer::shop() {
    Pro& p = pro();
    for (int k = 1; k <= Pro::NIWATORI_GET_MAX; ++k) {
        const auto i = static_cast<size_t>(k);
        if (p.getNiwatoriStats[i] == 1 && p.money >= p.dataTables->getNiwatoriDataPrice(k) && p.addNiwatori(k)) {
            p.addNiwatoriRank(k);
            p.addNiwatoriLevels(k);
        }
    }
    // A cost takes a step per level to work out: each is worked out once and again only after its purchase.
    std::array<double, Pro::NIWATORI_GET_MAX + 1> cost{};
    auto price = [&](int k) {
        const auto i = static_cast<size_t>(k);
        const bool buyable = p.getNiwatoriStats[i] == 2 && p.getNiwatoriLevels[i] < Pro::NIWATORI_LEVEL_MAX;
        cost[i] = buyable ? p.getNiwatoriCost(k) : -1;
    };
    for (int k = 1; k <= Pro::NIWATORI_GET_MAX; ++k) price(k);
    for (int guard = 0; guard < 10000; ++guard) {
        int cheapest = 0;
        for (int k = 1; k <= Pro::NIWATORI_GET_MAX; ++k) {
            const auto i = static_cast<size_t>(k);
            if (cost[i] >= 0 && (!cheapest || cost[i] < cost[static_cast<size_t>(cheapest)])) cheapest = k;
        }
        if (!cheapest || p.money < cost[static_cast<size_t>(cheapest)]) return;
        if (!p.addNiwatoriLevels(cheapest) && !p.addNiwatoriRank(cheapest)) return;
        price(cheapest);
    }
}

void HeadlessPlayer::buyBadges() {
    Pro& p = pro();
    while (p.canBuyBadge2(badgeCount(p) + 1)) {
        p.addBadge2(badgeCount(p) + 1);
        p.addBadge(Pro::BADGE_NIWATORI_SPAWN_NO);
        p.addBadgeLevels(Pro::BADGE_NIWATORI_SPAWN_NO);
    }
}

// Daily missions, goal chains and the goal total bonus, as the list's claim buttons pay them.
void HeadlessPlayer::claim() {
    Pro& p = pro();
    const int t = p.selectFieldKey, a = p.selectAreaKey;
    if (!((t > 1 && a > 10) || t >= 3 || p.ed)) return;
    auto pay = [&](const std::string& type, int row) {
        const std::string& code = p.dataTables->getMissionDataRewardCode(row);
        if (code == "subcoin") p.addRankUpItem(p.missionRewardNum(type, row));
        else if (code == "coin") p.addMoney(p.getEnemyMoneyStatus(t, a, true));
    };
    for (bool more = true; more;) {
        more = false;
        for (int row = 1; row <= Pro::DAILY_MAX; ++row) {
            if (p.todayDailyNos[static_cast<size_t>(row)] != 0 ||
                p.dailyCurrent(p.dataTables->getMissionDataNaiyouCode(row)) < p.dataTables->getMissionDataProgress(row))
                continue;
            pay("daily", row);
            p.addChallenge("complete");
            p.dailyRewardGet(row);
            more = true;
        }
        for (int c = 1; c <= Pro::MOKUHYOU_MAX; ++c) {
            if (p.mokuhyouNos[static_cast<size_t>(c)] >= Pro::mokuhyouProgressMaxCountList[static_cast<size_t>(c)]) continue;
            const int row = p.mokuhyouCurrentRow(c);
            if (p.mokuhyouCurrent(p.dataTables->getMissionDataNaiyouCode(row)) < p.dataTables->getMissionDataProgress(row))
                continue;
            pay("achievement", row);
            p.addChallenge("mokuhyou_complete");
            p.mokuhyouRewardGet(c);
            more = true;
        }
        while (p.mokuhyouTotalBonusDue()) {
            ++p.mokuhyouUketoriCount;
            p.addRankUpItem(Pro::MOKUHYOU_TOTAL_REWARD);
        }
    }
}

// Seconds until the chick squad is back: its effect, then its cool-down; 0 when it is ready or not owned.
double HeadlessPlayer::squadSecondsAway() {
    Pro& p = pro();
    const auto squad = static_cast<size_t>(Pro::SKILL_HIYOKO);
    if (p.getSkillStats[squad] != 1 || p.skillInterval[squad] <= 0) return 0;
    const bool inEffect = p.skillIntervalStat[squad] == 1;
    return p.skillInterval[squad] + (inEffect ? p.dataTables->getSkillDataCoolTime(Pro::SKILL_HIYOKO) : 0);
}

// Sums what the chickens strike off the group from their first strike to its fall: only damage lowers
// its HP between two frames, so a fall of the HP is damage and a rise is a heal. Notes too when the chick
// squad is back, its skill ready again.
void HeadlessPlayer::watchHeals() {
    const Pro& p = pro();
    const double hp = p.selectEnemyHP;
    if (groupHp_ > 0 && hp < groupHp_) {
        if (damage_ == 0) firstStrikeMs_ = playMs_;
        damage_ += groupHp_ - std::max(hp, 0.0);  // the last blow too
        if (hp <= 0) fallMs_ = playMs_;
    }
    if (groupHp_ > 0 && hp > groupHp_ && damage_ > 0) ++heals_;
    if (p.selectEnemyInitialHP > 0 && hp > 0 && damage_ > 0) ++groupFrames_;
    groupHp_ = hp;
    const bool ready = skillReady(p, Pro::SKILL_HIYOKO);
    if (ready && !squadReady_) {
        squadReturnMs_ = squadBackWhileAwayMs_.value_or(playMs_);
        squadReturnEnded_ = false;
        if (p.ed == 0) ++squadReturns_;
    }
    if (ready) squadBackWhileAwayMs_.reset();  // a squad due back while away is ready on the first frames after
    squadReady_ = ready;
}

void HeadlessPlayer::track() {
    const Pro& p = pro();
    if (town_ == 0) {
        town_ = p.selectFieldKey, area_ = p.selectAreaKey, ed_ = p.ed;
        current_ = {town_, ed_ != 0};
        return;
    }
    if (p.selectAreaKey != area_ || p.selectFieldKey != town_ || p.ed != ed_) {
        const double minutes = (playMs_ - areaStartMs_) / 60000;
        if (minutes > current_.slowestAreaMinutes) current_.slowestAreaMinutes = minutes, current_.slowestArea = area_;
        AreaReport area{town_, area_, ed_ != 0};
        area.minutes = minutes;
        const bool last = area_ == p.dataTables->getMapDataAreaNum(town_);
        area.kind = last                                  ? AreaKind::lastBoss
                    : area_ % p.getBossSyutugen(town_) == 0 ? AreaKind::boss
                    : area_ % 5 == 0                        ? AreaKind::heal
                                                            : AreaKind::ordinary;
        if (firstStrikeMs_ >= 0) {
            area.fightMinutes = ((fallMs_ >= firstStrikeMs_ ? fallMs_ : playMs_) - firstStrikeMs_) / 60000;
            area.fightFrames = static_cast<int>(groupFrames_) + 1;
        }
        area.heals = heals_;
        if (squadReturnMs_) area.sinceSquadS = (playMs_ - *squadReturnMs_) / 1000;
        if (!ed_ && area.squadEnded() && !squadReturnEnded_)
            squadReturnEnded_ = true, ++squadReturnsThatEnded_;
        if (area_ % 5 == 0 && damage_ > 0) {
            const double heal = Pro::recoveryShare(last ? 2 : area_ % p.getBossSyutugen(town_) == 0 ? 1 : 0) *
                                pro().getEnemyStatus(town_, area_);
            const auto frames = static_cast<double>(std::max<std::uint64_t>(groupFrames_, 1));
            const double periods = frames / Pro::recoveryPeriodFrames(town_, FPS);
            area.damagePerHeal = damage_ / periods / heal;
            if (last && !ed_) {
                current_.lastBossMinutes = area.fightMinutes, current_.lastBossDamagePerHeal = area.damagePerHeal;
                current_.lastBossHeals = heals_, current_.lastBossFrames = area.fightFrames;
            }
        }
        // After the last boss the area counter runs one past the town while its clear is shown: no area.
        if (ed_ || area_ <= p.dataTables->getMapDataAreaNum(town_)) areas_.push_back(area);
        damage_ = 0, groupFrames_ = 0, heals_ = 0, firstStrikeMs_ = fallMs_ = -1;
        if (std::getenv("MOFU_PLAYER_TRACE"))
        {
            int top = 1;
            for (int k = 1; k <= Pro::NIWATORI_GET_MAX; ++k)
                if (p.getNiwatoriStats[static_cast<size_t>(k)] == 2) top = k;
            std::fprintf(stderr,
                         "%d-%d %.1f min (%.2f h) fight %.2f min %d frames %d heals squad %.0f s money %.3g diamonds %d "
                         "forced %d top %d lv %d badges %d attack %.3g damage/heal %.2f\n",
                         town_, area_, minutes, playHours(), area.fightMinutes, area.fightFrames, area.heals,
                         area.sinceSquadS, p.money, p.rankUpItem, forcedCloses_, top,
                         p.getNiwatoriLevels[static_cast<size_t>(top)], badgeCount(p), pro().getAllAttack(),
                         area.damagePerHeal);
        }
        areaStartMs_ = playMs_;
        area_ = p.selectAreaKey;
    }
    if (p.selectFieldKey != town_ || p.ed != ed_) {
        current_.hours = (playMs_ - townStartMs_) / HOUR_MS;
        current_.money = p.money;
        current_.diamonds = p.rankUpItem;
        towns_.push_back(current_);
        std::fprintf(stderr, "town %d%s cleared: %.2f h, slowest area %d %.1f min, money %.4g, diamonds %d\n",
                     current_.town, current_.endless ? " (endless)" : "", current_.hours, current_.slowestArea,
                     current_.slowestAreaMinutes, current_.money, current_.diamonds);
        town_ = p.selectFieldKey, ed_ = p.ed;
        current_ = {town_, ed_ != 0};
        townStartMs_ = playMs_;
        sample();
    }
}

void HeadlessPlayer::sample() {
    nextSampleMs_ = playMs_ + HOUR_MS;
    auto& r = h_.runtime();
    SoakSample s;
    s.playHours = playHours();
    s.town = town_;
    s.endless = ed_ != 0;
    s.displayObjects = countObjects(r.stage());
    s.timers = r.timers().size();
    s.enterFrame = r.enterFrame().size();
    s.clicks = h_.main().buttonManager ? h_.main().buttonManager->buttonCount() : 0;
    // The harness keeps every console line; a long run would hold them all, so they go at each look.
    s.logLines = h_.log().lines().size();
    h_.log().clear();
    // So do the recording fakes' records of every sound, request and extension call.
    s.records = h_.sound().plays().size() + h_.http().requests().size() + h_.extensions().calls().size();
    h_.sound().clearRecord();
    h_.http().forgetSettled();
    h_.extensions().clear();
    s.rssMb = rssMb();
    soak_.push_back(s);
    if (std::getenv("MOFU_PLAYER_TRACE"))
        std::fprintf(stderr, "soak %.2f h town %d: objects %zu timers %zu enter-frame %zu clicks %zu log %zu records %zu rss %.1f MB\n",
                     s.playHours, s.town, s.displayObjects, s.timers, s.enterFrame, s.clicks, s.logLines, s.records, s.rssMb);
}

std::filesystem::path HeadlessPlayer::memoryFolder() {
    std::error_code ec;
    return std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "";
}

double HeadlessPlayer::rssMb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024;
    return 0;
}

std::string HeadlessPlayer::townCsv(const std::vector<TownReport>& towns) {
    std::ostringstream out;
    out << "town,endless,hours,slowest_area,slowest_area_minutes,money,diamonds,last_boss_minutes,last_boss_damage_per_heal,"
           "last_boss_heals,last_boss_frames\n";
    for (const auto& t : towns)
        out << t.town << ',' << t.endless << ',' << t.hours << ',' << t.slowestArea << ',' << t.slowestAreaMinutes << ','
            << t.money << ',' << t.diamonds << ',' << t.lastBossMinutes << ',' << t.lastBossDamagePerHeal << ','
            << t.lastBossHeals << ',' << t.lastBossFrames << '\n';
    return out.str();
}

std::string HeadlessPlayer::areaCsv(const std::vector<AreaReport>& areas) {
    static constexpr const char* KINDS[] = {"ordinary", "heal", "boss", "last_boss"};
    std::ostringstream out;
    out << "town,endless,area,kind,minutes,fight_minutes,fight_frames,heals,damage_per_heal,since_squad_s\n";
    for (const auto& a : areas)
        out << a.town << ',' << a.endless << ',' << a.area << ',' << KINDS[static_cast<int>(a.kind)] << ',' << a.minutes
            << ',' << a.fightMinutes << ',' << a.fightFrames << ',' << a.heals << ',' << a.damagePerHeal << ','
            << a.sinceSquadS << '\n';
    return out.str();
}

std::string HeadlessPlayer::soakCsv(const std::vector<SoakSample>& samples) {
    std::ostringstream out;
    out << "play_hours,town,endless,display_objects,timers,enter_frame,clicks,log_lines,rss_mb\n";
    for (const auto& s : samples)
        out << s.playHours << ',' << s.town << ',' << s.endless << ',' << s.displayObjects << ',' << s.timers << ','
            << s.enterFrame << ',' << s.clicks << ',' << s.logLines << ',' << s.rssMb << '\n';
    return out.str();
}

}  // namespace mofu::test
