#include "runtime/LibraryParser.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "runtime/SymbolLibrary.h"
#include "runtime/TextFormat.h"

namespace rt {
namespace {

using json = nlohmann::ordered_json;

class Where {
public:
    Where(const std::string& file, std::string symbol) : file_(&file), symbol_(std::move(symbol)) {}
    Where child(std::string label) const {
        Where w = *this;
        w.child_ = std::move(label);
        return w;
    }
    [[noreturn]] void fail(const std::string& what) const {
        std::string m = *file_ + ": symbol \"" + symbol_ + "\"";
        if (!child_.empty()) m += ": child " + child_;
        throw LibraryError(m + ": " + what);
    }

private:
    const std::string* file_;
    std::string symbol_;
    std::string child_;
};

void allowKeys(const json& obj, std::initializer_list<const char*> allowed, const Where& w, const std::string& what) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool ok = false;
        for (const char* a : allowed) ok = ok || it.key() == a;
        if (!ok) w.fail(what + "unknown key \"" + it.key() + "\"");
    }
}

double number(const json& v, const Where& w, const std::string& what) {
    if (!v.is_number()) w.fail(what + " must be a number");
    double d = v.get<double>();
    if (!std::isfinite(d)) w.fail(what + " must be a finite number");
    return d;
}

int whole(const json& v, const Where& w, const std::string& what) {
    double d = number(v, w, what);
    if (d != std::floor(d) || std::abs(d) > 1e9) w.fail(what + " must be a whole number");
    return static_cast<int>(d);
}

bool boolean(const json& v, const Where& w, const std::string& what) {
    if (!v.is_boolean()) w.fail(what + " must be true or false");
    return v.get<bool>();
}

std::string text(const json& v, const Where& w, const std::string& what) {
    if (!v.is_string()) w.fail(what + " must be a text");
    return v.get<std::string>();
}

std::uint32_t color(const json& v, const Where& w, const std::string& what) {
    auto c = parseColor(text(v, w, what));
    if (!c) w.fail(what + " must be a colour \"#RRGGBB\"");
    return *c;
}

std::vector<double> numbers(const json& v, const Where& w, const std::string& what, std::size_t count, bool atLeast = false) {
    if (!v.is_array() || (atLeast ? v.size() < count : v.size() != count))
        w.fail(what + " must be a list of " + (atLeast ? "at least " : "") + std::to_string(count) + " numbers");
    std::vector<double> out;
    for (const auto& x : v) out.push_back(number(x, w, what));
    return out;
}

void checkFrame(int f, int frames, const Where& w, const std::string& what) {
    if (f < 1 || f > frames) w.fail(what + " " + std::to_string(f) + " is outside frames 1.." + std::to_string(frames));
}

int frameKey(const std::string& key, int frames, const Where& w, const std::string& what) {
    if (key.empty() || key.find_first_not_of("0123456789") != std::string::npos || key.size() > 9)
        w.fail(what + " \"" + key + "\" is not a frame number");
    int f = std::stoi(key);
    checkFrame(f, frames, w, what);
    return f;
}

FrameAction parseAction(const std::string& s, int frames, const Where& w) {
    FrameAction a;
    if (s == "stop") return a;
    if (s == "play") {
        a.kind = FrameAction::Kind::Play;
        return a;
    }
    if (s == "removeSelf") {
        a.kind = FrameAction::Kind::RemoveSelf;
        return a;
    }
    auto colon = s.find(':');
    std::string verb = s.substr(0, colon);
    if (colon != std::string::npos && (verb == "call" || verb == "sound")) {
        a.kind = verb == "call" ? FrameAction::Kind::Call : FrameAction::Kind::Sound;
        a.name = s.substr(colon + 1);
        if (a.name.empty()) w.fail("action \"" + s + "\" has no name");
        return a;
    }
    if (colon == std::string::npos || (verb != "gotoAndStop" && verb != "gotoAndPlay"))
        w.fail("unknown action \"" + s + "\" (stop, play, removeSelf, gotoAndStop:<frame|label>, gotoAndPlay:<frame|label>, "
               "call:<script>, sound:<effect>)");
    a.kind = verb == "gotoAndStop" ? FrameAction::Kind::GotoAndStop : FrameAction::Kind::GotoAndPlay;
    std::string target = s.substr(colon + 1);
    if (target.empty()) w.fail("action \"" + s + "\" has no target");
    if (target.find_first_not_of("0123456789") == std::string::npos && target.size() < 10) {
        a.frame = std::stoi(target);
        checkFrame(a.frame, frames, w, "action \"" + s + "\": frame");
    } else {
        a.label = target;
    }
    return a;
}

