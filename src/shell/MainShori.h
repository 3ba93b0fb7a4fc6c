#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AdManager.h"
#include "platform/WindowEvents.h"
#include "shell/SystemBaseClass.h"
#include "runtime/Owner.h"

namespace rt {
class Runtime;
}

namespace mofu {

class Main;
class Migration;
class MyAnalytics;
class MyFirebase;
class MyIDFA;
class MyNotifications;
class MyOptIn;
class MyPushNotifications;
class MyShare;
class MyTenjin;
class MyUMP;

// Start-up and lifecycle: prepares the stage and the display size, builds the ad manager and the
// platform services, and carries the app through pauses (the window's and the app's own, around a video
// advert or the share sheet), resumes, the reboot after a long pause and the exit.
class MainShori : public SystemBaseClass {
public:
    // ---- statics read across the app
    static inline bool chudanSystemFlg = false;
    static inline bool kuroobiFlg = false;
    static inline bool USE_FILL_BLACK = false;
    static inline double STAGE_WIDTH = 0;
    static inline double STAGE_HEIGHT = 0;
    static inline double screenResolutionX = 0;
    static inline double screenResolutionY = 0;
    static inline double originalDisplayWidth = 0;
    static inline double originalDisplayHeight = 0;
    static inline double screenScale = 0;
    static inline std::string airVer;
    static inline std::string vNo;

    MainShori();
    ~MainShori() override;

    // The first instance (null when none lives).
    static MainShori* instance();
    // Puts every static back to its start (a fresh process, for tests).
    static void resetStatics();

    // The runtime version after the last "/" of the descriptor's namespace; "0" when unreadable.
    static std::string getAirVerFromManifest();
    // The descriptor's versionNumber; empty when missing.
    static std::string getAppVerFromManifest();
    static void _active(Main* main, int _chudan_sec = 900);
    static void _chudan(Main* main, bool playVideo = false);

    void init(const std::string& lang = "ja", bool enableDebugLog = false);
    void initAfterOptIn();
    void deactivate(bool fromSystem = true);
    void activate(bool fromSystem = true);
    void reboot(Main* main);
    void updatePlayTime();
    void exit() override;

    // ---- services
    std::shared_ptr<Migration> migration;
    std::shared_ptr<MyShare> share;
    std::shared_ptr<MyPushNotifications> pushNotification;
    std::shared_ptr<MyNotifications> notification;
    std::shared_ptr<MyAnalytics> analytics;
    std::shared_ptr<MyFirebase> firebase;
    std::shared_ptr<MyTenjin> tenjin;
    std::shared_ptr<MyIDFA> idfa;
    std::shared_ptr<MyUMP> ump;
    std::shared_ptr<MyOptIn> optIn;

    // Wall-clock ms since the epoch of the last resume (at first, of construction).
    std::optional<double> activatedDate;

private:
    AdManager::Setup adManagerSetup(Main& m, const std::string& lang, rt::Runtime* runtime);
    bool rebootCheck() const;
    void showChudanInter();
    void soundStopStep();
    // The save steps of a pause: play time, "System.LastLaunch", flush.
    void saveForPause();
    double nowMs() const;

    std::vector<plat::Subscription> windowSubscriptions_;
    // The sound-stop step lives as long as this token.
    rt::Lifetime lifetime_;
    std::uint64_t soundStopPoller_ = 0;
    bool exited_ = false;
};

}  // namespace mofu
