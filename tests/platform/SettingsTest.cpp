/*
 * Checks how Settings::load merges environment variables, a JSON settings file and built-in
 * defaults, and how the attribution key stays out of warnings, descriptions and child processes.
 * Most tests fill the fixture's map of variables, write files below a temporary folder and hand
 * env() to load, so the real environment plays no part in them. The test of loadFromProcess sets
 * real variables instead and has to clear them again. Where warnings matter, a log capture is
 * created before the load it watches.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "PlatformLogCapture.h"
#include "platform/Settings.h"
#include "support/TempFolder.h"

namespace plat {
namespace {

namespace fs = std::filesystem;

class SettingsTest : public ::testing::Test {
protected:
    // HOME points into the temporary folder, so default paths and the search for a settings file
    // cannot reach the real home of whoever runs the tests.
    SettingsTest() { vars["HOME"] = (dir / "home").string(); }

    // The returned function reads the live map through this, not a copy, so it must not outlive
    // the fixture. A name that is absent gives nullopt while one set to "" gives an empty string,
    // which lets a test tell unset from empty.
    Settings::Environment env() const {
        return [this](const std::string& name) -> std::optional<std::string> {
            auto it = vars.find(name);
            if (it == vars.end()) return std::nullopt;
            return it->second;
        };
    }

    // Creates the parent folders first, because ofstream does not. The temporary stream closes at
    // the end of its statement, so the text is on file when the path is returned, and a second
    // call with the same path replaces the old text.
    fs::path writeFile(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
        return file;
    }

    mofu::test::TempFolder folder{"mofu-settings"};
    // Initialised from folder, so it must stay declared after it.
    fs::path dir = folder.path();
    std::map<std::string, std::string> vars;
};

TEST_F(SettingsTest, DefaultsWithNoFileAndNoVariables) {
    test::PlatformLogCapture log;
    const Settings s = Settings::load(env());
    const Settings plain;
    EXPECT_EQ(s.serverHost, plain.serverHost);
    EXPECT_EQ(s.pushHost, plain.pushHost);
    EXPECT_EQ(s.makerSiteHost, plain.makerSiteHost);
    EXPECT_TRUE(s.attributionKey.empty());
    EXPECT_FALSE(s.debug);
    EXPECT_EQ(s.storageDir, dir / "home" / ".local" / "share" / "mofu");
    EXPECT_EQ(s.installDir, fs::path(MOFU_SOURCE_DIR));
    EXPECT_TRUE(fs::exists(s.installDir / "CMakeLists.txt"));
    EXPECT_EQ(s.caFile, "");
    // With nothing set, the absence of a settings file is normal and gives no warning, unlike a
    // missing file that MOFU_SETTINGS names.
    EXPECT_TRUE(log.lines().empty()) << log.joined();

    vars["XDG_DATA_HOME"] = (dir / "data").string();
    EXPECT_EQ(Settings::load(env()).storageDir, dir / "data" / "mofu");
}

TEST_F(SettingsTest, VariablesOverTheFileOverTheDefaults) {
    writeFile(dir / "home" / ".config" / "mofu" / "settings.json", R"({
        "serverHost": "file.example", "pushHost": "push-file.example", "attributionKey": "file-key",
        "debug": true, "storageDir": "/from/file", "caFile": "/file/ca.pem" })");
    vars["MOFU_SERVER_HOST"] = "127.0.0.1:8443";
    vars["MOFU_ATTRIBUTION_KEY"] = "env-key";
    // The file says true, so a false result shows that a variable can switch a flag off as well as
    // on.
    vars["MOFU_DEBUG"] = "off";
    vars["MOFU_PUSH_HOST"] = "";  // empty counts as unset
    const Settings s = Settings::load(env());
    EXPECT_EQ(s.serverHost, "127.0.0.1:8443");          // variable
    EXPECT_EQ(s.pushHost, "push-file.example");         // file
    EXPECT_EQ(s.makerSiteHost, Settings().makerSiteHost);  // default
    EXPECT_EQ(s.attributionKey.reveal(), "env-key");
    EXPECT_FALSE(s.debug);
    EXPECT_EQ(s.storageDir, "/from/file");
    EXPECT_EQ(s.caFile, "/file/ca.pem");
}

TEST_F(SettingsTest, TheFileIsFoundThroughMofuSettingsThenXdgConfigHome) {
    writeFile(dir / "home" / ".config" / "mofu" / "settings.json", R"({"serverHost": "home"})");
    writeFile(dir / "xdg" / "mofu" / "settings.json", R"({"serverHost": "xdg"})");
    writeFile(dir / "explicit.json", R"({"serverHost": "explicit"})");
    // The three files differ in serverHost, so the value tells which one was read. Variables are
    // added and none is removed, so each later load shows the new one winning over those still
    // set.
    EXPECT_EQ(Settings::load(env()).serverHost, "home");
    vars["XDG_CONFIG_HOME"] = (dir / "xdg").string();
    EXPECT_EQ(Settings::load(env()).serverHost, "xdg");
    vars["MOFU_SETTINGS"] = (dir / "explicit.json").string();
    EXPECT_EQ(Settings::load(env()).serverHost, "explicit");

    test::PlatformLogCapture log;
    vars["MOFU_SETTINGS"] = (dir / "missing.json").string();
    // XDG_CONFIG_HOME still leads to a good file here, yet the host is the default and not "xdg":
    // a missing explicit file does not send the search on to the next place.
    EXPECT_EQ(Settings::load(env()).serverHost, Settings().serverHost);
    EXPECT_TRUE(log.any("MOFU_SETTINGS names a missing file")) << log.joined();
}

TEST_F(SettingsTest, BadFilesAndValuesFallBackWithAWarningThatNeverShowsTheKey) {
    const fs::path file = dir / "s.json";
    vars["MOFU_SETTINGS"] = file.string();
    // Each case pairs a file's text with a part of the warning it must cause. All of them contain
    // the key, so the search for a leak has something to find. The first text is cut off and the
    // second is valid JSON but an array; both get the same warning.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"attributionKey": "sekrit-1", "serverHost": )", "is not a JSON object"},
        {R"(["sekrit-1"])", "is not a JSON object"},
        {R"({"attributionKey": "sekrit-1", "debug": "yes"})", "\"debug\""},
        {R"({"attributionKey": "sekrit-1", "serverHost": 42})", "\"serverHost\""},
        {R"({"attributionKey": "sekrit-1", "severHost": "typo"})", "unknown key \"severHost\""},
    };
    for (const auto& [text, warning] : cases) {
        writeFile(file, text);
        test::PlatformLogCapture log;
        const Settings s = Settings::load(env());
        EXPECT_EQ(s.serverHost, Settings().serverHost) << text;
        EXPECT_FALSE(s.debug) << text;
        EXPECT_TRUE(log.any(warning)) << text << "\n" << log.joined();
        EXPECT_EQ(log.joined().find("sekrit"), std::string::npos) << log.joined();
        EXPECT_EQ(s.describe().find("sekrit"), std::string::npos);
    }

    // The file from the last case is still in use and has no debug entry, so the variable alone
    // decides: "maybe" leaves the default, and "Yes" is accepted despite its capital.
    test::PlatformLogCapture log;
    vars["MOFU_DEBUG"] = "maybe";
    EXPECT_FALSE(Settings::load(env()).debug);
    EXPECT_TRUE(log.any("MOFU_DEBUG is not a switch")) << log.joined();
    vars["MOFU_DEBUG"] = "Yes";
    EXPECT_TRUE(Settings::load(env()).debug);
}

TEST_F(SettingsTest, HostsAndPathsWithControlCharactersAreRefusedWithAWarning) {
    const fs::path file = dir / "s.json";
    vars["MOFU_SETTINGS"] = file.string();
    // These are raw strings, so the escapes reach the JSON parser, which turns them into real
    // control characters. Read as a C string, the first host would end at the NUL, as
    // "evil.example". makerSiteHost has none and must survive, which shows that one refused value
    // does not discard the rest of the file.
    writeFile(file, R"({"serverHost": "evil.example\u0000.good.example", "pushHost": "push\nhost",)"
                    R"( "caFile": "/tmp/ca\u0007.pem", "installDir": "/opt/\u007fmofu", "makerSiteHost": "maker.example"})");
    vars["MOFU_STORAGE_DIR"] = std::string("/tmp/store\tdir");
    test::PlatformLogCapture log;
    const Settings s = Settings::load(env());
    EXPECT_EQ(s.serverHost, Settings().serverHost);
    EXPECT_EQ(s.pushHost, Settings().pushHost);
    EXPECT_EQ(s.caFile, Settings().caFile);
    // DEL is 0x7f, above the printable characters, so a check for bytes below 0x20 alone would
    // miss it.
    EXPECT_EQ(s.installDir.string().find('\x7f'), std::string::npos);
    EXPECT_EQ(s.storageDir, dir / "home" / ".local" / "share" / "mofu");
    EXPECT_EQ(s.makerSiteHost, "maker.example");
    // storageDir came from a variable here, yet its warning also starts with the quoted file key.
    for (const char* key : {"\"serverHost\"", "\"pushHost\"", "\"caFile\"", "\"installDir\"", "\"storageDir\""})
        EXPECT_TRUE(log.any(std::string(key) + " (or")) << key << "\n" << log.joined();
}

// The game reads its settings once, at start; from then on a program it starts, or one a library starts for
// it with the process's own environment (the D-Bus library's auto-launch helper), must not see the key.
TEST_F(SettingsTest, TheAttributionKeyLeavesTheProcessEnvironmentOnceRead) {
    // loadFromProcess sees the real environment, so an empty settings object is named explicitly
    // to keep a real settings file from being read.
    setenv("MOFU_SETTINGS", writeFile(dir / "settings.json", "{}").c_str(), 1);
    setenv("MOFU_ATTRIBUTION_KEY", "s3cret-key", 1);
    setenv("MOFU_SERVER_HOST", "server.test", 1);
    const Settings s = Settings::loadFromProcess();
    const char* left = std::getenv("MOFU_ATTRIBUTION_KEY");
    // The text is copied now because the unsetenv below may invalidate the pointer; after that,
    // left is only compared with nullptr.
    const std::string leftText = left ? left : "";
    std::string childSaw;
    if (FILE* child = popen("env", "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, child)) > 0;) childSaw.append(buffer, n);
        pclose(child);
    }
    unsetenv("MOFU_ATTRIBUTION_KEY");
    unsetenv("MOFU_SERVER_HOST");
    unsetenv("MOFU_SETTINGS");

    EXPECT_EQ(s.attributionKey.reveal(), "s3cret-key") << "the game still has it";
    EXPECT_EQ(s.serverHost, "server.test");
    EXPECT_EQ(left, nullptr) << leftText;
    // Without this check, a child that failed to start would leave childSaw empty, and the search
    // for the key would pass for the wrong reason.
    EXPECT_NE(childSaw.find("PATH="), std::string::npos) << "the child ran";
    EXPECT_EQ(childSaw.find("s3cret-key"), std::string::npos);
    EXPECT_NE(childSaw.find("MOFU_SERVER_HOST=server.test"), std::string::npos) << "other settings stay";
}

TEST(Secret, DescribesItselfWithoutTheValue) {
    Settings s;
    s.attributionKey = Secret("abc123");
    EXPECT_EQ(s.describe().find("abc123"), std::string::npos);
    EXPECT_NE(s.describe().find("attributionKey=(set)"), std::string::npos);
    EXPECT_EQ(Settings().attributionKey.masked(), "(empty)");
}

}  // namespace
}  // namespace plat