// At most one of tint ["#RRGGBB", amount], brightness (-1..1) or colorTransform [rm, gm, bm, ro, go, bo].
std::optional<ColorTransform> parseColour(const json& v, const Where& w, const std::string& what) {
    int given = v.contains("tint") + v.contains("brightness") + v.contains("colorTransform");
    if (given == 0) return std::nullopt;
    if (given > 1) w.fail(what + "takes one of tint, brightness, colorTransform");
    if (v.contains("tint")) {
        const json& t = v["tint"];
        if (!t.is_array() || t.size() != 2) w.fail(what + "tint must be [\"#RRGGBB\", amount]");
        std::uint32_t c = color(t[0], w, what + "tint colour");
        double a = number(t[1], w, what + "tint amount");
        if (a < 0 || a > 1) w.fail(what + "tint amount must lie in 0..1");
        return ColorTransform(1 - a, 1 - a, 1 - a, 1, ((c >> 16) & 0xFF) * a, ((c >> 8) & 0xFF) * a, (c & 0xFF) * a, 0);
    }
    if (v.contains("brightness")) {
        double b = number(v["brightness"], w, what + "brightness");
        if (b < -1 || b > 1) w.fail(what + "brightness must lie in -1..1");
        if (b >= 0) return ColorTransform(1 - b, 1 - b, 1 - b, 1, 255 * b, 255 * b, 255 * b, 0);
        return ColorTransform(1 + b, 1 + b, 1 + b, 1);
    }
    auto n = numbers(v["colorTransform"], w, what + "colorTransform", 6);
    return ColorTransform(n[0], n[1], n[2], 1, n[3], n[4], n[5], 0);
}

constexpr std::initializer_list<const char*> kLookKeys = {"x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha",
                                                          "visible", "tint", "brightness", "colorTransform"};

KeyValues parseLooks(const json& v, const Where& w, const std::string& what) {
    KeyValues k;
    if (v.contains("x")) k.x = number(v["x"], w, what + "x");
    if (v.contains("y")) k.y = number(v["y"], w, what + "y");
    if (v.contains("scale")) k.scaleX = k.scaleY = number(v["scale"], w, what + "scale");
    if (v.contains("scaleX")) k.scaleX = number(v["scaleX"], w, what + "scaleX");
    if (v.contains("scaleY")) k.scaleY = number(v["scaleY"], w, what + "scaleY");
    if (v.contains("rotation")) k.rotation = number(v["rotation"], w, what + "rotation");
    if (v.contains("alpha")) k.alpha = number(v["alpha"], w, what + "alpha");
    if (v.contains("visible")) k.visible = boolean(v["visible"], w, what + "visible");
    k.color = parseColour(v, w, what);
    return k;
}

void allowLookKeys(const json& v, std::initializer_list<const char*> more, const Where& w, const std::string& what) {
    for (auto it = v.begin(); it != v.end(); ++it) {
        bool ok = false;
        for (const char* a : kLookKeys) ok = ok || it.key() == a;
        for (const char* a : more) ok = ok || it.key() == a;
        if (!ok) w.fail(what + "unknown key \"" + it.key() + "\"");
    }
}

KeyValues parseKey(const json& v, const Where& w, const std::string& what) {
    if (!v.is_object()) w.fail(what + " must be an object");
    allowLookKeys(v, {"ease"}, w, what + ": ");
    KeyValues k = parseLooks(v, w, what + " ");
    if (v.contains("ease")) {
        std::string e = text(v["ease"], w, what + " ease");
        if (e == "linear") k.ease = Ease::Linear;
        else if (e == "easeIn") k.ease = Ease::EaseIn;
        else if (e == "easeOut") k.ease = Ease::EaseOut;
        else if (e == "easeInOut") k.ease = Ease::EaseInOut;
        else w.fail(what + " ease must be linear, easeIn, easeOut or easeInOut");
    }
    return k;
}

