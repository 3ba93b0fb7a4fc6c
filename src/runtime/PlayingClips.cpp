#include "runtime/PlayingClips.h"

#include <algorithm>

#include "runtime/MovieClip.h"

namespace rt {
namespace {

std::uint64_t g_serial = 0;

bool plays(const MovieClip& clip) { return clip.isPlaying() && clip.totalFrames() > 1; }

// The child indices from the stage down to the object; empty when it is off the stage.
std::vector<int> displayPath(const DisplayObject& object) {
    std::vector<int> path;
    const DisplayObject* at = &object;
    while (auto p = at->parent()) {
        path.push_back(p->getChildIndex(at));
        at = p.get();
    }
    if (!at->asStage()) return {};
    std::reverse(path.begin(), path.end());
    return path;
}

}  // namespace

// A serial per list, so a clip's mark from a runtime that is gone never hides it from a new one.
PlayingClips::PlayingClips() : serial_(++g_serial) {}

void PlayingClips::list(MovieClip& clip) {
    if (clip.listedIn_ == serial_ || !plays(clip)) return;
    auto handle = std::static_pointer_cast<MovieClip>(clip.weak_from_this().lock());
    if (!handle) return;
    clip.listedIn_ = serial_;
    clips_.push_back(handle);
}

void PlayingClips::note(MovieClip& clip) {
    if (clip.listedIn_ == serial_ || !plays(clip) || !clip.onStage()) return;
    list(clip);
}

void PlayingClips::noteSubtree(DisplayObject& root) {
    std::vector<DisplayObject*> stack{&root};
    while (!stack.empty()) {
        DisplayObject* at = stack.back();
        stack.pop_back();
        if (auto* mc = at->asMovieClip()) list(*mc);
        if (auto* c = at->asContainer())
            for (const auto& kid : c->children()) stack.push_back(kid.get());
    }
}

std::vector<std::shared_ptr<MovieClip>> PlayingClips::collect() {
    struct Entry {
        std::vector<int> path;
        std::shared_ptr<MovieClip> clip;
    };
    std::vector<Entry> entries;
    auto listed = std::move(clips_);
    clips_.clear();
    for (auto& weak : listed) {
        auto clip = weak.lock();
        if (!clip) continue;
        std::vector<int> path = plays(*clip) ? displayPath(*clip) : std::vector<int>{};
        if (path.empty()) {
            clip->listedIn_ = 0;
            continue;
        }
        clips_.push_back(std::move(weak));
        entries.push_back({std::move(path), std::move(clip)});
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.path < b.path; });
    std::vector<std::shared_ptr<MovieClip>> out;
    out.reserve(entries.size());
    for (auto& e : entries) out.push_back(std::move(e.clip));
    return out;
}

}  // namespace rt
