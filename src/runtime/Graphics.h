#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "runtime/Matrix.h"
#include "runtime/Point.h"
#include "runtime/Rectangle.h"

namespace rt {

enum class CapsStyle { None, Round, Square };
enum class JointStyle { Round, Bevel, Miter };

struct FillStyle {
    std::uint32_t color = 0;  // 0xRRGGBB
    double alpha = 1;
};

struct LineStyle {
    double thickness = 1;  // 0 draws a hairline one pixel wide
    std::uint32_t color = 0;
    double alpha = 1;
    CapsStyle caps = CapsStyle::Round;
    JointStyle joints = JointStyle::Round;
    double miterLimit = 3;
};

// A flattened piece of the drawing, painted in list order. A fill item's contours are filled by the
// even-odd rule (open contours close back to their start); a line item's paths are stroked with its style.
struct GraphicsItem {
    std::optional<FillStyle> fill;
    std::optional<LineStyle> line;
    struct Path {
        std::vector<Point> points;
        bool closed = false;
    };
    std::vector<Path> paths;
};

// A vector drawing as a command list: fills, lines with caps and joins, rectangles (also rounded),
// circles, ellipses, straight and quadratic segments. Curves are flattened as they are drawn, finely
// enough for the stage's scale; the flattened items are what renderers paint and what hit tests use.
// A fill's outline is drawn above the fill, as it was drawn after it.
class Graphics {
public:
    void clear();
    void beginFill(std::uint32_t rgb, double alpha = 1);
    void endFill();
    // A thickness that is not a number or is negative switches lines off.
    void lineStyle(double thickness, std::uint32_t rgb = 0, double alpha = 1, CapsStyle caps = CapsStyle::Round,
                   JointStyle joints = JointStyle::Round, double miterLimit = 3);
    void lineStyleNone();
    void moveTo(double x, double y);
    void lineTo(double x, double y);
    void curveTo(double controlX, double controlY, double anchorX, double anchorY);
    void drawRect(double x, double y, double w, double h);
    // Corners are quarter ellipses ellipseWidth x ellipseHeight (height defaults to width).
    void drawRoundRect(double x, double y, double w, double h, double ellipseWidth, double ellipseHeight = -1);
    void drawCircle(double x, double y, double radius);
    void drawEllipse(double x, double y, double w, double h);

    const std::vector<GraphicsItem>& items() const;
    bool empty() const;
    // Increases with every change, for renderers that cache.
    std::uint64_t version() const { return version_; }

    // Bounds in the drawing's own space, or transformed by m; strokes add half their thickness.
    std::optional<Rectangle> bounds(const Matrix& m, bool withStrokes = true) const;
    // Whether the point (drawing space) lies on a fill or a stroke.
    bool hitTest(Point p) const;

private:
    void flushFill();
    void addToStroke(Point p, bool startNew);
    void closedShape(std::vector<Point> pts);
    GraphicsItem& fillItem();
    void touch() {
        ++version_;
        cacheValid_ = false;
    }

    std::vector<GraphicsItem> items_;
    std::optional<FillStyle> fill_;
    std::optional<LineStyle> line_;
    std::size_t fillIndex_ = 0;   // index of the open fill item in items_
    bool fillOpen_ = false;
    bool strokeOpen_ = false;      // items_.back() is the line item being drawn
    bool strokeNewPath_ = false;   // the next segment starts a new path in it
    bool fillNewContour_ = false;  // the next segment starts a new contour in the open fill
    Point pen_;
    Point subpathStart_;
    std::uint64_t version_ = 0;
    // The local bounds with strokes, for a quick miss in hit tests.
    mutable std::optional<Rectangle> boundsCache_;
    mutable bool cacheValid_ = false;
};

}  // namespace rt
