#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/ColorTransform.h"
#include "runtime/Graphics.h"
#include "runtime/Rectangle.h"

namespace rt {

// Ceilings on what one library may ask for, so that bad data is refused at load and never exhausts memory.
namespace limits {
constexpr int kMaxFrames = 10000;        // frames of one symbol
constexpr int kMaxDepth = 32;            // symbols nested in symbols
constexpr long kMaxObjects = 20000;      // display objects one create() builds
constexpr int kMaxLikeChain = 16;        // templates of templates
constexpr long kMaxTemplateChildren = 20000;  // children of all derived symbols together
}  // namespace limits

struct FrameLabel {
    std::string name;
    int frame = 1;
};

// A frame action of the library's data: "stop", "play", "gotoAndStop:<frame|label>",
// "gotoAndPlay:<frame|label>", "removeSelf", "call:<script>", "sound:<effect>".
struct FrameAction {
    enum class Kind { Stop, Play, GotoAndStop, GotoAndPlay, RemoveSelf, Call, Sound };
    Kind kind = Kind::Stop;
    int frame = 0;      // the goto target when given by number
    std::string label;  // the goto target when given by label
    std::string name;   // the script of Call, the effect of Sound
};

// How a keyed value moves from one key to the next; the key where the tween starts gives it.
enum class Ease { Linear, EaseIn, EaseOut, EaseInOut };

// Looks of a child at one keyframe or set on an instance; missing values are left alone (or, in keys,
// taken from neighbouring keys). `color` replaces the colour part of the transform; alpha stays `alpha`.
struct KeyValues {
    std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
    std::optional<bool> visible;
    std::optional<ColorTransform> color;
    Ease ease = Ease::Linear;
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

// A setting an instance makes on itself or on a part inside it, without a symbol of its own.
struct InstanceSetting {
    std::vector<std::string> path;   // instance names below the instance; empty = the instance itself
    std::string where;               // the path as written, for messages
    std::optional<std::string> text;  // plain text of a text field
    std::optional<std::string> html;  // markup of a text field
    int frame = 0;                   // the frame to show (0 = unchanged) ...
    std::string frameLabel;          // ... or the label of it
    std::optional<bool> stop;        // stands still (true) or plays (false)
    KeyValues looks;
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
    std::optional<ColorTransform> color;
    std::optional<bool> mouseEnabled, mouseChildren;
    std::string mask;    // the instance name of a sibling that masks this child
    int from = 1;        // present from this frame
    int to = 0;          // to this frame (0 = the last)
    std::map<int, KeyValues> keys;
    std::vector<InstanceSetting> settings;  // applied in order once the instance is built
};

// The keyed looks at one frame: each value held before its first key and after its last, tweened in
// between by the ease of the key the tween starts from; visibility held from one key to the next.
KeyValues keyedValuesAt(const std::map<int, KeyValues>& keys, int frame);

// The instance names of a part path, joined by "." or "/" ("_mc.title_text"); empty names stay, as "".
std::vector<std::string> partNames(std::string_view path);

// Where the value of an ease lies at t in 0..1.
double eased(Ease ease, double t);

// An editor-drawn clip: its frames, labels, frame actions and timeline children.
struct SymbolDef {
    std::string name;
    std::string file;  // the library file it came from, for messages
    std::string like;  // the template it was made from ("" when none)
    int frames = 1;
    std::vector<FrameLabel> labels;  // in frame order
    std::map<int, std::vector<FrameAction>> actions;
    std::vector<ChildSpec> children;  // bottom to top
    std::optional<Rectangle> hitArea;  // the clip's own pointer area, in place of its drawing

    const ChildSpec* child(std::string_view name) const;
    int frameOfLabel(std::string_view label) const;
};

}  // namespace rt
