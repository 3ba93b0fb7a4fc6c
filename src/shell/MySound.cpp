#include "shell/MySound.h"

#include <algorithm>
#include <cmath>

#include "runtime/Runtime.h"

namespace mofu {
namespace {

double nowEpochMs() {
    rt::Runtime* r = rt::Runtime::current();
    return r ? r->epochMs() : 0.0;
}

double truncate3(double v) { return std::trunc(v * MySound::VOL_SIGNIFICANT_DIGIT) / MySound::VOL_SIGNIFICANT_DIGIT; }

}  // namespace

MySound::MySound(MySoundManager*, std::shared_ptr<plat::SoundOutput> output, std::string asset, double startTime_,
                 int loops_, double volume, bool, std::string name)
    : output_(std::move(output)),
      asset_(std::move(asset)),
      _soundName(std::move(name)),
      _defVol(volume),
      _currentVol(volume),
      startTime(startTime_),
      loops(loops_ < 1 ? 1 : loops_) {}

MySound::~MySound() {
    if (_soundChannel && output_) output_->stop(*_soundChannel);
}

void MySound::load() {
    if (loaded_) return;
    loaded_ = true;
    const double len = output_ ? output_->lengthMs(asset_) : 0.0;
    _soundLen = std::max(0, static_cast<int>((len - startTime) / 100));
    if (!namiFlg) volumeArr.assign(static_cast<std::size_t>(_soundLen) + 1, -1.0);
}

void MySound::setChannelVolume(double v) {
    channelVol_ = v;
    if (_soundChannel && output_) output_->setVolume(*_soundChannel, std::clamp(v, 0.0, 1.0));
}

void MySound::applyVolume(double vol) {
    changeSoundTranVol(vol);
    if (_soundChannel) setChannelVolume(soundTran());
}

void MySound::dropChannel() {
    _soundChannel.reset();
    channelVol_ = 0;
}

double MySound::envelopeAt(int step) const {
    if (volumeArr.empty()) return 0;
    const auto i = static_cast<std::size_t>(std::clamp(step, 0, static_cast<int>(volumeArr.size()) - 1));
    // Steps that no pair of key steps covers hold -1: silent rather than a negative volume.
    return std::max(0.0, volumeArr[i]);
}

double MySound::getCurrentVolumeArr() const { return envelopeAt(currentPos); }

void MySound::buildFadeIn() {
    fadeArray.assign(static_cast<std::size_t>(fadeLen) + 1, fadeVol);
    if (fadeLen <= 0) return;
    for (int i = 0; i <= fadeLen; ++i) fadeArray[i] = std::min(fadeVol / fadeLen * i, fadeVol);
}

void MySound::buildFadeOut() {
    fadeArray.assign(static_cast<std::size_t>(fadeLen) + 1, 0.0);
    if (fadeLen <= 0) return;
    for (int i = 0; i <= fadeLen; ++i) fadeArray[i] = std::max(fadeVol - fadeVol / fadeLen * i, 0.0);
}

bool MySound::_play(double msec) {
    load();
    if (_soundChannel) {
        if (output_) output_->stop(*_soundChannel);
        dropChannel();
    }

    double startVol = 0;
    if (!volumeOffFlg) {
        if (!rePlayFlg) currentPos = 0;
        const int len = static_cast<int>(msec / 100);
        if (namiFlg) {
            startVol = envelopeAt(currentPos) * masterVol;
        } else if (msec > 0 && len > 0) {
            // A fade shorter than one 100-ms step is no fade.
            fadeFlg = FADE_IN;
            fadeCnt = 0;
            fadeVol = _currentVol;
            fadeLen = len;
            buildFadeIn();
            startVol = 0;
        } else if (fadeFlg != FADE_NONE && !fadeArray.empty()) {
            startVol = fadeArray[static_cast<std::size_t>(std::clamp(fadeCnt, 0, static_cast<int>(fadeArray.size()) - 1))];
        } else {
            startVol = _currentVol;
        }
    }
    changeSoundTranVol(startVol);

    const double at = rePlayFlg ? static_cast<double>(chudan_position) : startTime;
    std::optional<plat::ChannelId> channel = output_ ? output_->play(asset_, at, 1) : std::nullopt;
    if (!channel) return false;
    _soundChannel = channel;
    setChannelVolume(soundTran());
    playFlg = 1;
    rePlayFlg = 0;
    _lastPlayTime = nowEpochMs();
    return true;
}

void MySound::_stop() {
    playFlg = 0;
    chudanFlg = 0;
    loop_cnt = 0;
    rePlayFlg = 0;
    fadeFlg = FADE_NONE;
    if (_soundChannel) {
        if (output_) {
            chudan_position = static_cast<int>(output_->positionMs(*_soundChannel));
            output_->stop(*_soundChannel);
        }
        dropChannel();
    }
    loaded_ = false;
    if (fadeCompletionCallback) {
        auto callback = std::move(fadeCompletionCallback);
        fadeCompletionCallback = nullptr;
        callback();
    }
}

void MySound::onSoundComplete() {
    ++loop_cnt;
    dropChannel();
    if (loop_cnt >= loops) {
        playFlg = 0;
        return;
    }
    // The next repetition is a new start; one that gets no channel leaves the sound idle, not playing.
    if (!_play()) playFlg = 0;
}

void MySound::_chudan() {
    if (!playFlg) return;
    const int flg = fadeFlg;
    const double vol = fadeVol;
    const int len = fadeLen;
    const int cnt = fadeCnt;
    auto table = fadeArray;
    _stop();
    chudanFlg = 1;
    fadeFlg = flg;
    fadeVol = vol;
    fadeLen = len;
    fadeCnt = cnt;
    fadeArray = std::move(table);
}

void MySound::_rePlay() {
    if (!chudanFlg) return;
    chudanFlg = 0;
    if (chudan_position >= 0) rePlayFlg = 1;
    _play();
}

void MySound::_stop_fade(double msec, std::function<void()> callback) {
    if (!_soundChannel) {
        _stop();
        if (callback) callback();
        return;
    }
    fadeCompletionCallback = std::move(callback);
    fadeLen = static_cast<int>(msec / 100);
    if (fadeLen <= 0) {
        // Shorter than one step: no fade, the sound stops now.
        _stop();
        return;
    }
    fadeFlg = FADE_OUT;
    fadeCnt = 0;
    fadeVol = channelVol_;
    buildFadeOut();
}

void MySound::mute(bool m) {
    _isMuted = m;
    if (_soundChannel) setChannelVolume(m ? 0.0 : _soundTran);
}

void MySound::changeMasterVol(double vol) {
    masterVol = vol;
    _currentVol = truncate3(_defVol * vol);
    if (fadeFlg != FADE_NONE) {
        fadeVol = _currentVol;
        if (fadeFlg == FADE_IN) buildFadeIn();
        else buildFadeOut();
        if (!_isMuted && !volumeOffFlg && _soundChannel && !fadeArray.empty())
            applyVolume(fadeArray[static_cast<std::size_t>(std::clamp(fadeCnt, 0, static_cast<int>(fadeArray.size()) - 1))]);
    } else if (namiFlg) {
        // The next envelope step uses the new category volume.
    } else if (playFlg && !_isMuted && !volumeOffFlg) {
        applyVolume(_currentVol);
    }
}

void MySound::changeDefaultVol(double vol) {
    _defVol = vol;
    changeMasterVol(masterVol);
}

void MySound::sound_loop() {
    if (!_soundChannel || !output_) return;
    const int s = static_cast<int>(std::ceil(output_->positionMs(*_soundChannel) / 100));
    if (s == currentPos) return;
    if (volumeOffFlg && channelVol_ == 0) return;
    if (!volumeOffFlg) {
        currentPos = s;
        const auto entry = [this](int i) {
            return fadeArray.empty() ? 0.0
                                     : fadeArray[static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(fadeArray.size()) - 1))];
        };
        if (fadeFlg == FADE_OUT) {
            ++fadeCnt;
            if (fadeCnt >= fadeLen) {
                _stop();
                return;
            }
            applyVolume(entry(fadeCnt));
        } else if (fadeFlg == FADE_IN) {
            ++fadeCnt;
            if (fadeCnt >= fadeLen) {
                applyVolume(fadeVol);
                fadeFlg = FADE_NONE;
            } else {
                applyVolume(entry(fadeCnt));
            }
        } else {
            const double v = envelopeAt(s) * masterVol;
            if (channelVol_ != v) applyVolume(v);
        }
    }
    if (volumeOffFlg) {
        _soundTran = 0;
        setChannelVolume(0);
    }
}

