/*
 * Runs the popups a dialogue waits on: each is started with an end function, and closing it calls
 * that function once. The naming popup moves between an input pane and a confirmation pane, and
 * the text field itself carries the name until the last button stores it in the game state. The
 * certificate writes its date while it is built and keeps its buttons off until its animation
 * reaches a set frame.
 */
#include "story/EndCallbackPops.h"


#include "Pop/PopParts.h"
#include "kilnkit/utility/McUtil.h"
#include "runtime/Clock.h"
#include "runtime/Event.h"
#include "runtime/Owner.h"
#include "state/Pro.h"

namespace mofu {
namespace {

// These flags stay inside press, which handles them before BasePop can; only onCloseBtn goes on to
// set BTN_FLG_CLOSE.
constexpr int FLG_OK = 10;
constexpr int FLG_CONFIRM = 11;
constexpr int FLG_BACK = 12;

void setTaps(const std::shared_ptr<rt::DisplayObject>& o, bool on) {
    auto* c = o ? o->asContainer() : nullptr;
    if (!c) return;
    if (on) McUtil::enableTap(c);
    else McUtil::disableTap(c);
}

}  // namespace

void EndCallbackPop::startPop(std::function<void()> endFunction) {
    endCallbackFunction = std::move(endFunction);
    BasePop::startPop();
}

void EndCallbackPop::closePop() {
    if (closing()) return;
    BasePop::closePop();
    // The function is moved out and the member cleared before the call, so a call that starts this
    // popup again can set a new end function without losing it.
    if (auto call = std::move(endCallbackFunction)) {
        endCallbackFunction = nullptr;
        call();
    }
}

// ---- naming

OpNamePop::OpNamePop(GameContextPtr context)
    : EndCallbackPop(std::move(context), SYMBOL,
                     {{"_mc/name_input/okBtn", FLG_OK, "SE_button_ok"},
                      {"_mc/name_kakunin/nameOkBtn", FLG_CONFIRM, "SE_button_ok"},
                      {"_mc/name_kakunin/closeBtn", FLG_BACK, "SE_button_ng"}}) {
    name_input = part("_mc/name_input");
    name_kakunin = part("_mc/name_kakunin");
    name_input_text = partAs<rt::TextField>("_mc/name_input/name_input_text");
    okBtn = part("_mc/name_input/okBtn");
    ngBtn = part("_mc/name_input/ngBtn");
    name_text = partAs<rt::TextField>("_mc/name_kakunin/name_text");
    nameOkBtn = part("_mc/name_kakunin/nameOkBtn");
    closeBtn = part("_mc/name_kakunin/closeBtn");
    popparts::show(name_kakunin, false);
    showOk(false);
    if (name_input_text) {
        name_input_text->softKeyboardType = "email";
        name_input_text->needsSoftKeyboard = true;
        name_input_text->setMaxChars(NAME_MAX_CHARS);
    }
}

void OpNamePop::startPop(std::function<void()> endFunction) {
    EndCallbackPop::startPop(std::move(endFunction));
    if (!name_input_text) return;
    // This popup holds the field and the field holds the listeners, so they keep a weak pointer; a
    // shared one would form a cycle.
    std::weak_ptr<OpNamePop> weak = self<OpNamePop>();
    name_input_text->addEventListener(rt::SoftKeyboardEvent::ACTIVATE,
                                      rt::bindWeak(weak, [](OpNamePop& p, rt::Event&) { p.onActivate(); }));
    name_input_text->addEventListener(rt::SoftKeyboardEvent::DEACTIVATE,
                                      rt::bindWeak(weak, [](OpNamePop& p, rt::Event&) { p.onDeactivate(); }));
    name_input_text->requestSoftKeyboard();
}

void OpNamePop::press(int flag) {
    if (closing_ || stat == 0) return;
    switch (flag) {
        case FLG_OK: onOKBtn(); break;
        case FLG_CONFIRM: onCloseBtn(); break;
        case FLG_BACK: onNGBtn(); break;
        default: BasePop::press(flag);
    }
}

void OpNamePop::showOk(bool ok) {
    popparts::show(okBtn, ok);
    popparts::show(ngBtn, !ok);
}

std::string OpNamePop::typedName() const { return name_input_text ? name_input_text->text() : std::string(); }

void OpNamePop::onActivate() {
    // Only the first opening empties the field, so a player who comes back from the confirmation
    // pane keeps the typed name.
    if (!firstFlg) {
        firstFlg = true;
        if (name_input_text) name_input_text->setText("");
    }
    showOk(true);
}

void OpNamePop::onDeactivate() {
    std::string name;
    // Line ends are dropped byte by byte, which cannot split a UTF-8 character, since its longer
    // forms never contain these bytes.
    for (char c : typedName())
        if (c != '\r' && c != '\n') name += c;
    if (name_input_text) name_input_text->setText(name);
    if (name.empty()) showOk(false);
}

void OpNamePop::onOKBtn() {
    // The name is tidied here too, so the test below and the confirmation pane see it without line
    // ends even if the keyboard has not closed yet.
    onDeactivate();
    // An empty name is never confirmed.
    if (typedName().empty()) return;
    popparts::setText(name_text, typedName());
    popparts::show(name_kakunin, true);
    popparts::show(name_input, false);
}

void OpNamePop::onNGBtn() {
    popparts::show(name_kakunin, false);
    popparts::show(name_input, true);
}

void OpNamePop::onCloseBtn() {
    if (typedName().empty()) return;
    if (ctx().pro) ctx().pro->playerName = typedName();
    buttonFlg = BTN_FLG_CLOSE;
}

// ---- certificate

EdPop::EdPop(GameContextPtr context)
    : EndCallbackPop(std::move(context), SYMBOL, {{"_mc/closeBtn", BTN_FLG_CLOSE, ""}, {"_mc/shareBtn", BTN_FLG_SHARE, ""}}) {
    closeBtn = part("_mc/closeBtn");
    shareBtn = part("_mc/shareBtn");
    ed_shojo = part("_mc/ed_shojo");
    // Today in the game clock's calendar.
    const rt::LocalDateTime today = ctx().clock ? ctx().clock->localNow() : rt::LocalDateTime{};
    const std::string year = std::to_string(today.year);
    const std::string month = (today.month < 10 ? "0" : "") + std::to_string(today.month);
    const std::string day = (today.day < 10 ? "0" : "") + std::to_string(today.day);
    auto* shojo = ed_shojo ? ed_shojo->asMovieClip() : nullptr;
    // Slots count from the right: for 2031, year_1 shows 1 and year_4 shows 2; July, padded to 07,
    // gives month_1 the 7 and month_2 the 0.
    auto digit = [&](const std::string& name, const std::string& text, int fromRight) {
        if (!shojo || fromRight > static_cast<int>(text.size())) return;
        popparts::setText(shojo->partAs<rt::TextField>(name + "/" + name + "_text"),
                          text.substr(text.size() - fromRight, 1));
    };
    for (int i = 1; i <= 4; ++i) digit("year_" + std::to_string(i), year, i);
    for (int i = 1; i <= 2; ++i) {
        digit("month_" + std::to_string(i), month, i);
        digit("date_" + std::to_string(i), day, i);
    }
}

void EdPop::startPop(std::function<void()> endFunction) {
    EndCallbackPop::startPop(std::move(endFunction));
    // Taps stay off until play_loop sees the inner clip on BUTTONS_ON_FRAME.
    setTaps(closeBtn, false);
    setTaps(shareBtn, false);
}

void EdPop::play_loop() {
    BasePop::play_loop();
    if (_mc && _mc->currentFrame() == BUTTONS_ON_FRAME) {
        setTaps(closeBtn, true);
        setTaps(shareBtn, true);
    }
}

}  // namespace mofu