// A frame given as a number or a label name.
void parseFrameTarget(const json& v, InstanceSetting& s, const Where& w, const std::string& what) {
    if (v.is_string()) {
        s.frameLabel = v.get<std::string>();
        if (s.frameLabel.empty()) w.fail(what + " label is empty");
    } else {
        s.frame = whole(v, w, what);
        if (s.frame < 1) w.fail(what + " must be at least 1");
    }
}

InstanceSetting parseSetting(const std::string& path, const json& v, const Where& w) {
    InstanceSetting s;
    s.where = path;
    s.path = partNames(path);
    if (std::find(s.path.begin(), s.path.end(), "") != s.path.end())
        w.fail("set \"" + path + "\": a path of instance names joined by \".\"");
    std::string what = "set \"" + path + "\"";
    if (v.is_string()) {
        s.text = v.get<std::string>();
        return s;
    }
    if (!v.is_object()) w.fail(what + " must be a text or an object");
    allowLookKeys(v, {"text", "html", "frame", "stop"}, w, what + ": ");
    if (v.contains("text")) s.text = text(v["text"], w, what + " text");
    if (v.contains("html")) s.html = text(v["html"], w, what + " html");
    if (s.text && s.html) w.fail(what + " takes text or html, not both");
    if (v.contains("frame")) parseFrameTarget(v["frame"], s, w, what + " frame");
    if (v.contains("stop")) s.stop = boolean(v["stop"], w, what + " stop");
    s.looks = parseLooks(v, w, what + " ");
    return s;
}

TextSpec parseText(const json& v, const Where& w) {
    if (!v.is_object()) w.fail("text must be an object");
    allowKeys(v, {"w", "h", "size", "color", "font", "align", "bold", "multiline", "wrap", "html", "input", "selectable",
                  "mouse", "autoSize", "value", "comment"},
              w, "text: ");
    TextSpec t;
    if (v.contains("w")) t.width = number(v["w"], w, "text w");
    if (v.contains("h")) t.height = number(v["h"], w, "text h");
    if (v.contains("size")) t.size = whole(v["size"], w, "text size");
    if (t.size < 1) w.fail("text size must be at least 1");
    if (v.contains("color")) t.color = color(v["color"], w, "text color");
    if (v.contains("font")) t.font = text(v["font"], w, "text font");
    if (v.contains("align")) {
        t.align = text(v["align"], w, "text align");
        if (t.align != "left" && t.align != "center" && t.align != "right") w.fail("text align must be left, center or right");
    }
    if (v.contains("bold")) t.bold = boolean(v["bold"], w, "text bold");
    if (v.contains("multiline")) t.multiline = boolean(v["multiline"], w, "text multiline");
    if (v.contains("wrap")) t.wordWrap = boolean(v["wrap"], w, "text wrap");
    if (v.contains("html")) t.html = boolean(v["html"], w, "text html");
    if (v.contains("input")) t.input = boolean(v["input"], w, "text input");
    if (v.contains("selectable")) t.selectable = boolean(v["selectable"], w, "text selectable");
    if (v.contains("mouse")) t.mouseEnabled = boolean(v["mouse"], w, "text mouse");
    if (v.contains("autoSize")) {
        t.autoSize = text(v["autoSize"], w, "text autoSize");
        if (t.autoSize != "none" && t.autoSize != "left" && t.autoSize != "center" && t.autoSize != "right")
            w.fail("text autoSize must be none, left, center or right");
    }
    if (v.contains("value")) t.value = text(v["value"], w, "text value");
    return t;
}

BitmapSpec parseBitmap(const json& v, const Where& w) {
    BitmapSpec b;
    if (v.is_string()) {
        b.name = v.get<std::string>();
    } else if (v.is_object()) {
        allowKeys(v, {"name", "w", "h", "smoothing"}, w, "bitmap: ");
        if (!v.contains("name")) w.fail("bitmap has no name");
        b.name = text(v["name"], w, "bitmap name");
        if (v.contains("w")) b.width = number(v["w"], w, "bitmap w");
        if (v.contains("h")) b.height = number(v["h"], w, "bitmap h");
        if (v.contains("smoothing")) b.smoothing = boolean(v["smoothing"], w, "bitmap smoothing");
    } else {
        w.fail("bitmap must be an asset name or an object");
    }
    if (b.name.empty()) w.fail("bitmap name is empty");
    return b;
}

