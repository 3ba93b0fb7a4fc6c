#include "runtime/PlayingClips.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <utility>

#include "runtime/DisplayObjectContainer.h"
#include "runtime/MovieClip.h"

namespace rt {
namespace {

std::uint64_t g_serial = 0;

bool plays(const MovieClip& clip) { return clip.isPlaying() && clip.totalFrames() > 1; }

// Where children sit in their parents, looked up once per parent in a tick: many playing clips may
// share one large parent, whose children get an open-addressing table of their own (no allocation per child).
class ChildIndex {
public:
    int of(const DisplayObjectContainer& parent, const DisplayObject* child) {
        constexpr std::size_t kScanLimit = 64;
        const auto& kids = parent.children();
        if (kids.size() <= kScanLimit) return parent.getChildIndex(child);
        auto it = std::find_if(byParent_.begin(), byParent_.end(), [&](const Table& t) { return t.parent == &parent; });
        if (it == byParent_.end()) {
            Table& made = byParent_.emplace_back();
            made.parent = &parent;
            std::size_t size = 1;
            while (size < kids.size() * 2) size <<= 1;
            made.mask = size - 1;
            made.slots.assign(size, {nullptr, -1});
            for (std::size_t i = 0; i < kids.size(); ++i) {
                std::size_t at = made.home(kids[i].get());
                while (made.slots[at].first) at = (at + 1) & made.mask;
                made.slots[at] = {kids[i].get(), int(i)};
            }
            it = std::prev(byParent_.end());
        }
        for (std::size_t at = it->home(child);; at = (at + 1) & it->mask) {
            const auto& slot = it->slots[at];
            if (slot.first == child) return slot.second;
            if (!slot.first) return -1;
        }
    }

private:
    struct Table {
        const DisplayObjectContainer* parent = nullptr;
        std::size_t mask = 0;
        std::vector<std::pair<const DisplayObject*, int>> slots;
        std::size_t home(const DisplayObject* o) const {
            return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(o) >> 4) * 0x9E3779B97F4A7C15ull >> 20) & mask;
        }
    };
    std::vector<Table> byParent_;
};

// Appends the child indices from the stage down to the object to `out`; nothing when it is off the stage.
void appendDisplayPath(const DisplayObject& object, ChildIndex& index, std::vector<int>& out) {
    const std::size_t begin = out.size();
    const DisplayObject* at = &object;
    while (auto p = at->parent()) {
        out.push_back(index.of(*p, at));
        at = p.get();
    }
    if (!at->asStage()) {
        out.resize(begin);
        return;
    }
    std::reverse(out.begin() + static_cast<std::ptrdiff_t>(begin), out.end());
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
    // The paths of all clips in one buffer: a tick whose tree changed sorts hundreds of them.
    struct Entry {
        std::size_t begin = 0, end = 0;
        std::shared_ptr<MovieClip> clip;
    };
    std::vector<Entry> entries;
    entries.reserve(clips_.size());
    std::vector<int> paths;
    paths.reserve(clips_.size() * 8);
    ChildIndex index;
    auto listed = std::move(clips_);
    clips_.clear();
    for (auto& weak : listed) {
        auto clip = weak.lock();
        if (!clip) continue;
        const std::size_t begin = paths.size();
        if (plays(*clip)) appendDisplayPath(*clip, index, paths);
        if (paths.size() == begin) {
            clip->listedIn_ = 0;
            continue;
        }
        entries.push_back({begin, paths.size(), std::move(clip)});
    }
    // Kept in display order, so a tick whose tree kept its order needs no sorting.
    auto byPath = [&paths](const Entry& a, const Entry& b) {
        return std::lexicographical_compare(paths.begin() + static_cast<std::ptrdiff_t>(a.begin),
                                            paths.begin() + static_cast<std::ptrdiff_t>(a.end),
                                            paths.begin() + static_cast<std::ptrdiff_t>(b.begin),
                                            paths.begin() + static_cast<std::ptrdiff_t>(b.end));
    };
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
