#pragma once

#include <cstddef>
#include <vector>

namespace rt {

class MovieClip;

// Clips that entered a frame and have its actions and script still to run. A clip registers itself
// (also from its constructor, before any handle of it exists) and deregisters when it is destroyed, so
// the queue never reaches a dead clip. Each clip is queued at most once and runs the script of the frame
// it is on when its turn comes.
class ScriptQueue {
public:
    void enqueue(MovieClip& clip);
    void forget(MovieClip& clip);
    // Runs queued scripts, including those queued by the scripts, until none are left.
    void flush();
    bool empty() const;

private:
    std::vector<MovieClip*> pending_;  // null where a clip was forgotten
    bool flushing_ = false;
};

}  // namespace rt
