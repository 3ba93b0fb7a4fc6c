#pragma once

#include "Pop/PopPiece.h"
#include <string>

#include "Pop/upgrade/FooterListPanel.h"
#include "runtime/SymbolLibrary.h"
#include "runtime/MovieClip.h"

namespace mofu {

// One level badge as a skill: bought with diamonds, then raised a level at a time (also by holding the
// level-up button). Both are game-state purchases that check the diamonds again and charge them.
class BadgeKyoukaListMC : public PopPiece {
public:
    static constexpr const char* SYMBOL = "BadgeKyoukaListMC";
    static constexpr rt::PartRef PARTS[] = {
        {"mofuKyouka_frame_element/skillAnime"}, {"mofuKyouka_frame_element/genre_text"},
        {"mofuKyouka_frame_element/mofuKyouka_frame_skill"}, {"mofuKyouka_frame_element/mofuKyouka_emoji_skill"},
        {"mofuKyouka_frame_element/mofuKyouka_frame_kind"}, {"niwatori_name_text"}, {"niwatori_lv_text"},
        {"explanation_text"}, {"status_old_text"}, {"status_new_text"},
        {"mofuKyouka_button_umidasu/niwatori_money_text"}, {"mofuKyouka_button_umidasu/niwatori_umidasu_money_title_text"},
        {"mofuKyouka_button_umidasu/pop_button_rainbow_umidasu"}, {"mofuKyouka_button/niwatori_kyouka_money_text"},
        {"mofuKyouka_button/niwatori_kyouka_money_title_text"}, {"mofuKyouka_button/pop_button_blue_lvup"},
        {"pop_button_gray"}, {"mofuKyouka_lvup"}};
    static constexpr int BUTTON_FLG_UMIDASU = 1;
    static constexpr int MOUSE_MAX_STAY_SECONDS = 300, LONG_TAP_LVUP_SPAN = 100, MOUSE_LARGE_VALUE_BASE = 5;

    explicit BadgeKyoukaListMC(GameContextPtr context = nullptr);
    void setData(int badgeNo);
    void play_loop();
    void skillLvup();
    // 110 at level 0, else 100 + 10 per level.
    static int percentOf(int level) { return level == 0 ? 110 : level * 10 + 100; }

    int badgeNo = 0;
    int buttonFlg = 0;
    std::string okikaeText;
    bool isLongTapCheck() const { return longPress_.active(); }

private:
    void registerButtons();
    bool registered_ = false;
    LongPressRepeat longPress_{MOUSE_MAX_STAY_SECONDS, LONG_TAP_LVUP_SPAN, MOUSE_LARGE_VALUE_BASE};
};

// The skill-badge list over the footer.
class KyoukaSkillPop : public FooterListPanel {
public:
    static constexpr const char* SYMBOL = "KyoukaSkillPop";
    static constexpr rt::PartRef PARTS[] = {{"listMask"}, {"listContainer"}, {"pop_background"},
                                            {"pop_button_up"}, {"pop_button_down"}};

    explicit KyoukaSkillPop(GameContextPtr context, int listMax = 5);
    void play_loop() override;
    int rowCount() const { return static_cast<int>(rows_.size()) - 1; }
    std::shared_ptr<BadgeKyoukaListMC> row(int i) const;
    // The badge of row `skill_index` bought: owned at level 1 and the row redrawn; a skill badge leaves its
    // number in `skillButtonOn` for the scene, which shows that skill's button.
    void skillAdd(int no);
    void clearFlags() override;
    int skill_index = 0;
    int skillButtonOn = 0;

private:
    void fillRows() override;
};

}  // namespace mofu
