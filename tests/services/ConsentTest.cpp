/*
 * Checks the consent handling in layers: the tables that turn native numbers into texts, the
 * bridge to the native consent extension, and the service that the running game builds on them.
 * Calls go out through a recorded extension context, and answers come back as status events with a
 * code and a JSON level, which reach the listeners when the extensions are polled. The service
 * asks for an update at start-up, retries network failures, and lets the opt-in chain go on once
 * it has an answer. The last tests cover a missing extension and the version look-ups.
 */
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "ads/ConsentSdk.h"
#include "Scene/MainScene.h"
#include "ads/AdManager.h"
#include "ads/AdMediation.h"
#include "ads/MyUMP.h"
#include "platform/headless/RecordingExtensions.h"
#include "runtime/Runtime.h"
#include "services/AttributionBridge.h"
#include "services/MyOptIn.h"
#include "shell/SceneController.h"
#include "services/ServicesFixture.h"
#include "shell/MainShori.h"
#include "support/LogCapture.h"

namespace mofu::test {
namespace {

using plat::ExtensionValue;
using plat::PlatformKind;

constexpr const char* UMP_ID = "jp.brightkiln.UMP";

// Finds a line holding the fragment and then looks for the warning mark in that same line, so a
// text logged at another level does not count.
bool warned(const LogCapture& log, const std::string& fragment) {
    const int i = log.find(fragment);
    return i >= 0 && log.lines()[i].find("<WARNING>") != std::string::npos;
}

// ---------------------------------------------------------------- value sets

TEST(ConsentValuesTest, NativeNumbersReadAsTheirPlatformsTexts) {
    struct Case {
        std::string got, want;
    } cases[] = {
        {ConsentStatus::convert(1, PlatformKind::Ios), "required"},
        {ConsentStatus::convert(1, PlatformKind::Android), "not_required"},
        {ConsentStatus::convert(2, PlatformKind::Ios), "not_required"},
        {ConsentStatus::convert(2, PlatformKind::Android), "required"},
        {ConsentStatus::convert(0, PlatformKind::Ios), "unknown"},
        {ConsentStatus::convert(3, PlatformKind::Android), "obtained"},
        {PrivacyOptionsRequirementStatus::convert(std::string("REQUIRED")), "required"},
        {PrivacyOptionsRequirementStatus::convert(2), "required"},
        {PrivacyOptionsRequirementStatus::convert(std::string("NOT_REQUIRED")), "not_required"},
        {FormStatus::convert(1), "available"},
        {DebugGeography::convert(1), "eea"},
        {RequestErrorCode::convert(3), "network"},
        {FormErrorCode::convert(7, PlatformKind::Ios), "unavailable"},
        {FormErrorCode::convert(2, PlatformKind::Android), "internet_error"},
        {FormErrorCode::convert(8, PlatformKind::Ios), "timeout"},
        {FormErrorCode::convert(4, PlatformKind::Android), "timeout"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

// Two kinds of fallback exist. The consent and privacy statuses answer unknown for a value they do
// not have, while the form status and both error codes hand the value on as text, so 5 becomes
// "5". Callers that compare texts have to expect such bare numbers.
TEST(ConsentValuesTest, ValuesOutsideTheTablesWarnAndPassOn) {
    LogCapture log;
    EXPECT_EQ(PrivacyOptionsRequirementStatus::convert(std::string("2")), "unknown") << "a text never matches a number";
    EXPECT_TRUE(warned(log, "PrivacyOptionsRequirementStatus.convert() @ Unsupported value => 2"));
    EXPECT_EQ(ConsentStatus::convert(9, PlatformKind::Ios), "unknown");
    EXPECT_TRUE(warned(log, "ConsentStatus.convert() @ Unsupported value => 9"));
    // The type counts as well as the value: the number 1 would be required on iOS, but the text 1
    // matches nothing.
    EXPECT_EQ(ConsentStatus::convert(std::string("1"), PlatformKind::Ios), "unknown");
    EXPECT_EQ(FormStatus::convert(5), "5");
    EXPECT_EQ(RequestErrorCode::convert(0), "0");
    EXPECT_EQ(FormErrorCode::convert(2, PlatformKind::Ios), "2") << "2 is Android's";
    EXPECT_EQ(FormErrorCode::convert(5, PlatformKind::Android), "5") << "5 is iOS's";
    EXPECT_EQ(FormErrorCode::convert(1, PlatformKind::Desktop), "1");
    EXPECT_TRUE(warned(log, "FormErrorCode.convert() @ Unsupported value => 1"));
}

TEST(ConsentValuesTest, RequestParametersCarryOnlyWhatIsSet) {
    // The under-age tag is written even when nobody set it. The other fields are left out until
    // they are set.
    EXPECT_EQ(ConsentRequestParametersBuilder().build().toJson(), R"({"tagForUnderAgeOfConsent":false})");

    ConsentDebugSettingsBuilder debug;
    // The last geography is not a known one and leaves the earlier choice in place, so eea still
    // goes out as 1. The device ids add up in the order given.
    debug.setDebugGeography("eea").addTestDeviceHashedId("HASH-1").addTestDeviceHashedId("HASH-2").setDebugGeography("mars");
    // Both sides are parsed before they are compared, so the order of the keys in the text does
    // not matter.
    const auto json = nlohmann::json::parse(
        ConsentRequestParametersBuilder().setConsentDebugSettings(debug.build()).build().toJson());
    EXPECT_EQ(json, nlohmann::json::parse(R"({"tagForUnderAgeOfConsent":false,
        "consentDebugSettings":{"debugGeography":1,"testDeviceHashedIds":["HASH-1","HASH-2"]}})"));

    const auto full = nlohmann::json::parse(ConsentRequestParametersBuilder()
                                                .setTagForUnderAgeOfConsent(true)
                                                .setAdMobAppId("app~1")
                                                .setConsentDebugSettings(ConsentDebugSettings{})
                                                .build()
                                                .toJson());
    EXPECT_EQ(full, nlohmann::json::parse(R"({"tagForUnderAgeOfConsent":true,"adMobAppId":"app~1","consentDebugSettings":{}})"));
}

// ---------------------------------------------------------------- the bridge

struct ConsentBridgeTest : ::testing::Test {
    std::shared_ptr<plat::RecordingExtensions> ext = std::make_shared<plat::RecordingExtensions>();
    LogCapture log;
    std::vector<std::string> heard;
    std::vector<std::optional<FormError>> errors;

    // Builds a bridge for the given platform and listens to its three event sources. The listeners
    // write into the fixture, so the fixture has to outlive the bridge. Each call opens another
    // bridge on the same recording extensions, and bridges made earlier go on listening while they
    // are held.
    std::shared_ptr<ConsentSdk> make(PlatformKind kind) {
        auto sdk = ConsentSdk::create(ext, kind);
        for (const char* t : {ConsentInformationEvent::CONSENT_INFO_UPDATE_SUCCESS, ConsentInformationEvent::CONSENT_INFO_UPDATE_FAILURE})
            sdk->informationEvents.add(t, [this](const ConsentInformationEvent& e) { note(e.type, e.error); });
        for (const char* t : {ConsentFormLoadEvent::CONSENT_FORM_LOAD_SUCCESS, ConsentFormLoadEvent::CONSENT_FORM_LOAD_FAILURE})
            sdk->formLoadEvents.add(t, [this](const ConsentFormLoadEvent& e) {
                // The suffix records that the load event brought a form object with it, which the
                // type alone would not show.
                note(e.type + (e.consentForm ? "+form" : ""), e.error);
            });
        sdk->formEvents.add(ConsentFormEvent::CONSENT_FORM_DISMISSED,
                            [this](const ConsentFormEvent& e) { note(e.type, e.error); });
        return sdk;
    }
    void note(const std::string& type, const std::optional<FormError>& error) {
        heard.push_back(type);
        errors.push_back(error);
    }
    // Emitting only queues the event. The poll delivers it, so the listeners have run by the time
    // this helper returns.
    void emit(const std::string& code, const std::string& level = "") {
        ext->emitStatus(UMP_ID, code, level);
        ext->poll();
    }
};

TEST_F(ConsentBridgeTest, CallsGoOutUnderTheirNamesAndAnswersAreConverted) {
    auto sdk = make(PlatformKind::Ios);
    ext->answer("jp.brightkiln.UMP.GetConsentStatus", 1);
    ext->answer("jp.brightkiln.UMP.GetPrivacyOptionsRequirementStatus", std::string("REQUIRED"));
    ext->answer("jp.brightkiln.UMP.GetFormStatus", 2);
    ext->answer("jp.brightkiln.UMP.GetDebugGeography", 2);
    ext->answer("jp.brightkiln.UMP.CanRequestAds", true);
    auto& info = sdk->getConsentInformation();
    EXPECT_EQ(info.getConsentStatus(), "required");
    EXPECT_EQ(info.getPrivacyOptionsRequirementStatus(), "required");
    // The answer prepared for the form status is 2, which does not read as available. Android has
    // a direct yes-or-no call for the same question, checked at the end of this test.
    EXPECT_FALSE(info.isConsentFormAvailable()) << "iOS asks the form status: unavailable";
    EXPECT_EQ(sdk->getDebugGeography(), "not_eea");
    EXPECT_TRUE(info.canRequestAds());
    // No answer was prepared for this query, so the bridge falls back to false, although the call
    // itself still goes out and is recorded.
    EXPECT_FALSE(sdk->isTestDevice());
    info.requestConsentInfoUpdate(ConsentRequestParametersBuilder().build());
    sdk->loadConsentForm();
    info.reset();
    EXPECT_EQ(ext->callNames(UMP_ID),
              (std::vector<std::string>{"jp.brightkiln.UMP.GetConsentStatus", "jp.brightkiln.UMP.GetPrivacyOptionsRequirementStatus",
                                        "jp.brightkiln.UMP.GetFormStatus", "jp.brightkiln.UMP.GetDebugGeography",
                                        "jp.brightkiln.UMP.CanRequestAds", "jp.brightkiln.UMP.IsTestDevice",
                                        "jp.brightkiln.UMP.RequestConsentInfoUpdate", "jp.brightkiln.UMP.LoadConsentForm",
                                        "jp.brightkiln.UMP.Reset"}));
    // Index 6 is the update request, the seventh call in the list above. Its parameters cross over
    // as a single JSON text.
    EXPECT_EQ(ext->calls()[6].args, (plat::ExtensionArgs{std::string(R"({"tagForUnderAgeOfConsent":false})")}));

    auto android = make(PlatformKind::Android);
    ext->clear();
    ext->answer("jp.brightkiln.UMP.IsConsentFormAvailable", true);
    EXPECT_TRUE(android->getConsentInformation().isConsentFormAvailable());
    EXPECT_EQ(ext->callNames(UMP_ID), (std::vector<std::string>{"jp.brightkiln.UMP.IsConsentFormAvailable"}));
}

TEST_F(ConsentBridgeTest, StatusEventsAreRoutedByTheirCodeAndCarryTheErrorOfTheirLevel) {
    auto sdk = make(PlatformKind::Ios);
    // An empty level means success or a plain dismissal, and the event then carries no error. The
    // emits below alternate between the two, which is why the checks on errors split into even and
    // odd positions.
    emit("consent_info_update_success");
    emit("consent_info_update_failure", R"({"error_code":3,"message":"offline"})");
    emit("consent_form_load_success");
    emit("consent_form_load_failure", R"({"error_code":7,"message":"no form"})");
    emit("consent_form_dismissed");
    emit("consent_form_dismissed", R"({"error_code":6,"message":"used"})");
    ASSERT_EQ(heard, (std::vector<std::string>{"consent_info_update_success", "consent_info_update_failure",
                                               "consent_form_load_success+form", "consent_form_load_failure",
                                               "consent_form_dismissed", "consent_form_dismissed"}));
    EXPECT_FALSE(errors[0] || errors[2] || errors[4]);
    ASSERT_TRUE(errors[1] && errors[3] && errors[5]);
    // On iOS an update failure is read with the request error table, where 3 is network. The form
    // failures below use the form table, where 7 is unavailable and 6 is already_used.
    EXPECT_EQ(errors[1]->describe(), "ErrorCode: network, Message: offline, OriginalCode: 3");
    EXPECT_EQ(errors[3]->getErrorCode(), "unavailable");
    EXPECT_EQ(errors[5]->getErrorCode(), "already_used");

    heard.clear();
    // The iOS bridge is still alive and both listen to the same extension, so one status event is
    // heard twice. The Android bridge was made later and hears it second, which makes the last
    // error the one to check.
    auto android = make(PlatformKind::Android);
    emit("consent_info_update_failure", R"({"error_code":2,"message":"offline"})");
    ASSERT_EQ(heard.size(), 2u) << "both bridges hear their context";
    ASSERT_TRUE(errors.back());
    EXPECT_EQ(errors.back()->getErrorCode(), "internet_error") << "Android's update errors are form error codes";
}

TEST_F(ConsentBridgeTest, UnreadableLevelsAndUnknownCodesDoNoHarm) {
    auto sdk = make(PlatformKind::Android);
    // Broken JSON, an empty text, an object without a code, a code given as text and an array all
    // fail to yield an error. The failure event is still passed on, so whoever waits for the
    // answer is not left hanging.
    for (const char* level : {"not json", "", R"({"message":"no code"})", R"({"error_code":"2"})", "[1]"})
        emit("consent_info_update_failure", level);
    ASSERT_EQ(heard.size(), 5u);
    for (const auto& e : errors) EXPECT_FALSE(e) << "an event without an error object";
    heard.clear();
    emit("");
    // This code starts like a known one but matches none. It is logged as unsupported and raises
    // no event, just like the code of another feature below it.
    emit("consent_info_something");
    emit("banner_loaded");
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(warned(log, "onStatusEventHandler() @ Received unsupported status event. EventCode: banner_loaded"));
    EXPECT_TRUE(warned(log, "EventCode: consent_info_something"));
}

// On the desktop the bridge answers from its own stub. The events fire during the call itself, so
// heard is filled without a poll, and code that uses the stub has to register its listeners before
// it calls.
TEST_F(ConsentBridgeTest, TheStubAnswersInsideEachCallForAUserWhoNeedsNoConsent) {
    auto sdk = make(PlatformKind::Desktop);
    EXPECT_TRUE(sdk->isUseStub());
    auto& info = sdk->getConsentInformation();
    EXPECT_EQ(info.getConsentStatus(), "not_required");
    EXPECT_EQ(info.getPrivacyOptionsRequirementStatus(), "not_required");
    EXPECT_TRUE(info.canRequestAds());
    EXPECT_TRUE(info.isConsentFormAvailable());
    EXPECT_EQ(sdk->getDebugGeography(), "disabled");
    EXPECT_FALSE(sdk->isTestDevice());
    info.requestConsentInfoUpdate(ConsentRequestParametersBuilder().build());
    sdk->loadConsentForm();
    sdk->_show();
    sdk->loadAndShowConsentFormIfRequired();
    sdk->showPrivacyOptionsForm();
    EXPECT_EQ(heard, (std::vector<std::string>{"consent_info_update_success", "consent_form_load_success+form",
                                               "consent_form_dismissed", "consent_form_dismissed", "consent_form_dismissed"}));
    EXPECT_TRUE(ext->calls().empty()) << "no extension is opened for the stub";
}

TEST_F(ConsentBridgeTest, WithoutAContextQueriesAnswerDefaultsAndFormsFailAtOnce) {
    // The failure has to be arranged before the bridge is made, because the bridge opens its
    // context while it is being created.
    ext->failCreation(UMP_ID);
    auto sdk = make(PlatformKind::Ios);
    EXPECT_FALSE(sdk->hasContext());
    auto& info = sdk->getConsentInformation();
    EXPECT_EQ(info.getConsentStatus(), "unknown");
    EXPECT_EQ(info.getPrivacyOptionsRequirementStatus(), "unknown");
    EXPECT_FALSE(info.canRequestAds());
    EXPECT_FALSE(info.isConsentFormAvailable());
    EXPECT_EQ(sdk->getDebugGeography(), "disabled");
    // Without a context the update request ends in silence, while loading or showing a form
    // reports its failure during the call. A caller that waits for the update's answer therefore
    // has to check the context first.
    info.requestConsentInfoUpdate(ConsentRequestParametersBuilder().build());
    EXPECT_TRUE(heard.empty()) << "an update gets no answer";
    sdk->loadConsentForm();
    sdk->showPrivacyOptionsForm();
    EXPECT_EQ(heard, (std::vector<std::string>{"consent_form_load_failure", "consent_form_dismissed"}));
    for (const auto& e : errors) {
        ASSERT_TRUE(e);
        // The code -1 marks an error made by the bridge itself. It has no entry among the native
        // codes, so its text form is empty and only the message explains it.
        EXPECT_EQ(e->getOriginalErrorCode(), -1);
        EXPECT_EQ(e->getErrorCode(), "");
        EXPECT_EQ(e->getMessage(), "Context is null.");
    }
}

// ---------------------------------------------------------------- the service, as the game runs it

// An Android phone: the game's own consent service asks for its update at start-up.
// Push unsupported and tracking decided, so the chain asks nothing and completes on the answer.
GameHarness::Options quietAndroid() {
    auto o = posingAs(androidPhone());
    o.pushSupported = false;
    o.trackingStatus = "authorized";
    return o;
}

struct ConsentServiceTest : ::testing::Test {
    GameHarness h{quietAndroid()};
    MyUMP& ump() { return *h.main().mainShori->ump; }
    // Counts requests by name, because the same extension context also records the service's
    // queries.
    int updates() {
        int n = 0;
        for (const auto& name : h.extensions().callNames(UMP_ID)) n += name == "jp.brightkiln.UMP.RequestConsentInfoUpdate";
        return n;
    }
    void answerUpdate(const std::string& code, const std::string& level = "") {
        h.extensions().emitStatus(UMP_ID, code, level);
        h.step();
    }
    // Compares whole lines, so a line that merely contains the text is not counted. The result
    // tells how often the game went on to its set-up after the opt-in.
    int completions() { return static_cast<int>(std::count(h.log().lines().begin(), h.log().lines().end(), INIT_LINE)); }
    static constexpr const char* INIT_LINE = "[MainShori] initAfterOptIn() @ オプトイン完了後の初期化処理";
};

TEST_F(ConsentServiceTest, TheUpdateCarriesOnlyTheUnderAgeTagAndNetworkFailuresRetryWhilePaused) {
    ASSERT_EQ(updates(), 1);
    const auto& first = h.extensions().calls();
    // The search goes by name, as other extensions may have recorded calls before this one at
    // start-up.
    const auto it = std::find_if(first.begin(), first.end(), [](const auto& c) { return c.name == "jp.brightkiln.UMP.RequestConsentInfoUpdate"; });
    EXPECT_EQ(it->args, (plat::ExtensionArgs{std::string(R"({"tagForUnderAgeOfConsent":false})")}));

    h.window().fire(plat::WindowEvent::Deactivate);
    // The frame rate of 0 confirms that the game is paused. The retries below must therefore run
    // on the clock and not depend on frames.
    ASSERT_EQ(h.runtime().stage().frameRate(), 0);
    // The delay doubles from 1 s up to 32 s and stays there, as the repeated last entry shows.
    const double delays[] = {1000, 2000, 4000, 8000, 16000, 32000, 32000};
    for (int i = 0; i < 7; ++i) {
        answerUpdate("consent_info_update_failure", R"({"error_code":2,"message":"offline"})");
        const std::string wait = "(試行回数:" + std::to_string(i + 1) + ", 遅延:" + std::to_string(int(delays[i])) + "ミリ秒)";
        EXPECT_GE(h.log().find(wait), 0) << wait;
        // The count is taken after the failure has been handled, so it also shows that the failure
        // did not send a new request straight away. Each retry then has to fall within 100 ms of
        // its delay.
        const int before = updates();
        h.advance(delays[i] - 100);
        EXPECT_EQ(updates(), before) << "retry " << i + 1 << " too early";
        h.advance(200);
        EXPECT_EQ(updates(), before + 1) << "retry " << i + 1;
    }
    EXPECT_EQ(completions(), 0) << "no answer while the network fails";
    answerUpdate("consent_info_update_success");
    h.step(2);
    EXPECT_EQ(completions(), 1) << "an empty chain completes on the answer";
    // 64 s is twice the longest delay, so a retry left over after the success would show. The
    // total of 8 is the request at start-up and the seven retries.
    h.advance(64000);
    EXPECT_EQ(updates(), 8);
}

TEST_F(ConsentServiceTest, ANonNetworkFailureAnswersFalseOnceAndUnknownReadsNeitherObtainedNorRequired) {
    // Code 3 is invalid_operation on Android. Trying again would not mend that, so the service
    // gives up after one answer and the opt-in chain completes without consent information.
    answerUpdate("consent_info_update_failure", R"({"error_code":3,"message":"misconfigured"})");
    EXPECT_GE(h.log().find("requestConsentInfoUpdate() @ 同意情報の更新に失敗。ErrorCode: invalid_operation, Message: misconfigured, OriginalCode: 3"), 0);
    EXPECT_EQ(completions(), 1);
    h.advance(40000);
    EXPECT_EQ(updates(), 1) << "no retry";
    // A success that comes after the final answer must not complete the chain a second time, hence
    // the count of 1 below.
    answerUpdate("consent_info_update_success");
    EXPECT_EQ(completions(), 1) << "the service stopped listening";

    h.log().clear();
    // An unknown status makes both questions answer false and log a warning. The two are therefore
    // not opposites, and code must not take a false from one as a true from the other.
    h.extensions().answer("jp.brightkiln.UMP.GetConsentStatus", 0);
    EXPECT_FALSE(ump().isConsentObtained());
    EXPECT_FALSE(ump().isConsentRequired());
    EXPECT_TRUE(warned(h.log(), "isConsentObtained() @ 同意ステータスが Unknown でした。セットアップが未完了の可能性があります。"));
    EXPECT_TRUE(warned(h.log(), "isConsentRequired() @ 同意ステータスが Unknown でした。セットアップが未完了の可能性があります。"));
    // A user who needs no consent (1) counts as having given it, the same as one who did (3). Only
    // 2 asks for the form.
    struct Case {
        int native;
        bool obtained, required;
    } cases[] = {{1, true, false}, {2, false, true}, {3, true, false}};  // Android: 1 not required, 2 required
    for (const auto& c : cases) {
        h.extensions().answer("jp.brightkiln.UMP.GetConsentStatus", c.native);
        EXPECT_EQ(ump().isConsentObtained(), c.obtained) << c.native;
        EXPECT_EQ(ump().isConsentRequired(), c.required) << c.native;
    }
}

TEST_F(ConsentServiceTest, TheFormIsShownOnlyWhenAvailableAndEveryEndCallsBackOnce) {
    answerUpdate("consent_info_update_success");
    auto& ext = h.extensions();
    int done = 0;
    // The calls recorded so far are dropped first, so that the count of Show calls below covers
    // this one round.
    const auto show = [&] {
        ext.clear();
        ump().showConsentForm([&] { ++done; });
    };
    // Availability is looked at after the load event: in the second case the load succeeds, but
    // the form is not available, so nothing is shown. That case and the load failure end the round
    // at once, while the first has to wait for the dismissal.
    struct Case {
        bool available;
        std::string loadCode, loadLevel;
        bool shows;
        std::string line;
    } cases[] = {
        {true, "consent_form_load_success", "", true, ""},
        {false, "consent_form_load_success", "", false, "consentFormLoadSuccessHandler() @ 同意フォーム利用不可"},
        {true, "consent_form_load_failure", R"({"error_code":4,"message":"slow"})", false,
         "consentFormLoadFailureHandler() @ 同意フォームのロード失敗。\nErrorCode: timeout, Message: slow, OriginalCode: 4"},
    };
    for (const auto& c : cases) {
        done = 0;
        ext.answer("jp.brightkiln.UMP.IsConsentFormAvailable", c.available);
        show();
        ext.emitStatus(UMP_ID, c.loadCode, c.loadLevel);
        h.step();
        const auto names = ext.callNames(UMP_ID);
        EXPECT_EQ(std::count(names.begin(), names.end(), "jp.brightkiln.UMP.Show"), c.shows ? 1 : 0) << c.loadCode;
        if (!c.line.empty()) {
            EXPECT_GE(h.log().find(c.line), 0) << c.line;
        }
        if (c.shows) {
            EXPECT_EQ(done, 0) << "waits for the dismissal";
            // A dismissal with an error ends the round like a plain one. The error is logged and
            // the callback still runs, so the game does not stay stuck behind the form.
            ext.emitStatus(UMP_ID, "consent_form_dismissed", R"({"error_code":3,"message":"bad"})");
            h.step();
            EXPECT_GE(h.log().find("consentFormDismissedHandler() @ 同意フォームの表示エラー。\nErrorCode: invalid_operation"), 0);
        }
        EXPECT_EQ(done, 1);
        // Both events are sent again after the round has ended. A listener still registered would
        // raise done to 2 or mix into the next case.
        ext.emitStatus(UMP_ID, "consent_form_dismissed", "");
        ext.emitStatus(UMP_ID, c.loadCode, c.loadLevel);
        h.step();
        EXPECT_EQ(done, 1) << "no listener is left behind";
    }
}

// Without its extension the update gets no answer at all: nothing of the chain happens at start-up (a
// decided tracking status would fetch the identifier there), and leaving the title builds and runs it.
TEST(ConsentSetupTest, AMissingExtensionOnAPhoneAnswersNothingAndTheChainWaitsForItsCall) {
    // Push is off and tracking already decided, so once the chain runs it asks the user nothing.
    // The request for the identifier is then the first sign that it has been built.
    auto o = posingAs(iosPhone());
    o.pushSupported = false;
    o.missingExtensions = {UMP_ID};
    o.trackingStatus = "denied";
    GameHarness h(o);
    auto& ump = *h.main().mainShori->ump;
    EXPECT_FALSE(ump.isSupportedPlatform);
    EXPECT_FALSE(ump.canRequestAds());
    ASSERT_TRUE(h.settle());
    // Had the chain been built at start-up, the decided tracking status would have fetched the
    // identifier by now. The change of scene below raises the count to 1.
    EXPECT_EQ(h.tracking().identifierRequests(), 0) << "the chain was built without the consent answer";
    h.scenes().toScene(SceneClass::of<MainScene>());
    ASSERT_TRUE(h.settle());
    EXPECT_EQ(h.tracking().identifierRequests(), 1);
    // The chain waits for the identifier, so the opt-in counts as completed only after this answer
    // has arrived and a step has run. The ad manager is set up with the delivered value.
    h.tracking().deliverIdentifier("00000000-0000-0000-0000-000000000000", true);
    h.step();
    EXPECT_TRUE(h.main().mainShori->optIn->optInCompleted());
    EXPECT_TRUE(h.main().adManager->record().has("setup(00000000-0000-0000-0000-000000000000,false)"));
}

// The extensions' versions are read from package descriptors this program does not ship: each look-up
// logs the error and its stack and gives "ERROR".
TEST(ExtensionVersionTest, AnUnreadableDescriptorLogsTheErrorAndItsStack) {
    struct Case {
        // The look-ups are kept as functions, so that they run inside the loop while the log
        // capture exists. Calling them in the table would log before anything is listening.
        std::function<std::string()> version;
        std::string name, id;
    } cases[] = {
        {[] { return ConsentSdk::VERSION(); }, "UMP", UMP_ID},
        {[] { return AttributionBridge(nullptr).extensionVersion(); }, "TenjinExtension", "jp.brightkiln.Tenjin"},
        {[] { return AdMediation::extensionVersion(); }, "Max", AdMediation::EXTENSION_ID},
    };
    for (const auto& c : cases) {
        LogCapture log;
        EXPECT_EQ(c.version(), "ERROR");
        const std::string error = "[" + c.name + "] <ERROR> getExtensionVersion() @ Error: no package descriptor for " + c.id;
        const int at = log.find(error);
        ASSERT_GE(at, 0) << c.name;
        // The search starts one past the error line, so the stack is found as an entry of its own
        // that follows the message.
        const int stack = log.find("\n\tat ", at + 1);
        ASSERT_GE(stack, 0) << c.name << ": no stack trace";
        // A reverse search limited to position 0 tests whether the line starts with this text. The
        // stack entry has to repeat the tag and the error before its frames.
        EXPECT_EQ(log.lines()[stack].rfind("[" + c.name + "] <ERROR> Error: no package descriptor for " + c.id, 0), 0u);
    }
}

}  // namespace
}  // namespace mofu::test