ShapePart parseShapePart(const json& v, const Where& w) {
    if (!v.is_object()) w.fail("shape must be an object or a list of objects");
    allowKeys(v, {"rect", "circle", "ellipse", "poly", "path", "radius", "fill", "fillAlpha", "line", "lineAlpha", "lineWidth",
                  "caps", "joints", "comment"},
              w, "shape: ");
    ShapePart p;
    int kinds = 0;
    if (v.contains("rect")) p.kind = ShapePart::Kind::Rect, p.numbers = numbers(v["rect"], w, "shape rect", 4), ++kinds;
    if (v.contains("circle")) p.kind = ShapePart::Kind::Circle, p.numbers = numbers(v["circle"], w, "shape circle", 3), ++kinds;
    if (v.contains("ellipse")) p.kind = ShapePart::Kind::Ellipse, p.numbers = numbers(v["ellipse"], w, "shape ellipse", 4), ++kinds;
    if (v.contains("poly")) p.kind = ShapePart::Kind::Polygon, p.numbers = numbers(v["poly"], w, "shape poly", 6, true), ++kinds;
    if (v.contains("path")) p.kind = ShapePart::Kind::Line, p.numbers = numbers(v["path"], w, "shape path", 4, true), ++kinds;
    if (kinds != 1) w.fail("shape needs exactly one of rect, circle, ellipse, poly, path");
    if (p.numbers.size() % 2 != 0 && (p.kind == ShapePart::Kind::Polygon || p.kind == ShapePart::Kind::Line))
        w.fail("shape points must come in x, y pairs");
    if (v.contains("radius")) {
        p.radius = number(v["radius"], w, "shape radius");
        if (p.kind != ShapePart::Kind::Rect) w.fail("shape radius is for rect only");
        p.kind = ShapePart::Kind::RoundRect;
    }
    if (v.contains("fill")) p.fill = color(v["fill"], w, "shape fill");
    if (v.contains("fillAlpha")) p.fillAlpha = number(v["fillAlpha"], w, "shape fillAlpha");
    if (v.contains("line")) p.line = color(v["line"], w, "shape line");
    if (v.contains("lineAlpha")) p.lineAlpha = number(v["lineAlpha"], w, "shape lineAlpha");
    if (v.contains("lineWidth")) p.lineWidth = number(v["lineWidth"], w, "shape lineWidth");
    if (v.contains("caps")) {
        std::string c = text(v["caps"], w, "shape caps");
        if (c == "none") p.caps = CapsStyle::None;
        else if (c == "round") p.caps = CapsStyle::Round;
        else if (c == "square") p.caps = CapsStyle::Square;
        else w.fail("shape caps must be none, round or square");
    }
    if (v.contains("joints")) {
        std::string j = text(v["joints"], w, "shape joints");
        if (j == "round") p.joints = JointStyle::Round;
        else if (j == "bevel") p.joints = JointStyle::Bevel;
        else if (j == "miter") p.joints = JointStyle::Miter;
        else w.fail("shape joints must be round, bevel or miter");
    }
    if (!p.fill && !p.line) w.fail("shape needs a fill or a line colour");
    if (p.kind == ShapePart::Kind::Line && p.fill) w.fail("shape path is a line and takes no fill");
    return p;
}

