#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace rt {

class DisplayObject;
class MovieClip;

// The multi-frame clips that play on the stage, so a tick advances those without walking the whole tree.
// Clips are held weakly and listed when they start playing on the stage or come onto it; one that stops,
// leaves the stage or is destroyed is dropped at the next collect.
class PlayingClips {
public:
    PlayingClips();
    // Lists the clip when it plays, has more than one frame and is on the stage.
    void note(MovieClip& clip);
    // Lists every playing clip of a subtree that has just come onto the stage.
    void noteSubtree(DisplayObject& root);
    // The listed clips that still play on the stage, in display order (parents before children).
    std::vector<std::shared_ptr<MovieClip>> collect();
    std::size_t size() const { return clips_.size(); }

private:
    void list(MovieClip& clip);

    std::uint64_t serial_;
    std::vector<std::weak_ptr<MovieClip>> clips_;
    // The tree epoch and list length at the last sorting collect.
    std::uint64_t sortedEpoch_ = ~std::uint64_t{0};
    std::size_t sortedCount_ = 0;
};

}  // namespace rt
