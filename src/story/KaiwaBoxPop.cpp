/*
 * Runs a scripted dialogue as a state machine over the rows of the scenario table. startPop finds
 * the first row and builds the text writer, play_loop steps the writer, the picture and the box
 * before the state itself, and taps reach tapSyori through flags. nextText moves on only from
 * STAT_TAIKI with no text animation running, and ends the story when the next row belongs to
 * another key. Otherwise the row's action is run, where basicAction applies sound, portraits and
 * background before it writes the text.
 */
#include "story/KaiwaBoxPop.h"

#include <cstdio>
#include <string_view>

#include "Pop/PopParts.h"
#include "common/MyUtil.h"
#include "field/FieldMC.h"
#include "kilnkit/utility/McUtil.h"
#include "kilnkit/core/Log.h"
#include "runtime/HtmlText.h"
#include "runtime/Owner.h"
#include "shell/BitmapDataMaster.h"
#include "shell/ButtonManager.h"
#include "shell/MyClickManager.h"
#include "shell/SoundMaster.h"
#include "state/Pro.h"
#include "state/Tables.h"
#include "story/KaiwaBoxMC.h"
#include "story/StoryStillMC.h"
#include "story/TextWrite.h"

namespace mofu {
namespace {

constexpr std::string_view PLAYER_NAME_MARK = "niwatoriName";

void replaceFirst(std::string& s, std::string_view what, std::string_view with) {
    if (auto at = s.find(what); at != std::string::npos) s.replace(at, what.size(), with);
}

// Stage 1 has its own test; from stage 2 to stage 10 an even key inside the range counts, so new
// keys in that range must keep this parity.
bool isBossClosing(int key) {
    return key == Pro::STORY_KEY_STAGE1_BOSS_ED ||
           (key >= Pro::STORY_KEY_STAGE2_BOSS_ED && key <= Pro::STORY_KEY_STAGE10_BOSS_ED && key % 2 == 0);
}

}  // namespace

KaiwaBoxPop::KaiwaBoxPop(GameContextPtr context) : BasePop(std::move(context), SYMBOL, {}) {
    if (_mc) {
        kaiwaBoxMC = _mc->partAs<KaiwaBoxMC>("kaiwaBoxMC");
        stillMC = _mc->partAs<StoryStillMC>("stillMC");
        kaiwa_chara_left = _mc->part("kaiwa_chara_left");
        kaiwa_chara_right = _mc->part("kaiwa_chara_right");
        black_out = _mc->partAs<rt::MovieClip>("black_out");
        normal_backgroud = _mc->part("haikeiMC/normal_backgroud");
        tut_background = _mc->part("haikeiMC/tut_background");
        ed_background = _mc->part("haikeiMC/ed_background");
        // These two clips are hidden here; checkTatie greys a portrait by darkening its holder
        // instead.
        for (const char* gray : {"kaiwa_chara_left_gray", "kaiwa_chara_right_gray"}) popparts::show(_mc->part(gray), false);
    }
    test_skip_button = part("test_skip_button");
    for (const auto& holder : {kaiwa_chara_left, kaiwa_chara_right}) {
        popparts::show(holder, false);
        popparts::putCentred(holder, nullptr);
    }
    if (stillMC) stillMC->setBitmaps(ctx().bitmaps);
}

KaiwaBoxPop::~KaiwaBoxPop() = default;

void KaiwaBoxPop::registerInput() {
    // startPop comes through here on every start, and the guard keeps a second start from adding
    // the listeners twice.
    if (inputRegistered_) return;
    inputRegistered_ = true;
    // The listeners hold a weak pointer, so they do not keep the popup alive.
    std::weak_ptr<KaiwaBoxPop> weak = self<KaiwaBoxPop>();
    if (ctx().clicks) {
        ctx().clicks->addEventListener(self(), rt::bindWeak(weak, [](KaiwaBoxPop& p, rt::MouseEvent&) { p.press(BTN_FLG_NEXT); }));
        ctx().clicks->setDownMeido(self(), 0);
    }
    if (ctx().buttons && test_skip_button)
        ctx().buttons->addEventListenerDownUp(
            test_skip_button, rt::bindWeak(weak, [](KaiwaBoxPop& p, rt::MouseEvent&) { p.press(BTN_FLG_TEST_SKIP); }),
            BUTTON_SCALE);
}

void KaiwaBoxPop::press(int flag) {
    if (closing_ || stat == 0) return;
    // The tap has a field of its own, so it cannot overwrite a skip press that arrives before the
    // owner reads the flags.
    if (flag == BTN_FLG_NEXT) nextButtonFlg = BTN_FLG_NEXT;
    else buttonFlg = flag;
}

void KaiwaBoxPop::clearFlags() {
    buttonFlg = 0;
    nextButtonFlg = 0;
}

// Without a Pro the answer is true, so the battle is blocked.
bool KaiwaBoxPop::blocksBattle() const { return !(ctx().pro && ctx().pro->tutoStat == 2); }

void KaiwaBoxPop::startPop(int key, std::weak_ptr<StoryHost> mainScene, std::weak_ptr<FieldMC> fieldMC,
                           std::function<void()> endFunction) {
    scenarioKey = key;
    mainScene_ = std::move(mainScene);
    fieldMC_ = std::move(fieldMC);
    endCallBack = std::move(endFunction);
    storyStat = STAT_START;
    currentScenarioIdx = ctx().tables ? ctx().tables->getScenarioDataIndexMatchKeyAndScenarioNo(key, startScenarioNo)
                                      : Pro::BLANK_NO;
    registerInput();
    BasePop::startPop();
    setPosition(320, 560);
    textWrite = std::make_unique<TextWrite>(kaiwaBoxMC ? kaiwaBoxMC->honbunText : nullptr, ctx().fps);
    textWrite->setWriteSpeed(1);
    textWrite->clearText();
    if (key == Pro::STORY_KEY_OP) {
        setTutoHaikei(1);
        popparts::show(test_skip_button, true);
    } else {
        resetHaikei();
        popparts::show(test_skip_button, false);
    }
}

void KaiwaBoxPop::play_loop() {
    if (stat == 0) return;
    BasePop::play_loop();
    // Tested again because the children must not be stepped if stat has become 0 during the base
    // step.
    if (stat == 0) return;
    if (textWrite) textWrite->writeLoop();
    if (stillMC) stillMC->play_loop();
    if (kaiwaBoxMC) kaiwaBoxMC->play_loop();
    // Runs after the box has been stepped and before stateStep, so the state sees the end of the
    // animation in the same frame. Without a box the flag drops at once, or the dialogue would
    // stay locked.
    if (textWriteAnimationFlg == 1 && (!kaiwaBoxMC || kaiwaBoxMC->kaiwaBoxDispFlg != KaiwaBoxMC::DISP_KAIWAOKURI))
        textWriteAnimationFlg = 0;
    stateStep();
}

void KaiwaBoxPop::tapSyori() {
    if (screenBlack()) return;
    const bool idle = textWrite && !textWrite->isStart();
    // These conditions govern the sound alone; nextText makes its own checks, and they do not
    // include the writer.
    if (idle && textWriteAnimationFlg == 0 && (storyStat == STAT_TAIKI || storyStat == STAT_CHOICES_MAE))
        ctx().playSE("SE_button_ok");
    // In STAT_CHOICES_MAE during the animation the tap falls to nextText, which refuses it because
    // the state is not STAT_TAIKI.
    if (storyStat == STAT_CHOICES_MAE && textWriteAnimationFlg == 0) pushChoices(BTN_FLG_SELECT_1);
    else nextText();
}

void KaiwaBoxPop::pushChoices(int) {
    if (storyStat != STAT_CHOICES_MAE) return;
    // nextText returns at once in any state but STAT_TAIKI, so the state is set first.
    storyStat = STAT_TAIKI;
    nextText();
}

void KaiwaBoxPop::testSkip() {
    const bool idle = textWrite && !textWrite->isStart();
    if (idle && textWriteAnimationFlg == 0 && storyStat == STAT_TAIKI) ctx().playSE("SE_button_ok");
    popparts::show(test_skip_button, false);
    endStory();
}

void KaiwaBoxPop::nextText(int jumpIdx) {
    if (textWriteAnimationFlg == 1 || storyStat != STAT_TAIKI) return;
    // A negative jumpIdx means the following row, while 0 is a real index: from row 12, nextText()
    // goes to 13 and nextText(40) to 40.
    currentScenarioIdx = jumpIdx >= 0 ? jumpIdx : currentScenarioIdx + 1;
    Tables* t = ctx().tables.get();
    const int key = t ? t->getScenarioDataKey(currentScenarioIdx) : Pro::BLANK_NO;
    const int line = t ? t->getScenarioDataScenarioNo(currentScenarioIdx) : Pro::BLANK_NO;
    // The first row with another key ends the dialogue, so the rows of one key must be adjacent in
    // the table. Without tables both values are BLANK_NO and the story ends too.
    if (key == Pro::BLANK_NO || line == Pro::BLANK_NO || key != scenarioKey) {
        endStory();
        return;
    }
    actionTagSyori();
}

void KaiwaBoxPop::endHelpCallBack() {
    storyStat = STAT_TAIKI;
    nextText();
}

void KaiwaBoxPop::endStory() {
    // STAT_END is set before the callback runs, so a call that comes back into endStory from there
    // does nothing.
    if (storyStat == STAT_END) return;
    storyStat = STAT_END;
    // The callback is moved out first, so it runs once at most per start. It runs before the music
    // is chosen, so a soundFlg it changes is the one used below.
    if (auto call = std::move(endCallBack)) {
        endCallBack = nullptr;
        call();
    }
    if (isBossClosing(scenarioKey)) {
        ctx().playBGM("BGM_lastboss_win");
    } else if (ctx().pro) {
        switch (ctx().pro->soundFlg) {
            case 1:
            case 3: ctx().playBGM("BGM_midboss"); break;
            case 2: ctx().playBGM("BGM_lastboss"); break;
            case 0: ctx().playBGM("BGM_main"); break;
            default: break;
        }
    }
    closePop();
}

void KaiwaBoxPop::closePop() { BasePop::closePop(); }

// Takes the listeners off and empties the parts before the base class is torn down. endCallBack is
// not called here.
void KaiwaBoxPop::_delete() {
    McUtil::stopAllClips(*this);
    if (auto me = self()) {
        if (ctx().buttons) ctx().buttons->removeEventListenerAll(me);
        if (ctx().clicks) ctx().clicks->removeEventListenerAll(me);
    }
    if (_mc)
        if (auto haikei = _mc->part("haikeiMC"); haikei && haikei->asContainer()) haikei->asContainer()->removeChildren();
    if (stillMC) stillMC->_remove();
    if (textWrite) textWrite->_remove();
    if (kaiwaBoxMC) kaiwaBoxMC->_delete();
    stillMC.reset();
    kaiwaBoxMC.reset();
    BasePop::_delete();
}

void KaiwaBoxPop::setTutoHaikei(int mode) {
    popparts::show(normal_backgroud, false);
    popparts::show(tut_background, mode == 1);
    // The ending picture is visible in every mode, at alpha 0 in modes 1 and 2, so raising its
    // alpha is enough to bring it in over the others.
    popparts::show(ed_background, true);
    if (ed_background) ed_background->setAlpha(mode == 3 ? 1 : 0);
}

void KaiwaBoxPop::resetHaikei() {
    popparts::show(normal_backgroud, true);
    popparts::show(tut_background, false);
    popparts::show(ed_background, false);
}

// The background every row of the story starts from: the opening and the ending stand on mode 1.
void KaiwaBoxPop::setKeyHaikei() {
    if (scenarioKey == Pro::STORY_KEY_OP || scenarioKey == Pro::STORY_KEY_ED) setTutoHaikei(1);
    else resetHaikei();
}

// A text row: the ending's rows after its picture record stand on the picture.
void KaiwaBoxPop::setHaikeiForRow() {
    setKeyHaikei();
    // The comparison uses the table index: in the ending, row 215 still has mode 1 and row 216
    // gets mode 3. Rows inserted earlier in the table would shift this point.
    if (scenarioKey == Pro::STORY_KEY_ED && currentScenarioIdx > ED_PICTURE_AFTER_RECORD) setTutoHaikei(3);
}

// The black-out covers the whole player until it starts to clear: a row under it cannot be read yet.
bool KaiwaBoxPop::screenBlack() const {
    // Without the clip nothing counts as black, so taps are accepted.
    if (!black_out) return false;
    const auto black = black_out->timelineChild("black");
    // An alpha of 0.9 already counts as clearing, and so does a black child that is off the
    // display list.
    return black && black->parent() && black_out->visible() && black->visible() && black->alpha() >= 1;
}

// ---- a text row

void KaiwaBoxPop::applySound() {
    Tables* t = ctx().tables.get();
    if (!t) return;
    const std::string& se = t->getScenarioDataSE(currentScenarioIdx);
    if (!se.empty()) ctx().playSE(se);
    const std::string& bgm = t->getScenarioDataBGM(currentScenarioIdx);
    // "BGM_stop" is a command in the music column, not a track; an empty cell leaves the music as
    // it is.
    if (bgm == "BGM_stop") {
        if (ctx().sound) ctx().sound->stopBGM();
    } else if (!bgm.empty()) {
        ctx().playBGM(bgm);
    }
}

void KaiwaBoxPop::applyRow() {
    applySound();
    checkTatie();
}

void KaiwaBoxPop::basicAction() {
    applyRow();
    setHaikeiForRow();
    // A row without a body still gets its sound, portraits and background, then passes straight on
    // without waiting for a tap. This test also ensures that textWriteStart has tables to
    // dereference.
    if (!ctx().tables || ctx().tables->getScenarioDataHonbun(currentScenarioIdx).empty()) nextText();
    else textWriteStart();
}

void KaiwaBoxPop::checkTatie() {
    Tables* t = ctx().tables.get();
    if (!t) return;
    const int i = currentScenarioIdx;
    const bool speaker = !t->getScenarioDataCharaName(i).empty();
    // Returns whether a portrait now stands in the holder, which the choice of frame below depends
    // on; number 0 means none.
    auto place = [&](const std::shared_ptr<rt::DisplayObject>& holder, int no, int gray, bool mirrored) {
        if (!holder) return false;
        if (no == 0) {
            holder->setVisible(false);
            return false;
        }
        holder->setVisible(true);
        popparts::putCentred(holder, ctx().bitmaps ? ctx().bitmaps->getKaiwaCharaElement(no) : nullptr);
        // The holder is reused from row to row, so a portrait that is not grey must have its
        // lightness set back to 0.
        MyUtil::meidoChange(*holder, gray == 1 ? GRAY_LIGHTNESS : 0);
        // Flips only a positive scale: 0.8 becomes -0.8 and stays so on the next row instead of
        // turning back.
        if (mirrored && holder->scaleX() > 0) holder->setScaleX(-holder->scaleX());
        return true;
    };
    const bool right = place(kaiwa_chara_right, t->getScenarioDataRightKaiwaCharaNo(i),
                             t->getScenarioDataRightKaiwaCharaGray(i), false);
    const bool left = place(kaiwa_chara_left, t->getScenarioDataLeftKaiwaCharaNo(i),
                            t->getScenarioDataLeftKaiwaCharaGray(i), true);
    if (!kaiwaBoxMC) return;
    // A side frame needs a speaker name and a portrait that is not grey. If both sides qualify the
    // right one wins, and if neither does the plain frame is shown, so exactly one is chosen.
    const bool rightFrame = right && t->getScenarioDataRightKaiwaCharaGray(i) == 0 && speaker;
    const bool leftFrame = !rightFrame && left && t->getScenarioDataLeftKaiwaCharaGray(i) == 0 && speaker;
    popparts::show(kaiwaBoxMC->kaiwa_frame_text_right, rightFrame);
    popparts::show(kaiwaBoxMC->kaiwa_frame_text_left, leftFrame);
    popparts::show(kaiwaBoxMC->kaiwa_frame_text_bg, !rightFrame && !leftFrame);
}

void KaiwaBoxPop::textWriteStart() {
    Tables& t = *ctx().tables;
    ctx().playSE("SE_button");
    setAlpha(1);
    if (kaiwaBoxMC) kaiwaBoxMC->dispStart();
    // Colours belong to the words of one row; left in place, they would mark the same words in the
    // next.
    textWrite->clearColor();
    textWrite->clearText();
    // The first "@" breaks the line; it goes to the writer as its own line break so the wrapping counts it.
    std::string body = t.getScenarioDataHonbun(currentScenarioIdx);
    replaceFirst(body, "@", "\n");
    std::string speaker = t.getScenarioDataCharaName(currentScenarioIdx);
    // The name field takes HTML, so a player name such as "A&B" must be escaped or it would be
    // read as markup. The table's own text goes in as it is.
    replaceFirst(speaker, PLAYER_NAME_MARK, rt::escapeHtml(ctx().pro ? ctx().pro->playerName : std::string()));
    if (kaiwaBoxMC && kaiwaBoxMC->charaNameText) kaiwaBoxMC->charaNameText->setHtmlText(speaker);
    // Words between two "$" are coloured wherever they occur; an unclosed "$" marks nothing.
    std::string plain;
    // "Press $A$ now" becomes "Press A now" with "A" registered for colour.
    for (std::size_t i = 0; i < body.size(); ++i) {
        if (body[i] != '$') {
            plain += body[i];
            continue;
        }
        const auto close = body.find('$', i + 1);
        // The lone "$" is dropped and the text after it kept: "cost $5" gives "cost 5".
        if (close == std::string::npos) continue;
        const std::string word = body.substr(i + 1, close - i - 1);
        textWrite->setColor(word, colorTemp);
        plain += word;
        // Leaves i on the closing "$", which the loop's increment then steps over; otherwise it
        // would open a new pair.
        i = close;
    }
    textWrite->addText(plain);
    textWrite->writeStart();
    textWrite->textAllWrite();
    // Makes nextText refuse taps until play_loop sees that the box has left its text animation.
    textWriteAnimationFlg = 1;
    // Comes after the text is written because the box places the body by its line count.
    if (kaiwaBoxMC) kaiwaBoxMC->startKaiwaAnim();
}

// ---- waits

void KaiwaBoxPop::setDelayStart(double seconds, bool clearFlg) {
    // Leaving STAT_TAIKI is what keeps taps from moving the dialogue on during the wait.
    storyStat = STAT_DELAY;
    delaySec = seconds;
    delayCnt = 0;
    if (clearFlg && textWrite) textWrite->clearText();
}

void KaiwaBoxPop::setDelayBlackStart(double seconds, bool clearFlg) {
    storyStat = STAT_BLACK;
    delaySec = seconds;
    delayCnt = 0;
    // While this clip's black child is fully opaque, screenBlack makes tapSyori ignore taps as
    // well.
    if (black_out) black_out->gotoAndPlay(2);
    if (clearFlg && textWrite) textWrite->clearText();
}

}  // namespace mofu