ChildSpec parseChild(const json& v, std::size_t index, int frames, const Where& sw) {
    Where w = sw.child("#" + std::to_string(index + 1));
    if (!v.is_object()) w.fail("must be an object");
    ChildSpec c;
    if (v.contains("name")) {
        c.name = text(v["name"], w, "name");
        w = sw.child("\"" + c.name + "\"");
    }
    allowLookKeys(v, {"name", "symbol", "text", "bitmap", "shape", "hitbox", "mouseEnabled", "mouseChildren", "mask", "frames",
                      "keys", "frame", "stop", "set", "comment"},
                  w, "");
    int kinds = 0;
    if (v.contains("symbol")) {
        c.kind = ChildSpec::Kind::Symbol, c.symbol = text(v["symbol"], w, "symbol"), ++kinds;
        if (c.symbol.empty()) w.fail("symbol name is empty");
    }
    if (v.contains("text")) c.kind = ChildSpec::Kind::Text, c.text = parseText(v["text"], w), ++kinds;
    if (v.contains("bitmap")) c.kind = ChildSpec::Kind::Bitmap, c.bitmap = parseBitmap(v["bitmap"], w), ++kinds;
    if (v.contains("shape")) {
        c.kind = ChildSpec::Kind::Shape, ++kinds;
        const json& s = v["shape"];
        if (s.is_array()) {
            if (s.empty()) w.fail("shape list is empty");
            for (const auto& part : s) c.shape.push_back(parseShapePart(part, w));
        } else {
            c.shape.push_back(parseShapePart(s, w));
        }
    }
    if (v.contains("hitbox")) {
        auto n = numbers(v["hitbox"], w, "hitbox", 4);
        c.kind = ChildSpec::Kind::HitBox, c.hitBox = {n[0], n[1], n[2], n[3]}, ++kinds;
    }
    if (kinds != 1) w.fail("needs exactly one of symbol, text, bitmap, shape, hitbox");
    if (v.contains("x")) c.x = number(v["x"], w, "x");
    if (v.contains("y")) c.y = number(v["y"], w, "y");
    if (v.contains("scale")) c.scaleX = c.scaleY = number(v["scale"], w, "scale");
    if (v.contains("scaleX")) c.scaleX = number(v["scaleX"], w, "scaleX");
    if (v.contains("scaleY")) c.scaleY = number(v["scaleY"], w, "scaleY");
    if (v.contains("rotation")) c.rotation = number(v["rotation"], w, "rotation");
    if (v.contains("alpha")) c.alpha = number(v["alpha"], w, "alpha");
    if (v.contains("visible")) c.visible = boolean(v["visible"], w, "visible");
    c.color = parseColour(v, w, "");
    if (v.contains("frame") || v.contains("stop")) {
        if (c.kind != ChildSpec::Kind::Symbol) w.fail("frame and stop are for symbol instances");
        InstanceSetting self;
        if (v.contains("frame")) parseFrameTarget(v["frame"], self, w, "frame");
        if (v.contains("stop")) self.stop = boolean(v["stop"], w, "stop");
        c.settings.push_back(std::move(self));
    }
    if (v.contains("set")) {
        const json& set = v["set"];
        if (!set.is_object() || set.empty()) w.fail("set must be an object of path: setting");
        if (c.kind != ChildSpec::Kind::Symbol) w.fail("set is for symbol instances");
        for (auto it = set.begin(); it != set.end(); ++it) c.settings.push_back(parseSetting(it.key(), it.value(), w));
    }
    if (v.contains("mouseEnabled")) c.mouseEnabled = boolean(v["mouseEnabled"], w, "mouseEnabled");
    if (v.contains("mouseChildren")) c.mouseChildren = boolean(v["mouseChildren"], w, "mouseChildren");
    if (v.contains("mask")) c.mask = text(v["mask"], w, "mask");
    if (v.contains("frames")) {
        const json& f = v["frames"];
        if (!f.is_array() || f.size() != 2) w.fail("frames must be [first, last]");
        c.from = whole(f[0], w, "frames first");
        c.to = whole(f[1], w, "frames last");
        checkFrame(c.from, frames, w, "frames first");
        checkFrame(c.to, frames, w, "frames last");
        if (c.to < c.from) w.fail("frames last comes before frames first");
    }
    if (v.contains("keys")) {
        const json& k = v["keys"];
        if (!k.is_object() || k.empty()) w.fail("keys must be an object of frame: values");
        for (auto it = k.begin(); it != k.end(); ++it) {
            int f = frameKey(it.key(), frames, w, "keys frame");
            c.keys[f] = parseKey(it.value(), w, "keys " + it.key());
        }
    }
    return c;
}

}  // namespace

