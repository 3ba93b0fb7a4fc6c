/*
 * Builds the settings in layers: load() first fills in the defaults, then asks a Reader for one
 * key after another, and the Reader overwrites a field only when it finds a usable value. A
 * non-empty environment variable hides the file's entry for the same key, so the file counts only
 * where the variable is unset or empty. The file is chosen and parsed once, before the first key
 * is read. Warnings about a wrong value name the key or variable but leave out the value, which
 * might be the secret.
 */
#include "platform/Settings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "platform/PlatformLog.h"

#ifndef MOFU_SOURCE_DIR
#define MOFU_SOURCE_DIR "."
#endif

namespace plat {

namespace {

constexpr std::string_view kLog = "Settings";
constexpr const char* kAttributionKeyVariable = "MOFU_ATTRIBUTION_KEY";

void warn(const std::string& text) { log(LogLevel::Warning, kLog, text); }

// An empty variable counts as unset, so `MOFU_DEBUG=` still lets the file's "debug" apply.
std::optional<std::string> nonEmpty(const Settings::Environment& env, const std::string& name) {
    auto v = env(name);
    if (v && v->empty()) return std::nullopt;
    return v;
}

std::optional<bool> parseBool(std::string text) {
    // The cast matters: tolower() is undefined for a negative char, which a non-ASCII byte can be.
    for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (text == "1" || text == "true" || text == "yes" || text == "on") return true;
    if (text == "0" || text == "false" || text == "no" || text == "off") return false;
    return std::nullopt;
}

// With neither variable set the result is relative, so it depends on the working directory.
std::filesystem::path defaultStorageDir(const Settings::Environment& env) {
    if (auto data = nonEmpty(env, "XDG_DATA_HOME")) return std::filesystem::path(*data) / "mofu";
    if (auto home = nonEmpty(env, "HOME")) return std::filesystem::path(*home) / ".local" / "share" / "mofu";
    return std::filesystem::path("mofu-data");
}

// Reads the file into a JSON object; none when missing or unreadable (the latter logged).
std::optional<nlohmann::json> readFile(const std::filesystem::path& file) {
    // The error_code overload reports a failed lookup as missing instead of throwing.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        warn("load() @ cannot read " + file.string());
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // Parse without exceptions and without echoing the text: it may hold the secret.
    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    // Valid JSON such as `[1]` is refused too, because Reader looks values up by key.
    if (doc.is_discarded() || !doc.is_object()) {
        warn("load() @ " + file.string() + " is not a JSON object; using defaults");
        return std::nullopt;
    }
    return doc;
}

// Keeps a reference to the environment function, which must outlive it, but owns the parsed file.
class Reader {
public:
    Reader(const Settings::Environment& env, std::optional<nlohmann::json> file, std::string fileName)
        : env_(env), file_(std::move(file)), fileName_(std::move(fileName)) {}

    void text(const char* key, const char* var, std::string& out) {
        if (auto v = nonEmpty(env_, var)) {
            out = *v;
        } else if (const auto* j = find(key)) {
            if (j->is_string())
                out = j->get<std::string>();
            else
                wrongType(key, "a string");
        }
    }

    void flag(const char* key, const char* var, bool& out) {
        // A variable that does not parse still hides the file: MOFU_DEBUG=maybe with "debug": true
        // in the file leaves the default false.
        if (auto v = nonEmpty(env_, var)) {
            if (auto b = parseBool(*v))
                out = *b;
            else
                warn(std::string("load() @ ") + var + " is not a switch (1/0, true/false, yes/no, on/off); ignored");
        } else if (const auto* j = find(key)) {
            if (j->is_boolean())
                out = j->get<bool>();
            else
                wrongType(key, "true or false");
        }
    }

    // A host or a path: one holding a control character (a NUL would cut the address where curl or the
    // file system reads it) is refused, and the default stays.
    void plainText(const char* key, const char* var, std::string& out) {
        // Starting from the current value leaves out unchanged when neither source has the key;
        // working on a copy keeps a refused value out of it.
        std::string value = out;
        text(key, var, value);
        const bool control = std::any_of(value.begin(), value.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            // The unsigned comparison lets UTF-8 bytes from 0x80 up pass; tab (0x09) and DEL
            // (0x7F) are refused.
            return u < 0x20 || u == 0x7F;
        });
        if (control) {
            warn(std::string("load() @ \"") + key + "\" (or " + var + ") holds a control character; ignored");
            return;
        }
        out = std::move(value);
    }

    void path(const char* key, const char* var, std::filesystem::path& out) {
        std::string value;
        plainText(key, var, value);
        // An empty string in the file keeps the default here, whereas plainText() alone would
        // store it.
        if (!value.empty()) out = value;
    }

