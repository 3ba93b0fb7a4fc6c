/*
 * Exercises the platform services: the clipboards, the browser opener, the GL probe and window
 * event subscriptions. The process tests write small shell scripts into a temporary folder, have
 * the service start them, and read back what the scripts recorded. Failures that the services
 * swallow are seen through PlatformLogCapture. Since a started program runs on its own, its output
 * is read only after waitForOpeners() or a polled answer.
 */
#include <gtest/gtest.h>

#include <thread>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "PlatformLogCapture.h"
#include "platform/desktop/SdlClipboard.h"
#include "platform/desktop/GlProbe.h"
#include "platform/desktop/XdgBrowser.h"
#include "platform/headless/HeadlessWindowEvents.h"
#include "platform/headless/MemoryClipboard.h"
#include "support/TempFolder.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

using mofu::test::TempFolder;

// A file that can't be opened reads as an empty string, so a check that some text is absent also
// needs one that proves the file was written.
std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Clipboard, MemoryClipboardStartsEmptyAndKeepsText) {
    MemoryClipboard clip;
    EXPECT_FALSE(clip.getText().has_value());
    clip.setText("コピー 123");
    EXPECT_EQ(clip.getText(), "コピー 123");
    clip.clear();
    EXPECT_FALSE(clip.getText().has_value());
}

