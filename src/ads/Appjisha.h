#pragma once

#include <memory>
#include <string>

#include "ads/OwnPageLoader.h"

namespace rt {
class BitmapData;
class DisplayObjectContainer;
}

namespace mofu {

class Appjisha;

// The app wall's page: the view fills the overlay's frame, and a page that loaded once shows again
// without a new request.
class AdAppJisha : public OwnPageLoader {
public:
    AdAppJisha(Appjisha& overlay, const OwnPageEnv& env, int displayWidth, int displayHeight);

    void _set(double x, double y, double w, double h);
    void _start();
    void _stop();
};

// The app wall: a full-screen overlay with a background, a title, a close button, the page's frame, a
// loading animation and the notice of a page that could not be loaded. Its owner builds it, opens and closes it, and drops it.
class Appjisha : public OwnPageOverlay {
public:
    static constexpr const char* SYMBOL = "Appjisha";
    static constexpr double HEIGHT_CAP = 1280;

    using Bitmap = std::shared_ptr<rt::BitmapData>;

    static std::shared_ptr<Appjisha> create(const std::shared_ptr<rt::DisplayObjectContainer>& document, OwnPageEnv env,
                                            int mode, Bitmap haikei, Bitmap closeButton, Bitmap title,
                                            std::string lang = "ja");

    void _start();
    void call_stop(int flag);
    bool isStart() const { return adAppJisha_ && adAppJisha_->startFlg == 1; }
    void _complete() override;
    void _error() override;
    void onClose() override { call_stop(0); }

    AdAppJisha& controller() { return *adAppJisha_; }
    double displayWidth() const { return displayWidth_; }
    double displayHeight() const { return displayHeight_; }

private:
    Appjisha(std::weak_ptr<rt::DisplayObjectContainer> document, std::string lang);
    void build(OwnPageEnv env, Bitmap haikei, Bitmap closeButton, Bitmap title);
    // The notice in the frame that the page could not be loaded.
    void showNotice(bool on);

    std::unique_ptr<AdAppJisha> adAppJisha_;
    double displayWidth_ = 640, displayHeight_ = 1120;
};

}  // namespace mofu
