/*
 * Hands out extension contexts, logs their calls and answers them from a script or a table of
 * fixed answers. A context reaches record() through a plain pointer to its owner, guarded by a
 * weak token, and the owner lists its contexts weakly too, so neither side keeps the other alive.
 * Status events travel the other way: emitStatus() only queues them and poll() runs the listeners.
 */
#include "platform/headless/RecordingExtensions.h"

namespace plat {

class RecordingExtensions::Context final : public ExtensionContext {
public:
    Context(RecordingExtensions& owner, std::string id) : owner_(&owner), alive_(owner.alive_), id_(std::move(id)) {}

    ExtensionValue call(std::string_view name, const ExtensionArgs& args) override {
        // The token expires with the owner, so a context that outlives it returns an empty value
        // instead of following a dangling pointer.
        if (disposed_ || alive_.expired()) return {};
        return owner_->record({id_, std::string(name), args});
    }
    void setStatusListener(StatusListener listener) override { listener_ = std::move(listener); }
    void dispose() override {
        disposed_ = true;
        listener_ = nullptr;
    }

    const std::string& id() const { return id_; }
    void deliver(const ExtensionStatus& status) {
        if (disposed_ || !listener_) return;
        auto listener = listener_;  // it may replace itself
        listener(status);
    }

private:
    RecordingExtensions* owner_;
    std::weak_ptr<bool> alive_;
    std::string id_;
    StatusListener listener_;
    bool disposed_ = false;
};

RecordingExtensions::RecordingExtensions() = default;
RecordingExtensions::~RecordingExtensions() = default;

std::shared_ptr<ExtensionContext> RecordingExtensions::createContext(const std::string& extensionId, const std::string&) {
    // A refused creation is not counted in created_.
    if (missing_.count(extensionId)) return nullptr;
    ++created_[extensionId];
    auto context = std::make_shared<Context>(*this, extensionId);
    contexts_.push_back(context);
    return context;
}

ExtensionValue RecordingExtensions::record(Call call) {
    // Logged before the script runs, so a script that reads calls() finds the current call last.
    calls_.push_back(call);
    if (script_) {
        ExtensionValue v = script_(call);
        // An empty value from the script means "no answer" and falls through to the fixed answers.
        if (!std::holds_alternative<std::monostate>(v)) return v;
    }
    auto it = answers_.find(call.name);
    return it == answers_.end() ? ExtensionValue{} : it->second;
}

void RecordingExtensions::emitStatus(const std::string& extensionId, std::string code, std::string level) {
    queued_.emplace_back(extensionId, ExtensionStatus{std::move(code), std::move(level)});
}

void RecordingExtensions::poll() {
    // Events emitted by a listener land in the emptied queue and wait for the next poll.
    auto batch = std::move(queued_);
    queued_.clear();
    for (auto& [id, status] : batch) {
        // Iterates over a copy, since a listener may create a context and so grow contexts_.
        auto contexts = contexts_;
        for (auto& weak : contexts)
            if (auto c = weak.lock(); c && c->id() == id) c->deliver(status);
    }
    std::erase_if(contexts_, [](const std::weak_ptr<Context>& w) { return w.expired(); });
}

std::vector<std::string> RecordingExtensions::callNames(const std::string& extensionId) const {
    std::vector<std::string> out;
    for (const auto& c : calls_)
        if (c.extensionId == extensionId) out.push_back(c.name);
    return out;
}

int RecordingExtensions::contextsCreated(const std::string& extensionId) const {
    auto it = created_.find(extensionId);
    return it == created_.end() ? 0 : it->second;
}

}  // namespace plat
