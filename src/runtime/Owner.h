#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace rt {

// The weak handle every deferred call keeps of its owner. A call whose owner is gone is dropped; a call
// made with no owner at all (a default-constructed handle) belongs to the runtime and always runs.
using OwnerHandle = std::weak_ptr<const void>;

inline bool hasNoOwner(const OwnerHandle& h) {
    OwnerHandle none;
    return !h.owner_before(none) && !none.owner_before(h);
}

// Whether the owner of a call still lives (always true for runtime-owned calls).
inline bool ownerAlive(const OwnerHandle& h) { return hasNoOwner(h) || !h.expired(); }

// The lifetime of an object that is not itself held by a shared_ptr but hands callbacks, timers and
// subscriptions to services that outlive it. A member: it ends with the object, or earlier with end()
// (a dispose), and everything bound to it is dropped from then on. A copied object gets a lifetime of
// its own.
class Lifetime {
public:
    Lifetime() : token_(std::make_shared<char>(0)), handle_(token_) {}
    Lifetime(const Lifetime&) : Lifetime() {}
    Lifetime& operator=(const Lifetime&) { return *this; }
    ~Lifetime() = default;

    bool alive() const { return token_ != nullptr; }
    void end() { token_.reset(); }

    // The owner to hand to onEnterFrame (null once ended: the subscription is refused).
    const std::shared_ptr<const void>& owner() const { return token_; }
    // The handle to hand to callLater and addPoller. Once ended it is an expired handle, never an empty
    // one: an empty handle means "owned by the runtime" and would always run.
    OwnerHandle handle() const { return handle_; }
    operator OwnerHandle() const { return handle_; }

private:
    std::shared_ptr<const void> token_;
    OwnerHandle handle_;
};

// `call` bound weakly to `owner`: it runs while the owner lives (held for the length of the call) and
// does nothing once the owner is gone. The bound call returns nothing.
template <class F>
auto bindWeak(OwnerHandle owner, F call) {
    return [owner = std::move(owner), call = std::move(call)](auto&&... args) mutable {
        if (auto keep = owner.lock()) std::invoke(call, std::forward<decltype(args)>(args)...);
    };
}

template <class F>
auto bindWeak(const Lifetime& lifetime, F call) {
    return bindWeak(lifetime.handle(), std::move(call));
}

// `call(T&, args...)` on an object held weakly: run while the object lives, with the object as first
// argument; nothing once it is gone.
template <class T, class F>
auto bindWeak(std::weak_ptr<T> object, F call) {
    return [weak = std::move(object), call = std::move(call)](auto&&... args) mutable {
        if (auto keep = weak.lock()) std::invoke(call, *keep, std::forward<decltype(args)>(args)...);
    };
}

template <class T, class F>
auto bindWeak(const std::shared_ptr<T>& object, F call) {
    return bindWeak(std::weak_ptr<T>(object), std::move(call));
}

// The same for a call with a result: `fallback` when the object is gone.
template <class T, class R, class F>
auto bindWeakOr(const std::shared_ptr<T>& object, R fallback, F call) {
    return [weak = std::weak_ptr<T>(object), fallback = std::move(fallback),
            call = std::move(call)](auto&&... args) mutable -> R {
        if (auto keep = weak.lock()) return std::invoke(call, *keep, std::forward<decltype(args)>(args)...);
        return fallback;
    };
}

}  // namespace rt