std::shared_ptr<const SymbolDef> parseSymbol(const std::string& name, const json& v, const std::string& file) {
    Where w(file, name);
    if (name.empty()) w.fail("a symbol name is empty");
    if (!v.is_object()) w.fail("must be an object");
    allowKeys(v, {"frames", "labels", "actions", "children", "hitArea", "like", "comment"}, w, "");
    auto def = std::make_shared<SymbolDef>();
    def->name = name;
    def->file = file;
    if (v.contains("like")) def->like = likeOf(v, name, file);
    if (v.contains("frames")) def->frames = whole(v["frames"], w, "frames");
    if (def->frames < 1) w.fail("frames must be at least 1");
    if (def->frames > limits::kMaxFrames) w.fail("frames must be at most " + std::to_string(limits::kMaxFrames));
    if (v.contains("labels")) {
        const json& l = v["labels"];
        if (!l.is_object()) w.fail("labels must be an object of label: frame");
        for (auto it = l.begin(); it != l.end(); ++it) {
            if (it.key().empty()) w.fail("a label name is empty");
            int f = whole(it.value(), w, "label \"" + it.key() + "\" frame");
            checkFrame(f, def->frames, w, "label \"" + it.key() + "\" frame");
            def->labels.push_back({it.key(), f});
        }
        std::stable_sort(def->labels.begin(), def->labels.end(),
                         [](const FrameLabel& a, const FrameLabel& b) { return a.frame < b.frame; });
    }
    if (v.contains("actions")) {
        const json& a = v["actions"];
        if (!a.is_object()) w.fail("actions must be an object of frame: action");
        for (auto it = a.begin(); it != a.end(); ++it) {
            int f = frameKey(it.key(), def->frames, w, "actions frame");
            if (it.value().is_array() && it.value().empty()) continue;  // none: clears a template's actions
            auto& list = def->actions[f];
            if (it.value().is_string()) {
                list.push_back(parseAction(it.value().get<std::string>(), def->frames, w));
            } else if (it.value().is_array()) {
                for (const auto& s : it.value()) list.push_back(parseAction(text(s, w, "action"), def->frames, w));
            } else {
                w.fail("actions of frame " + it.key() + " must be an action or a list of actions");
            }
        }
    }
    if (v.contains("children")) {
        const json& ch = v["children"];
        if (!ch.is_array()) w.fail("children must be a list");
        for (std::size_t i = 0; i < ch.size(); ++i) def->children.push_back(parseChild(ch[i], i, def->frames, w));
    }
    if (v.contains("hitArea")) {
        auto n = numbers(v["hitArea"], w, "hitArea", 4);
        def->hitArea = Rectangle{n[0], n[1], n[2], n[3]};
    }
    // Cross-checks within the symbol.
    for (const auto& [f, list] : def->actions)
        for (const auto& act : list) {
            bool jump = act.kind == FrameAction::Kind::GotoAndPlay || act.kind == FrameAction::Kind::GotoAndStop;
            if (jump && !act.label.empty() && !def->frameOfLabel(act.label))
                w.fail("action at frame " + std::to_string(f) + " goes to unknown label \"" + act.label + "\"");
        }
    for (const auto& c : def->children) {
        if (c.mask.empty()) continue;
        if (c.mask == c.name) w.child("\"" + c.name + "\"").fail("cannot mask itself");
        if (std::none_of(def->children.begin(), def->children.end(), [&](const ChildSpec& o) { return o.name == c.mask; }))
            w.child("\"" + c.name + "\"").fail("mask \"" + c.mask + "\" is not a child of the symbol");
    }
    return def;
}

