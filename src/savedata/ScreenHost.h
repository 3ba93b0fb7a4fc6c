#pragma once

#include <functional>
#include <memory>

namespace rt {
class DisplayObjectContainer;
}

namespace mofu {

// What a full-screen piece of the store (its message overlay, the transfer popup) needs of the document
// object: where to stand and the visible size. Held weakly, since the piece may outlive it.
struct ScreenHost {
    std::weak_ptr<rt::DisplayObjectContainer> parent;
    std::function<int()> displayWidth;
    std::function<int()> displayHeight;
};

}  // namespace mofu
