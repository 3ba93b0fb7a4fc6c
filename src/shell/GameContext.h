#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace plat {
class Clipboard;
class Files;
}  // namespace plat

namespace rt {
class Clock;
class TimerQueue;
}  // namespace rt

namespace mofu {

class AdManager;
class BalanceTools;
class BaseSharedObject;
class BitmapDataMaster;
class ButtonManager;
class MainShori;
class MyAnalytics;
class MyClickManager;
class MyShare;
class MyTenjin;
class Pro;
class SceneController;
class SoundMaster;
class Tables;

// The game's long-lived services, built once at start-up (where Main and MainShori make them) and handed
// to every scene, popup and field piece when it is made. Below the shell nothing looks a service up
// through a global: it asks its context.
//
// Every member may be empty in a test that builds a piece alone; the helpers below skip what is missing.
struct GameContext {
    std::shared_ptr<Pro> pro;
    std::shared_ptr<Tables> tables;
    std::shared_ptr<SoundMaster> sound;
    std::shared_ptr<ButtonManager> buttons;
    std::shared_ptr<MyClickManager> clicks;
    std::shared_ptr<BitmapDataMaster> bitmaps;
    std::shared_ptr<AdManager> ads;
    std::shared_ptr<SceneController> scenes;
    std::shared_ptr<MyAnalytics> analytics;
    std::shared_ptr<MyShare> share;
    std::shared_ptr<MyTenjin> attribution;
    // Pauses and resumes around app-initiated breaks (a video advert, the share sheet). Held weakly: the
    // lifecycle owns the context's maker, not the other way round.
    std::weak_ptr<MainShori> lifecycle;
    std::shared_ptr<rt::Clock> clock;
    std::shared_ptr<rt::TimerQueue> timers;
    // The save store, the packaged and private files and the clipboard.
    std::shared_ptr<BaseSharedObject> store;
    std::shared_ptr<plat::Files> files;
    std::shared_ptr<plat::Clipboard> clipboard;
    // The balance debugger: debug builds only, none otherwise.
    std::shared_ptr<BalanceTools> balance;
    // Builds a new game state from the save map and hands it to everything that holds the game state
    // (the developer panel, after it has replaced the save).
    std::function<void()> renewGameState;

    int fps = 24;
    // The app's server host (settings) and URL scheme.
    std::string domain;
    std::string scheme;
    bool debug = false;

    void playSE(const std::string& name) const;
    void playBGM(const std::string& name) const;
    // Whole milliseconds since the runtime started, as getTimer reports them (0 without a clock).
    std::int64_t getTimer() const;
    // Wall-clock milliseconds since the epoch (0 without a clock).
    double epochMs() const;
};

using GameContextPtr = std::shared_ptr<GameContext>;

}  // namespace mofu
