/*
 * Plays a television news report as three clips in one popup, showing one at a time: an opening, a
 * two-page report and an ending. The constructor finds the report number from the field key and
 * news number held in Pro, fills in the title and pages, and leaves the opening visible. From then
 * on play_loop drives the stages. The opening calls openingNext after its wait, the second tap on
 * the report calls nextEnd, and the ending sets edEndFlg, which the popup turns into a single
 * close request in buttonFlg.
 */
#include "story/NewsPop.h"

#include "Pop/PopParts.h"
#include "kilnkit/utility/McUtil.h"
#include "runtime/Owner.h"
#include "shell/BitmapDataMaster.h"
#include "shell/ButtonManager.h"
#include "shell/MyClickManager.h"
#include "state/Pro.h"
#include "state/Tables.h"

namespace mofu {
namespace {

// Only the first "@" of a page breaks its line.
std::string withFirstBreak(std::string text) {
    // "A@B@C" becomes "A", a line break, then "B@C".
    if (auto at = text.find('@'); at != std::string::npos) text[at] = '\n';
    return text;
}

// Record 0 is the table's header: a number outside the reports shows nothing.
bool isReport(int no) { return no >= 1 && no <= Pro::NEWS_DATA_ROW; }

// Each label doubles as the name of the sound to play, so a label on the timeline must match its
// sound exactly.
void playLabelled(const rt::MovieClip& clip, const GameContext& context, std::initializer_list<const char*> labels) {
    for (const char* l : labels)
        if (clip.frameHasLabel(l)) context.playSE(l);
}

}  // namespace

NewsOpMC::NewsOpMC() : rt::MovieClip(SYMBOL) { news_title_text = partAs<rt::TextField>("news_pic_op_title/news_title_text"); }

void NewsOpMC::play_loop(NewsPop& newsPop) {
    // The frame test comes first, so calls count only on the last frame. At 24 fps the limit is 72
    // and the 73rd such call switches; kirikaeFlg stops later calls from switching again.
    if (currentFrame() >= totalFrames() && ++kirikaeCount > newsPop.fps() * 3 && !kirikaeFlg) {
        newsPop.openingNext();
        kirikaeFlg = true;
    }
    playLabelled(*this, newsPop.context(), {"SE_news_tv", "SE_news_jingle", "SE_news_title"});
}

void NewsOpMC::_delete() {
    McUtil::stopAllClips(*this);
    removeChildren();
}

NewsScenarioMC::NewsScenarioMC() : rt::MovieClip(SYMBOL) {
    news_pic = part("news_pic");
    scenario_text = partAs<rt::TextField>("scenario_text");
}

void NewsScenarioMC::setUp(const GameContext& context, int no) {
    newsNo = no;
    popparts::putCentred(news_pic, context.bitmaps ? context.bitmaps->getNewsElement(no) : nullptr);
    // The handler holds the clip weakly, so a registered button does not by itself keep the clip
    // alive.
    std::weak_ptr<NewsScenarioMC> weak = self<NewsScenarioMC>();
    if (context.buttons)
        context.buttons->addEventListenerDownUp(self<NewsScenarioMC>(), rt::bindWeak(weak, [](NewsScenarioMC& s, rt::MouseEvent&) { s.onNextScenarioBtn(); }), 1);
    // With no tables, or a number outside the reports, both pages stay empty; the picture is still
    // asked for by number.
    Tables* t = isReport(no) ? context.tables.get() : nullptr;
    showPage(t ? t->getNewsDataContents1(no) : std::string());
    secondPage_ = t ? t->getNewsDataContents2(no) : std::string();
}

void NewsScenarioMC::showPage(const std::string& text) {
    if (scenario_text) scenario_text->setText(withFirstBreak(text));
}

void NewsScenarioMC::onNextScenarioBtn() {
    // The first tap makes newsCount 1 and just turns the page; the second makes it 2 and starts
    // the ending.
    if (++newsCount > 1)
        if (auto pop = newsPop_.lock()) pop->nextEnd();
    showPage(secondPage_);
}

void NewsScenarioMC::_delete(const GameContext& context) {
    McUtil::stopAllClips(*this);
    if (auto me = self()) {
        if (context.buttons) context.buttons->removeEventListenerAll(me);
        if (context.clicks) context.clicks->removeEventListenerAll(me);
    }
    removeChildren();
}

NewsEdMC::NewsEdMC() : rt::MovieClip(SYMBOL) {}

void NewsEdMC::play_loop(const GameContext& context) {
    if (currentFrame() >= totalFrames()) edEndFlg = true;
    playLabelled(*this, context, {"SE_news_tv"});
}

void NewsEdMC::_delete() {
    McUtil::stopAllClips(*this);
    removeChildren();
}

NewsPop::NewsPop(GameContextPtr context) : BasePop(std::move(context), SYMBOL, {}) {
    if (_mc) {
        pop_tv_op = _mc->partAs<NewsOpMC>("pop_tv_op");
        pop_tv_scenario = _mc->partAs<NewsScenarioMC>("pop_tv_scenario");
        pop_tv_ed = _mc->partAs<NewsEdMC>("pop_tv_ed");
    }
    popparts::show(pop_tv_scenario, false);
    popparts::show(pop_tv_ed, false);
    // The hidden ending is held on frame 1 so that it cannot run out early; nextEnd plays it from
    // frame 2.
    if (pop_tv_ed) pop_tv_ed->gotoAndStop(1);
    Pro* p = ctx().pro.get();
    Tables* t = ctx().tables.get();
    // Without player state or tables the number is 0, which isReport refuses, so title and pages
    // come out empty.
    const int no = p && t ? t->getNewsDataFieldAreaToNo(p->selectFieldKey, p->newsNo) : 0;
    if (pop_tv_op) popparts::setText(pop_tv_op->news_title_text, t && isReport(no) ? t->getNewsDataTitle(no) : std::string());
    if (pop_tv_scenario) pop_tv_scenario->setUp(ctx(), no);
}

void NewsPop::play_loop() {
    if (stat == 0) return;
    if (pop_tv_op) pop_tv_op->play_loop(*this);
    // This call only hands the popup over for the taps. It follows the opening's step, so the
    // report has its popup in the same call that reveals it.
    if (pop_tv_scenario) pop_tv_scenario->play_loop(self<NewsPop>());
    if (edOnFlg && pop_tv_ed) pop_tv_ed->play_loop(ctx());
    BasePop::play_loop();
    // edEndFlg stays set, so cloaseFlg is what keeps the request from being raised again on each
    // later call.
    if (pop_tv_ed && pop_tv_ed->edEndFlg && !cloaseFlg) {
        buttonFlg = BTN_FLG_CLOSE;
        cloaseFlg = true;
    }
}

void NewsPop::openingNext() {
    popparts::show(pop_tv_op, false);
    popparts::show(pop_tv_ed, false);
    popparts::show(pop_tv_scenario, true);
}

void NewsPop::nextEnd() {
    popparts::show(pop_tv_op, false);
    popparts::show(pop_tv_scenario, false);
    popparts::show(pop_tv_ed, true);
    edOnFlg = true;
    if (pop_tv_ed) pop_tv_ed->gotoAndPlay(2);
}

void NewsPop::_delete() {
    if (pop_tv_op) pop_tv_op->_delete();
    if (pop_tv_scenario) pop_tv_scenario->_delete(ctx());
    if (pop_tv_ed) pop_tv_ed->_delete();
    pop_tv_op.reset();
    pop_tv_scenario.reset();
    pop_tv_ed.reset();
    BasePop::_delete();
}

}  // namespace mofu
