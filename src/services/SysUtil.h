#pragma once

#include <memory>
#include <string>

namespace rt {
class BitmapData;
}

namespace mofu {

// Opening addresses outside the app.
class SysUtil {
public:
    // Asks the platform to open the address; any failure is swallowed.
    static void openUrl(const std::string& url);
    // Needs a server-access service, which this app has none of: reports the error to the caller
    // (a std::runtime_error) and opens nothing.
    static void openContact();

    // Analytics events for the app's server: with a number, "-" and the number zero-padded to `digits`
    // follow the name; every "_" goes as "-", and a name with other characters than letters, digits
    // and "-" is dropped with a log line.
    static void sendEvent(const std::string& eventName, int eventNumber = -1, unsigned eventNumberDigit = 3);
    static void sendStageStartEvent(int stageNo, bool isCleared);
    static void sendStageClearEvent(int stageNo, bool isCleared);
    // The store's review page and the LINE friend page (through the app's server).
    static void openReview();
    static void openLineFriend();
    // The maker's privacy page: Japanese for "ja", English for any other language.
    static void openPrivacyPolicy(const std::string& lang = "ja");
    // The share sheet with a message, an optional picture and an optional address.
    static void openShare(const std::string& message, const std::shared_ptr<rt::BitmapData>& picture = nullptr,
                          const std::string& url = "");
};

}  // namespace mofu
