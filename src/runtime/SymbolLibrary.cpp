#include "runtime/SymbolLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/Bitmap.h"
#include "runtime/Diagnostics.h"
#include "runtime/LibraryParser.h"
#include "runtime/MovieClip.h"
#include "runtime/TextField.h"

namespace rt {
namespace {

constexpr int kMaxDepth = 32;

void drawPart(Graphics& g, const ShapePart& p) {
    if (p.line) g.lineStyle(p.lineWidth, *p.line, p.lineAlpha, p.caps, p.joints);
    else g.lineStyleNone();
    if (p.fill) g.beginFill(*p.fill, p.fillAlpha);
    const auto& n = p.numbers;
    switch (p.kind) {
        case ShapePart::Kind::Rect: g.drawRect(n[0], n[1], n[2], n[3]); break;
        case ShapePart::Kind::RoundRect: g.drawRoundRect(n[0], n[1], n[2], n[3], 2 * p.radius); break;
        case ShapePart::Kind::Circle: g.drawCircle(n[0], n[1], n[2]); break;
        case ShapePart::Kind::Ellipse: g.drawEllipse(n[0], n[1], n[2], n[3]); break;
        case ShapePart::Kind::Polygon:
        case ShapePart::Kind::Line:
            g.moveTo(n[0], n[1]);
            for (std::size_t i = 2; i + 1 < n.size(); i += 2) g.lineTo(n[i], n[i + 1]);
            if (p.kind == ShapePart::Kind::Polygon) g.lineTo(n[0], n[1]);
            break;
    }
    if (p.fill) g.endFill();
}

std::shared_ptr<TextField> makeText(const TextSpec& t) {
    auto f = std::make_shared<TextField>();
    f->setSize(t.width, t.height);
    TextFormat fmt(t.font, t.size, t.color);
    fmt.bold = t.bold;
    fmt.align = t.align == "center" ? TextAlign::Center : t.align == "right" ? TextAlign::Right : TextAlign::Left;
    f->setDefaultTextFormat(fmt);
    f->setMultiline(t.multiline);
    f->setWordWrap(t.wordWrap);
    f->setType(t.input ? TextFieldType::Input : TextFieldType::Dynamic);
    f->setSelectable(t.selectable);
    f->setMouseEnabled(t.mouseEnabled || t.input);
    if (t.autoSize == "left") f->setAutoSize(AutoSize::Left);
    else if (t.autoSize == "center") f->setAutoSize(AutoSize::Center);
    else if (t.autoSize == "right") f->setAutoSize(AutoSize::Right);
    if (t.html) f->setHtmlText(t.value);
    else f->setText(t.value);
    return f;
}

}  // namespace

void SymbolLibrary::loadText(std::string_view json, const std::string& fileName) {
    auto parsed = parseLibraryFile(json, fileName);
    for (const auto& [name, def] : parsed) {
        auto it = symbols_.find(name);
        if (it != symbols_.end())
            throw LibraryError(fileName + ": symbol \"" + name + "\": already defined in " + it->second->file);
    }
    for (auto& [name, def] : parsed) symbols_[name] = std::move(def);
}

void SymbolLibrary::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw LibraryError(path + ": cannot be read");
    std::ostringstream ss;
    ss << in.rdbuf();
    loadText(ss.str(), path);
}

void SymbolLibrary::loadDirectory(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) throw LibraryError(folder + ": no such library folder");
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) loadFile(f.string());
    validate();
}

void SymbolLibrary::validate() const {
    for (const auto& [name, def] : symbols_)
        for (const auto& c : def->children)
            if (c.kind == ChildSpec::Kind::Symbol && !hasSymbol(c.symbol) && !hasClass(c.symbol))
                throw LibraryError(def->file + ": symbol \"" + name + "\": child \"" + c.name + "\": unknown symbol \"" +
                                   c.symbol + "\"");
    // A symbol that contains itself, directly or through others, would build for ever.
    std::map<std::string, int, std::less<>> state;  // 1 visiting, 2 done
    std::function<void(const SymbolDef&, std::vector<std::string>&)> visit = [&](const SymbolDef& d,
                                                                                 std::vector<std::string>& path) {
        state[d.name] = 1;
        path.push_back(d.name);
        for (const auto& c : d.children) {
            if (c.kind != ChildSpec::Kind::Symbol) continue;
            auto it = symbols_.find(c.symbol);
            if (it == symbols_.end()) continue;
            int s = state[c.symbol];
            if (s == 1) {
                std::string chain;
                for (const auto& p : path) chain += p + " > ";
                throw LibraryError(d.file + ": symbol \"" + d.name + "\": contains itself (" + chain + c.symbol + ")");
            }
            if (s == 0) visit(*it->second, path);
        }
        path.pop_back();
        state[d.name] = 2;
    };
    for (const auto& [name, def] : symbols_) {
        if (state[name] != 0) continue;
        std::vector<std::string> path;
        visit(*def, path);
    }
}

bool SymbolLibrary::hasSymbol(std::string_view name) const { return symbols_.find(name) != symbols_.end(); }

