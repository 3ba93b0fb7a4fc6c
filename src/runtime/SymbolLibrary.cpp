/*
 * Turns library text into symbol definitions and builds clips from them. loadText parses a file
 * and sets aside symbols made from a template, which resolvePending derives once that template's
 * source is there. The validate methods check references, cycles, sizes and instance settings; a
 * build first passes ensureValid, which repeats the structural check after a change. create,
 * buildInto and makeChild then recurse: create picks a class factory or a plain clip, buildInto
 * makes a definition's children, and makeChild returns to create for a nested symbol.
 */
#include "runtime/SymbolLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unordered_map>
#include <unordered_set>

#include "runtime/Bitmap.h"
#include "runtime/Diagnostics.h"
#include "runtime/LibraryParser.h"
#include "runtime/MovieClip.h"
#include "runtime/TextField.h"

namespace rt {
namespace {

// The part must hold enough numbers for its kind, since nothing is checked here: four for the
// rectangles and the ellipse, three for a circle, and at least one point for a polygon or line.
void drawPart(Graphics& g, const ShapePart& p) {
    if (p.line) g.lineStyle(p.lineWidth, *p.line, p.lineAlpha, p.caps, p.joints);
    else g.lineStyleNone();
    if (p.fill) g.beginFill(*p.fill, p.fillAlpha);
    const auto& n = p.numbers;
    switch (p.kind) {
        case ShapePart::Kind::Rect: g.drawRect(n[0], n[1], n[2], n[3]); break;
        // The part stores a corner radius but the call takes twice that, so a radius of 8 is
        // passed as 16.
        case ShapePart::Kind::RoundRect: g.drawRoundRect(n[0], n[1], n[2], n[3], 2 * p.radius); break;
        case ShapePart::Kind::Circle: g.drawCircle(n[0], n[1], n[2]); break;
        case ShapePart::Kind::Ellipse: g.drawEllipse(n[0], n[1], n[2], n[3]); break;
        case ShapePart::Kind::Polygon:
        case ShapePart::Kind::Line:
            g.moveTo(n[0], n[1]);
            // Goes on in pairs after the first point; an odd number left at the end is ignored.
            for (std::size_t i = 2; i + 1 < n.size(); i += 2) g.lineTo(n[i], n[i + 1]);
            // Returns to the first point so that the closing edge gets its outline too.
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
    // Any word other than "center" or "right" means left.
    fmt.align = t.align == "center" ? TextAlign::Center : t.align == "right" ? TextAlign::Right : TextAlign::Left;
    f->setDefaultTextFormat(fmt);
    f->setMultiline(t.multiline);
    f->setWordWrap(t.wordWrap);
    f->setType(t.input ? TextFieldType::Input : TextFieldType::Dynamic);
    f->setSelectable(t.selectable);
    // An input field takes the mouse even when the data does not ask for it, since it has to be
    // tapped to be typed into.
    f->setMouseEnabled(t.mouseEnabled || t.input);
    // With "none" or any other word the field keeps the autosize it was created with.
    if (t.autoSize == "left") f->setAutoSize(AutoSize::Left);
    else if (t.autoSize == "center") f->setAutoSize(AutoSize::Center);
    else if (t.autoSize == "right") f->setAutoSize(AutoSize::Right);
    // The value goes in last, when format, size and wrapping are already set.
    if (t.html) f->setHtmlText(t.value);
    else f->setText(t.value);
    return f;
}

// Only the alpha multiplier is kept from the object; the alpha offset still comes from the given
// colour.
void setLooksColour(DisplayObject& o, const ColorTransform& colour) {
    ColorTransform c = colour;
    c.alphaMultiplier = o.alpha();  // alpha stays the alpha key's
    o.setColorTransform(c);
}

// Builds the start of a message, ending in ": " so that the caller can append the problem
// directly, as in: ui.json: symbol "menu": child "title": .
std::string where(const SymbolDef& def, const ChildSpec* child = nullptr) {
    std::string m = def.file + ": symbol \"" + def.name + "\"";
    if (child) m += ": child \"" + child->name + "\"";
    return m + ": ";
}

// Sums stop at one above the limit, 20001, which is still recognised as too many. Because both
// operands are kept that small, a symbol that multiplies its children at each level cannot
// overflow the count.
long saturatingAdd(long a, long b) { return std::min(a + b, limits::kMaxObjects + 1); }

}  // namespace

// Values that are missing leave the object as it is; nothing is reset to a default.
void applyLooks(DisplayObject& o, const KeyValues& k) {
    if (k.x) o.setX(*k.x);
    if (k.y) o.setY(*k.y);
    if (k.scaleX) o.setScaleX(*k.scaleX);
    if (k.scaleY) o.setScaleY(*k.scaleY);
    if (k.rotation) o.setRotation(*k.rotation);
    // Alpha is set before colour because setLooksColour reads the object's alpha into the new
    // transform.
    if (k.alpha) o.setAlpha(*k.alpha);
    if (k.color) setLooksColour(o, *k.color);
    if (k.visible) o.setVisible(*k.visible);
}

SymbolLibrary::SymbolLibrary() = default;
SymbolLibrary::~SymbolLibrary() = default;

void SymbolLibrary::loadText(std::string_view json, const std::string& fileName) {
    // Parsing comes before the copies are taken, so a file that cannot be read as a library throws
    // while nothing has changed yet.
    auto parsed = readLibraryFile(json, fileName);
    // Nothing of a bad file is kept: what it added comes out again, the waiting templates go back.
    auto pendingBefore = pending_;
    auto depthBefore = likeDepth_;
    const long childrenBefore = templateChildren_;
    std::vector<std::string> added;
    try {
        for (auto& [name, source] : parsed) {
            if (auto it = symbols_.find(name); it != symbols_.end())
                throw LibraryError(fileName + ": symbol \"" + name + "\": already defined in " + it->second->file);
            if (auto it = pending_.find(name); it != pending_.end())
                throw LibraryError(fileName + ": symbol \"" + name + "\": already defined in " + it->second.file);
            std::string like = likeOf(source, name, fileName);
            if (like.empty()) {
                auto def = parseSymbol(name, source, fileName);
                // The name is noted before the maps are touched, so the rollback also covers an
                // insertion that throws halfway. Erasing a name that never got in does no harm,
                // and the checks above ensure that a noted name was not there from an earlier
                // file.
                added.push_back(name);
                symbols_[name] = std::move(def);
                sources_[name] = std::move(source);
            } else {
                pending_[name] = Pending{fileName, std::move(like), std::move(source)};
            }
        }
        // Templates are resolved after the whole file is in, so a symbol may come before its
        // template. This may also complete symbols left waiting by earlier files, and those names
        // join the list to roll back.
        resolvePending(added);
    } catch (...) {
        for (const auto& name : added) {
            symbols_.erase(name);
            sources_.erase(name);
        }
        pending_ = std::move(pendingBefore);
        likeDepth_ = std::move(depthBefore);
        templateChildren_ = childrenBefore;
        throw;
    }
    dirty_ = true;
}

// Derives each waiting symbol whose chain of templates ends at a symbol already built, and leaves
// the others pending for a later load. Names are appended to resolved as they are built, so that
// loadText can undo them if a later one throws.
void SymbolLibrary::resolvePending(std::vector<std::string>& resolved) {
    // The names are copied because pending_ loses entries inside the loop below.
    std::vector<std::string> names;
    for (const auto& [name, p] : pending_) names.push_back(name);
    for (const auto& name : names) {
        if (!pending_.count(name)) continue;  // resolved as part of an earlier chain
        // Walk up to a template that is built, then build the chain back down.
        std::vector<std::string> chain{name};
        bool ready = false;
        for (;;) {
            const Pending& p = pending_.at(chain.back());
            if (sources_.count(p.like)) {
                ready = true;
                break;
            }
            // Not an error yet: a later file may bring the template, and validate reports what is
            // still waiting at the end.
            if (!pending_.count(p.like)) break;  // its template is not loaded yet
            if (std::find(chain.begin(), chain.end(), p.like) != chain.end())
                throw LibraryError(p.file + ": symbol \"" + chain.back() + "\": is like itself through \"" + p.like + "\"");
            chain.push_back(p.like);
            if (static_cast<int>(chain.size()) > limits::kMaxLikeChain)
                throw LibraryError(pending_.at(name).file + ": symbol \"" + name + "\": templates chain deeper than " +
                                   std::to_string(limits::kMaxLikeChain));
        }
        if (!ready) continue;
        auto depthOf = [&](const std::string& symbol) {
            auto at = likeDepth_.find(symbol);
            return at == likeDepth_.end() ? 0 : at->second;
        };
        const std::string& top = pending_.at(chain.back()).like;
        // The built top may be derived itself, so its depth counts as well: a top at depth 10 with
        // 7 waiting symbols makes 17, over the limit of 16.
        if (depthOf(top) + static_cast<int>(chain.size()) > limits::kMaxLikeChain)
            throw LibraryError(pending_.at(name).file + ": symbol \"" + name + "\": templates chain deeper than " +
                               std::to_string(limits::kMaxLikeChain));
        // Built in reverse, nearest to the top first, because each step needs the finished source
        // of the one before it.
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const Pending& p = pending_.at(*it);
            SymbolSource derived = deriveSource(sources_.at(p.like), p.source);
            // The total runs across all loads, not just this file. loadText restores it when the
            // load fails.
            templateChildren_ += static_cast<long>(childCount(derived));
            if (templateChildren_ > limits::kMaxTemplateChildren)
                throw LibraryError(p.file + ": symbol \"" + *it + "\": derived symbols hold more than " +
                                   std::to_string(limits::kMaxTemplateChildren) + " children in all");
            likeDepth_[*it] = depthOf(p.like) + 1;
            auto def = parseSymbol(*it, derived, p.file);
            resolved.push_back(*it);
            symbols_[*it] = std::move(def);
            // The derived source is kept, not the one written in the file, so that the symbol can
            // serve as a template in turn.
            sources_[*it] = std::move(derived);
            // The entry is erased last because p refers into it.
            pending_.erase(*it);
        }
    }
    // A template chain too long is refused even while its top is missing.
    for (const auto& [name, p] : pending_) {
        int n = 1;
        for (auto at = pending_.find(p.like); at != pending_.end() && n <= limits::kMaxLikeChain; at = pending_.find(at->second.like)) ++n;
        if (n > limits::kMaxLikeChain)
            throw LibraryError(p.file + ": symbol \"" + name + "\": templates chain deeper than " +
                               std::to_string(limits::kMaxLikeChain));
    }
}

void SymbolLibrary::loadFile(const std::string& path) {
    constexpr std::uintmax_t kMaxFileBytes = 16u << 20;
    std::error_code ec;
    // The error code variant keeps a missing file from raising a filesystem exception, so callers
    // see a LibraryError.
    auto size = std::filesystem::file_size(path, ec);
    if (ec) throw LibraryError(path + ": cannot be read");
    // The size is tested before a buffer of that size is allocated.
    if (size > kMaxFileBytes) throw LibraryError(path + ": larger than 16 MB");
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<std::size_t>(size), '\0');
    // A file that got shorter since its size was taken fails this read and is refused instead of
    // being padded with zero bytes.
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(text.size()))) throw LibraryError(path + ": cannot be read");
    loadText(text, path);
}

