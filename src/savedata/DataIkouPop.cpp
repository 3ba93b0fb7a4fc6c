/*
 * Shows the save-transfer popup and drives it through its panels: the start, sending, the issued
 * codes, receiving and the finished download. A single instance sits in slot() and is built on
 * first show; the host supplies store, display parent, taps and clipboard. Taps lead to the on...
 * handlers, which start a transfer on the store, and its result comes back through send_res,
 * cancel_res or receive_res. While busy_ is set the handlers ignore taps. The stored KEY_DATAIKOU
 * flag is 1 while an upload is outstanding, and makes the popup come back with the codes at a
 * later scene.
 */
#include "savedata/DataIkouPop.h"

#include <cmath>
#include <exception>

#include "kilnkit/utility/Str.h"
#include "runtime/Event.h"
#include "runtime/Runtime.h"
#include "runtime/Utf8.h"
#include "common/BaseSharedObject.h"
#include "kilnkit/core/ResetStatics.h"

namespace mofu {

namespace {

// Created on the first call, so it can be used whatever the order in which static objects of other
// source files are set up.
DataIkouPop::Host& host() {
    static DataIkouPop::Host h;
    return h;
}

std::shared_ptr<DataIkouPop>& slot() {
    static std::shared_ptr<DataIkouPop> s;
    return s;
}

void setShown(const std::shared_ptr<rt::DisplayObject>& object, bool shown) {
    if (object) object->setVisible(shown);
}

// Counts characters, not bytes: U+3000 takes three bytes in UTF-8 but is one character. The code
// lengths are meant in this sense.
std::size_t characters(const std::string& text) { return rt::utf8::decode(text).size(); }

// The issued codes: a transfer code of 8 characters and a check code of 4.
constexpr int kSaveKeyLength = 8;
constexpr int kRandIdLength = 4;
// Typing adds none of what the receive check trims off (blanks, "|", U+3000), so a typed code is the code.
constexpr const char* kCodeCharacters = "^ |\u3000";

// Sets the limits for typing; a leading "^" in the restriction excludes the characters after it.
// Text can also arrive through `paste`, so onJusin trims and counts again before anything is sent.
void takeCode(const std::shared_ptr<rt::TextField>& field, int length) {
    if (!field) return;
    field->setType(rt::TextFieldType::Input);
    field->setMultiline(false);
    field->setMaxChars(length);
    field->setRestrict(kCodeCharacters);
}

}  // namespace

void DataIkouPop::setHost(Host h) { host() = std::move(h); }

void DataIkouPop::show() {
    if (!slot()) {
        slot() = std::make_shared<DataIkouPop>();
        slot()->build();
    }
    // The local copy keeps the popup alive during showPop, even if the slot is emptied meanwhile.
    auto keep = slot();
    keep->showPop();
}

void DataIkouPop::close() {
    if (auto s = slot(); s && s->showFlg) s->closePop();
}

// To be called when a scene begins. The popup is forced open while a restart is due or an uploaded
// save has not been withdrawn; otherwise a popup left open from the previous scene is closed.
void DataIkouPop::sceneStart() {
    auto so = host().store ? host().store() : nullptr;
    if (so && (so->torikomiSaikidou || so->data.get(KEY_DATAIKOU).toInt() == 1)) {
        show();
    } else {
        close();
    }
}

bool DataIkouPop::isShown() { return slot() && slot()->showFlg; }

std::shared_ptr<DataIkouPop> DataIkouPop::instance() { return slot(); }

// The order matters: dispose removes the taps through the host, so the host is cleared last. The
// local pointer keeps the object alive while dispose empties the slot.
void DataIkouPop::reset() {
    if (auto s = slot()) s->dispose();
    slot().reset();
    host() = {};
}

DataIkouPop::DataIkouPop() : BaseClipClass("DataIkouPop") {}

DataIkouPop::~DataIkouPop() = default;

void DataIkouPop::dispose() {
    if (showFlg) closePop();
    // Clears the slot only if it holds this object, so disposing of one popup cannot drop another.
    if (slot().get() == this) slot().reset();
}

// ---------------------------------------------------------------------------------------------------

void DataIkouPop::build() {
    popMc = std::make_shared<rt::MovieClip>("DataIkouPopMc");
    if (!popMc->isBuilt()) logError("DataIkouPop() @ DataIkouPopMc がライブラリにありません");
    // A missing part is logged and returned as null, and the code using it tolerates null. A
    // faulty library thus costs one control rather than the whole popup.
    auto part = [this](const char* path) {
        auto o = popMc->findByPath(path);
        if (!o) logError(std::string("DataIkouPop() @ 部品がありません: ") + path);
        return o;
    };
    auto clip = [&](const char* path) {
        auto o = part(path);
        // The result shares ownership with the part but points to its MovieClip side. If the part
        // is of another kind the pointer is null, and tests such as `if (tushinchu)` see it as
        // absent.
        return std::shared_ptr<rt::MovieClip>(o, o ? o->asMovieClip() : nullptr);
    };
    auto field = [&](const char* path) {
        auto o = part(path);
        return std::shared_ptr<rt::TextField>(o, o ? o->asTextField() : nullptr);
    };

    top_in = clip("top_in");
    sousin_in = clip("sousin_in");
    sousin2_in = clip("sousin2_in");
    jusin_in = clip("jusin_in");
    jusin2_in = clip("jusin2_in");
    tushinchu = clip("tushinchu");
    sousin_ng = part("sousin_in/ng_mc");
    sousin2_ng = part("sousin2_in/ng_mc");
    jusin_ng = part("jusin_in/ng_mc");
    jusin_ng2 = part("jusin_in/ng_mc2");
    jusin_ng3 = part("jusin_in/ng_mc3");
    jusin_saikidou = part("jusin_in/ng_saikidou");
    sendBtn = part("sousin_in/sendBtn");
    canBtn = part("sousin2_in/canBtn");
    sent_savekey = field("sousin2_in/send_ok_mc/savekey_txt");
    sent_rand_id = field("sousin2_in/send_ok_mc/rand_id_txt");
    in_savekey = field("jusin_in/input_mc/savekey_txt");
    in_rand_id = field("jusin_in/input_mc/rand_id_txt");
    takeCode(in_savekey, kSaveKeyLength);
    takeCode(in_rand_id, kRandIdLength);
    copyMC = clip("sousin2_in/send_ok_mc/copyMC");
    copyMC2 = clip("sousin2_in/send_ok_mc/copyMC2");

    setShown(part("embeddedFonts"), false);
    // The indicator takes no taps: the controls below it are refused by the popup while it shows.
    if (tushinchu) {
        tushinchu->setMouseEnabled(false);
        tushinchu->setMouseChildren(false);
    }
    const Host& h = host();
    // Without host sizes the display is taken as 640 by 1120, which puts the indicator at (320,
    // 560).
    if (tushinchu)
        tushinchu->setPosition((h.displayWidth ? h.displayWidth() : 640) / 2.0,
                               (h.displayHeight ? h.displayHeight() : 1120) / 2.0);

    // The copied notice stops hidden on frame 1 and shows from frame 2 until it wraps around.
    for (const auto& notice : {copyMC, copyMC2}) {
        if (!notice) continue;
        // The script is stored in the clip itself; a shared pointer captured there would keep the
        // clip alive for good.
        rt::MovieClip* raw = notice.get();
        notice->addFrameScript(1, [raw] {
            raw->stop();
            raw->setVisible(false);
        });
        notice->addFrameScript(2, [raw] { raw->setVisible(true); });
        notice->gotoAndStop(1);
        notice->setVisible(false);
    }
    hideAll();
}

// The flag prevents double registration, which would run a handler twice per tap. dropTaps clears
// it again when the popup closes.
void DataIkouPop::registerTaps() {
    if (tapsOn_ || !popMc) return;
    tapsOn_ = true;
    auto part = [this](const char* path) { return popMc->findByPath(path); };
    tap(part("top_in/closeBtn"), &DataIkouPop::onClose);
    tap(part("sousin_in/closeBtn"), &DataIkouPop::onClose);
    tap(part("jusin_in/closeBtn"), &DataIkouPop::onClose);
    tap(part("top_in/okuruBtn"), &DataIkouPop::onOkuru);
    tap(part("top_in/torikomuBtn"), &DataIkouPop::onTorikomu);
    tap(sendBtn, &DataIkouPop::onSend);
    tap(canBtn, &DataIkouPop::onCancel);
    tap(part("jusin_in/jusinBtn"), &DataIkouPop::onJusin);
    tap(part("sousin2_in/send_ok_mc/copyBtn"), &DataIkouPop::onCopy);
    tap(part("sousin2_in/send_ok_mc/copyBtn2"), &DataIkouPop::onCopy2);
    tap(part("jusin_in/input_mc/haritukeBtn"), &DataIkouPop::onPaste);
    tap(part("jusin_in/input_mc/haritukeBtn2"), &DataIkouPop::onPaste2);
    tap(part("sousin2_in/contactButton"), &DataIkouPop::onContact);
}

// The handler is reached through a weak pointer, so a tap delivered after the popup is gone does
// nothing. The host's tap service is preferred; without one, a click listener defers the call.
void DataIkouPop::tap(const std::shared_ptr<rt::DisplayObject>& object, void (DataIkouPop::*handler)()) {
    if (!object) return;
    std::weak_ptr<DataIkouPop> weak = self<DataIkouPop>();
    auto run = [weak, handler] {
        if (auto me = weak.lock()) ((*me).*handler)();
    };
    if (host().addTap) {
        host().addTap(object, run);
    } else {
        // As the click manager does: never inside the pointer event.
        object->addEventListener(
            rt::MouseEvent::CLICK, [weak, run](rt::Event&) { rt::callLater(1, weak, run); }, this);
    }
    tapped_.push_back(object);
}

// Must undo the same way `tap` registered: through the host by the whole clip, or by removing the
// listeners tied to this popup from each remembered object.
void DataIkouPop::dropTaps() {
    if (!tapsOn_) return;
    tapsOn_ = false;
    if (host().removeTaps) {
        host().removeTaps(popMc);
    } else {
        for (const auto& object : tapped_) object->removeEventListeners(this);
    }
    tapped_.clear();
}

// ---------------------------------------------------------------------------------------------------

std::shared_ptr<BaseSharedObject> DataIkouPop::store() const {
    auto so = host().store ? host().store() : nullptr;
    if (!so) logError("DataIkouPop @ セーブデータがありません");
    return so;
}

std::string DataIkouPop::storedText(const char* key) const {
    auto so = store();
    if (!so) return {};
    const SaveValue v = so->data.get(key);
    // An unset value becomes an empty text, so the code fields and the clipboard do not depend on
    // how an unset value would print.
    return v.isUnset() ? std::string() : v.toString();
}

// Also ends the busy state, so each change of panel unlocks the controls.
void DataIkouPop::hideAll() {
    for (const auto& panel : {top_in, sousin_in, sousin2_in, jusin_in, jusin2_in}) setShown(panel, false);
    setBusy(false);
}

void DataIkouPop::setBusy(bool on) {
    busy_ = on;
    setShown(tushinchu, on);
}

// Truncates to whole pixels and makes the panel visible as well. On a width of 640, a panel 501
// wide gets 320 - 250.5 = 69.5, so x becomes 69.
void DataIkouPop::centre(const std::shared_ptr<rt::DisplayObject>& panel) {
    if (!panel) return;
    const Host& h = host();
    const double w = h.displayWidth ? h.displayWidth() : 640;
    const double hh = h.displayHeight ? h.displayHeight() : 1120;
    panel->setX(std::trunc(w / 2 - panel->width() / 2));
    panel->setY(std::trunc(hh / 2 - panel->height() / 2));
    panel->setVisible(true);
}

void DataIkouPop::showPop() {
    auto parent = host().parent.lock();
    if (!popMc || !parent) {
        logError("show() @ 表示先がありません");
        return;
    }
    // A popup already on display is taken off and added again, which puts it above its siblings.
    // Its taps are still registered then, so only a popup not on display needs them.
    if (popMc->parent()) {
        popMc->removeFromParent();
    } else {
        registerTaps();
    }
    showFlg = true;
    parent->addChild(popMc);

    auto so = store();
    // A received save awaits the restart, or a request is still running: the panels stay as they are.
    if (!so || so->torikomiSaikidou || busy_) return;
    hideAll();
    // An upload is outstanding: the codes are read from the store, so they can be shown again
    // after the popup was closed or the app restarted.
    if (so->data.get(KEY_DATAIKOU).toInt() == 1) {
        centre(sousin2_in);
        if (sent_savekey) sent_savekey->setText(storedText("savekey"));
        if (sent_rand_id) sent_rand_id->setText(storedText("rand_id"));
        setShown(canBtn, true);
        setShown(sousin2_ng, false);
        return;
    }
    centre(top_in);
}

// busy_ is left as it is, so a running request still blocks the controls if the popup is opened
// again before the reply.
void DataIkouPop::closePop() {
    if (popMc) popMc->removeFromParent();
    showFlg = false;
    dropTaps();
}

// ---------------------------------------------------------------------------------------------------
// Controls. Each is ignored while a request runs.

void DataIkouPop::onClose() {
    if (busy_) return;
    closePop();
}

void DataIkouPop::onOkuru() {
    if (busy_) return;
    hideAll();
    centre(sousin_in);
    setShown(sendBtn, true);
    setShown(sousin_ng, false);
}

// Starts with empty fields and no notices, so nothing from an earlier attempt can be sent by
// mistake.
void DataIkouPop::onTorikomu() {
    if (busy_) return;
    hideAll();
    centre(jusin_in);
    for (const auto& notice : {jusin_ng, jusin_ng2, jusin_ng3, jusin_saikidou}) setShown(notice, false);
    if (in_savekey) in_savekey->setText("");
    if (in_rand_id) in_rand_id->setText("");
}

void DataIkouPop::onSend() {
    if (busy_) return;
    auto so = store();
    if (!so) return;
    // Busy has to be set before the transfer starts: a transfer that cannot start reports its
    // failure during the call, and send_res then clears the flag again.
    setBusy(true);
    setShown(sousin_ng, false);
    logInfo("データ送信します");
    // Old codes and the upload flag are wiped on disk first. If the app ends during the upload,
    // the next start does not show codes of an upload that never finished.
    so->data[KEY_DATAIKOU] = 0;
    so->data["savekey"] = "";
    so->data["rand_id"] = "";
    so->flush();
    std::weak_ptr<DataIkouPop> weak = self<DataIkouPop>();
    so->sendSaveData([weak](int ok, const std::string& savekey, const std::string& rand_id) {
        if (auto me = weak.lock()) me->send_res(ok, savekey, rand_id);
    });
}

// A failure stays on the sending panel with its notice, ready for another try. On success the
// codes are shown and the flag is saved, which makes sceneStart open the popup until the upload is
// withdrawn.
void DataIkouPop::send_res(int ok, const std::string& savekey, const std::string& rand_id) {
    if (ok != 1) {
        setBusy(false);
        setShown(sousin_ng, true);
        return;
    }
    hideAll();
    centre(sousin2_in);
    if (sent_savekey) sent_savekey->setText(savekey);
    if (sent_rand_id) sent_rand_id->setText(rand_id);
    setShown(canBtn, true);
    setShown(sousin2_ng, false);
    if (auto so = store()) {
        so->data[KEY_DATAIKOU] = 1;
        so->flush();
    }
}

void DataIkouPop::onCopy() {
    if (busy_) return;
    // Copies from the store rather than from the field on screen. A host without a clipboard still
    // gets the notice.
    if (auto& cb = host().clipboard) cb->setText(storedText("savekey"));
    startCopied(copyMC);
}

void DataIkouPop::onCopy2() {
    if (busy_) return;
    if (auto& cb = host().clipboard) cb->setText(storedText("rand_id"));
    startCopied(copyMC2);
}

// Starts at frame 2, whose script shows the notice; when playback wraps to frame 1, the script
// there stops and hides it.
void DataIkouPop::startCopied(const std::shared_ptr<rt::MovieClip>& notice) {
    if (!notice) return;
    notice->setVisible(true);
    notice->gotoAndPlay(2);
}

void DataIkouPop::onCancel() {
    if (busy_) return;
    auto so = store();
    if (!so) return;
    setBusy(true);
    std::weak_ptr<DataIkouPop> weak = self<DataIkouPop>();
    // The withdrawal names the upload by the stored codes, so it also works for one made before a
    // restart.
    so->sendSaveCan(storedText("savekey"), storedText("rand_id"), [weak](int ok) {
        if (auto me = weak.lock()) me->cancel_res(ok);
    });
}

// Only a confirmed withdrawal clears the flag and returns to the sending panel. After a failure
// the codes stay stored and visible, since the upload may still exist on the server.
void DataIkouPop::cancel_res(int ok) {
    if (ok != 1) {
        setBusy(false);
        setShown(sousin2_ng, true);
        return;
    }
    logInfo("データ送信キャンセル");
    if (auto so = store()) {
        so->data[KEY_DATAIKOU] = 0;
        so->data["savekey"] = "";
        so->flush();
    }
    hideAll();
    centre(sousin_in);
    setShown(sendBtn, true);
    setShown(sousin_ng, false);
}

void DataIkouPop::onContact() {
    if (busy_) return;
    if (!host().openContact) return;
    // An exception from the host's contact page is logged here and does not disturb the popup.
    try {
        host().openContact();
    } catch (const std::exception& e) {
        logWarning(std::string("openContact() @ ") + e.what());
    }
}

void DataIkouPop::onPaste() {
    if (busy_) return;
    paste(in_savekey);
}

void DataIkouPop::onPaste2() {
    if (busy_) return;
    paste(in_rand_id);
}

void DataIkouPop::paste(const std::shared_ptr<rt::TextField>& field) {
    if (!field || !host().clipboard) return;
    // No text on the clipboard leaves the field as it was.
    if (auto text = host().clipboard->getText()) field->setText(*text);
}

// Checks both codes before anything is sent. Each round marks every wrong field before returning,
// so the user sees both notices at once rather than one after the other.
void DataIkouPop::onJusin() {
    if (busy_) return;
    setShown(jusin_ng2, false);
    setShown(jusin_ng3, false);
    const std::string key = in_savekey ? in_savekey->text() : std::string();
    const std::string rand = in_rand_id ? in_rand_id->text() : std::string();
    bool wrong = false;
    if (key.empty()) {
        setShown(jusin_ng2, true);
        wrong = true;
    }
    if (rand.empty()) {
        setShown(jusin_ng3, true);
        wrong = true;
    }
    if (wrong) return;
    // Pasted text may bring blanks along: a key of 8 characters with a blank on each side has 10,
    // is trimmed to 8 and passes. The trimmed codes are the ones sent.
    const std::string k = Str::trim(key);
    const std::string r = Str::trim(rand);
    if (characters(k) != kSaveKeyLength) {
        setShown(jusin_ng2, true);
        wrong = true;
    }
    if (characters(r) != kRandIdLength) {
        setShown(jusin_ng3, true);
        wrong = true;
    }
    if (wrong) return;

    auto so = store();
    if (!so) return;
    // Notices of the previous attempt are hidden only now, when both codes have the right form and
    // a new request really starts.
    setShown(jusin_ng, false);
    setShown(jusin_saikidou, false);
    setBusy(true);
    std::weak_ptr<DataIkouPop> weak = self<DataIkouPop>();
    so->getSaveData(k, r, [weak](int ok) {
        if (auto me = weak.lock()) me->receive_res(ok);
    });
}

// The busy state ends on either outcome. A failure keeps the entered codes, so the user can
// correct or resend them.
void DataIkouPop::receive_res(int ok) {
    setBusy(false);
    if (ok != 1) {
        setShown(jusin_ng, true);
        // A failure that left the store closed: nothing is saved until the app starts again.
        auto so = host().store ? host().store() : nullptr;
        // The restart notice is added only if the failed installation set the store's restart
        // flag; after an ordinary failure just the general notice shows.
        setShown(jusin_saikidou, so && so->torikomiSaikidou);
        return;
    }
    hideAll();
    // No control is registered on this panel. With the restart flag set, showPop leaves it in
    // place, so it stays until the app starts again.
    centre(jusin2_in);
}

namespace {
const StaticReset kReset([] { DataIkouPop::reset(); });
}  // namespace

}  // namespace mofu
