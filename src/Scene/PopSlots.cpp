/*
 * Defines the table that the scene's driver works through: a row is either a popup, with its
 * layer, list flags, close sound and handlers, or a step that looks at the game state. Rows name a
 * member function of a controller, and the templates turn it at compile time into a plain function
 * that fetches the controller from the scene and calls the member. The position of a row is its
 * place in the driver's order. popSlot finds a popup's row by its field through an index built
 * from the same table, so the two cannot drift apart.
 */
#include "Scene/PopSlots.h"

#include <type_traits>

#include "Scene/MainScene.h"
#include "Scene/NavigationRoutes.h"
#include "Scene/RewardRoutes.h"
#include "Scene/SkillRoutes.h"
#include "Scene/StoryRoutes.h"
#include "Scene/UpgradeRoutes.h"

namespace mofu {
namespace {

// The controller of an area, as the scene holds it.
template <class C>
C& controller(MainScene& s);
// C appears only in the return type, so each specialisation is matched by what it returns. The
// primary template has no body: a row that names a member of a further controller class needs a
// specialisation here before it will build.
template <>
MainScene& controller(MainScene& s) { return s; }
template <>
UpgradeRoutes& controller(MainScene& s) { return s.upgrade(); }
template <>
RewardRoutes& controller(MainScene& s) { return s.rewards(); }
template <>
NavigationRoutes& controller(MainScene& s) { return s.navigation(); }
template <>
StoryRoutes& controller(MainScene& s) { return s.story(); }
template <>
SkillRoutes& controller(MainScene& s) { return s.skills(); }

// Declared without a body because it is used only inside decltype, to deduce the class from a
// member pointer. The deduced class is the one that declares the member, so a route inherited from
// a base yields the base and not the controller named in the row.
template <class C, class... A>
C* classOf(void (C::*)(A...));
// For &StoryRoutes::routeEd, classOf yields StoryRoutes*, and stripping the pointer leaves
// StoryRoutes. callRoute then amounts to s.story().routeEd(pop, flag).
template <auto M>
using ClassOf = std::remove_pointer_t<decltype(classOf(M))>;

// A member of a controller as the driver calls it: a row names the controller and its member.
template <auto M>
void callRoute(MainScene& s, BasePop& pop, int flag) { (controller<ClassOf<M>>(s).*M)(pop, flag); }
// A teardown member receives the popup that is gone and no flag, so its signature differs from
// that of a route.
template <auto M>
void callTeardown(MainScene& s, BasePop& gone) { (controller<ClassOf<M>>(s).*M)(gone); }
// A step belongs to no popup, so its member takes no arguments and must find what it needs in the
// controller or the game state.
template <auto M>
void callStep(MainScene& s) { (controller<ClassOf<M>>(s).*M)(); }

// Gives a row an ordinary function pointer of one type for all controllers, so PopSlot does not
// have to know their classes.
template <auto M>
constexpr PopSlot::Route route = &callRoute<M>;
template <auto M>
constexpr PopSlot::Teardown teardown = &callTeardown<M>;

using F = PopField;
using L = SceneLayer;
// Short names keep the rows readable. The flags are joined with |, as in B | S, and 0 puts a popup
// on none of the lists.
constexpr unsigned B = BLOCKS_BATTLE, S = PAUSES_SKILLS, I = HOLDS_IDLE, R = HOLDS_REVIEW;
// The default handler, for popups whose flags need nothing beyond the scene's common close
// handling.
constexpr auto close = route<&MainScene::routeClose>;

// A row that leaves out the trailing arguments gets no close sound, the common close handler and
// no teardown. Arguments go by position, so a row with a teardown but ordinary closing has to
// spell out close, as skillOpnePop does. The last member stays null because a popup row has no
// step.
constexpr PopSlot pop(std::string_view name, F f, L layer, unsigned lists, const char* closeSE = nullptr,
                      PopSlot::Route onFlag = close, PopSlot::Teardown afterTeardown = nullptr) {
    return PopSlot{name, f, layer, lists, closeSE, onFlag, afterTeardown, nullptr};
}
// A state step of a controller.
template <auto M>
constexpr PopSlot state(std::string_view name) {
    // Only the name and the step carry meaning here. The field None makes FieldIndex pass over the
    // row, so popSlot cannot find it.
    return PopSlot{name, F::None, L::pop_dummy, 0, nullptr, nullptr, nullptr, &callStep<M>};
}

// The fixed order of the driver. A popup added later is one row here.
const std::array<PopSlot, kDriverSteps> kOrder = {{
    pop("hojuPop", F::hojuPop, L::pop_dummy, 0, nullptr, route<&RewardRoutes::routeHoju>),
    pop("kyoukaNiwatoriPop", F::kyoukaNiwatoriPop, L::pop_footer_dummy, I | R,
        nullptr, route<&UpgradeRoutes::routeKyoukaNiwatori>),
    pop("kyoukaSkillPop", F::kyoukaSkillPop, L::pop_footer_dummy, I | R, nullptr, route<&UpgradeRoutes::routeKyoukaSkill>),
    pop("kyoukaBadgePop", F::kyoukaBadgePop, L::pop_footer_dummy, I | R),
    pop("kyoukaItemPop", F::kyoukaItemPop, L::pop_footer_dummy, I | R),
    pop("itemUsedPop", F::itemUsedPop, L::pop_dummy, B | I),
    pop("kyoukaKaihatusKakuninPop", F::kyoukaKaihatusKakuninPop, L::pop_dummy, 0,
        nullptr, route<&UpgradeRoutes::routeKaihatsuKakunin>),
    pop("kyoukaRewardKaihatsuKakuninPop", F::kyoukaRewardKaihatsuKakuninPop, L::pop_dummy, 0, nullptr,
        route<&UpgradeRoutes::routeRewardKaihatsuKakunin>),
    pop("skillKaihatusKakuninPop", F::skillKaihatusKakuninPop, L::pop_dummy, 0,
        nullptr, route<&UpgradeRoutes::routeBadgeKakunin>),
    pop("skillUsePop", F::skillUsePop, L::pop_dummy, B | S, nullptr, route<&SkillRoutes::routeSkillUse>),
    pop("skillUngetPop", F::skillUngetPop, L::pop_dummy, 0),
    pop("skillOpnePop", F::skillOpnePop, L::pop_dummy, B, nullptr, close, teardown<&SkillRoutes::teardownSkillOpen>),
    pop("rankupKakuninPop", F::rankupKakuninPop, L::pop_dummy, 0, nullptr, route<&UpgradeRoutes::routeRankupKakunin>),
    pop("newEggPop", F::newEggPop, L::pop_dummy, B | S,
        nullptr, route<&UpgradeRoutes::routeNewEgg>, teardown<&UpgradeRoutes::teardownNewEgg>),
    pop("kyoukaNewMofuPop", F::kyoukaNewMofuPop, L::pop_rectan_dummy, B | S,
        nullptr, route<&UpgradeRoutes::routeNewMofu>),
    pop("rankupPop", F::rankupPop, L::pop_rectan_dummy, B, "SE_button_ok"),
    pop("badgePop", F::badgePop, L::pop_rectan_dummy, B | S, nullptr, route<&UpgradeRoutes::routeBadgeReveal>),
    pop("newSkillPop", F::newSkillPop, L::pop_dummy, B, nullptr, route<&SkillRoutes::routeNewSkill>),
    pop("zukanPop", F::zukanPop, L::pop_dummy, B | I, nullptr, route<&NavigationRoutes::routeZukan>),
    pop("newsPop", F::newsPop, L::pop_dummy, B | S | I | R),
    pop("nextAreaPop", F::nextAreaPop, L::pop_dummy, B | S | I, nullptr, route<&NavigationRoutes::routeNextArea>),
    pop("kaiwaBoxPop", F::kaiwaBoxPop, L::pop_kaiwa_dummy, B | S | I, nullptr, route<&StoryRoutes::routeKaiwaBox>,
        teardown<&StoryRoutes::teardownKaiwaBox>),
    pop("kyoukaLvupKakuninPop", F::kyoukaLvupKakuninPop, L::pop_dummy, 0,
        nullptr, route<&UpgradeRoutes::routeKyoukaLvupKakunin>),
    pop("takaraKakuninPop", F::takaraKakuninPop, L::pop_dummy, I, nullptr, route<&RewardRoutes::routeTakaraKakunin>),
    pop("subTakaraKakuninPop", F::subTakaraKakuninPop, L::pop_dummy, I,
        nullptr, route<&RewardRoutes::routeTakaraKakunin>),
    pop("kanemochiPop", F::kanemochiPop, L::pop_dummy, B, nullptr, route<&RewardRoutes::routeKanemochi>),
    pop("kanemochiKekkaPop", F::kanemochiKekkaPop, L::pop_dummy, B | S | I, nullptr,
        route<&RewardRoutes::routeKanemochiKekka>),
    pop("skillResetPop", F::skillResetPop, L::pop_dummy, 0, nullptr, route<&SkillRoutes::routeSkillReset>),
    pop("zissekeHoushuPop", F::zissekeHoushuPop, L::pop_dummy, I, "SE_button_ok",
        close, teardown<&RewardRoutes::teardownZissekiHoushu>),
    pop("kyoukaLvupPop", F::kyoukaLvupPop, L::pop_dummy, 0, nullptr, route<&UpgradeRoutes::routeKyoukaLvup>),
    pop("townListKounyuKakuninPop", F::townListKounyuKakuninPop, L::pop_dummy, 0, nullptr,
        route<&NavigationRoutes::routeTownListKounyuKakunin>),
    pop("townListNewSetsubiPop", F::townListNewSetsubiPop, L::pop_dummy, 0),
    pop("townListPop", F::townListPop, L::pop_dummy, 0, nullptr, route<&NavigationRoutes::routeTownList>),
    pop("townListDetailPop", F::townListDetailPop, L::pop_header_dummy, 0),
    pop("bossDetaPop", F::bossDetaPop, L::pop_dummy, B),
    pop("noAdPop", F::noAdPop, L::pop_dummy, B),
    pop("gachaPop", F::gachaPop, L::pop_dummy, B | I, nullptr, route<&RewardRoutes::routeGacha>),
    pop("gachaResultPop", F::gachaResultPop, L::pop_dummy, B | I, nullptr, route<&RewardRoutes::routeGachaResult>),
    pop("gachaRainbowPop", F::gachaRainbowPop, L::pop_dummy, 0, nullptr, route<&RewardRoutes::routeGachaRainbow>),
    pop("bossWinPop", F::bossWinPop, L::pop_rectan_dummy, B | S | I, nullptr, route<&RewardRoutes::routeBossWin>),
    pop("opNamePop", F::opNamePop, L::pop_dummy, 0),
    pop("worldMapPop", F::worldMapPop, L::pop_dummy, B | S),
    pop("zissekiPop", F::zissekiPop, L::pop_dummy, I, nullptr, route<&RewardRoutes::routeZisseki>),
    pop("menuPop", F::menuPop, L::pop_dummy, B, nullptr, route<&NavigationRoutes::routeMenu>),
    pop("linePop", F::linePop, L::pop_dummy, 0, nullptr, route<&NavigationRoutes::routeLine>),
    pop("reviewPop", F::reviewPop, L::pop_dummy, B, nullptr, route<&NavigationRoutes::routeReview>),
    pop("sharePop", F::sharePop, L::pop_share_dummy, 0, nullptr, route<&NavigationRoutes::routeShare>),
    pop("share2Pop", F::share2Pop, L::pop_share_dummy, 0, nullptr, route<&NavigationRoutes::routeShare>),
    pop("setteiHelpPop", F::setteiHelpPop, L::pop_help_dummy, B, nullptr, route<&NavigationRoutes::routeSetteiHelp>),
    pop("edPop", F::edPop, L::pop_dummy, 0, nullptr, route<&StoryRoutes::routeEd>),
    state<&NavigationRoutes::stepBossEntry>("bossEntry"),
    state<&NavigationRoutes::stepNextArea>("nextArea"),
    state<&UpgradeRoutes::stepEgg>("eggGet"),
    state<&NavigationRoutes::stepFacility>("facility"),
    state<&NavigationRoutes::stepTownSelectField>("townSelectField"),
    pop("buildingSeiatsuPop", F::buildingSeiatsuPop, L::pop_dummy, B),
    state<&RewardRoutes::stepHouchiBonus>("houchiBonus"),
    pop("houchiBonusPop", F::houchiBonusPop, L::pop_dummy, B | R, nullptr, route<&RewardRoutes::routeHouchiBonus>),
    pop("houchiBaiPop", F::houchiBaiPop, L::pop_dummy, B | R),
    pop("deviceNoticePop", F::deviceNoticePop, L::pop_help_dummy, B),
}};

// layerName indexes this by the enumerator's value, so the names must stand in the order of
// SceneLayer. A layer added in the middle needs its name at the same place; one without a name
// would leave an empty view at the end.
constexpr std::array<std::string_view, static_cast<int>(SceneLayer::Count)> kLayerNames = {
    "pop_dummy", "pop_footer_dummy", "pop_rectan_dummy", "pop_share_dummy", "pop_help_dummy",
    "pop_kaiwa_dummy", "pop_header_dummy", "takara_dummy", "fieldViewArea"};

// The reverse of the table: for each popup field, the number of its row. It spares popSlot a
// search through the rows on each call.
struct FieldIndex {
    std::array<int, kPopFieldCount> row{};
    FieldIndex() {
        // A field without a row has to be marked with -1, since 0 is a real row, that of hojuPop.
        row.fill(-1);
        // Rows are counted from 0, so kyoukaSkillPop, third in the table, gets 2. If a field stood
        // in two rows, the later one would win.
        for (int i = 0; i < kDriverSteps; ++i)
            if (kOrder[i].field != PopField::None) row[static_cast<int>(kOrder[i].field)] = i;
    }
};

}  // namespace

// The layer must be a real one, below Count. The view refers to a string literal and stays valid
// for the whole run.
std::string_view layerName(SceneLayer layer) { return kLayerNames[static_cast<int>(layer)]; }

// Hands out the table itself, not a copy, so its rows can be referred to for as long as the
// program runs.
const std::array<PopSlot, kDriverSteps>& popDriverOrder() { return kOrder; }

// The field must be one that has a row; None does not. The index is built on the first call and
// kept, and the returned reference points into the table, so callers may hold on to it.
const PopSlot& popSlot(PopField field) {
    static const FieldIndex index;
    return kOrder[index.row[static_cast<int>(field)]];
}

}  // namespace mofu