void SymbolLibrary::loadDirectory(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) throw LibraryError(folder + ": no such library folder");
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified. Sorting fixes the load order, and with it which of two files
    // defining the same symbol is the one refused.
    std::sort(files.begin(), files.end());
    // One bad file does not keep the others out: every problem is reported together at the end.
    std::string problems;
    // Only LibraryError is collected; any other exception leaves loadDirectory at once.
    auto attempt = [&](auto&& step) {
        try {
            step();
        } catch (const LibraryError& e) {
            problems += (problems.empty() ? "" : "\n") + std::string(e.what());
        }
    };
    for (const auto& f : files) attempt([&] { loadFile(f.string()); });
    // Runs even after a file was refused, so a reference to a symbol of that file can be reported
    // in addition to the file's own problem.
    attempt([&] { validate(); });
    if (!problems.empty()) throw LibraryError(problems);
    // Reached only when validate passed, structural check included, so the first build need not
    // repeat it.
    dirty_ = false;
    broken_.clear();
}

// Throws at the first problem found. A child may name either a library symbol or a registered
// class, so classes have to be registered before this runs if children refer to them without a
// symbol.
void SymbolLibrary::validate() const {
    if (!pending_.empty()) {
        const auto& [name, p] = *pending_.begin();
        throw LibraryError(p.file + ": symbol \"" + name + "\": like unknown symbol \"" + p.like + "\"");
    }
    for (const auto& [name, def] : symbols_)
        for (const auto& c : def->children)
            if (c.kind == ChildSpec::Kind::Symbol && !hasSymbol(c.symbol) && !hasClass(c.symbol))
                throw LibraryError(where(*def, &c) + "unknown symbol \"" + c.symbol + "\"");
    validateStructure();
    validateSettings();
}

