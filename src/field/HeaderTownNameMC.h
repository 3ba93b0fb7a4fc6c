#pragma once

#include "field/FieldContext.h"
#include "runtime/MovieClip.h"
#include "runtime/SymbolLibrary.h"

namespace mofu {

class Pro;

// The town header: the town's name and a gauge of the areas taken, or in the endless mode the count of
// captures over "∞". The main scene sets it up once per town; the field advances it after each capture.
class HeaderTownNameMC : public rt::MovieClip {
public:
    static constexpr const char* SYMBOL = "HeaderTownNameMC";
    static constexpr rt::PartRef PARTS[] = {
        {"field_name"}, {"boss_num_text"}, {"boss_num_max_text"}, {"main_header_townname_gage/hp_gage"},
        {"main_header_gage_niwatori"}
    };
    // The chick marker runs 325 px along the gauge, from x -57 at progress 0.
    static constexpr double MARKER_LEFT = -57;
    static constexpr double MARKER_TRAVEL = 325;
    static constexpr int COUNTER_MAX = 9999;

    HeaderTownNameMC();
    // The game of the scene whose header this is (the town tables and the progress).
    void setContext(GameContextPtr game) { ctx_.game = std::move(game); }

    void setHp(int fieldNoTemp, int areaNoTemp, int numberStat);
    void subEnemyNum(int num);
    void play_loop() {}
    void setDisnabled() { setVisible(false); }
    void _delete();

    int restNum() const { return restNum_; }
    int maxNum() const { return maxNum_; }
    int field_no = 0, area_no = 0;

private:
    void showEndlessCounter(const Pro& pro);
    void showProgress();

    FieldContext ctx_;
    int restNum_ = 0;
    int maxNum_ = 0;
};

}  // namespace mofu
