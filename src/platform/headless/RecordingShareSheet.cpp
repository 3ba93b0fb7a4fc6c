/*
 * Logs shared content, or throws a prepared error once, and passes queued reports to the listener
 * in poll().
 */
#include "platform/headless/RecordingShareSheet.h"

#include <stdexcept>

namespace plat {

void RecordingShareSheet::share(const ShareContent& content) {
    if (nextError_) {
        std::string error = std::move(*nextError_);
        // Cleared before the throw, so the following share succeeds again.
        nextError_.reset();
        throw std::runtime_error(error);
    }
    shared_.push_back(content);
}

void RecordingShareSheet::poll() {
    auto batch = std::move(queued_);
    queued_.clear();
    for (auto& r : batch)
        if (listener_) {
            auto listener = listener_;
            listener(r);
        }
}

}  // namespace plat
