#include "services/SysUtil.h"

#include <stdexcept>

#include "kilnkit/core/Log.h"
#include "platform/Browser.h"
#include "shell/App.h"
#include "services/MyAnalytics.h"
#include "services/MyShare.h"
#include "shell/Main.h"
#include "shell/MainShori.h"

namespace mofu {

void SysUtil::openUrl(const std::string& url) {
    try {
        Main* m = Main::getInstance();
        if (m && m->platform().browser) m->platform().browser->openUrl(url);
    } catch (const std::exception& e) {
        Log::logWarning("SysUtil", std::string("openUrl() @ ") + e.what());
    }
}

namespace {

std::string padded(int number, unsigned digits) {
    std::string n = std::to_string(number < 0 ? -number : number);
    if (n.size() < digits) n.insert(0, digits - n.size(), '0');
    return number < 0 ? "-" + n : n;
}

}  // namespace

void SysUtil::sendEvent(const std::string& eventName, int eventNumber, unsigned eventNumberDigit) {
    std::string name = eventName;
    if (eventNumber != -1) name += "-" + padded(eventNumber, eventNumberDigit);
    for (char& c : name) {
        if (c == '_') c = '-';
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
        if (!ok) {
            Log::logWarning("SysUtil", "sendEvent() @ 使えない文字を含むイベント名: " + eventName);
            return;
        }
    }
    if (auto* shori = MainShori::instance(); shori && shori->analytics) shori->analytics->sendEvent(name);
}

void SysUtil::sendStageStartEvent(int stageNo, bool isCleared) {
    sendEvent("Stage-First-" + padded(stageNo, 3) + "-Begin");
    if (!isCleared) sendEvent("Stage-Total-" + padded(stageNo, 3) + "-Begin");
}

void SysUtil::sendStageClearEvent(int stageNo, bool isCleared) {
    sendEvent("Stage-First-" + padded(stageNo, 3) + "-Clear");
    if (!isCleared) sendEvent("Stage-Total-" + padded(stageNo, 3) + "-Clear");
}

namespace {

// An https address on the app's server.
std::string serverUrl(const std::string& pathAndQuery) {
    Main* m = Main::getInstance();
    if (!m || m->domain.empty()) {
        Log::logWarning("SysUtil", "サーバーのドメインがありません");
        return {};
    }
    return "https://" + m->domain + pathAndQuery;
}

void openOnServer(const std::string& pathAndQuery) {
    const std::string url = serverUrl(pathAndQuery);
    if (!url.empty()) SysUtil::openUrl(url);
}

}  // namespace

void SysUtil::openReview() { openOnServer("/api_v1/review.php?app_id=" + std::to_string(Main::appID)); }

void SysUtil::openLineFriend() { openOnServer("/bk-friend?" + std::to_string(Main::appID) + "-banner"); }

void SysUtil::openPrivacyPolicy(const std::string& lang) {
    Main* m = Main::getInstance();
    const std::string host = m ? m->platform().settings.makerSiteHost : std::string();
    if (host.empty()) {
        Log::logWarning("SysUtil", "openPrivacyPolicy() @ メーカーサイトのホストがありません");
        return;
    }
    openUrl("https://" + host + "/app_p/" + (lang == "ja" ? "privacy.html" : "privacy_en.html"));
}

void SysUtil::openShare(const std::string& message, const std::shared_ptr<rt::BitmapData>& picture,
                        const std::string& url) {
    MainShori* shori = MainShori::instance();
    if (!shori || !shori->share) {
        Log::logWarning("SysUtil", "openShare() @ 共有サービスがありません");
        return;
    }
    shori->share->shareStrImage(message, picture, url);
}

void SysUtil::openContact() { throw std::runtime_error("問い合わせを使うには ServerAccessManager が必要。"); }

}  // namespace mofu