void SymbolLibrary::validateStructure() const {
    // Depth-first over the nesting with an explicit stack: cycles, depth and the objects an instance builds.
    struct Visit {
        const SymbolDef* def;
        std::size_t next = 0;
        long objects = 1;
        int depth = 1;
    };
    struct Done {
        long objects;
        int depth;
    };
    // Results of finished symbols are reused, so a symbol placed in many others is walked once
    // while its objects count at each place.
    std::unordered_map<std::string_view, Done> done;
    std::unordered_set<std::string_view> onStack;
    std::vector<Visit> stack;
    auto chainText = [&](std::string_view last) {
        std::string chain;
        for (std::size_t i = 0; i < stack.size(); ++i) {
            // Long chains are shortened to the first two and last two names: eight symbols a to h
            // print as "a > b > … > g > h > " and then the repeated or next name.
            if (stack.size() > 6 && i == 2) {
                chain += "… > ";
                i = stack.size() - 2;
            }
            chain += stack[i].def->name + " > ";
        }
        return chain + std::string(last);
    };
    for (const auto& [rootName, rootDef] : symbols_) {
        if (done.count(rootName)) continue;
        // The count starts with the clip itself plus the extra shape buildInto adds for a hit
        // area, so a symbol with a hit area and three shapes comes to 5.
        stack.push_back({rootDef.get(), 0, rootDef->hitArea ? 2 : 1, 1});
        onStack.insert(rootName);
        while (!stack.empty()) {
            Visit& top = stack.back();
            if (top.next < top.def->children.size()) {
                // next moves on before any push, so the walk resumes at the following child when
                // this one is finished.
                const ChildSpec& c = top.def->children[top.next++];
                auto it = c.kind == ChildSpec::Kind::Symbol ? symbols_.find(c.symbol) : symbols_.end();
                // Texts, bitmaps, shapes and names without a library symbol count as a single
                // object.
                if (it == symbols_.end()) {
                    top.objects = saturatingAdd(top.objects, 1);
                    continue;
                }
                // Being on the stack means the symbol is still open above this point, which makes
                // it a cycle; merely having been seen before is fine.
                if (onStack.count(c.symbol))
                    throw LibraryError(where(*top.def) + "contains itself (" + chainText(c.symbol) + ")");
                if (auto d = done.find(c.symbol); d != done.end()) {
                    top.objects = saturatingAdd(top.objects, d->second.objects);
                    top.depth = std::max(top.depth, d->second.depth + 1);
                    continue;
                }
                if (static_cast<int>(stack.size()) >= limits::kMaxDepth)
                    throw LibraryError(where(*stack.front().def) + "symbols nest deeper than " +
                                       std::to_string(limits::kMaxDepth) + " (" + chainText(c.symbol) + ")");
                const SymbolDef* child = it->second.get();
                onStack.insert(child->name);
                // The push may move the stack's storage, so top must not be used after it.
                stack.push_back({child, 0, child->hitArea ? 2 : 1, 1});
                continue;
            }
            Done result{top.objects, top.depth};
            if (result.objects > limits::kMaxObjects)
                throw LibraryError(where(*top.def) + "one instance would build more than " +
                                   std::to_string(limits::kMaxObjects) + " objects");
            // The view points into the definition's name, not into the stack entry, and so
            // outlives the pop.
            std::string_view name = top.def->name;
            done[name] = result;
            onStack.erase(name);
            stack.pop_back();
            if (!stack.empty()) {
                Visit& parent = stack.back();
                parent.objects = saturatingAdd(parent.objects, result.objects);
                parent.depth = std::max(parent.depth, result.depth + 1);
            }
        }
    }
}

