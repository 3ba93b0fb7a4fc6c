/*
 * Carries consent calls to an extension context and brings its answers back on two paths. Queries
 * go through call() and turn the returned value into a text or a bool at once. Requests return
 * nothing useful; their outcome arrives as a status event, which onStatus() sorts into one of
 * three listener lists. The stub raises that event before the request returns, so listeners must
 * be added before the request is made. After dispose(), or when setup got no context, status
 * queries give fixed defaults and the form operations dispatch an error event instead.
 */
#include "ads/ConsentSdk.h"

#include <nlohmann/json.hpp>

#include "kilnkit/core/Log.h"
#include "kilnkit/core/StackTrace.h"

namespace mofu {

std::string ConsentSdk::VERSION() { return unreadableExtensionVersion(LOG_NAME, EXTENSION_ID); }

namespace {

// Ends in a dot because the stub takes the operation name from whatever follows the last dot.
const std::string PREFIX = std::string(ConsentSdk::EXTENSION_ID) + ".";

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

// ---------------------------------------------------------------- the form

void ConsentForm::show() {
    // The form holds the bridge weakly, so a form kept after the bridge is gone shows nothing and
    // no dismissed event follows.
    if (auto sdk = sdk_.lock()) sdk->_show();
}

// ---------------------------------------------------------------- the stub

plat::ExtensionValue ConsentSdkStub::call(std::string_view fullName, const plat::ExtensionArgs&) {
    // "a.b.Show" gives "Show". Without a dot rfind() returns npos, which wraps to 0 when 1 is
    // added, so the whole name is used.
    const std::string_view name = fullName.substr(fullName.rfind('.') + 1);
    // The status answers are the finished texts, not native numbers, which is why the bridge's
    // getters skip convert() when isUseStub_ is set.
    if (name == "GetDebugGeography") return std::string(DebugGeography::DEBUG_GEOGRAPHY_DISABLED);
    if (name == "IsTestDevice") return false;
    if (name == "CanRequestAds") return true;
    if (name == "GetConsentStatus") return std::string(ConsentStatus::NOT_REQUIRED);
    if (name == "GetPrivacyOptionsRequirementStatus") return std::string(PrivacyOptionsRequirementStatus::NOT_REQUIRED);
    if (name == "IsConsentFormAvailable" || name == "GetFormStatus") return true;
    // From here on the names are requests: the success event is sent first, then an empty value is
    // returned. A name not listed, such as "Reset", sends no event.
    if (name == "RequestConsentInfoUpdate") status(ConsentInformationEvent::CONSENT_INFO_UPDATE_SUCCESS);
    else if (name == "LoadConsentForm") status(ConsentFormLoadEvent::CONSENT_FORM_LOAD_SUCCESS);
    else if (name == "Show" || name == "LoadAndShowConsentFormIfRequired" || name == "ShowPrivacyOptionsForm")
        status(ConsentFormEvent::CONSENT_FORM_DISMISSED);
    return {};
}

void ConsentSdkStub::status(const char* code) {
    // Calls a copy, because the listener may lead to dispose(), which clears listener_ while the
    // function is still running.
    if (auto listener = listener_) listener({code, ""});
}

// ---------------------------------------------------------------- the bridge

std::shared_ptr<ConsentSdk> ConsentSdk::create(std::shared_ptr<plat::Extensions> extensions, plat::PlatformKind kind) {
    // The constructor is private, so make_shared cannot be used. setup() has to wait until the
    // shared pointer owns the object, since weak_from_this() is empty inside the constructor.
    std::shared_ptr<ConsentSdk> sdk(new ConsentSdk(std::move(extensions), kind));
    sdk->setup();
    return sdk;
}

ConsentSdk::ConsentSdk(std::shared_ptr<plat::Extensions> extensions, plat::PlatformKind kind)
    : extensions_(std::move(extensions)), kind_(kind), information_(std::make_unique<ConsentInformation>(*this)) {}

ConsentSdk::~ConsentSdk() { dispose(); }

void ConsentSdk::setup() {
    if (context_) return;
    // The context stores the route and the bridge owns the context; a strong pointer here would
    // form a cycle and the bridge would never be destroyed.
    std::weak_ptr<ConsentSdk> weak = weak_from_this();
    auto route = [weak](const plat::ExtensionStatus& status) {
        if (auto self = weak.lock()) self->onStatus(status);
    };
    if (kind_ != plat::PlatformKind::Ios && kind_ != plat::PlatformKind::Android) {
        isUseStub_ = true;
        context_ = std::make_shared<ConsentSdkStub>();
    } else {
        // A missing context is logged but not fatal: create() still returns the bridge, and
        // hasContext() tells the caller.
        context_ = extensions_ ? extensions_->createContext(EXTENSION_ID, "") : nullptr;
        if (!context_) Log::logError(LOG_NAME, std::string("setup() @ Extension context unavailable: ") + EXTENSION_ID);
    }
    if (context_) context_->setStatusListener(route);
}

// The listener comes off first, so nothing the context reports while closing reaches the bridge. A
// second call, such as the destructor's after an explicit dispose(), does nothing. The three
// listener lists are left as they are.
void ConsentSdk::dispose() {
    if (!context_) return;
    context_->setStatusListener(nullptr);
    context_->dispose();
    context_.reset();
}

plat::ExtensionValue ConsentSdk::call(std::string_view name, const plat::ExtensionArgs& args) {
    if (!context_) return {};
    auto context = context_;  // a status listener may dispose the bridge
    return context->call(PREFIX + std::string(name), args);
}

std::string ConsentSdk::getDebugGeography() {
    if (!context_) return DebugGeography::DEBUG_GEOGRAPHY_DISABLED;
    auto v = call("GetDebugGeography");
    return isUseStub_ ? plat::extensionText(v) : DebugGeography::convert(v);
}

bool ConsentSdk::isTestDevice() { return plat::extensionBool(call("IsTestDevice")); }

bool ConsentSdk::_canRequestAds() { return plat::extensionBool(call("CanRequestAds")); }

std::string ConsentSdk::_getConsentStatus() {
    if (!context_) return ConsentStatus::UNKNOWN;
    auto v = call("GetConsentStatus");
    // The platform matters here: 1 reads as "not_required" on Android and as "required" on iOS.
    return isUseStub_ ? plat::extensionText(v) : ConsentStatus::convert(v, kind_);
}

std::string ConsentSdk::_getPrivacyOptionsRequirementStatus() {
    if (!context_) return PrivacyOptionsRequirementStatus::UNKNOWN;
    auto v = call("GetPrivacyOptionsRequirementStatus");
    return isUseStub_ ? plat::extensionText(v) : PrivacyOptionsRequirementStatus::convert(v);
}

bool ConsentSdk::_isConsentFormAvailable() {
    if (!context_) return false;
    // On iOS the answer is derived from the form's status number: 1 converts to "available" and
    // gives true, while 0 and 2 give false. Elsewhere the context answers with a bool directly.
    if (kind_ == plat::PlatformKind::Ios) return FormStatus::convert(call("GetFormStatus")) == FormStatus::AVAILABLE;
    return plat::extensionBool(call("IsConsentFormAvailable"));
}

void ConsentSdk::_requestConsentInfoUpdate(const std::string& paramJson) { call("RequestConsentInfoUpdate", {paramJson}); }

void ConsentSdk::_reset() { call("Reset"); }

void ConsentSdk::_show() { call("Show"); }

void ConsentSdk::loadAndShowConsentFormIfRequired() {
    // The error event has the type of an ordinary dismissal, so the same listeners run; they must
    // look at the error to tell the two apart.
    if (!context_) return formEvents.dispatch(ConsentFormEvent::createErrorEvent("Context is null."));
    call("LoadAndShowConsentFormIfRequired");
}

void ConsentSdk::loadConsentForm() {
    if (!context_) return formLoadEvents.dispatch(ConsentFormLoadEvent::createErrorEvent("Context is null."));
    call("LoadConsentForm");
}

void ConsentSdk::showPrivacyOptionsForm() {
    if (!context_) return formEvents.dispatch(ConsentFormEvent::createErrorEvent("Context is null."));
    call("ShowPrivacyOptionsForm");
}

// The object belongs to the bridge and refers back to it, so the reference must not be kept longer
// than the bridge.
ConsentInformation& ConsentSdk::getConsentInformation() { return *information_; }

// Parsing is told not to throw, so malformed text ends as nullopt. A missing or non-integer
// "error_code" does too, while a missing message only becomes an empty text. Code 2 of an
// information update becomes "invalid_app_id" on iOS but "internet_error" on Android, where both
// kinds of failure share the form table.
std::optional<FormError> ConsentSdk::errorOf(const std::string& level, bool informationUpdate) const {
    const auto json = nlohmann::json::parse(level, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    const auto code = json.find("error_code");
    if (code == json.end() || !code->is_number_integer()) return std::nullopt;
    const int number = code->get<int>();
    const auto message = json.find("message");
    std::string text = message != json.end() && message->is_string() ? message->get<std::string>() : "";
    const std::string converted = informationUpdate && kind_ == plat::PlatformKind::Ios
                                      ? RequestErrorCode::convert(number)
                                      : FormErrorCode::convert(number, kind_);
    return FormError(number, converted, std::move(text));
}

void ConsentSdk::onStatus(const plat::ExtensionStatus& status) {
    const std::string& code = status.code;
    // An empty code is dropped without the warning that unknown codes get.
    if (code.empty()) return;
    auto keep = shared_from_this();  // a listener may drop the service that owns the bridge
    // The family is picked by substring, the event by exact match, so an unknown code within a
    // known family falls through to the warning at the end.
    if (contains(code, "consent_info_")) {
        if (code == ConsentInformationEvent::CONSENT_INFO_UPDATE_SUCCESS)
            return informationEvents.dispatch({code, std::nullopt});
        // The failure is dispatched even if the level cannot be read; listeners must expect a
        // failure type with no error.
        if (code == ConsentInformationEvent::CONSENT_INFO_UPDATE_FAILURE)
            return informationEvents.dispatch({code, errorOf(status.level, true)});
    } else if (contains(code, "consent_form_load_")) {
        if (code == ConsentFormLoadEvent::CONSENT_FORM_LOAD_SUCCESS)
            return formLoadEvents.dispatch({code, std::nullopt, std::make_shared<ConsentForm>(weak_from_this())});
        if (code == ConsentFormLoadEvent::CONSENT_FORM_LOAD_FAILURE)
            return formLoadEvents.dispatch({code, errorOf(status.level, false), nullptr});
    } else if (contains(code, "consent_form_dismissed")) {
        // Dispatches the constant rather than the received code, because listeners are matched by
        // exact type and the test above also accepts longer codes. An empty level means the form
        // closed without an error.
        return formEvents.dispatch({ConsentFormEvent::CONSENT_FORM_DISMISSED,
                                    status.level.empty() ? std::nullopt : errorOf(status.level, false)});
    }
    Log::logWarning(LOG_NAME, "onStatusEventHandler() @ Received unsupported status event. EventCode: " + code);
}

}  // namespace mofu
