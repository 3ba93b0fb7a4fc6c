#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/SoundOutput.h"

namespace mofu {

class MySoundManager;

// One registered sound (an effect or a music track): loaded when it first plays, played on one channel
// at a time, repeated its registered number of times, paused at a position and resumed there, and with a
// channel volume made from its default volume, the category volume, the category switch, the mute, and an
// optional fade or volume envelope counted in 100-ms steps.
class MySound {
public:
    static constexpr int FADE_NONE = 0;
    static constexpr int FADE_OUT = 1;
    static constexpr int FADE_IN = 2;
    static constexpr int VOL_SIGNIFICANT_DIGIT = 1000;

    // `output` plays the packaged sound `asset`; the manager and `sugu` are not used.
    MySound(MySoundManager* manager, std::shared_ptr<plat::SoundOutput> output, std::string asset, double startTime,
            int loops, double volume, bool sugu, std::string name);
    ~MySound();
    MySound(const MySound&) = delete;
    MySound& operator=(const MySound&) = delete;

    bool _play(double msec = 0);
    void _stop();
    void _stop_fade(double msec, std::function<void()> callback);
    void _chudan();
    void _rePlay();
    void mute(bool mute);
    void volumeDisable() { volumeOffFlg = 1; }
    void volumeEnable() { volumeOffFlg = 0; }
    void changeMasterVol(double vol);
    void changeDefaultVol(double vol);
    void changeSoundTranVol(double vol) { _soundTran = vol; }
    void sound_loop();
    void soundDelete();
    void _start_vol(double vol);
    void _end_vol(double vol);
    void _insert_vol(double millisecond, double vol);
    void _reset_vol();
    double getCurrentVolumeArr() const;
    void traceEnable() { _isTrace = true; }
    void traceDisable() { _isTrace = false; }

    // The channel's end-of-play notice (delivered by the manager between frames).
    void onSoundComplete();
    // Applies a volume to the channel: kept as the volume setting, given as 0 while muted.
    void applyVolume(double vol);

    const std::string& soundName() const { return _soundName; }
    int soundLen() const { return _soundLen; }
    std::optional<plat::ChannelId> soundChannel() const { return _soundChannel; }
    double currentVol() const { return _currentVol; }
    double defVol() const { return _defVol; }
    double lastPlayTime() const { return _lastPlayTime; }
    bool isTraceEnabled() const { return _isTrace; }
    bool isMuted() const { return _isMuted; }
    bool isPlay() const { return playFlg > 0; }
    bool isVolumeOff() const { return volumeOffFlg > 0; }
    bool isChudan() const { return chudanFlg > 0; }
    bool isName() const { return namiFlg > 0; }
    bool isLoop() const { return loopFlg > 0; }
    bool isFade() const { return fadeFlg > 0; }
    bool isLoaded() const { return loaded_; }
    double soundTran() const { return _isMuted ? 0.0 : _soundTran; }
    void setSoundTran(double v) { _soundTran = v; }
    int chudanPosition() const { return chudan_position; }
    int loopCount() const { return loop_cnt; }
    int loopsTotal() const { return loops; }
    double masterVolume() const { return masterVol; }
    // The volume the channel was last given (0 while muted or switched off).
    double channelVolume() const { return channelVol_; }

private:
    void load();
    void rebuild();
    void buildFadeIn();
    void buildFadeOut();
    void setChannelVolume(double v);
    void dropChannel();
    double envelopeAt(int step) const;

    std::shared_ptr<plat::SoundOutput> output_;
    std::string asset_;
    bool loaded_ = false;
    std::optional<plat::ChannelId> _soundChannel;
    double _soundTran = 0;
    std::string _soundName;
    int _soundLen = 0;
    double _defVol;
    double _currentVol;
    double masterVol = 1;
    bool _isMuted = false;
    int playFlg = 0;
    int volumeOffFlg = 0;
    int rePlayFlg = 0;
    int namiFlg = 0;
    int currentPos = 0;
    double startTime;
    double _lastPlayTime = 0;
    int chudanFlg = 0;
    int chudan_position = -1;
    int loopFlg = 0;
    int loops;
    int loop_cnt = 0;
    int fadeFlg = FADE_NONE;
    double fadeVol = 0;
    int fadeLen = 0;
    int fadeCnt = 0;
    std::function<void()> fadeCompletionCallback;
    bool _isTrace = false;
    std::vector<double> volumeArr;
    std::vector<int> posArr;
    std::vector<double> fadeArray;
    double channelVol_ = 0;
};

}  // namespace mofu