void SymbolLibrary::validateSettings() const {
    for (const auto& [name, def] : symbols_) {
        for (const auto& c : def->children) {
            for (const auto& s : c.settings) {
                std::string at = where(*def, &c) + (s.path.empty() ? "" : "set \"" + s.where + "\": ");
                const ChildSpec* target = &c;
                // The raw pointer stays valid because symbols_ holds the definition too.
                const SymbolDef* inside = symbol(c.symbol).get();
                // Follows the path one name at a time, keeping target as the child reached and
                // inside as its symbol, or null when it has none. For "_mc.title_text" it ends
                // with the text as target and inside null.
                for (std::size_t i = 0; i < s.path.size(); ++i) {
                    if (!inside) throw LibraryError(at + "\"" + target->name + "\" holds no library symbol to look into");
                    const ChildSpec* next = inside->child(s.path[i]);
                    if (!next) throw LibraryError(at + "no child \"" + s.path[i] + "\" in symbol \"" + inside->name + "\"");
                    target = next;
                    inside = target->kind == ChildSpec::Kind::Symbol ? symbol(target->symbol).get() : nullptr;
                }
                if ((s.text || s.html) && target->kind != ChildSpec::Kind::Text)
                    throw LibraryError(at + "\"" + target->name + "\" is no text field");
                bool timeline = s.frame || !s.frameLabel.empty() || s.stop;
                if (timeline && target->kind != ChildSpec::Kind::Symbol)
                    throw LibraryError(at + "\"" + target->name + "\" is no clip");
                // A clip made by a class without a library symbol has no frames or labels here to
                // compare with.
                if (!inside) continue;
                if (s.frame > inside->frames)
                    throw LibraryError(at + "frame " + std::to_string(s.frame) + " is outside frames 1.." +
                                       std::to_string(inside->frames) + " of \"" + inside->name + "\"");
                if (!s.frameLabel.empty() && !inside->frameOfLabel(s.frameLabel))
                    throw LibraryError(at + "no label \"" + s.frameLabel + "\" in \"" + inside->name + "\"");
            }
        }
    }
}

