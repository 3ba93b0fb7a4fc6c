/*
 * Runs the frame scripts of queued clips in the order they were queued. A clip stores the index of
 * its entry in the pending list, so forget can null that entry without a search or a shift of the
 * others. flush walks the list by index, which stays valid while scripts append to it.
 */
#include "runtime/ScriptQueue.h"

#include <algorithm>

#include "runtime/Diagnostics.h"
#include "runtime/MovieClip.h"

namespace rt {
namespace {

// A script that sends its clip to a frame whose script sends it back would loop for ever.
constexpr std::size_t kMaxScriptsPerFlush = 100000;

}  // namespace

void ScriptQueue::enqueue(MovieClip& clip) {
    if (clip.queueSlot_ >= 0) return;
    clip.queueSlot_ = static_cast<long>(pending_.size());
    pending_.push_back(&clip);
}

void ScriptQueue::forget(MovieClip& clip) {
    if (clip.queueSlot_ < 0) return;
    auto slot = static_cast<std::size_t>(clip.queueSlot_);
    if (slot < pending_.size() && pending_[slot] == &clip) pending_[slot] = nullptr;
    clip.queueSlot_ = -1;
}

bool ScriptQueue::empty() const {
    return std::all_of(pending_.begin(), pending_.end(), [](MovieClip* c) { return c == nullptr; });
}

void ScriptQueue::flush() {
    // A script may call flush itself; the outer loop already reaches whatever it queued.
    if (flushing_) return;
    flushing_ = true;
    std::size_t ran = 0;
    std::size_t i = 0;
    // Leaves the queue consistent even when a script throws.
    struct Done {
        ScriptQueue& q;
        std::size_t& i;
        ~Done() {
            for (; i < q.pending_.size(); ++i)
                if (q.pending_[i]) q.pending_[i]->queueSlot_ = -1;
            q.pending_.clear();
            q.flushing_ = false;
        }
    } done{*this, i};
    for (; i < pending_.size(); ++i) {
        MovieClip* clip = pending_[i];
        if (!clip) continue;
        // Both sides are cleared before the script runs, so the script can queue its own clip
        // again.
        pending_[i] = nullptr;
        clip->queueSlot_ = -1;
        if (++ran > kMaxScriptsPerFlush) {
            warn("ScriptQueue", "flush @ frame scripts keep sending clips to new frames; stopped");
            break;
        }
        clip->runFrameScripts();
    }
}

}  // namespace rt
