#pragma once

#include <memory>
#include <string>

#include "Pop/BasePop.h"
#include "runtime/MovieClip.h"
#include "runtime/SymbolLibrary.h"
#include "runtime/TextField.h"

namespace mofu {

class NewsPop;

// The report's opening: the channel's jingle and the title. It stands on its last frame for a while
// before the popup switches to the report.
class NewsOpMC : public rt::MovieClip {
public:
    static constexpr const char* SYMBOL = "NewsOpMC";
    static constexpr rt::PartRef PARTS[] = {{"news_pic_op_title/news_title_text"}};
    NewsOpMC();
    void play_loop(NewsPop& newsPop);
    void _delete();

    std::shared_ptr<rt::TextField> news_title_text;
    int kirikaeCount = 0;
    bool kirikaeFlg = false;
};

// The report: a picture and two pages of text; the first tap turns the page, the second ends it.
class NewsScenarioMC : public rt::MovieClip {
public:
    static constexpr const char* SYMBOL = "NewsScenarioMC";
    static constexpr rt::PartRef PARTS[] = {{"news_pic"}, {"scenario_text"}};
    NewsScenarioMC();
    // Fills in report `no` and registers the whole clip as one button.
    void setUp(const GameContext& context, int no);
    void play_loop(const std::shared_ptr<NewsPop>& newsPop) { newsPop_ = newsPop; }
    void onNextScenarioBtn();
    void _delete(const GameContext& context);

    std::shared_ptr<rt::DisplayObject> news_pic;
    std::shared_ptr<rt::TextField> scenario_text;
    int newsNo = 0;
    int newsCount = 0;

private:
    void showPage(const std::string& text);

    std::weak_ptr<NewsPop> newsPop_;
    std::string secondPage_;
};

// The report's ending; it stands on its last frame once played.
class NewsEdMC : public rt::MovieClip {
public:
    static constexpr const char* SYMBOL = "NewsEdMC";
    NewsEdMC();
    void play_loop(const GameContext& context);
    void _delete();

    bool edEndFlg = false;
};

// The television news report of the current area: opening, report (paged by taps), ending. It has no
// close button: once the ending has played it asks its owner to close it, once.
class NewsPop : public BasePop {
public:
    static constexpr const char* SYMBOL = "NewsPop";
    static constexpr rt::PartRef PARTS[] = {{"_mc/pop_tv_op"}, {"_mc/pop_tv_scenario"}, {"_mc/pop_tv_ed"}};

    explicit NewsPop(GameContextPtr context = nullptr);

    void play_loop() override;
    void _delete() override;
    void openingNext();
    void nextEnd();
    int fps() const { return ctx().fps; }
    const GameContext& context() const { return ctx(); }

    std::shared_ptr<NewsOpMC> pop_tv_op;
    std::shared_ptr<NewsScenarioMC> pop_tv_scenario;
    std::shared_ptr<NewsEdMC> pop_tv_ed;
    bool edOnFlg = false;
    bool cloaseFlg = false;
};

}  // namespace mofu
