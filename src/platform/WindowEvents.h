#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace plat {

enum class WindowEvent { Activate, Deactivate, Exiting };

// Keeps a listener subscribed while it lives.
class Subscription {
public:
    class Source {
    public:
        virtual ~Source() = default;
        virtual void unsubscribe(std::uint64_t id) = 0;
    };

    Subscription() = default;
    Subscription(std::weak_ptr<Source> source, std::uint64_t id) : source_(std::move(source)), id_(id) {}
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept;
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { reset(); }

    void reset();

private:
    std::weak_ptr<Source> source_;
    std::uint64_t id_ = 0;
};

// The native window's activate, deactivate and exiting events, and quitting with an exit code.
// Listeners run in subscription order on the loop's thread; one may drop itself or others meanwhile.
class NativeWindowEvents {
public:
    using Listener = std::function<void()>;

    NativeWindowEvents();
    virtual ~NativeWindowEvents();
    NativeWindowEvents(const NativeWindowEvents&) = delete;
    NativeWindowEvents& operator=(const NativeWindowEvents&) = delete;

    [[nodiscard]] Subscription subscribe(WindowEvent event, Listener listener);
    // Asks the loop to end once the current iteration is over; the first request's code wins.
    void quit(int exitCode);
    std::optional<int> exitCode() const { return exitCode_; }

protected:
    // Drivers (the desktop window, the headless harness) report events through here.
    void dispatch(WindowEvent event);

private:
    class Listeners;
    std::shared_ptr<Listeners> listeners_;
    std::optional<int> exitCode_;
};

}  // namespace plat
