/*
 * Passes ad revenue to the analytics SDK behind a single gate, isInitialized_. The constructor
 * notes whether the SDK is present and supported, initialize() opens the gate once the SDK has
 * started, and logAdImpression() returns early until then.
 */
#include "services/MyFirebase.h"

#include <sstream>

#include "platform/AnalyticsSdk.h"

namespace mofu {

MyFirebase::MyFirebase(std::shared_ptr<plat::AnalyticsSdk> sdk, bool enableDebugLog)
    : SystemBaseClass("MyFirebase", enableDebugLog), sdk_(std::move(sdk)) {
    isSupportedPlatform = sdk_ && sdk_->isSupported();
    logInfo("Firebase.VERSION: " + (sdk_ ? sdk_->version() : std::string("none")));
}

void MyFirebase::initialize() {
    logInfo("initialize() @ 初期化開始...");
    if (isInitialized_) return logDebug("initialize() @ スキップ: 既に初期化済み。");
    // This check also covers a null sdk_, since the constructor sets the flag only for an SDK that
    // exists, so the calls below may use it.
    if (!isSupportedPlatform) return logInfo("initialize() @ この端末はサポートされていません。");
    // A failed start leaves isInitialized_ false, so a later call tries again.
    if (!sdk_->initializeApp()) return logError("initialize @ 初期化エラー");
    logDebug("initialize() @ options: " + sdk_->options());
    isInitialized_ = true;
}

void MyFirebase::logAdImpression(const std::string& adUnitId, const std::string& adFormat,
                                 const std::string& adNetworkName, double revenue, const std::string& adPlatform,
                                 const std::string& currency) {
    if (!isInitialized_) return logDebug("logAdImpression() @ 初期化未完了のためスキップ");
    std::ostringstream values;
    values << "adUnitId: " << adUnitId << ", adFormat: " << adFormat << ", adNetworkName: " << adNetworkName
           << ", revenue: " << revenue << ", adPlatform: " << adPlatform << ", currency: " << currency;
    logDebug("logAdImpression() @ " + values.str());
    // The network name is sent as "ad_source" and the unit id as "ad_unit_name". Revenue goes as a
    // number, not as text.
    sdk_->logEvent("ad_impression", {{"ad_platform", adPlatform},
                                     {"ad_source", adNetworkName},
                                     {"ad_format", adFormat},
                                     {"ad_unit_name", adUnitId},
                                     {"value", revenue},
                                     {"currency", currency}});
}

}  // namespace mofu
