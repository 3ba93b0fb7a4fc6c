#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/Graphics.h"
#include "runtime/Rectangle.h"

namespace rt {

struct FrameLabel {
    std::string name;
    int frame = 1;
};

// A frame action of the library's data: "stop", "play", "gotoAndStop:<frame|label>",
// "gotoAndPlay:<frame|label>", "removeSelf".
struct FrameAction {
    enum class Kind { Stop, Play, GotoAndStop, GotoAndPlay, RemoveSelf };
    Kind kind = Kind::Stop;
    int frame = 0;      // the goto target when given by number
    std::string label;  // the goto target when given by label
};

// Transform values of a child at one keyframe; missing values are taken from neighbouring keys.
struct KeyValues {
    std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
    std::optional<bool> visible;
};

struct TextSpec {
    double width = 100, height = 30;
    int size = 24;
    std::uint32_t color = 0x000000;
    std::string font = "_ゴシック";
    std::string align = "left";  // left, center, right
    bool bold = false;
    bool multiline = true;
    bool wordWrap = false;
    bool html = false;           // the default text is markup
    bool input = false;
    bool selectable = false;
    bool mouseEnabled = false;   // texts take no taps unless asked to
    std::string autoSize = "none";
    std::string value;           // the default text
};

struct BitmapSpec {
    std::string name;  // the asset name the bitmap provider resolves
    std::optional<double> width, height;  // scales the picture to this size when given
    bool smoothing = true;
};

// One drawn primitive of a shape child.
struct ShapePart {
    enum class Kind { Rect, RoundRect, Circle, Ellipse, Polygon, Line };
    Kind kind = Kind::Rect;
    std::vector<double> numbers;  // rect/ellipse: x y w h; circle: cx cy r; polygon/line: x1 y1 x2 y2 ...
    double radius = 0;            // corner radius of a round rectangle
    std::optional<std::uint32_t> fill;
    double fillAlpha = 1;
    std::optional<std::uint32_t> line;
    double lineAlpha = 1;
    double lineWidth = 2;
    CapsStyle caps = CapsStyle::Round;
    JointStyle joints = JointStyle::Round;
};

struct ChildSpec {
    enum class Kind { Symbol, Text, Bitmap, Shape, HitBox };
    Kind kind = Kind::Symbol;
    std::string name;
    std::string symbol;  // Kind::Symbol
    TextSpec text;       // Kind::Text
    BitmapSpec bitmap;   // Kind::Bitmap
    std::vector<ShapePart> shape;  // Kind::Shape
    Rectangle hitBox;    // Kind::HitBox: an undrawn area that takes hits
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    bool visible = true;
    std::optional<bool> mouseEnabled, mouseChildren;
    std::string mask;    // the instance name of a sibling that masks this child
    int from = 1;        // present from this frame
    int to = 0;          // to this frame (0 = the last)
    std::map<int, KeyValues> keys;
    // The keyed values resolved for every frame (index 0 = frame 1); empty without keys.
    std::vector<KeyValues> keyTable;
};

// Values of the keys at every frame 1..frames: each property held before its first key and after its
// last, linear in between; visibility held from one key to the next.
std::vector<KeyValues> resolveKeys(const std::map<int, KeyValues>& keys, int frames);

// An editor-drawn clip: its frames, labels, frame actions and timeline children.
struct SymbolDef {
    std::string name;
    std::string file;  // the library file it came from, for messages
    int frames = 1;
    std::vector<FrameLabel> labels;  // in frame order
    std::map<int, std::vector<FrameAction>> actions;
    std::vector<ChildSpec> children;  // bottom to top
    std::optional<Rectangle> hitArea;  // the clip's own pointer area, in place of its drawing
};

}  // namespace rt