    // Catches misspelt keys. The list has to name each key that load() reads, or a valid one is
    // reported as ignored.
    void unknownKeys(std::initializer_list<std::string_view> known) {
        if (!file_) return;
        for (const auto& [key, value] : file_->items())
            if (std::find(known.begin(), known.end(), key) == known.end())
                warn("load() @ unknown key \"" + key + "\" in " + fileName_ + "; ignored");
    }

private:
    const nlohmann::json* find(const char* key) const {
        if (!file_) return nullptr;
        auto it = file_->find(key);
        // Points into file_, which stays unchanged while the Reader lives. A JSON null counts as
        // found and so ends in wrongType().
        return it == file_->end() ? nullptr : &*it;
    }

    void wrongType(const char* key, const char* want) {
        warn(std::string("load() @ \"") + key + "\" in " + fileName_ + " must be " + want + "; ignored");
    }

    const Settings::Environment& env_;
    std::optional<nlohmann::json> file_;
    std::string fileName_;
};

}  // namespace

Settings::Environment Settings::processEnvironment() {
    return [](const std::string& name) -> std::optional<std::string> {
        // Copied at once, since a later change to the environment may invalidate getenv()'s
        // pointer.
        if (const char* v = std::getenv(name.c_str())) return std::string(v);
        return std::nullopt;
    };
}

std::optional<std::filesystem::path> Settings::settingsFile(const Environment& env) {
    if (auto explicitFile = nonEmpty(env, "MOFU_SETTINGS")) return std::filesystem::path(*explicitFile);
    if (auto config = nonEmpty(env, "XDG_CONFIG_HOME")) return std::filesystem::path(*config) / "mofu" / "settings.json";
    if (auto home = nonEmpty(env, "HOME")) return std::filesystem::path(*home) / ".config" / "mofu" / "settings.json";
    return std::nullopt;
}

Settings Settings::load(const Environment& env) {
    Settings s;
    s.storageDir = defaultStorageDir(env);
    s.installDir = MOFU_SOURCE_DIR;

    const auto file = settingsFile(env);
    // readFile() passes over a missing file silently, which would hide a mistyped MOFU_SETTINGS.
    // When explicitFile is set, settingsFile() has returned that same path, so *file is valid.
    if (auto explicitFile = nonEmpty(env, "MOFU_SETTINGS"); explicitFile && !std::filesystem::exists(*file))
        warn("load() @ MOFU_SETTINGS names a missing file: " + file->string());
    Reader r(env, file ? readFile(*file) : std::nullopt, file ? file->string() : std::string());

    r.plainText("serverHost", "MOFU_SERVER_HOST", s.serverHost);
    r.plainText("pushHost", "MOFU_PUSH_HOST", s.pushHost);
    r.plainText("makerSiteHost", "MOFU_MAKER_SITE_HOST", s.makerSiteHost);
    std::string key;
    r.text("attributionKey", kAttributionKeyVariable, key);
    s.attributionKey = Secret(std::move(key));
    r.flag("debug", "MOFU_DEBUG", s.debug);
    r.path("storageDir", "MOFU_STORAGE_DIR", s.storageDir);
    r.path("installDir", "MOFU_INSTALL_DIR", s.installDir);
    r.plainText("caFile", "MOFU_CA_FILE", s.caFile);
    r.plainText("adUnitIds", "MOFU_AD_UNIT_IDS", s.adUnitIds);
    r.plainText("adRedirectHost", "MOFU_AD_REDIRECT_HOST", s.adRedirectHost);
    r.unknownKeys({"serverHost", "pushHost", "makerSiteHost", "attributionKey", "debug", "storageDir", "installDir",
                   "caFile", "adUnitIds", "adRedirectHost"});
    return s;
}

Settings Settings::loadFromProcess() {
    Settings s = load(processEnvironment());
    // Comes after load() has copied the key; a second call in this process would find it only in
    // the file.
    unsetenv(kAttributionKeyVariable);
    return s;
}

std::string Settings::describe() const {
    return "serverHost=" + serverHost + " pushHost=" + pushHost + " makerSiteHost=" + makerSiteHost +
           " attributionKey=" + attributionKey.masked() + " debug=" + (debug ? "true" : "false") +
           " storageDir=" + storageDir.string() + " installDir=" + installDir.string() +
           " caFile=" + (caFile.empty() ? "(system)" : caFile) +
           " adRedirectHost=" + (adRedirectHost.empty() ? "(none)" : adRedirectHost);
}

}  // namespace plat