TEST(Clipboard, SdlClipboardRoundTripsUtf8AndLogsWithoutVideo) {
    SdlClipboard clip;
    {
        // SDL's video subsystem isn't up yet, so setText() has to warn and leave the clipboard
        // without text.
        test::PlatformLogCapture log;
        clip.setText("before video");
        EXPECT_TRUE(log.any("[Clipboard] <WARNING> setText() @ ")) << log.joined();
        EXPECT_FALSE(clip.getText().has_value());
    }
    // The dummy driver needs no display; the hint must be set before the video subsystem starts,
    // which is when SDL picks its driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    clip.setText("引き継ぎコード: AB12CD34");
    EXPECT_EQ(clip.getText(), "引き継ぎコード: AB12CD34");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

class BrowserTest : public ::testing::Test {
protected:
    // An opener that writes each argument it got on its own line.
    fs::path makeOpener() {
        const fs::path script = dir.path() / "opener.sh";
        // The loop over "$@" gives one line per argument, so an address split at a space would
        // show up as extra lines. The temporary stream closes at the end of this statement,
        // leaving the script complete before it is run.
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << args.string()
                              << "\"\n";
        fs::permissions(script, fs::perms::owner_all);
        return script;
    }

    TempFolder dir;
    // Built from dir, so it must stay declared after it.
    fs::path args = dir.path() / "args.txt";
};

TEST_F(BrowserTest, TheAddressReachesTheOpenerAsOneArgumentWithoutAShell) {
    XdgBrowser browser(makeOpener().string());
    // Holds a space, quotes, a glob and two forms of command substitution: a shell would split or
    // expand these, while a direct start passes them through unchanged.
    const std::string url = "https://127.0.0.1/api_v1/review.php?app_id=252&x=$(touch pwned);`id`'\" *";
    browser.openUrl(url);
    browser.waitForOpeners();
    EXPECT_EQ(readAll(args), url + "\n");
    EXPECT_FALSE(fs::exists(dir.path() / "pwned"));
}

TEST_F(BrowserTest, OtherSchemesAndFailuresAreSwallowedAndLogged) {
    const fs::path opener = makeOpener();
    XdgBrowser browser(opener.string());
    test::PlatformLogCapture log;
    for (const char* url : {"file:///etc/passwd", "--help", "javascript:alert(1)", "", "https://a/\nb"})
        browser.openUrl(url);
    browser.waitForOpeners();
    // The opener creates this file whenever it runs, so its absence shows that none of the five
    // addresses got through; each refusal logs one line.
    EXPECT_FALSE(fs::exists(args));
    EXPECT_EQ(log.lines().size(), 5u) << log.joined();

    XdgBrowser missing((dir.path() / "no-such-opener").string());
    missing.openUrl("https://example.test/");
    EXPECT_TRUE(log.any("[Browser] <WARNING> openUrl() @ could not start")) << log.joined();

    // The standard false command starts normally and exits with 1, unlike the missing opener
    // above, which can't start at all.
    XdgBrowser failing("false");
    failing.openUrl("https://example.test/");
    failing.waitForOpeners();
    EXPECT_TRUE(log.any("ended with status 1")) << log.joined();
}

// The attribution key may come in our environment; no program the game starts (the browser opener, the
// GL probe) is given it, nor any other of the game's own variables.
TEST_F(BrowserTest, ChildrenStartWithoutTheGamesSecrets) {
    const fs::path dump = dir.path() / "env.sh";
    // Appending keeps the environments of both children, since the browser and the probe run this
    // same script. The echoed line is the probe's answer, and an unset variable leaves just
    // "key=".
    std::ofstream(dump) << "#!/bin/sh\nenv >> \"" << args.string() << "\"\necho \"key=$MOFU_ATTRIBUTION_KEY\"\n";
    fs::permissions(dump, fs::perms::owner_all);
    setenv("MOFU_ATTRIBUTION_KEY", "s3cret-key", 1);
    setenv("MOFU_TEST_HOME_MARK", "kept-out", 1);
    XdgBrowser browser(dump.string());
    browser.openUrl("https://127.0.0.1/x");
    browser.waitForOpeners();
    GlProbe probe(dump.string());
    std::optional<std::string> answer;
    // Polls for up to about five seconds (500 times 10 ms) and stops at the first answer. The
    // script writes its environment before echoing, so the file is complete by then.
    for (int i = 0; i < 500 && !(answer = probe.poll()); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    unsetenv("MOFU_ATTRIBUTION_KEY");
    unsetenv("MOFU_TEST_HOME_MARK");
    const std::string env = readAll(args);
    EXPECT_EQ(env.find("s3cret-key"), std::string::npos);
    EXPECT_EQ(env.find("MOFU_"), std::string::npos);
    EXPECT_NE(env.find("PATH="), std::string::npos) << "the rest of the environment is kept";
    EXPECT_EQ(answer, "key=");
}

TEST(WindowEvents, ListenersRunInOrderAndMayDropThemselvesOrOthers) {
    HeadlessWindowEvents window;
    std::vector<std::string> seen;
    // Declared ahead of the listener that resets it, which captures it by reference.
    Subscription second;
    Subscription first = window.subscribe(WindowEvent::Deactivate, [&] {
        seen.push_back("first");
        second.reset();  // dropped before its turn in this very dispatch
    });
    second = window.subscribe(WindowEvent::Deactivate, [&] { seen.push_back("second"); });
    Subscription self;
    self = window.subscribe(WindowEvent::Deactivate, [&] {
        seen.push_back("self");
        self.reset();
        (void)window.subscribe(WindowEvent::Deactivate, [&] { seen.push_back("late"); });  // dropped at once
    });
    Subscription other = window.subscribe(WindowEvent::Activate, [&] { seen.push_back("activate"); });

    window.fire(WindowEvent::Deactivate);
    window.fire(WindowEvent::Deactivate);
    // The first round runs "first", skips the dropped "second" and runs "self", which drops
    // itself; the second round has just "first" left.
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "self", "first"}));

    seen.clear();
    window.fire(WindowEvent::Activate);
    // Assigning an empty Subscription drops the old one, so the next fire adds nothing.
    other = Subscription();
    window.fire(WindowEvent::Activate);
    EXPECT_EQ(seen, (std::vector<std::string>{"activate"}));
}

TEST(WindowEvents, QuitKeepsTheFirstCodeAndSubscriptionsOutliveTheSource) {
    Subscription survivor;
    {
        HeadlessWindowEvents window;
        // Declared after window and so destroyed before it. Its quit(0) runs during the dispatch,
        // and the later quit(3) must not replace that code.
        Subscription exiting = window.subscribe(WindowEvent::Exiting, [&] { window.quit(0); });
        EXPECT_EQ(window.exitCode(), std::nullopt);
        window.fire(WindowEvent::Exiting);
        window.quit(3);
        EXPECT_EQ(window.exitCode(), 0);
        survivor = window.subscribe(WindowEvent::Activate, [] {});
    }
    survivor.reset();  // the window is gone: nothing to do, nothing to crash
}

}  // namespace
}  // namespace plat
