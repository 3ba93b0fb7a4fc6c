/*
 * Connects to the attribution bridge once a server switch and the user's consent are both known,
 * and reports revenue through it. The constructor requests the switch, setOptInOut() brings the
 * consent, and both lead to initialize(), which stops at the first unmet condition; the answers
 * may therefore come in either order. Ad and purchase revenue add up in the database as dollars,
 * and on iOS their sum is converted into the values sent by updatePostbackConversionValue().
 */
#include "services/MyTenjin.h"

#include <cmath>
#include <sstream>

#include "kilnkit/utility/Device.h"
#include "services/ApiHelper.h"
#include "services/AttributionConversionMap.h"
#include "shell/Main.h"

namespace mofu {
namespace {

// Used for log texts only: a stream prints six significant digits by default, so 1234567 appears
// as 1.23457e+06.
std::string number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

MyTenjin::MyTenjin(Setup setup, bool enableDebugLog)
    : SystemBaseClass("MyTenjin", enableDebugLog),
      domain_(std::move(setup.domain)),
      apiKey_(std::move(setup.apiKey)),
      bridge_(setup.extensions) {
    logInfo(std::string("Ver.") + VERSION + ", TenjinExtension.VERSION: " + bridge_.extensionVersion());
    isSupportedPlatform = AttributionBridge::isSupported();
    apiHelper_ = std::make_shared<ApiHelper>(std::move(setup.http), "Tenjin_API");
    // Set before the request is sent, so that no reply can come without a handler.
    apiHelper_->successHandler = rt::bindWeak(lifetime_, [this](const std::string& reply) { onSwitchReply(reply); });
    apiHelper_->setUrl(switchUrl(), true, 10, 10, true);
    apiHelper_->sendRequest();
}

MyTenjin::~MyTenjin() {
    lifetime_.end();
    releaseRequest();
}

std::string MyTenjin::platformText() {
    if (Device::isIos()) return "ios";
    if (Device::isAndroid()) return "android";
    return "other";
}

std::string MyTenjin::switchUrl() const {
    return "https://" + domain_ + "/tenjin/get_tenjin_stat.php?app_id=" + std::to_string(Main::appID) +
           "&os=" + platformText();
}

void MyTenjin::onSwitchReply(const std::string& reply) {
    // Set even for an empty or "0" reply: the check is then over and isEnabled is not set. Other
    // replies, such as "1", switch the service on.
    isCompletedServerCheck = true;
    if (reply.empty()) {
        logWarning("取得データが空のため終了。");
        return;
    }
    if (reply == "0") {
        logInfo("サーバー側で機能が無効化されています。");
        return;
    }
    try {
        // Has to precede initialize(), which tests it. The request is released only after that
        // succeeds, because the catch below needs the helper for its retry.
        isEnabled = true;
        initialize();
        releaseRequest();
    } catch (const std::exception& e) {
        logError("受信データが不正。リトライします。");
        logError(e.what());
        if (apiHelper_) apiHelper_->retryRequest();
    }
}

// The helper may be inside its own handler: it finishes that first and then lets go.
void MyTenjin::releaseRequest() {
    // Reached from the reply, dispose() and the destructor, so a second call must find nothing to
    // do.
    if (!apiHelper_) return;
    apiHelper_->dispose();
    apiHelper_.reset();
}

void MyTenjin::setOptInOut(bool optIn) {
    // The answer is stored before the attempt, so if the server has not replied yet,
    // onSwitchReply() completes the set-up with it later.
    isOptIn = optIn;
    isOptInOutChecked = true;
    try {
        initialize();
    } catch (const std::exception& e) {
        logError(std::string("setOptInOut() @ ") + e.what());
    }
}

void MyTenjin::initialize() {
    logInfo("初期化開始...");
    if (!isSupportedPlatform) return logInfo("この端末はサポートされていません。");
    if (!isCompletedServerCheck) return logInfo("スキップ: サーバーチェックが未完了。");
    if (!isEnabled) return logInfo("スキップ: サーバー側で無効化されている。");
    if (!isOptInOutChecked) return logInfo("スキップ: CMP 同意チェックが未完了。");
    bridge_.setup(apiKey_.reveal());
    if (isEnabledDebugLog) bridge_.debugLogs();
    // An opt-out has to reach the bridge before connect(), so that the connection is made under
    // the user's choice.
    if (!isOptIn) bridge_.optOut();
    isInitialized = true;
    logInfo("Tenjin 接続。");
    bridge_.connect();
    // Forced, since the value may be unchanged or already saved by revenue counted before the
    // connection.
    updatePostbackConversionValue(true);
}

bool MyTenjin::addRevenue(const char* key, double dollars) {
    // Keeps the stored total from falling or breaking: one NaN added to it would make each later
    // sum NaN as well. Zero is accepted.
    if (!std::isfinite(dollars) || dollars < 0) {
        logWarning("addRevenue() @ 不正な収益額のため加算しません: " + number(dollars));
        return false;
    }
    // A missing total counts as 0, so payments of 1.5 and 0.25 leave 1.75.
    setForDB(key, SaveValue(getFromDB(key, SaveValue(0)).toNumber() + dollars), true);
    return true;
}

void MyTenjin::addAdRevenue(double value, const std::string& currencyCode) {
    if (currencyCode != "USD") return logDebug("未対応の通貨コード: " + currencyCode);
    if (!addRevenue(KEY_AD_REVENUE, value)) return;
    logDebug("addAdRevenue() @ 広告収益: " + number(value) + " 累計: " + number(getAdRevenue()));
    updatePostbackConversionValue();
}

double MyTenjin::getAdRevenue() const { return getFromDB(KEY_AD_REVENUE, SaveValue(0)).toNumber(); }

void MyTenjin::addIapRevenue(double value, const std::string& currencyCode) {
    if (currencyCode != "JPY") return logDebug("未対応の通貨コード: " + currencyCode);
    // Yen are turned into dollars at a fixed 150 to the dollar, so that both totals can be added:
    // 300 yen count as 2. The log below shows the amount in yen but the total in dollars.
    if (!addRevenue(KEY_IAP_REVENUE, value / 150)) return;
    logDebug("addIapRevenue() @ 課金収益: " + number(value) + " 累計: " + number(getIapRevenue()));
    updatePostbackConversionValue();
}

double MyTenjin::getIapRevenue() const { return getFromDB(KEY_IAP_REVENUE, SaveValue(0)).toNumber(); }

void MyTenjin::updatePostbackConversionValue(bool force) {
    if (!Device::isIos()) return;
    const double ltv = getAdRevenue() + getIapRevenue();
    const int value = AttributionConversionMap::ConvertLtvToConversionValue(ltv);
    const std::string coarse = AttributionConversionMap::ConvertLtvToCoarseValue(ltv);
    // Before anything is saved the comparison is with 0 and "low", so a first result equal to
    // those counts as unchanged and goes out only when forced.
    const bool changed = value != getFromDB(KEY_CONVERSION_VALUE, SaveValue(0)).toInt() ||
                         coarse != getFromDB(KEY_COARSE_VALUE, SaveValue("low")).toString();
    logInfo("updatePostbackConversionValue() @ LTV: " + number(ltv) + ", ConversionValue: " + std::to_string(value) +
            ", CoarseValue: " + coarse + ", 変更: " + (changed ? "あり" : "なし"));
    if (!changed && !force) return;
    bridge_.updatePostbackConversionValue(value, coarse, false);
    // Saved after the bridge call: if that throws, the old values remain and the next update sees
    // the change again.
    setForDB(KEY_CONVERSION_VALUE, SaveValue(value));
    setForDB(KEY_COARSE_VALUE, SaveValue(coarse));
    flushDB();
}

void MyTenjin::sendTransaction(const std::string& productId, const std::string& currencyCode, int quantity,
                               double unitPrice, const std::optional<std::string>& transactionId,
                               const std::optional<std::string>& receipt, const std::optional<std::string>& signature) {
    if (!Device::isIos() && !Device::isAndroid()) return;
    logInfo("sendTransaction() @ " + productId + ", " + currencyCode + ", " + std::to_string(quantity));
    // With no proof of purchase at all the plain form is used. Otherwise Android passes receipt
    // and signature, iOS transaction id and receipt, and a missing one goes as an empty string.
    if (!transactionId && !receipt && !signature) return bridge_.transaction(productId, currencyCode, quantity, unitPrice);
    if (Device::isAndroid())
        bridge_.transactionForAndroid(productId, currencyCode, quantity, unitPrice, receipt.value_or(""),
                                      signature.value_or(""));
    else
        bridge_.transactionForIOS(productId, currencyCode, quantity, unitPrice, transactionId.value_or(""),
                                  receipt.value_or(""));
}

void MyTenjin::sendEvent(const std::string& eventName) {
    // An event sent before the connection is dropped, not kept for later.
    if (!isInitialized) return logInfo("スキップ: 初期化が未完了。");
    bridge_.eventWithName(eventName);
}

void MyTenjin::sendEventWithValue(const std::string& eventName, int value) {
    if (!isInitialized) return logInfo("スキップ: 初期化が未完了。");
    bridge_.eventWithNameAndValue(eventName, value);
}

void MyTenjin::sendTestEvent() {
    if (!isInitialized) return logInfo("スキップ: 初期化が未完了。");
    bridge_.eventWithName("__test_event");
}

void MyTenjin::setAdType(const std::string& adType) { AttributionConversionMap::sendLogAdType(adType); }

void MyTenjin::onActivate() { SystemBaseClass::onActivate(); }
void MyTenjin::onDeactivate() { SystemBaseClass::onDeactivate(); }

void MyTenjin::dispose() {
    if (isDisposed) return;
    // The request goes first, so that a late reply cannot set up a bridge that has been disposed.
    releaseRequest();
    bridge_.dispose();
    SystemBaseClass::dispose();
}

}  // namespace mofu
