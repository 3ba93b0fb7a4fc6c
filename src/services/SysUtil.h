#pragma once

#include <memory>
#include <string>

namespace rt {
class BitmapData;
}

namespace mofu {

// The static facade through which screens open links, the share sheet and raise analytics events
// without holding the services. It holds no state; the services are those of the running game.
class SysUtil {
public:
    // Asks the platform to open the address; any failure is swallowed. False when this device has no
    // way to open it (no browser), so the caller can tell the player.
    static bool openUrl(const std::string& url);
    // "ja": the maker's Japanese privacy page; any other language the English one. False as openUrl.
    static bool openPrivacyPolicy(const std::string& lang = "ja");
    // Both false when nothing could be opened (no browser, or no server known).
    static bool openReview();
    static bool openLineFriend();
    // Needs a server-access service, which this app has none of: reports the error to the caller
    // (a std::runtime_error) and opens nothing.
    static void openContact();
    // "https://" + the app's server + "/bk-" + the prefix (the app's when empty); opens nothing.
    static std::string storeRedirectUrl(const std::string& appPrefix = "");
    // The share sheet with a message, an optional picture and an optional address; false when this
    // device has no share sheet.
    static bool openShare(const std::string& message, const std::shared_ptr<rt::BitmapData>& picture = nullptr,
                          const std::string& url = "");

    // With a number other than -1, "-" and the number zero-padded to `digits` follow the name; the
    // analytics service cleans and checks it.
    static void sendEvent(const std::string& eventName, int eventNumber = -1, unsigned eventNumberDigit = 3);
    static void sendEventUnique(const std::string& eventName, int eventNumber = -1, unsigned eventNumberDigit = 3);
    static void sendStageStartEvent(int stageNo, bool isCleared);
    static void sendStageClearEvent(int stageNo, bool isCleared);
    static void sendStageHintEvent(int stageNo, int hintNo);
    static void sendAfterEvent(int stageNo);

    // Play data: seconds of play, and the interstitials and rewarded videos shown.
    static double getPlayTimeSec();
    static int getISViewsCount();
    static int getRVViewsCount();
    static void resetPlayData();
    // The stored "bk_user_id", made (16 ASCII letters) and stored on first use.
    static std::string getUserId();
    static std::string zeroPadding(double number, unsigned digit = 3);

    // The notification services.
    static bool isSupportedPushNotification();
    static bool isSupportedLocalNotification();
    static void cancelReservedLocalNotifications();
};

}  // namespace mofu