std::shared_ptr<const SymbolDef> SymbolLibrary::symbol(std::string_view name) const {
    auto it = symbols_.find(name);
    return it == symbols_.end() ? nullptr : it->second;
}

std::vector<std::string> SymbolLibrary::symbolNames() const {
    std::vector<std::string> out;
    for (const auto& [name, def] : symbols_) out.push_back(name);
    return out;
}

void SymbolLibrary::registerClass(const std::string& symbol, ClassFactory factory) {
    if (factory) classes_[symbol] = std::move(factory);
    else classes_.erase(symbol);
}

bool SymbolLibrary::hasClass(std::string_view symbol) const { return classes_.find(symbol) != classes_.end(); }

std::shared_ptr<BitmapData> SymbolLibrary::bitmap(const std::string& name) {
    std::shared_ptr<BitmapData> data = bitmaps_ ? bitmaps_(name) : nullptr;
    if (!data) missingBitmaps_.insert(name);
    return data;
}

std::shared_ptr<MovieClip> SymbolLibrary::create(std::string_view symbol) {
    std::shared_ptr<MovieClip> clip;
    if (auto f = classes_.find(symbol); f != classes_.end()) {
        auto factory = f->second;  // the factory may register classes
        clip = factory();
        if (!clip) return nullptr;
        if (!clip->isBuilt() && hasSymbol(symbol)) buildInto(*clip, symbol);
    } else {
        if (!hasSymbol(symbol)) return nullptr;
        clip = std::make_shared<MovieClip>();
        buildInto(*clip, symbol);
    }
    clip->linkChildren();
    return clip;
}

bool SymbolLibrary::buildInto(MovieClip& clip, std::string_view symbolName) {
    auto def = symbol(symbolName);
    if (!def) {
        warn("SymbolLibrary", "build @ unknown symbol \"" + std::string(symbolName) + "\"");
        return false;
    }
    if (depth_ >= kMaxDepth) {
        warn("SymbolLibrary", "build @ symbols nest deeper than " + std::to_string(kMaxDepth) + " at \"" + def->name + "\"");
        return false;
    }
    ++depth_;
    struct Depth {
        int& d;
        ~Depth() { --d; }
    } guard{depth_};
    std::vector<std::shared_ptr<DisplayObject>> children;
    children.reserve(def->children.size());
    for (const auto& spec : def->children) children.push_back(makeChild(*def, spec));
    clip.applySymbol(def, std::move(children));
    if (def->hitArea) {
        auto area = std::make_shared<Shape>();
        area->graphics().beginFill(0x000000, 0);
        area->graphics().drawRect(def->hitArea->x, def->hitArea->y, def->hitArea->width, def->hitArea->height);
        area->graphics().endFill();
        area->setVisible(false);
        clip.addChildAt(area, 0);
        clip.setHitArea(area);
    }
    return true;
}

std::shared_ptr<DisplayObject> SymbolLibrary::makeChild(const SymbolDef& owner, const ChildSpec& spec) {
    std::shared_ptr<DisplayObject> obj;
    double sx = spec.scaleX, sy = spec.scaleY;
    switch (spec.kind) {
        case ChildSpec::Kind::Symbol: {
            auto clip = create(spec.symbol);
            if (!clip) {
                warn("SymbolLibrary", "build @ " + owner.file + ": symbol \"" + owner.name + "\": child \"" + spec.name +
                                          "\": unknown symbol \"" + spec.symbol + "\"");
                clip = std::make_shared<MovieClip>();
            }
            if (spec.mouseChildren) clip->setMouseChildren(*spec.mouseChildren);
            obj = clip;
            break;
        }
        case ChildSpec::Kind::Text: obj = makeText(spec.text); break;
        case ChildSpec::Kind::Bitmap: {
            auto data = bitmap(spec.bitmap.name);
            auto bmp = std::make_shared<Bitmap>(data, spec.bitmap.smoothing);
            bmp->setAssetName(spec.bitmap.name);
            if (data && spec.bitmap.width && data->width() > 0) sx *= *spec.bitmap.width / data->width();
            if (data && spec.bitmap.height && data->height() > 0) sy *= *spec.bitmap.height / data->height();
            obj = bmp;
            break;
        }
        case ChildSpec::Kind::Shape: {
            auto shape = std::make_shared<Shape>();
            for (const auto& part : spec.shape) drawPart(shape->graphics(), part);
            obj = shape;
            break;
        }
        case ChildSpec::Kind::HitBox: {
            auto shape = std::make_shared<Shape>();
            shape->graphics().beginFill(0x000000, 0);
            shape->graphics().drawRect(spec.hitBox.x, spec.hitBox.y, spec.hitBox.width, spec.hitBox.height);
            shape->graphics().endFill();
            obj = shape;
            break;
        }
    }
    obj->setName(spec.name);
    obj->setPosition(spec.x, spec.y);
    obj->setScaleX(sx);
    obj->setScaleY(sy);
    obj->setRotation(spec.rotation);
    obj->setAlpha(spec.alpha);
    obj->setVisible(spec.visible);
    if (spec.mouseEnabled) obj->setMouseEnabled(*spec.mouseEnabled);
    return obj;
}

}  // namespace rt
