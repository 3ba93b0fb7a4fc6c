/*
 * Runs a clip's timeline: a playhead over numbered frames, the children present on each frame, and
 * the actions and scripts tied to them. Both the playhead and the gotos change frame through
 * enterFrame, which sets the frame, brings the display list in line with it and queues the clip.
 * Scripts run later, when runFrameScripts is called, so a goto made inside a script only queues
 * another run. A symbol is applied at most once, and the timeline entries point into that shared
 * definition.
 */
#include "runtime/MovieClip.h"

#include <algorithm>

#include "runtime/Diagnostics.h"
#include "runtime/Runtime.h"
#include "runtime/ScriptQueue.h"
#include "runtime/SymbolLibrary.h"

namespace rt {
namespace {

const std::string kNoSymbol;

}  // namespace

MovieClip::MovieClip() { queueScripts(); }

MovieClip::MovieClip(std::string_view symbol) {
    // applySymbol queues the clip itself, so only a failed build has to queue frame 1 here.
    if (!buildFrom(symbol)) queueScripts();
}

MovieClip::~MovieClip() {
    // The queue is held weakly because a clip may outlive it; while it exists it must drop its
    // entry for this clip.
    if (auto q = queue_.lock()) q->forget(*this);
}

// Returns a reference, so the unbuilt case needs a string that outlives the call.
const std::string& MovieClip::symbolName() const { return def_ ? def_->name : kNoSymbol; }

bool MovieClip::buildFrom(std::string_view symbol) {
    Runtime* r = Runtime::current();
    if (!r) {
        warn("MovieClip", "build @ no runtime for symbol \"" + std::string(symbol) + "\"");
        return false;
    }
    return r->library().buildInto(*this, symbol);
}

void MovieClip::applySymbol(std::shared_ptr<const SymbolDef> def, std::vector<std::shared_ptr<DisplayObject>> children) {
    if (!def) return;
    // A second symbol is refused: replacing def_ could free the ChildSpecs that timeline_ points
    // to.
    if (def_) {
        warn("MovieClip", "applySymbol @ \"" + def_->name + "\" is already built");
        return;
    }
    def_ = std::move(def);
    total_ = std::max(def_->frames, 1);
    current_ = 1;
    labels_ = def_->labels;
    timeline_.clear();
    for (std::size_t i = 0; i < def_->children.size(); ++i) {
        // A list shorter than the specs counts as null for the rest, and a null child gets no
        // timeline entry.
        std::shared_ptr<DisplayObject> obj = i < children.size() ? std::move(children[i]) : nullptr;
        if (obj) timeline_.push_back({&def_->children[i], std::move(obj)});
    }
    // Masks name siblings within the symbol.
    for (auto& tc : timeline_) {
        // Masks need a second pass, since a child may name a mask that comes later in the list.
        if (tc.spec->mask.empty()) continue;
        for (auto& other : timeline_)
            if (other.spec->name == tc.spec->mask) tc.object->setMask(other.object);
    }
    applyTimeline();
    queueScripts();
}

int MovieClip::clampFrame(int frame) const { return std::clamp(frame, 1, total_); }

int MovieClip::resolveLabel(std::string_view label, const char* operation) const {
    int f = frameOfLabel(label);
    if (f == 0) {
        warn("MovieClip", std::string(operation) + " @ no label \"" + std::string(label) + "\" in \"" +
                              (def_ ? def_->name : name()) + "\"");
    }
    return f;
}

void MovieClip::play() {
    playing_ = true;
    notePlaying();
}

void MovieClip::notePlaying() {
    if (Runtime* r = Runtime::current()) r->playingClips().note(*this);
}

void MovieClip::gotoAndPlay(int frame) {
    playing_ = true;
    notePlaying();
    int f = clampFrame(frame);
    // Going to the frame the clip is already on changes only playing_: the frame is not entered
    // again, so its scripts are not queued again.
    if (f != current_) enterFrame(f);
}

void MovieClip::gotoAndStop(int frame) {
    playing_ = false;
    int f = clampFrame(frame);
    if (f != current_) enterFrame(f);
}

void MovieClip::gotoAndPlay(std::string_view label) {
    if (int f = resolveLabel(label, "gotoAndPlay")) gotoAndPlay(f);
}

void MovieClip::gotoAndStop(std::string_view label) {
    if (int f = resolveLabel(label, "gotoAndStop")) gotoAndStop(f);
}

// Unlike the playhead, stepping stops the clip and does not wrap: on the last frame it stays
// there.
void MovieClip::nextFrame() { gotoAndStop(std::min(current_ + 1, total_)); }

void MovieClip::prevFrame() { gotoAndStop(std::max(current_ - 1, 1)); }

std::string MovieClip::currentLabel() const {
    std::string found;
    // Keeps the last match, so it relies on labels_ being in frame order: with labels at 1, 10 and
    // 20, frame 12 gives the one at 10.
    for (const auto& l : labels_)
        if (l.frame <= current_) found = l.name;
    return found;
}

std::string MovieClip::currentFrameLabel() const {
    for (const auto& l : labels_)
        if (l.frame == current_) return l.name;
    return {};
}

bool MovieClip::frameHasLabel(std::string_view label) const {
    return std::any_of(labels_.begin(), labels_.end(),
                       [&](const FrameLabel& l) { return l.frame == current_ && l.name == label; });
}

int MovieClip::frameOfLabel(std::string_view label) const {
    for (const auto& l : labels_)
        if (l.name == label) return l.frame;
    return 0;
}

void MovieClip::addFrameScript(int frame, std::function<void()> script) {
    // There is no upper limit: a script set past the last frame is kept and runs if the timeline
    // later grows to reach it.
    if (frame < 1) return;
    if (script)
        scripts_[frame] = std::move(script);
    else
        scripts_.erase(frame);
}

bool MovieClip::addFrameScript(std::string_view label, std::function<void()> script) {
    int f = resolveLabel(label, "addFrameScript");
    if (f) addFrameScript(f, std::move(script));
    return f != 0;
}

void MovieClip::bindScript(const std::string& name, std::function<void()> script) {
    if (script)
        bound_[name] = std::move(script);
    else
        bound_.erase(name);
}

std::shared_ptr<DisplayObject> MovieClip::timelineChild(std::string_view name) const {
    for (const auto& tc : timeline_)
        if (!tc.detached && tc.spec->name == name) return tc.object;
    return getChildByName(name);
}

std::shared_ptr<DisplayObject> MovieClip::part(std::string_view path) const {
    std::shared_ptr<DisplayObject> at;
    // Walks down one name at a time: "_mc/closeBtn" finds _mc in this clip, then closeBtn in _mc.
    // An empty path, a doubled separator or a trailing one yields an empty name and so a miss.
    const DisplayObject* from = this;
    // The names between the separators, as partNames gives them, read in place: parts are looked up every frame.
    for (std::size_t begin = 0;;) {
        // A plain scan: find_first_of searches its set once per character.
        std::size_t end = begin;
        while (end < path.size() && path[end] != '.' && path[end] != '/') ++end;
        const std::string_view name = path.substr(begin, end - begin);
        if (name.empty()) at = nullptr;  // never an unnamed child
        else if (const auto* clip = from->asMovieClip()) at = clip->timelineChild(name);
        else if (const auto* c = from->asContainer()) at = c->getChildByName(name);
        else at = nullptr;
        if (!at || end == path.size()) break;
        // The raw pointer stays valid because `at` owns the object until the next lookup on it has
        // returned.
        from = at.get();
        begin = end + 1;
    }
    if (!at) reportWrongPart(path);
    return at;
}

void MovieClip::reportWrongPart(std::string_view path) const {
    std::string owner = def_ ? def_->name : name();
    warn("MovieClip", "part @ \"" + owner + "\" has no part \"" + std::string(path) + "\" of the kind looked for");
    if (Runtime* r = Runtime::current()) r->library().recordMissingPart(owner + ": " + std::string(path));
}

void MovieClip::setTotalFrames(int frames) {
    total_ = std::max(frames, 1);
    // A playhead beyond the new end is moved to the last frame, which counts as entering it.
    if (current_ > total_) enterFrame(total_);
    notePlaying();
}

void MovieClip::addFrameLabel(std::string name, int frame) {
    FrameLabel l{std::move(name), std::clamp(frame, 1, total_)};
    // upper_bound puts a label after those already on its frame, so currentLabel gives the newest
    // of them and currentFrameLabel the oldest.
    auto at = std::upper_bound(labels_.begin(), labels_.end(), l.frame,
                               [](int f, const FrameLabel& x) { return f < x.frame; });
    labels_.insert(at, std::move(l));
}

bool MovieClip::advancePlayhead() {
    // A one-frame clip must not advance: wrapping from 1 to 1 would enter the frame and queue its
    // scripts on every call.
    if (!playing_ || total_ <= 1) return false;
    return enterFrame(current_ >= total_ ? 1 : current_ + 1);
}

bool MovieClip::enterFrame(int frame) {
    // Must be set first, since applyTimeline reads current_ to decide which children are present.
    current_ = frame;
    bool removed = applyTimeline();
    queueScripts();
    return removed;
}

void MovieClip::queueScripts() {
    // The queue is looked up through the runtime once and then remembered; with no runtime the
    // entry is simply not queued.
    auto q = queue_.lock();
    if (!q) {
        Runtime* r = Runtime::current();
        if (!r) return;
        q = r->scriptQueue();
        queue_ = q;
    }
    q->enqueue(*this);
}

void MovieClip::perform(const FrameAction& a) {
    switch (a.kind) {
        case FrameAction::Kind::Stop: stop(); break;
        case FrameAction::Kind::Play: play(); break;
        case FrameAction::Kind::GotoAndStop:
            if (a.label.empty()) gotoAndStop(a.frame); else gotoAndStop(a.label);
            break;
        case FrameAction::Kind::GotoAndPlay:
            if (a.label.empty()) gotoAndPlay(a.frame); else gotoAndPlay(a.label);
            break;
        case FrameAction::Kind::RemoveSelf: removeFromParent(); break;
        case FrameAction::Kind::Call: {
            auto it = bound_.find(a.name);
            if (it == bound_.end()) {
                warn("MovieClip", "call @ no script \"" + a.name + "\" bound on \"" + symbolName() + "\"");
                break;
            }
            auto script = it->second;  // the script may rebind itself
            script();
            break;
        }
        case FrameAction::Kind::Sound:
            if (Runtime* r = Runtime::current()) r->library().playSound(a.name);
            break;
    }
}

void MovieClip::runFrameScripts() {
    // An action such as RemoveSelf may drop the last outside reference, so a shared clip holds
    // itself until the run ends.
    auto keep = weak_from_this().lock();
    // Taken once because an action may move the playhead: if frame 5 has a goto to 9, the
    // remaining actions and the code script of frame 5 still run now.
    int frame = current_;
    if (def_) {
        auto it = def_->actions.find(frame);
        if (it != def_->actions.end())
            for (const FrameAction& a : it->second) perform(a);
    }
    auto s = scripts_.find(frame);
    if (s != scripts_.end()) {
        auto script = s->second;  // the script may replace itself
        script();
    }
}

void MovieClip::childRemoved(DisplayObject& child) {
    // Removals made by applyTimeline are not code's doing; marking them detached would keep a
    // child from returning on its later frames.
    if (editing_) return;
    for (auto& tc : timeline_) {
        if (tc.object.get() == &child) {
            tc.shown = false;
            tc.detached = true;
        }
    }
}

bool MovieClip::applyTimeline() {
    if (timeline_.empty()) return false;
    bool removed = false;
    editing_ = true;
    for (std::size_t i = 0; i < timeline_.size(); ++i) {
        TimelineChild& tc = timeline_[i];
        if (tc.detached) continue;
        // A `to` of 0 or less means up to the last frame, read afresh each time: from 5 in a
        // 20-frame clip covers 5 to 20, and follows setTotalFrames.
        int last = tc.spec->to > 0 ? tc.spec->to : total_;
        bool present = current_ >= tc.spec->from && current_ <= last;
        if (present && !tc.shown) {
            // Keep the symbol's stacking order among the timeline children on show.
            int index = -1;
            // Takes the place of the nearest shown child later in the symbol, or else goes just
            // above the nearest shown earlier one. With A at 0 and C at 1, showing B between them
            // inserts at 1 and pushes C to 2.
            for (std::size_t j = i + 1; j < timeline_.size() && index < 0; ++j)
                if (timeline_[j].shown) index = getChildIndex(timeline_[j].object.get());
            for (std::size_t j = i; index < 0 && j-- > 0;)
                if (timeline_[j].shown) index = getChildIndex(timeline_[j].object.get()) + 1;
            // With no timeline child shown the index is still -1, so the child goes to the bottom,
            // under anything code has added.
            addChildAt(tc.object, std::max(index, 0));
            tc.shown = true;
        } else if (!present && tc.shown) {
            removeChild(tc.object.get());
            tc.shown = false;
            removed = true;
        }
        // Runs on every entry, not just when the child appears, so keyed values follow the
        // playhead; children without keys keep whatever code has set.
        if (present && !tc.spec->keys.empty()) applyKeys(tc);
    }
    editing_ = false;
    return removed;
}

void MovieClip::applyKeys(const TimelineChild& tc) { applyLooks(*tc.object, keyedValuesAt(tc.spec->keys, current_)); }

}  // namespace rt
