#pragma once

#include <memory>
#include <string>

#include "platform/SoundOutput.h"
#include "shell/MySoundManager.h"

namespace mofu {

class BaseSharedObject;
class Main;

// The game's one sound registry: binds the 53 effects ("SE_...") and 11 music tracks ("BGM_...") to
// names and forwards every request to its manager `sm`. Unregistered names are ignored in silence.
class SoundMaster {
public:
    // Sounds play on `output` (the desktop mixer, or the recording fake in tests); the volumes are kept
    // in `main`'s store and requests wait while it is suspended (held weakly; none: neither).
    explicit SoundMaster(Main* main = nullptr, bool enableLog = false, std::shared_ptr<plat::SoundOutput> output = nullptr);

    // "soundNg" of 1 switches both categories off, anything else (a missing key too) both on.
    void muteSet();
    // Gives every sound its category's saved volume.
    void initMasterVolume();

    void playSE(const std::string& name) { sm->playSE(name); }
    void playBGM(const std::string& name) { sm->playBGM(name); }
    void stopBGM() { sm->stopBGM(); }
    void stopSEAll() { sm->stopSEAll(); }
    void chudanBGM(bool fromSystem = false) { sm->chudanBGM(fromSystem); }
    void chudanSEAll(bool fromSystem = false) { sm->chudanSEAll(fromSystem); }
    void rePlayBGM(bool fromSystem = false) { sm->rePlayBGM(fromSystem); }
    void rePlaySEAll(bool fromSystem = false) { sm->rePlaySEAll(fromSystem); }
    void volOffBGM() { sm->volOffBGM(); }
    void volOnBGM() { sm->volOnBGM(); }
    void volOffSE() { sm->volOffSE(); }
    void volOnSE() { sm->volOnSE(); }
    double bgmVol() const { return sm->bgmVol(); }
    void setBgmVol(double v) { sm->setBgmVol(v); }
    double seVol() const { return sm->seVol(); }
    void setSeVol(double v) { sm->setSeVol(v); }
    void playFadeBGM(const std::string& name, double msec = 1000) { sm->playFadeBGM(name, msec); }
    void stopFadeBGM(double msec = 1000) { sm->stopFadeBGM(msec); }
    void stopSE(const std::string& name) { sm->stopSE(name); }
    void resetBGM(const std::string& name) { sm->resetBGM(name); }
    void resetSE(const std::string& name) { sm->resetSE(name); }
    void changeDefaultBgmVol(const std::string& name, double vol) { sm->changeDefaultBgmVol(name, vol); }
    void changeDefaultSeVol(const std::string& name, double vol) { sm->changeDefaultSeVol(name, vol); }
    double getBgmDefaultVolPer(const std::string& name) const { return sm->getBgmDefaultVolPer(name); }
    double getSeDefaultVolPer(const std::string& name) const { return sm->getSeDefaultVolPer(name); }
    double getBgmCurrentVolPer(const std::string& name) const { return sm->getBgmCurrentVolPer(name); }
    double getSeCurrentVolPer(const std::string& name) const { return sm->getSeCurrentVolPer(name); }
    void clearBGM(const std::string& name) { sm->clearBGM(name); }
    void clearSE(const std::string& name) { sm->clearSE(name); }
    void clearBGMAll() { sm->clearBGMAll(); }
    void clearSEAll() { sm->clearSEAll(); }
    double masterVol() { return sm->masterVol(); }
    void setMasterVol(double v) { sm->setMasterVol(v); }

    // The registration table, in registration order.
    struct Row {
        const char* name;
        double volume;
    };
    static const Row* effects(std::size_t& count);
    static const Row* tracks(std::size_t& count);

    std::shared_ptr<MySoundManager> sm;

private:
    std::weak_ptr<BaseSharedObject> store_;
};

// A static facade over the registry; only `regist` is used (Main calls it right after creating the
// registry). It holds the document object weakly, so nothing of a finished run stays reachable.
class SoundDG {
public:
    static void regist();
    static void reset();
    static void setLoopFade(const std::string& name, double msec = 1000);
    static void addBGM(const std::string& name, const std::string& soundClass, double startTime = 0, int loops = 1,
                       double volume = 0.3, bool sugu = false);
    static void addSE(const std::string& name, const std::string& soundClass, double startTime = 0, int loops = 1,
                      double volume = 0.8, bool sugu = false);
    static void playSE(const std::string& name);
    static void playBGM(const std::string& name);
    static void stopBGM();
    static void stopSE(const std::string& name);
    static void playFadeBGM(const std::string& name);
    static void stopFadeBGM();

private:
    static SoundMaster* master();
};

}  // namespace mofu
