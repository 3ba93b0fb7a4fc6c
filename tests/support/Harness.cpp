/*
 * Gives a test a bare runtime on a virtual clock, without the game, and turns object paths into
 * pointer input. The path forms of press, release, move and tap go through pointOrFail, which
 * chains find and pointOn, and end in the forms taking coordinates. The static find and pointOn
 * take their root or runtime as an argument, so GameHarness uses them on its own app. texts and
 * dump read the tree without changing it.
 */
#include "support/Harness.h"

#include <deque>
#include <sstream>

#include <gtest/gtest.h>

#include "kilnkit/core/Log.h"

namespace mofu::test {

Harness::Harness() : Harness(Options{}) {}

Harness::Harness(Options options) {
    clock_ = std::make_shared<rt::VirtualClock>();
    rt::Runtime::Options ro;
    ro.frameRate = options.frameRate;
    ro.clock = clock_;
    // Errors keep their level; every other severity is logged as a warning.
    ro.diagnostics = [](rt::Severity s, std::string_view source, std::string_view text) {
        if (s == rt::Severity::Error)
            Log::logError(source, text);
        else
            Log::logWarning(source, text);
    };
    runtime_ = std::make_unique<rt::Runtime>(std::move(ro));
    // Naming a folder is enough to load it, even with loadLibrary false. With neither set, the
    // library gets no symbols from here.
    if (options.loadLibrary || !options.libraryFolder.empty()) {
        std::string folder = options.libraryFolder.empty() ? std::string(MOFU_SOURCE_DIR) + "/assets/library"
                                                           : options.libraryFolder;
        runtime_->library().loadDirectory(folder);
    }
}

// Members are destroyed in reverse order of declaration: the runtime, then the clock, then the log
// capture, which therefore still stands while the runtime is torn down.
Harness::~Harness() = default;

void Harness::press(double x, double y) { runtime_->pointerDown({x, y}); }

void Harness::release(double x, double y) { runtime_->pointerUp({x, y}); }

void Harness::move(double x, double y) { runtime_->pointerMove({x, y}); }

// No time passes here, unlike in GameHarness::clickAt: a handler that runs on a timer needs a
// step() or advance() from the test.
void Harness::tap(double x, double y) {
    move(x, y);
    press(x, y);
    release(x, y);
}

void Harness::leave() { runtime_->pointerLeave(); }

std::optional<rt::Point> Harness::pointOn(rt::Runtime& runtime, const rt::DisplayObject& object) {
    rt::Rectangle b = object.getBounds(nullptr);
    auto reaches = [&](rt::Point p) {
        auto t = runtime.pointer().targetAt(p);
        // The hit test answers with the object on top, often a child of the wanted one, so its
        // parents are climbed until the object turns up or the root is passed.
        for (auto o = t; o; o = o->parent())
            if (o.get() == &object) return true;
        return false;
    };
    if (reaches(b.center())) return b.center();
    constexpr int kGrid = 9;
    for (int i = 0; i < kGrid; ++i) {
        for (int j = 0; j < kGrid; ++j) {
            // Tries the middles of a 9 by 9 grid of cells, column by column from the left. Bounds
            // starting at x 0 with width 90 give x = 5, 15 and so on up to 85, so no point lies on
            // the edge.
            rt::Point p{b.x + b.width * (i + 0.5) / kGrid, b.y + b.height * (j + 0.5) / kGrid};
            if (reaches(p)) return p;
        }
    }
    return std::nullopt;
}

std::optional<rt::Point> Harness::pointOrFail(std::string_view path) {
    auto o = find(path);
    if (!o) {
        // The whole tree goes into the message, so that a misspelt or moved name can be seen in
        // the test's output.
        ADD_FAILURE() << "no object at \"" << path << "\"\n" << dump();
        return std::nullopt;
    }
    auto p = pointOn(*o);
    if (!p) ADD_FAILURE() << "\"" << path << "\" cannot be reached by the pointer";
    return p;
}

bool Harness::press(std::string_view path) {
    auto p = pointOrFail(path);
    if (p) press(p->x, p->y);
    return p.has_value();
}

// The point is worked out afresh, so an object that its press has moved is released at its new
// place.
bool Harness::release(std::string_view path) {
    auto p = pointOrFail(path);
    if (p) release(p->x, p->y);
    return p.has_value();
}

bool Harness::move(std::string_view path) {
    auto p = pointOrFail(path);
    if (p) move(p->x, p->y);
    return p.has_value();
}

bool Harness::tap(std::string_view path) {
    auto p = pointOrFail(path);
    // One point serves the move, the press and the release, even if a handler shifts the object in
    // between.
    if (p) tap(p->x, p->y);
    return p.has_value();
}

std::shared_ptr<rt::DisplayObject> Harness::find(std::string_view path) const { return find(runtime_->stage(), path); }

std::shared_ptr<rt::DisplayObject> Harness::find(const rt::DisplayObjectContainer& root, std::string_view path) {
    while (!path.empty() && path.front() == '/') path.remove_prefix(1);
    // "a/b/c" splits into first "a" and rest "b/c". Without a slash, substr takes the whole path
    // and rest stays empty.
    auto slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // An empty path, or one made only of slashes, finds nothing.
    if (first.empty()) return nullptr;
    // A queue makes the search go level by level, which is what puts the shallowest match first.
    // The root's own name is not compared.
    std::deque<const rt::DisplayObjectContainer*> queue{&root};
    while (!queue.empty()) {
        const rt::DisplayObjectContainer* c = queue.front();
        queue.pop_front();
        for (const auto& child : c->children()) {
            // A matching name whose rest is not found below it does not end the search: another
            // object of the same name may still hold the whole path.
            if (child->name() == first) {
                if (rest.empty()) return child;
                if (auto* cc = child->asContainer())
                    if (auto found = cc->findByPath(rest)) return found;
            }
            if (auto* cc = child->asContainer()) queue.push_back(cc);
        }
    }
    return nullptr;
}

std::string Harness::text(std::string_view path) const {
    auto o = find(path);
    auto* t = o ? o->asTextField() : nullptr;
    // A missing object, an object that is no text field and an empty field all answer "", so a
    // test that must tell them apart calls find first.
    return t ? t->text() : std::string();
}

std::vector<std::string> Harness::texts(const rt::DisplayObject* root) const {
    std::vector<std::string> out;
    // Children are pushed last to first, so the first is popped next and its whole subtree comes
    // before its sibling. Hidden fields are listed too, as visibility is not asked.
    std::vector<const rt::DisplayObject*> stack{root ? root : &runtime_->stage()};
    while (!stack.empty()) {
        const rt::DisplayObject* o = stack.back();
        stack.pop_back();
        if (const auto* t = o->asTextField()) out.push_back(t->text());
        if (const auto* c = o->asContainer())
            for (auto it = c->children().rbegin(); it != c->children().rend(); ++it) stack.push_back(it->get());
    }
    return out;
}

std::string Harness::dump(const rt::DisplayObject* root) const {
    std::ostringstream out;
    struct Item {
        const rt::DisplayObject* o;
        int depth;
    };
    // Walks in the same order as texts; each entry carries its depth because the stack alone does
    // not tell it. A grandchild of the root has depth 2 and is indented by 4 spaces.
    std::vector<Item> stack{{root ? root : &runtime_->stage(), 0}};
    while (!stack.empty()) {
        Item it = stack.back();
        stack.pop_back();
        out << std::string(static_cast<std::size_t>(it.depth) * 2, ' ') << it.o->kindName();
        if (!it.o->name().empty()) out << " " << it.o->name();
        if (const auto* mc = it.o->asMovieClip()) {
            if (!mc->symbolName().empty()) out << " <" << mc->symbolName() << ">";
            out << " " << mc->currentFrame() << "/" << mc->totalFrames();
        }
        if (const auto* t = it.o->asTextField()) out << " \"" << t->text() << "\"";
        if (!it.o->visible()) out << " (hidden)";
        out << "\n";
        if (const auto* c = it.o->asContainer())
            for (auto ch = c->children().rbegin(); ch != c->children().rend(); ++ch) stack.push_back({ch->get(), it.depth + 1});
    }
    return out.str();
}

std::shared_ptr<rt::MovieClip> Harness::addSymbol(std::string_view symbol) {
    auto clip = runtime_->library().create(symbol);
    // The stage is left as it was when the library knows no such symbol.
    if (clip) runtime_->stage().addChild(clip);
    return clip;
}

}  // namespace mofu::test
