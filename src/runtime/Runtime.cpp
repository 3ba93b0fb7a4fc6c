/*
 * Drives frames, timers, pollers and input from one clock. With a virtual clock, step and advance
 * go through advanceTo, which jumps from one due moment to the next; with a real clock, pump does
 * one pass over whatever is due now. Both end in tick for a frame. Scripts are flushed after each
 * delivery, so a goto made by a handler takes effect before the next thing runs. The next boundary
 * comes from frameBase_ and frameIndex_, which syncFrameRate restarts whenever the stage's rate
 * changes.
 */
#include "runtime/Runtime.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "runtime/MovieClip.h"
#include "runtime/SymbolLibrary.h"
#include "runtime/TextField.h"

namespace rt {
namespace {

Runtime* g_current = nullptr;
constexpr double kNominalInterval = 1000.0 / 24.0;

}  // namespace

Runtime::Runtime() : Runtime(Options{}) {}

Runtime::Runtime(Options o) {
    if (!o.clock) o.clock = std::make_shared<VirtualClock>();
    clock_ = std::move(o.clock);
    // A plain pointer into clock_, null for any other kind of clock; the stepping code branches on
    // it.
    virtual_ = dynamic_cast<VirtualClock*>(clock_.get());
    sink_ = std::move(o.diagnostics);
    previous_ = g_current;
    // Set before the stage and the queues are built, so a lookup through current() during their
    // construction finds this runtime.
    g_current = this;
    stage_ = std::make_shared<Stage>(o.stageWidth, o.stageHeight, o.frameRate);
    timers_ = std::make_shared<TimerQueue>(clock_);
    scripts_ = std::make_shared<ScriptQueue>();
    pointer_ = std::make_unique<PointerInput>(stage_);
    touch_ = std::make_unique<TouchInput>(stage_);
    library_ = o.library ? std::move(o.library) : std::make_shared<SymbolLibrary>();
    lastRate_ = stage_->frameRate();
    // Frames count from here, so a supplied clock that has already been running owes no past
    // frames.
    frameBase_ = clock_->elapsedMs();
}

Runtime::~Runtime() {
    // Drop everything that could call back before the objects it reaches go.
    timers_->clear();
    enterFrame_.clear();
    pollers_.clear();
    stage_->removeChildren();
    if (g_current == this) g_current = previous_;
}

Runtime* Runtime::current() { return g_current; }

Runtime& Runtime::get() {
    if (!g_current) throw std::logic_error("no rt::Runtime exists");
    return *g_current;
}

void Runtime::setLibrary(std::shared_ptr<SymbolLibrary> library) {
    // Null is replaced by a default library, because library() dereferences the pointer unchecked.
    library_ = library ? std::move(library) : std::make_shared<SymbolLibrary>();
}

void Runtime::report(Severity severity, std::string_view source, std::string_view text) const {
    if (sink_) {
        sink_(severity, source, text);
        return;
    }
    std::fputs((formatDiagnostic(severity, source, text) + "\n").c_str(), stderr);
}

TimerId Runtime::callLater(double delayMs, OwnerHandle owner, std::function<void()> call) {
    return timers_->after(delayMs, std::move(owner), std::move(call));
}

double Runtime::frameInterval() const {
    double fps = stage_->frameRate();
    return fps > 0 ? 1000.0 / fps : kNominalInterval;
}

double Runtime::nextFrameAt() const {
    double fps = stage_->frameRate() > 0 ? stage_->frameRate() : 24.0;
    // Multiplied out from the base rather than summed, so rounding does not pile up: at 24 fps
    // with base 0 and index 23, the boundary is 24 * 1000 / 24 = 1000 ms.
    return frameBase_ + static_cast<double>(frameIndex_ + 1) * 1000.0 / fps;
}

// Must run before nextFrameAt is relied on after a possible rate change. After 24 frames at 24 fps
// (1000 ms), a switch to 12 with the old index would put the next frame at 25 * 1000 / 12 = 2083
// ms; the restart puts it at 1083.
void Runtime::syncFrameRate() {
    double fps = stage_->frameRate();
    if (fps == lastRate_) return;
    lastRate_ = fps;
    // A new rate starts a fresh frame period from now.
    frameBase_ = clock_->elapsedMs();
    frameIndex_ = 0;
}

void Runtime::advancePlayheads() {
    // Collected first: advancing a clip can add or remove its timeline children.
    std::vector<std::shared_ptr<MovieClip>> clips = playing_.collect();
    bool treeChanged = false;
    for (const auto& mc : clips) {
        if (!mc) continue;
        // A parent that moved on may have taken this clip off the stage.
        if (treeChanged && !mc->onStage()) continue;
        // The call stands left of || so that it runs for every clip reached; the other way round,
        // the first change would stop all later playheads.
        treeChanged = mc->advancePlayhead() || treeChanged;
    }
}

void Runtime::pointerMove(Point p) {
    pointer_->move(p);
    scripts_->flush();
}

void Runtime::pointerDown(Point p) {
    pointer_->down(p);
    scripts_->flush();
}

void Runtime::pointerUp(Point p) {
    pointer_->up(p);
    scripts_->flush();
}

void Runtime::pointerLeave() {
    pointer_->leave();
    scripts_->flush();
}

void Runtime::textInput(const TextEdit& edit) {
    if (auto f = stage_->focus()) {
        using K = TextEdit::Kind;
        // Keys that move or delete belong to the IME while it composes.
        const bool composing = !f->composition().empty();
        switch (edit.kind) {
            case K::Insert:
                f->setComposition("", 0);
                f->typeText(edit.text);
                break;
            case K::Compose: f->setComposition(edit.text, edit.cursor); break;
            case K::Backspace: if (!composing) f->typeBackspace(); break;
            case K::Delete: if (!composing) f->typeDelete(); break;
            case K::Left: if (!composing) f->setCaretIndex(f->caretIndex() - 1); break;
            case K::Right: if (!composing) f->setCaretIndex(f->caretIndex() + 1); break;
            case K::Home: if (!composing) f->setCaretIndex(0); break;
            case K::End: if (!composing) f->setCaretIndex(f->length()); break;
        }
    }
    scripts_->flush();
}

// Leaves the clock and frameIndex_ alone; callers that follow the clock count the boundary
// themselves.
void Runtime::tick() {
    syncFrameRate();
    ++frames_;
    advancePlayheads();
    enterFrame_.run();
    scripts_->flush();
    // Scripts may have moved objects under a still pointer, so this follows their flush; roll-over
    // handlers can enter frames too, hence the second flush.
    pointer_->refresh();
    scripts_->flush();
    stage_->dropLostFocus();
}

void Runtime::runTimersUntil(double t) {
    timers_->runDue(t, [this] {
        scripts_->flush();
        syncFrameRate();
    });
}

void Runtime::advanceTo(double target) {
    for (;;) {
        syncFrameRate();
        bool framesOn = stage_->frameRate() > 0;
        double tFrame = framesOn ? nextFrameAt() : std::numeric_limits<double>::infinity();
        auto due = timers_->nextDue();
        double tTimer = due ? *due : std::numeric_limits<double>::infinity();
        double t = std::min(tFrame, tTimer);
        // Something due exactly at the target still runs, which is how step gets its frame.
        if (t > target) break;
        if (virtual_) virtual_->setElapsed(t);
        // On a tie the timer goes before the frame. The loop then starts over, since the callback
        // may have changed the rate or the timers.
        if (tTimer <= tFrame) {
            // The max covers a timer that is already overdue: everything up to the present moment
            // runs.
            runTimersUntil(std::max(t, clock_->elapsedMs()));
            continue;
        }
        pollers_.run();
        scripts_->flush();
        runTimersUntil(clock_->elapsedMs());
        // Counted before tick, whose syncFrameRate may reset the index to 0; counting afterwards
        // would skip the first frame of the new period.
        ++frameIndex_;
        tick();
    }
    if (virtual_) virtual_->setElapsed(target);
    pollers_.run();
    scripts_->flush();
    runTimersUntil(clock_->elapsedMs());
}

void Runtime::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        syncFrameRate();
        if (!virtual_) {
            pollers_.run();
            scripts_->flush();
            runTimersUntil(clock_->elapsedMs());
            if (stage_->frameRate() > 0) tick();
            continue;
        }
        // With the rate at 0 the steps keep the nominal 24 per second, with no frame run.
        bool framesOn = stage_->frameRate() > 0;
        double target = nextFrameAt();
        advanceTo(target);
        // No frame ran to count this interval, and without the increment the next step would aim
        // at the same moment. If a rate was set meanwhile, the fresh period is left as it is.
        if (!framesOn && stage_->frameRate() <= 0) ++frameIndex_;
    }
}

