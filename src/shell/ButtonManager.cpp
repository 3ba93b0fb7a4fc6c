/*
 * Registers clips as buttons and carries each press from the click registry's callbacks to the
 * owner's handlers. Registration adds a hit area to the button and writes two tables keyed by
 * address: one for the hit area's handlers and scales, one for the button's timing and sound.
 * Events carry only a weak hit area; pressOf looks both entries up again, so an event for a
 * removed or dead button does nothing. onDown guards and shrinks, and onUp and onOut both finish
 * through endPress.
 */
#include "shell/ButtonManager.h"

#include <exception>
#include <utility>

#include "kilnkit/core/Log.h"
#include "runtime/Bitmap.h"
#include "runtime/BitmapData.h"
#include "runtime/Runtime.h"
#include "shell/SoundMaster.h"
#include "state/Pro.h"

namespace mofu {
namespace {

constexpr const char* LOG_NAME = "ButtonManager";

}  // namespace

// One see-through pixel serves every hit area; being 1x1, its scale factors are also its size.
ButtonManager::ButtonManager(Host host)
    : dummy_(std::make_shared<rt::BitmapData>(1, 1, true, 0x00FFFFFF)), host_(std::move(host)) {}

void ButtonManager::prune() {
    std::erase_if(hits_, [](const auto& kv) { return kv.second.hit.expired(); });
    std::erase_if(buttons_, [](const auto& kv) { return kv.second.button.expired(); });
}

// Keys are raw addresses, which a new object may reuse, so an entry counts only if its weak
// pointer still leads to the same clip.
ButtonManager::HitEntry* ButtonManager::hitEntry(const std::shared_ptr<rt::MovieClip>& hit) {
    if (!hit) return nullptr;
    auto it = hits_.find(hit.get());
    if (it == hits_.end() || it->second.hit.lock() != hit) return nullptr;
    return &it->second;
}

ButtonManager::ButtonEntry* ButtonManager::buttonEntry(const rt::DisplayObject* button) {
    return const_cast<ButtonEntry*>(std::as_const(*this).buttonEntry(button));
}

const ButtonManager::ButtonEntry* ButtonManager::buttonEntry(const rt::DisplayObject* button) const {
    auto it = buttons_.find(button);
    if (it == buttons_.end() || it->second.button.lock().get() != button) return nullptr;
    return &it->second;
}

std::shared_ptr<rt::MovieClip> ButtonManager::addEventListenerDownUp(const Clip& _buttonMC, PointerHandler _function,
                                                                     double _scale, PointerHandler _functionDown,
                                                                     int _key, const Clip& _hitArea, int _center) {
    if (!_buttonMC) return nullptr;
    prune();
    auto* button = _buttonMC->asContainer();
    if (!button) {
        Log::logWarning(LOG_NAME, "addEventListenerDownUp() @ ボタンがコンテナではありません: " + _buttonMC->name());
        return nullptr;
    }

    // The hit area's size in the button's own, unscaled coordinates.
    const rt::DisplayObject& measured = _hitArea ? *_hitArea : *_buttonMC;
    // These divisions undo the button's scale, since the hit area becomes its child: a width of
    // 120 at scale 2 gives 60, shown as 120 again. A zero scale gives size 0.
    const double sx = _buttonMC->scaleX();
    const double sy = _buttonMC->scaleY();
    const double w = sx != 0 ? measured.width() / sx : 0;
    const double h = sy != 0 ? measured.height() / sy : 0;

    auto hit = std::make_shared<rt::MovieClip>();
    hit->setName("buttonHitArea");
    auto picture = std::make_shared<rt::Bitmap>(dummy_);
    picture->setScaleX(w);
    picture->setScaleY(h);
    // Chooses where the button's origin lies in the area: centre, middle of the right, left, top
    // or bottom edge, otherwise the top left corner. With w 60 and h 40, case 2 covers x -60 to 0
    // and y -20 to 20.
    switch (_center) {
        case 1: picture->setPosition(-w / 2, -h / 2); break;
        case 2: picture->setPosition(-w, -h / 2); break;
        case 3: picture->setPosition(0, -h / 2); break;
        case 4: picture->setPosition(-w / 2, 0); break;
        case 5: picture->setPosition(-w / 2, -h); break;
        default: picture->setPosition(0, 0); break;
    }
    hit->addChild(picture);
    hit->setMouseChildren(false);
    button->addChild(hit);

    std::weak_ptr<ButtonManager> self = this->self<ButtonManager>();
    std::weak_ptr<rt::MovieClip> weakHit = hit;
    if (auto cm = host_.clicks.lock()) {
        cm->addEventListenerDownUp(
            hit, rt::bindWeak(self, [weakHit](ButtonManager& bm, rt::MouseEvent& e) { bm.onDown(weakHit, e); }),
            rt::bindWeak(self, [weakHit](ButtonManager& bm, rt::MouseEvent& e) { bm.onUp(weakHit, e); }));
        cm->addEventListenerOut(hit,
            rt::bindWeak(self, [weakHit](ButtonManager& bm, rt::MouseEvent&) { bm.onOut(weakHit); }));
        if (_key != NO_KEY) cm->setKey(hit, _key);
    } else {
        Log::logWarning(LOG_NAME, "addEventListenerDownUp() @ クリック管理がありません: " + _buttonMC->name());
    }

    HitEntry entry;
    entry.hit = hit;
    entry.button = _buttonMC;
    entry.function = std::move(_function);
    entry.functionDown = std::move(_functionDown);
    entry.effectScale = _scale;
    // The scale at registration is the resting scale: a release returns to it, even if the owner
    // has rescaled the button since.
    entry.stdScaleX = sx;
    entry.stdScaleY = sy;
    hits_[hit.get()] = std::move(entry);

    // Registering a button again resets its timing and sound, so changeSoundEfect must come after
    // registration. Several hit areas of one button share this entry.
    ButtonEntry& b = buttons_[_buttonMC.get()];
    b = ButtonEntry{};
    b.button = _buttonMC;
    b.oldTapTime = rt::getTimer();
    b.sound = DEFAULT_SE;
    return hit;
}

void ButtonManager::changeSoundEfect(const Clip& _buttonMC, const std::string& _se) {
    if (!_buttonMC) return;
    if (auto* b = buttonEntry(_buttonMC.get())) b->sound = _se;
}

// Milliseconds from press to release; 0 for an unregistered button and from an accepted press
// until its release.
int ButtonManager::getTimeSa(const Clip& _buttonMC) const {
    const auto* b = _buttonMC ? buttonEntry(_buttonMC.get()) : nullptr;
    return b ? b->downTimeSa : 0;
}

std::string ButtonManager::soundOf(const Clip& _buttonMC) const {
    const auto* b = _buttonMC ? buttonEntry(_buttonMC.get()) : nullptr;
    return b ? b->sound : std::string();
}

std::size_t ButtonManager::buttonCount() const {
    std::size_t n = 0;
    for (const auto& kv : buttons_)
        if (!kv.second.button.expired()) ++n;
    return n;
}

// The shared pointers keep both clips alive, but h and b point into the tables and last only until
// their entries are erased.
std::optional<ButtonManager::Press> ButtonManager::pressOf(const std::weak_ptr<rt::MovieClip>& weakHit) {
    Press p;
    p.hit = weakHit.lock();
    p.h = hitEntry(p.hit);
    if (!p.h) return std::nullopt;
    p.button = p.h->button.lock();
    p.b = p.button ? buttonEntry(p.button.get()) : nullptr;
    if (!p.b) return std::nullopt;
    return p;
}

// A refused press never shrank the button, so there is nothing to restore.
bool ButtonManager::endPress(const Press& p) {
    if (p.b->oldTapChancelFlg) {
        p.b->oldTapChancelFlg = 0;
        return false;
    }
    restore(*p.h, *p.hit, *p.button);
    return true;
}

void ButtonManager::onDown(const std::weak_ptr<rt::MovieClip>& weakHit, rt::MouseEvent& e) {
    auto p = pressOf(weakHit);
    if (!p) return;
    auto& [hit, h, button, b] = *p;

    const int now = rt::getTimer();
    // With a press accepted at 1000, one at 1060 is refused and one at 1100 passes.
    if (now - b->oldTapTime < GUARD_MS) {
        // Refused together with its release; the reference time stays.
        b->oldTapChancelFlg = 1;
        return;
    }

    const auto pro = host_.pro.lock();
    const bool stopped = pro && (pro->tutoStopFlg || pro->tutoStopKyoukaFlg);
    const bool mother = pro && pro->tutoStopKyoukaFlg && button->name() == MOTHER_BUTTON;
    // A tutorial stop suppresses only the shrinking; the timing and the handlers still run.
    if ((!stopped || mother) && h->effectScale != 0) {
        // The inverse scale cancels the button's: at 0.8 the hit area gets 1.25, and 0.8 x 1.25 =
        // 1.
        hit->setScale(1 / h->effectScale);
        button->setScaleX(h->stdScaleX * h->effectScale);
        button->setScaleY(h->stdScaleY * h->effectScale);
    }
    b->downTime = now;
    b->oldTapTime = now;
    b->downTimeSa = 0;

    // Called through a copy, because the handler may remove the button and with it the entry h
    // points to.
    PointerHandler down = h->functionDown;
    if (down) down(e);
}

void ButtonManager::restore(const HitEntry& h, rt::MovieClip& hit, rt::DisplayObject& button) {
    hit.setScale(1);
    button.setScaleX(h.stdScaleX);
    button.setScaleY(h.stdScaleY);
}

void ButtonManager::onUp(const std::weak_ptr<rt::MovieClip>& weakHit, rt::MouseEvent& e) {
    auto p = pressOf(weakHit);
    if (!p || !endPress(*p)) return;
    auto& [hit, h, button, b] = *p;
    // Set before the handler runs, so the handler can read this press's length through getTimeSa.
    b->downTimeSa = rt::getTimer() - b->downTime;

    PointerHandler handler = h->function;
    try {
        if (handler) handler(e);
    } catch (const std::exception& ex) {
        Log::logError(LOG_NAME, std::string("onUp() @ ボタンの処理で例外: ") + button->name() + " " + ex.what());
        // A handler that throws ends the release without a sound.
        return;
    }
    // Read after the handler: a handler may change this very release's sound.
    const ButtonEntry* after = buttonEntry(button.get());
    // b may dangle by now, hence the new lookup; a button removed by its own handler stays silent.
    if (!after) return;
    if (auto sound = host_.sound.lock()) sound->playSE(after->sound);
}

void ButtonManager::onOut(const std::weak_ptr<rt::MovieClip>& weakHit) {
    if (auto p = pressOf(weakHit)) endPress(*p);
}

void ButtonManager::removeEventListenerAll(const Clip& container) {
    if (!container) return;
    if (auto cm = host_.clicks.lock()) cm->removeEventListenerAll(container);
    const auto* c = container->asContainer();
    if (!c) return;
    // Entries of buttons inside the container (not the container itself) and of dead buttons.
    auto inside = [&](const auto& kv) {
        auto button = kv.second.button.lock();
        return !button || (button != container && c->contains(button.get()));
    };
    // Both entry types have a button member, so one test clears both tables and no hit area
    // outlives its button's entry.
    std::erase_if(hits_, inside);
    std::erase_if(buttons_, inside);
}

}  // namespace mofu