std::vector<std::pair<std::string, std::shared_ptr<const SymbolSource>>> readLibraryFile(std::string_view text,
                                                                                          const std::string& file) {
    constexpr int kMaxNesting = 64;  // JSON depth; symbols are far shallower
    // Objects keep their keys in order, and each key added looks through the ones before it: a cap keeps
    // a huge object from costing quadratic time, and budgets for the whole file, checked as it is read,
    // keep many large objects from adding up. The shipped files use a few thousand of each.
    constexpr int kMaxKeys = 2048;
    constexpr long kMaxValues = 1L << 18;
    constexpr long kMaxKeyLookups = 1L << 22;
    json doc;
    std::vector<int> keys;
    long values = 0, lookups = 0;
    try {
        doc = json::parse(text.begin(), text.end(), [&](int depth, json::parse_event_t event, json&) {
            if (depth > kMaxNesting) throw LibraryError(file + ": JSON nests deeper than " + std::to_string(kMaxNesting));
            if (event == json::parse_event_t::object_start) keys.push_back(0);
            if (event == json::parse_event_t::object_end && !keys.empty()) keys.pop_back();
            if (event == json::parse_event_t::key && !keys.empty()) {
                if (++keys.back() > kMaxKeys)
                    throw LibraryError(file + ": an object holds more than " + std::to_string(kMaxKeys) + " keys");
                if ((lookups += keys.back()) > kMaxKeyLookups)
                    throw LibraryError(file + ": objects hold too many keys in all (more than " +
                                       std::to_string(kMaxKeyLookups) + " key lookups)");
            }
            if ((event == json::parse_event_t::value || event == json::parse_event_t::object_start ||
                 event == json::parse_event_t::array_start) && ++values > kMaxValues)
                throw LibraryError(file + ": more than " + std::to_string(kMaxValues) + " JSON values");
            return true;
        });
    } catch (const json::exception& e) {
        // Syntax errors and numbers out of range alike.
        throw LibraryError(file + ": not valid JSON: " + e.what());
    }
    if (!doc.is_object()) throw LibraryError(file + ": the file must hold an object of symbol: definition");
    std::vector<std::pair<std::string, std::shared_ptr<const SymbolSource>>> out;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key().rfind("//", 0) == 0) continue;  // a comment entry
        out.emplace_back(it.key(), std::make_shared<const SymbolSource>(std::move(it.value())));
    }
    return out;
}

std::string likeOf(const SymbolSource& v, const std::string& symbol, const std::string& file) {
    if (!v.is_object() || !v.contains("like")) return {};
    Where w(file, symbol);
    std::string base = text(v["like"], w, "like");
    if (base.empty()) w.fail("like names no symbol");
    if (base == symbol) w.fail("cannot be like itself");
    return base;
}

namespace {

bool isKindKey(const std::string& k) {
    return k == "symbol" || k == "text" || k == "bitmap" || k == "shape" || k == "hitbox";
}

// A template child with the derived child's keys laid over it.
void overlayChild(json& base, const json& own) {
    bool ownKind = false;
    for (auto it = own.begin(); it != own.end(); ++it) ownKind = ownKind || isKindKey(it.key());
    for (auto it = own.begin(); it != own.end(); ++it) {
        if (ownKind && isKindKey(it.key()))
            for (const char* k : {"symbol", "text", "bitmap", "shape", "hitbox"})
                if (k != it.key()) base.erase(k);
        json& slot = base[it.key()];
        bool merge = (it.key() == "text" || it.key() == "set") && slot.is_object() && it.value().is_object();
        if (merge) {
            for (auto m = it.value().begin(); m != it.value().end(); ++m) slot[m.key()] = m.value();
        } else {
            slot = it.value();
        }
    }
}

}  // namespace

SymbolSource deriveSource(const SymbolSource& base, const SymbolSource& own) {
    json out = base;
    out.erase("like");
    if (!own.is_object()) return own;  // parseSymbol reports it
    for (auto it = own.begin(); it != own.end(); ++it) {
        const std::string& key = it.key();
        if (key == "like" || key == "comment") continue;
        json& slot = out[key];
        if ((key == "labels" || key == "actions") && slot.is_object() && it.value().is_object()) {
            for (auto m = it.value().begin(); m != it.value().end(); ++m) slot[m.key()] = m.value();
        } else if (key == "children" && slot.is_array() && it.value().is_array()) {
            // The template's children by name (the last of a repeated name, as a search from the front
            // finds): a derived symbol's child is laid over its namesake in one look-up.
            std::unordered_map<std::string, std::size_t> byName;
            auto index = [&](std::size_t i) {
                const json& b = slot[i];
                if (b.is_object() && b.contains("name") && b["name"].is_string()) byName[b["name"].get<std::string>()] = i;
            };
            for (std::size_t i = 0; i < slot.size(); ++i) index(i);
            for (const json& child : it.value()) {
                json* match = nullptr;
                if (child.is_object() && child.contains("name") && child["name"].is_string())
                    if (auto at = byName.find(child["name"].get<std::string>()); at != byName.end()) match = &slot[at->second];
                if (match) {
                    overlayChild(*match, child);
                } else {
                    slot.push_back(child);
                    index(slot.size() - 1);
                }
            }
        } else {
            slot = it.value();
        }
    }
    if (own.contains("like")) out["like"] = own.at("like");
    return out;
}

}  // namespace rt
