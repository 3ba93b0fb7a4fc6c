#pragma once

#include <memory>

#include "field/FieldContext.h"
#include "runtime/MovieClip.h"
#include "runtime/SymbolLibrary.h"

namespace mofu {

class OverlayHost;

// The main scene's banner for a boss or an egg restaurant coming into view and for a news report that is
// due. One clip serves all kinds: a start replaces the cut-in in play. The scene polls it once a frame
// while `stat` is set; at its last frame a news cut-in opens the news report.
class CutinMC : public rt::MovieClip {
public:
    static constexpr const char* SYMBOL = "CutinMC";
    static constexpr rt::PartRef PARTS[] = {
        {"battle_boss_cutin_shutugen"}, {"battle_boss_cutin_egg"}, {"news_cutin_shutugen"},
        {"battle_boss_cutin_shutugen/main_header_bossname_1"}, {"battle_boss_cutin_shutugen/main_header_bossname_2"},
        {"battle_boss_cutin_egg/main_header_bossname_egg_1"}, {"battle_boss_cutin_egg/main_header_bossname_egg_2"}
    };
    static constexpr int SHUTUGEN_CUTIN = 1;
    static constexpr int TODOME_CUTIN = 2;
    static constexpr int NEWS_CUTIN = 3;

    CutinMC();
    // The game of the scene that shows the cut-in (its sound).
    void setContext(GameContextPtr game) { ctx_.game = std::move(game); }

    void startShutugenCutin(const std::shared_ptr<OverlayHost>& mainScene);
    // Only while eggEnsyutuFlg is clear; sets it.
    void startEggCutin(const std::shared_ptr<OverlayHost>& mainScene);
    // Only while newsEnsyutuFlg is clear; sets it.
    void startNewsCutin(const std::shared_ptr<OverlayHost>& mainScene);
    void startTodomeCutin(const std::shared_ptr<OverlayHost>& mainScene);
    void play_loop();
    void _delete();

    int stat = 0;
    int cutinStatus = 0;
    bool eggEnsyutuFlg = false;
    bool newsEnsyutuFlg = false;

private:
    // Shows the clip with one panel (or none) and plays it from frame 2.
    void begin(const std::shared_ptr<OverlayHost>& mainScene, const char* panel, int status);

    std::weak_ptr<OverlayHost> mainScene_;
    FieldContext ctx_;
};

}  // namespace mofu
