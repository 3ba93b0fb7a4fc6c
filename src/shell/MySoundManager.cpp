#include "shell/MySoundManager.h"

#include <algorithm>
#include <cmath>

#include "kilnkit/core/Log.h"
#include "runtime/Runtime.h"
#include "common/BaseSharedObject.h"

namespace mofu {
namespace {

constexpr const char* LOG_NAME = "MySoundManager";
constexpr double MAX_DEFAULT_VOLUME = 2.5;

}  // namespace

MySoundManager::MySoundManager(Host host)
    : output_(std::move(host.output)), store_(std::move(host.store)), suspended_(std::move(host.suspended)) {
    soDelayMax = host.fps;
    if (rt::Runtime::current()) rt::onEnterFrame(lifetime_.owner(), [this] { onEnterFrame(); }, "MySoundManager");
    // End notices arrive between frames; the poller runs before each frame and after each delivery.
    if (rt::Runtime* r = rt::Runtime::current()) r->addPoller(lifetime_, [this] { deliverEnded(); });

    if (auto so = store_.lock()) {
        if (so->data.get("masterVolIni").toInt() == 0) {
            so->data["masterVolIni"] = 1;
            so->data["bgmVol"] = 1;
            so->data["seVol"] = 1;
            so->flush();
        }
    }
    _bgmVol = readVolume("bgmVol");
    _seVol = readVolume("seVol");
}

MySoundManager::~MySoundManager() = default;

bool MySoundManager::suspended() const {
    return suspended_ && suspended_();
}

double MySoundManager::readVolume(const char* key) const {
    auto so = store_.lock();
    if (!so) return 1;
    const double v = so->data.get(key).toNumber();
    if (std::isnan(v)) {
        Log::logWarning(LOG_NAME, std::string("MySoundManager() @ 音量の値が読めないため1にします: ") + key);
        return 1;
    }
    return std::clamp(v, 0.0, 1.0);
}

void MySoundManager::storeVolume(const char* key, double v) {
    if (auto so = store_.lock()) so->data[key] = v;
    soDelayFlg = 1;
    soDelayCnt = 0;
}

void MySoundManager::deliverEnded() {
    if (!output_) return;
    for (const auto& ended : output_->pollEnded()) {
        auto owns = [&](const std::unique_ptr<MySound>& s) { return s->soundChannel() == ended.channel; };
        MySound* target = nullptr;
        for (const auto& [name, s] : mySoundBGMArr)
            if (owns(s)) target = s.get();
        for (const auto& [name, s] : mySoundSEArr)
            if (!target && owns(s)) target = s.get();
        if (target) target->onSoundComplete();
    }
}

MySound* MySoundManager::find(const std::map<std::string, std::unique_ptr<MySound>>& table,
                              const std::string& name) const {
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second.get();
}

MySound* MySoundManager::se(const std::string& name) const { return find(mySoundSEArr, name); }
MySound* MySoundManager::bgm(const std::string& name) const { return find(mySoundBGMArr, name); }

std::vector<std::string> MySoundManager::cachedSE() const {
    std::vector<std::string> names;
    for (const auto& kv : cacheSEArray) names.push_back(kv.first);
    return names;
}

// ---- registration

void MySoundManager::add(std::map<std::string, std::unique_ptr<MySound>>& table, plat::SoundKind kind,
                         const std::string& name, const std::string& soundClass, double startTime, int loops,
                         double volume) {
    if (name.empty() || table.count(name)) return;
    if (volume > MAX_DEFAULT_VOLUME) volume = MAX_DEFAULT_VOLUME;
    if (output_) output_->registerSound(soundClass, kind);
    auto sound = std::make_unique<MySound>(this, output_, soundClass, startTime, loops, volume, false, name);
    if (_isTrace) sound->traceEnable();
    table.emplace(name, std::move(sound));
}

void MySoundManager::addSE(const std::string& seName, const std::string& soundClass, double startTime, int loops,
                           double volume, bool) {
    add(mySoundSEArr, plat::SoundKind::Effect, seName, soundClass, startTime, loops, volume);
}

void MySoundManager::addBGM(const std::string& bgmName, const std::string& soundClass, double startTime, int loops,
                            double volume, bool) {
    add(mySoundBGMArr, plat::SoundKind::Music, bgmName, soundClass, startTime, loops, volume);
}

// ---- music

void MySoundManager::playBGMWith(const std::string& bgmName, double msec) {
    if (suspended()) return;
    if (bgmName == _currentBGM) return;
    MySound* next = bgm(bgmName);
    if (!next) return;
    if (MySound* cur = bgm(_currentBGM)) cur->_stop();
    _currentBGM = next->_play(msec) ? bgmName : std::string();
}

void MySoundManager::playBGM(const std::string& bgmName) { playBGMWith(bgmName, 0); }

void MySoundManager::playFadeBGM(const std::string& bgmName, double msec) { playBGMWith(bgmName, msec); }

void MySoundManager::stopBGM() {
    if (suspended()) return;
    if (MySound* cur = bgm(_currentBGM)) cur->_stop();
    _currentBGM.clear();
}

void MySoundManager::stopFadeBGM(double msec) {
    if (suspended()) return;
    MySound* cur = bgm(_currentBGM);
    if (!cur) return;
    const std::string name = _currentBGM;
    cur->_stop_fade(msec, [this, name] {
        if (_currentBGM == name) _currentBGM.clear();
    });
}

void MySoundManager::chudanBGM(bool fromSystem) {
    (fromSystem ? _isChudanBGMFromSystem : _isChudanBGM) = true;
    for (const auto& [name, s] : mySoundBGMArr) {
        if (s->isChudan()) continue;
        if (s->isPlay()) s->_chudan();
        else s->_stop();
    }
}

void MySoundManager::rePlayBGM(bool fromSystem) {
    (fromSystem ? _isChudanBGMFromSystem : _isChudanBGM) = false;
    if (fromSystem ? _isChudanBGM : _isChudanBGMFromSystem) return;
    if (MySound* cur = bgm(_currentBGM)) cur->_rePlay();
}

void MySoundManager::setLoopFedeBGM(const std::string& bgmName, double msec) {
    if (suspended()) return;
    MySound* s = bgm(bgmName);
    if (!s) return;
    startVolBGM(bgmName, 0);
    const double vol = s->currentVol();
    insertVolBGM(bgmName, msec, vol);
    insertVolBGM(bgmName, s->soundLen() * 100.0 - msec, vol);
    endVolBGM(bgmName, 0);
}

// ---- effects

void MySoundManager::playSE(const std::string& seName) {
    if (suspended()) return;
    MySound* s = se(seName);
    if (!s) return;
    if (s->_play()) playOrder_[s] = ++playCounter_;
    if (cacheSEArray.count(seName)) return;
    if (static_cast<int>(cacheSEArray.size()) >= _cacheSEMax && !cacheSEArray.empty()) {
        auto oldest = cacheSEArray.begin();
        auto order = [this](const MySound* m) {
            auto it = playOrder_.find(m);
            return it == playOrder_.end() ? 0 : it->second;
        };
        for (auto it = cacheSEArray.begin(); it != cacheSEArray.end(); ++it) {
            const double t = it->second->lastPlayTime();
            const double best = oldest->second->lastPlayTime();
            if (t < best || (t == best && order(it->second) < order(oldest->second))) oldest = it;
        }
        oldest->second->_stop();
        cacheSEArray.erase(oldest);
    }
    cacheSEArray[seName] = s;
}

void MySoundManager::stopSE(const std::string& seName) {
    if (suspended()) return;
    MySound* s = se(seName);
    if (!s) return;
    s->_stop();
    cacheSEArray.erase(seName);
}

void MySoundManager::stopSEAll() {
    if (suspended()) return;
    for (const auto& [name, s] : mySoundSEArr) s->_stop();
    cacheSEArray.clear();
}

void MySoundManager::chudanSEAll(bool fromSystem) {
    (fromSystem ? _isChudanSEFromSystem : _isChudanSE) = true;
    for (const auto& [name, s] : mySoundSEArr) {
        if (s->isChudan()) continue;
        if (s->isPlay()) s->_chudan();
        else s->_stop();
    }
    cacheSEArray.clear();
}

void MySoundManager::rePlaySEAll(bool fromSystem) {
    (fromSystem ? _isChudanSEFromSystem : _isChudanSE) = false;
    if (fromSystem ? _isChudanSE : _isChudanSEFromSystem) return;
    if (suspended()) return;
    for (const auto& [name, s] : mySoundSEArr)
        if (s->isChudan()) s->_rePlay();
}

// ---- switches

void MySoundManager::volOffBGM() {
    if (suspended()) return;
    for (const auto& [name, s] : mySoundBGMArr) {
        s->volumeDisable();
        if (s->isPlay()) s->applyVolume(0);
    }
}

void MySoundManager::volOnBGM() {
    if (suspended()) return;
    for (const auto& [name, s] : mySoundBGMArr) {
        s->volumeEnable();
        if (s->isPlay() && !s->isMuted()) s->applyVolume(s->isName() ? s->getCurrentVolumeArr() : s->currentVol());
    }
}

void MySoundManager::volOffSE() {
    if (suspended()) return;
    for (const auto& [name, s] : mySoundSEArr) {
        s->volumeDisable();
        if (s->isPlay()) s->applyVolume(0);
    }
}

void MySoundManager::volOnSE() {
    if (suspended()) return;
    for (const auto& [name, s] : mySoundSEArr) {
        s->volumeEnable();
        if (s->isPlay() && !s->isMuted()) s->applyVolume(s->isName() ? s->getCurrentVolumeArr() : s->currentVol());
    }
}

// ---- volumes

namespace {

// Two decimals cut in 64-bit arithmetic, then limited to 0..1 (a value that is no number reads as 0).
double categoryVolume(double v) {
    const double cut = std::trunc(v * 100) / 100;
    if (std::isnan(cut)) return 0;
    return std::clamp(cut, 0.0, 1.0);
}

}  // namespace

void MySoundManager::setBgmVol(double v) {
    _bgmVol = categoryVolume(v);
    storeVolume("bgmVol", _bgmVol);
    changeBgmVol();
}

void MySoundManager::setSeVol(double v) {
    _seVol = categoryVolume(v);
    storeVolume("seVol", _seVol);
    changeSeVol();
}

double MySoundManager::masterVol() {
    if (_bgmVol != _seVol) {
        const double mean = (_bgmVol + _seVol) / 2;
        setBgmVol(mean);
        setSeVol(mean);
    }
    return _bgmVol;
}

void MySoundManager::setMasterVol(double v) {
    setBgmVol(v);
    setSeVol(v);
    changeMasterVol();
}

void MySoundManager::changeBgmVol() {
    for (const auto& [name, s] : mySoundBGMArr) s->changeMasterVol(_bgmVol);
}

void MySoundManager::changeSeVol() {
    for (const auto& [name, s] : mySoundSEArr) s->changeMasterVol(_seVol);
}

void MySoundManager::changeMasterVol() {
    changeBgmVol();
    changeSeVol();
}

// ---- mute

void MySoundManager::mute(bool fromSystem) {
    (fromSystem ? _isMutedFromSystem : _isMuted) = true;
    for (const auto& [name, s] : mySoundBGMArr) s->mute(true);
    for (const auto& [name, s] : mySoundSEArr) s->mute(true);
}

void MySoundManager::unMute(bool fromSystem) {
    (fromSystem ? _isMutedFromSystem : _isMuted) = false;
    for (const auto& [name, s] : mySoundBGMArr) s->mute(false);
    for (const auto& [name, s] : mySoundSEArr) s->mute(false);
}

// ---- release

void MySoundManager::no_play_del_all() {
    if (suspended()) return;
    for (const auto& [name, s] : mySoundBGMArr)
        if (!s->isPlay()) s->_stop();
    for (const auto& [name, s] : mySoundSEArr) {
        if (s->isPlay()) continue;
        s->_stop();
        cacheSEArray.erase(name);
    }
}

// ---- envelopes and the rest

void MySoundManager::startVolBGM(const std::string& name, double volume) {
    if (MySound* s = bgm(name)) s->_start_vol(volume);
}
void MySoundManager::endVolBGM(const std::string& name, double volume) {
    if (MySound* s = bgm(name)) s->_end_vol(volume);
}
void MySoundManager::insertVolBGM(const std::string& name, double millisecond, double volume) {
    if (MySound* s = bgm(name)) s->_insert_vol(millisecond, volume);
}
void MySoundManager::startVolSE(const std::string& name, double volume) {
    if (MySound* s = se(name)) s->_start_vol(volume);
}
void MySoundManager::endVolSE(const std::string& name, double volume) {
    if (MySound* s = se(name)) s->_end_vol(volume);
}
void MySoundManager::insertVolSE(const std::string& name, double millisecond, double volume) {
    if (MySound* s = se(name)) s->_insert_vol(millisecond, volume);
}
void MySoundManager::resetBGM(const std::string& name) {
    if (MySound* s = bgm(name)) s->_reset_vol();
}
void MySoundManager::resetSE(const std::string& name) {
    if (MySound* s = se(name)) s->_reset_vol();
}
void MySoundManager::changeDefaultBgmVol(const std::string& name, double vol) {
    if (MySound* s = bgm(name)) s->changeDefaultVol(vol);
}
void MySoundManager::changeDefaultSeVol(const std::string& name, double vol) {
    if (MySound* s = se(name)) s->changeDefaultVol(vol);
}
double MySoundManager::getBgmDefaultVolPer(const std::string& name) const {
    MySound* s = bgm(name);
    return s ? s->defVol() : 0;
}
double MySoundManager::getSeDefaultVolPer(const std::string& name) const {
    MySound* s = se(name);
    return s ? s->defVol() : 0;
}
double MySoundManager::getBgmCurrentVolPer(const std::string& name) const {
    MySound* s = bgm(name);
    return s ? s->currentVol() : 0;
}
double MySoundManager::getSeCurrentVolPer(const std::string& name) const {
    MySound* s = se(name);
    return s ? s->currentVol() : 0;
}

void MySoundManager::clearBGM(const std::string& name) {
    MySound* s = bgm(name);
    if (!s) return;
    if (name == _currentBGM) stopBGM();
    s->soundDelete();
}

void MySoundManager::clearSE(const std::string& name) {
    MySound* s = se(name);
    if (!s) return;
    s->soundDelete();
    cacheSEArray.erase(name);
}

void MySoundManager::clearBGMAll() {
    for (const auto& [name, s] : mySoundBGMArr) s->soundDelete();
    _currentBGM.clear();
}

void MySoundManager::clearSEAll() {
    for (const auto& [name, s] : mySoundSEArr) s->soundDelete();
    cacheSEArray.clear();
}

void MySoundManager::traceEnable() {
    _isTrace = true;
    for (const auto& [name, s] : mySoundBGMArr) s->traceEnable();
    for (const auto& [name, s] : mySoundSEArr) s->traceEnable();
}

void MySoundManager::traceDisable() {
    _isTrace = false;
    for (const auto& [name, s] : mySoundBGMArr) s->traceDisable();
    for (const auto& [name, s] : mySoundSEArr) s->traceDisable();
}

// ---- per frame

void MySoundManager::onEnterFrame() {
    if (soDelayFlg == 1) {
        if (++soDelayCnt >= soDelayMax) {
            soDelayFlg = 0;
            soDelayCnt = 0;
            if (auto so = store_.lock()) so->flush();
        }
    }
    if (suspended()) return;
    for (const auto& [name, s] : mySoundBGMArr) {
        if ((s->isPlay() && s->isLoop() && s->isName()) || (s->isPlay() && s->isFade())) s->sound_loop();
    }
    for (const auto& [name, s] : mySoundSEArr) {
        if (s->isPlay() && s->isLoop() && s->isName()) s->sound_loop();
    }
}

}  // namespace mofu
