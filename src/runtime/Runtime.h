#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "runtime/Clock.h"
#include "runtime/Diagnostics.h"
#include "runtime/EnterFrame.h"
#include "runtime/Owner.h"
#include "runtime/PlayingClips.h"
#include "runtime/PointerInput.h"
#include "runtime/ScriptQueue.h"
#include "runtime/Stage.h"
#include "runtime/TextEdit.h"
#include "runtime/TimerQueue.h"
#include "runtime/TouchInput.h"

namespace rt {

class SymbolLibrary;

// The runtime loop: owns the stage, the clock, the timer queue, the enter-frame list, the pollers, the
// frame-script queue, the pointer and the symbol library. One runtime is current per process (the one
// constructed last and still alive); display objects, timers and subscriptions find it through current().
// Destroying it ends everything it holds, so each test starts from a fresh one.
//
// Order within one frame (tick):
//   1. every playing clip on the stage advances its playhead (wrapping to frame 1 after the last);
//   2. the enter-frame subscribers run, in subscription order;
//   3. the actions and scripts of the frames just entered run (also frames entered by a goto in step 2
//      or in a script), parents before children.
// Timers run between frames, in due order, each at its due moment of the clock; pollers run before each
// frame and at the end of every delivery. Frame scripts entered by a goto outside a frame (in a timer,
// a pointer event or a poller) run right after that delivery. With the stage's frame rate at 0 no frame
// runs, but time, timers, pollers and input go on.
class Runtime {
public:
    struct Options {
        double stageWidth = 640;
        double stageHeight = 1120;
        double frameRate = 24;
        std::shared_ptr<Clock> clock;  // a VirtualClock when not given
        std::shared_ptr<SymbolLibrary> library;
        DiagnosticSink diagnostics;  // standard error when not given
    };

    Runtime();
    explicit Runtime(Options options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* current();
    // The current runtime; throws std::logic_error when none exists (a programming error).
    static Runtime& get();

    Stage& stage() { return *stage_; }
    const std::shared_ptr<Stage>& stagePtr() const { return stage_; }
    Clock& clock() { return *clock_; }
    std::shared_ptr<Clock> clockPtr() const { return clock_; }
    // Null when the runtime runs on a real clock.
    VirtualClock* virtualClock() { return virtual_; }
    TimerQueue& timers() { return *timers_; }
    std::shared_ptr<TimerQueue> timerQueue() const { return timers_; }
    EnterFrameList& enterFrame() { return enterFrame_; }
    PollerList& pollers() { return pollers_; }
    PointerInput& pointer() { return *pointer_; }
    TouchInput& touch() { return *touch_; }
    ScriptQueue& scripts() { return *scripts_; }
    PlayingClips& playingClips() { return playing_; }
    std::shared_ptr<ScriptQueue> scriptQueue() const { return scripts_; }
    SymbolLibrary& library() { return *library_; }
    const std::shared_ptr<SymbolLibrary>& libraryPtr() const { return library_; }
    void setLibrary(std::shared_ptr<SymbolLibrary> library);

    void setDiagnosticSink(DiagnosticSink sink) { sink_ = std::move(sink); }
    void report(Severity severity, std::string_view source, std::string_view text) const;

    // getTimer: whole milliseconds since the runtime started.
    std::int64_t getTimer() const { return clock_->getTimer(); }
    double epochMs() const { return clock_->epochMs(); }
    std::uint64_t frameCount() const { return frames_; }

    // A call delayMs from now that is dropped if its owner is gone by then.
    TimerId callLater(double delayMs, OwnerHandle owner, std::function<void()> call);
    bool cancelCall(TimerId id) { return timers_->cancel(id); }
    PollerList::Id addPoller(OwnerHandle owner, std::function<void()> poll) { return pollers_.add(std::move(owner), std::move(poll)); }
    bool removePoller(PollerList::Id id) { return pollers_.remove(id); }

    // Input from the window (or a test), in stage coordinates; each delivery runs the frame scripts it
    // caused. Text edits go to the input field that has the stage's focus; typeText is the Insert edit.
    void pointerMove(Point p);
    void pointerDown(Point p);
    void pointerUp(Point p);
    void pointerLeave();
    void textInput(const TextEdit& edit);
    void typeText(std::string_view utf8) { textInput({TextEdit::Kind::Insert, std::string(utf8), 0}); }

    // One frame now, whatever the clock says (steps 1 to 3 above).
    void tick();
    // Runs the frame scripts waiting after a delivery from outside the frame.
    void flushScripts() { scripts_->flush(); }

    // Headless: n frame intervals of the virtual clock (1000 / frame rate ms, 1000 / 24 while the rate
    // is 0), running each interval's timers and then its frame.
    void step(int frames = 1);
    // Headless: moves the virtual clock on by ms, running timers at their due moments and frames at
    // their boundaries.
    void advance(double ms);

    // Real time: one loop iteration (pollers, due timers, a frame when one is due). Returns the
    // milliseconds until something is next due, for the caller to wait on input.
    double pump();

private:
    double frameInterval() const;
    // The moment of the next frame boundary: frames fall at base + k * 1000 / rate, without drift.
    double nextFrameAt() const;
    void syncFrameRate();
    void runTimersUntil(double t);
    void advanceTo(double target);
    void advancePlayheads();

    std::shared_ptr<Clock> clock_;
    VirtualClock* virtual_ = nullptr;
    std::shared_ptr<Stage> stage_;
    std::shared_ptr<TimerQueue> timers_;
    std::shared_ptr<ScriptQueue> scripts_;
    std::unique_ptr<PointerInput> pointer_;
    std::unique_ptr<TouchInput> touch_;
    std::shared_ptr<SymbolLibrary> library_;
    EnterFrameList enterFrame_;
    PollerList pollers_;
    DiagnosticSink sink_;
    Runtime* previous_ = nullptr;
    std::uint64_t frames_ = 0;
    double frameBase_ = 0;
    std::uint64_t frameIndex_ = 0;
    double lastRate_ = 0;
    PlayingClips playing_;
};

// Shorthands on the current runtime; without one, nothing is subscribed (false).
TimerId callLater(double delayMs, OwnerHandle owner, std::function<void()> call);
bool onEnterFrame(const std::shared_ptr<const void>& owner, std::function<void()> callback, std::string_view key = {},
                  bool keepAlive = false);
bool offEnterFrame(const void* owner, std::string_view key = {});
std::int64_t getTimer();

}  // namespace rt
