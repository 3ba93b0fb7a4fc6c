#pragma once

#include <memory>
#include <string>

#include "ads/OwnPageLoader.h"

namespace rt {
class DisplayObjectContainer;
class Timer;
}

namespace mofu {

class Zengamen;

// The full-screen page's page: a 480 x 400 view, judged afresh on every opening.
class AdZengamen : public OwnPageLoader {
public:
    static constexpr int WIDTH = 480;
    static constexpr int HEIGHT = 400;

    AdZengamen(Zengamen& overlay, const OwnPageEnv& env, int displayHeight, int displayWidth);

    void _set(int x, int y);
    void _start();
    void _stop();

private:
    // A page that already failed stays parked whatever else arrives.
    void onComplete() override;
};

// The full-screen page: a dimmed overlay, a frame with a close button around the page, and a loading
// animation. The page gets three seconds to load; the overlay closes itself when it is not ready by then.
class Zengamen : public OwnPageOverlay {
public:
    static constexpr const char* SYMBOL = "Zengamen";
    static constexpr double LOAD_LIMIT_MS = 3000;

    static std::shared_ptr<Zengamen> create(std::weak_ptr<rt::DisplayObjectContainer> document, OwnPageEnv env,
                                            std::string lang = "ja");
    ~Zengamen() override;

    void set_alpha(double value = 0.6);
    void _start();
    void call_zengamen_stop(int flag);
    bool isStart() const { return adZengamen_ && adZengamen_->startFlg == 1; }
    void _complete() override;
    void _error() override;
    void onClose() override { call_zengamen_stop(0); }

    bool timerRunning() const;
    AdZengamen& controller() { return *adZengamen_; }

private:
    Zengamen(std::weak_ptr<rt::DisplayObjectContainer> document, std::string lang);
    void build(OwnPageEnv env);
    void stopTimer();
    void _abortLoading();
    // Drops the close button, the timer, the document and the callbacks: a time limit that finds the page closed.
    void _remove();
    bool inDocument() const;

    std::unique_ptr<AdZengamen> adZengamen_;
    std::shared_ptr<rt::Timer> timer_;
    int timerFlg = 0;
};

}  // namespace mofu
