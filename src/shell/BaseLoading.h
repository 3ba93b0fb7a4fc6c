#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "runtime/MovieClip.h"

namespace mofu {

// The protocol of a curtain clip: close (frames 2 to 10), hold (11, stopped), open (11 to 18) and the
// look of its inner clip (frame 1 loading, frame 2 advert).
class BaseLoading : public rt::MovieClip {
public:
    static constexpr int FRAME_CLOSED = 10;
    static constexpr int FRAME_HOLD = 11;
    static constexpr int FRAME_OPEN = 18;

    explicit BaseLoading(std::string_view symbol);

    void setup(std::shared_ptr<rt::MovieClip> innerMc);
    const std::shared_ptr<rt::MovieClip>& innerMc() const { return in_; }

    bool isShown() const { return parent() != nullptr; }
    void startFadeOut();
    bool isFadingOut() const { return currentFrame() < FRAME_CLOSED; }
    bool isFinishedFadeOut() const { return currentFrame() == FRAME_CLOSED; }
    void keepFadeOut();
    void startFadeIn(std::function<void()> callback = nullptr);
    bool isFadingIn() const { return currentFrame() > 12 && currentFrame() < 17; }
    bool isFinishedFadeIn() const { return currentFrame() == FRAME_OPEN; }

    void changeToLoading();
    void changeToPreInter();
    void changeToShowInterNow();

protected:
    void _startFadeOut();
    void _startFadeIn(std::function<void()> callback = nullptr);

private:
    void watchFinish();

    std::shared_ptr<rt::MovieClip> in_;
    std::function<void()> fadeInCallback_;
};

// The curtain drawn in the library, with its frame scripts.
class Loading : public BaseLoading {
public:
    static constexpr const char* SYMBOL = "Loading";
    Loading();
};

}  // namespace mofu
