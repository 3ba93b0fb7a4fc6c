/*
 * Registers the device for push notifications and keeps a server informed of its token.
 * initialize() must come first: it creates the upload helper, sets up the platform service and
 * sets initialized_, without which permission and registration requests just call back.
 * Registration events bring a token to checkToken(), which compares it with the saved one and its
 * sending time and may start upload(). The reply ends in onUploaded() or onUploadFailed(), with
 * pendingToken_ holding the token in between.
 */
#include "services/MyPushNotifications.h"

#include <cstdio>
#include <ctime>
#include <utility>

#include "common/AppIdentity.h"
#include "kilnkit/utility/Device.h"
#include "kilnkit/utility/TimeUtil.h"
#include "kilnkit/utility/UrlCoding.h"
#include "platform/Files.h"
#include "platform/PushService.h"
#include "services/ApiHelper.h"

namespace mofu {
namespace {

constexpr int MAX_ATTEMPTS = 3;

const char* registrationName(plat::PushRegistrationEvent::Type t) {
    using T = plat::PushRegistrationEvent::Type;
    switch (t) {
        case T::TokenChanged: return "tokenChanged";
        case T::Registering: return "registering";
        case T::RegisterSuccess: return "registerSuccess";
        case T::RegisterFailed: return "registerFailed";
        case T::Error: return "error";
        case T::Unregistered: return "unregistered";
    }
    // The switch has no default, which lets a compiler point out an enumerator added later; this
    // return covers a value outside the list.
    return "?";
}

const char* notificationName(plat::PushNotificationEvent::Type t) {
    using T = plat::PushNotificationEvent::Type;
    switch (t) {
        case T::Received: return "notification";
        case T::Selected: return "notificationSelected";
        case T::Action: return "action";
        case T::GroupSelected: return "groupSelected";
    }
    return "?";
}

}  // namespace

MyPushNotifications::MyPushNotifications(Setup setup, bool enableDebugLog, std::shared_ptr<IFLogger> logger)
    : SystemBaseClass("MyPushNotifications", enableDebugLog, std::move(logger)),
      push_(std::move(setup.push)), http_(std::move(setup.http)) {
    // True only with a push service present. initialized_ in turn is set only on a supported
    // platform, so code that has tested either flag may use push_ without a null test.
    isSupportedPlatform = push_ && push_->isSupported();
    logInfo("PushNotifications.VERSION: " + (push_ ? push_->version() : std::string("none")));
    baseUrl_ = "https://" + setup.pushHost + TOKEN_PATH;
    os_ = Device::isIos() ? "ios" : Device::isAndroid() ? "android" : "other";
    // A dev.env file in the install folder marks the build as development; without it, or without
    // file access, the token is sent as production.
    const bool dev = setup.files && setup.files->exists(setup.files->installPath("dev.env"));
    env_ = dev ? "development" : "production";
}

MyPushNotifications::~MyPushNotifications() {
    // Bound callbacks are cut off first. The push service is shared and may outlive this object,
    // so its listeners are then removed here too, in case dispose() was never called.
    lifetime_.end();
    if (push_) {
        push_->setRegistrationListener(nullptr);
        push_->setAuthorisationListener(nullptr);
        push_->setNotificationListener(nullptr);
    }
    if (apiHelper_) apiHelper_->dispose();
}

// ---------------------------------------------------------------- set-up

void MyPushNotifications::initialize(bool notificationsWhenActive, bool sandboxMode) {
    // initialized_ stays false on this path, which makes the later requests skip their work and
    // still run their callbacks.
    if (!isSupportedPlatform) {
        logInfo("この端末はサポートされていません。");
        return;
    }
    apiHelper_ = std::make_shared<ApiHelper>(http_, "MyPushNotifications_API");
    apiHelper_->successHandler = rt::bindWeak(lifetime_, [this](const std::string&) { onUploaded(); });
    apiHelper_->errorHandler = rt::bindWeak(lifetime_, [this](const std::string&, int, int retryCount) {
        onUploadFailed(retryCount);
    });
    push_->initialiseCore();
    plat::PushServiceDescription description;
    description.serviceKind = "fcm";
    description.sandboxMode = sandboxMode;
    description.notificationsWhenActive = notificationsWhenActive;
    description.categories = {{"NEWS", {{"OPEN", "開く"}}}};
    description.channels = {{"news_channel", "新作のお知らせ"}, {"default_channel", "その他"}};
    // Set before setup(), so that a notification delivered during set-up already finds its
    // listener.
    push_->setNotificationListener(
        rt::bindWeak(lifetime_, [this](const plat::PushNotificationEvent& e) { onNotification(e); }));
    push_->setup(description);
    // Set last, because the other methods take this flag as leave to call the platform service.
    initialized_ = true;
}

std::string MyPushNotifications::authorisationStatus() const {
    // Also the answer on a supported platform as long as initialize() has not run.
    return initialized_ ? push_->authorisationStatus() : "unsupported";
}

bool MyPushNotifications::isAuthorisationRequired() const {
    return initialized_ && push_->authorisationStatus() == plat::PushService::NOT_DETERMINED;
}

bool MyPushNotifications::hasAuthorisation() const { return initialized_ && push_->hasAuthorisation(); }

// Gives the token the server last accepted, which can be older than the one the device holds now,
// since saving waits for a successful upload. None means that no upload has succeeded yet.
std::optional<std::string> MyPushNotifications::fcmToken() const {
    const SaveValue v = getFromDB(KEY_TOKEN, SaveValue());
    if (v.isUnset()) return std::nullopt;
    return v.toString();
}

bool MyPushNotifications::canOpenDeviceSettings() const { return isSupportedPlatform && push_->canOpenDeviceSettings(); }

void MyPushNotifications::openDeviceSettings() {
    if (!canOpenDeviceSettings()) return logInfo("openDeviceSettings() @ この端末はサポートされていません。");
    push_->openDeviceSettings();
}

// ---------------------------------------------------------------- permission

void MyPushNotifications::requestAuthorisation(std::function<void()> callback) {
    logDebug("requestAuthorisation() @ 通知の承認リクエスト開始...");
    if (!initialized_) {
        logDebug("requestAuthorisation() @ スキップ: 初期化が未完了");
        if (callback) callback();
        return;
    }
    const std::string status = push_->authorisationStatus();
    if (status != plat::PushService::NOT_DETERMINED) {
        logDebug("requestAuthorisation() @ スキップ: 既に承認可否を選択済み => " + status);
        if (callback) callback();
        return;
    }
    // Callback and listener are in place before the request starts, so an answer given inside
    // requestAuthorisation() is not lost.
    authCompletionCallback_ = std::move(callback);
    push_->setAuthorisationListener(rt::bindWeak(lifetime_, [this](const std::string& s) {
        logInfo("requestAuthorisation() @ 承認情報更新。authStatus: " + s);
        push_->setAuthorisationListener(nullptr);
        // The member is emptied before the callback runs. A callback that starts another request
        // can therefore store a new one without it being wiped afterwards, and none runs twice.
        if (auto done = std::exchange(authCompletionCallback_, nullptr)) done();
    }));
    push_->requestAuthorisation();
}

// ---------------------------------------------------------------- registration

void MyPushNotifications::registerService(std::function<void()> callback) {
    if (!initialized_) {
        logWarning("register() @ スキップ: 初期化されていない");
        if (callback) callback();
        return;
    }
    // A second call runs its callback straight away even while the first registration is still in
    // progress, so the callback does not prove that the device is registered; isRegistered() tells
    // that.
    if (serviceRegistering_ || serviceRegistered_) {
        logDebug("register() @ スキップ: 既にサービス登録済み");
        if (callback) callback();
        return;
    }
    // Flag, callback and listener are set before the platform call, as an event may arrive inside
    // it.
    serviceRegistering_ = true;
    registerCompletionCallback_ = std::move(callback);
    push_->setRegistrationListener(
        rt::bindWeak(lifetime_, [this](const plat::PushRegistrationEvent& e) { onRegistration(e); }));
    push_->registerForNotifications();
}

void MyPushNotifications::onRegistration(const plat::PushRegistrationEvent& e) {
    using T = plat::PushRegistrationEvent::Type;
    const std::string name = registrationName(e.type);
    switch (e.type) {
        // Leaves the registration open: flags, listener and callback stay as they are until
        // success or failure is reported.
        case T::TokenChanged:
            logInfo("onRegistration() @ " + name);
            return checkToken(e.token);
        case T::Registering:
            return logInfo("onRegistration() @ " + name);
        case T::RegisterSuccess:
            logInfo("onRegistration() @ " + name);
            push_->setRegistrationListener(nullptr);
            serviceRegistering_ = false;
            serviceRegistered_ = true;
            // The token is dealt with before the completion runs, so any upload it needs has been
            // started by then.
            checkToken(e.token);
            return finishRegistration(true);
        case T::RegisterFailed:
            logError("onRegistration() @ " + name + " code: " + e.errorCode + ", data: " + e.errorData);
            push_->setRegistrationListener(nullptr);
            // serviceRegistered_ stays false, so a later registerService() or
            // checkAuthStatusUpdate() can try again.
            serviceRegistering_ = false;
            return finishRegistration(false);
        case T::Error:
        case T::Unregistered:
            return logError("onRegistration() @ " + name + " code: " + e.errorCode + ", data: " + e.errorData);
    }
}

// Success and failure end in the same callback; the outcome is not passed on.
void MyPushNotifications::finishRegistration(bool) {
    if (auto done = std::exchange(registerCompletionCallback_, nullptr)) done();
}

void MyPushNotifications::checkAuthStatusUpdate() {
    if (!initialized_ || serviceRegistered_) {
        logDebug("checkAuthStatusUpdate() @ スキップ");
        return;
    }
    // Covers permission that was granted without requestAuthorisation(), for example in the device
    // settings. registerService() itself turns away a call made while a registration is running.
    if (push_->authorisationStatus() == plat::PushService::AUTHORIZED) registerService();
}

void MyPushNotifications::onNotification(const plat::PushNotificationEvent& e) {
    logInfo("onNotification() @ type: " + std::string(notificationName(e.type)) + ", identifier: " + e.identifier +
            ", appState: " + e.appState + ", startedApp: " + (e.startedApp ? "true" : "false"));
    for (const auto& payload : e.payloads) logDebug("onNotification() @ payload: " + payload);
}

// ---------------------------------------------------------------- the token upload

void MyPushNotifications::checkToken(const std::string& token) {
    if (token.empty()) return;
    const std::optional<std::string> saved = fcmToken();
    const SaveValue sentAt = getFromDB(KEY_SENT_AT, SaveValue());
    const std::optional<double> last = sentAt.isUnset() ? std::nullopt : parseDateText(sentAt.toString());
    // With no readable sending time the elapsed time is set to exactly the limit, which passes the
    // test below and forces a sending. The limit is 7 days, or 604,800,000 ms: the same token sent
    // 6 days ago (518,400,000 ms) is left alone, and one sent 7 days ago goes out again.
    const double elapsed = last ? TimeUtil::now() - *last : TOKEN_RESEND_MS;
    // An empty optional differs from any string, so the first token ever seen counts as changed.
    const bool changed = saved != token;
    // TokenChanged and RegisterSuccess can bring the same token in turn; the saved token is still
    // the old one until the reply, so without this test it would be sent twice.
    if (changed && pendingToken_ == token && apiHelper_ && !apiHelper_->isFinished()) return;  // already on its way
    if (changed || elapsed >= TOKEN_RESEND_MS) upload(token, changed ? saved : std::nullopt);
}

void MyPushNotifications::upload(const std::string& token, const std::optional<std::string>& oldToken) {
    // There is no helper before initialize() or after dispose().
    if (!apiHelper_) return;
    std::string url = baseUrl_ + "?app_id=" + std::to_string(appID) + "&os=" + UrlCoding::percentEncode(os_) +
                      "&env=" + UrlCoding::percentEncode(env_) + "&token=" + UrlCoding::percentEncode(token);
    // Names the replaced token to the server; a first token or a weekly repeat has none to name.
    if (oldToken && *oldToken != token) url += "&old_token=" + UrlCoding::percentEncode(*oldToken);
    // Noted before sending, because the success handler saves whatever stands here.
    pendingToken_ = token;
    apiHelper_->setUrl(url, true, 10, 10, true);
    apiHelper_->setMethod(plat::HttpMethod::Post);
    apiHelper_->setData("", "");
    apiHelper_->sendRequest();
}

void MyPushNotifications::onUploaded() {
    logInfo("upload() @ トークン送信完了");
    if (pendingToken_) setForDB(KEY_TOKEN, SaveValue(*pendingToken_));
    // The time is written as text that parseDateText() reads back in checkToken(), so the two
    // formats must change together.
    setForDB(KEY_SENT_AT, SaveValue(dateText(TimeUtil::now())), true);
    pendingToken_.reset();
}

void MyPushNotifications::onUploadFailed(int retryCount) {
    // The limit counts the first try: a retryCount of 2 gives 3 and ends the upload, while 0 and 1
    // leave the request to the helper.
    if (retryCount + 1 >= MAX_ATTEMPTS) {
        logError("upload() @ トークン送信失敗。中止します。");
        apiHelper_->abortRequest();
        // The saved token and time are untouched, so the next checkToken() finds the same need and
        // starts afresh.
        pendingToken_.reset();
    }
}

void MyPushNotifications::dispose() {
    if (isDisposed) return;
    if (push_) {
        push_->setNotificationListener(nullptr);
        push_->setRegistrationListener(nullptr);
        push_->setAuthorisationListener(nullptr);
    }
    if (apiHelper_) {
        apiHelper_->dispose();
        apiHelper_.reset();
    }
    // Callbacks still waiting are dropped without being run.
    authCompletionCallback_ = nullptr;
    registerCompletionCallback_ = nullptr;
    SystemBaseClass::dispose();
}

// ---------------------------------------------------------------- date texts

std::string MyPushNotifications::dateText(double epochMs) {
    // Fractions of a second are cut off: 86400999 ms becomes second 86400 and is written as
    // 1970-01-02T00:00:00Z.
    const std::time_t t = static_cast<std::time_t>(epochMs / 1000);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return buf;
}

std::optional<double> MyPushNotifications::parseDateText(const std::string& text) {
    std::tm tm{};
    char z = 0;
    int n = 0;
    // Seven conversions must succeed, as %n is not counted. It stores the length read, and
    // comparing that with the text's size rejects anything after the Z.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%n", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour,
                    &tm.tm_min, &tm.tm_sec, &z, &n) != 7 ||
        z != 'Z' || static_cast<std::size_t>(n) != text.size())
        return std::nullopt;
    // std::tm counts years from 1900 and months from 0, so 1970-01 becomes year 70, month 0.
    tm.tm_year -= 1900;
    tm.tm_mon -= 1;
    // Reads the fields as UTC, matching gmtime_r() in dateText(), so the device's time zone does
    // not shift the result.
    const std::time_t t = timegm(&tm);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return static_cast<double>(t) * 1000;
}

}  // namespace mofu
