#pragma once

namespace plat {

// A frame to show: RGBA bytes (R, G, B, A in memory), `pitch` bytes per row. Shown opaque over
// black, so premultiplied and straight pixels look the same.
struct PixelView {
    const void* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;
};

}  // namespace plat
