/*
 * Checks how log messages are formatted and where they are sent. The static writers produce tagged
 * console lines, while a service object adds a debug switch, lifecycle hooks and an optional sink.
 * Captured console lines and a recording sink let the two outputs be compared.
 */
#include <gtest/gtest.h>

#include "kilnkit/core/Log.h"
#include "kilnkit/core/Logging.h"
#include "support/LogCapture.h"

namespace mofu {
namespace {

// Stores each call as "method:text:name" in arrival order, with an empty name when none was given.
// One vector thus checks the method, the arguments and the order.
struct RecordingSink : IFLogger {
    std::vector<std::string> calls;
    void log(const std::string& l, const std::string& m, const std::optional<std::string>& n) override {
        calls.push_back("log:" + l + ":" + m + ":" + n.value_or(""));
    }
    void debug(const std::string& m, const std::optional<std::string>& n) override { calls.push_back("debug:" + m + ":" + n.value_or("")); }
    void info(const std::string& m, const std::optional<std::string>& n) override { calls.push_back("info:" + m + ":" + n.value_or("")); }
    void warning(const std::string& m, const std::optional<std::string>& n) override { calls.push_back("warning:" + m + ":" + n.value_or("")); }
    void error(const std::string& m, const std::optional<std::string>& n) override { calls.push_back("error:" + m + ":" + n.value_or("")); }
};

// The using declarations make the logging methods callable from the tests.
struct Service : BaseClass {
    using BaseClass::BaseClass;
    using BaseClass::logDebug;
    using BaseClass::logError;
    using BaseClass::logWarning;
};

TEST(Log, StaticWritersUseTheThreeLineForms) {
    test::LogCapture cap;
    Log::logInfo("Main", "init() @ 開始");
    Log::logWarning("DisplayInfo", "safeArea() @ Not initialize. Please setup() first.");
    Log::logError("OneSQL", "flush() @ 失敗");
    EXPECT_EQ(cap.lines(), (std::vector<std::string>{
                               "[Main] init() @ 開始",
                               "[DisplayInfo] <WARNING> safeArea() @ Not initialize. Please setup() first.",
                               "[OneSQL] <ERROR> flush() @ 失敗"}));
}

TEST(BaseClass, LifecycleHooksLogOnlyWithTheDebugSwitch) {
    test::LogCapture cap;
    Service quiet("MainShori");
    quiet.onDeactivate();
    EXPECT_FALSE(quiet.isActive);
    quiet.onActivate();
    // With the switch off exit() writes nothing, and it leaves isActive as it was.
    quiet.exit();
    EXPECT_TRUE(quiet.isActive);
    EXPECT_TRUE(cap.lines().empty());

    Service loud("MainShori", true);
    loud.exit();
    EXPECT_EQ(cap.lines(), std::vector<std::string>{"[MainShori] exit()"});
}

TEST(BaseClass, SinkGetsBareTextAndDebugArrivesAsInfo) {
    test::LogCapture cap;
    auto sink = std::make_shared<RecordingSink>();
    Service s("Migration", false, sink);
    // Debug logging is still off, so this message must reach neither output.
    s.logDebug("hidden");
    s.setDebugLogEnabled();
    s.logDebug("shown");
    s.logWarning("w");
    s.logError("e");
    // The sink gets the name as a separate argument, whereas the console line has it as a
    // bracketed prefix.
    EXPECT_EQ(sink->calls, (std::vector<std::string>{"info:shown:Migration", "warning:w:Migration", "error:e:Migration"}));
    ASSERT_FALSE(cap.lines().empty());
    EXPECT_EQ(cap.lines().front(), "[Migration] shown");
}

}  // namespace
}  // namespace mofu
