#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace plat {

// A value that must never reach a log line: it has no stream operator and no implicit text form.
class Secret {
public:
    Secret() = default;
    explicit Secret(std::string value) : value_(std::move(value)) {}
    const std::string& reveal() const { return value_; }
    bool empty() const { return value_.empty(); }
    // What a log line may show instead of the value.
    std::string masked() const { return value_.empty() ? "(empty)" : "(set)"; }
    bool operator==(const Secret&) const = default;

private:
    std::string value_;
};

// Deployment settings. Each comes from, in this order of precedence: its environment variable, the
// settings file, the default. README.md ("Settings") lists them.
struct Settings {
    std::string serverHost = "mofu.brightkiln.example";     // MOFU_SERVER_HOST, "serverHost"
    std::string pushHost = "push.brightkiln.example";       // MOFU_PUSH_HOST, "pushHost"
    std::string makerSiteHost = "www.brightkiln.example";   // MOFU_MAKER_SITE_HOST, "makerSiteHost"
    Secret attributionKey;                                  // MOFU_ATTRIBUTION_KEY, "attributionKey"
    bool debug = false;                                     // MOFU_DEBUG, "debug"
    std::filesystem::path storageDir;                       // MOFU_STORAGE_DIR, "storageDir"
    std::filesystem::path installDir;                       // MOFU_INSTALL_DIR, "installDir"
    std::string caFile;                                     // MOFU_CA_FILE, "caFile"; empty: system CAs
    // https links to this host (or its subdomains) stay inside the own-company pages' web views; empty:
    // every link on an accepted page leaves for the browser.
    std::string adRedirectHost;                             // MOFU_AD_REDIRECT_HOST, "adRedirectHost"
    // The ad unit ids the desktop uses while no real server is configured, in the server's reply form.
    std::string adUnitIds = DESKTOP_AD_UNIT_IDS;            // MOFU_AD_UNIT_IDS, "adUnitIds"
    static constexpr const char* DESKTOP_AD_UNIT_IDS =
        "max_re_and=sim-rewarded&max_in_and=sim-interstitial&max_ban_and=sim-banner&max_rec_and=sim-mrec";

    // Where the settings came from, for the log; the secret is masked.
    std::string describe() const;

    // Reads an environment variable; none when unset.
    using Environment = std::function<std::optional<std::string>(const std::string& name)>;
    static Environment processEnvironment();

    // The settings file: MOFU_SETTINGS, else $XDG_CONFIG_HOME/mofu/settings.json, else
    // $HOME/.config/mofu/settings.json; none when no folder is known.
    static std::optional<std::filesystem::path> settingsFile(const Environment& env);

    // A missing file is normal; a broken file or a wrong value is logged and falls back to the default.
    static Settings load(const Environment& env = processEnvironment());
    // load() from this process's environment, which then no longer holds the attribution key: every
    // program started later (the D-Bus library's auto-launch among them) inherits the environment.
    // Call it before anything may start one, while the process has one thread.
    static Settings loadFromProcess();
};

}  // namespace plat
