#include "runtime/LibraryParser.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <set>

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
    if (colon == std::string::npos || (verb != "gotoAndStop" && verb != "gotoAndPlay"))
        w.fail("unknown action \"" + s + "\" (stop, play, removeSelf, gotoAndStop:<frame|label>, gotoAndPlay:<frame|label>)");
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

KeyValues parseKey(const json& v, const Where& w, const std::string& what) {
    if (!v.is_object()) w.fail(what + " must be an object");
    allowKeys(v, {"x", "y", "scale", "scaleX", "scaleY", "rotation", "alpha", "visible"}, w, what + ": ");
    KeyValues k;
    if (v.contains("x")) k.x = number(v["x"], w, what + " x");
    if (v.contains("y")) k.y = number(v["y"], w, what + " y");
    if (v.contains("scale")) k.scaleX = k.scaleY = number(v["scale"], w, what + " scale");
    if (v.contains("scaleX")) k.scaleX = number(v["scaleX"], w, what + " scaleX");
    if (v.contains("scaleY")) k.scaleY = number(v["scaleY"], w, what + " scaleY");
    if (v.contains("rotation")) k.rotation = number(v["rotation"], w, what + " rotation");
    if (v.contains("alpha")) k.alpha = number(v["alpha"], w, what + " alpha");
    if (v.contains("visible")) k.visible = boolean(v["visible"], w, what + " visible");
    return k;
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
    allowKeys(v, {"name", "symbol", "text", "bitmap", "shape", "hitbox", "x", "y", "scale", "scaleX", "scaleY", "rotation",
                  "alpha", "visible", "mouseEnabled", "mouseChildren", "mask", "frames", "keys", "comment"},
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
        c.keyTable = resolveKeys(c.keys, frames);
    }
    return c;
}

std::shared_ptr<const SymbolDef> parseSymbol(const std::string& name, const json& v, const std::string& file) {
    Where w(file, name);
    if (name.empty()) w.fail("a symbol name is empty");
    if (!v.is_object()) w.fail("must be an object");
    allowKeys(v, {"frames", "labels", "actions", "children", "hitArea", "comment"}, w, "");
    auto def = std::make_shared<SymbolDef>();
    def->name = name;
    def->file = file;
    if (v.contains("frames")) def->frames = whole(v["frames"], w, "frames");
    if (def->frames < 1) w.fail("frames must be at least 1");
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
            auto& list = def->actions[f];
            if (it.value().is_string()) {
                list.push_back(parseAction(it.value().get<std::string>(), def->frames, w));
            } else if (it.value().is_array() && !it.value().empty()) {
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
        for (const auto& act : list)
            if (!act.label.empty() && std::none_of(def->labels.begin(), def->labels.end(),
                                                   [&](const FrameLabel& l) { return l.name == act.label; }))
                w.fail("action at frame " + std::to_string(f) + " goes to unknown label \"" + act.label + "\"");
    for (const auto& c : def->children) {
        if (c.mask.empty()) continue;
        if (c.mask == c.name) w.child("\"" + c.name + "\"").fail("cannot mask itself");
        if (std::none_of(def->children.begin(), def->children.end(), [&](const ChildSpec& o) { return o.name == c.mask; }))
            w.child("\"" + c.name + "\"").fail("mask \"" + c.mask + "\" is not a child of the symbol");
    }
    return def;
}

}  // namespace

std::map<std::string, std::shared_ptr<const SymbolDef>> parseLibraryFile(std::string_view text, const std::string& file) {
    json doc;
    try {
        doc = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
        throw LibraryError(file + ": not valid JSON: " + e.what());
    }
    if (!doc.is_object()) throw LibraryError(file + ": the file must hold an object of symbol: definition");
    std::map<std::string, std::shared_ptr<const SymbolDef>> out;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.key().rfind("//", 0) == 0) continue;  // a comment entry
        out[it.key()] = parseSymbol(it.key(), it.value(), file);
    }
    return out;
}

}  // namespace rt
