/*
 * Implements the placement, colour, mask, bounds and hit queries shared by the nodes of the
 * display tree. Transforms are stored per object and combined on demand by walking the weak parent
 * links upwards, so there is no cached value to refresh after a move. Bounds queries build a
 * matrix to the wanted space and pass it to the virtual boundsWith, which here covers the object's
 * own content only.
 */
#include "runtime/DisplayObject.h"

#include <cmath>
#include <numbers>

#include "runtime/DisplayObjectContainer.h"
#include "runtime/HitTest.h"
#include "runtime/Stage.h"

namespace rt {

DisplayObject::~DisplayObject() {
    // The mask may outlive this object, so its raw back pointer is cleared, but only if another
    // object has not taken the mask over since.
    if (mask_ && mask_->maskOf_ == this) mask_->maskOf_ = nullptr;
}

void DisplayObject::setRotation(double degrees) {
    // Infinity and NaN would leave NaN in the rotation, so the old angle stays.
    if (!std::isfinite(degrees)) return;
    double r = std::fmod(degrees, 360.0);
    // fmod keeps the sign, so both ends need folding: 270 becomes -90 and -270 becomes 90.
    if (r > 180) r -= 360;
    if (r < -180) r += 360;
    rotation_ = r;
}

void DisplayObject::setMatrix(const Matrix& m) {
    x_ = m.tx;
    y_ = m.ty;
    scaleX_ = std::hypot(m.a, m.b);
    scaleY_ = std::hypot(m.c, m.d);
    // Lengths lose the sign, so a mirrored matrix is expressed through scaleY alone. With a = -1
    // and d = 1 the result is scaleX 1, scaleY -1 and rotation 180. Skew has no field to go to and
    // is lost.
    if (m.determinant() < 0) scaleY_ = -scaleY_;
    // With a zero x axis the angle has to come from the y axis.
    rotation_ = (scaleX_ != 0 ? std::atan2(m.b, m.a) : std::atan2(-m.c, m.d)) * 180 / std::numbers::pi;
}

Matrix DisplayObject::concatenatedMatrix() const {
    Matrix m = matrix();
    for (auto p = parent(); p; p = p->parent()) m = m.concat(p->matrix());
    return m;
}

ColorTransform DisplayObject::concatenatedColorTransform() const {
    ColorTransform ct = color_;
    for (auto p = parent(); p; p = p->parent()) ct = ct.concat(p->color_);
    return ct;
}

void DisplayObject::setMask(std::shared_ptr<DisplayObject> mask) {
    if (mask.get() == this) return;
    // The old mask is unmarked before the new one is marked, so setting the same mask again leaves
    // it marked.
    if (mask_ && mask_->maskOf_ == this) mask_->maskOf_ = nullptr;
    mask_ = std::move(mask);
    if (mask_) mask_->maskOf_ = this;
}

std::shared_ptr<Stage> DisplayObject::stage() const {
    // Without a shared handle to this object, as during its constructor, the answer is null even
    // if a parent is set.
    std::shared_ptr<const EventDispatcher> top = weak_from_this().lock();
    if (!top) return nullptr;
    const DisplayObject* at = this;
    while (auto p = at->parent_.lock()) {
        at = p.get();
        // Keeps the ancestor alive while the plain pointer refers to it.
        top = std::move(p);
    }
    if (!at->asStage()) return nullptr;
    return std::static_pointer_cast<Stage>(std::const_pointer_cast<EventDispatcher>(top));
}

bool DisplayObject::onStage() const {
    // Each ancestor stays owned by its own parent while we walk, so a plain pointer suffices between locks.
    const DisplayObject* at = this;
    while (auto p = at->parent_.lock()) at = p.get();
    return at->asStage() != nullptr;
}

void DisplayObject::removeFromParent() {
    if (auto p = parent()) p->removeChild(this);
}

std::optional<Rectangle> DisplayObject::contentBounds(const Matrix&, bool) const { return std::nullopt; }

bool DisplayObject::hitContent(Point) const { return false; }

std::optional<Rectangle> DisplayObject::boundsWith(const Matrix& m, bool withStrokes) const {
    return contentBounds(m, withStrokes);
}

namespace {

Matrix toSpace(const DisplayObject& from, const DisplayObject* space) {
    Matrix m = from.concatenatedMatrix();
    // Goes up to the top of this object's tree, then down into the target's space through the
    // inverse.
    if (space) m = m.concat(space->concatenatedMatrix().inverted());
    return m;
}

}  // namespace

Rectangle DisplayObject::getBounds(const DisplayObject* space) const {
    Matrix m = toSpace(*this, space);
    // An empty object yields a zero-sized rectangle at its origin in the target space.
    return boundsWith(m, true).value_or(Rectangle{m.tx, m.ty, 0, 0});
}

Rectangle DisplayObject::getRect(const DisplayObject* space) const {
    Matrix m = toSpace(*this, space);
    return boundsWith(m, false).value_or(Rectangle{m.tx, m.ty, 0, 0});
}

double DisplayObject::width() const { return boundsWith(matrix(), true).value_or(Rectangle{}).width; }

double DisplayObject::height() const { return boundsWith(matrix(), true).value_or(Rectangle{}).height; }

void DisplayObject::setWidth(double w) {
    // Measured without this object's own scale or rotation: content 50 wide set to 100 gets scaleX
    // 2, whatever the scale was before. Zero-width content is skipped, as it would divide by zero.
    double local = boundsWith(Matrix(), true).value_or(Rectangle{}).width;
    if (local > 0 && std::isfinite(w)) scaleX_ = w / local;
}

void DisplayObject::setHeight(double h) {
    double local = boundsWith(Matrix(), true).value_or(Rectangle{}).height;
    if (local > 0 && std::isfinite(h)) scaleY_ = h / local;
}

bool DisplayObject::fromParent(Point p, Point& local) const {
    // Without rotation the inverse is a subtraction and a division: x 10 and scale 2 take 30 to
    // 10. On failure the output point is left unchanged.
    if (rotation_ == 0) {
        if (scaleX_ == 0 || scaleY_ == 0) return false;
        local = {(p.x - x_) / scaleX_, (p.y - y_) / scaleY_};
        return true;
    }
    Matrix m = matrix();
    if (!m.invertible()) return false;
    local = m.inverted().transformPoint(p);
    return true;
}

Point DisplayObject::localToGlobal(Point local) const { return concatenatedMatrix().transformPoint(local); }

Point DisplayObject::globalToLocal(Point global) const {
    return concatenatedMatrix().inverted().transformPoint(global);
}

double DisplayObject::mouseX() const {
    auto s = stage();
    return s ? globalToLocal(s->pointer()).x : 0;
}

double DisplayObject::mouseY() const {
    auto s = stage();
    return s ? globalToLocal(s->pointer()).y : 0;
}

bool DisplayObject::hitTestPoint(double stageX, double stageY, bool shapeFlag) const {
    // The box is aligned to the stage axes, so the empty corners around a rotated object count as
    // hits.
    if (!shapeFlag) return getBounds(nullptr).contains(stageX, stageY);
    return hit::onShape(*this, {stageX, stageY}, true);
}

}  // namespace rt
