#include "Scene/PopSlots.h"

#include "Scene/MainScene.h"

namespace mofu {
namespace {

using F = PopField;
using L = SceneLayer;
constexpr unsigned B = BLOCKS_BATTLE, S = PAUSES_SKILLS, I = HOLDS_IDLE, R = HOLDS_REVIEW;
constexpr auto close = &MainScene::routeClose;

constexpr PopSlot pop(std::string_view name, F f, L layer, unsigned lists, const char* closeSE = nullptr,
                      void (MainScene::*route)(BasePop&, int) = close, void (MainScene::*teardown)(BasePop&) = nullptr) {
    return PopSlot{name, f, layer, lists, closeSE, route, teardown, nullptr};
}
// A state step; a null step belongs to a popup nothing in the game builds.
constexpr PopSlot state(std::string_view name, void (MainScene::*step)()) {
    return PopSlot{name, F::None, L::pop_dummy, 0, nullptr, nullptr, nullptr, step};
}

// The fixed order of the driver. A popup added later is one row here.
const std::array<PopSlot, kDriverSteps> kOrder = {{
    pop("hojuPop", F::hojuPop, L::pop_dummy, 0, nullptr, &MainScene::routeHoju),
    pop("kyoukaNiwatoriPop", F::kyoukaNiwatoriPop, L::pop_footer_dummy, I | R, nullptr, &MainScene::routeKyoukaNiwatori),
    pop("kyoukaSkillPop", F::kyoukaSkillPop, L::pop_footer_dummy, I | R, nullptr, &MainScene::routeKyoukaSkill),
    pop("kyoukaBadgePop", F::kyoukaBadgePop, L::pop_footer_dummy, I | R),
    pop("kyoukaItemPop", F::kyoukaItemPop, L::pop_footer_dummy, I | R),
    pop("itemUsedPop", F::itemUsedPop, L::pop_dummy, B | I),
    pop("kyoukaKaihatusKakuninPop", F::kyoukaKaihatusKakuninPop, L::pop_dummy, 0, nullptr, &MainScene::routeKaihatsuKakunin),
    pop("kyoukaRewardKaihatsuKakuninPop", F::kyoukaRewardKaihatsuKakuninPop, L::pop_dummy, 0, nullptr,
        &MainScene::routeRewardKaihatsuKakunin),
    pop("skillKaihatusKakuninPop", F::skillKaihatusKakuninPop, L::pop_dummy, 0, nullptr, &MainScene::routeBadgeKakunin),
    pop("skillUsePop", F::skillUsePop, L::pop_dummy, B | S, nullptr, &MainScene::routeSkillUse),
    pop("skillUngetPop", F::skillUngetPop, L::pop_dummy, 0),
    pop("skillOpnePop", F::skillOpnePop, L::pop_dummy, B, nullptr, close, &MainScene::teardownSkillOpen),
    pop("rankupKakuninPop", F::rankupKakuninPop, L::pop_dummy, 0, nullptr, &MainScene::routeRankupKakunin),
    pop("newEggPop", F::newEggPop, L::pop_dummy, B | S, nullptr, &MainScene::routeNewEgg, &MainScene::teardownNewEgg),
    pop("kyoukaNewMofuPop", F::kyoukaNewMofuPop, L::pop_rectan_dummy, B | S, nullptr, &MainScene::routeNewMofu),
    pop("rankupPop", F::rankupPop, L::pop_rectan_dummy, B, "SE_button_ok"),
    pop("badgePop", F::badgePop, L::pop_rectan_dummy, B | S, nullptr, &MainScene::routeBadgeReveal),
    pop("newSkillPop", F::newSkillPop, L::pop_dummy, B, nullptr, &MainScene::routeNewSkill),
    pop("zukanPop", F::zukanPop, L::pop_dummy, B | I, nullptr, &MainScene::routeZukan),
    pop("newsPop", F::newsPop, L::pop_dummy, B | S | I | R),
    pop("nextAreaPop", F::nextAreaPop, L::pop_dummy, B | S | I, nullptr, &MainScene::routeNextArea),
    pop("kaiwaBoxPop", F::kaiwaBoxPop, L::pop_kaiwa_dummy, B | S | I, nullptr, &MainScene::routeKaiwaBox,
        &MainScene::teardownKaiwaBox),
    pop("kyoukaLvupKakuninPop", F::kyoukaLvupKakuninPop, L::pop_dummy, 0, nullptr, &MainScene::routeKyoukaLvupKakunin),
    pop("takaraKakuninPop", F::takaraKakuninPop, L::pop_dummy, I, nullptr, &MainScene::routeTakaraKakunin),
    pop("subTakaraKakuninPop", F::subTakaraKakuninPop, L::pop_dummy, I, nullptr, &MainScene::routeTakaraKakunin),
    pop("kanemochiPop", F::kanemochiPop, L::pop_dummy, B, nullptr, &MainScene::routeKanemochi),
    pop("kanemochiKekkaPop", F::kanemochiKekkaPop, L::pop_dummy, B | S | I, nullptr,
        &MainScene::routeKanemochiKekka),
    pop("skillResetPop", F::skillResetPop, L::pop_dummy, 0, nullptr, &MainScene::routeSkillReset),
    pop("zissekeHoushuPop", F::zissekeHoushuPop, L::pop_dummy, I, "SE_button_ok", close, &MainScene::teardownZissekiHoushu),
    pop("kyoukaLvupPop", F::kyoukaLvupPop, L::pop_dummy, 0, nullptr, &MainScene::routeKyoukaLvup),
    pop("townListKounyuKakuninPop", F::townListKounyuKakuninPop, L::pop_dummy, 0, nullptr,
        &MainScene::routeTownListKounyuKakunin),
    pop("townListNewSetsubiPop", F::townListNewSetsubiPop, L::pop_dummy, 0),
    pop("townListPop", F::townListPop, L::pop_dummy, 0, nullptr, &MainScene::routeTownList),
    pop("townListDetailPop", F::townListDetailPop, L::pop_header_dummy, 0),
    pop("bossDetaPop", F::bossDetaPop, L::pop_dummy, B),
    pop("noAdPop", F::noAdPop, L::pop_dummy, B),
    pop("gachaPop", F::gachaPop, L::pop_dummy, B | I, nullptr, &MainScene::routeGacha),
    pop("gachaResultPop", F::gachaResultPop, L::pop_dummy, B | I, nullptr, &MainScene::routeGachaResult),
    pop("gachaRainbowPop", F::gachaRainbowPop, L::pop_dummy, 0, nullptr, &MainScene::routeGachaRainbow),
    pop("bossWinPop", F::bossWinPop, L::pop_rectan_dummy, B | S | I, nullptr, &MainScene::routeBossWin),
    pop("opNamePop", F::opNamePop, L::pop_dummy, 0),
    pop("worldMapPop", F::worldMapPop, L::pop_dummy, B | S),
    pop("zissekiPop", F::zissekiPop, L::pop_dummy, I, nullptr, &MainScene::routeZisseki),
    pop("menuPop", F::menuPop, L::pop_dummy, B, nullptr, &MainScene::routeMenu),
    pop("linePop", F::linePop, L::pop_dummy, 0, nullptr, &MainScene::routeLine),
    pop("reviewPop", F::reviewPop, L::pop_dummy, B, nullptr, &MainScene::routeReview),
    pop("sharePop", F::sharePop, L::pop_share_dummy, 0, nullptr, &MainScene::routeShare),
    pop("share2Pop", F::share2Pop, L::pop_share_dummy, 0, nullptr, &MainScene::routeShare),
    pop("setteiHelpPop", F::setteiHelpPop, L::pop_help_dummy, B, nullptr, &MainScene::routeSetteiHelp),
    pop("edPop", F::edPop, L::pop_dummy, 0, nullptr, &MainScene::routeEd),
    state("bossEntry", &MainScene::stepBossEntry),
    state("nextArea", &MainScene::stepNextArea),
    state("eggGet", &MainScene::stepEgg),
    state("facility", &MainScene::stepFacility),
    state("townSelectField", &MainScene::stepTownSelectField),
    pop("buildingSeiatsuPop", F::buildingSeiatsuPop, L::pop_dummy, B),
    state("houchiBonus", &MainScene::stepHouchiBonus),
    pop("houchiBonusPop", F::houchiBonusPop, L::pop_dummy, B | R, nullptr, &MainScene::routeHouchiBonus),
    pop("houchiBaiPop", F::houchiBaiPop, L::pop_dummy, B | R),
}};

constexpr std::array<std::string_view, static_cast<int>(SceneLayer::Count)> kLayerNames = {
    "pop_dummy", "pop_footer_dummy", "pop_rectan_dummy", "pop_share_dummy", "pop_help_dummy",
    "pop_kaiwa_dummy", "pop_header_dummy", "takara_dummy", "fieldViewArea"};

struct FieldIndex {
    std::array<int, kPopFieldCount> row{};
    FieldIndex() {
        row.fill(-1);
        for (int i = 0; i < kDriverSteps; ++i)
            if (kOrder[i].field != PopField::None) row[static_cast<int>(kOrder[i].field)] = i;
    }
};

}  // namespace

std::string_view layerName(SceneLayer layer) { return kLayerNames[static_cast<int>(layer)]; }

const std::array<PopSlot, kDriverSteps>& popDriverOrder() { return kOrder; }

const PopSlot& popSlot(PopField field) {
    static const FieldIndex index;
    return kOrder[index.row[static_cast<int>(field)]];
}

}  // namespace mofu
