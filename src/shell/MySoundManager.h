#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/SoundOutput.h"
#include "runtime/Owner.h"
#include "shell/MySound.h"

namespace rt {
class Sprite;
}

namespace mofu {

class BaseSharedObject;

// Keeps every registered sound and decides what plays: one current music track, a cache of the five
// most recently played effects, the two category volumes (kept under "bgmVol" and "seVol", flushed a
// second after the last change), the pause flags of the app's suspend and the mute of the interstitial
// overlay. Requests made while the app is suspended (the host says so) are refused where marked.
class MySoundManager {
public:
    static constexpr double VOLME_0 = 0.0, VOLME_10 = 0.1, VOLME_20 = 0.2, VOLME_30 = 0.3, VOLME_40 = 0.4,
                            VOLME_50 = 0.5, VOLME_60 = 0.6, VOLME_70 = 0.7, VOLME_80 = 0.8, VOLME_90 = 0.9,
                            VOLME_100 = 1.0, VOLME_110 = 1.1, VOLME_120 = 1.2, VOLME_130 = 1.3, VOLME_140 = 1.4,
                            VOLME_150 = 1.5, VOLME_160 = 1.6, VOLME_170 = 1.7, VOLME_180 = 1.8, VOLME_190 = 1.9,
                            VOLME_200 = 2.0, VOLME_210 = 2.1, VOLME_220 = 2.2, VOLME_230 = 2.3, VOLME_240 = 2.4,
                            VOLME_250 = 2.5;

    // What the manager runs on.
    struct Host {
        // Sounds play here; with none, nothing is ever heard.
        std::shared_ptr<plat::SoundOutput> output;
        // Where the volumes are kept; none: they are not kept.
        std::weak_ptr<BaseSharedObject> store;
        // Whether the app is suspended (Main's `chudanFlg` of 1).
        std::function<bool()> suspended;
        // Frames of the one-second delay before a volume change is flushed.
        int fps = 24;
    };

    // Reads (and on a first run writes and flushes) the volume keys and subscribes the per-frame step.
    explicit MySoundManager(Host host);
    ~MySoundManager();
    MySoundManager(const MySoundManager&) = delete;
    MySoundManager& operator=(const MySoundManager&) = delete;

    // Registration.
    void addSE(const std::string& seName, const std::string& soundClass, double startTime, int loops, double volume,
               bool sugu = false);
    void addBGM(const std::string& bgmName, const std::string& soundClass, double startTime, int loops, double volume,
                bool sugu = false);

    // Music.
    void playBGM(const std::string& bgmName);
    void playFadeBGM(const std::string& bgmName, double msec = 1000);
    void stopBGM();
    void stopFadeBGM(double msec = 1000);
    void chudanBGM(bool fromSystem = false);
    void rePlayBGM(bool fromSystem = false);
    void setLoopFedeBGM(const std::string& bgmName, double msec = 1000);

    // Effects.
    void playSE(const std::string& seName);
    void stopSE(const std::string& seName);
    void stopSEAll();
    void chudanSEAll(bool fromSystem = false);
    void rePlaySEAll(bool fromSystem = false);

    // Category switches.
    void volOffBGM();
    void volOnBGM();
    void volOffSE();
    void volOnSE();

    // Volumes.
    double bgmVol() const { return _bgmVol; }
    void setBgmVol(double v);
    double seVol() const { return _seVol; }
    void setSeVol(double v);
    double masterVol();
    void setMasterVol(double v);
    void changeBgmVol();
    void changeSeVol();
    void changeMasterVol();

    // Mute.
    void mute(bool fromSystem = false);
    void unMute(bool fromSystem = false);
    bool isMuted() const { return _isMuted || _isMutedFromSystem; }
    bool isMutedFromSystem() const { return _isMutedFromSystem; }

    // Release.
    void no_play_del_all();

    // Envelopes and the rest.
    void startVolBGM(const std::string& name, double volume);
    void endVolBGM(const std::string& name, double volume);
    void insertVolBGM(const std::string& name, double millisecond, double volume);
    void startVolSE(const std::string& name, double volume);
    void endVolSE(const std::string& name, double volume);
    void insertVolSE(const std::string& name, double millisecond, double volume);
    void resetBGM(const std::string& name);
    void resetSE(const std::string& name);
    void changeDefaultBgmVol(const std::string& name, double vol);
    void changeDefaultSeVol(const std::string& name, double vol);
    double getBgmDefaultVolPer(const std::string& name) const;
    double getSeDefaultVolPer(const std::string& name) const;
    double getBgmCurrentVolPer(const std::string& name) const;
    double getSeCurrentVolPer(const std::string& name) const;
    void clearBGM(const std::string& name);
    void clearSE(const std::string& name);
    void clearBGMAll();
    void clearSEAll();
    int cacheSEMax() const { return _cacheSEMax; }
    void setCacheSEMax(int n) { _cacheSEMax = n; }
    void traceEnable();
    void traceDisable();
    bool isTraceEnabled() const { return _isTrace; }

    // The per-frame step (subscribed at creation; public for inspection).
    void onEnterFrame();

    // Inspection.
    const std::string& currentBGM() const { return _currentBGM; }
    MySound* se(const std::string& name) const;
    MySound* bgm(const std::string& name) const;
    std::vector<std::string> cachedSE() const;
    std::size_t seCount() const { return mySoundSEArr.size(); }
    std::size_t bgmCount() const { return mySoundBGMArr.size(); }
    bool savePending() const { return soDelayFlg != 0; }
    const std::shared_ptr<plat::SoundOutput>& output() const { return output_; }

private:
    bool suspended() const;
    void deliverEnded();
    MySound* find(const std::map<std::string, std::unique_ptr<MySound>>& table, const std::string& name) const;
    void storeVolume(const char* key, double v);
    double readVolume(const char* key) const;
    void add(std::map<std::string, std::unique_ptr<MySound>>& table, plat::SoundKind kind, const std::string& name,
             const std::string& soundClass, double startTime, int loops, double volume);
    void playBGMWith(const std::string& bgmName, double msec);

    std::shared_ptr<plat::SoundOutput> output_;
    std::weak_ptr<BaseSharedObject> store_;
    std::function<bool()> suspended_;
    double _bgmVol = 1;
    double _seVol = 1;
    std::string _currentBGM;
    int _cacheSEMax = 5;
    bool _isChudanBGM = false;
    bool _isChudanBGMFromSystem = false;
    bool _isChudanSE = false;
    bool _isChudanSEFromSystem = false;
    bool _isMuted = false;
    bool _isMutedFromSystem = false;
    int soDelayFlg = 0;
    int soDelayCnt = 0;
    int soDelayMax = 24;
    bool _isTrace = false;
    std::map<std::string, std::unique_ptr<MySound>> mySoundSEArr;
    std::map<std::string, std::unique_ptr<MySound>> mySoundBGMArr;
    // The effect cache, with the order of the last successful starts to break ties of equal times.
    std::map<std::string, MySound*> cacheSEArray;
    std::map<const MySound*, std::uint64_t> playOrder_;
    std::uint64_t playCounter_ = 0;
    rt::Lifetime lifetime_;
};

}  // namespace mofu
