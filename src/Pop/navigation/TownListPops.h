#pragma once

#include "Pop/PopPiece.h"
#include "Pop/BasePop.h"
#include "runtime/SymbolLibrary.h"
#include "runtime/MovieClip.h"

namespace mofu {

class Pro;

// Figures of one town from its six facility numbers: conquered buildings and the income of built facilities.
struct TownFigures {
    static int firstFacility(int town) { return (town - 1) * 6 + 1; }
    static int conquestCount(const Pro& p, int town);
    // "侵略率" and the whole percentage of the six.
    static std::string conquestText(int count);
    static double income(Pro& p, int town);
};

// Ten stars lit up to the town's level.
class TownLevelMC : public rt::MovieClip {
public:
    static constexpr const char* SYMBOL = "TownLevelMC";
    static constexpr rt::PartRef PARTS[] = {{"star_1"}, {"star_10"}, {"town_level_text"}};
    TownLevelMC();
    void setReset();
    void setStar(int level);
};

// One town of the list: open (level, name, conquest, income, detail button) or not open yet.
class TownListMC : public PopPiece {
public:
    static constexpr const char* SYMBOL = "TownListMC";
    static constexpr rt::PartRef PARTS[] = {
        {"townlist_open"}, {"townlist_not_open"}, {"townlist_open/town_level"}, {"townlist_open/town_name_text"},
        {"townlist_open/percent_text"}, {"townlist_open/town_total_money_text"},
        {"townlist_open/townlist_button_blue_miniiku"}};
    TownListMC();
    void setTownList(int showFlg, int town);
    int fieldNo = 0;

private:
    bool registered_ = false;
};

// Towns five to a page.
class TownListPop : public BasePop {
public:
    static constexpr const char* SYMBOL = "TownListPop";
    static constexpr rt::PartRef PARTS[] = {{"_mc/closeBtn"}, {"_mc/button_1"}, {"_mc/button_4"}, {"_mc/townList_1"},
                                            {"_mc/townList_5"}};
    static constexpr int BTN_FLG_KIRIKAE = 2;
    static constexpr int PAGE_BUTTON = 10;  // flags 10 to 13 pick pages 1 to 4
    explicit TownListPop(GameContextPtr context);
    void startPop();
    void closePop() override;
    void play_loop() override;
    void setData();
    int page_no = 0;

protected:
    void press(int flag) override;
};

// One facility of a town: shown once its building is conquered, with a build button while unbuilt.
class TownListDetailMC : public PopPiece {
public:
    static constexpr const char* SYMBOL = "TownListDetailMC";
    static constexpr rt::PartRef PARTS[] = {{"facility_name_text"}, {"facility_money_text"},
                                            {"townlist_detail_button_tateru/tateru_money_text"}, {"main_icon_tuchi"}};
    TownListDetailMC();
    void setFacilityList(int facilityNo);
    int facilityNo = 0;

private:
    bool registered_ = false;
};

// The facilities of one town, three to a page.
class TownListDetailPop : public BasePop {
public:
    static constexpr const char* SYMBOL = "TownListDetailPop";
    static constexpr rt::PartRef PARTS[] = {
        {"_mc/closeBtn"}, {"_mc/button_1"}, {"_mc/button_4"}, {"_mc/townListDetail_1"}, {"_mc/townListDetail_3"},
        {"_mc/townlist_frame_towninfo/town_name_text"}, {"_mc/townlist_frame_towninfo/town_total_money_text"},
        {"_mc/townlist_frame_towninfo/sinryaku_text"}, {"_mc/townlist_frame_towninfo/townlist_tawnlevel"},
        {"_mc/townlist_frame_towninfo/townlist_button_rainbow_lvup"}, {"_mc/nextarea_areairust"},
        {"_mc/yajirushi_1"}, {"_mc/yajirushi_2"}};
    static constexpr int BTN_FLG_KIRIKAE = 2;
    explicit TownListDetailPop(GameContextPtr context);
    void startPop();
    void closePop() override;
    void play_loop() override;
    void setData();
    int page_no = 0;

protected:
    void press(int flag) override;
};

// The purchase offer of one facility; it keeps the facility it was opened for.
class TownlistKounyuKakuninPop : public BasePop {
public:
    static constexpr const char* SYMBOL = "TownlistKounyuKakuninPop";
    static constexpr rt::PartRef PARTS[] = {{"_mc/closeBtn"}, {"_mc/pop_button_blue_umidasu"}, {"_mc/facility_name_text"},
                                            {"_mc/effect_money_text"}, {"_mc/price_money_text"}, {"_mc/buildAnime"},
                                            {"_mc/pop_icon_nomoney"}};
    static constexpr int BTN_FLG_FACILITY_UMIDASU = 2;
    explicit TownlistKounyuKakuninPop(GameContextPtr context);
    void startPop();
    int facilityNo = 0;
};

// The notice that a facility was built.
class TownListNewSetsubiPop : public BasePop {
public:
    static constexpr const char* SYMBOL = "TownListNewSetsubiPop";
    static constexpr rt::PartRef PARTS[] = {{"_mc/closeBtn"}, {"_mc/share_button"}, {"_mc/facility_name_text"},
                                            {"_mc/buildAnime"}, {"_mc/adDummy"}};
    static constexpr int BTN_FLG_SHARE = 2;
    explicit TownListNewSetsubiPop(GameContextPtr context);
    void startPop();
    void closePop() override;
    void play_loop() override {}

protected:
    void enterOpen() override { gotoAndPlay(1); }
};

// A purchase bubble for one facility, placed by its owner.
class FacilityMC : public PopPiece {
public:
    static constexpr const char* SYMBOL = "FacilityMC";
    static constexpr rt::PartRef PARTS[] = {{"main_button_tatemono"}, {"main_frame_hukidashi_3/facility_name_text"},
                                            {"main_frame_hukidashi_3/facility_money_text"}, {"buildAnime"}};
    static constexpr int HIDDEN = 1, UNRELEASED = 2, RELEASED = 3;
    static constexpr int BUTTON_FLG_FACILITY_GET = 1;
    FacilityMC();
    void SetFacility(int town, int slot);
    void play_loop();
    int fieldNo = 0, areaNo = 0, facilityNo = 0;
    int facilityStatus = HIDDEN;
    int buttonFlg = 0;

private:
    bool registered_ = false;
};

}  // namespace mofu
