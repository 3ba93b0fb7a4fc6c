#pragma once

#include <memory>
#include <string>

#include "runtime/MovieClip.h"
#include "runtime/Owner.h"

namespace mofu {

class AdManager;
class Main;

// The static interstitial: a full-screen clip over the game that shows the rectangle ad in its own slot
// with a close button. It is also the idle timer: frame ticks without input anywhere on the stage
// count up, and at the limit it shows itself with the idle look.
class BaseInterAdMC : public rt::MovieClip {
public:
    static constexpr const char* LOG_NAME = "BaseInterAdMC";
    ~BaseInterAdMC() override;

    bool isShown() const { return isShown_; }
    void show(const std::string& interAdType);
    void close();
    bool isEnabledHouchi() const { return isEnabledHouchi_; }
    void setHouchi(bool on, int sec = -1);
    bool isEnabledChudanFukki() const { return isEnabledChudanFukki_; }
    void setChudanFukki(bool on) { isEnabledChudanFukki_ = on; }
    bool isReadyAd() const;
    void resetHouchiTime() { houchiFrameCount_ = 0; }
    void keepTop();
    // Whether the idle check is subscribed to input and frame ticks.
    bool isHouchiArmed() const;
    int houchiFrameCount() const { return houchiFrameCount_; }
    int houchiFrameLimit() const { return houchiFrameLimit_; }
    const std::shared_ptr<rt::DisplayObject>& adDummy() const { return adDummy_; }
    const std::shared_ptr<rt::DisplayObject>& closeButton() const { return closeButton_; }
    // The manager is going away: no more calls into it, no more subscriptions.
    void detach();

protected:
    BaseInterAdMC(AdManager& ads, std::weak_ptr<Main> main);
    void setup(std::shared_ptr<rt::DisplayObject> adDummy, std::shared_ptr<rt::DisplayObject> closeButton,
               int defaultHouchiSec = 60);
    virtual void changeDispType(const std::string& interAdType) {}
    void onCloseButton() { close(); }

private:
    void arm();
    void disarm();
    void houchiCheck();
    void setMuted(bool muted);
    std::shared_ptr<rt::EventDispatcher> inputRoot() const;

    AdManager* ads_;
    std::weak_ptr<Main> main_;
    std::shared_ptr<rt::DisplayObject> adDummy_;
    std::shared_ptr<rt::DisplayObject> closeButton_;
    std::weak_ptr<rt::EventDispatcher> armedOn_;
    bool isShown_ = false;
    bool isEnabledHouchi_ = false;
    bool isEnabledChudanFukki_ = false;
    int houchiFrameCount_ = 0;
    int houchiFrameLimit_ = 0;
    rt::Lifetime lifetime_;
};

// The editor-drawn overlay: frame 1 is the general look, frame 2 the idle look.
class InterAdMC final : public BaseInterAdMC {
public:
    static constexpr const char* SYMBOL = "InterAdMC";
    static std::shared_ptr<InterAdMC> create(AdManager& ads, std::weak_ptr<Main> main);

protected:
    void changeDispType(const std::string& interAdType) override;

private:
    InterAdMC(AdManager& ads, std::weak_ptr<Main> main);
};

}  // namespace mofu
