#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/ColorTransform.h"
#include "runtime/EventDispatcher.h"
#include "runtime/Matrix.h"
#include "runtime/Point.h"
#include "runtime/Rectangle.h"

namespace rt {

class Bitmap;
class DisplayObjectContainer;
class Graphics;
class MovieClip;
class Sprite;
class Stage;
class TextField;

// A node of the display tree. Objects are held by std::shared_ptr; a child knows its parent through a
// weak handle. Properties follow the phone runtime: x, y, scaleX, scaleY, rotation in degrees, alpha
// (the alpha multiplier of the colour transform), visible, and sizes measured in the parent's space.
// An object added to a container inside a constructor gets its parent handle once the container itself
// is added somewhere (or built by the symbol library), since no handle of an object exists before its
// constructor returns.
class DisplayObject : public EventDispatcher {
public:
    ~DisplayObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    double x() const { return x_; }
    double y() const { return y_; }
    void setX(double v) { x_ = v; }
    void setY(double v) { y_ = v; }
    void setPosition(double px, double py) { x_ = px, y_ = py; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    void setScaleX(double v) { scaleX_ = v; }
    void setScaleY(double v) { scaleY_ = v; }
    void setScale(double v) { scaleX_ = scaleY_ = v; }
    // Degrees, kept within -180..180 as the phone runtime reports them.
    double rotation() const { return rotation_; }
    void setRotation(double degrees);
    double alpha() const { return color_.alphaMultiplier; }
    void setAlpha(double v) { color_.alphaMultiplier = v; }
    bool visible() const { return visible_; }
    void setVisible(bool v) { visible_ = v; }

    // The size of the object's bounds in its parent's space (scaled and rotated). Setting one changes the
    // scale so that the unscaled size fits; an empty object keeps its scale.
    double width() const;
    double height() const;
    virtual void setWidth(double w);
    virtual void setHeight(double h);

    // The local transform built from x, y, scale and rotation; setting it decomposes the matrix.
    Matrix matrix() const { return Matrix::compose(scaleX_, scaleY_, rotation_, x_, y_); }
    void setMatrix(const Matrix& m);
    // From this object's space to the stage (or to the top of its tree when it is not on a stage).
    Matrix concatenatedMatrix() const;

    ColorTransform colorTransform() const { return color_; }
    // Replaces the whole transform, alpha multiplier included.
    void setColorTransform(const ColorTransform& ct) { color_ = ct; }
    // The transform the renderer applies: this object's, then each ancestor's up to the stage.
    ColorTransform concatenatedColorTransform() const;

    // The object that clips this one (drawn only where the mask's shape is), or null. A mask is not drawn
    // itself and takes no pointer input; it may be moved, scaled and rotated freely.
    const std::shared_ptr<DisplayObject>& mask() const { return mask_; }
    void setMask(std::shared_ptr<DisplayObject> mask);
    bool isMask() const { return maskOf_ != nullptr; }
    bool isHitArea() const { return hitAreaOf_ != nullptr; }

    // Whether the object itself receives pointer events (only interactive objects ever do: sprites, clips,
    // text fields and the stage; shapes and bitmaps count towards their parent's area).
    bool mouseEnabled() const { return mouseEnabled_; }
    void setMouseEnabled(bool v) { mouseEnabled_ = v; }
    virtual bool isInteractive() const { return false; }

    std::shared_ptr<DisplayObjectContainer> parent() const { return parent_.lock(); }
    // The stage this object is on, or null when it is not on one.
    std::shared_ptr<Stage> stage() const;
    bool onStage() const;
    void removeFromParent();

    // Bounds of the object and its descendants in another object's space; null means the stage's space.
    // getRect leaves out the width of lines.
    Rectangle getBounds(const DisplayObject* targetSpace) const;
    Rectangle getRect(const DisplayObject* targetSpace) const;
    Rectangle getBounds(const std::shared_ptr<DisplayObject>& space) const { return getBounds(space.get()); }
    Rectangle getRect(const std::shared_ptr<DisplayObject>& space) const { return getRect(space.get()); }

    // A point of the parent's space in this object's space; false when the object is scaled to nothing.
    bool fromParent(Point parentPoint, Point& local) const;
    Point localToGlobal(Point local) const;
    Point globalToLocal(Point global) const;
    // The pointer's position in this object's space (the last known position when it is up).
    double mouseX() const;
    double mouseY() const;

    // Whether a stage point lies within the bounds (shapeFlag false) or on the drawn shape of the object
    // or its visible descendants (shapeFlag true), honouring masks.
    bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;

    // Kind queries for tree walks (cheaper and clearer than casts).
    virtual DisplayObjectContainer* asContainer() { return nullptr; }
    virtual const DisplayObjectContainer* asContainer() const { return nullptr; }
    virtual MovieClip* asMovieClip() { return nullptr; }
    virtual const MovieClip* asMovieClip() const { return nullptr; }
    virtual TextField* asTextField() { return nullptr; }
    virtual const TextField* asTextField() const { return nullptr; }
    virtual Bitmap* asBitmap() { return nullptr; }
    virtual const Bitmap* asBitmap() const { return nullptr; }
    virtual Stage* asStage() { return nullptr; }
    virtual const Stage* asStage() const { return nullptr; }
    // The vector drawing of a shape, sprite or clip.
    virtual const Graphics* graphicsOrNull() const { return nullptr; }
    // The object that stands in for this one's own area in pointer hit tests (sprites and clips).
    virtual const DisplayObject* hitAreaOrNull() const { return nullptr; }
    // "Shape", "Sprite", "MovieClip", "Bitmap", "TextField", "Stage".
    virtual const char* kindName() const = 0;

    // This object as a shared pointer of the given type (null during its constructor or on a type mismatch).
    template <class T = DisplayObject>
    std::shared_ptr<T> self() {
        return std::dynamic_pointer_cast<T>(weak_from_this().lock());
    }
    template <class T = DisplayObject>
    std::shared_ptr<const T> self() const {
        return std::dynamic_pointer_cast<const T>(weak_from_this().lock());
    }

    // Bounds of the object's own content (not its children), transformed by m; used by bounds and renderers.
    virtual std::optional<Rectangle> contentBounds(const Matrix& m, bool withStrokes) const;
    // Whether a point in this object's space lies on its own content.
    virtual bool hitContent(Point local) const;
    // Bounds of the content and the descendants, transformed by m.
    virtual std::optional<Rectangle> boundsWith(const Matrix& m, bool withStrokes) const;

protected:
    DisplayObject() = default;

private:
    friend class DisplayObjectContainer;
    friend class Sprite;

    std::string name_;
    double x_ = 0, y_ = 0, scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    bool visible_ = true;
    bool mouseEnabled_ = true;
    ColorTransform color_;
    std::shared_ptr<DisplayObject> mask_;
    // Identity only (never followed): the object this one masks or is the hit area of. The owner holds
    // this object strongly and clears the mark when it lets go or dies.
    const DisplayObject* maskOf_ = nullptr;
    const DisplayObject* hitAreaOf_ = nullptr;
    std::weak_ptr<DisplayObjectContainer> parent_;
    bool inContainer_ = false;
};

}  // namespace rt
