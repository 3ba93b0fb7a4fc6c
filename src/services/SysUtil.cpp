/*
 * Looks up the running game's shell, analytics service and save store afresh on each call, and
 * mostly answers a missing one with false, zero, an empty string or no action. Links to the app's
 * server pass through serverUrl, openOnServer and openUrl in turn, so the host and the browser are
 * each checked in one place. The play counters and the user id live in the game's save store under
 * fixed keys, and whatever is written to them here is flushed at once.
 */
#include "services/SysUtil.h"

#include <stdexcept>

#include "kilnkit/core/Log.h"
#include "kilnkit/utility/Random.h"
#include "kilnkit/utility/Str.h"
#include "platform/Browser.h"
#include "common/BaseSharedObject.h"
#include "services/MyAnalytics.h"
#include "services/MyNotifications.h"
#include "services/MyPushNotifications.h"
#include "services/MyShare.h"
#include "shell/App.h"
#include "shell/Main.h"
#include "shell/MainShori.h"

namespace mofu {
namespace {

constexpr const char* LOG_NAME = "SysUtil";

// The running game: the facade's one way to its services.
Main* game() { return Main::getInstance(); }

// Null when there is no game and also when the game has no shell, so callers need a single test.
// The pointer is borrowed from the game and is meant for use within one call.
MainShori* shell() {
    Main* m = game();
    return m ? m->mainShori.get() : nullptr;
}

MyAnalytics* analytics() {
    MainShori* s = shell();
    return s ? s->analytics.get() : nullptr;
}

BaseSharedObject* store() {
    Main* m = game();
    return m ? m->so.get() : nullptr;
}

// An https address on the app's server; empty (with a warning) when no host is known.
std::string serverUrl(const std::string& pathAndQuery) {
    Main* m = game();
    if (!m || m->domain.empty()) {
        Log::logWarning(LOG_NAME, "サーバーのドメインがありません");
        return {};
    }
    return "https://" + m->domain + pathAndQuery;
}

// The empty string from serverUrl ends the call before openUrl, so an unknown host gives false
// without reaching the browser.
bool openOnServer(const std::string& pathAndQuery) {
    const std::string url = serverUrl(pathAndQuery);
    return !url.empty() && SysUtil::openUrl(url);
}

// -1 means "no number" and so cannot itself be sent as a suffix. For example, ("boss", 7, 3) gives
// "boss-007", while ("boss", -1, 3) stays "boss".
std::string numbered(const std::string& name, int number, unsigned digits) {
    return number == -1 ? name : name + "-" + Str::zeroPadding(number, digits);
}

}  // namespace

bool SysUtil::openUrl(const std::string& url) {
    Main* m = game();
    // The conditional makes a new shared_ptr, which the const reference keeps alive to the end of
    // the function, so the browser cannot go away while it opens the page.
    const auto& browser = m ? m->platform().browser : nullptr;
    if (!browser || !browser->canOpen()) {
        Log::logInfo(LOG_NAME, "openUrl() @ この端末ではページを開けません");
        return false;
    }
    try {
        browser->openUrl(url);
    } catch (const std::exception&) {
        // A link that cannot be opened is dropped without a message.
    }
    // A swallowed exception also ends here: true means that a browser was there to ask, not that
    // the page appeared.
    return true;
}

// The host comes from the platform settings, not from the game's domain, so this works even where
// serverUrl has no host to give. Only the exact text "ja" selects the Japanese page; "ja-JP" gets
// the English one.
bool SysUtil::openPrivacyPolicy(const std::string& lang) {
    Main* m = game();
    if (!m) return false;
    return openUrl("https://" + m->platform().settings.makerSiteHost +
            (lang == "ja" ? "/app_p/privacy.html" : "/app_p/privacy_en.html"));
}

bool SysUtil::openReview() { return openOnServer("/api_v1/review.php?app_id=" + std::to_string(Main::appID)); }

bool SysUtil::openLineFriend() { return openOnServer("/bk-friend?" + std::to_string(Main::appID) + "-banner"); }

void SysUtil::openContact() { throw std::runtime_error("問い合わせを使うには ServerAccessManager が必要。"); }

// With no server known the result is empty, never a partial address, so callers should test for
// that before using it.
std::string SysUtil::storeRedirectUrl(const std::string& appPrefix) {
    return serverUrl("/bk-" + (appPrefix.empty() ? std::string(Main::appPrefix) : appPrefix));
}

bool SysUtil::openShare(const std::string& message, const std::shared_ptr<rt::BitmapData>& picture,
                        const std::string& url) {
    MainShori* s = shell();
    if (!s || !s->share) {
        Log::logWarning(LOG_NAME, "openShare() @ 共有サービスがありません");
        return false;
    }
    s->share->shareStrImage(message, picture, url);
    // The result tells whether the platform has a share sheet, not whether the player shared
    // anything.
    return s->share->isSupportedPlatform;
}

void SysUtil::sendEvent(const std::string& eventName, int eventNumber, unsigned eventNumberDigit) {
    if (auto* a = analytics()) a->sendEvent(numbered(eventName, eventNumber, eventNumberDigit));
}

void SysUtil::sendEventUnique(const std::string& eventName, int eventNumber, unsigned eventNumberDigit) {
    if (auto* a = analytics()) a->sendEventUnique(numbered(eventName, eventNumber, eventNumberDigit));
}

// The second argument of sendStageEvent tells a start (false) from a clear (true). The third is
// the inverse of isCleared, so isCleared = true is passed on as false.
void SysUtil::sendStageStartEvent(int stageNo, bool isCleared) {
    if (auto* a = analytics()) a->sendStageEvent(stageNo, false, !isCleared);
}

void SysUtil::sendStageClearEvent(int stageNo, bool isCleared) {
    if (auto* a = analytics()) a->sendStageEvent(stageNo, true, !isCleared);
}

// Stage 4 with hint 2 gives "hint-004-002".
void SysUtil::sendStageHintEvent(int stageNo, int hintNo) {
    if (auto* a = analytics()) a->sendEventUnique("hint-" + Str::zeroPadding(stageNo, 3) + "-" + Str::zeroPadding(hintNo, 3));
}

void SysUtil::sendAfterEvent(int stageNo) {
    if (auto* a = analytics()) a->sendEvent("AfterPart-" + Str::zeroPadding(stageNo, 3));
}

double SysUtil::getPlayTimeSec() {
    BaseSharedObject* so = store();
    if (!so) return 0;
    // The unset case is tested before the conversion, so a save without this key reads as 0
    // whatever toNumber makes of a missing value.
    const SaveValue v = so->data.get("System.PlayTimeSec");
    return v.isUnset() ? 0 : v.toNumber();
}

int SysUtil::getISViewsCount() {
    BaseSharedObject* so = store();
    return so ? so->data.get("System.ISCount").toInt() : 0;
}

int SysUtil::getRVViewsCount() {
    BaseSharedObject* so = store();
    return so ? so->data.get("System.RVCount").toInt() : 0;
}

// One flush after the three writes saves the counters together. Other keys, such as the user id,
// keep their values.
void SysUtil::resetPlayData() {
    BaseSharedObject* so = store();
    if (!so) return;
    so->data.set("System.PlayTimeSec", 0);
    so->data.set("System.ISCount", 0);
    so->data.set("System.RVCount", 0);
    so->flush();
}

std::string SysUtil::getUserId() {
    BaseSharedObject* so = store();
    if (so) {
        const SaveValue v = so->data.get("bk_user_id");
        // A stored but empty id counts as missing and is replaced below.
        if (!v.isUnset() && !v.toString().empty()) return v.toString();
    }
    static constexpr std::string_view letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string id;
    // The 52 letters have the indices 0 to 51, so these bounds must change together with the
    // alphabet; a larger upper bound could index past its end.
    for (int i = 0; i < 16; ++i) id += letters[static_cast<std::size_t>(Random::range(0, 51))];
    // Without a store the id is still returned but not kept, so the next call makes another one.
    if (so) {
        so->data.set("bk_user_id", id);
        so->flush();
    }
    return id;
}

std::string SysUtil::zeroPadding(double number, unsigned digit) { return Str::zeroPadding(number, digit); }

bool SysUtil::isSupportedPushNotification() {
    MainShori* s = shell();
    return s && s->pushNotification && s->pushNotification->isSupportedPlatform;
}

bool SysUtil::isSupportedLocalNotification() {
    MainShori* s = shell();
    return s && s->notification && s->notification->isSupportedPlatform;
}

void SysUtil::cancelReservedLocalNotifications() {
    if (MainShori* s = shell(); s && s->notification) s->notification->cancelReservedNotifications();
}

}  // namespace mofu