void MySound::soundDelete() {
    if (!loaded_) return;
    _stop();
    _soundLen = 0;
    volumeArr.clear();
}

void MySound::rebuild() {
    std::sort(posArr.begin(), posArr.end());
    posArr.erase(std::unique(posArr.begin(), posArr.end()), posArr.end());
    for (std::size_t i = 0; i + 1 < posArr.size(); ++i) {
        const int a = posArr[i];
        const int b = posArr[i + 1];
        const double va = volumeArr[a];
        const double vb = volumeArr[b];
        for (int k = a; k <= b; ++k) volumeArr[k] = std::max(0.0, va + (vb - va) / (b - a) * (k - a));
    }
    loopFlg = (posArr.size() > 2 || (!volumeArr.empty() && volumeArr.front() != volumeArr.back())) ? 1 : 0;
}

void MySound::_start_vol(double vol) {
    load();
    namiFlg = 1;
    if (volumeArr.size() < static_cast<std::size_t>(_soundLen) + 1) volumeArr.resize(static_cast<std::size_t>(_soundLen) + 1, -1.0);
    volumeArr[0] = std::max(0.0, vol);
    if (std::find(posArr.begin(), posArr.end(), 0) == posArr.end()) posArr.push_back(0);
    rebuild();
}

void MySound::_end_vol(double vol) {
    load();
    namiFlg = 1;
    if (volumeArr.size() < static_cast<std::size_t>(_soundLen) + 1) volumeArr.resize(static_cast<std::size_t>(_soundLen) + 1, -1.0);
    volumeArr[static_cast<std::size_t>(_soundLen)] = std::max(0.0, vol);
    if (std::find(posArr.begin(), posArr.end(), _soundLen) == posArr.end()) posArr.push_back(_soundLen);
    rebuild();
}

void MySound::_insert_vol(double millisecond, double vol) {
    load();
    namiFlg = 1;
    if (millisecond < 100) millisecond = 100;
    vol = std::max(0.0, vol);
    const int p = static_cast<int>(millisecond / 100);
    if (p > _soundLen) {
        _end_vol(vol);
        return;
    }
    if (volumeArr.size() < static_cast<std::size_t>(_soundLen) + 1) volumeArr.resize(static_cast<std::size_t>(_soundLen) + 1, -1.0);
    volumeArr[static_cast<std::size_t>(p)] = vol;
    if (std::find(posArr.begin(), posArr.end(), p) == posArr.end()) posArr.push_back(p);
    rebuild();
}

void MySound::_reset_vol() {
    if (_soundChannel) {
        if (output_) output_->stop(*_soundChannel);
        dropChannel();
    }
    posArr.clear();
    volumeArr.clear();
    namiFlg = loopFlg = playFlg = chudanFlg = 0;
    loaded_ = false;
}

}  // namespace mofu
