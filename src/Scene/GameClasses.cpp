/*
 * Binds symbols to the C++ classes built for them and describes the game to the shell. Each row in
 * registerGameClasses goes through the add template, which hands the library a symbol name, a
 * factory and the child parts to check. gameSetup passes that function on as a callback together
 * with the scene list, so registration happens when the holder of the GameSetup calls it, not when
 * the setup is made.
 */
#include "Scene/GameClasses.h"

#include <iterator>
#include <memory>
#include <type_traits>
#include <vector>

#include "Pop/TutorialDim.h"
#include "Pop/rewards/KanemochiPops.h"
#include "Pop/navigation/ZukanParts.h"
#include "Pop/navigation/BossDetaPop.h"
#include "Pop/navigation/TownListPops.h"
#include "Pop/rewards/GachaPops.h"
#include "Pop/rewards/HojuPop.h"
#include "Pop/upgrade/KyoukaItemPop.h"
#include "Pop/upgrade/KyoukaLvupPops.h"
#include "Pop/upgrade/KyoukaSkillPop.h"
#include "Pop/upgrade/ListMC.h"
#include "Pop/upgrade/NiwatoriKyoukaListMC.h"
#include "Scene/MainScene.h"
#include "Scene/TitleScene.h"
#include "field/BuildMC.h"
#include "field/BuildMapMC.h"
#include "field/BurstMC.h"
#include "field/CutinMC.h"
#include "field/EnemyMC.h"
#include "field/FeverBannerMC.h"
#include "field/FieldMC.h"
#include "field/HeaderTownNameMC.h"
#include "field/HpGageEnemyMC.h"
#include "field/KanbanMC.h"
#include "field/MapBase.h"
#include "field/MotherMC.h"
#include "field/NiwatoriMC.h"
#include "field/SkillButtonMC.h"
#include "field/SkillCutinMC.h"
#include "field/SkillHiyoko.h"
#include "runtime/SymbolLibrary.h"
#include "shell/TapEffects.h"
#include "story/EndCallbackPops.h"
#include "story/KaiwaBoxMC.h"
#include "story/KaiwaBoxPop.h"
#include "story/NewsPop.h"
#include "story/StoryStillMC.h"

namespace mofu {
namespace {

// A class gives its symbol as SYMBOL and, for the library check, the children it looks up as PARTS. A
// popup the library builds (only the check does) gets an empty context: in play the scene makes its
// popups with its own.
template <class T>
void add(rt::SymbolLibrary& library) {
    // PARTS is optional: a class without it compiles all the same and registers with an empty
    // list, so the check has no children to look for.
    std::vector<rt::PartRef> parts;
    if constexpr (requires { T::PARTS; }) parts.assign(std::begin(T::PARTS), std::end(T::PARTS));
    library.registerClass(T::SYMBOL, [] {
        // The choice is made at compile time. A type with a default constructor takes the second
        // branch even if it could also accept a context; only a type that needs one gets the empty
        // GameContext. Pieces built without a context receive it afterwards, as MainScene does by
        // calling setContext on CutinMC and SkillButtonMC.
        if constexpr (std::is_constructible_v<T, GameContextPtr> && !std::is_default_constructible_v<T>)
            return std::make_shared<T>(std::make_shared<GameContext>());
        else
            return std::make_shared<T>();
    }, std::move(parts));
}

}  // namespace

// The template argument must be the concrete class, since its own SYMBOL and PARTS are read.
// MainScene finds several of these pieces by type, for instance FeverStartMC and HeaderTownNameMC,
// so their rows are what lets a part on the stage come up as that class.
void registerGameClasses(rt::SymbolLibrary& library) {
    // One row per class, grouped by folder.
    // shell/
    add<EffectMC>(library);
    add<EffectTapButton>(library);
    // Scene/
    add<TitleScene>(library);
    add<AnimeTitle8>(library);
    // field/
    add<HeaderTownNameMC>(library);
    add<FieldMC>(library);
    add<MapHome>(library);
    add<MapRoad>(library);
    add<MapGreenMC>(library);
    add<MapGreenMC2>(library);
    add<CloudMC>(library);
    add<MotherMC>(library);
    add<NiwatoriMC>(library);
    add<EnemyMC>(library);
    add<HpGageEnemyMC>(library);
    add<BuildMC>(library);
    add<BuildMapMC>(library);
    add<BuildMapCageMC>(library);
    add<BuildMapCageTutoMC>(library);
    add<KanbanMC>(library);
    add<SkillHiyoko>(library);
    add<CutinMC>(library);
    add<CoinMC>(library);
    add<CoinKanemchiMC>(library);
    add<DaiyaMC>(library);
    add<FeverStartMC>(library);
    add<FeverFinishMC>(library);
    add<SkillButtonMC>(library);
    add<SkillCutinMC>(library);
    add<SkillCutinAllMC>(library);
    // Pop/
    add<TutorialDim>(library);
    // Pop/upgrade/
    add<RankGageMC>(library);
    add<ListMC>(library);
    add<KyoukaLvupKakuninPop>(library);
    add<KyoukaLvupPop>(library);
    add<KyoukaPop>(library);
    add<KyoukaItemPop>(library);
    add<ItemKyoukaListMC>(library);
    add<ItemUsedPop>(library);
    add<KyoukaSkillPop>(library);
    add<BadgeKyoukaListMC>(library);
    // Pop/rewards/
    add<CurtainMC>(library);
    add<HojuPop>(library);
    add<StockGageMC>(library);
    add<StockTimerGageMC>(library);
    add<GachaPop>(library);
    add<GachaRainbowPop>(library);
    add<GachaResultPop>(library);
    add<GageGachaMC>(library);
    // Pop/navigation/
    add<ZukanContainerMC>(library);
    add<ZukanPageMC>(library);
    add<TownLevelMC>(library);
    add<TownListMC>(library);
    add<TownListPop>(library);
    add<TownListDetailMC>(library);
    add<TownListDetailPop>(library);
    add<TownlistKounyuKakuninPop>(library);
    add<TownListNewSetsubiPop>(library);
    add<FacilityMC>(library);
    add<BossDetaPop>(library);
    add<BuildingSeiatsuPop>(library);
    // story/
    add<KaiwaBoxMC>(library);
    add<StoryStillMC>(library);
    add<KaiwaBoxPop>(library);
    add<OpNamePop>(library);
    add<EdPop>(library);
    add<NewsOpMC>(library);
    add<NewsScenarioMC>(library);
    add<NewsEdMC>(library);
    add<NewsPop>(library);
}

// The title scene is named twice on purpose: once as titleScene and once as the first entry of
// scenes. MainScene is reached through this list and has no row among the symbols above.
GameSetup gameSetup() {
    GameSetup game;
    game.titleScene = SceneClass::of<TitleScene>();
    game.scenes = {SceneClass::of<TitleScene>(), SceneClass::of<MainScene>()};
    game.registerClasses = registerGameClasses;
    return game;
}

}  // namespace mofu
