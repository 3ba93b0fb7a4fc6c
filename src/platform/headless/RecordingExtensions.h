#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/Extensions.h"

namespace plat {

// Extension contexts for tests: every call is recorded with its arguments, answers come from a script,
// and status events given with emitStatus() reach their context's listener at the next poll().
class RecordingExtensions final : public Extensions {
public:
    struct Call {
        std::string extensionId;
        std::string name;
        ExtensionArgs args;
    };
    // The answer to one call; none when unset.
    using Script = std::function<ExtensionValue(const Call&)>;

    RecordingExtensions();
    ~RecordingExtensions() override;

    std::shared_ptr<ExtensionContext> createContext(const std::string& extensionId,
                                                    const std::string& contextType = "") override;
    void poll() override;

    // Creation of this extension's context fails from now on (as where its native half is missing).
    void failCreation(const std::string& extensionId) { missing_.insert(extensionId); }
    void setScript(Script script) { script_ = std::move(script); }
    // A fixed answer for a call name, used when no script answers.
    void answer(const std::string& callName, ExtensionValue value) { answers_[callName] = std::move(value); }
    // Queues a status event for the open contexts of the extension.
    void emitStatus(const std::string& extensionId, std::string code, std::string level);

    const std::vector<Call>& calls() const { return calls_; }
    // The call names of one extension, in order.
    std::vector<std::string> callNames(const std::string& extensionId) const;
    int contextsCreated(const std::string& extensionId) const;
    void clear() { calls_.clear(); }

private:
    class Context;
    friend class Context;
    ExtensionValue record(Call call);

    std::vector<Call> calls_;
    std::map<std::string, ExtensionValue> answers_;
    std::set<std::string> missing_;
    std::map<std::string, int> created_;
    std::vector<std::weak_ptr<Context>> contexts_;
    std::deque<std::pair<std::string, ExtensionStatus>> queued_;
    Script script_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace plat
