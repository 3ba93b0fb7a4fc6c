#pragma once

#include <memory>

#include "runtime/DisplayObjectContainer.h"
#include "runtime/Graphics.h"

namespace rt {

// A container that takes pointer input and has its own vector drawing below its children.
class Sprite : public DisplayObjectContainer {
public:
    Sprite() = default;
    ~Sprite() override;

    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }
    const Graphics* graphicsOrNull() const override { return &graphics_; }

    // Another object whose shape is this sprite's pointer area in place of its own drawing (the children
    // still take hits). The hit-area object may be invisible; it never receives pointer input itself.
    std::shared_ptr<DisplayObject> hitArea() const { return hitArea_; }
    void setHitArea(std::shared_ptr<DisplayObject> area);
    const DisplayObject* hitAreaOrNull() const override { return hitArea_.get(); }

    bool isInteractive() const override { return true; }
    const char* kindName() const override { return "Sprite"; }
    std::optional<Rectangle> contentBounds(const Matrix& m, bool withStrokes) const override;
    bool hitContent(Point local) const override;

private:
    Graphics graphics_;
    std::shared_ptr<DisplayObject> hitArea_;
};

// A leaf with a vector drawing; it takes no pointer input itself.
class Shape : public DisplayObject {
public:
    Shape() = default;
    Graphics& graphics() { return graphics_; }
    const Graphics& graphics() const { return graphics_; }
    const Graphics* graphicsOrNull() const override { return &graphics_; }
    const char* kindName() const override { return "Shape"; }
    std::optional<Rectangle> contentBounds(const Matrix& m, bool withStrokes) const override;
    bool hitContent(Point local) const override;

private:
    Graphics graphics_;
};

}  // namespace rt
