/*
 * Checks when callbacks handed to the runtime run and when they are dropped, then timer periods
 * and calendar conversion. Most tests give a callback an owner, let that owner go and count the
 * calls made afterwards. Callbacks capture counters by reference and never a strong copy of their
 * owner, since such a copy would keep it alive and defeat the test. Time moves only through the
 * harness, by frames with step() or by milliseconds with advance(), so exact counts can be
 * expected; the real clock at the end is the exception.
 */
#include <gtest/gtest.h>

#include <optional>

#include "runtime/rt.h"
#include "support/Harness.h"

namespace rt {
namespace {

using mofu::test::Harness;

TEST(Deferred, CallsWhoseOwnerIsGoneAreDroppedEverywhere) {
    Harness h;
    int timerCalls = 0, frameCalls = 0, pollCalls = 0;
    auto owner = std::make_shared<int>(0);
    h.runtime().callLater(1, owner, [&] { ++timerCalls; });
    h.runtime().enterFrame().add(owner, [&] { ++frameCalls; });
    h.runtime().addPoller(owner, [&] { ++pollCalls; });
    auto survivor = std::make_shared<int>(0);
    int survived = 0;
    h.runtime().callLater(1, survivor, [&] { ++survived; });
    owner.reset();
    h.step(2);
    EXPECT_EQ(timerCalls + frameCalls + pollCalls, 0);
    EXPECT_EQ(survived, 1);
    // The dead owner's entry is removed from the list, not merely skipped.
    EXPECT_EQ(h.runtime().enterFrame().size(), 0u);
}

TEST(Deferred, ADeferredCallRunsAfterItsRegistrationWasDroppedWhileItsOwnerLives) {
    Harness h;
    auto owner = std::make_shared<int>(0);
    int ran = 0;
    h.runtime().callLater(1, owner, [&] { ++ran; });
    h.advance(1);
    EXPECT_EQ(ran, 1);
}

TEST(Deferred, ALifetimeEndsWithItsObjectOrAtEndAndWeakBindingsFollowIt) {
    Harness h;
    struct Service {
        int calls = 0;
        Lifetime lifetime;
    };
    auto service = std::make_unique<Service>();
    auto bound = bindWeak(service->lifetime, [s = service.get()](int n) { s->calls += n; });
    h.runtime().callLater(1, service->lifetime, [s = service.get()] { ++s->calls; });
    bound(2);
    h.advance(1);
    EXPECT_EQ(service->calls, 3);
    service->lifetime.end();
    // Registering on a lifetime that has already ended is accepted, but the call never runs. The
    // count stays at 3: 2 from the first bound call plus 1 from the first timer.
    h.runtime().callLater(1, service->lifetime.handle(), [s = service.get()] { ++s->calls; });
    bound(2);
    h.advance(1);
    EXPECT_EQ(service->calls, 3) << "ended: nothing bound to it runs";

    auto object = std::make_shared<int>(7);
    auto read = bindWeakOr(object, -1, [](const int& v) { return v; });
    EXPECT_EQ(read(), 7);
    object.reset();
    EXPECT_EQ(read(), -1);
}

TEST(EnterFrame, WeakSubscriptionsEndWithTheirOwnerKeptOnesHoldIt) {
    Harness h;
    std::weak_ptr<int> weakOwner, keptOwner;
    int weakCalls = 0, keptCalls = 0;
    {
        auto a = std::make_shared<int>(1), b = std::make_shared<int>(2);
        weakOwner = a;
        keptOwner = b;
        h.runtime().enterFrame().add(a, [&] { ++weakCalls; });
        // The final true makes the list hold the owner, so b outlives this scope while a dies with
        // it.
        h.runtime().enterFrame().add(b, [&] { ++keptCalls; }, {}, true);
    }
    h.step(3);
    EXPECT_TRUE(weakOwner.expired());
    EXPECT_EQ(weakCalls, 0);
    EXPECT_EQ(keptCalls, 3);
    // The temporary from lock() lasts until this statement ends, so the owner expires only after
    // it, once the list has let go too.
    EXPECT_TRUE(h.runtime().enterFrame().remove(keptOwner.lock().get()));
    EXPECT_TRUE(keptOwner.expired());
}

TEST(EnterFrame, KeysTellSubscriptionsOfOneOwnerApartAndChangesDuringARunWaitForTheNextFrame) {
    Harness h;
    auto owner = std::make_shared<int>(0);
    std::vector<std::string> seen;
    auto& list = h.runtime().enterFrame();
    EXPECT_TRUE(list.add(owner, [&] {
        seen.push_back("loop");
        list.add(owner, [&] { seen.push_back("late"); }, "late");
        // Removal acts within the running frame: "other" is registered yet never called. The
        // addition above waits, so "late" first shows in frame two.
        list.remove(owner.get(), "other");
    }));
    EXPECT_TRUE(list.add(owner, [&] { seen.push_back("other"); }, "other"));
    // Same owner and same default key as the first subscription, so it is refused.
    EXPECT_FALSE(list.add(owner, [&] { seen.push_back("dup"); }));
    h.step(2);
    EXPECT_EQ(seen, (std::vector<std::string>{"loop", "loop", "late"}));
}

TEST(EnterFrame, ASubscriberWhoseOwnerGoesEarlierInTheSameFrameIsNotCalled) {
    Harness h;
    auto& list = h.runtime().enterFrame();
    std::vector<std::string> seen;
    auto killer = std::make_shared<int>(0);
    auto weakOwner = std::make_shared<int>(0);
    auto keptOwner = std::make_shared<int>(0);
    auto twoKeys = std::make_shared<int>(0);
    std::optional<Lifetime> lifetime{std::in_place};
    list.add(twoKeys, [&] {
        seen.push_back("twoKeys.first");
        twoKeys.reset();  // held for the length of this call only
    }, "first");
    list.add(killer, [&] {
        seen.push_back("killer");
        weakOwner.reset();
        // Must come before the reset below, which clears the pointer used to find the entry. The
        // list itself holds this owner, so the reset alone would not end the subscription.
        list.removeAll(keptOwner.get());
        keptOwner.reset();
        lifetime.reset();
    });
    list.add(twoKeys, [&] { seen.push_back("twoKeys.second"); }, "second");
    list.add(weakOwner, [&] { seen.push_back("weak"); });
    list.add(keptOwner, [&] { seen.push_back("kept"); }, {}, true);
    list.add(lifetime->owner(), bindWeak(*lifetime, [&] { seen.push_back("lifetime"); }));
    h.step(2);
    // Frame one calls twoKeys.first, whose owner dies as that call returns, then killer, which
    // ends the rest. Frame two finds only killer.
    EXPECT_EQ(seen, (std::vector<std::string>{"twoKeys.first", "killer", "killer"}));
    EXPECT_EQ(list.size(), 1u);
}

TEST(Timers, RepeatingTimerFiresOnItsPeriodCompletesAndStopsWhenDestroyed) {
    Harness h;
    auto t = Timer::create(80, 3);
    std::vector<int> at;
    bool completed = false;
    t->setOnTimer([&] { at.push_back(h.runtime().getTimer()); });
    t->setOnComplete([&] { completed = true; });
    t->start();
    h.advance(1000);
    // Each handler reads its own due time, although a single advance covers all 1000 ms.
    EXPECT_EQ(at, (std::vector<int>{80, 160, 240}));
    EXPECT_TRUE(completed);
    EXPECT_FALSE(t->running());

    auto forever = Timer::create(12.5);  // fractions of a millisecond allowed
    int ticks = 0;
    forever->setOnTimer([&] { ++ticks; });
    forever->start();
    h.advance(100);
    // 8 x 12.5 = 100, so a tick due exactly at the end of the advance counts.
    EXPECT_EQ(ticks, 8);
    forever.reset();
    h.advance(100);
    EXPECT_EQ(ticks, 8);
    EXPECT_EQ(h.runtime().timers().size(), 0u);
}

TEST(Timers, StopFromTheHandlerAndResetCount) {
    Harness h;
    auto t = Timer::create(10);
    t->setOnTimer([&] {
        // The count already includes the current tick when the handler runs, so stopping here
        // leaves it at 2.
        if (t->currentCount() == 2) t->stop();
    });
    t->start();
    h.advance(100);
    EXPECT_EQ(t->currentCount(), 2);
    t->reset();
    EXPECT_EQ(t->currentCount(), 0);
    t->start();
    h.advance(10);
    EXPECT_EQ(t->currentCount(), 1);
}

TEST(Clock, VirtualClockGivesTheLocalCalendarAtItsOffset) {
    VirtualClock c(0, 9 * 60);  // the epoch, seen from Japan
    LocalDateTime t = c.localNow();
    EXPECT_EQ(t.year, 1970);
    EXPECT_EQ(t.hour, 9);
    // Thursday, with Sunday as 0.
    EXPECT_EQ(t.weekday, 4);
    // The .0 makes the product a double; in int it would overflow.
    c.advance(86400000.0 * 365 * 55 + 1234);
    LocalDateTime later = c.localNow();
    EXPECT_EQ(c.epochFromLocal(later), c.epochMs());
    EXPECT_EQ(c.getTimer(), 86400000LL * 365 * 55 + 1234);
    LocalDateTime leap{2024, 2, 29, 23, 59, 59, 999};
    // One millisecond before midnight on a leap day, so adding 1 must give March, month 3 counted
    // from 1.
    EXPECT_EQ(c.localTime(c.epochFromLocal(leap)).day, 29);
    EXPECT_EQ(c.localTime(c.epochFromLocal(leap) + 1).month, 3);
    RealClock real;
    LocalDateTime now = real.localNow();
    // The two readings are taken at different moments, hence the tolerance of a second.
    EXPECT_NEAR(real.epochFromLocal(now), real.epochMs(), 1000);
}

}  // namespace
}  // namespace rt