bool SymbolLibrary::ensureValid() {
    // Only what could exhaust a build stops it; a missing part or symbol builds empty with a warning.
    if (dirty_) {
        // Cleared before the check, so a broken library warns once; later builds are refused
        // through broken_ until a load or a class registration sets the flag again.
        dirty_ = false;
        broken_.clear();
        try {
            validateStructure();
        } catch (const LibraryError& e) {
            broken_ = e.what();
            warn("SymbolLibrary", std::string("build @ refused, the library fails its limits: ") + broken_);
        }
    }
    return broken_.empty();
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

void SymbolLibrary::registerClass(const std::string& symbol, ClassFactory factory, std::vector<PartRef> parts) {
    // An empty factory removes the registration.
    if (factory) classes_[symbol] = ClassEntry{std::move(factory), std::move(parts)};
    else classes_.erase(symbol);
    dirty_ = true;
}

bool SymbolLibrary::hasClass(std::string_view symbol) const { return classes_.find(symbol) != classes_.end(); }

std::vector<std::string> SymbolLibrary::classNames() const {
    std::vector<std::string> out;
    for (const auto& [name, entry] : classes_) out.push_back(name);
    return out;
}

// Compares the parts a class declares with its symbol and returns the problems instead of
// throwing. Each part yields at most one, since the walk stops at the first name that fails.
std::vector<std::string> SymbolLibrary::checkParts(std::string_view cls) const {
    std::vector<std::string> problems;
    auto entry = classes_.find(cls);
    if (entry == classes_.end()) return problems;
    auto top = symbol(cls);
    const std::string prefix = "class \"" + std::string(cls) + "\": ";
    if (!top) {
        if (!entry->second.parts.empty()) problems.push_back(prefix + "has no symbol in the library");
        return problems;
    }
    for (const PartRef& part : entry->second.parts) {
        std::string path(part.path);
        std::vector<std::string> names = partNames(path);
        const SymbolDef* inside = top.get();
        for (std::size_t i = 0; i < names.size(); ++i) {
            const ChildSpec* c = inside && !names[i].empty() ? inside->child(names[i]) : nullptr;
            if (!c) {
                problems.push_back(prefix + "child \"" + path + "\": no \"" + names[i] + "\" in " +
                                   (inside ? "symbol \"" + inside->name + "\"" : std::string("a part that is no clip")));
                break;
            }
            // The class's own frames for the first name; nested clips have playheads of their own.
            bool first = i == 0;
            int from = first && part.from ? part.from : 1;
            int to = first && part.to ? part.to : inside->frames;
            int shownTo = c->to > 0 ? c->to : inside->frames;
            // The child must be present on the whole range looked up. One shown on frames 1..4
            // fails a lookup on 3..5, because 4 is less than 5.
            if (c->from > from || shownTo < to) {
                problems.push_back(prefix + "child \"" + path + "\": \"" + names[i] + "\" of \"" + inside->name +
                                   "\" is on frames " + std::to_string(c->from) + ".." + std::to_string(shownTo) +
                                   ", looked up on " + std::to_string(from) + ".." + std::to_string(to));
                break;
            }
            inside = c->kind == ChildSpec::Kind::Symbol ? symbol(c->symbol).get() : nullptr;
        }
    }
    return problems;
}

std::shared_ptr<BitmapData> SymbolLibrary::bitmap(const std::string& name) {
    std::shared_ptr<BitmapData> data = bitmaps_ ? bitmaps_(name) : nullptr;
    // Misses are remembered by name; the caller still gets null.
    if (!data) missingBitmaps_.insert(name);
    return data;
}

// Gives null for a name that is neither class nor symbol, for a factory that returns nothing, and
// for a plain symbol whose build is refused. A class clip is returned even when its build is
// refused, without the symbol's children.
std::shared_ptr<MovieClip> SymbolLibrary::create(std::string_view symbol) {
    std::shared_ptr<MovieClip> clip;
    if (auto f = classes_.find(symbol); f != classes_.end()) {
        auto factory = f->second.factory;  // the factory may register classes
        clip = factory();
        if (!clip) return nullptr;
        // A class may have built itself already while it was being constructed; building again
        // would apply the symbol twice.
        if (!clip->isBuilt() && hasSymbol(symbol)) buildInto(*clip, symbol);
    } else {
        if (!hasSymbol(symbol)) return nullptr;
        clip = std::make_shared<MovieClip>();
        if (!buildInto(*clip, symbol)) return nullptr;
    }
    clip->linkChildren();
    return clip;
}

bool SymbolLibrary::buildInto(MovieClip& clip, std::string_view symbolName) {
    // The shared pointer keeps this definition alive for the whole build, even if the library's
    // entry goes away while a class factory runs.
    auto def = symbol(symbolName);
    if (!def) {
        warn("SymbolLibrary", "build @ unknown symbol \"" + std::string(symbolName) + "\"");
        return false;
    }
    if (!ensureValid()) return false;
    // Counts the builds now in progress, so it also stops nesting that comes from class factories,
    // which the structural check does not look into.
    if (depth_ >= limits::kMaxDepth) {
        warn("SymbolLibrary", "build @ symbols nest deeper than " + std::to_string(limits::kMaxDepth) + " at \"" + def->name + "\"");
        return false;
    }
    ++depth_;
    // Lowers the count on every way out, including an exception from a child.
    struct Depth {
        int& d;
        ~Depth() { --d; }
    } guard{depth_};
    std::vector<std::shared_ptr<DisplayObject>> children;
    children.reserve(def->children.size());
    for (const auto& spec : def->children) children.push_back(makeChild(*def, spec));
    clip.applySymbol(def, std::move(children));
    if (def->hitArea) {
        // The area is a fully transparent rectangle on an invisible shape at the bottom of the
        // clip. It draws nothing but still has the geometry that setHitArea needs.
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

namespace {

// A part of a built instance by its instance names, timeline children that are off the display list included.
std::shared_ptr<DisplayObject> partOf(const std::shared_ptr<DisplayObject>& root, const std::vector<std::string>& path) {
    std::shared_ptr<DisplayObject> at = root;
    for (const auto& name : path) {
        if (!at) break;
        if (auto* clip = at->asMovieClip()) at = clip->timelineChild(name);
        else if (auto* c = at->asContainer()) at = c->getChildByName(name);
        else at = nullptr;
    }
    return at;
}

void applySetting(DisplayObject& o, const InstanceSetting& s) {
    if (auto* field = o.asTextField()) {
        if (s.text) field->setText(*s.text);
        if (s.html) field->setHtmlText(*s.html);
    }
    if (auto* clip = o.asMovieClip()) {
        // Without a stop setting the clip keeps its present state, so changing only the frame does
        // not start a stopped clip or halt a playing one.
        bool stopped = s.stop ? *s.stop : !clip->isPlaying();
        // A label takes precedence over a frame number when both are given.
        if (!s.frameLabel.empty()) {
            if (stopped) clip->gotoAndStop(s.frameLabel);
            else clip->gotoAndPlay(s.frameLabel);
        } else if (s.frame) {
            if (stopped) clip->gotoAndStop(s.frame);
            else clip->gotoAndPlay(s.frame);
        } else if (s.stop) {
            if (stopped) clip->stop();
            else clip->play();
        }
    }
    applyLooks(o, s.looks);
}

}  // namespace

std::shared_ptr<DisplayObject> SymbolLibrary::makeChild(const SymbolDef& owner, const ChildSpec& spec) {
    std::shared_ptr<DisplayObject> obj;
    double sx = spec.scaleX, sy = spec.scaleY;
    switch (spec.kind) {
        case ChildSpec::Kind::Symbol: {
            auto clip = create(spec.symbol);
            if (!clip) {
                bool known = hasSymbol(spec.symbol) || hasClass(spec.symbol);
                warn("SymbolLibrary", "build @ " + where(owner, &spec) + (known ? "cannot build" : "unknown") + " symbol \"" +
                                          spec.symbol + "\"");
                // An empty clip takes the place of one that could not be made, so the child keeps
                // its name, position and place in the order.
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
            // The wanted size becomes a factor on top of the child's own scale: a width of 200 for
            // a picture 100 wide doubles scaleX. Without picture data the scale stays as written,
            // and the width test avoids dividing by zero.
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
            // Zero alpha keeps the box undrawn while leaving a filled area to hit.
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
    // Comes after setAlpha, whose value it carries over into the transform.
    if (spec.color) setLooksColour(*obj, *spec.color);
    obj->setVisible(spec.visible);
    if (spec.mouseEnabled) obj->setMouseEnabled(*spec.mouseEnabled);
    // Settings come after the child's own values, so looks set on the instance itself win over
    // them, and a later setting wins over an earlier one. A path that leads nowhere only warns.
    for (const auto& s : spec.settings) {
        auto target = partOf(obj, s.path);
        if (target) applySetting(*target, s);
        else warn("SymbolLibrary", "build @ " + where(owner, &spec) + "set \"" + s.where + "\": no such part");
    }
    return obj;
}

}  // namespace rt
