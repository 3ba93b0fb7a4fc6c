#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/rt.h"
#include "support/LogCapture.h"

namespace mofu::test {

// A headless runtime for tests: a fresh rt::Runtime on a virtual clock (the current runtime while the
// harness lives), the runtime's warnings routed into the game's log and captured, pointer input at stage
// points or at objects found by path, and readers of the tree and its texts.
//
// Paths are instance names joined by "/": the first name is searched anywhere below the root (the
// shallowest match first), each further name among the children of the previous match, as in
// "main_footer/main_skill_ui/btn".
class Harness {
public:
    struct Options {
        double frameRate = 24;
        // Loads assets/library/ of the source tree.
        bool loadLibrary = false;
        std::string libraryFolder;  // overrides the folder
    };

    Harness();
    explicit Harness(Options options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    rt::Runtime& runtime() { return *runtime_; }
    rt::Stage& stage() { return runtime_->stage(); }
    rt::VirtualClock& clock() { return *clock_; }
    rt::SymbolLibrary& library() { return runtime_->library(); }
    LogCapture& log() { return log_; }

    // n frames of 1000 / frame rate ms, timers included.
    void step(int frames = 1) { runtime_->step(frames); }
    void advance(double ms) { runtime_->advance(ms); }

    // The pointer at a stage point. Each event is delivered with its frame scripts run after it.
    void press(double x, double y);
    void release(double x, double y);
    void move(double x, double y);
    // Moves there, presses and releases.
    void tap(double x, double y);
    void leave();

    // The pointer at an object: a point where a pointer event would reach it or a descendant. A missing
    // object or one that cannot be hit is a test failure, answered with false.
    bool press(std::string_view path);
    bool release(std::string_view path);
    bool move(std::string_view path);
    bool tap(std::string_view path);
    std::optional<rt::Point> pointOn(const rt::DisplayObject& object) const { return pointOn(*runtime_, object); }
    // A stage point where a finger reaches `object` (or one of its children) through the hit test: its
    // centre when that reaches it, else the first of a grid over its bounds; none when it is covered.
    static std::optional<rt::Point> pointOn(rt::Runtime& runtime, const rt::DisplayObject& object);

    std::shared_ptr<rt::DisplayObject> find(std::string_view path) const;
    static std::shared_ptr<rt::DisplayObject> find(const rt::DisplayObjectContainer& root, std::string_view path);
    template <class T>
    std::shared_ptr<T> findAs(std::string_view path) const {
        return std::dynamic_pointer_cast<T>(find(path));
    }
    // The text of the text field at the path ("" when there is none).
    std::string text(std::string_view path) const;
    // The texts of every text field below the root (the stage by default), in tree order.
    std::vector<std::string> texts(const rt::DisplayObject* root = nullptr) const;
    // One line per object: indentation, kind, name, frame for clips, text for fields, "(hidden)".
    std::string dump(const rt::DisplayObject* root = nullptr) const;

    // A clip built from the library and added to the stage (null when the symbol is unknown).
    std::shared_ptr<rt::MovieClip> addSymbol(std::string_view symbol);

private:
    std::optional<rt::Point> pointOrFail(std::string_view path);

    LogCapture log_;
    std::shared_ptr<rt::VirtualClock> clock_;
    std::unique_ptr<rt::Runtime> runtime_;
};

}  // namespace mofu::test
