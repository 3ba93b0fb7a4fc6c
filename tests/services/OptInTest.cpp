/*
 * Follows the opt-in chain from start-up to its end: push permission, tracking permission,
 * advertising identifier, then the consent form where it applies. The tests play the platform's
 * part, giving answers and stepping the game so that it reacts, and they judge progress by request
 * counts and by how often the completion line is logged. Order matters throughout, since the chain
 * is built from the answers known at that moment and starts asking when the title is left. The
 * last tests take the tracking service and the ad-impression service by themselves, the latter
 * being initialised when the chain completes.
 */
#include <gtest/gtest.h>

#include "Scene/MainScene.h"
#include "ads/AdManager.h"
#include "ads/InterAdMC.h"
#include "ads/MyUMP.h"
#include "runtime/Runtime.h"
#include "services/MyFirebase.h"
#include "services/MyIDFA.h"
#include "services/MyOptIn.h"
#include "services/ServicesFixture.h"
#include "shell/MainShori.h"
#include "shell/SceneController.h"

namespace mofu::test {
namespace {

constexpr const char* UMP_ID = "jp.brightkiln.UMP";
constexpr const char* INIT_LINE = "[MainShori] initAfterOptIn() @ オプトイン完了後の初期化処理";

// Counts log lines equal to the whole text, so any change to the logged wording makes the count 0.
int completions(GameHarness& h) {
    return static_cast<int>(std::count(h.log().lines().begin(), h.log().lines().end(), INIT_LINE));
}

int umpCalls(GameHarness& h, const std::string& call) {
    const auto names = h.extensions().callNames(UMP_ID);
    return static_cast<int>(std::count(names.begin(), names.end(), std::string(UMP_ID) + "." + call));
}

// A failed ASSERT here returns from this helper and not from the calling test, which goes on with
// the failure recorded. The first settle lets the title finish before the scene is changed.
void leaveTitle(GameHarness& h) {
    ASSERT_TRUE(h.settle());
    h.scenes().toScene(SceneClass::of<MainScene>());
    ASSERT_TRUE(h.settle());
}

// Consent and form statuses have to be set on the extension double before this call, because the
// game reads them when it handles the success event.
void answerConsentUpdate(GameHarness& h) {
    h.extensions().emitStatus(UMP_ID, "consent_info_update_success", "");
    h.step();
}

MyOptIn& chain(GameHarness& h) { return *h.main().mainShori->optIn; }
const CallRecord& ads(GameHarness& h) { return h.main().adManager->record(); }

// ---------------------------------------------------------------- the desktop

TEST(OptInDesktopTest, CompletesAtStartUpAndAgainWithTheDummyIdentifierASecondLaterEvenWhilePaused) {
    GameHarness h;
    EXPECT_EQ(completions(h), 1);
    EXPECT_TRUE(chain(h).optInCompleted());
    // The first completion comes before any identifier exists, so the ads are set up with none and
    // set up again once the dummy arrives.
    EXPECT_TRUE(ads(h).has("setup(none,true)"));
    EXPECT_FALSE(h.main().mainShori->idfa->idfa());
    EXPECT_EQ(h.push().authorisationRequests(), 0) << "push is unsupported: no push step";
    EXPECT_TRUE(h.extensions().callNames(UMP_ID).empty()) << "the stub answers; no update is asked";

    const double start = h.runtime().getTimer();
    h.window().fire(plat::WindowEvent::Deactivate);
    // At frame rate 0 the game is paused, yet the timer must still bring the identifier.
    ASSERT_EQ(h.runtime().stage().frameRate(), 0);
    // Time already spent since start is subtracted, so the clock lands on 999 ms; the 2 ms that
    // follow cross the one-second mark.
    h.advance(start + 999 - h.runtime().getTimer());
    EXPECT_EQ(completions(h), 1);
    h.advance(2);
    EXPECT_EQ(h.main().mainShori->idfa->idfa(), std::optional<std::string>("dummy-idfa"));
    EXPECT_EQ(completions(h), 2);
    EXPECT_TRUE(ads(h).has("setup(dummy-idfa,true)"));

    h.window().fire(plat::WindowEvent::Activate);
    // The return from the pause brings the resume overlay; the first scene waits for the player to close it.
    h.step();
    auto& ad = *h.main().adManager;
    if (ad.isShownInterAdMC()) {
        ASSERT_TRUE(h.tap(*ad.interAdMC()->closeButton()));
    }
    leaveTitle(h);
    h.advance(5000);
    EXPECT_EQ(completions(h), 2) << "call later does nothing";
}

// ---------------------------------------------------------------- a phone's first launch

struct OptInPhoneTest : ::testing::Test {
    // The defaults are a phone where nothing is decided yet: push can be asked and tracking is
    // open. Passing false and authorized leaves no permission to ask.
    static GameHarness::Options ios(bool push = true, std::string tracking = "not_determined") {
        auto o = posingAs(iosPhone());
        o.pushSupported = push;
        o.trackingStatus = std::move(tracking);
        return o;
    }
};

// The answers are given one at a time, and after each the next question must be open while those
// behind it are not. A denied tracking request still fetches the identifier, but the required
// consent form is then skipped.
TEST_F(OptInPhoneTest, LeavingTheTitleAsksPushThenTrackingThenTheConsentFormOnlyWhenTrackingIsAllowed) {
    for (const std::string trackingAnswer : {"authorized", "denied"}) {
        SCOPED_TRACE(trackingAnswer);
        GameHarness h(ios());
        // Set before the update event, so the chain is built with the consent step as a candidate.
        h.extensions().answer("jp.brightkiln.UMP.GetConsentStatus", 1);  // iOS: required
        h.extensions().answer("jp.brightkiln.UMP.GetFormStatus", 1);
        h.extensions().answer("jp.brightkiln.UMP.CanRequestAds", true);
        answerConsentUpdate(h);
        EXPECT_EQ(h.push().authorisationRequests(), 0) << "nothing is asked over the title";
        leaveTitle(h);
        EXPECT_EQ(h.push().authorisationRequests(), 1);
        EXPECT_EQ(h.tracking().authorisationRequests(), 0);

        h.push().answerAuthorisation("denied");
        h.step();
        EXPECT_EQ(h.tracking().authorisationRequests(), 1);
        EXPECT_EQ(h.push().registrations(), 1) << "registered whatever the answer";

        h.tracking().answerAuthorisation(trackingAnswer);
        h.step();
        EXPECT_EQ(h.tracking().identifierRequests(), 1);
        EXPECT_EQ(umpCalls(h, "LoadConsentForm"), 0) << "the form waits for the identifier";
        h.tracking().deliverIdentifier("6D92078A-8246-4BA4-AE5B-76104861E7DC");
        h.step();

        const bool form = trackingAnswer == "authorized";
        EXPECT_EQ(umpCalls(h, "LoadConsentForm"), form ? 1 : 0);
        if (form) {
            h.extensions().emitStatus(UMP_ID, "consent_form_load_success", "");
            h.step();
            EXPECT_EQ(umpCalls(h, "Show"), 1);
            // Showing the form is not the end; the chain completes when the form is dismissed.
            EXPECT_FALSE(chain(h).optInCompleted());
            EXPECT_EQ(completions(h), 0);
            h.extensions().emitStatus(UMP_ID, "consent_form_dismissed", "");
            h.step();
        } else {
            EXPECT_GE(h.log().find("optInUMP() @ スキップ: 同意確認が不要 (IDFA Auth: false, UMP Required: true)"), 0);
        }
        EXPECT_EQ(completions(h), 1);
        EXPECT_TRUE(chain(h).optInCompleted());
        // The delivered identifier reaches the ad setup in both rounds, even where tracking was
        // denied.
        EXPECT_TRUE(ads(h).has("setup(6D92078A-8246-4BA4-AE5B-76104861E7DC,true)"));
        // Lines that start with the service's tag must not carry the identifier; its first eight
        // characters are enough to find it.
        for (const auto& line : h.log().lines()) {
            if (line.find("[MyIDFA]") == 0) {
                EXPECT_EQ(line.find("6D92078A"), std::string::npos) << "info line: " << line;
            }
        }
    }
}

// Leaving the title before the consent answer starts a chain of push and tracking alone. The late
// answer triggers one completion at once, though optInCompleted() stays false, and the end of the
// chain triggers the second.
TEST_F(OptInPhoneTest, ACallBeforeTheConsentAnswerAsksWithoutTheConsentStepAndCompletesOnTheAnswerAndAtTheEnd) {
    GameHarness h(ios());
    leaveTitle(h);
    EXPECT_EQ(h.push().authorisationRequests(), 1) << "the chain was built from the answers as they read";
    // Consent turns out to be required, but the running chain is not rebuilt, so the form is not
    // loaded later either.
    h.extensions().answer("jp.brightkiln.UMP.GetConsentStatus", 1);
    answerConsentUpdate(h);
    EXPECT_EQ(completions(h), 1) << "the answer completes at once, questions still open";
    EXPECT_FALSE(chain(h).optInCompleted());

    h.push().answerAuthorisation("authorized");
    h.step();
    h.tracking().answerAuthorisation("authorized");
    h.step();
    h.tracking().deliverIdentifier("ID-1");
    h.step();
    EXPECT_EQ(umpCalls(h, "LoadConsentForm"), 0) << "no consent step was added";
    EXPECT_EQ(completions(h), 2);
    EXPECT_TRUE(chain(h).optInCompleted());
}

TEST_F(OptInPhoneTest, ACallBeforeTheAnswerWithNothingToAskCompletesAndTheLateAnswerRebuildsOnce) {
    struct Case {
        int nativeStatus;  // iOS: 1 required, 2 not required
        int completionsAfterAnswer;
    } cases[] = {{1, 1}, {2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nativeStatus);
        GameHarness h(ios(false, "authorized"));
        leaveTitle(h);
        EXPECT_EQ(completions(h), 1) << "inside call";
        EXPECT_TRUE(chain(h).optInCompleted());
        h.extensions().answer("jp.brightkiln.UMP.GetConsentStatus", c.nativeStatus);
        answerConsentUpdate(h);
        EXPECT_EQ(completions(h), c.completionsAfterAnswer);
        EXPECT_EQ(h.tracking().identifierRequests(), 2) << "each build starts a fetch";
        h.tracking().deliverIdentifier("ID-2");
        h.step();
        EXPECT_EQ(umpCalls(h, "LoadConsentForm"), 0) << "questions found then are never asked";
        // The chain has been called already, so another call must not bring out the consent
        // question found by the rebuild.
        chain(h).call();
        EXPECT_EQ(umpCalls(h, "LoadConsentForm"), 0);
    }
}

// Steps due while the window is inactive wait in a single place. call() puts the push step there,
// the identifier's arrival replaces it with the consent step, and activation runs what is left.
TEST_F(OptInPhoneTest, TwoAdvancesWhileInactiveKeepOnlyTheLaterStep) {
    GameHarness h(ios(true, "authorized"));
    h.extensions().answer("jp.brightkiln.UMP.GetConsentStatus", 1);
    h.extensions().answer("jp.brightkiln.UMP.GetFormStatus", 1);
    answerConsentUpdate(h);  // chain: push, consent; the identifier fetch is under way
    h.window().fire(plat::WindowEvent::Deactivate);
    chain(h).call();
    h.tracking().deliverIdentifier("ID-3");
    h.step();
    EXPECT_EQ(h.push().authorisationRequests(), 0);
    EXPECT_EQ(umpCalls(h, "LoadConsentForm"), 0);
    h.window().fire(plat::WindowEvent::Activate);
    h.step();
    EXPECT_EQ(umpCalls(h, "LoadConsentForm"), 1) << "the later step runs";
    EXPECT_EQ(h.push().authorisationRequests(), 0) << "the earlier one was dropped";
}

// ---------------------------------------------------------------- tracking

struct TrackingTest : ::testing::Test {
    // Declared before idfa, which is built from this harness's platform and would otherwise read
    // an object not yet constructed.
    GameHarness h{posingAs(iosPhone())};
    // A service of the test's own, separate from the one the game holds, so its callbacks are
    // counted without the chain.
    std::shared_ptr<MyIDFA> idfa = std::make_shared<MyIDFA>(h.app().platform().tracking);
};

TEST_F(TrackingTest, ADecidedRequestCallsBackOnceAtOnceWithoutAsking) {
    for (const char* status : {"authorized", "denied", "restricted"}) {
        h.tracking().setStatus(status);
        int calls = 0;
        idfa->requestAuthorisation([&] { ++calls; });
        // Checked before the step to show that the callback runs inside the request, and after it
        // to show that no second call follows.
        EXPECT_EQ(calls, 1) << status;
        h.step();
        EXPECT_EQ(calls, 1) << status;
    }
    EXPECT_EQ(h.tracking().authorisationRequests(), 0);
    // The loop ends on restricted, which is neither an authorisation nor a state that can still be
    // asked about.
    EXPECT_TRUE(idfa->hasAuthorisation() == false && idfa->isAuthorisationRequired() == false);

    h.tracking().setStatus("not_determined");
    int calls = 0;
    idfa->requestAuthorisation([&] { ++calls; });
    EXPECT_EQ(h.tracking().authorisationRequests(), 1);
    h.tracking().answerAuthorisation("authorized");
    h.step();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(idfa->hasAuthorisation());
}

// hasIDFA() tells that something was delivered, hasValidIDFA() that it is usable too, so a value
// can pass the first and fail the second. The desktop's dummy passes both.
TEST_F(TrackingTest, TheIdentifierAndItsValidity) {
    struct Case {
        std::optional<std::string> delivered;  // none: the fetch fails
        bool valid;
    } cases[] = {{std::nullopt, false},
                 {"", false},
                 {"00000000-0000-0000-0000-000000000000", false},
                 {"dummy-idfa", true},
                 {"6D92078A-8246-4BA4-AE5B-76104861E7DC", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delivered.value_or("(failure)"));
        // Starting from OLD makes a failed fetch visible: idfa() must go back to none and not keep
        // the earlier value. The callback runs on failure as well, so calls reaches 2 in every
        // case.
        h.tracking().deliverIdentifier("OLD");
        int calls = 0;
        idfa->getIDFA([&] { ++calls; });
        h.step();
        ASSERT_EQ(idfa->idfa(), std::optional<std::string>("OLD"));
        idfa->getIDFA([&] { ++calls; });
        if (c.delivered) h.tracking().deliverIdentifier(*c.delivered);
        else h.tracking().failIdentifier();
        h.step();
        EXPECT_EQ(calls, 2);
        EXPECT_EQ(idfa->idfa(), c.delivered);
        EXPECT_EQ(idfa->hasIDFA(), c.delivered.has_value());
        EXPECT_EQ(idfa->hasValidIDFA(), c.valid);
        // No fetch is open now, so this delivery must not reach the callbacks of the finished
        // ones.
        h.tracking().deliverIdentifier("LATE");
        h.step();
        EXPECT_EQ(calls, 2) << "the service stopped listening";
    }
}

// ---------------------------------------------------------------- ad-impression analytics

TEST(AdImpressionTest, ImpressionsBeforeTheChainEndsAreDroppedAndTheSdkInitialisesOnce) {
    GameHarness h(posingAs(iosPhone()));
    // Set before the chain runs, because its completion makes the first attempt to initialise the
    // SDK.
    h.analyticsSdk().setFailInitialisation(true);
    auto& firebase = *h.main().mainShori->firebase;
    firebase.logAdImpression("unit-1", "BANNER", "network-a", 0.002);
    answerConsentUpdate(h);
    leaveTitle(h);
    h.push().answerAuthorisation("denied");
    h.step();
    h.tracking().answerAuthorisation("denied");
    h.step();
    h.tracking().deliverIdentifier("ID");
    h.step();
    ASSERT_EQ(completions(h), 1);
    EXPECT_GE(h.log().find("[MyFirebase] <ERROR> initialize @ 初期化エラー"), 0);
    EXPECT_FALSE(firebase.isInitialized());
    h.analyticsSdk().setFailInitialisation(false);
    firebase.initialize();
    firebase.initialize();
    // The two attempts are the failed one at the chain's end and the first call above; the second
    // call finds the service initialised and does nothing.
    EXPECT_EQ(h.analyticsSdk().initialisations(), 2) << "a failure tries again, a success only once";
    EXPECT_TRUE(h.analyticsSdk().events().empty()) << "the early impression is never sent";

    firebase.logAdImpression("unit-2", "INTER", "network-b", 0.25);
    ASSERT_EQ(h.analyticsSdk().events().size(), 1u);
    const auto& e = h.analyticsSdk().events()[0];
    EXPECT_EQ(e.name, "ad_impression");
    // The four arguments land as unit name, format, source and value, with the value kept as a
    // number; platform and currency are fixed by the service.
    EXPECT_EQ(e.parameters, (plat::AnalyticsSdk::Parameters{{"ad_platform", std::string("AppLovin")},
                                                            {"ad_source", std::string("network-b")},
                                                            {"ad_format", std::string("INTER")},
                                                            {"ad_unit_name", std::string("unit-2")},
                                                            {"value", 0.25},
                                                            {"currency", std::string("USD")}}));
}

// Unsupported means that initialize() logs a line and leaves the SDK alone, and a later impression
// is dropped without an error.
TEST(AdImpressionTest, TheDesktopSendsNothing) {
    GameHarness h;
    auto& firebase = *h.main().mainShori->firebase;
    firebase.initialize();
    firebase.logAdImpression("unit", "BANNER", "net", 1);
    EXPECT_EQ(h.analyticsSdk().initialisations(), 0);
    EXPECT_TRUE(h.analyticsSdk().events().empty());
    EXPECT_GE(h.log().find("[MyFirebase] initialize() @ この端末はサポートされていません。"), 0);
}

}  // namespace
}  // namespace mofu::test
