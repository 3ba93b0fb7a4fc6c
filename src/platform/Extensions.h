#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace plat {

// One positional value of an extension call, or its answer (none when the call answers nothing).
using ExtensionValue = std::variant<std::monostate, bool, int, double, std::string>;
using ExtensionArgs = std::vector<ExtensionValue>;

// A status event of an extension: a code and a level text.
struct ExtensionStatus {
    std::string code;
    std::string level;
};

// The native half of one extension, opened by id. Calls are synchronous; status events are queued by
// the native side and handed to the listener from Extensions::poll() on the loop's thread only.
class ExtensionContext {
public:
    using StatusListener = std::function<void(const ExtensionStatus&)>;

    virtual ~ExtensionContext() = default;
    virtual ExtensionValue call(std::string_view name, const ExtensionArgs& args = {}) = 0;
    virtual void setStatusListener(StatusListener listener) = 0;
    // Closes the context; later calls answer nothing and no status event follows.
    virtual void dispose() = 0;
};

// Opens extension contexts. Where an extension is missing (the desktop has none), creation fails with
// a null context.
class Extensions {
public:
    virtual ~Extensions() = default;
    virtual std::shared_ptr<ExtensionContext> createContext(const std::string& extensionId,
                                                            const std::string& contextType = "") = 0;
    // Delivers the status events queued since the last poll; the loop calls it every iteration.
    virtual void poll() = 0;
};

// The desktop: no native extension exists, so every creation fails.
class NullExtensions final : public Extensions {
public:
    std::shared_ptr<ExtensionContext> createContext(const std::string&, const std::string&) override { return nullptr; }
    void poll() override {}
};

// Readers of an answer: the value when it holds that type, else the fallback.
bool extensionBool(const ExtensionValue& v, bool fallback = false);
std::string extensionText(const ExtensionValue& v, std::string fallback = {});
// A value as a log or test would show it: true/false, the number, the text in quotes, or "none".
std::string describeExtensionValue(const ExtensionValue& v);

}  // namespace plat
