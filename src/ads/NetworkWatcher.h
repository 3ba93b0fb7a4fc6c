/*
 * Keeps the question of whether the network can be reached apart from the popup that announces an
 * error. Neither side calls the other, so code that uses both has to connect them.
 */
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/MovieClip.h"
#include "runtime/Owner.h"

namespace mofu {

// Reports whether the network is reachable; the ad manager sends it the lifecycle commands below.
class INetworkWatcher {
public:
    // Commands travel as text through dispatchEvent, so an implementation has to compare contents.
    static constexpr const char* TIMER_START = "Start";
    static constexpr const char* TIMER_STOP = "Stop";
    static constexpr const char* TIMER_RESET = "Reset";

    virtual ~INetworkWatcher() = default;
    virtual bool isNetworkReachable() const = 0;
    virtual void sendRequest() = 0;
    virtual void dispose() = 0;
    virtual void dispatchEvent(const std::string& command) = 0;
};

// The installed watcher: always reachable, ignores every command.
class DummyNetworkWatcher final : public INetworkWatcher {
public:
    // Callers that branch on reachability take the online path whenever this watcher is installed.
    bool isNetworkReachable() const override { return true; }
    void sendRequest() override {}
    void dispose() override {}
    void dispatchEvent(const std::string&) override {}
};

// The network-error popup: opening and closing callbacks run in the order they were added.
class DefaultNetworkErrorPop final : public rt::MovieClip {
public:
    static constexpr const char* SYMBOL = "DefaultNetworkErrorPop";
    static constexpr const char* VERSION = "1.0.0";
    using Callback = std::function<void()>;
    using CallbackId = std::uint64_t;

    static std::shared_ptr<DefaultNetworkErrorPop> create();
    void open(double x = 0, double y = 0);
    bool isOpen() const { return isOpen_; }
    void close();
    // Keep the returned id if the callback must be removed later: std::function objects cannot be
    // compared, so the id is the only handle.
    CallbackId addOnOpenFunction(Callback f) { return add(onOpen_, std::move(f)); }
    CallbackId addOnCloseFunction(Callback f) { return add(onClose_, std::move(f)); }
    void removeOnOpenFunction(CallbackId id) { remove(onOpen_, id); }
    void removeOnCloseFunction(CallbackId id) { remove(onClose_, id); }
    const std::shared_ptr<rt::DisplayObject>& closeButton() const { return closeButton_; }

private:
    using List = std::vector<std::pair<CallbackId, Callback>>;
    // Private so that create() is the way in and the clip is held by a shared_ptr, which close()
    // relies on when it takes a handle to itself.
    DefaultNetworkErrorPop() = default;
    CallbackId add(List& list, Callback f);
    static void remove(List& list, CallbackId id);
    static void run(const List& list);

    bool isOpen_ = false;
    List onOpen_, onClose_;
    // One counter serves both lists, so an opening id passed to removeOnCloseFunction matches
    // nothing. Counting starts at 1.
    CallbackId nextId_ = 1;
    std::shared_ptr<rt::DisplayObject> closeButton_;
    // Declared last and so destroyed first, before the lists and the button.
    rt::Lifetime lifetime_;
};

}  // namespace mofu
