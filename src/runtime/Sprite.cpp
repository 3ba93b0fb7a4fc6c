/*
 * Keeps the link between a sprite and its hit area in step on both sides: the sprite shares
 * ownership of the area, and the area points back at the sprite.
 */
#include "runtime/Sprite.h"

namespace rt {

Sprite::~Sprite() {
    if (hitArea_ && hitArea_->hitAreaOf_ == this) hitArea_->hitAreaOf_ = nullptr;
}

void Sprite::setHitArea(std::shared_ptr<DisplayObject> area) {
    if (area.get() == this) return;
    // Another sprite may have claimed the same area since; its link must stay.
    if (hitArea_ && hitArea_->hitAreaOf_ == this) hitArea_->hitAreaOf_ = nullptr;
    hitArea_ = std::move(area);
    if (hitArea_) hitArea_->hitAreaOf_ = this;
}

std::optional<Rectangle> Sprite::contentBounds(const Matrix& m, bool withStrokes) const {
    return graphics_.bounds(m, withStrokes);
}

bool Sprite::hitContent(Point local) const { return graphics_.hitTest(local); }

std::optional<Rectangle> Shape::contentBounds(const Matrix& m, bool withStrokes) const {
    return graphics_.bounds(m, withStrokes);
}

bool Shape::hitContent(Point local) const { return graphics_.hitTest(local); }

}  // namespace rt
