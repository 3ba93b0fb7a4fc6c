#pragma once

#include "runtime/DisplayObjectContainer.h"
#include "runtime/MovieClip.h"

namespace mofu::clipwalk {

// Plays (or stops) every timeline clip of the subtree, the container included, depth first from the
// bottom child; clips inside plain containers are reached too.
inline void setPlayingAll(rt::DisplayObjectContainer& container, bool playing) {
    if (auto* clip = container.asMovieClip()) playing ? clip->play() : clip->stop();
    // The count is read again at each step: a script may change the children.
    for (int i = 0; i < container.numChildren(); ++i) {
        auto child = container.getChildAt(i);
        if (auto* c = child ? child->asContainer() : nullptr) setPlayingAll(*c, playing);
    }
}

inline void playAllClips(rt::DisplayObjectContainer& container) { setPlayingAll(container, true); }
inline void stopAllClips(rt::DisplayObjectContainer& container) { setPlayingAll(container, false); }

}  // namespace mofu::clipwalk
