#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/SymbolDef.h"
#include "runtime/Sprite.h"

namespace rt {

class ScriptQueue;
class SymbolLibrary;

// A sprite with a timeline: frames numbered from 1, labels, a playhead that plays or stands still and
// wraps to frame 1 after the last frame, frame actions from the symbol library and frame scripts from
// code. Nested clips keep their own playheads. A clip plays from frame 1 when created.
//
// Frame scripts never run inside a goto: entering a frame (by the playhead or by a goto) queues the clip,
// and the runtime runs the frame's library actions, then its code script, at the next script point (see
// Runtime). The script run is that of the frame the clip is on at that point, once per entry.
//
// Children of the symbol exist from the start; each is in the display list only on the frames where
// it is present (an instance leaving and coming back is the same object), and keyed children take their
// interpolated transform on every frame change. A timeline child that code removes stays out.
class MovieClip : public Sprite {
public:
    // One empty frame (a timeline built in code with setTotalFrames and addFrameLabel).
    MovieClip();
    // Built from the current runtime's symbol library. When the symbol is missing a warning is reported
    // and the clip stays empty (isBuilt() is false) so callers can fall back.
    explicit MovieClip(std::string_view symbol);
    ~MovieClip() override;

    int currentFrame() const { return current_; }
    int totalFrames() const { return total_; }
    bool isPlaying() const { return playing_; }

    void play();
    void stop() { playing_ = false; }
    // Frame numbers outside 1..totalFrames are clamped; an unknown label is reported and ignored.
    void gotoAndPlay(int frame);
    void gotoAndPlay(std::string_view label);
    void gotoAndStop(int frame);
    void gotoAndStop(std::string_view label);
    void nextFrame();
    void prevFrame();

    // The label of the current frame or of the nearest labelled frame before it ("" when none).
    std::string currentLabel() const;
    // The label on exactly the current frame ("" when none).
    std::string currentFrameLabel() const;
    // Whether the frame on show carries this label (a frame may carry several).
    bool frameHasLabel(std::string_view label) const;
    const std::vector<FrameLabel>& currentLabels() const { return labels_; }
    // The frame of a label, or 0 when the clip has no such label.
    int frameOfLabel(std::string_view label) const;

    // The code script of a frame, run after the frame's library actions; replaces the frame's previous
    // script, and an empty function removes it. Capturing `this` is safe: the clip is kept alive while
    // its script runs.
    void addFrameScript(int frame, std::function<void()> script);
    // The same at the frame of a label; an unknown label is reported and the script dropped.
    bool addFrameScript(std::string_view label, std::function<void()> script);
    // The script a "call:<name>" frame action runs (replacing an earlier one; empty removes it).
    void bindScript(const std::string& name, std::function<void()> script);

    // A timeline child by instance name, on the display list or not; else a display-list child.
    std::shared_ptr<DisplayObject> timelineChild(std::string_view name) const;
    // A part of the clip by instance names joined by "/" or "." ("_mc/closeBtn"), timeline children off
    // the display list included. A miss is reported, recorded in the library's missingParts() and null.
    std::shared_ptr<DisplayObject> part(std::string_view path) const;
    template <class T>
    std::shared_ptr<T> partAs(std::string_view path) const {
        auto o = part(path);
        auto p = std::dynamic_pointer_cast<T>(o);
        if (o && !p) reportWrongPart(path);
        return p;
    }

    // Timelines built in code.
    void setTotalFrames(int frames);
    void addFrameLabel(std::string name, int frame);

    // The library symbol the clip was built from ("" for a code-built clip).
    const std::string& symbolName() const;
    bool isBuilt() const { return def_ != nullptr; }
    const SymbolDef* symbol() const { return def_.get(); }

    const char* kindName() const override { return "MovieClip"; }
    MovieClip* asMovieClip() override { return this; }
    const MovieClip* asMovieClip() const override { return this; }

    // Runtime and library entries. advancePlayhead moves a playing clip on by one frame and answers
    // whether that took any timeline child off the display list.
    bool advancePlayhead();
    void runFrameScripts();
    // Makes this clip an instance of the symbol with the given children (one per ChildSpec, null where a
    // child could not be made). Only once per clip.
    void applySymbol(std::shared_ptr<const SymbolDef> def, std::vector<std::shared_ptr<DisplayObject>> children);

protected:
    // Builds this clip from a library symbol, for subclasses that choose their symbol in their body.
    bool buildFrom(std::string_view symbol);
    void childRemoved(DisplayObject& child) override;

private:
    friend class ScriptQueue;
    friend class PlayingClips;
    struct TimelineChild {
        const ChildSpec* spec;
        std::shared_ptr<DisplayObject> object;
        bool shown = false;
        bool detached = false;
    };

    bool enterFrame(int frame);
    bool applyTimeline();
    void applyKeys(const TimelineChild& child);
    void queueScripts();
    // Tells the runtime that this clip may need advancing.
    void notePlaying();
    int clampFrame(int frame) const;
    int resolveLabel(std::string_view label, const char* operation) const;
    void reportWrongPart(std::string_view path) const;
    void perform(const FrameAction& action);

    std::shared_ptr<const SymbolDef> def_;
    std::vector<TimelineChild> timeline_;
    std::vector<FrameLabel> labels_;
    std::map<int, std::function<void()>> scripts_;
    std::map<std::string, std::function<void()>, std::less<>> bound_;
    int total_ = 1;
    int current_ = 1;
    bool playing_ = true;
    bool editing_ = false;
    std::weak_ptr<ScriptQueue> queue_;
    long queueSlot_ = -1;
    std::uint64_t listedIn_ = 0;  // the playing list this clip is on, if any
};

}  // namespace rt
