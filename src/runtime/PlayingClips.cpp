#include "runtime/PlayingClips.h"

#include <algorithm>
#include <unordered_map>

#include "runtime/DisplayObjectContainer.h"
#include "runtime/MovieClip.h"

namespace rt {
namespace {

std::uint64_t g_serial = 0;

bool plays(const MovieClip& clip) { return clip.isPlaying() && clip.totalFrames() > 1; }

// Where children sit in their parents, looked up once per parent in a tick: many playing clips may
// share one large parent.
class ChildIndex {
public:
    int of(const DisplayObjectContainer& parent, const DisplayObject* child) {
        constexpr std::size_t kScanLimit = 64;
        const auto& kids = parent.children();
        if (kids.size() <= kScanLimit) return parent.getChildIndex(child);
        auto [it, made] = byParent_.try_emplace(&parent);
        if (made) {
            it->second.reserve(kids.size());
            for (std::size_t i = 0; i < kids.size(); ++i) it->second.emplace(kids[i].get(), int(i));
        }
        auto found = it->second.find(child);
        return found == it->second.end() ? -1 : found->second;
    }

private:
    std::unordered_map<const DisplayObjectContainer*, std::unordered_map<const DisplayObject*, int>> byParent_;
};

// The child indices from the stage down to the object; empty when it is off the stage.
std::vector<int> displayPath(const DisplayObject& object, ChildIndex& index) {
    std::vector<int> path;
    const DisplayObject* at = &object;
    while (auto p = at->parent()) {
        path.push_back(index.of(*p, at));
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
    // No tree changed and no clip joined since the last collect: the order and the stage still hold.
    if (DisplayObjectContainer::treeEpoch() == sortedEpoch_ && clips_.size() == sortedCount_) {
        std::vector<std::shared_ptr<MovieClip>> out;
        out.reserve(clips_.size());
        std::size_t kept = 0;
        for (auto& weak : clips_) {
            auto clip = weak.lock();
            if (!clip) continue;
            if (!plays(*clip)) {
                clip->listedIn_ = 0;
                continue;
            }
            clips_[kept++] = weak;
            out.push_back(std::move(clip));
        }
        clips_.resize(kept);
        sortedCount_ = kept;
        return out;
    }
    struct Entry {
        std::vector<int> path;
        std::shared_ptr<MovieClip> clip;
    };
    std::vector<Entry> entries;
    entries.reserve(clips_.size());
    ChildIndex index;
    auto listed = std::move(clips_);
    clips_.clear();
    for (auto& weak : listed) {
        auto clip = weak.lock();
        if (!clip) continue;
        std::vector<int> path = plays(*clip) ? displayPath(*clip, index) : std::vector<int>{};
        if (path.empty()) {
            clip->listedIn_ = 0;
            continue;
        }
        entries.push_back({std::move(path), std::move(clip)});
    }
    // Kept in display order, so a tick whose tree kept its order needs no sorting.
    auto byPath = [](const Entry& a, const Entry& b) { return a.path < b.path; };
    if (!std::is_sorted(entries.begin(), entries.end(), byPath)) std::sort(entries.begin(), entries.end(), byPath);
    for (const auto& e : entries) clips_.push_back(e.clip);
    sortedEpoch_ = DisplayObjectContainer::treeEpoch();
    sortedCount_ = clips_.size();
    std::vector<std::shared_ptr<MovieClip>> out;
    out.reserve(entries.size());
    for (auto& e : entries) out.push_back(std::move(e.clip));
    return out;
}

}  // namespace rt
