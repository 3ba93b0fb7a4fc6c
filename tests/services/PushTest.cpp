/*
 * Drives the push service through a GameHarness whose push platform and HTTP client are under the
 * test's control, and checks when a device token is uploaded, what the request holds and what the
 * save data keeps. In the PushTest fixture a test registers, emits a token event, answers the
 * recorded upload by its index and steps the harness so that the reply takes effect. The remaining
 * tests build their own harness: a desktop where push is unsupported, a real HTTPS loopback server
 * that shows how the token is encoded, and local notifications that were never initialised.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "common/BaseSharedObject.h"
#include "services/MyNotifications.h"
#include "services/MyPushNotifications.h"
#include "services/ServicesFixture.h"
#include "shell/MainShori.h"
#include "support/LoopbackServer.h"

namespace mofu::test {
namespace {

using plat::HttpOutcome;
using plat::HttpResult;
using plat::PushRegistrationEvent;
using Type = PushRegistrationEvent::Type;

// Milliseconds, the unit of epochMs(), advance() and restart(); 7 * DAY - 1000 is therefore one
// second short of a week.
constexpr double DAY = 24.0 * 60 * 60 * 1000;

std::vector<std::string> linesOf(GameHarness& h, const std::string& name) {
    std::vector<std::string> out;
    for (const auto& line : h.log().lines())
        if (line.rfind("[" + name + "]", 0) == 0) out.push_back(line);
    return out;
}

// An Android phone on a writable store; the game's own push service, told about tokens by the test.
struct PushTest : ::testing::Test {
    GameHarness h;
    PushTest() { relaunchAs(h, androidPhone()); }

    // Looked up on each call instead of being held, so that after h.restart() a test reaches the
    // service of the current launch.
    MyPushNotifications& push() { return *h.main().mainShori->pushNotification; }
    // These are positions in the harness's whole request list, which other services share, so they
    // go to h.http().answer() as they are. upload(i) turns "the i-th token upload" into such a
    // position, and at() throws when there are fewer uploads.
    std::vector<std::size_t> uploads() { return requestsTo(h, MyPushNotifications::TOKEN_PATH); }
    const plat::HttpRequest& upload(std::size_t i) { return h.http().requests()[uploads().at(i)].request; }
    // Tells a key that was never written (nullopt) from one that holds an empty text.
    std::optional<std::string> saved(const char* key) {
        const SaveValue v = h.main().so->data.get(key);
        return v.isUnset() ? std::nullopt : std::optional<std::string>(v.toString());
    }
    // A registration that brings the token, delivered at the clock's present moment.
    void registered(const std::string& token) {
        push().registerService();
        h.push().emitRegistration({Type::RegisterSuccess, token, "", ""});
        h.push().poll();
    }
    // The result is a prefix to match from position 0, ending at "rnd=" because the value after it
    // varies. With no old token "&rnd=" follows the token directly, so a match also proves that no
    // old_token was sent. The token goes in unencoded, so use this only with plain texts such as
    // "T1".
    std::string urlFor(const std::string& token, const std::string& old = "") {
        return "https://push.brightkiln.example/api/v1/firebase_token?app_id=252&os=android&env=production&token=" +
               token + (old.empty() ? "" : "&old_token=" + old) + "&rnd=";
    }
};

TEST_F(PushTest, SetUpDescribesTheServiceAndTheFirstTokenIsUploadedThenSaved) {
    ASSERT_TRUE(push().isInitialized());
    const auto& d = *h.push().description();
    EXPECT_EQ(d.serviceKind, "fcm");
    EXPECT_FALSE(d.sandboxMode || d.notificationsWhenActive);
    ASSERT_EQ(d.categories.size(), 1u);
    EXPECT_EQ(d.categories[0].identifier, "NEWS");
    EXPECT_EQ(d.categories[0].actions[0].identifier, "OPEN");
    EXPECT_EQ(d.categories[0].actions[0].title, "開く");
    ASSERT_EQ(d.channels.size(), 2u);
    // Joining ids and names checks four strings and the order of the channels in one comparison.
    EXPECT_EQ(d.channels[0].id + d.channels[0].name + d.channels[1].id + d.channels[1].name, "news_channel新作のお知らせdefault_channelその他");
    EXPECT_EQ(h.push().coreInitialisations(), 1);

    registered("T1");
    ASSERT_EQ(uploads().size(), 1u);
    EXPECT_EQ(upload(0).method, plat::HttpMethod::Post);
    // The token and all other values travel in the query, so the POST has no body.
    EXPECT_TRUE(upload(0).body.empty());
    EXPECT_EQ(upload(0).url.rfind(urlFor("T1"), 0), 0u) << upload(0).url;
    EXPECT_FALSE(saved(MyPushNotifications::KEY_TOKEN)) << "saved only once the server has it";
    // The text of a 200 reply plays no part: "whatever" here and an empty text in a later test
    // both count as delivered.
    h.http().answer(uploads()[0], HttpResult::reply(200, "whatever"));
    h.step();
    EXPECT_EQ(saved(MyPushNotifications::KEY_TOKEN), "T1");
    // saved() reads the live save object, storedValue() what has reached the store; both must hold
    // the token.
    EXPECT_EQ(h.storedValue(MyPushNotifications::KEY_TOKEN), "T1") << "flushed";
    const auto sentAt = MyPushNotifications::parseDateText(*saved(MyPushNotifications::KEY_SENT_AT));
    ASSERT_TRUE(sentAt);
    // The saved text is only exact to the second, hence the tolerance of 1000 ms.
    EXPECT_NEAR(*sentAt, h.clock().epochMs(), 1000);
}

TEST_F(PushTest, TheSameTokenIsUploadedAgainFromSevenDaysOnAndAnUnreadableTimeIsDue) {
    h.main().so->data.set(MyPushNotifications::KEY_TOKEN, SaveValue(std::string("T1")));
    struct Case {
        const char* name;
        double ago;  // before now; negative: an unreadable text
        bool uploads;
    } cases[] = {{"6 days", 6 * DAY, false},
                 {"a second short of 7 days", 7 * DAY - 1000, false},
                 {"exactly 7 days", 7 * DAY, true},
                 {"unreadable", -1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a launch of its own, because after a successful registration the service
        // no longer listens for registration events.
        h.restart();
        h.main().so->data.set(MyPushNotifications::KEY_TOKEN, SaveValue(std::string("T1")));
        // With the clock at 5250 ms past some whole second count, fmod gives 250 and the clock
        // moves on by 750. Left out, the fraction lost in the text would blur the line between "a
        // second short" and "exactly 7 days".
        h.advance(1000 - std::fmod(h.clock().epochMs(), 1000));  // a whole second, so the text is exact
        const double now = h.clock().epochMs();
        h.main().so->data.set(MyPushNotifications::KEY_SENT_AT,
                              SaveValue(c.ago < 0 ? std::string("last tuesday") : MyPushNotifications::dateText(now - c.ago)));
        // Counting from just before the registration ties a new request to this registration
        // alone; it also gives the index of that request.
        const auto before = uploads().size();
        registered("T1");
        ASSERT_EQ(uploads().size(), before + (c.uploads ? 1 : 0));
        if (c.uploads) {
            EXPECT_EQ(upload(before).url.rfind(urlFor("T1"), 0), 0u) << "no old_token for the same token";
        }
    }
}

TEST_F(PushTest, ANewTokenCarriesTheOldOneAndThreeFailuresKeepTheOldOneForTheNextLaunch) {
    registered("T1");
    ASSERT_EQ(uploads().size(), 1u);
    h.http().answer(uploads()[0], HttpResult::reply(200, ""));
    h.step();
    const auto firstSent = saved(MyPushNotifications::KEY_SENT_AT);

    // A day is well short of the seven, so the changed token alone makes an upload due. The
    // request list starts empty after a restart, which is why the indexes below begin at 0 again.
    h.restart(DAY);
    registered("T2");
    // Each round finds one more upload than the last, fails it and sees no retry after 9.9 s; the
    // further 200 ms pass the 10 s mark. In the third round that last step must bring nothing.
    for (int attempt = 0; attempt < 3; ++attempt) {
        ASSERT_EQ(uploads().size(), 1u + attempt) << "attempt " << attempt + 1;
        EXPECT_EQ(upload(attempt).url.rfind(urlFor("T2", "T1"), 0), 0u) << upload(attempt).url;
        h.http().answer(uploads()[attempt], HttpResult::failure(HttpOutcome::IoError, "refused"));
        h.step();
        h.advance(9900);
        EXPECT_EQ(uploads().size(), 1u + attempt) << "10 s apart";
        h.advance(200);
    }
    h.advance(60000);
    EXPECT_EQ(uploads().size(), 3u) << "no fourth attempt in the launch";
    EXPECT_EQ(saved(MyPushNotifications::KEY_TOKEN), "T1");
    // A failed upload leaves both values alone. Had T2 been saved, the next launch would send no
    // old_token and might not even find an upload due.
    EXPECT_EQ(saved(MyPushNotifications::KEY_SENT_AT), firstSent);

    h.restart(DAY);
    registered("T2");
    ASSERT_EQ(uploads().size(), 1u);
    EXPECT_EQ(upload(0).url.rfind(urlFor("T2", "T1"), 0), 0u) << "the next launch tries again with the right old token";
}

TEST_F(PushTest, TheSameNewTokenTwiceInOneLaunchMakesOneUpload) {
    push().registerService();
    h.push().emitRegistration({Type::TokenChanged, "T1", "", ""});
    // No reply is given, so T1 is not yet saved when the second event comes; the single upload
    // must be due to the service remembering what it has already sent.
    h.push().emitRegistration({Type::RegisterSuccess, "T1", "", ""});
    h.step();
    EXPECT_EQ(uploads().size(), 1u);
    EXPECT_TRUE(push().isRegistered());
    EXPECT_FALSE(h.push().listensToRegistration()) << "after a success no registration event is heard";
}

TEST_F(PushTest, PermissionAndRegistrationCallBackExactlyOnce) {
    for (const char* status : {"authorized", "denied"}) {
        h.push().setStatus(status);
        int calls = 0;
        push().requestAuthorisation([&] { ++calls; });
        h.step();
        EXPECT_EQ(calls, 1) << status;
    }
    // Both settled statuses above were answered without asking the platform, so the count starts
    // from 0 for the undecided status below.
    EXPECT_EQ(h.push().authorisationRequests(), 0);
    h.push().setStatus("not_determined");
    EXPECT_TRUE(push().isAuthorisationRequired());
    int asked = 0;
    push().requestAuthorisation([&] { ++asked; });
    EXPECT_EQ(h.push().authorisationRequests(), 1);
    h.push().answerAuthorisation("authorized");
    // A repeated answer from the platform must not run the callback a second time.
    h.push().answerAuthorisation("authorized");
    h.step();
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(push().hasAuthorisation());

    std::vector<std::string> done;
    push().registerService([&] { done.push_back("first"); });
    push().registerService([&] { done.push_back("second"); });
    // Checked before any event is emitted: the second callback has already run inside its call,
    // while the first waits for the outcome.
    EXPECT_EQ(done, std::vector<std::string>{"second"}) << "a registration under way answers the second at once";
    h.push().emitRegistration({Type::Error, "", "E1", "oops"});
    // Two failures in a row end the same registration: "first" may appear only once, yet the later
    // failure must still be logged.
    h.push().emitRegistration({Type::RegisterFailed, "", "E2", "no network"});
    h.step();
    EXPECT_EQ(done, (std::vector<std::string>{"second", "first"}));
    EXPECT_GE(h.log().find("E2"), 0);
    EXPECT_FALSE(push().isRegistered());

    // A resume with notifications allowed registers again.
    const int before = h.push().registrations();
    // The status is still "authorized" from the answer above, which is what lets the resume
    // register again.
    h.systemPause(1000);
    EXPECT_EQ(h.push().registrations(), before + 1);
}

TEST(PushDesktopTest, UnsupportedAnswersAtOnceAndUploadsNothing) {
    GameHarness h;
    auto& push = *h.main().mainShori->pushNotification;
    EXPECT_FALSE(push.isInitialized());
    EXPECT_EQ(push.authorisationStatus(), "unsupported");
    EXPECT_FALSE(push.hasAuthorisation() || push.isAuthorisationRequired() || push.canOpenDeviceSettings());
    int calls = 0;
    push.requestAuthorisation([&] { ++calls; });
    push.registerService([&] { ++calls; });
    // There is no h.step() before this check, so both callbacks must have run inside their calls.
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(push.os(), "other");
    EXPECT_EQ(push.env(), "production");
    EXPECT_TRUE(requestsTo(h, MyPushNotifications::TOKEN_PATH).empty());

    // An empty file is enough to switch the environment. The temporary stream closes at the end of
    // this statement, so the file is on disk before the restart that looks for it.
    std::ofstream(h.files().installPath("dev.env")) << "";
    h.restart();
    EXPECT_EQ(h.main().mainShori->pushNotification->env(), "development");
}

TEST(PushUploadTest, AnyTokenReachesTheServerWhole) {
    LoopbackServer server(LoopbackServer::Scheme::Https);
    GameHarness::Options o;
    o.realHttp = GameHarness::Options::RealHttp{server.host(), server.caFile().string()};
    o.settings.pushHost = server.host();
    GameHarness h(o);
    relaunchAs(h, androidPhone());
    // Each of these characters could damage an unencoded query: "&" ends the value, "#" cuts off
    // the rest, "+" reads as a space and "%" starts an escape. The 14 characters are then padded
    // to 4000 to show that length does no harm either.
    std::string token = "a&b+c#d=e f%/?";
    token += std::string(4000 - token.size(), 'x');
    auto& push = *h.main().mainShori->pushNotification;
    push.registerService();
    h.push().emitRegistration({Type::RegisterSuccess, token, "", ""});
    // The token is saved only after the server has accepted it, so this wait also ensures that the
    // request is in server.requests().
    ASSERT_TRUE(h.stepUntil([&] { return h.main().so->data.get(MyPushNotifications::KEY_TOKEN).toString() == token; }));
    std::optional<LoopbackRequest> seen;
    for (const auto& r : server.requests())
        if (r.path == MyPushNotifications::TOKEN_PATH) seen = r;
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->method, "POST");
    EXPECT_EQ(seen->queryValue("token"), token);
    EXPECT_EQ(seen->queryValue("os"), "android");
    // Nothing was saved before this token, so there is no old one to name.
    EXPECT_FALSE(seen->queryValue("old_token"));
}

// ---------------------------------------------------------------- local notifications

TEST(LocalNotificationsTest, NeverInitialisedTheyOnlyWarnOrStaySilent) {
    GameHarness h;
    ASSERT_TRUE(h.settle());
    // Drops the lines of the launch itself, so that what follows shows only the pause and the
    // reservation.
    h.log().clear();
    h.systemPause(2000);
    EXPECT_TRUE(linesOf(h, "MyNotifications").empty());

    auto& notes = *h.main().mainShori->notification;
    notes.reserveNotification("title", "body", 60);
    const auto lines = linesOf(h, "MyNotifications");
    // Comparing the whole list checks that there is one warning and nothing else under that name.
    EXPECT_EQ(lines, std::vector<std::string>{"[MyNotifications] <WARNING> reserveNotification() @ 通知機能が有効化されていません。"});
    EXPECT_FALSE(notes.hasAuthorisation() || notes.useNotification());
}

}  // namespace
}  // namespace mofu::test
