/*
 * Turns the consent SDK's events into callbacks that run once per request. An update builds its
 * parameters, subscribes to the success and failure events and sends; a network failure goes round
 * again through a timer, and other outcomes end the subscription and answer the caller. The two
 * ways to a form share one dismissal listener and one stored callback, and their endings meet in
 * finishForm. Handlers and the timer callback are bound to lifetime_, while the stored listener
 * ids let a new call replace the subscriptions of an earlier one.
 */
#include "ads/MyUMP.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "kilnkit/utility/Device.h"
#include "runtime/Timer.h"

namespace mofu {
namespace {

const char* yesNo(bool b) { return b ? "true" : "false"; }

}  // namespace

// sdk_ is used without a null test throughout the class, so create has to return an object even
// where the platform has no extension; hasContext tells the two cases apart.
MyUMP::MyUMP(std::shared_ptr<plat::Extensions> extensions, bool enableDebugLog, std::shared_ptr<IFLogger> logger)
    : SystemBaseClass("MyUMP", enableDebugLog, std::move(logger)), sdk_(ConsentSdk::create(std::move(extensions))) {
    isSupportedPlatform = sdk_->hasContext();
    logInfo("UMP.VERSION: " + ConsentSdk::VERSION());
}

// The lifetime ends first, so the handlers bound to it are cut off before the subscriptions are
// removed one by one. sdk_ is still there for these calls because members are destroyed after this
// body.
MyUMP::~MyUMP() {
    lifetime_.end();
    stopListeningToUpdate();
    stopListeningToLoad();
    if (dismissListener_) sdk_->formEvents.remove(dismissListener_);
}

// Once called, the optional holds a list, even an empty one, and its presence alone selects the
// debug branch of requestConsentInfoUpdate. It takes effect at the next such request, since a
// retry reuses the parameters already built.
void MyUMP::setTestDeviceIds(std::optional<std::vector<std::string>> hashIds) {
    testDeviceIds_ = hashIds.value_or(std::vector<std::string>{});
}

// ---------------------------------------------------------------- the update

void MyUMP::requestConsentInfoUpdate(std::function<void(bool)> callback) {
    logInfo("requestConsentInfoUpdate() @ セットアップ開始");
    // A call made while another is pending replaces its callback, so only the latest caller gets
    // an answer.
    setupCompletionCallback_ = std::move(callback);
    // Without its extension the update gets no answer at all: the callback waits, and the opt-in chain
    // builds its questions when it is called instead.
    if (!sdk_->hasContext()) return;
    if (testDeviceIds_) {
        // Debug runs start from cleared consent; otherwise an answer kept from an earlier run
        // would decide the status.
        sdk_->getConsentInformation().reset();
        ConsentDebugSettingsBuilder debug;
        debug.setDebugGeography(DebugGeography::DEBUG_GEOGRAPHY_EEA);
        for (const auto& id : *testDeviceIds_) debug.addTestDeviceHashedId(id);
        requestParams_ = ConsentRequestParametersBuilder().setConsentDebugSettings(debug.build()).build();
    } else {
        requestParams_ = ConsentRequestParametersBuilder().build();
    }
    // Without this, a repeated call would leave two pairs of listeners and run onUpdate twice for
    // one event.
    stopListeningToUpdate();
    auto handler = rt::bindWeak(lifetime_, [this](const ConsentInformationEvent& e) { onUpdate(e); });
    updateListeners_ = {sdk_->informationEvents.add(ConsentInformationEvent::CONSENT_INFO_UPDATE_SUCCESS, handler),
                        sdk_->informationEvents.add(ConsentInformationEvent::CONSENT_INFO_UPDATE_FAILURE, handler)};
    sendUpdate();
}

// Shared by the first request and the retries, which therefore send the same parameters. After
// dispose() has cleared them, a retry still waiting on its timer sends nothing.
void MyUMP::sendUpdate() {
    if (requestParams_) sdk_->getConsentInformation().requestConsentInfoUpdate(*requestParams_);
}

void MyUMP::stopListeningToUpdate() {
    for (int id : updateListeners_) sdk_->informationEvents.remove(id);
    updateListeners_.clear();
}

void MyUMP::onUpdate(const ConsentInformationEvent& event) {
    if (event.type == ConsentInformationEvent::CONSENT_INFO_UPDATE_SUCCESS) {
        logDebug("requestConsentInfoUpdate() @ 同意情報の更新に成功。" + statusSummary(true));
        stopListeningToUpdate();
        // The member is emptied before the call, so the callback may start a new request without
        // its own callback being wiped afterwards.
        if (auto done = std::exchange(setupCompletionCallback_, nullptr)) done(true);
        return;
    }
    const FormError error = event.error.value_or(FormError(-1, "", ""));
    logError("requestConsentInfoUpdate() @ 同意情報の更新に失敗。" + error.describe());
    // The network failure has a different code on iOS than elsewhere, and only this code leads to
    // a retry.
    const char* network = Device::isIos() ? RequestErrorCode::NETWORK : FormErrorCode::INTERNET_ERROR;
    // Returning here keeps the listeners and the callback in place: the answer to the retry
    // arrives at this same handler.
    if (error.getErrorCode() == network) return scheduleRetry();
    stopListeningToUpdate();
    if (auto done = std::exchange(setupCompletionCallback_, nullptr)) done(false);
}

void MyUMP::scheduleRetry() {
    ++retryCount_;
    // The wait doubles up to a ceiling: the first retry waits 2^1 * 500 = 1000 ms, the second 2000
    // ms, and from the sixth on it stays at 2^6 * 500 = 32000 ms.
    const double delay = std::pow(2.0, std::min(6, retryCount_)) * 500;
    logInfo("requestConsentInfoUpdate() @ リトライ待機中... (試行回数:" + std::to_string(retryCount_) +
            ", 遅延:" + std::to_string(static_cast<long long>(delay)) + "ミリ秒)");
    // A runtime timer: it runs whether or not the app is active.
    if (retryTimer_) retryTimer_->stop();
    retryTimer_ = rt::Timer::create(delay, 1);
    retryTimer_->setOnTimer(rt::bindWeak(lifetime_, [this] {
        // The handle is dropped before sending, so a failure reported during the send can store
        // its own new timer.
        retryTimer_.reset();
        logDebug("requestConsentInfoUpdate() @ リトライ開始");
        sendUpdate();
    }));
    retryTimer_->start();
}

// ---------------------------------------------------------------- the form

void MyUMP::showConsentForm(std::function<void()> callback) {
    // Only starts the load; onFormLoaded shows the form or gives up, and both paths end in the
    // callback.
    logDebug("showUMPConsentForm() @ 同意フォームのロード開始...");
    formDismissedCallback_ = std::move(callback);
    stopListeningToLoad();
    auto handler = rt::bindWeak(lifetime_, [this](const ConsentFormLoadEvent& e) { onFormLoaded(e); });
    loadListeners_ = {sdk_->formLoadEvents.add(ConsentFormLoadEvent::CONSENT_FORM_LOAD_SUCCESS, handler),
                      sdk_->formLoadEvents.add(ConsentFormLoadEvent::CONSENT_FORM_LOAD_FAILURE, handler)};
    sdk_->loadConsentForm();
}

void MyUMP::stopListeningToLoad() {
    for (int id : loadListeners_) sdk_->formLoadEvents.remove(id);
    loadListeners_.clear();
}

void MyUMP::onFormLoaded(const ConsentFormLoadEvent& event) {
    // One load gives one answer, so both listeners go whichever event came.
    stopListeningToLoad();
    if (event.type == ConsentFormLoadEvent::CONSENT_FORM_LOAD_FAILURE) {
        const FormError error = event.error.value_or(FormError(-1, "", ""));
        logError("consentFormLoadFailureHandler() @ 同意フォームのロード失敗。\n" + error.describe());
        return finishForm();
    }
    // A success event alone is not enough: the SDK must also report a form as available, and the
    // event must carry it.
    if (!sdk_->getConsentInformation().isConsentFormAvailable() || !event.consentForm) {
        logError("consentFormLoadSuccessHandler() @ 同意フォーム利用不可");
        return finishForm();
    }
    // Subscribed before show(), so a dismissal raised during that call is not missed.
    listenForDismissal();
    event.consentForm->show();
}

void MyUMP::listenForDismissal() {
    // Both form paths use this single id, so an older subscription is removed first; otherwise one
    // dismissal would be handled twice.
    if (dismissListener_) sdk_->formEvents.remove(dismissListener_);
    dismissListener_ = sdk_->formEvents.add(UserMessagingPlatformEvent::CONSENT_FORM_DISMISSED,
                                            rt::bindWeak(lifetime_, [this](const ConsentFormEvent& e) { onFormDismissed(e); }));
}

void MyUMP::loadAndShowConsentFormIfRequired(std::function<void()> callback) {
    logDebug("loadAndShowConsentFormIfRequired() @ 同意フォームのロード＆表示開始...");
    formDismissedCallback_ = std::move(callback);
    // The SDK does loading and showing in one step here, so no load listeners are set and the
    // dismissal event is what ends the wait.
    listenForDismissal();
    sdk_->loadAndShowConsentFormIfRequired();
}

void MyUMP::onFormDismissed(const ConsentFormEvent& event) {
    // A form that closed with an error still counts as finished. The callback takes no argument,
    // so its caller has to ask the consent queries for the result.
    if (event.error) logError("consentFormDismissedHandler() @ 同意フォームの表示エラー。\n" + event.error->describe());
    else logDebug("consentFormDismissedHandler() @ 同意フォームが閉じられた。");
    logDebug("consentFormDismissedHandler() @ " + statusSummary(false));
    sdk_->formEvents.remove(dismissListener_);
    dismissListener_ = 0;
    finishForm();
}

void MyUMP::finishForm() {
    // Emptied before the call, so the callback may open another form, and a second finish without
    // a new request does nothing.
    if (auto done = std::exchange(formDismissedCallback_, nullptr)) {
        done();
    }
}

// ---------------------------------------------------------------- queries

std::string MyUMP::statusSummary(bool withDevice) {
    // Skips the SDK queries when nobody will read the text. When it is built, isConsentRequired()
    // may add its own warning to the log if the status is unknown.
    if (!isEnabledDebugLog) return {};
    auto& info = sdk_->getConsentInformation();
    std::string s;
    if (withDevice)
        s += "isTestDevice: " + std::string(yesNo(sdk_->isTestDevice())) + ", debugGeography: " + sdk_->getDebugGeography() + ", ";
    s += "consentStatus: " + info.getConsentStatus() + ", isConsentRequired: " + yesNo(isConsentRequired()) +
         ", isConsentFormAvailable: " + yesNo(info.isConsentFormAvailable()) +
         ", privacyOptionsRequirementStatus: " + info.getPrivacyOptionsRequirementStatus() +
         ", canRequestAds: " + yesNo(info.canRequestAds());
    return s;
}

void MyUMP::resetConsentStatus() { sdk_->getConsentInformation().reset(); }

void MyUMP::dispose() { requestParams_.reset(); }

std::string MyUMP::consentStatus() { return sdk_->getConsentInformation().getConsentStatus(); }

// Every status except unknown and required counts as obtained, which includes the case where no
// consent is needed.
bool MyUMP::isConsentObtained() {
    const std::string status = consentStatus();
    if (status == ConsentStatus::UNKNOWN) {
        logWarning("isConsentObtained() @ 同意ステータスが Unknown でした。セットアップが未完了の可能性があります。");
        return false;
    }
    return status != ConsentStatus::REQUIRED;
}

// Not the plain opposite of isConsentObtained(): while the status is unknown, both return false.
bool MyUMP::isConsentRequired() {
    const std::string status = consentStatus();
    if (status == ConsentStatus::UNKNOWN) {
        logWarning("isConsentRequired() @ 同意ステータスが Unknown でした。セットアップが未完了の可能性があります。");
        return false;
    }
    return status == ConsentStatus::REQUIRED;
}

bool MyUMP::isPrivacyOptionsRequired() {
    return sdk_->getConsentInformation().getPrivacyOptionsRequirementStatus() == PrivacyOptionsRequirementStatus::REQUIRED;
}

bool MyUMP::canRequestAds() { return sdk_->getConsentInformation().canRequestAds(); }

}  // namespace mofu
