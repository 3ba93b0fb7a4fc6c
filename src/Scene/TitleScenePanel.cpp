// The title scene's developer panel: twelve buttons that put the game into a wanted state before the
// main scene is entered. Registered in every build; shown and reachable only in debug builds.
#include <cmath>

#include "Scene/StageSnapshot.h"
#include "Scene/TitleScene.h"
#include "ads/AdManager.h"
#include "kilnkit/core/Log.h"
#include "platform/Files.h"
#include "runtime/Event.h"
#include "common/BaseSharedObject.h"
#include "savedata/DataBackup.h"
#include "shell/BalanceTools.h"
#include "shell/MyClickManager.h"
#include "shell/SceneController.h"
#include "state/Pro.h"

namespace mofu {
namespace {

constexpr const char* kLogName = "TitleScene";

// Writes value to the indices from..to, both included, clipped to the vector. With five entries, a
// range of 3 to 10 writes only 3 and 4, so callers can pass a game maximum without checking the
// saved array's length.
void fill(std::vector<int>& v, int from, int to, int value) {
    for (int i = from; i <= to && i < static_cast<int>(v.size()); ++i)
        if (i >= 0) v[static_cast<size_t>(i)] = value;
}

// Index 0 is left alone. An empty vector gives an end of -1, so nothing is written.
void fillFrom1(std::vector<int>& v, int value) { fill(v, 1, static_cast<int>(v.size()) - 1, value); }

// An index outside the vector is ignored and does not grow it.
void set(std::vector<int>& v, int i, int value) { fill(v, i, i, value); }

}  // namespace

// Null for a name that is not in PANEL_NAMES, and also when that button's clip was not found.
std::shared_ptr<rt::MovieClip> TitleScene::panelButton(std::string_view name) const {
    for (std::size_t i = 0; i < PANEL_BUTTONS; ++i)
        if (PANEL_NAMES[i] == name) return panel[i];
    return nullptr;
}

void TitleScene::registerPanel() {
    using Handler = void (TitleScene::*)();
    // Paired with PANEL_NAMES by index only: entry 10 is cmButton and onCmButton, entry 11
    // autoPlayButton and onAutoPlayDay1Button. Adding or moving a button means changing both lists
    // in the same way.
    static constexpr std::array<Handler, PANEL_BUTTONS> handlers = {
        &TitleScene::onResetButton,     &TitleScene::onMoneyMaxButton,    &TitleScene::onNiwatoriAllButton,
        &TitleScene::onEnemyAllButton,  &TitleScene::onTutSkipButton,     &TitleScene::onHouchiResetButton,
        &TitleScene::onEdKakuninButton, &TitleScene::onSkillAllButton,    &TitleScene::onItemAllButton,
        &TitleScene::onMoveFieldButton, &TitleScene::onCmButton,          &TitleScene::onAutoPlayDay1Button};
    if (!ctx().clicks) return;
    const auto me = self<TitleScene>();
    for (std::size_t i = 0; i < PANEL_BUTTONS; ++i) {
        if (!panel[i]) continue;
        const Handler h = handlers[i];
        ctx().clicks->addEventListener(panel[i], rt::bindWeak(me, [h](TitleScene& s, rt::MouseEvent&) { (s.*h)(); }));
    }
}

void TitleScene::setPanelX(double x) {
    for (auto& b : panel)
        if (b) b->setX(x);
}

void TitleScene::placePanel() {
    const bool debug = ctx().debug;
    if (debug) updateCmButton();
    // Position and visibility are both set, so in release builds a button is hidden as well as
    // moved away.
    setPanelX(debug ? PANEL_X_SHOWN : PANEL_X_RELEASE);
    for (auto& b : panel)
        if (b) b->setVisible(debug);
}

void TitleScene::updateCmButton() {
    auto cm = panelButton("cmButton");
    // Half transparent while the video ads are being skipped, fully opaque otherwise.
    if (cm && ctx().ads) cm->setAlpha(ctx().ads->isVideoAdSkipMode() ? 0.5 : 1);
}

void TitleScene::setMoveFieldLabel() {
    if (moveField_text && ctx().pro) moveField_text->setText(MOVE_FIELD_LABEL + std::to_string(ctx().pro->selectFieldKey));
}

std::string TitleScene::getStageData(int stageNo) const {
    if (!ctx().debug || !ctx().files) return {};
    // Town 1 also ends here; onMoveFieldButton counts on that empty result to set the town up
    // itself.
    if (stageNo < StageSnapshot::FIRST_TOWN || stageNo > StageSnapshot::LAST_TOWN) return {};
    return StageSnapshot::freshen(StageSnapshot::read(*ctx().files, stageNo), stageNo, ctx().epochMs());
}

std::string TitleScene::getEdKakuninData() const {
    if (!ctx().debug || !ctx().files) return {};
    return StageSnapshot::freshen(StageSnapshot::read(*ctx().files, StageSnapshot::ENDING), StageSnapshot::ENDING,
                                  ctx().epochMs());
}

void TitleScene::loadSnapshot(const std::string& json) {
    const GameContext& c = ctx();
    // Imported without its flush, so the old game state's flush hook cannot write its arrays over the
    // snapshot: the new game state takes the hook, then the store is flushed.
    if (!DataBackup::importFromJson(json, false)) {
        // A failed import ends here: the game state is not rebuilt and the title is not entered
        // again.
        Log::logWarning(kLogName, "loadSnapshot() @ スナップショットを取り込めません");
        return;
    }
    if (c.renewGameState) c.renewGameState();
    if (c.store) c.store->flush();
    // Enters the title again, where the constructor reads the stage label from the new game state.
    if (c.scenes) c.scenes->toScene(SceneClass::of<TitleScene>());
}

void TitleScene::onResetButton() {
    const GameContext& c = ctx();
    // The game state and the store are both required, since the reset works on the two together;
    // the balance tools, the renewal and the scene change are optional.
    if (!c.pro || !c.store) return;
    c.pro->initStart();
    c.store->flush();
    c.pro->dataSave();
    SaveMap& data = c.store->data;
    // These counters are set straight in the store's map, after dataSave and before the second
    // flush, which writes them out.
    for (const char* key : {"System.PlayTimeSec", "System.ISCount", "System.RVCount"}) data.set(key, 0);
    c.store->flush();
    if (c.balance) {
        c.balance->resetPlayData();
        c.balance->setUp();
    }
    // Last of the data steps, so the new game state is built from the store once it has been
    // reset.
    if (c.renewGameState) c.renewGameState();
    if (c.scenes) c.scenes->toScene(SceneClass::of<TitleScene>());
}

void TitleScene::onMoneyMaxButton() {
    if (Pro* p = ctx().pro.get()) {
        p->addMoney(Pro::MONEY_MAX);
        p->addRankUpItem(Pro::RANKUPITEM_MAX);
    }
}

void TitleScene::onNiwatoriAllButton() {
    Pro* p = ctx().pro.get();
    if (!p) return;
    // Stats start at 3, leaving entries 1 and 2 as they are, while ranks and levels start at 1.
    // Levels already raised drop back to 1.
    fill(p->getNiwatoriStats, 3, Pro::NIWATORI_GET_MAX, 2);
    fill(p->getNiwatoriRanks, 1, Pro::NIWATORI_GET_MAX, 1);
    fill(p->getNiwatoriLevels, 1, Pro::NIWATORI_GET_MAX, 1);
}

void TitleScene::onEnemyAllButton() {
    if (Pro* p = ctx().pro.get()) fillFrom1(p->knockDownEnemyNum, 1);
}

void TitleScene::onTutSkipButton() {
    Pro* p = ctx().pro.get();
    if (!p) return;
    set(p->getNiwatoriStats, 2, 2);
    set(p->getNiwatoriRanks, 2, 1);
    set(p->getNiwatoriLevels, 1, 5);
    set(p->getNiwatoriLevels, 2, 1);
    p->selectAreaKey = 3;
    p->money = 48.915495;
    // Far past the tutorial steps tested when a dialogue ends: of those tests only the one for 5
    // and above matches, which clears the stop flags.
    p->tutoStat = 999;
    p->rankUpItem = 4;
    p->mokuhyouMapClearCount = 2;
    p->mokuhyouGetNiwatoriCount = 1;
}

void TitleScene::onHouchiResetButton() {
    const GameContext& c = ctx();
    // The time goes straight into the store's map, while the intervals below are changed on the
    // live game state.
    if (c.store) c.store->data.set("chudanTimeMoney", 0);
    Pro* p = c.pro.get();
    if (!p) return;
    p->takaraInterval = p->subTakaraInterval = p->kanemochiInterval = p->gachaInterval = 0;
    fillFrom1(p->skillInterval, 0);
}

void TitleScene::onEdKakuninButton() {
    const std::string json = getEdKakuninData();
    // Empty when the save could not be read or parsed, or outside debug builds; the current save
    // is then left untouched.
    if (json.empty()) return;
    loadSnapshot(json);
}

void TitleScene::onSkillAllButton() {
    Pro* p = ctx().pro.get();
    if (!p) return;
    fillFrom1(p->getBadgeStats, 1);
    fillFrom1(p->getBadgeLevels, 1);
}

void TitleScene::onItemAllButton() {
    if (Pro* p = ctx().pro.get()) fillFrom1(p->itemList, Pro::ITEM_COUNT_MAX);
}

void TitleScene::onMoveFieldButton() {
    Pro* p = ctx().pro.get();
    if (!p) return;
    // Steps through the towns in a ring: 9 goes to 10, and 10 gives 11, which wraps to 1.
    int town = p->selectFieldKey + 1;
    if (town > StageSnapshot::LAST_TOWN) town = 1;
    const std::string json = getStageData(town);
    // Checked before selectFieldKey changes, so a missing snapshot leaves both the town and its
    // label as they were.
    if (town != 1 && json.empty()) {
        Log::logWarning(kLogName, "onMoveFieldButton() @ ステージ" + std::to_string(town) + "のデータがないため移動しません");
        return;
    }
    p->selectFieldKey = town;
    setMoveFieldLabel();
    // The snapshot carries the same town in its own selectFieldKey, so the choice survives the
    // renewal of the game state.
    if (!json.empty()) {
        loadSnapshot(json);
        return;
    }
    // Town 1 has no snapshot: the state just after the opening, set up in place.
    fill(p->getNiwatoriStats, 2, Pro::NIWATORI_GET_MAX, 1);
    set(p->getNiwatoriStats, 2, 2);
    set(p->getNiwatoriRanks, 2, 1);
    set(p->getNiwatoriLevels, 1, 5);
    // Like the fills above, this overwrites what was already earned: every badge stat from 1 to
    // BADGE_MAX goes back to 1.
    fill(p->getBadgeStats, 1, Pro::BADGE_MAX, 1);
    p->badgeTutoStat = 1;
    fill(p->getSkillStats, 1, Pro::SKILL_MAX, 1);
    p->selectAreaKey = 1;
    p->selectEnemyHP = 0;
    p->tutoStat = 999;
}

void TitleScene::onCmButton() {
    // The mode is read back when the button is redrawn, so its look follows the ad manager's real
    // state.
    if (AdManager* ads = ctx().ads.get()) ads->enableVideoAdSkipMode(!ads->isVideoAdSkipMode());
    updateCmButton();
}

void TitleScene::onAutoPlayDay1Button() {
    if (ctx().balance) ctx().balance->autoPlay(10);
}

}  // namespace mofu
