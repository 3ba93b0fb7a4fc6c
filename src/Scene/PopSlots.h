#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace mofu {

class BasePop;
class MainScene;

// The popup fields of the main scene, in the order the popup driver polls them.
enum class PopField : std::uint8_t {
    hojuPop, kyoukaNiwatoriPop, kyoukaSkillPop, kyoukaBadgePop, kyoukaItemPop, itemUsedPop,
    kyoukaKaihatusKakuninPop, kyoukaRewardKaihatsuKakuninPop, skillKaihatusKakuninPop, skillUsePop,
    skillUngetPop, skillOpnePop, rankupKakuninPop, newEggPop, kyoukaNewMofuPop, rankupPop, badgePop,
    newSkillPop, zukanPop, newsPop, nextAreaPop, kaiwaBoxPop, kyoukaLvupKakuninPop, takaraKakuninPop,
    subTakaraKakuninPop, kanemochiPop, kanemochiKekkaPop, skillResetPop, zissekeHoushuPop, kyoukaLvupPop,
    townListKounyuKakuninPop, townListNewSetsubiPop, townListPop, townListDetailPop, bossDetaPop, noAdPop,
    gachaPop, gachaResultPop, gachaRainbowPop, bossWinPop, opNamePop, worldMapPop, zissekiPop, menuPop,
    linePop, reviewPop, sharePop, share2Pop, setteiHelpPop, edPop, buildingSeiatsuPop, houchiBonusPop,
    houchiBaiPop, deviceNoticePop,
    Count,
    None = Count,
};
inline constexpr int kPopFieldCount = static_cast<int>(PopField::Count);

// The scene's layer placeholders: whatever the scene creates is inserted directly below one of them.
enum class SceneLayer : std::uint8_t {
    pop_dummy, pop_footer_dummy, pop_rectan_dummy, pop_share_dummy, pop_help_dummy, pop_kaiwa_dummy,
    pop_header_dummy, takara_dummy, fieldViewArea,
    Count,
};
std::string_view layerName(SceneLayer layer);

// Lists a popup belongs to while its field is set.
enum PopList : unsigned {
    BLOCKS_BATTLE = 1u << 0,  // the battle does not step (the popup may narrow it, BasePop::blocksBattle)
    PAUSES_SKILLS = 1u << 1,  // the skill timers stand still
    HOLDS_IDLE = 1u << 2,     // the idle bonus waits
    HOLDS_REVIEW = 1u << 3,   // the review prompt waits
};

// One step of the popup driver: a popup field with its layer, its lists, the sound the scene plays on
// its close flag and what its area's controller does with its flags and after its teardown (given the
// popup just removed); or a state step that opens a popup without a button.
struct PopSlot {
    using Route = void (*)(MainScene& scene, BasePop& pop, int flag);
    using Teardown = void (*)(MainScene& scene, BasePop& gone);
    using Step = void (*)(MainScene& scene);

    std::string_view name;
    PopField field = PopField::None;
    SceneLayer layer = SceneLayer::pop_dummy;
    unsigned lists = 0;
    const char* closeSE = nullptr;
    Route route = nullptr;
    Teardown teardown = nullptr;
    Step step = nullptr;
};

inline constexpr int kDriverSteps = 60;
// Every step of the driver in its order: 53 popup fields and 6 state steps.
const std::array<PopSlot, kDriverSteps>& popDriverOrder();
// The slot of a field.
const PopSlot& popSlot(PopField field);

}  // namespace mofu