void Runtime::advance(double ms) {
    // Written this way round so that NaN is turned away along with zero and negative values.
    if (!(ms > 0)) return;
    if (!virtual_) {
        warn("Runtime", "advance @ only a virtual clock can be advanced");
        return;
    }
    advanceTo(clock_->elapsedMs() + ms);
}

double Runtime::pump() {
    syncFrameRate();
    pollers_.run();
    scripts_->flush();
    double now = clock_->elapsedMs();
    runTimersUntil(now);
    if (stage_->frameRate() > 0 && now >= nextFrameAt()) {
        ++frameIndex_;
        // At 24 fps with base 0 and now at 100, the frame due at 41.7 runs; the one at 83.3 has
        // passed too, so the base becomes 100 and the next falls at 141.7. With now at 50 the grid
        // stays.
        if (nextFrameAt() <= now) {
            // Late frames are dropped rather than run in a burst: the period restarts from now.
            frameBase_ = now;
            frameIndex_ = 0;
        }
        tick();
    }
    // The clock is read again because the tick took time. At rate 0 the wait is at most about 16.7
    // ms, so pollers keep being served.
    double wait = stage_->frameRate() > 0 ? nextFrameAt() - clock_->elapsedMs() : 1000.0 / 60.0;
    if (auto due = timers_->nextDue()) wait = std::min(wait, *due - clock_->elapsedMs());
    return std::max(0.0, wait);
}

// Goes through get(), so it throws without a runtime, where the shorthands below return false or
// 0.
TimerId callLater(double delayMs, OwnerHandle owner, std::function<void()> call) {
    return Runtime::get().callLater(delayMs, std::move(owner), std::move(call));
}

bool onEnterFrame(const std::shared_ptr<const void>& owner, std::function<void()> callback, std::string_view key,
                  bool keepAlive) {
    Runtime* r = Runtime::current();
    return r && r->enterFrame().add(owner, std::move(callback), key, keepAlive);
}

bool offEnterFrame(const void* owner, std::string_view key) {
    Runtime* r = Runtime::current();
    return r && r->enterFrame().remove(owner, key);
}

std::int64_t getTimer() {
    Runtime* r = Runtime::current();
    return r ? r->getTimer() : 0;
}

}  // namespace rt
