/*
 * Sends ad operations to one of two backends and turns what they report into typed events. Setup
 * picks the backend from the platform: an extension context on iOS and Android, the simulation
 * elsewhere, so at most one of the two pointers is set. Both backends report through the same
 * callback into onStatus, which parses the level text and passes the event to the listener. Before
 * setup and after dispose neither backend exists, and commands silently do nothing.
 */
#include "ads/AdMediation.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "ads/AdMediationStub.h"
#include "kilnkit/core/StackTrace.h"

namespace mofu {

std::string AdMediation::extensionVersion() { return unreadableExtensionVersion(LOG_NAME, EXTENSION_ID); }

// These objects are built during static initialisation, so static initialisers in other source
// files cannot rely on them being ready. Their text is what createBanner passes to the extension.
const AdViewPosition AdViewPosition::TOP_LEFT("top_left");
const AdViewPosition AdViewPosition::TOP_CENTER("top_center");
const AdViewPosition AdViewPosition::TOP_RIGHT("top_right");
const AdViewPosition AdViewPosition::CENTER_LEFT("center_left");
const AdViewPosition AdViewPosition::CENTERED("centered");
const AdViewPosition AdViewPosition::CENTER_RIGHT("center_right");
const AdViewPosition AdViewPosition::BOTTOM_LEFT("bottom_left");
const AdViewPosition AdViewPosition::BOTTOM_CENTER("bottom_center");
const AdViewPosition AdViewPosition::BOTTOM_RIGHT("bottom_right");

namespace {

// A fixed character set keeps this independent of the locale. It also accepts negative char
// values, such as UTF-8 bytes where char is signed, for which std::isspace is undefined.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Every comma with the white space around it becomes one comma; one comma at each end goes; the rest is
// split at runs of commas.
std::vector<std::string> levelItems(std::string_view level) {
    // For example, "AdUnitID:abc , Revenue:0.5,, " becomes "AdUnitID:abc,Revenue:0.5,," here,
    // loses one end comma and yields two items. White space that touches no comma stays, so a
    // blank before the very first key remains part of that item.
    std::string text;
    for (std::size_t i = 0; i < level.size(); ++i) {
        if (level[i] != ',') {
            text += level[i];
            continue;
        }
        while (!text.empty() && isBlank(text.back())) text.pop_back();
        text += ',';
        while (i + 1 < level.size() && isBlank(level[i + 1])) ++i;
    }
    if (!text.empty() && text.front() == ',') text.erase(0, 1);
    if (!text.empty() && text.back() == ',') text.pop_back();
    std::vector<std::string> items;
    std::string item;
    for (char c : text) {
        if (c != ',') {
            item += c;
        } else if (!item.empty()) {
            items.push_back(std::move(item));
            // A moved-from string has an unspecified value, so it must be cleared before the next
            // item is collected.
            item.clear();
        }
    }
    if (!item.empty()) items.push_back(std::move(item));
    return items;
}

}  // namespace

// The whole text must be used up: "0.0125" gives 0.0125, while "0.01x" stops at the x and gives
// NaN. NaN compares unequal to everything, itself included, so callers need std::isnan to detect
// it.
double AdMediationEvent::revenue() const {
    if (revenueText.empty()) return 0;
    const char* begin = revenueText.c_str();
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(begin, &end);
    if (end == begin || *end != '\0') return std::nan("");
    return v;
}

// A comma always ends a value: "ErrorMessage:No fill, retry" stores "No fill", and the item
// "retry" matches no key. Fields without an item stay empty.
AdMediationEvent AdMediationEvent::parse(std::string code, std::string_view level) {
    AdMediationEvent e;
    e.type = std::move(code);
    // Pairs each key with the member it fills, so supporting another field takes one more entry
    // here and a string member in the event.
    const std::pair<const char*, std::string AdMediationEvent::*> keys[] = {
        {"AdUnitID", &AdMediationEvent::adUnitID},       {"AdNetworkName", &AdMediationEvent::adNetworkName},
        {"Placement", &AdMediationEvent::placement},     {"CreativeId", &AdMediationEvent::creativeId},
        {"DspName", &AdMediationEvent::dspName},         {"AdFormat", &AdMediationEvent::adFormat},
        {"Revenue", &AdMediationEvent::revenueText},     {"ErrorCode", &AdMediationEvent::errorCode},
        {"ErrorMessage", &AdMediationEvent::errorMessage}};
    for (const std::string& item : levelItems(level)) {
        for (const auto& [key, field] : keys) {
            const std::string prefix = std::string(key) + ":";
            // Only the first colon separates key and value, so later colons stay in the value.
            // When a key occurs twice, the last item wins.
            if (item.compare(0, prefix.size(), prefix) == 0) e.*field = item.substr(prefix.size());
        }
    }
    return e;
}

AdMediation::AdMediation(std::shared_ptr<plat::Extensions> extensions, plat::PlatformKind platform)
    : extensions_(std::move(extensions)), platform_(platform) {}

AdMediation::~AdMediation() { dispose(); }

// Can be called again after dispose, since that empties both pointers. A failed attempt on a phone
// also leaves them empty, so it can be repeated.
void AdMediation::setup(rt::Stage& stage, double stubRVDelaySec, double stubAdScale) {
    if (context_ || stub_) return;
    std::weak_ptr<bool> alive = alive_;
    // The lambda holds a raw this, so it first checks the weak token. The token expires with the
    // bridge, and an event arriving later is dropped instead of reaching a destroyed object.
    auto deliver = [this, alive](const std::string& code, const std::string& level) {
        if (alive.lock()) onStatus(code, level);
    };
    if (platform_ != plat::PlatformKind::Ios && platform_ != plat::PlatformKind::Android) {
        stub_ = AdMediationStub::create(stage, deliver, stubRVDelaySec, stubAdScale);
        return;
    }
    context_ = extensions_ ? extensions_->createContext(EXTENSION_ID, "") : nullptr;
    if (!context_) throw std::runtime_error(std::string("extension context unavailable: ") + EXTENSION_ID);
    context_->setStatusListener([deliver](const plat::ExtensionStatus& s) { deliver(s.code, s.level); });
}

// Each backend is moved to a local before it is shut down, so a call made back into the bridge
// meanwhile finds it gone, and a second dispose has nothing to do.
void AdMediation::dispose() {
    if (stub_) {
        auto stub = std::move(stub_);
        stub->dispose();
    }
    if (context_) {
        auto context = std::move(context_);
        // Detached before the context is disposed, so events raised by the disposal do not reach
        // the listener.
        context->setStatusListener(nullptr);
        context->dispose();
    }
}

// Events that arrive while no listener is set are lost, not queued, so the listener should be set
// before setup if early events matter.
void AdMediation::onStatus(const std::string& code, std::string_view level) {
    if (code.empty() || !listener_) return;
    // The listener may dispose the bridge: keep a copy for the call.
    Listener listener = listener_;
    listener(AdMediationEvent::parse(code, level));
}

// Prefixes the name with the extension ID and a dot. Without a context it returns an empty value,
// which is why operations that have no simulation branch do nothing on the desktop.
plat::ExtensionValue AdMediation::call(std::string_view name, const plat::ExtensionArgs& args) {
    if (!context_) return {};
    return context_->call(std::string(EXTENSION_ID) + "." + std::string(name), args);
}

bool AdMediation::query(std::string_view name) { return plat::extensionBool(call(name)); }

// The verbose flag reaches only the extension; the simulation takes no such setting.
void AdMediation::initializeSdk(bool verbose) {
    if (stub_) stub_->initialize();
    else call("InitializeSdk", {verbose});
}
bool AdMediation::isInitializedSdk() { return stub_ ? stub_->isInitialized() : query("IsInitializedSdk"); }
// The consent, privacy, mute and debugger operations have no simulation branch, so on the desktop
// they end in call() without effect.
void AdMediation::setHasUserConsent(bool v) { call("SetHasUserConsent", {v}); }
void AdMediation::setIsAgeRestrictedUser(bool v) { call("SetIsAgeRestrictedUser", {v}); }
void AdMediation::setDoNotSell(bool v) { call("SetDoNotSell", {v}); }
void AdMediation::setConsentFlowSettings(bool showFlow, const std::string& privacy, const std::string& terms) {
    call("SetConsentFlowSettings", {showFlow, privacy, terms});
}
void AdMediation::setDebugUserGeographyGDPR() { call("SetDebugUserGeographyGDPR"); }
bool AdMediation::isMuted() { return query("IsMuted"); }
void AdMediation::setMute(bool v) { call("SetMute", {v}); }
void AdMediation::showMediationDebugger() { call("ShowMediationDebugger"); }
void AdMediation::setCreativeDebuggerEnabled(bool v) { call("SetCreativeDebuggerEnabled", {v}); }

void AdMediation::initInterstitialAd(const std::string& id) {
    if (stub_) stub_->initInterstitialAd(id);
    else call("InitInterstitialAd", {id});
}
bool AdMediation::isReadyInterstitialAd() {
    return stub_ ? stub_->isReadyInterstitialAd() : query("IsReadyInterstitialAd");
}
void AdMediation::loadInterstitialAd() {
    if (stub_) stub_->loadInterstitialAd();
    else call("LoadInterstitialAd");
}
// The local copy keeps the simulation alive if a listener disposes the bridge during the show.
// With the simulation the result is true whether or not an ad was ready; on a phone it is the
// extension's answer.
bool AdMediation::showInterstitialAd() {
    if (auto stub = stub_) {
        stub->showInterstitialAd();
        return true;
    }
    return query("ShowInterstitialAd");
}
void AdMediation::initRewardedAd(const std::string& id) {
    if (stub_) stub_->initRewardedAd(id);
    else call("InitRewardedAd", {id});
}
bool AdMediation::isReadyRewardedAd() { return stub_ ? stub_->isReadyRewardedAd() : query("IsReadyRewardedAd"); }
void AdMediation::loadRewardedAd() {
    if (stub_) stub_->loadRewarded();
    else call("LoadRewardedAd");
}
// Holds the simulation and reports its result in the same way as showInterstitialAd.
bool AdMediation::showRewardedAd() {
    if (auto stub = stub_) {
        stub->showRewardedAd();
        return true;
    }
    return query("ShowRewardedAd");
}

void AdMediation::createBanner(const std::string& id, const AdViewPosition& position) {
    if (stub_) stub_->createBanner(id, position);
    else call("CreateBanner", {id, position.getPosition()});
}
void AdMediation::showBanner(const std::string& id) {
    if (stub_) stub_->showBanner(id);
    else call("ShowBanner", {id});
}
void AdMediation::hideBanner(const std::string& id) {
    if (stub_) stub_->hideBanner(id);
    else call("HideBanner", {id});
}
void AdMediation::destroyBanner(const std::string& id) {
    if (stub_) stub_->destroyBanner(id);
    else call("DestroyBanner", {id});
}
void AdMediation::createMRec(const std::string& id) {
    if (stub_) stub_->createMRec(id);
    else call("CreateMRec", {id});
}
// Width and both centre coordinates travel in one call, so a caller changing just one of them must
// still pass the other two.
void AdMediation::updateMRecPosition(const std::string& id, double pctWidth, int centerX, int centerY) {
    if (stub_) stub_->updateMRecPosition(id, pctWidth, centerX, centerY);
    else call("UpdateMRecPosition", {id, pctWidth, centerX, centerY});
}
void AdMediation::showMRec(const std::string& id) {
    if (stub_) stub_->showMRec(id);
    else call("ShowMRec", {id});
}
void AdMediation::hideMRec(const std::string& id) {
    if (stub_) stub_->hideMRec(id);
    else call("HideMRec", {id});
}
void AdMediation::destroyMRec(const std::string& id) {
    if (stub_) stub_->destroyMRec(id);
    else call("DestroyMRec", {id});
}

}  // namespace mofu
